// Block C of layout "017" against layout "018" on the same period: the files differ in the
// complementary information of an incoming note with related documents (C110, C113 and the
// participants 0150 lists for them), in the adjustments of a document (C197: all of them under its
// first observation, none of CAT 66, the relieved ICMS of outgoing items whatever the company's
// switch) and in the voltage group of a utility bill without connection type (C500), and nowhere
// else in block C.
#include <gtest/gtest.h>

#include <algorithm>

#include "blocks_c/linhas_c.h"
#include "efd_fixture.h"
#include "support/ajustes.h"

namespace {

using namespace efdtest;
using platform::DateTime;

// The lines of a file that its other layout does not have. Frame lines (X990 and block 9) and the
// complementary-information table of block 0 are left out.
std::vector<std::string> Diferencas(const ArquivoEFD& a, const ArquivoEFD& b) {
    return DiferencasEFD(a, b, [](const LinhaEFD& l) {
        return l.Reg()[0] != '9' && l.Reg().substr(1) != "990" && l.Reg() != "0450";
    });
}

std::string Campo(platform::db::Connection& c, const std::string& sql, std::int64_t id) {
    platform::db::Params p;
    p.set("id", id);
    return c.selectValue(sql, p).asString();
}

TEST(EfdLeiaute017BlocoC, DiffersFrom018OnlyWhereItsBlockCRulesDo) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int a = f.company({.razaoSocial = "Alfa Ltda"}); // C197 switch of the company off
    const auto apuracao = f.assessment({.empresa = a, .ano = 2023, .mes = 12});
    const auto cliente = f.participant({.nome = "Cliente Ltda", .uf = "RJ"});
    const auto fornecedor = f.participant({.nome = "Fornecedor Ltda"});
    const auto destinatario = f.participant({.nome = "Destinatário de Outubro Ltda"});
    const auto remetente = f.participant({.nome = "Remetente de Outubro Ltda"});
    const auto mat = f.item({.nome = "Parafuso"});
    const DateTime outubro = DateTime::fromCivil(2023, 10, 10), dezembro = DateTime::fromCivil(2023, 12, 5);
    auto sequencial = [&](const std::string& tabela, const std::string& coluna, std::int64_t id) {
        return Campo(c, "SELECT " + coluna + " FROM OBRIX_MAT." + tabela + " WHERE ID_NOTA_FISCAL = :id", id);
    };

    // October: an own sale and a purchase that December's supplies notes relate to.
    const auto remessa = f.document({.empresa = a,
                                     .participante = destinatario,
                                     .emissao = outubro,
                                     .itens = {{.material = mat, .cfop = 5949}}});
    const auto entradaRelacionada = f.document({.empresa = a,
                                                .saida = false,
                                                .participante = remetente,
                                                .emissao = outubro,
                                                .itens = {{.material = mat, .cfop = 1949}}});
    // A supplies note without observations relating both: in "017" a C110 line of its own with a
    // C113 line for each, the October sale's customer listed in 0150.
    const auto suprimentos = f.document({.empresa = a,
                                         .saida = false,
                                         .participante = fornecedor,
                                         .emissao = dezembro,
                                         .itens = {{.material = mat, .cfop = 1949}}});
    // A note with observations that returns the October purchase and relates it too: one C113 line
    // in both layouts.
    const auto retorno = f.document({.empresa = a,
                                     .saida = false,
                                     .participante = fornecedor,
                                     .emissao = dezembro,
                                     .observacoes = "Retorno da remessa de outubro",
                                     .devolveNota = entradaRelacionada,
                                     .itens = {{.material = mat, .cfop = 1949}}});
    c.execute(
        "INSERT INTO OBRIX_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, "
        "NOTA_SAIDA_RELACIONADA, NOTA_ENTRADA_RELACIONADA) VALUES (1, " +
        sequencial("NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", suprimentos) + ", " +
        sequencial("NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", remessa) + ", NULL), (2, " +
        sequencial("NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", suprimentos) + ", NULL, " +
        sequencial("NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", entradaRelacionada) + "), (3, " +
        sequencial("NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", retorno) + ", NULL, " +
        sequencial("NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", entradaRelacionada) + ")");

    // A sale with three observations, the last one with a CAT 66 adjustment, and items with a
    // presumed credit and with relieved ICMS.
    const auto venda =
        f.document({.empresa = a,
                    .participante = cliente,
                    .modelo = "01",
                    .emissao = dezembro,
                    .observacoesLivro = {"Observação A", "Observação B", "Ressarcimento CAT 66"},
                    .itens = {{.material = mat, .valorUnitario = 200, .cfop = 6102},
                              {.material = mat, .valorUnitario = 100, .cfop = 6102}}});
    const std::string nv = std::to_string(venda);
    c.execute(
        "UPDATE OBRIX_NFE.ITEM_NOTA SET BASE_CREDITO_PRESUMIDO = 200, ALIQUOTA_CREDITO_PRESUMIDO = 3, "
        "VALOR_CREDITO_PRESUMIDO = 6, COD_AJUSTE_CREDITO_PRESUMIDO = 'SP10090710' WHERE NUMERO_ITEM = 1 AND "
        "ID_NOTA_FISCAL = " +
        nv);
    c.execute(
        "UPDATE OBRIX_NFE.ITEM_NOTA SET BASE_CALCULO_DESONERACAO_ICMS = 100, ALIQUOTA_DESONERACAO_ICMS = 12, "
        "VALOR_DESONERACAO_ICMS = 12, COD_AJUSTE_ICMS_DESONERADO = 'SP50000311' WHERE NUMERO_ITEM = 2 AND "
        "ID_NOTA_FISCAL = " +
        nv);
    AjusteCat66(c, venda, apuracao);

    // Electricity bills: one without connection type but with a voltage group, one with both.
    const auto conta = f.document({.empresa = a,
                                   .saida = false,
                                   .participante = fornecedor,
                                   .modelo = "06",
                                   .emissao = dezembro,
                                   .codigoGrupoTensao = 3,
                                   .itens = {{.valorUnitario = 150, .cfop = 1253}}});
    f.document({.empresa = a,
                .saida = false,
                .participante = fornecedor,
                .modelo = "06",
                .emissao = dezembro,
                .codigoTipoLigacao = 2,
                .codigoGrupoTensao = 4,
                .itens = {{.valorUnitario = 90, .cfop = 1253}}});
    // A sale with poverty fund on two analytic lines: each C190 line with the C191 line of its own
    // items in both layouts.
    const auto fundo =
        f.document({.empresa = a,
                    .participante = cliente,
                    .modelo = "01",
                    .documento = "9001",
                    .emissao = dezembro,
                    .itens = {{.material = mat, .cfop = 5102, .cstIcms = "000"},
                              {.material = mat, .cfop = 5405, .cstIcms = "060", .aliquotaIcms = 0}}});
    c.execute("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_COMBATE_POBREZA = DECODE(NUMERO_ITEM, 1, 1.5, 4) WHERE "
              "ID_NOTA_FISCAL = " +
              std::to_string(fundo));
    // An NFC-e: no item lines in either layout.
    const auto nfce = f.document({.empresa = a,
                                  .modelo = "65",
                                  .documento = "6501",
                                  .emissao = dezembro,
                                  .itens = {{.material = mat, .cfop = 5102}}});

    TempDir dir;
    Gera(c, Opcoes(a, apuracao, (dir / "017.txt").string(), 2023, 12), efd::Perfil017());
    Gera(c, Opcoes(a, apuracao, (dir / "018.txt").string(), 2023, 12), efd::Perfil018());
    const ArquivoEFD a017 = LeArquivoEFD(dir / "017.txt"), a018 = LeArquivoEFD(dir / "018.txt");
    EXPECT_EQ(VerificaArquivoEFD(a017, "017"), std::vector<std::string>{});
    EXPECT_EQ(VerificaArquivoEFD(a018, "018"), std::vector<std::string>{});

    auto codInf = [](std::int64_t id) {
        const std::string n = std::to_string(id % 1000000);
        return std::string(6 - n.size(), '0') + n;
    };
    auto documento = [&](std::int64_t id) {
        return Campo(c, "SELECT DOCUMENTO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", id);
    };
    const std::string chaveRemessa =
        Campo(c, "SELECT CHAVE_ACESSO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", remessa);
    const std::string chaveEntrada = Campo(
        c, "SELECT CHAVE_ACESSO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", entradaRelacionada);
    const std::string dest = std::to_string(destinatario);
    const auto linha0150 = [&] {
        for (const auto& l : a017.Registros("0150"))
            if (l.Campo(1) == dest) return "+" + TextoLinha(l);
        return std::string("no 0150 line of the October customer");
    }();
    const std::vector<std::string> esperadas = {
        linha0150,
        "+C110|" + codInf(suprimentos) + "|NOTA SUPRIMENTOS REFERENCIADA",
        "+C113|0|1|" + std::to_string(remetente) + "|55|1||" + documento(entradaRelacionada) + "|10102023|" +
            chaveEntrada,
        "+C113|1|0|" + dest + "|55|1||" + documento(remessa) + "|10102023|" + chaveRemessa,
        "+C197|SP50000311|ICMS DESONERADO||100,00|12,00|12,00|0,00",
        "-C197|SP10090721|Ressarcimento CAT 66||500,00|18,00|90,00|0,00",
        "-" + TextoLinha(a018.Registros("C500").at(0)),
        "+" + TextoLinha(a017.Registros("C500").at(0)),
    };
    EXPECT_EQ(Diferencas(a018, a017), esperadas);
    // The bill without connection type: its voltage group in "017", blank in "018".
    EXPECT_EQ(a018.Registros("C500").at(0).Campo(9), documento(conta));
    EXPECT_EQ(a017.Registros("C500").at(0).Campo(25), "");
    EXPECT_EQ(a017.Registros("C500").at(0).Campo(26), "03");
    EXPECT_EQ(a018.Registros("C500").at(0).Campo(26), "");
    EXPECT_EQ(LinhasSob(a017, documento(nfce), 1, {"C170"}), std::vector<std::string>{});
    EXPECT_EQ(LinhasSob(a017, "9001", 1, {"C191"}),
              (std::vector<std::string>{"C191|1,50|0,00|0,00", "C191|0,00|0,00|4,00"}));
    // Both layouts write the returned purchase once under the note that returns and relates it.
    for (const auto* arq : {&a017, &a018})
        EXPECT_EQ(LinhasSob(*arq, documento(retorno), 0, {"C113"}),
                  (std::vector<std::string>{"C113|0|1|" + std::to_string(remetente) + "|55|1||" +
                                            documento(entradaRelacionada) + "|10102023|" + chaveEntrada}));
}

} // namespace
