#include "efd/current/inconsistencias.h"

#include "efd/current/perfil018.h"
#include "framework/listagem_inconsistencias.h"

namespace efd {

using namespace platform::report;

TListagemInconsistencias::TListagemInconsistencias(platform::db::Connection& conexao,
                                                   const platform::DateTime& dataInicial,
                                                   const platform::DateTime& dataFinal) {
    Q_Inscricao.setConnection(&conexao);
    Q_Inscricao.setName("Q_Inscricao");
    Q_Inscricao.setSql(efd018Sql().text("018/inscricao"));
    Q_Inscricao.paramByName("data_inicial").setValue(platform::Variant(dataInicial));
    Q_Inscricao.paramByName("data_final").setValue(platform::Variant(dataFinal));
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
