// The demo months of the first generation (11/2009 "002", 11/2010 "003", 11/2011 "004") of the
// São Paulo group's principal company: each file checked line by line against its code's
// register table and against its own counts, its block E against the assessment the demo
// calculated and closed, and its debits against the analytic lines of the exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "efd/layouts/primeira_blocos.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/db/params.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using platform::db::Params;

long long Centavos(const std::string& valor) {
    if (valor.empty()) return 0;
    std::string x = valor;
    std::replace(x.begin(), x.end(), ',', '.');
    return std::llround(std::stod(x) * 100);
}

class EfdDemoPrimeira : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        conexao_ = erpdb::openMemoryDatabase();
        erpdb::generateDemo(*conexao_, {.documents = 700});
        pasta_ = std::make_unique<TempDir>();
    }
    static void TearDownTestSuite() {
        pasta_.reset();
        conexao_.reset();
    }
    static inline std::unique_ptr<platform::db::Connection> conexao_;
    static inline std::unique_ptr<TempDir> pasta_;
};

TEST_F(EfdDemoPrimeira, EachMonthsFileIsValidAndCarriesItsAssessment) {
    struct Caso {
        std::string codigo;
        int ano;
    };
    const int empresa = erpdb::kDemoCompanies[0];
    const Caso casos[] = {{"002", 2009}, {"003", 2010}, {"004", 2011}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const auto caminho = *pasta_ / ("efd-" + c.codigo + ".txt");
        efd::TOpcoesEFD o = Opcoes(empresa, 0, caminho.string(), c.ano, 11);
        o.Empresas = {empresa};
        Gera(*conexao_, o, efd::PerfilEFD(c.codigo));
        const ArquivoEFD a = LeArquivoEFD(caminho, c.codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});
        EXPECT_GE(a.Registros("C100").size(), 10u);
        EXPECT_FALSE(a.Registros("C170").empty());

        // The closed assessment of the month, as stored.
        Params p;
        p.set("e", empresa);
        p.set("ini", DateTime::fromCivil(c.ano, 11, 1));
        auto cur = conexao_->openCursor(
            "SELECT VALOR_SAIDA, VALOR_ENTRADA, IMPOSTO_RECOLHER, SALDO_CREDOR_TRANSPORTAR "
            "FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = :e AND TIPO = 'P' "
            "AND DATA_INICIAL = :ini AND DATA_FECHAMENTO IS NOT NULL",
            p);
        ASSERT_TRUE(cur.next());
        const auto e110 = a.Registros("E110");
        ASSERT_EQ(e110.size(), 1u);
        EXPECT_EQ(Centavos(e110[0].Campo("VL_TOT_DEBITOS")), std::llround(cur.value(0).asFloat() * 100));
        EXPECT_EQ(Centavos(e110[0].Campo("VL_TOT_CREDITOS")), std::llround(cur.value(1).asFloat() * 100));
        EXPECT_EQ(Centavos(e110[0].Campo("VL_ICMS_RECOLHER")), std::llround(cur.value(2).asFloat() * 100));
        EXPECT_EQ(Centavos(e110[0].Campo("VL_SLD_CREDOR_TRANSPORTAR")),
                  std::llround(cur.value(3).asFloat() * 100));
        // The debits by documents are the ICMS of the analytic lines of the exits.
        long long saidas = 0;
        for (const char* reg : {"C190", "C320", "C390", "C490", "C590", "D190", "D590"})
            for (const auto& l : a.Registros(reg))
                if (l.Campo("CFOP").front() >= '5') saidas += Centavos(l.Campo("VL_ICMS"));
        EXPECT_EQ(Centavos(e110[0].Campo("VL_TOT_DEBITOS")), saidas);
    }
}

// What the months hold beyond the sales and purchases of every month, each read from its file:
// the stationery shop's paper note paid in two instalments (C100 IND_PGTO 1, "a prazo", guides
// 2.0.0 to 2.0.7 field 13) and bought by the box of ten packs (0220 "CX" 10,000000), the corn sale
// collected by the wholesaler (IND_FRT 2, by the addressee, in the table of those guides) whose
// IPI code is that of goods outside the tax (E510 of an exit, CST 53), and in "002" and "003" the
// telephone bills' text as the observation of their analytic line (D590 COD_OBS, listed in 0460),
// and in "003" the freight of 2010 on a road bill of lading with its D130.
TEST_F(EfdDemoPrimeira, EachMonthHoldsTheRecordsOfItsDocuments) {
    const int empresa = erpdb::kDemoCompanies[0];
    for (const auto& [codigo, ano] :
         {std::pair<std::string, int>{"002", 2009}, {"003", 2010}, {"004", 2011}}) {
        SCOPED_TRACE(codigo);
        const auto caminho = *pasta_ / ("efd-registros-" + codigo + ".txt");
        efd::TOpcoesEFD o = Opcoes(empresa, 0, caminho.string(), ano, 11);
        o.Empresas = {empresa};
        Gera(*conexao_, o, efd::PerfilEFD(codigo));
        const ArquivoEFD a = LeArquivoEFD(caminho, codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});
        const auto tem = [&](const std::string& reg, const std::string& campo, const std::string& valor) {
            const auto v = a.Valores(reg, campo);
            return std::find(v.begin(), v.end(), valor) != v.end();
        };
        EXPECT_TRUE(tem("C100", "IND_PGTO", "1"));
        EXPECT_TRUE(tem("C100", "IND_FRT", "2"));
        EXPECT_TRUE(tem("0220", "UNID_CONV", "CX"));
        EXPECT_TRUE(tem("0220", "FAT_CONV", "10,000000"));
        bool ipiDeSaida = false;
        for (const auto& l : a.Registros("E510"))
            ipiDeSaida = ipiDeSaida || (l.Campo("CFOP") == "5101" && l.Campo("CST_IPI") == "53");
        EXPECT_TRUE(ipiDeSaida);
        // The freight of 2010 on a road bill of lading (model 08): its D130.
        if (codigo == "003") {
            EXPECT_FALSE(a.Registros("D130").empty());
        }
        if (codigo != "004") {
            EXPECT_FALSE(a.Registros("0460").empty());
            const auto obs = a.Valores("D590", "COD_OBS");
            const auto t0460 = a.Valores("0460", "COD_OBS");
            ASSERT_FALSE(obs.empty());
            for (const auto& cod : obs)
                if (!cod.empty()) {
                    EXPECT_NE(std::find(t0460.begin(), t0460.end(), cod), t0460.end()) << cod;
                }
        }
    }
}

// Block H from the shared inventory store: H005 with the inventory's total at the base date, an
// H010 per item whose item block 0 lists, no account when the window names none.
TEST(EfdDemoPrimeiraInventario, InventoryAtTheBaseDate) {
    // A demo whose base month (with its stock) is November 2011.
    auto conexao = erpdb::openMemoryDatabase();
    erpdb::generateDemo(*conexao, {.documents = 300, .year = 2011, .month = 11});
    TempDir pasta;
    const int empresa = erpdb::kDemoCompanies[0];
    const auto caminho = pasta / "efd-004-h.txt";
    efd::TOpcoesEFD o = Opcoes(empresa, 0, caminho.string(), 2011, 11);
    o.Empresas = {empresa};
    o.GeraBlocoH = true;
    o.DataBase = DateTime::fromCivil(2011, 11, 30);
    Gera(*conexao, o, efd::PerfilEFD("004"));
    const ArquivoEFD a = LeArquivoEFD(caminho, "004");
    EXPECT_EQ(VerificaArquivoEFD(a, "004"), std::vector<std::string>{});
    const auto h005 = a.Registros("H005");
    ASSERT_EQ(h005.size(), 1u);
    EXPECT_EQ(h005[0].Campo("DT_INV"), "30112011");
    const auto h010 = a.Registros("H010");
    ASSERT_FALSE(h010.empty());
    long long total = 0;
    const auto itens = a.Valores("0200", "COD_ITEM");
    for (const auto& l : h010) {
        total += Centavos(l.Campo("VL_ITEM"));
        EXPECT_EQ(l.Campo("COD_CTA"), "");
        EXPECT_NE(std::find(itens.begin(), itens.end(), l.Campo("COD_ITEM")), itens.end())
            << l.Campo("COD_ITEM");
    }
    EXPECT_EQ(Centavos(h005[0].Campo("VL_INV")), total);
}

} // namespace
