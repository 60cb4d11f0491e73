// The lines under the analytic and observation lines of blocks C and D: the poverty fund of each
// C190 line (C191), the adjustments of a document once under its first observation and a CAT 66
// adjustment under its own observation (C197, D197), as the file holds them.
#include <gtest/gtest.h>

#include "efd_fixture.h"
#include "support/ajustes.h"

namespace {

using namespace efdtest;

// The lines of the file from the first line of `reg` whose field `campo` is `valor` up to the
// next line of a register in `fim`, as "REG|field|field..." texts.
std::vector<std::string> Trecho(const ArquivoEFD& a, const std::string& reg, std::size_t campo,
                                const std::string& valor, const std::vector<std::string>& fim) {
    std::vector<std::string> v;
    bool dentro = false;
    for (const auto& l : a.Linhas) {
        if (dentro && std::find(fim.begin(), fim.end(), l.Reg()) != fim.end()) break;
        if (!dentro && l.Reg() == reg && l.Campo(campo) == valor) dentro = true;
        if (!dentro) continue;
        std::string t;
        for (const auto& c : l.Campos)
            t += (t.empty() ? "" : "|") + c;
        v.push_back(t);
    }
    return v;
}

class Ajustes018 : public ::testing::Test {
protected:
    void SetUp() override {
        empresa = f.company({.razaoSocial = "Alfa Ltda", .gerarRegistroC197 = 1, .gerarRegistroD197 = 1});
        apuracao = f.assessment({.empresa = empresa});
        cliente = f.participant({.nome = "Cliente Ltda"});
        fornecedor = f.participant({.nome = "Fornecedor Ltda"});
        material = f.item({.nome = "Parafuso"});
    }
    ArquivoEFD Arquivo() {
        Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
        EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
        return a;
    }
    std::string Numero(std::int64_t nf) {
        return f.connection()
            .selectValue("SELECT DOCUMENTO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                         std::to_string(nf))
            .asString();
    }
    std::string Obs(std::int64_t nf, int i) {
        const auto id =
            f.connection()
                .selectValue("SELECT MIN(ID_OBSERVACAO_LIVRO) FROM OBRIX_FIS.OBSERVACAO_LIVRO WHERE "
                             "ID_NOTA_FISCAL = " +
                             std::to_string(nf))
                .asInt64() +
            i;
        char b[8];
        std::snprintf(b, sizeof b, "%06lld", static_cast<long long>(id % 1000000));
        return b;
    }

    erpdb::Fixture f;
    int empresa = 0;
    long long apuracao = 0;
    std::int64_t cliente = 0, fornecedor = 0, material = 0;
    TempDir dir;
};

TEST_F(Ajustes018, EachAnalyticLineCarriesThePovertyFundOfItsOwnItems) {
    const auto nf =
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .modelo = "01",
                    .itens = {{.material = material, .cfop = 5102, .cstIcms = "000"},
                              {.material = material, .cfop = 5102, .cstIcms = "000"},
                              {.material = material, .cfop = 5405, .cstIcms = "060", .aliquotaIcms = 0},
                              {.material = material, .cfop = 5401, .cstIcms = "070"}}});
    // The fund per item, in item order: 1.50 + 2.25 on CST 000, 4.00 on CST 060, 0.99 on CST 070.
    f.connection().execute(
        "UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_COMBATE_POBREZA = DECODE(NUMERO_ITEM, 1, 1.5, 2, "
        "2.25, 3, 4, 0.99) WHERE ID_NOTA_FISCAL = " +
        std::to_string(nf));
    // Without fund: no C191.
    const auto semFundo = f.document({.empresa = empresa,
                                      .participante = cliente,
                                      .modelo = "01",
                                      .itens = {{.material = material, .cfop = 5102}}});
    const ArquivoEFD a = Arquivo();
    const auto linhas = Trecho(a, "C100", 7, Numero(nf), {"C195", "C100", "C990"});
    std::vector<std::string> analiticas;
    for (const auto& l : linhas)
        if (l.rfind("C190", 0) == 0 || l.rfind("C191", 0) == 0)
            analiticas.push_back(l.substr(0, l.find('|', 20)));
    EXPECT_EQ(analiticas, (std::vector<std::string>{"C190|000|5102|18,00|200,00", "C191|3,75|0,00|0,00",
                                                    "C190|060|5405|0,00|100,00", "C191|0,00|0,00|4,00",
                                                    "C190|070|5401|18,00|100,00", "C191|0,99|0,99|0,00"}))
        << ::testing::PrintToString(linhas);
    for (const auto& l : Trecho(a, "C100", 7, Numero(semFundo), {"C100", "C990"}))
        EXPECT_EQ(l.rfind("C191", 0), std::string::npos) << l;
}

TEST_F(Ajustes018, DocumentAdjustmentsFollowTheFirstObservationOnceAndCat66ItsOwn) {
    const auto nf = f.document({.empresa = empresa,
                                .saida = false,
                                .participante = fornecedor,
                                .modelo = "01",
                                .observacoesLivro = {"Uso e consumo", "Segunda observação", "Crédito CAT 66"},
                                .itens = {{.material = material,
                                           .cfop = 1556,
                                           .diferencialAliquota = 6,
                                           .codigoAjusteDifal = "SP90090104"}}});
    AjusteCat66(f.connection(), nf, apuracao);
    const ArquivoEFD a = Arquivo();
    const std::string produto = "M" + std::to_string(material);
    EXPECT_EQ(Trecho(a, "C195", 1, Obs(nf, 0), {"C100", "C990"}),
              (std::vector<std::string>{"C195|" + Obs(nf, 0) + "|Uso e consumo",
                                        "C197|SP90090104||" + produto + "|100,00|6,00|6,00|0,00",
                                        "C195|" + Obs(nf, 1) + "|Segunda observação",
                                        "C195|" + Obs(nf, 2) + "|Crédito CAT 66",
                                        "C197|SP10090721|Ressarcimento CAT 66||500,00|18,00|90,00|0,00"}));
}

TEST_F(Ajustes018, TransportDocumentAdjustmentsAreWrittenOnceNotPerObservation) {
    const auto cte = f.document({.empresa = empresa,
                                 .saida = false,
                                 .participante = fornecedor,
                                 .modelo = "57",
                                 .observacoesLivro = {"Frete de uso e consumo", "Outra observação"},
                                 .itens = {{.quantidade = 1,
                                            .valorUnitario = 300,
                                            .cfop = 2353,
                                            .aliquotaIcms = 12,
                                            .diferencialAliquota = 6,
                                            .codigoAjusteDifal = "SP90090104"}}});
    const ArquivoEFD a = Arquivo();
    EXPECT_EQ(Trecho(a, "D195", 1, Obs(cte, 0), {"D100", "D990"}),
              (std::vector<std::string>{"D195|" + Obs(cte, 0) + "|Frete de uso e consumo",
                                        "D197|SP90090104|||300,00|6,00|18,00|0,00",
                                        "D195|" + Obs(cte, 1) + "|Outra observação"}));
    EXPECT_EQ(a.Registros("D197").size(), 1u);
}

} // namespace
