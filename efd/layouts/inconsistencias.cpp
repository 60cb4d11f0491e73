#include "efd/layouts/inconsistencias.h"

#include "efd/engine/listas.h"
#include "efd/layouts/blocos.h"
#include "framework/listagem_inconsistencias.h"

namespace efd {

using namespace platform::report;

TListagemInconsistencias::TListagemInconsistencias(platform::db::Connection& conexao,
                                                   const platform::DateTime& dataInicial,
                                                   const platform::DateTime& dataFinal)
    : TListagemInconsistencias(conexao, Perfil018(), dataInicial, dataFinal) {}

TListagemInconsistencias::TListagemInconsistencias(platform::db::Connection& conexao,
                                                   const TPerfilEFD& perfil,
                                                   const platform::DateTime& dataInicial,
                                                   const platform::DateTime& dataFinal) {
    Q_Inscricao.setConnection(&conexao);
    Q_Inscricao.setName("Q_Inscricao");
    Q_Inscricao.setSql(TCatalogoEFD(*perfil.Sql, perfil.Pastas).Texto("inscricao"));
    platform::db::assignParams(Q_Inscricao, ValoresDasListas());
    // The period, where the layout's listing reads one (the first generation's reads its keys only).
    if (platform::db::Param* p = Q_Inscricao.params().findParam("data_inicial"))
        p->setValue(platform::Variant(dataInicial));
    if (platform::db::Param* p = Q_Inscricao.params().findParam("data_final"))
        p->setValue(platform::Variant(dataFinal));
    // The sections about register 1601's intermediaries, only for a layout that writes 1601.
    if (platform::db::Param* p = Q_Inscricao.params().findParam("escreve_1601"))
        p->setValue(platform::Variant(perfil.Omitidos.count("1601") ? 0 : 1));
    // The inventory without account, of every profile where the layout's year requires COD_CTA of all.
    if (platform::db::Param* p = Q_Inscricao.params().findParam("conta_inventario_todo_perfil"))
        p->setValue(platform::Variant(perfil.ContaInventarioEmTodoPerfil ? 1 : 0));
    Q_Inscricao.open();
    pipeline_ = std::make_unique<QueryPipeline>(Q_Inscricao);

    RB_Inscricao.name = "RB_Inscricao";
    RB_Inscricao.title = "Inconsistências do Arquivo EFD";
    RB_Inscricao.page.paper = PaperSize::A4;
    RB_Inscricao.setPipeline(pipeline_.get());
    Band& titulo = RB_Inscricao.pageHeader(12);
    titulo.addText("lblTitulo", "Inconsistências na Geração do Arquivo EFD", 0, 2, 190, 6).font.bold = true;
    MontaListagemInconsistencias(
        RB_Inscricao, {.largura = 190, .codigo = 30, .nome = 80, .detalhe = 50, .contagem = CalcKind::Count});
}

} // namespace efd
