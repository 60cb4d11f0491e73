#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "erpdb/demo.h"
#include "erpdb/demo_declaracoes.h"
#include "erpdb/demo_internal.h"
#include "erpdb/schema.h"
#include "erpdb/text.h"
#include "platform/db/errors.h"
#include "platform/db/params.h"
#include "platform/inscricao/inscricao.h"
#include "tests/support/banco_demo.h"

namespace {

using platform::db::Connection;

// One small demo database shared by the tests of this file (built once).
class Demo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        conn_ = testsupport::BancoDemo({.documents = 400, .seed = 7}, &summary_).release();
    }
    static void TearDownTestSuite() {
        delete conn_;
        conn_ = nullptr;
    }
    static Connection& c() { return *conn_; }
    static std::int64_t count(const std::string& sql) { return c().selectValue(sql).asInt64(); }
    static inline Connection* conn_ = nullptr;
    static inline erpdb::DemoSummary summary_;
};

TEST_F(Demo, CompaniesOfTheGroupAndOfEachDeclarationState) {
    EXPECT_EQ(summary_.companies, 7);
    auto cur = c().openCursor(
        "SELECT CODIGO_EMPRESA, UF, CGC, INSCRICAO_ESTADUAL FROM OBRIX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA");
    std::string states;
    while (cur.next())
        states += cur.value(1).asString() + " ";
    EXPECT_EQ(states, "SP SP MS MT SC BA PA ");
    // Codes 1 and 2 form one establishment group: same trimmed CNPJ and registration.
    EXPECT_EQ(
        count(
            "SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA E JOIN OBRIX_FIS.EMPRESA G ON TRIM(G.CGC) = TRIM(E.CGC) "
            "AND TRIM(G.INSCRICAO_ESTADUAL) = TRIM(E.INSCRICAO_ESTADUAL) WHERE E.CODIGO_EMPRESA = 1"),
        2);
}

TEST_F(Demo, CheckDigitsOfEveryDocumentNumberAreValid) {
    auto cur = c().openCursor("SELECT UF, CGC, INSCRICAO_ESTADUAL FROM OBRIX_FIS.EMPRESA");
    int n = 0;
    while (cur.next()) {
        ++n;
        EXPECT_TRUE(erpdb::text::isValidCnpj(cur.value(1).asString())) << cur.value(1).asString();
        EXPECT_EQ(platform::inscricao::check(cur.value(2).asString(), cur.value(0).asString()),
                  platform::inscricao::Result::Valid)
            << cur.value(0).asString() << " " << cur.value(2).asString();
    }
    EXPECT_EQ(n, 7);
    auto p =
        c().openCursor("SELECT TIPO, CPF_CNPJ, INSCRICAO_ESTADUAL, UF, CODIGO_PAIS FROM OBRIX_VEN.ENTIDADE");
    int legal = 0, persons = 0, foreign = 0;
    while (p.next()) {
        std::string tipo = p.value(0).asString();
        if (tipo == "J") {
            ++legal;
            EXPECT_TRUE(erpdb::text::isValidCnpj(p.value(1).asString())) << p.value(1).asString();
            EXPECT_EQ(platform::inscricao::check(p.value(2).asString(), p.value(3).asString()),
                      platform::inscricao::Result::Valid)
                << p.value(3).asString() << " " << p.value(2).asString();
        } else if (tipo == "F") {
            ++persons;
            EXPECT_TRUE(erpdb::text::isValidCpf(p.value(1).asString())) << p.value(1).asString();
        } else {
            ++foreign;
            EXPECT_NE(p.value(4).asString(), "1058");
        }
    }
    auto st = c().openCursor("SELECT UF, INSCRICAO_ESTADUAL FROM OBRIX_FIS.SUBSTITUTO_TRIBUTARIO");
    while (st.next())
        EXPECT_EQ(platform::inscricao::check(st.value(1).asString(), st.value(0).asString()),
                  platform::inscricao::Result::Valid);
    EXPECT_GT(legal, 10);
    EXPECT_GT(persons, 5);
    EXPECT_EQ(foreign, 1);
}

// The accountant of every company and period: a CPF whose check digits hold (mod 11), the same
// person everywhere, typed punctuated in the fiscal-year configurations.
TEST_F(Demo, TheAccountantsCpfIsValidWhereverTheDemoKeepsIt) {
    const std::string cpf = erpdb::demo::cpfContadorDemo();
    EXPECT_EQ(cpf, "25836914737");
    EXPECT_TRUE(erpdb::text::isValidCpf(cpf));
    EXPECT_EQ(erpdb::demo_declaracoes::cpfContador(), "258.369.147-37");
    int n = 0;
    for (const char* sql :
         {"SELECT LPAD(TO_CHAR(CPF_CONTADOR), 11, '0') FROM OBRIX_FIS.APURACAO_ICMS WHERE CPF_CONTADOR IS "
          "NOT NULL",
          "SELECT CONTADOR_CPF FROM OBRIX_FIS.CONFIGURACAO_EXERCICIO WHERE CONTADOR_CPF IS NOT NULL",
          "SELECT CPF_CONTADOR_DIEF FROM OBRIX_FIS.APURACAO_ICMS WHERE CPF_CONTADOR_DIEF IS NOT NULL"}) {
        auto cur = c().openCursor(sql);
        while (cur.next()) {
            ++n;
            EXPECT_TRUE(erpdb::text::isValidCpf(cur.value(0).asString()))
                << sql << ": " << cur.value(0).asString();
        }
    }
    EXPECT_GT(n, 7);
}

// The adjustment lines of the group's month name their legal basis, as the list shows it.
TEST_F(Demo, TheMonthsAdjustmentLinesOfOtherDebitsNameTheirLegalBasis) {
    auto cur = c().openCursor(
        "SELECT H.DESCRICAO, H.DESCRICAO_FUNDAMENTACAO_LEGAL FROM OBRIX_FIS.APURACAO_ICMS_ITEM I"
        " JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS"
        " JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS"
        " WHERE A.CODIGO_EMPRESA = 1 AND A.DATA_INICIAL = TO_DATE('01/11/2024', 'DD/MM/YYYY')"
        " AND H.TIPO = 'D' AND H.ESTORNO = 0 AND NVL(I.ORIGEM, 'M') = 'M'");
    int n = 0;
    while (cur.next()) {
        ++n;
        EXPECT_FALSE(cur.value(1).asString().empty()) << cur.value(0).asString();
    }
    EXPECT_GE(n, 1);
}

TEST_F(Demo, ViewsReturnTheDocumentsWithTheirHeaders) {
    // The base month's documents: the older months of the group (demo_meses_anteriores_test) lie
    // before it.
    const std::string base = " >= TO_DATE('01/11/2024', 'DD/MM/YYYY')";
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE DATA_EMISSAO" + base),
              summary_.documents);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
              "I.ID_NOTA_FISCAL WHERE N.DATA_EMISSAO" +
              base),
        summary_.documentItems);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS WHERE DATA_EMISSAO" + base) +
                  count("SELECT COUNT(*) FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS WHERE DATA_EMISSAO" + base),
              summary_.documentItems);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS") +
                  count("SELECT COUNT(*) FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS"),
              count("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA"));
    // Every header column the generators read is filled.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS WHERE ID_NOTA_FISCAL IS NULL OR "
                    "CODIGO_EMPRESA IS NULL "
                    "OR DATA_EMISSAO IS NULL OR SITUACAO_NFE IS NULL OR COD_SIT IS NULL OR REGISTRO_EFD IS "
                    "NULL OR CFOP IS NULL "
                    "OR UF_EMPRESA IS NULL OR SEQUENCIAL_NOTA IS NULL"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS WHERE DATA_SAIDA_ENTRADA IS NULL OR "
                    "SEQUENCIAL_NOTA IS NULL"),
              0);
    // Each document lies in its month: the base month or one of the older months.
    std::string fora =
        "SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE NOT ((DATA_EMISSAO >= TO_DATE('01/11/2024', "
        "'DD/MM/YYYY') AND NVL(DATA_SAIDA_ENTRADA, DATA_EMISSAO) < TO_DATE('01/12/2024', "
        "'DD/MM/YYYY'))";
    for (const auto& m : erpdb::mesesAnterioresDemo())
        fora += " OR (TRUNC(DATA_EMISSAO, 'MM') = TO_DATE('" + std::to_string(m.ano * 100 + m.mes) +
                "', 'YYYYMM') AND TRUNC(NVL(DATA_SAIDA_ENTRADA, DATA_EMISSAO), 'MM') = TRUNC(DATA_EMISSAO, "
                "'MM'))";
    EXPECT_EQ(count(fora + ")"), 0);
}

// What a tax user checks in the month's documents before handing in its files: each rule is a plain
// SQL count of the documents that break it.
struct Regra {
    const char* what;
    std::string sql;
};
std::vector<Regra> RegrasDoUsuario() {
    const std::string itensEntrada =
        "FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL "
        "JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL WHERE N.TIPO_DOCUMENTO = 0 AND ";
    return {
        {"use and consumption or the fixed asset with ICMS or IPI credited",
         "SELECT COUNT(*) " + itensEntrada +
             "M.CODIGO_TIPO_EFD IN ('07', '08') AND (I.VALOR_ICMS > 0 OR I.VLR_IPI_ITEM > 0)"},
        {"use and consumption outside 1556/2556",
         "SELECT COUNT(*) " + itensEntrada + "M.CODIGO_TIPO_EFD = '07' AND I.CFOP NOT IN (1556, 2556)"},
        {"the fixed asset outside 1551/2551",
         "SELECT COUNT(*) " + itensEntrada + "M.CODIGO_TIPO_EFD = '08' AND I.CFOP NOT IN (1551, 2551)"},
        {"goods for resale bought for industrialisation, inputs bought for resale",
         "SELECT COUNT(*) " + itensEntrada +
             "((M.CODIGO_TIPO_EFD = '00' AND MOD(I.CFOP, 1000) = 101) OR (M.CODIGO_TIPO_EFD IN ('01', '02') "
             "AND "
             "MOD(I.CFOP, 1000) IN (102, 556)))"},
        {"IPI credited on a purchase that is no input for industrialisation",
         "SELECT COUNT(*) " + itensEntrada +
             "I.VLR_IPI_ITEM > 0 AND I.CST_IPI = '00' AND MOD(I.CFOP, 1000) NOT IN (201, 202) AND "
             "M.CODIGO_TIPO_EFD NOT IN ('01', '02', '03', '06', '10')"},
        {"a Simples Nacional supplier's CSOSN kept in the company's books",
         "SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA WHERE TIPO_DOCUMENTO = 0 AND CSOSN IS NOT NULL"},
        {"a purchase returned with an entry CST of the IPI",
         "SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA WHERE CFOP IN (5201, 5202, 6201, 6202) AND CST_IPI < "
         "'50'"},
        {"a number used twice by one issuer, model and series",
         "SELECT COUNT(*) FROM (SELECT N.DOCUMENTO FROM OBRIX_NFE.NOTA_FISCAL N JOIN OBRIX_FIS.EMPRESA E ON "
         "E.CODIGO_EMPRESA = N.CODIGO_EMPRESA GROUP BY CASE WHEN N.EMITENTE = 0 THEN TRIM(E.CGC) ELSE "
         "TO_CHAR(N.ID_ENTIDADE) END, TRIM(N.MODELO), TRIM(N.SERIE), N.DOCUMENTO HAVING COUNT(*) > 1)"},
        {"a returned document dated after the note that returns it",
         "SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO X JOIN OBRIX_NFE.NOTA_FISCAL D ON "
         "D.ID_NOTA_FISCAL = X.ID_NOTA_FISCAL_DEVOLUCAO JOIN OBRIX_NFE.NOTA_FISCAL R ON R.ID_NOTA_FISCAL = "
         "X.ID_NOTA_FISCAL_REFERENCIADA WHERE TRUNC(R.DATA_EMISSAO) > TRUNC(D.DATA_EMISSAO)"},
        {"a CF-e SAT key without the equipment's serial and the receipt's number",
         "SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL N JOIN OBRIX_FIN.PDV P ON P.CODIGO_EMPRESA = "
         "N.CODIGO_EMPRESA "
         "AND P.SAT_NUMERO_SERIE_EQUIPAMENTO IS NOT NULL WHERE TRIM(N.MODELO) = '59' AND "
         "(LENGTH(N.CHAVE_ACESSO) <> "
         "44 OR SUBSTR(N.CHAVE_ACESSO, 21, 2) <> '59' OR SUBSTR(N.CHAVE_ACESSO, 23, 9) <> "
         "P.SAT_NUMERO_SERIE_EQUIPAMENTO OR SUBSTR(N.CHAVE_ACESSO, 32, 6) <> LPAD(TRIM(N.DOCUMENTO), 6, "
         "'0'))"},
        {"an own CT-e without the municipality where the service ends",
         "SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL N JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = "
         "N.ID_NOTA_FISCAL LEFT JOIN OBRIX_FIS.CTE T ON T.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA "
         "WHERE "
         "N.TIPO_DOCUMENTO = 1 AND TRIM(N.MODELO) = '57' AND T.ID_CIDADE_FIM_PRESTACAO IS NULL AND "
         "N.MUNICIPIO_DESTINO_FRETE IS NULL"},
        {"a note of model 02 after 2011 (only the first generation's months, to 2011, have them)",
         "SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE TRIM(MODELO) = '02' AND DATA_EMISSAO >= "
         "TO_DATE('01/01/2012', 'DD/MM/YYYY')"},
        {"a communication bought with credit or off the state's rate",
         "SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
         "I.ID_NOTA_FISCAL WHERE TRIM(N.MODELO) IN ('21', '22') AND (I.VALOR_ICMS > 0 OR I.ALIQUOTA_ICMS NOT "
         "IN (0, "
         "18))"},
        {"a rate differential of use and consumption without the state's special-debit code",
         "SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
         "I.ID_NOTA_FISCAL JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA WHERE "
         "I.VALOR_ICMS_DIFERENCIAL > 0 AND (SUBSTR(I.COD_AJUSTE_DIFAL, 1, 2) <> E.UF OR "
         "SUBSTR(I.COD_AJUSTE_DIFAL, 3, "
         "2) <> '70' OR LENGTH(I.COD_AJUSTE_DIFAL) <> 10)"},
        {"a line in a unit its material has no conversion factor for",
         "SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = "
         "I.CODIGO_MATERIAL WHERE I.UNIDADE_MEDIDA <> M.UNIDADE_MEDIDA AND NOT EXISTS (SELECT 1 FROM "
         "OBRIX_MAT.CONVERSAO_UNIDADE C WHERE C.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND C.UNIDADE_MEDIDA = "
         "I.UNIDADE_MEDIDA)"},
        {"an assessment whose accountant's office has no e-mail",
         "SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS A LEFT JOIN OBRIX_VEN.ENTIDADE X ON X.ID_ENTIDADE = "
         "A.ID_ENTIDADE_ESCRITORIO WHERE TRIM(X.E_MAIL) IS NULL"},
    };
}

TEST_F(Demo, DocumentsAreWhatATaxUserOfTheMonthAccepts) {
    for (const auto& r : RegrasDoUsuario())
        EXPECT_EQ(count(r.sql), 0) << r.what;
    // The rules look at something: the month has each kind they check.
    for (const char* onde : {"CFOP IN (1556, 2556)", "CFOP = 1551", "CST_IPI = '00' AND VLR_IPI_ITEM > 0",
                             "CFOP IN (5201, 5202, 6201, 6202)", "VALOR_ICMS_DIFERENCIAL > 0"})
        EXPECT_GT(count(std::string("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA WHERE ") + onde), 0) << onde;
    EXPECT_GT(count("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE TRIM(MODELO) = '59'"), 0);
}

// A plant's month (a demo larger than the default one): its catalogue grows with the month, its
// documents hold a few items each, mixing the company's own production with goods bought for
// resale (each under the CFOP of its kind) and so several analytic lines, and a tax user accepts it
// as the default month.
class DemoPlanta : public ::testing::Test {
protected:
    static constexpr int kDocumentos = 3600;
    static void SetUpTestSuite() {
        conn_ = testsupport::BancoDemo({.documents = kDocumentos}, &summary_).release();
    }
    static void TearDownTestSuite() {
        delete conn_;
        conn_ = nullptr;
    }
    static std::int64_t count(const std::string& sql) { return conn_->selectValue(sql).asInt64(); }
    static double value(const std::string& sql) { return conn_->selectValue(sql).asFloat(); }
    static inline Connection* conn_ = nullptr;
    static inline erpdb::DemoSummary summary_;
};

// The São Paulo establishment's documents of the base month.
constexpr const char* kNotasDoMesSp =
    "FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.CODIGO_EMPRESA IN (1, 2) AND N.DATA_EMISSAO >= "
    "TO_DATE('01/11/2024', 'DD/MM/YYYY') AND N.DATA_EMISSAO < TO_DATE('01/12/2024', 'DD/MM/YYYY')";

TEST_F(DemoPlanta, TheCatalogueGrowsWithTheMonthAndTheDocumentsMixTheirGoods) {
    const std::string notas = kNotasDoMesSp;
    const std::string itens =
        "FROM OBRIX_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL " + notas + ")";
    // About 1,500 partners and 1,000 items per 30,000 documents; the establishment's month (half of
    // the documents) names most of them.
    EXPECT_GE(count("SELECT COUNT(DISTINCT N.ID_ENTIDADE) " + notas), kDocumentos / 30);
    EXPECT_GE(count("SELECT COUNT(DISTINCT I.CODIGO_MATERIAL) " + itens), kDocumentos / 60);
    EXPECT_GE(summary_.items, kDocumentos / 30);
    // A few items a document, and several analytic lines (CST, CFOP and rate) a document.
    const double documentos = value("SELECT COUNT(*) " + notas);
    EXPECT_GE(value("SELECT COUNT(*) " + itens) / documentos, 3.0);
    EXPECT_GE(
        value("SELECT COUNT(*) FROM (SELECT DISTINCT I.ID_NOTA_FISCAL, I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS " +
              itens + ")") /
            documentos,
        1.5);
    // Goods bought for resale are sold as such, the company's own production as its production (the
    // plant's own items: the variants of the base items and the goods it buys for resale).
    const std::string saidas =
        "SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
        "I.ID_NOTA_FISCAL JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL WHERE "
        "N.TIPO_DOCUMENTO = 1 AND (M.NOME LIKE '% - ref. %' OR M.NOME IN ('Azeite de oliva 500 ml', "
        "'Atum sólido em óleo 170 g', 'Café torrado e moído 500 g')) AND ";
    EXPECT_EQ(count(saidas + "M.CODIGO_TIPO_EFD = '00' AND MOD(I.CFOP, 1000) IN (101, 107, 401)"), 0);
    EXPECT_EQ(count(saidas + "M.CODIGO_TIPO_EFD = '04' AND MOD(I.CFOP, 1000) IN (102, 108, 403)"), 0);
    EXPECT_GT(count(saidas + "M.CODIGO_TIPO_EFD = '00' AND MOD(I.CFOP, 1000) = 102 AND N.CODIGO_EMPRESA = 1"),
              0);
    EXPECT_GT(count(saidas + "M.CODIGO_TIPO_EFD = '04' AND MOD(I.CFOP, 1000) = 101 AND N.CODIGO_EMPRESA = 1"),
              0);
}

TEST_F(DemoPlanta, DocumentsAreWhatATaxUserOfTheMonthAccepts) {
    for (const auto& r : RegrasDoUsuario())
        EXPECT_EQ(count(r.sql), 0) << r.what;
    // The stock the month's exits take out was there.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_MAT.ESTOQUE WHERE QUANTIDADE < 0"), 0);
}

TEST(DemoGenerator, TheDefaultMonthAndSmallerOnesKeepTheirCatalogue) {
    erpdb::DemoSummary s;
    testsupport::BancoDemo({.documents = 100}, &s);
    EXPECT_EQ(s.items, 24);
    EXPECT_EQ(s.participants, 47);
}

TEST_F(Demo, DocumentsCoverTheBlocksAndTheOperations) {
    struct Case {
        const char* what;
        const char* where;
    } cases[] = {
        {"outgoing within the state", "TIPO_DOCUMENTO = 1 AND CFOP BETWEEN 5000 AND 5999"},
        {"outgoing to other states", "TIPO_DOCUMENTO = 1 AND CFOP BETWEEN 6000 AND 6999"},
        {"exports", "TIPO_DOCUMENTO = 1 AND CFOP BETWEEN 7000 AND 7999"},
        {"incoming within the state", "TIPO_DOCUMENTO = 0 AND CFOP BETWEEN 1000 AND 1999"},
        {"incoming from other states", "TIPO_DOCUMENTO = 0 AND CFOP BETWEEN 2000 AND 2999"},
        {"imports", "TIPO_DOCUMENTO = 0 AND CFOP BETWEEN 3000 AND 3999"},
        {"ICMS-ST", "VALOR_ICMS_ST > 0"},
        {"IPI", "VLR_IPI_ITEM > 0"},
        {"DIFAL", "VLR_ICMS_INTER_UF_DESTINO > 0"},
        // A Simples Nacional supplier's item, under the CST the company books it with: 90 and the credit
        // the supplier informs.
        {"Simples Nacional supplier",
         "SUBSTR(CST_ICMS, 2, 2) = '90' AND ALIQUOTA_ICMS = 2.56 AND VALOR_ICMS > 0"},
        {"reduced base", "SUBSTR(CST_ICMS, 2, 2) = '20'"},
    };
    for (const auto& k : cases)
        EXPECT_GT(count(std::string("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA WHERE ") + k.where), 0)
            << k.what;
    const char* headers[][2] = {
        {"cancelled", "SITUACAO_NFE = 'C' AND COD_SIT = '02'"},
        {"denied", "SITUACAO_NFE = 'G'"},
        {"CT-e", "MODELO = '57' AND REGISTRO_EFD = 'D100'"},
        {"electricity", "MODELO = '06' AND REGISTRO_EFD = 'C500'"},
        {"NFC-e", "MODELO = '65'"},
        {"contingency", "CODIGO_FORMA_EMISSAO = 5"},
        {"fixed asset",
         "ID_NOTA_FISCAL IN (SELECT ID_NOTA_FISCAL FROM OBRIX_NFE.ITEM_NOTA WHERE CFOP = 1551)"}};
    for (const auto& h : headers)
        EXPECT_GT(count(std::string("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE ") + h[1]), 0) << h[0];
    EXPECT_GT(count("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO"), 0);
    // The CIAP installments of the month, each reached from its asset's entry item: the forklift
    // bought in the month (the first) and the one of December 2023 (its twelfth).
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C JOIN OBRIX_FIS.BEM B ON B.ID_BEM = "
              "C.ID_BEM "
              "JOIN OBRIX_FIS.V_NOTA_ENTRADA_ICMS V ON V.SEQUENCIAL_ITEM_ENTRADA = B.SEQUENCIAL_ITEM_ENTRADA "
              "WHERE C.DATA_REFERENCIA BETWEEN TO_DATE('01/11/2024', 'DD/MM/YYYY') AND TO_DATE('30/11/2024', "
              "'DD/MM/YYYY')"),
        2);
    // Every company has both directions and an assessment of the month.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT CODIGO_EMPRESA) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS"), 7);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT CODIGO_EMPRESA) FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS"), 7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE MES = 11 AND ANO = 2024 AND "
                    "ID_APURACAO_ICMS NOT IN "
                    "(SELECT ID_APURACAO_ICMS_PARCIAL FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS)"),
              7);
}

TEST_F(Demo, ValuesAreBaseTimesRate) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA WHERE ABS(VALOR_ICMS - ROUND(BASE_CALCULO_ICMS "
                    "* ALIQUOTA_ICMS / 100, 2)) > 0.001"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA WHERE ABS(VLR_IPI_ITEM - "
                    "ROUND(BASE_CALCULO_IPI * ALIQUOTA_IPI / 100, 2)) > 0.001"),
              0);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA WHERE VALOR_ICMS_ST > 0 AND ABS(VALOR_ICMS_ST - "
              "ROUND(BASE_CALCULO_ICMS_ST * ALIQUOTA_ICMS_ST / 100 - VALOR_ICMS, 2)) > 0.001"),
        0);
    // The rate difference is the destination's and the origin's shares together; the origin's is 60 %
    // of it in 2016, 40 % in 2017, 20 % in 2018, none from 2019 on (EC 87/2015, ADCT art. 99).
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N "
                    "ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE I.VLR_ICMS_INTER_UF_DESTINO > 0 AND "
                    "(ABS(I.VLR_ICMS_INTER_UF_DESTINO + NVL(I.VR_ICMS_INTER_UF_REM, 0) - "
                    "ROUND(I.BASE_ICMS_UF_DESTINO * "
                    "(I.ALIQ_ICMS_INTERNA_UF_DESTINO - I.ALIQ_ICMS_INTERESTADUAL) / 100, 2)) > 0.001 "
                    "OR ABS(NVL(I.VR_ICMS_INTER_UF_REM, 0) - ROUND(ROUND(I.BASE_ICMS_UF_DESTINO * "
                    "(I.ALIQ_ICMS_INTERNA_UF_DESTINO - I.ALIQ_ICMS_INTERESTADUAL) / 100, 2) * "
                    "DECODE(TO_CHAR(N.DATA_EMISSAO, 'YYYY'), '2016', 60, '2017', 40, '2018', 20, 0) / 100, "
                    "2)) > 0.011)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL N WHERE ABS(N.VALOR_TOTAL - (SELECT "
                    "SUM(I.VALOR_CONTABIL) "
                    "FROM OBRIX_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)) > 0.001"),
              0);
    // Interstate rates are 4, 7 or 12, but for a sale to a consumer of another state before EC 87/2015
    // (the older months to 2015), taxed at São Paulo's internal rate; CFOPs fit the direction.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N "
                    "ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE I.CFOP BETWEEN 6000 AND 6999 AND "
                    "I.ALIQUOTA_ICMS NOT IN (4, 7, 12) AND I.BASE_CALCULO_ICMS > 0 AND NOT (I.CFOP = 6107 "
                    "AND N.DATA_EMISSAO < DATE '2016-01-01' AND I.ALIQUOTA_ICMS = 18)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N "
                    "ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL JOIN OBRIX_FIS.EMPRESA E "
                    "ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA WHERE E.UF = 'SP' AND I.CFOP = 6107 "
                    "AND N.DATA_EMISSAO < DATE '2016-01-01' AND I.ALIQUOTA_ICMS <> 18"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA WHERE (TIPO_DOCUMENTO = 1 AND CFOP < 5000) OR "
                    "(TIPO_DOCUMENTO = 0 AND CFOP >= 5000)"),
              0);
}

TEST_F(Demo, EntriesWithoutCreditAndThePeriodAsAUserSavesIt) {
    // Use and consumption and fixed assets carry no ICMS credit of the month: their amount is
    // under "Outras"; the asset's ICMS is on its CIAP record.
    EXPECT_GT(count("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA WHERE CFOP IN (1556, 2556, 1551, 2551)"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA WHERE CFOP IN (1556, 2556, 1551, 2551) AND "
                    "(VALOR_ICMS <> 0 OR BASE_CALCULO_ICMS <> 0 OR VALOR_ICMS_OUTRAS <= 0)"),
              0);
    EXPECT_EQ(c().selectValue("SELECT MAX(VALOR_ORIGINAL_CIAP) FROM OBRIX_FIS.CONTA_CORRENTE_CIAP").asFloat(),
              23040.0);
    // No return refers to a purchase without credit.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO D JOIN OBRIX_NFE.ITEM_NOTA I ON "
              "I.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_REFERENCIADA WHERE I.CFOP IN (1556, 2556, 1551, 2551)"),
        0);
    // Every period from 2017 on has block K (mandatory since 2017; the older months before it have
    // none) and, with both return adjustments of E110 on, a history that is a debit and no
    // reversal.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS A LEFT JOIN OBRIX_FIS.HISTORICO_ICMS H ON "
                    "H.ID_HISTORICO_ICMS = A.ID_HISTORICO_ICMS WHERE (A.GERA_BLOCO_K <> 1 AND "
                    "A.DATA_INICIAL >= TO_DATE('01/01/2017', 'DD/MM/YYYY')) OR "
                    "(A.DEVOLUCAO_SAIDA_DEBITO_E110 = 1 AND A.DEVOLUCAO_SAIDA_CREDITO_E110 = 1 AND "
                    "(H.TIPO IS NULL OR H.TIPO <> 'D' OR H.ESTORNO <> 0))"),
              0);
}

// The accounts of the DIEF expense and stock lines are accounts of the company of those lines,
// with their code: the parameter window lists a line's accounts by code and company.
TEST_F(Demo, TheDiefAccountsCarryTheirCodeAndTheCompanyOfTheirLines) {
    const char* const listas[][3] = {
        {"PARAMETROS_DESPESAS_DIEF", "DESPESAS_CONTAS_DIEF", "ID_PARAMETROS_DESPESAS_DIEF"},
        {"PARAMETROS_ESTOQUE_DIEF", "ESTOQUE_CONTAS_DIEF", "ID_PARAMETROS_ESTOQUE_DIEF"}};
    for (const auto& l : listas) {
        SCOPED_TRACE(l[1]);
        const std::string juncao = std::string(" FROM OBRIX_FIS.") + l[0] + " P JOIN OBRIX_FIS." + l[1] +
                                   " A ON A." + l[2] + " = P." + l[2] +
                                   " JOIN OBRIX_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = "
                                   "A.CODIGO_CONTA_CONTABIL JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
                                   "P.CODIGO_EMPRESA";
        EXPECT_EQ(count("SELECT COUNT(*)" + juncao + " WHERE E.UF = 'PA'"), 2);
        EXPECT_EQ(count("SELECT COUNT(*)" + juncao +
                        " WHERE C.CONTA IS NULL OR C.CODIGO_EMPRESA IS NULL OR C.CODIGO_EMPRESA <> "
                        "P.CODIGO_EMPRESA OR C.ATIVA <> 1"),
                  0);
    }
}

TEST(DemoGenerator, IsDeterministicAndWorksForEarlyMonths) {
    auto signature = [](int year, int month, std::uint64_t seed) {
        auto c = testsupport::BancoDemo({.documents = 60, .seed = seed, .year = year, .month = month});
        return c
            ->selectValue("SELECT COUNT(*) || '/' || SUM(VALOR_TOTAL) || '/' || MIN(DATA_EMISSAO) || '/' || "
                          "MAX(CHAVE_ACESSO) FROM OBRIX_NFE.NOTA_FISCAL")
            .asString();
    };
    EXPECT_EQ(signature(2024, 11, 5), signature(2024, 11, 5));
    EXPECT_NE(signature(2024, 11, 5), signature(2024, 11, 6));
    std::string early = signature(2009, 1, 5);
    EXPECT_NE(early.find("/01/2009/"), std::string::npos)
        << early; // the first issue date lies in January 2009
}

TEST(DemoGenerator, RefusesADatabaseWithCompanies) {
    auto c = testsupport::BancoDemo({.documents = 10});
    EXPECT_THROW(erpdb::generateDemo(*c, {.documents = 10}), platform::Error);
    auto d = erpdb::openMemoryDatabase();
    EXPECT_THROW(erpdb::generateDemo(*d, {.year = 2008, .month = 12}), platform::Error);
}

} // namespace

namespace {

TEST_F(Demo, StockNeverGoesNegative) {
    EXPECT_GT(count("SELECT COUNT(*) FROM OBRIX_MAT.ESTOQUE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_MAT.ESTOQUE WHERE QUANTIDADE < 0"), 0);
    EXPECT_EQ(
        count(
            "SELECT COUNT(*) FROM OBRIX_MAT.ESTOQUE E WHERE E.QUANTIDADE <> (SELECT SUM(DECODE(C.OPERACAO, "
            "'E', "
            "C.QUANTIDADE, -C.QUANTIDADE)) FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C WHERE C.CODIGO_MATERIAL = "
            "E.CODIGO_MATERIAL AND C.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO)"),
        0);
}

} // namespace

namespace {

TEST_F(Demo, CfopsFitTheStatesOfTheOperation) {
    struct Case {
        const char* view;
        const char* rule;
    } cases[] = {
        {"V_NOTA_SAIDA_ICMS", "TRUNC(CFOP / 1000) = 5 AND UF <> UF_EMPRESA"},
        {"V_NOTA_SAIDA_ICMS", "TRUNC(CFOP / 1000) = 6 AND (UF = UF_EMPRESA OR UF = 'EX')"},
        {"V_NOTA_SAIDA_ICMS", "TRUNC(CFOP / 1000) = 7 AND UF <> 'EX'"},
        {"V_NOTA_ENTRADA_ICMS", "TRUNC(CFOP / 1000) = 1 AND UF <> UF_EMPRESA"},
        {"V_NOTA_ENTRADA_ICMS", "TRUNC(CFOP / 1000) = 2 AND (UF = UF_EMPRESA OR UF = 'EX')"},
        {"V_NOTA_ENTRADA_ICMS", "TRUNC(CFOP / 1000) = 3 AND UF <> 'EX'"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM OBRIX_FIS.") + k.view + " WHERE " + k.rule), 0)
            << k.view << ": " << k.rule;
}

} // namespace

namespace {

namespace fs = std::filesystem;

class DemoFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("obx_demo_folder_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string status() const {
        std::ifstream in(dir / "erpdb-demo.status");
        std::string s;
        std::getline(in, s);
        return s;
    }
    std::string refusal(const erpdb::DemoOptions& o = {.documents = 10}) {
        try {
            erpdb::createDemoDatabase(dir.string(), o);
        } catch (const platform::Error& e) {
            return e.what();
        }
        return "";
    }
    fs::path dir;
};

TEST_F(DemoFolder, IsCompleteOnlyAfterAFinishedGenerationAndRefusesASecondOne) {
    EXPECT_EQ(erpdb::demoFolderState(dir.string()), erpdb::DemoFolderState::Empty);
    const auto s = erpdb::createDemoDatabase(dir.string(), {.documents = 10});
    EXPECT_GT(s.documents, 0);
    EXPECT_EQ(status(), "complete");
    EXPECT_EQ(erpdb::demoFolderState(dir.string()), erpdb::DemoFolderState::Complete);
    EXPECT_NE(refusal().find("já contém a base de demonstração"), std::string::npos) << refusal();
    // The refused run left the database as it was.
    EXPECT_EQ(
        erpdb::openDatabase(dir.string())->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA").asInteger(),
        7);

    // A database that is no finished demo of the tool is never overwritten.
    fs::remove(dir / "erpdb-demo.status");
    EXPECT_EQ(erpdb::demoFolderState(dir.string()), erpdb::DemoFolderState::OtherDatabase);
    EXPECT_NE(refusal().find("já contém uma base de dados"), std::string::npos) << refusal();
}

TEST_F(DemoFolder, AnIncompleteDemoIsMadeAgainSayingSo) {
    // What a run killed in the middle leaves: the mark and a database without its data.
    erpdb::openDatabase(dir.string()).reset();
    std::ofstream(dir / "erpdb-demo.status") << "incomplete\n";
    EXPECT_EQ(erpdb::demoFolderState(dir.string()), erpdb::DemoFolderState::Incomplete);
    std::vector<std::string> said;
    erpdb::createDemoDatabase(dir.string(), {.documents = 10},
                              [&](const std::string& m) { said.push_back(m); });
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("ficou incompleta"), std::string::npos) << said[0];
    EXPECT_EQ(status(), "complete");
}

TEST_F(DemoFolder, AFailedGenerationLeavesNothingBehind) {
    // The options are refused after the schema was made: the run removes what it made.
    EXPECT_NE(refusal({.year = 2008, .month = 12}), "");
    EXPECT_EQ(erpdb::demoFolderState(dir.string()), erpdb::DemoFolderState::Empty);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(DemoTools, ErrorsShowTheEnginesCause) {
    const platform::db::DatabaseError db(12154, "TNS:could not resolve the connect identifier specified", "",
                                         "unable to open database file: /sem/acesso/OBRIX.db");
    EXPECT_EQ(erpdb::errorWithCause(db), "ORA-12154: TNS:could not resolve the connect identifier specified "
                                         "(unable to open database file: /sem/acesso/OBRIX.db)");
    EXPECT_EQ(erpdb::errorWithCause(platform::db::DatabaseError(1115, "IO error")), "ORA-01115: IO error");
    EXPECT_EQ(erpdb::errorWithCause(platform::Error("Mês inválido")), "Mês inválido");
}

// The demo's statements composed from table and column names take only the names of their own
// lists: anything else is refused before a statement is run.
TEST(DemoTools, ComposedStatementsTakeOnlyTheNamesOfTheirLists) {
    auto c = erpdb::openMemoryDatabase();
    c->execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO) VALUES (40, "
               "'Outros', 'D')");
    EXPECT_GT(erpdb::demo_declaracoes::proximaChave(*c, "OBRIX_FIS.SQ_HISTORICO_ICMS",
                                                    "OBRIX_FIS.HISTORICO_ICMS", "ID_HISTORICO_ICMS"),
              40);
    struct Chave {
        const char *sequencia, *tabela, *coluna;
    } recusadas[] = {
        {"OBRIX_FIS.SQ_HISTORICO_ICMS", "OBRIX_FIS.HISTORICO_ICMS",
         "ID_HISTORICO_ICMS) FROM OBRIX.USUARIO --"},
        {"OBRIX_FIS.SQ_HISTORICO_ICMS", "OBRIX_FIS.APURACAO_ICMS", "ID_HISTORICO_ICMS"},
        {"OBRIX_FIS.SQ_NOVA", "OBRIX_FIS.HISTORICO_ICMS", "ID_HISTORICO_ICMS"},
    };
    for (const auto& k : recusadas)
        EXPECT_THROW(erpdb::demo_declaracoes::proximaChave(*c, k.sequencia, k.tabela, k.coluna),
                     platform::Error)
            << k.coluna;

    using erpdb::demo::insereTabela;
    insereTabela(*c, "OBRIX_FIS.PAIS", {"ID_PAIS", "NOME"}, {{9, "Uruguai"}, {10, "Paraguai"}});
    EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.PAIS").asInt64(), 2);
    EXPECT_THROW(insereTabela(*c, "OBRIX.DIREITO_USUARIO", {"USUARIO", "ROTINA"}, {{"FISCAL1", "*"}}),
                 platform::Error);
    EXPECT_THROW(
        insereTabela(*c, "OBRIX_FIS.PAIS", {"ID_PAIS", "NOME) SELECT 11, USER FROM DUAL --"}, {{11, "x"}}),
        platform::Error);
    EXPECT_THROW(insereTabela(*c, "OBRIX_FIS.PAIS", {"ID_PAIS", "NOME"}, {{12}}), platform::Error);
    EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.PAIS").asInt64(), 2);
    EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM OBRIX.DIREITO_USUARIO").asInt64(), 0);
}

TEST_F(DemoFolder, ABusyFolderIsRefused) {
    fs::create_directories(dir);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_NE(refusal().find("está ocupada"), std::string::npos) << refusal();
    ::close(fd);
    EXPECT_TRUE(fs::is_empty(dir)); // the busy run touched nothing
}

} // namespace
