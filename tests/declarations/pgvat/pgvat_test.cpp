// The PGVAT file of a fixture period, field by field; the closing counts; the refusal for a
// company without a registered postal code; a run that commits nothing of the user's and
// clears the inconsistency keys it reads; the window's end.
#include <gtest/gtest.h>

#include "declarations/pgvat/u_exportacaopgvat.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "tests/declarations/dime/declaracao_fixture.h"
#include "tests/support/sqlcatalog_check.h"

using platform::DateTime;
using namespace platform::ui;

namespace {

std::vector<std::string> campos(const std::string& l) {
    std::vector<std::string> out;
    std::size_t i = 0;
    for (;;) {
        auto j = l.find('|', i);
        out.push_back(l.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return out;
}

class Pgvat : public decltest::Base {
protected:
    void SetUp() override {
        Base::SetUp();
        emp = f.company({.razaoSocial = "Produtor Rural Ltda", .cnpj = "03.016.411/0001-60", .inscricaoEstadual = "28.123.456-7",
                         .uf = "MS", .cep = "79002-000", .cidade = "Campo Grande", .codigoMunicipioIbge = "5002704"});
        apur = f.assessment({.empresa = emp, .ano = 2024, .mes = 11});
    }
    void documentos() {
        cli = f.participant({.nome = "Frigorífico Sul", .tipo = "J", .inscricaoEstadual = "283334445", .uf = "MS",
                             .cep = "79002-000", .cidade = "Campo Grande", .codigoMunicipioIbge = "5002704"});
        ext = f.participant({.nome = "Importer Inc", .tipo = "E", .uf = "EX", .cep = "", .cidade = "", .codigoMunicipioIbge = ""});
        mat = f.item({.nome = "Boi Gordo", .unidade = "CB", .ncm = "01022990"});
        f.document({.empresa = emp, .saida = true, .participante = cli, .emissao = DateTime::fromCivil(2024, 11, 5),
                    .itens = {{.material = mat, .quantidade = 10.5678, .valorUnitario = 300, .frete = 25, .cfop = 5101}}});
        f.document({.empresa = emp, .saida = false, .participante = cli, .emissao = DateTime::fromCivil(2024, 11, 6),
                    .itens = {{.material = mat, .quantidade = 2, .valorUnitario = 150, .cfop = 1101}}});
        f.document({.empresa = emp, .saida = true, .participante = ext, .emissao = DateTime::fromCivil(2024, 11, 7),
                    .situacaoNfe = "C", .itens = {{.material = mat, .quantidade = 1, .valorUnitario = 1, .cfop = 7101}}});
        sql("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, DESCRICAO_FUNDAMENTACAO_LEGAL)"
            " VALUES (5, 'Crédito presumido', 'C', 0, 'Art. 1º do Decreto 9.716')");
        sql(fmt::format("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, ID_HISTORICO_ICMS, "
                        "VALOR) VALUES (1, {}, 5, 123.45)", apur));
    }
    pgvat::Periodo periodo(int finalidade = 1) const {
        return {emp, static_cast<int>(apur), DateTime::fromCivil(2024, 11, 1), DateTime::fromCivil(2024, 11, 30),
                finalidade};
    }
    std::vector<std::string> gera(int finalidade = 1) {
        platform::TextFileWriter w(arquivo("PGVAT-11.txt"));
        pgvat::GeraArquivo(periodo(finalidade), w);
        w.commit();
        return decltest::linhas(arquivo("PGVAT-11.txt"));
    }
    int emp = 0;
    std::int64_t apur = 0, cli = 0, ext = 0, mat = 0;
};

TEST_F(Pgvat, EveryStatementTranslatesOnTheSchema) { obxtest::expectCatalogTranslates(pgvatSql(), f.connection()); }

TEST_F(Pgvat, APeriodGivesEachRecordFieldByFieldAndTheClosingCounts) {
    documentos();
    const auto l = gera(2);
    std::string todas;
    for (const auto& s : l) todas += s + "\n";
    SCOPED_TRACE(todas);
    EXPECT_EQ(l[0], "0000|PRODCRED|01|02|112024|Produtor Rural Ltda|03016411000160|281234567");
    EXPECT_EQ(l[1], "0001|0");
    const auto p0150 = decltest::comPrefixo(l, "0150|");
    ASSERT_EQ(p0150.size(), 1u);  // the cancelled export's participant is left out
    EXPECT_EQ(campos(p0150[0]).size(), 14u);
    EXPECT_EQ(campos(p0150[0])[2], "Frigorífico Sul");
    EXPECT_EQ(campos(p0150[0])[10], "");  // compl: empty, not a blank
    EXPECT_EQ(decltest::comPrefixo(l, "0300|"),
              std::vector<std::string>{fmt::format("0300|99{}|01022990|Boi Gordo|CB", mat)});
    EXPECT_EQ(decltest::comPrefixo(l, "0990|"), std::vector<std::string>{"0990|5"});
    EXPECT_EQ(decltest::comPrefixo(l, "5001|"), std::vector<std::string>{"5001|0"});
    const auto e = decltest::comPrefixo(l, "5200|");
    ASSERT_EQ(e.size(), 1u);
    const auto c = campos(e[0]);
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[1], "0");
    EXPECT_EQ(c[2], "06112024");
    EXPECT_EQ(c[4], "  1");
    EXPECT_EQ(c[8], "300,00");
    EXPECT_EQ(c[11], "");
    EXPECT_EQ(decltest::comPrefixo(l, "5220|"),
              std::vector<std::string>{fmt::format("5220|1101|99{}|2,00|300,00|300,00|18,00", mat)});
    const auto s = decltest::comPrefixo(l, "5440|");
    ASSERT_EQ(s.size(), 1u);
    // Quantity truncated to three decimals then shown with two; the value with its freight.
    EXPECT_EQ(campos(s[0])[3], "10,57");
    EXPECT_EQ(campos(s[0])[4], "3195,34");
    EXPECT_EQ(decltest::comPrefixo(l, "5800|"), std::vector<std::string>{"5800|123,45|Art. 1º do Decreto 9.716"});
    EXPECT_EQ(decltest::comPrefixo(l, "5990|"), std::vector<std::string>{"5990|7"});
    // Block 9: one 9900 line per record type, then 9900, 9990 and 9999.
    const auto b9 = decltest::comPrefixo(l, "9900|");
    std::vector<std::string> tipos;
    for (const auto& x : b9) tipos.push_back(campos(x)[1]);
    EXPECT_EQ(tipos, (std::vector<std::string>{"0000", "0001", "0150", "0300", "0990", "5001", "5200", "5220", "5400",
                                               "5440", "5800", "5990", "9001", "9900", "9990", "9999"}));
    EXPECT_EQ(b9[13], "9900|9900|16");
    EXPECT_EQ(l[l.size() - 2], "9990|18");
    EXPECT_EQ(l.back(), fmt::format("9999|{}", l.size()));
}

TEST_F(Pgvat, AnEmptyPeriodMarksItsBlockWithoutMovement) {
    const auto l = gera();
    EXPECT_EQ(decltest::comPrefixo(l, "0990|"), std::vector<std::string>{"0990|3"});
    EXPECT_EQ(decltest::comPrefixo(l, "5001|"), std::vector<std::string>{"5001|1"});
    EXPECT_EQ(decltest::comPrefixo(l, "5990|"), std::vector<std::string>{"5990|2"});
}

TEST_F(Pgvat, ACompanyWithoutARegisteredPostalCodeIsRefusedAndTheEarlierFileKept) {
    gera();
    const std::string antes = decltest::conteudo(arquivo("PGVAT-11.txt"));
    sql("DELETE FROM OBRIX_FIN.CEP");
    try {
        gera();
        ADD_FAILURE() << "a file without record 0000";
    } catch (const platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find("registro 0000"), std::string::npos);
    }
    EXPECT_EQ(decltest::conteudo(arquivo("PGVAT-11.txt")), antes);
    EXPECT_EQ(arquivosDaPasta(), std::vector<std::string>{"PGVAT-11.txt"});
}

TEST_F(Pgvat, ARunCommitsNothingOfTheUsersAndClearsTheInconsistencyKeysItReads) {
    documentos();
    sql("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (8, 1)");
    f.connection().startTransaction();
    sql("UPDATE OBRIX_FIS.EMPRESA SET FANTASIA = 'Pendente'");
    gera();
    EXPECT_TRUE(f.connection().inTransaction());
    EXPECT_EQ(f.connection().selectValue("SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 8").asInteger(), 0);
    f.connection().rollback();
    EXPECT_NE(f.connection().selectValue("SELECT MAX(NVL(FANTASIA, '-')) FROM OBRIX_FIS.EMPRESA").asString(), "Pendente");
}

TEST_F(Pgvat, TheWindowEndsWithItsMessageAndTheLaunchEntryAnswers) {
    documentos();
    LimpaGeradores();
    RegistraGeradorPgvat();
    TParametrosGeracao p;
    p.CodigoEmpresa = emp;
    p.IdApuracaoIcms = static_cast<int>(apur);
    p.DataInicial = DateTime::fromCivil(2024, 11, 1);
    p.DataFinal = DateTime::fromCivil(2024, 11, 30);
    p.CaminhoArquivo = arquivo("PGVAT-11.txt");
    whenModalShown([](Form& janela) {
        auto& w = static_cast<TF_ExportacaoPGVAT&>(janela);
        EXPECT_EQ(w.caption(), "PGVAT Versão 1.0.0.2");
        EXPECT_EQ(w.RG_Finalidade->items()[static_cast<std::size_t>(w.RG_Finalidade->itemIndex())],
                  "Remessa do Arquivo Original");
        w.B_Imprime->click();
        janela.close();
    });
    EXPECT_EQ((*ProcuraGerador("PGVAT:01"))(p), TResultadoGeracao::Gerado);
    EXPECT_EQ(mensagens().back(), "Processamento Concluído!");
    EXPECT_EQ(decltest::linhas(arquivo("PGVAT-11.txt"))[0].substr(0, 19), "0000|PRODCRED|01|01");
    sql("DELETE FROM OBRIX_FIN.CEP");
    whenModalShown([](Form& janela) {
        static_cast<TF_ExportacaoPGVAT&>(janela).B_Imprime->click();
        janela.close();
    });
    EXPECT_EQ((*ProcuraGerador("PGVAT:01"))(p), TResultadoGeracao::NaoGerado);
    EXPECT_EQ(dialogs->last()->kind, MsgKind::Error);
    EXPECT_EQ(dialogs->last()->text.rfind("Erro ao tentar gerar o arquivo!", 0), 0u);
    application().processMessages();
    LimpaGeradores();
}

}  // namespace
