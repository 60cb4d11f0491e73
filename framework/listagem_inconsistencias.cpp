#include "framework/listagem_inconsistencias.h"

using namespace platform::report;

void MontaListagemInconsistencias(Report& relatorio, const TLeiauteInconsistencias& l) {
    const double xNome = l.codigo + 2;
    const double xDetalhe = xNome + l.nome + 2;
    const double xUf = xDetalhe + l.detalhe + 2;
    Section& s = relatorio.mainSection();
    Group& g = s.addGroup("GrupoRelatorio", "RELATORIO", 14, 8);
    g.header->addField("dbRelatorio", "RELATORIO", 0, 1, l.largura, 5).font.bold = true;
    g.header->addField("dbColunaCodigo", "COLUNA_CODIGO", 0, 8, l.codigo, 5);
    g.header->addField("dbColunaNome", "COLUNA_NOME", xNome, 8, l.nome, 5);
    g.header->addField("dbColunaDetalhe", "COLUNA_DETALHE", xDetalhe, 8, l.detalhe, 5);
    g.header->addField("dbColunaUf", "COLUNA_UF", xUf, 8, 20, 5);
    Band& d = s.detail(5);
    d.addField("dbCodigo", "CODIGO", 0, 0, l.codigo, 5);
    d.addField("dbNome", "NOME", xNome, 0, l.nome, 5);
    d.addField("dbDetalhe", "RG_INSCRICAO", xDetalhe, 0, l.detalhe, 5);
    d.addField("dbUf", "UF", xUf, 0, 20, 5);
    g.footer->addText("lblNumero", "Numero de inconsistências encontradas: ", 0, 1, 80, 5);
    g.footer->addCalc("dbContador", l.contagem, l.campoContagem, 82, 1, 30, 5);
}
