// The DMA of a fixture month: each record's width and fields, the detail types of the CFOPs,
// the refusals for what the company's data lack, and a failure in mid-run.
#include <gtest/gtest.h>

#include "declarations/dma/u_exportacaodma.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "tests/declarations/dime/declaracao_fixture.h"
#include "tests/declarations/empresas_dos_estados.h"
#include "tests/support/sqlcatalog_check.h"

using platform::DateTime;
using namespace platform::ui;

namespace {

class Dma : public decltest::Base {
protected:
    void SetUp() override {
        Base::SetUp();
        emp = f.company(decltest::EmpresaBahia("Baiana Comércio Ltda"));
        decltest::CadastroDma(f, emp);
        apur = f.assessment({.empresa = emp, .ano = 2024, .mes = 11});
        sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET VALOR_SAIDA = 180, TOTAL_DEBITO = 180, VALOR_ENTRADA = 48, "
            "TOTAL_CREDITO = 48, SALDO_DEVEDOR = 132, IMPOSTO_RECOLHER = 132");
    }
    void documentos() {
        auto ba = f.participant({.nome = "Cliente Baiano",
                                 .tipo = "J",
                                 .inscricaoEstadual = "87654321",
                                 .uf = "BA",
                                 .cep = "40010-000",
                                 .cidade = "Salvador",
                                 .codigoMunicipioIbge = "2927408"});
        auto sp = f.participant(
            {.nome = "Cliente Paulista", .tipo = "J", .inscricaoEstadual = "110042490114", .uf = "SP"});
        auto pf = f.participant({.nome = "Pessoa PE",
                                 .tipo = "F",
                                 .uf = "PE",
                                 .cep = "50010-000",
                                 .cidade = "Recife",
                                 .codigoMunicipioIbge = "2611606"});
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = ba,
                    .emissao = DateTime::fromCivil(2024, 11, 4),
                    .itens = {{.quantidade = 1, .valorUnitario = 1000, .cfop = 5102}}});
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = sp,
                    .emissao = DateTime::fromCivil(2024, 11, 5),
                    .itens = {{.quantidade = 1, .valorUnitario = 300, .cfop = 6102, .aliquotaIcms = 12}}});
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = pf,
                    .emissao = DateTime::fromCivil(2024, 11, 6),
                    .itens = {{.quantidade = 1, .valorUnitario = 200, .cfop = 6108, .aliquotaIcms = 12}}});
        f.document({.empresa = emp,
                    .saida = false,
                    .participante = sp,
                    .emissao = DateTime::fromCivil(2024, 11, 2),
                    .origem = "C",
                    .itens = {{.quantidade = 1, .valorUnitario = 400, .cfop = 2102, .aliquotaIcms = 12},
                              {.quantidade = 1, .valorUnitario = 50, .cfop = 2556, .aliquotaIcms = 0}}});
    }
    std::vector<std::string> gera(const std::string& nome = "ADMA.txt") {
        platform::TextFileWriter w(arquivo(nome));
        dma::GeraArquivo({emp, static_cast<int>(apur), 11, 2024}, w);
        w.commit();
        return decltest::linhas(arquivo(nome));
    }
    int emp = 0;
    std::int64_t apur = 0;
};

TEST_F(Dma, EveryStatementTranslatesOnTheSchema) {
    obxtest::expectCatalogTranslates(dmaSql(), f.connection());
    obxtest::expectPeriodBoundsOneWay(dmaSql());
}

TEST_F(Dma, AMonthGivesEachRecordAtItsWidthWithTheCompanysOwnCodes) {
    documentos();
    const auto l = gera();
    std::string todas;
    for (const auto& s : l)
        todas += s + "\n";
    SCOPED_TRACE(todas);
    const std::map<std::string, int> larguras = {
        {"00", 58},  {"01", 93},  {"08", 78}, {"09", 90},  {"10", 68}, {"11", 68},  {"13", 100},
        {"14", 100}, {"15", 100}, {"16", 88}, {"17", 100}, {"21", 95}, {"22", 100}, {"99", 7}};
    std::string ordem;
    for (const auto& s : l) {
        ASSERT_TRUE(larguras.count(s.substr(0, 2))) << s;
        EXPECT_EQ(decltest::largura(s), larguras.at(s.substr(0, 2))) << s;
        if (ordem.empty() || ordem.substr(ordem.size() - 2) != s.substr(0, 2)) ordem += s.substr(0, 2);
    }
    EXPECT_EQ(ordem, "00010809101113141517212299"); // no tax substitution: no 16
    EXPECT_EQ(l[0], "00DMA  O12345678909Carlos Contador" + std::string(20, ' ') + "2000");
    // 01: the registration, the municipality code of the state, CNAE and tax office of the company.
    EXPECT_EQ(l[1], "01202411"
                    "12345678"
                    "NNNN"
                    "01112024"
                    "Baiana Comércio Ltda" +
                        std::string(30, ' ') +
                        "03202"
                        "4711302"
                        "13"
                        "N");
    // 08: the entry from São Paulo; 09: the exits to other states, the natural person as a
    // non-contributor whatever the state.
    EXPECT_EQ(decltest::comPrefixo(l, "08"), std::vector<std::string>{"08202411"
                                                                      "12345678"
                                                                      "SP"
                                                                      "000000045000"
                                                                      "000000045000"
                                                                      "000000000000"
                                                                      "000000000000"
                                                                      "000000000000"});
    EXPECT_EQ(decltest::comPrefixo(l, "09"), (std::vector<std::string>{"09202411"
                                                                       "12345678"
                                                                       "PE"
                                                                       "000000020000"
                                                                       "000000000000"
                                                                       "000000020000"
                                                                       "000000000000"
                                                                       "000000000000"
                                                                       "000000000000",
                                                                       "09202411"
                                                                       "12345678"
                                                                       "SP"
                                                                       "000000000000"
                                                                       "000000030000"
                                                                       "000000000000"
                                                                       "000000030000"
                                                                       "000000000000"
                                                                       "000000000000"}));
    // 10 and 11: origin number and detail type.
    EXPECT_EQ(decltest::comPrefixo(l, "10"), (std::vector<std::string>{"10202411"
                                                                       "12345678"
                                                                       "E"
                                                                       "1"
                                                                       "01"
                                                                       "000000040000"
                                                                       "000000040000"
                                                                       "000000000000"
                                                                       "000000000000",
                                                                       "10202411"
                                                                       "12345678"
                                                                       "E"
                                                                       "1"
                                                                       "08"
                                                                       "000000005000"
                                                                       "000000005000"
                                                                       "000000000000"
                                                                       "000000000000"}));
    const auto s11 = decltest::comPrefixo(l, "11");
    ASSERT_EQ(s11.size(), 2u);
    EXPECT_EQ(s11[0].substr(0, 32), "11202411"
                                    "12345678"
                                    "S"
                                    "0"
                                    "01"
                                    "000000100000");
    EXPECT_EQ(s11[1].substr(0, 32), "11202411"
                                    "12345678"
                                    "S"
                                    "1"
                                    "01"
                                    "000000050000");
    // 13: the use-and-consumption entry; "OUTRAS" has 11 positions.
    EXPECT_EQ(
        decltest::comPrefixo(l, "13"),
        (std::vector<std::string>{"13202411"
                                  "12345678"
                                  "S" +
                                      std::string(60, '0') + std::string(11, '0') + std::string(12, '0'),
                                  "13202411"
                                  "12345678"
                                  "E"
                                  "000000000000"
                                  "000000005000" +
                                      std::string(36, '0') + std::string(11, '0') + "000000005000"}));
    EXPECT_EQ(decltest::comPrefixo(l, "15")[0].substr(16, 24), "000000000000"
                                                               "000000013200");
    EXPECT_EQ(decltest::comPrefixo(l, "21")[0], "21202411"
                                                "12345678"
                                                "BA12345"
                                                "BA"
                                                "Carlos Contador" +
                                                    std::string(20, ' ') +
                                                    "   "
                                                    "Rua Chile" +
                                                    std::string(21, ' ') + "BA");
    EXPECT_EQ(decltest::comPrefixo(l, "22")[0].substr(16), "Centro" + std::string(10, ' ') + "10       " +
                                                               "7133334444      "
                                                               "40010000"
                                                               "03202"
                                                               "Salvador" +
                                                               std::string(22, ' '));
    EXPECT_EQ(l.back(), "9900001");
}

TEST_F(Dma, CfopsTakeTheDetailTypeOfTheirListOrOfTheirFirstDigit) {
    const std::vector<std::tuple<int, std::string>> entradas = {
        {1102, "01"}, {2102, "01"}, {1152, "02"}, {1202, "03"}, {1253, "04"},
        {2303, "05"}, {1352, "06"}, {1551, "07"}, {2556, "08"}, {1949, "09"},
        {1999, "09"}, {3101, "01"}, {3551, "04"}, {3949, "06"}, {3999, "06"}};
    for (const auto& [cfop, tipo] : entradas)
        EXPECT_EQ(dma::TipoDetalhamentoEntrada(cfop), tipo) << cfop;
    const std::vector<std::tuple<int, std::string>> saidas = {
        {5102, "01"}, {6404, "01"}, {5152, "02"}, {6202, "03"}, {5258, "04"}, {6301, "05"}, {5353, "06"},
        {5949, "07"}, {5999, "07"}, {7101, "01"}, {7211, "02"}, {7358, "03"}, {7949, "04"}, {7999, "04"}};
    for (const auto& [cfop, tipo] : saidas)
        EXPECT_EQ(dma::TipoDetalhamentoSaida(cfop), tipo) << cfop;
}

TEST_F(Dma, MissingCompanyDataRefusesTheRunNamingWhatIsMissing) {
    gera();
    const std::string antes = decltest::conteudo(arquivo("ADMA.txt"));
    const std::vector<std::tuple<std::string, std::string>> casos = {
        {"UPDATE OBRIX_FIS.EMPRESA SET CNAE_FISCAL = NULL", "CNAE-Fiscal"},
        {"UPDATE OBRIX_FIS.EMPRESA SET CODIGO_INSPETORIA = NULL", "inspetoria"},
        {"UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = NULL", "código de município"},
        {"DELETE FROM OBRIX_FIN.CEP", "não está cadastrado com uma cidade"},
        // A registration of nine digits is refused, never cut to eight.
        {"UPDATE OBRIX_FIS.EMPRESA SET INSCRICAO_ESTADUAL = '123456789'",
         "Registro 00, campo \"INSCRICAO_ESTADUAL\" (IE 123456789)"},
    };
    for (const auto& [muda, mensagem] : casos) {
        f.connection().startTransaction();
        sql(muda);
        try {
            gera();
            ADD_FAILURE() << "accepted: " << mensagem;
        } catch (const platform::Error& e) {
            EXPECT_NE(std::string(e.what()).find(mensagem), std::string::npos) << e.what();
        }
        f.connection().rollback();
        EXPECT_EQ(decltest::conteudo(arquivo("ADMA.txt")), antes);
    }
}

TEST_F(Dma, AnAffiliatedCompanyHasNoAccountantRecords) {
    auto matriz = f.company({.razaoSocial = "Grupo Matriz",
                             .uf = "BA",
                             .cep = "40010-000",
                             .cidade = "Salvador",
                             .codigoMunicipioIbge = "2927408"});
    sql(fmt::format(
        "INSERT INTO OBRIX_FIS.FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, COLIGADA) "
        "VALUES (1, {}, {}, 1)",
        matriz, emp));
    const auto l = gera();
    EXPECT_TRUE(decltest::comPrefixo(l, "21").empty());
    EXPECT_TRUE(decltest::comPrefixo(l, "22").empty());
}

// The establishment registered as a second ERP company whose CNPJ and registration are typed
// without punctuation ("12345678" beside "12.345.678"): its exit to São Paulo reaches record 09
// with the run company's, as plain SQL over the exits of the companies of the same digits sums them;
// the accountant is the run company's, not the one of the other company's later configuration.
TEST_F(Dma, TheSecondCompanyOfTheEstablishmentTypedInAnotherFormReachesTheFile) {
    documentos();
    auto deposito = decltest::EmpresaBahia("Baiana Depósito");
    deposito.inscricaoEstadual = "12345678";
    const int segunda = f.company(deposito);
    // Its registers as the DMA reads them of every declarant, and a configuration of its own with a
    // placeholder accountant under a later id: record 00 names the run company's accountant.
    sql("UPDATE OBRIX_FIS.EMPRESA SET CNAE_FISCAL = '4711302', CODIGO_INSPETORIA = '13' WHERE CODIGO_EMPRESA "
        "= " +
        std::to_string(segunda));
    sql("INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, "
        "DATA_INICIO,"
        " DATA_FINAL, CONTADOR_NOME, CONTADOR_CPF) VALUES (2, " +
        std::to_string(segunda) +
        ", DATE '2024-01-01', DATE '2024-12-31', 'Contador da Empresa', '12345678909')");
    sql("UPDATE OBRIX_FIS.EMPRESA SET CGC = OBRIX.SO_NUMERO(CGC) WHERE CODIGO_EMPRESA = " +
        std::to_string(segunda));
    auto sp = f.participant(
        {.nome = "Outro Paulista", .tipo = "J", .inscricaoEstadual = "114863441110", .uf = "SP"});
    f.document({.empresa = segunda,
                .saida = true,
                .participante = sp,
                .emissao = DateTime::fromCivil(2024, 11, 7),
                .itens = {{.quantidade = 1, .valorUnitario = 500, .cfop = 6102, .aliquotaIcms = 12}}});
    platform::db::Params p;
    p.set("e", emp);
    const double porSql =
        f.connection()
            .selectValue("SELECT SUM(V.VALOR_CONTABIL) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V"
                         " JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA"
                         " JOIN OBRIX_FIS.EMPRESA R ON R.CODIGO_EMPRESA = :e"
                         " WHERE OBRIX.SO_NUMERO(E.CGC) = OBRIX.SO_NUMERO(R.CGC)"
                         " AND OBRIX.SO_NUMERO(E.INSCRICAO_ESTADUAL) = OBRIX.SO_NUMERO(R.INSCRICAO_ESTADUAL)"
                         " AND V.UF = 'SP' AND V.CFOP = 6102",
                         p)
            .asFloat();
    EXPECT_DOUBLE_EQ(porSql, 800);
    const auto l = gera();
    std::vector<std::string> sp09;
    for (const auto& s : decltest::comPrefixo(l, "09"))
        if (s.substr(16, 2) == "SP") sp09.push_back(s);
    ASSERT_EQ(sp09.size(), 1u);
    EXPECT_EQ(sp09[0].substr(30, 12), "000000080000");
    EXPECT_EQ(sp09[0].substr(54, 12), "000000080000");
    EXPECT_EQ(l[0], "00DMA  O12345678909Carlos Contador" + std::string(20, ' ') + "2000");
}

TEST_F(Dma, TheLaunchRunsItUnshownAndAFailureKeepsTheEarlierFile) {
    documentos();
    LimpaGeradores();
    RegistraGeradorDma();
    TParametrosGeracao p;
    p.CodigoEmpresa = emp;
    p.IdApuracaoIcms = static_cast<int>(apur);
    p.DataInicial = DateTime::fromCivil(2024, 11, 1);
    p.DataFinal = DateTime::fromCivil(2024, 11, 30);
    p.CaminhoArquivo = " " + arquivo("ADMA.txt");
    EXPECT_EQ((*ProcuraGerador("DMA"))(p), TResultadoGeracao::Gerado);
    EXPECT_EQ(mensagens().back(), "Processamento Concluído!");
    const std::string antes = decltest::conteudo(arquivo("ADMA.txt"));
    // Records 08 to 13 read the livestock parameters: the query fails after 00 and 01.
    sql("DROP TABLE OBRIX_PEC.PARAMETROS");
    try {
        (*ProcuraGerador("DMA"))(p);
        ADD_FAILURE() << "a failed run answered";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Erro na geração do arquivo DMA!\n\n", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("ORA-"), std::string::npos) << e.what();
    }
    EXPECT_EQ(decltest::conteudo(arquivo("ADMA.txt")), antes);
    EXPECT_EQ(arquivosDaPasta(), std::vector<std::string>{"ADMA.txt"});
    application().processMessages();
    LimpaGeradores();
}

} // namespace
