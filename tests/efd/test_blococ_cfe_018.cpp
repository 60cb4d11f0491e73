// Block C of layout "018", electronic tax receipts (CF-e SAT): one C800 line per receipt for an
// establishment of profile A, the daily summary per equipment (C860) for profile B, each with its
// analytic lines and observations; a cancelled receipt keeps its identification only.
#include <gtest/gtest.h>

#include "efd_fixture.h"

namespace {

using namespace efdtest;
using platform::DateTime;

std::vector<std::string> Linhas(const ArquivoEFD& a, const std::string& de, const std::string& ate) {
    std::vector<std::string> v;
    for (const auto& l : a.Linhas) {
        if (l.Reg() < de || l.Reg() > ate) continue;
        std::string t;
        for (const auto& c : l.Campos)
            t += (t.empty() ? "" : "|") + c;
        v.push_back(t);
    }
    return v;
}

class Cfe018 : public ::testing::Test {
protected:
    // A company of the profile with two SAT equipments and its receipts of 05/11 and 06/11.
    void Prepara(const std::string& perfil) {
        empresa = f.company({.razaoSocial = "Alfa Varejo Ltda", .perfilEfd = perfil});
        apuracao = f.assessment({.empresa = empresa});
        const std::string emp = std::to_string(empresa);
        f.connection().execute("INSERT INTO OBRIX_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, "
                               "SAT_NUMERO_SERIE_EQUIPAMENTO) VALUES (1, " +
                               emp + ", '001', '900001234'), (2, " + emp + ", '002', '900005678')");
        mat = f.item({.codigoProduto = "auto", .nome = "Café"});
        recibo("99", 1, 5, 40);
        recibo("100", 1, 5, 60, "A", {"Troco em vale"});
        recibo("101", 1, 5, 10, "C");
        recibo("7", 2, 5, 25);
        recibo("102", 1, 6, 15);
    }
    std::int64_t recibo(const char* numero, int pdv, int dia, double valor, const std::string& situacao = "A",
                        std::vector<std::string> obs = {}) {
        const auto nf = f.document({.empresa = empresa,
                                    .modelo = "59",
                                    .serie = "1",
                                    .documento = numero,
                                    .emissao = DateTime::fromCivil(2024, 11, dia, 12, 0),
                                    .situacaoNfe = situacao,
                                    .observacoesLivro = std::move(obs),
                                    .itens = {{.material = mat, .valorUnitario = valor, .cfop = 5102}}});
        platform::db::Params p;
        p.set("id", ++cupons);
        p.set("empresa", empresa);
        p.set("pdv", pdv);
        p.set("nf", nf);
        f.connection().execute(
            "INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV) VALUES (:id, "
            ":empresa, :pdv)",
            p);
        f.connection().execute("UPDATE OBRIX_MAT.NOTA_SAIDA SET ID_CUPOM = :id WHERE ID_NOTA_FISCAL = :nf",
                               p);
        return nf;
    }
    ArquivoEFD Arquivo() {
        Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
        EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
        return a;
    }
    std::string Chave(const char* numero) {
        return f.connection()
            .selectValue(
                std::string(
                    "SELECT CHAVE_ACESSO FROM OBRIX_NFE.NOTA_FISCAL WHERE MODELO = '59' AND DOCUMENTO = '") +
                numero + "'")
            .asString();
    }

    erpdb::Fixture f;
    int empresa = 0, cupons = 0;
    long long apuracao = 0;
    std::int64_t mat = 0;
    TempDir dir;
};

TEST_F(Cfe018, ProfileAWritesEachReceipt) {
    Prepara("A");
    const ArquivoEFD a = Arquivo();
    EXPECT_EQ(a.Registros("C860").size(), 0u);
    const auto c800 = a.Registros("C800");
    ASSERT_EQ(c800.size(), 5u);
    for (const auto& l : c800) {
        SCOPED_TRACE(l.Campo(3));
        EXPECT_EQ(l.Campo(1), "59");
        EXPECT_EQ(l.Campo(9), l.Campo(3) == "7" ? "900005678" : "900001234"); // NR_SAT
        EXPECT_EQ(l.Campo(10), Chave(l.Campo(3).c_str()));                    // CHV_CFE, also when cancelled
        const std::string seguinte = a.Linhas.at(static_cast<std::size_t>(l.Numero)).Reg();
        if (l.Campo(3) == "101") {
            EXPECT_EQ(l.Campo(2), "02");
            for (std::size_t i : {4u, 5u, 6u, 7u, 11u, 12u, 13u, 14u, 15u, 16u})
                EXPECT_EQ(l.Campo(i), "") << i;
            EXPECT_TRUE(seguinte == "C800" || seguinte == "C990");
        } else {
            EXPECT_EQ(l.Campo(2), "00");
            EXPECT_EQ(l.Campo(15), "0");
            EXPECT_EQ(seguinte, "C850");
        }
    }
    const auto obs = a.Registros("C855");
    ASSERT_EQ(obs.size(), 1u);
    EXPECT_EQ(obs[0].Campo(2), "Troco em vale");
    EXPECT_EQ(a.Valores("0460", 1), std::vector<std::string>{obs[0].Campo(1)});
}

TEST_F(Cfe018, ProfileBSummarisesEachEquipmentAndDayWithNumericRanges) {
    Prepara("B");
    const ArquivoEFD a = Arquivo();
    EXPECT_EQ(a.Registros("C800").size(), 0u);
    const auto linhas = Linhas(a, "C860", "C895");
    EXPECT_EQ(linhas, (std::vector<std::string>{
                          "C860|59|900001234|05112024|99|101",
                          "C890|000|5102|18,00|100,00|100,00|18,00|",
                          "C895|" + a.Registros("C895").at(0).Campo(1) + "|Troco em vale",
                          "C860|59|900005678|05112024|7|7",
                          "C890|000|5102|18,00|25,00|25,00|4,50|",
                          "C860|59|900001234|06112024|102|102",
                          "C890|000|5102|18,00|15,00|15,00|2,70|",
                      }));
}

// A company without an EFD profile declares "B" in 0000, and every record of the file is of that
// profile: the daily summaries, no receipt of profile A.
TEST_F(Cfe018, WithoutAProfileEveryRecordIsOfTheProfileThe0000Declares) {
    Prepara("");
    EXPECT_TRUE(f.connection()
                    .selectValue("SELECT PERFIL_EFD FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = " +
                                 std::to_string(empresa))
                    .isNull());
    const ArquivoEFD a = Arquivo();
    EXPECT_EQ(a.Linhas.front().Campo(13), "B");
    EXPECT_EQ(a.Registros("C800").size(), 0u);
    EXPECT_EQ(a.Registros("C850").size(), 0u);
    EXPECT_EQ(a.Registros("C860").size(), 3u);
}

} // namespace
