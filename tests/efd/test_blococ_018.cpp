// Block C of layout "018", invoice group: an own NF-e, a third party's NF-e, a paper invoice with
// observations and a cancelled NF-e, as the file holds them.
#include <gtest/gtest.h>

#include <map>

#include "efd_fixture.h"

namespace {

using namespace efdtest;

TEST(EfdBlocoC_018, InvoiceGroupOfEachKindOfDocument) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto cliente = f.participant({.nome = "Cliente Ltda", .uf = "RJ"});
    const auto fornecedor = f.participant({.nome = "Fornecedor Ltda"});
    const auto mat = f.item({.nome = "Parafuso", .unidade = "UN"});
    const auto propria = f.document(
        {.empresa = a,
         .participante = cliente,
         .itens = {
             {.material = mat, .quantidade = 10, .valorUnitario = 2.5, .cfop = 6102, .aliquotaIcms = 12},
             {.material = mat, .quantidade = 1, .valorUnitario = 7, .cfop = 6102, .aliquotaIcms = 12}}});
    const auto terceiro =
        f.document({.empresa = a,
                    .saida = false,
                    .participante = fornecedor,
                    .itens = {{.material = mat, .quantidade = 4, .valorUnitario = 1.25, .cfop = 1102}}});
    const auto papel = f.document(
        {.empresa = a,
         .participante = cliente,
         .modelo = "01",
         .observacoes = "Entrega parcial",
         .observacoesLivro = {"Base reduzida"},
         .itens = {
             {.material = mat, .quantidade = 2.5, .valorUnitario = 10, .cfop = 6102, .aliquotaIcms = 12}}});
    const auto cancelada = f.document({.empresa = a,
                                       .participante = cliente,
                                       .situacaoNfe = "C",
                                       .itens = {{.material = mat, .cfop = 6102}}});
    TempDir dir;
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    EXPECT_EQ(arq.Registros("C001").at(0).Campo(1), "0");

    // The lines under each C100, by the document's number.
    auto numero = [&](std::int64_t nf) {
        return f.connection()
            .selectValue("SELECT DOCUMENTO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                         std::to_string(nf))
            .asString();
    };
    auto filhos = [&](std::int64_t nf, int indOper, const std::string& modelo) {
        std::vector<std::string> regs;
        bool dentro = false;
        for (const auto& l : arq.Linhas) {
            if (l.Reg() == "C100")
                dentro =
                    l.Campo(7) == numero(nf) && l.Campo(1) == std::to_string(indOper) && l.Campo(4) == modelo;
            else if (dentro && l.Reg()[0] == 'C' && l.Reg() != "C990")
                regs.push_back(l.Reg());
        }
        return regs;
    };
    EXPECT_EQ(filhos(propria, 1, "55"), (std::vector<std::string>{"C190"})); // an own NF-e: C100 and C190
    EXPECT_EQ(filhos(terceiro, 0, "55"), (std::vector<std::string>{"C170", "C190"}));
    EXPECT_EQ(filhos(papel, 1, "01"), (std::vector<std::string>{"C110", "C170", "C190", "C195"}));
    EXPECT_EQ(filhos(cancelada, 1, "55"), std::vector<std::string>{});

    for (const auto& l : arq.Registros("C100")) {
        if (l.Campo(4) != "55" || l.Campo(1) != "1") continue;
        if (l.Campo(7) == numero(cancelada)) {
            // Only REG to CHV_NFE; every field from DT_DOC on empty, no participant.
            EXPECT_EQ(l.Campo(3), "");
            EXPECT_EQ(l.Campo(5), "02");
            EXPECT_EQ(l.Campo(8).size(), 44u);
            for (std::size_t i = 9; i < l.Campos.size(); ++i)
                EXPECT_EQ(l.Campo(i), "") << i;
        } else if (l.Campo(7) == numero(propria)) {
            EXPECT_EQ(l.Campo(3), std::to_string(cliente));
            EXPECT_EQ(l.Campo(9), "05112024"); // DT_DOC
            EXPECT_EQ(l.Campo(11), "32,00");   // VL_DOC
            EXPECT_EQ(l.Campo(15), "32,00");   // VL_MERC
            EXPECT_EQ(l.Campo(20), "32,00");   // VL_BC_ICMS
            EXPECT_EQ(l.Campo(21), "3,84");    // VL_ICMS
        }
    }
    // The own NF-e's analytic line sums its two items of one CST, CFOP and rate.
    bool achou = false;
    for (const auto& l : arq.Registros("C190"))
        if (l.Campo(2) == "6102" && l.Campo(4) == "32,00") {
            achou = true;
            EXPECT_EQ(l.Campos, (std::vector<std::string>{"C190", "000", "6102", "12,00", "32,00", "32,00",
                                                          "3,84", "0,00", "0,00", "0,00", "0,00", ""}));
        }
    EXPECT_TRUE(achou);
    // The paper invoice's item line: item, quantity with five decimals, unit, value, CST, CFOP.
    const auto itens = arq.Registros("C170");
    const auto it =
        std::find_if(itens.begin(), itens.end(), [](const LinhaEFD& l) { return l.Campo(4) == "2,50000"; });
    ASSERT_NE(it, itens.end());
    EXPECT_EQ(it->Campo(1), "1");
    EXPECT_EQ(it->Campo(2), "M" + std::to_string(mat));
    EXPECT_EQ(it->Campo(3), "Parafuso");
    EXPECT_EQ(it->Campo(5), "UN");
    EXPECT_EQ(it->Campo(6), "25,00");
    EXPECT_EQ(it->Campo(9), "000");
    EXPECT_EQ(it->Campo(10), "6102");
    EXPECT_EQ(it->Campo(11), "6102");
    EXPECT_EQ(it->Campo(13), "12,00");
    EXPECT_EQ(it->Campo(12), "25,00");
    EXPECT_EQ(it->Campo(14), "3,00");
    // C110 and C195 carry the codes that 0450 and 0460 list.
    EXPECT_EQ(arq.Valores("C110", 1), arq.Valores("0450", 1));
    EXPECT_EQ(arq.Valores("C195", 1), arq.Valores("0460", 1));
}

// C100's totals are its items' sums, each document's own: a purchase whose item of CST 090 under
// a special regime has relieved ICMS is worth its items' accounting value, a sale its stored total,
// and the ST of an item without ST base is left out.
TEST(EfdBlocoC_018, DocumentTotalsAreTheirItemsSums) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto fornecedor = f.participant({.nome = "Fornecedor Ltda"});
    const auto cliente = f.participant({.nome = "Cliente Ltda"});
    const auto mat = f.item({.nome = "Parafuso"});
    const auto compra =
        f.document({.empresa = a,
                    .saida = false,
                    .participante = fornecedor,
                    .documento = "7001",
                    .itens = {{.material = mat, .valorUnitario = 100, .cfop = 1102, .cstIcms = "090"},
                              {.material = mat, .valorUnitario = 50, .cfop = 1102}}});
    const auto venda = f.document({.empresa = a,
                                   .participante = cliente,
                                   .documento = "7002",
                                   .itens = {{.material = mat, .valorUnitario = 100, .cfop = 5102},
                                             {.material = mat, .valorUnitario = 50, .cfop = 5102}}});
    for (const auto nf : {compra, venda})
        c.execute(
            "UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_PIS = 1.5, VALOR_COFINS = 7, "
            "BASE_CALCULO_ICMS_ST = DECODE(NUMERO_ITEM, 1, 100, 0), "
            "VALOR_ICMS_ST = DECODE(NUMERO_ITEM, 1, 18, 9), VALOR_CONTABIL = DECODE(NUMERO_ITEM, 1, 90, 45) "
            "WHERE ID_NOTA_FISCAL = " +
            std::to_string(nf));
    c.execute("UPDATE OBRIX_NFE.ITEM_NOTA SET POSSUI_REGIME_ESPECIAL = 1, VALOR_DESONERACAO_ICMS = 12 WHERE "
              "NUMERO_ITEM = 1 AND ID_NOTA_FISCAL = " +
              std::to_string(compra));
    const double totalVenda =
        c.selectValue("SELECT VALOR_TOTAL FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                      std::to_string(venda))
            .asFloat();
    ASSERT_EQ(totalVenda, 150);
    TempDir dir;
    Gera(c, Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    // NUM_DOC: VL_DOC, VL_BC_ICMS_ST, VL_ICMS_ST, VL_PIS, VL_COFINS.
    std::map<std::string, std::vector<std::string>> totais;
    for (const auto& l : arq.Registros("C100"))
        totais[l.Campo(7)] = {l.Campo(11), l.Campo(22), l.Campo(23), l.Campo(25), l.Campo(26)};
    EXPECT_EQ(totais["7001"], (std::vector<std::string>{"135,00", "100,00", "18,00", "3,00", "14,00"}));
    EXPECT_EQ(totais["7002"], (std::vector<std::string>{"150,00", "100,00", "18,00", "3,00", "14,00"}));
}

// A C190 line sums its document's items of one CST, CFOP and rate: an item's ST counts only with an
// ST base, its IPI only with an IPI rate, and an item without an accounting value adds nothing to
// VL_OPR (by hand: VL_OPR 90,00 + 45,00; ST 18,00 of the item with base 100,00; IPI 10,00).
TEST(EfdBlocoC_018, AnalyticLineSumsItsItemsOfOneCstCfopAndRate) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto cliente = f.participant({.nome = "Cliente Ltda"});
    const auto mat = f.item({.nome = "Parafuso"});
    const auto venda = f.document({.empresa = a,
                                   .participante = cliente,
                                   .documento = "7003",
                                   .itens = {{.material = mat, .valorUnitario = 100, .cfop = 5102},
                                             {.material = mat, .valorUnitario = 50, .cfop = 5102},
                                             {.material = mat, .valorUnitario = 20, .cfop = 5102}}});
    c.execute(
        "UPDATE OBRIX_NFE.ITEM_NOTA SET BASE_CALCULO_ICMS_ST = DECODE(NUMERO_ITEM, 1, 100, 2, 0, NULL), "
        "VALOR_ICMS_ST = DECODE(NUMERO_ITEM, 1, 18, 2, 9, 5), "
        "ALIQUOTA_IPI = DECODE(NUMERO_ITEM, 1, 10, 2, 0, NULL), VLR_IPI_ITEM = DECODE(NUMERO_ITEM, 1, 10, 2, "
        "4, 2), "
        "VALOR_CONTABIL = DECODE(NUMERO_ITEM, 1, 90, 2, 45, NULL) WHERE ID_NOTA_FISCAL = " +
        std::to_string(venda));
    TempDir dir;
    Gera(c, Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    const auto linhas = arq.Registros("C190");
    ASSERT_EQ(linhas.size(), 1u);
    const auto& l = linhas.front();
    // CFOP, VL_OPR, VL_BC_ICMS_ST, VL_ICMS_ST, VL_IPI.
    EXPECT_EQ((std::vector<std::string>{l.Campo(2), l.Campo(4), l.Campo(7), l.Campo(8), l.Campo(10)}),
              (std::vector<std::string>{"5102", "135,00", "100,00", "18,00", "10,00"}));
}

TEST(EfdBlocoC_018, NoDocumentsMeansNoInvoiceGroup) {
    erpdb::Fixture f;
    const int a = f.company({});
    const auto apuracao = f.assessment({.empresa = a});
    TempDir dir;
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const auto linhas = LeArquivoEFD(dir / "efd.txt").Texto();
    const auto c = std::find(linhas.begin(), linhas.end(), "|C001|1|");
    ASSERT_NE(c, linhas.end());
    EXPECT_EQ(*(c + 1), "|C990|2|");
}

} // namespace
