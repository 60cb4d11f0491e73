#include "efd/current/inconsistencias.h"

#include "efd/current/perfil018.h"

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
    Section& s = RB_Inscricao.mainSection();
    Group& g = s.addGroup("GrupoRelatorio", "RELATORIO", 14, 8);
    g.header->addField("dbRelatorio", "RELATORIO", 0, 1, 190, 5).font.bold = true;
    g.header->addField("dbColunaCodigo", "COLUNA_CODIGO", 0, 8, 30, 5);
    g.header->addField("dbColunaNome", "COLUNA_NOME", 32, 8, 80, 5);
    g.header->addField("dbColunaDetalhe", "COLUNA_DETALHE", 114, 8, 50, 5);
    g.header->addField("dbColunaUf", "COLUNA_UF", 166, 8, 20, 5);
    Band& d = s.detail(5);
    d.addField("dbCodigo", "CODIGO", 0, 0, 30, 5);
    d.addField("dbNome", "NOME", 32, 0, 80, 5);
    d.addField("dbDetalhe", "RG_INSCRICAO", 114, 0, 50, 5);
    d.addField("dbUf", "UF", 166, 0, 20, 5);
    g.footer->addText("lblNumero", "Numero de inconsistências encontradas: ", 0, 1, 80, 5);
    g.footer->addCalc("dbContador", CalcKind::Count, "", 82, 1, 30, 5);
}

} // namespace efd
