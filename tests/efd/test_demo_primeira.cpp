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
#include <vector>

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
        conexao_ = BancoDemo({.documents = 700});
        pasta_ = std::make_unique<TempDir>();
    }
    static void TearDownTestSuite() {
        pasta_.reset();
        conexao_.reset();
    }
    // The file of November of `ano` of the demo's first company in the layout `codigo`, written as
    // `nome` and valid against its table.
    static ArquivoEFD Novembro(const std::string& codigo, int ano, const std::string& nome) {
        const int empresa = erpdb::kDemoCompanies[0];
        const auto caminho = *pasta_ / nome;
        efd::TOpcoesEFD o = Opcoes(empresa, 0, caminho.string(), ano, 11);
        o.Empresas = {empresa};
        Gera(*conexao_, o, efd::PerfilEFD(codigo));
        ArquivoEFD a = LeArquivoEFD(caminho, codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});
        return a;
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
        const ArquivoEFD a = Novembro(c.codigo, c.ano, "efd-" + c.codigo + ".txt");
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
    for (const auto& [codigo, ano] :
         {std::pair<std::string, int>{"002", 2009}, {"003", 2010}, {"004", 2011}}) {
        SCOPED_TRACE(codigo);
        const ArquivoEFD a = Novembro(codigo, ano, "efd-registros-" + codigo + ".txt");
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

// The records of a kind of document a month of its year holds, each read from the file against
// what the database stores: the loads of the 23rd issued in contingency (FS-DA) in 2010 and 2011,
// the second cancelled (1700 with COD_DISP 01 over the run of the three numbers, 1710 with the
// cancelled one alone: guide 2.0.3 1700 and 1710; "002"'s table has neither), the cargo of 2010's
// road bill of lading (D160 with the plant's CNPJ as sender and the customer's CPF, D162 with the
// sale carried and its volumes, the bales and boxes of its items: guide 2.0.3, D160 and D162), and 2011's
// CIAP credit (G110 ICMS_APROP) as the assessment's other credit of E111 and E110 field 07.
TEST_F(EfdDemoPrimeira, EachYearsRecordsAgainstWhatIsStored) {
    const int empresa = erpdb::kDemoCompanies[0];
    for (const auto& [codigo, ano] :
         {std::pair<std::string, int>{"002", 2009}, {"003", 2010}, {"004", 2011}}) {
        SCOPED_TRACE(codigo);
        const ArquivoEFD a = Novembro(codigo, ano, "efd-ano-" + codigo + ".txt");
        Params p;
        p.set("e", empresa);
        p.set("ini", DateTime::fromCivil(ano, 11, 1));
        p.set("fim", DateTime::fromCivil(ano, 12, 1));
        // The month's NF-e issued in contingency, by number, with their situation.
        std::vector<std::string> contingencia;
        for (auto cur =
                 conexao_->openCursor("SELECT DOCUMENTO, NVL(SITUACAO_NFE, 'A') FROM OBRIX_NFE.NOTA_FISCAL "
                                      "WHERE CODIGO_EMPRESA = :e AND TIPO_DOCUMENTO = 1 "
                                      "AND CODIGO_FORMA_EMISSAO IN (2, 5) AND DATA_EMISSAO >= :ini "
                                      "AND DATA_EMISSAO < :fim ORDER BY TO_NUMBER(DOCUMENTO)",
                                      p);
             cur.next();)
            contingencia.push_back(cur.value(0).asString() + cur.value(1).asString());
        std::vector<std::string> r1700, r1710;
        for (const auto& l : a.Registros("1700"))
            r1700.push_back(l.Campo(1) + " " + l.Campo("NUM_DOC_INI") + "-" + l.Campo("NUM_DOC_FIN"));
        for (const auto& l : a.Registros("1710"))
            r1710.push_back(l.Campo("NUM_DOC_INI") + "-" + l.Campo("NUM_DOC_FIN"));
        if (ano == 2009) {
            EXPECT_TRUE(contingencia.empty());
            EXPECT_TRUE(r1700.empty());
        } else {
            ASSERT_EQ(contingencia.size(), 3u);
            const auto numero = [&](std::size_t i) {
                return contingencia[i].substr(0, contingencia[i].size() - 1);
            };
            EXPECT_EQ(contingencia[1].back(), 'C');
            EXPECT_EQ(std::stoll(numero(2)) - std::stoll(numero(0)), 2);
            EXPECT_EQ(r1700, std::vector<std::string>{"01 " + numero(0) + "-" + numero(2)});
            EXPECT_EQ(r1710, std::vector<std::string>{numero(1) + "-" + numero(1)});
        }

        // The cargo of the road bill of lading: sender the plant, addressee the customer, and the
        // sale the freight bill carries.
        std::vector<std::string> cargas, documentos;
        for (auto cur = conexao_->openCursor(
                 "SELECT OBRIX.SO_NUMERO(R.CPF_CNPJ), OBRIX.SO_NUMERO(D.CPF_CNPJ), V.DOCUMENTO, "
                 "(SELECT TRUNC(SUM(I.QUANTIDADE)) FROM OBRIX_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = "
                 "V.ID_NOTA_FISCAL) "
                 "FROM OBRIX_PEC.FRETE_CTRC F "
                 "JOIN OBRIX_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_SAIDA_FRETE "
                 "JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL "
                 "JOIN OBRIX_VEN.ENTIDADE R ON R.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE "
                 "JOIN OBRIX_VEN.ENTIDADE D ON D.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO "
                 "JOIN OBRIX_MAT.NOTA_SAIDA C ON C.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_SAIDA "
                 "JOIN OBRIX_NFE.NOTA_FISCAL V ON V.ID_NOTA_FISCAL = C.ID_NOTA_FISCAL "
                 "WHERE N.CODIGO_EMPRESA = :e AND TRIM(N.MODELO) = '08' AND N.DATA_EMISSAO >= :ini "
                 "AND N.DATA_EMISSAO < :fim",
                 p);
             cur.next();) {
            cargas.push_back(cur.value(0).asString() + " " + cur.value(1).asString());
            documentos.push_back(cur.value(2).asString() + " " + std::to_string(cur.value(3).asInt64()));
        }
        EXPECT_EQ(cargas.size(), ano == 2010 ? 1u : 0u);
        std::vector<std::string> d160, d162;
        for (const auto& l : a.Registros("D160"))
            d160.push_back(l.Campo("CNPJ_CPF_REM") + " " + l.Campo("CNPJ_CPF_DEST"));
        for (const auto& l : a.Registros("D162"))
            d162.push_back(l.Campo("NUM_DOC") + " " + l.Campo("QTD_VOL"));
        EXPECT_EQ(d160, cargas);
        EXPECT_EQ(d162, documentos);
        if (ano == 2010) {
            EXPECT_EQ(cargas[0].substr(0, 14), "43215678000102");
        }

        // The CIAP credit of the month: G110's, and the assessment's other credit.
        const auto g110 = a.Registros("G110");
        long long ciap = 0;
        for (const auto& l : a.Registros("E111"))
            if (l.Campo("COD_AJ_APUR").substr(2) == "020799") ciap += Centavos(l.Campo("VL_AJ_APUR"));
        if (ano == 2011) {
            ASSERT_EQ(g110.size(), 1u);
            EXPECT_GT(Centavos(g110[0].Campo("ICMS_APROP")), 0);
            EXPECT_EQ(ciap, Centavos(g110[0].Campo("ICMS_APROP")));
            long long outros = 0;
            for (const auto& l : a.Registros("E111"))
                if (l.Campo("COD_AJ_APUR").substr(3, 1) == "2") outros += Centavos(l.Campo("VL_AJ_APUR"));
            EXPECT_EQ(Centavos(a.Registros("E110")[0].Campo("VL_TOT_AJ_CREDITOS")), outros);
        } else {
            EXPECT_TRUE(g110.empty());
            EXPECT_EQ(ciap, 0);
        }
    }
}

// Block H from the shared inventory store: H005 with the inventory's total at the base date, an
// H010 per item whose item block 0 lists, no account when the window names none.
TEST(EfdDemoPrimeiraInventario, InventoryAtTheBaseDate) {
    // A demo whose base month (with its stock) is November 2011.
    auto conexao = BancoDemo({.documents = 300, .year = 2011, .month = 11});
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
