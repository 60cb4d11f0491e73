// The DIEF of a fixture period: each subtype's width and fields, the previous-year figures on
// known balances, the refusals, the window's run (settings, stored file and stamps in one
// transaction once the file is complete) and the Anexo III editor's checks.
#include <gtest/gtest.h>

#include "declarations/dief/u_exportacaodief.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "tests/declarations/dime/declaracao_fixture.h"
#include "tests/declarations/empresas_dos_estados.h"
#include "tests/support/disco_cheio.h"
#include "tests/support/geometria.h"
#include "tests/support/sqlcatalog_check.h"

using platform::DateTime;
using platform::Variant;
using namespace platform::ui;

namespace {

class Dief : public decltest::Base {
protected:
    void SetUp() override {
        Base::SetUp();
        emp = f.company(decltest::EmpresaPara("Paraense Indústria Ltda"));
        decltest::CadastroDief(f);
        apur = f.assessment({.empresa = emp, .ano = 2025, .mes = 2});
        sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET VALOR_SAIDA = 1800, TOTAL_DEBITO = 1800, VALOR_ENTRADA = "
            "700, "
            "TOTAL_CREDITO = 700, SALDO_DEVEDOR = 1100, IMPOSTO_RECOLHER = 1100");
        sql("INSERT INTO OBRIX_FIS.DIEF_OUTRAS_OBRIGACOES (ID_DIEF_OUTRAS_OBRIGACOES, CODIGO, DESCRICAO) "
            "VALUES "
            "(1, 1120, 'ICMS Substituição Tributária')");
        sql("INSERT INTO OBRIX_FIS.DIEF_OUTRAS_OBRIGACOES (ID_DIEF_OUTRAS_OBRIGACOES, CODIGO, DESCRICAO) "
            "VALUES "
            "(2, 1317, 'ICMS Diferencial de Alíquota')");
        // Expense codes 1 and 2, stock codes 1 to 3, each with an account and its balances.
        for (int i = 1; i <= 2; ++i)
            sql(fmt::format("INSERT INTO OBRIX_FIS.DESPESAS_DIEF (ID, DESCRICAO) VALUES ({0}, 'Despesa {0}')",
                            i));
        for (int i = 1; i <= 3; ++i)
            sql(fmt::format("INSERT INTO OBRIX_FIS.ESTOQUE_DIEF (ID, DESCRICAO) VALUES ({0}, 'Estoque {0}')",
                            i));
        conta(101, "04", "D", {{"2023-12-31", 50}, {"2024-12-31", 1250.40}});
        despesa(1, 1, 101);
        conta(102, "04", "C", {{"2024-06-30", 300}});
        despesa(2, 2, 102);
        conta(201, "01", "A", {{"2023-12-31", 1000}, {"2024-12-31", 1500}});
        estoque(1, 1, 201);
        conta(203, "01", "A", {{"2023-12-31", 70}, {"2024-12-31", 90}});
        estoque(3, 3, 203);
    }
    void conta(int codigo, const char* grupo, const char* tipo,
               std::vector<std::pair<const char*, double>> saldos) {
        sql(fmt::format(
            "INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
            "DESCRICAO, GRUPO_CONTAS, TIPO_CLASSIFICACAO) VALUES ({0}, {1}, '{0}', 'Conta {0}', '{2}', "
            "'{3}')",
            codigo, emp, grupo, tipo));
        for (const auto& [d, v] : saldos)
            sql(fmt::format(
                "INSERT INTO OBRIX_FIS.SALDO_CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, SALDO) "
                "VALUES ({}, 0, DATE '{}', {})",
                codigo, d, v));
    }
    void despesa(int id, int codigo, int conta) {
        sql(fmt::format(
            "INSERT INTO OBRIX_FIS.PARAMETROS_DESPESAS_DIEF (ID_PARAMETROS_DESPESAS_DIEF, CODIGO_EMPRESA, "
            "CODIGO_DESPESA_DIEF) VALUES ({}, {}, {})",
            id, emp, codigo));
        sql(fmt::format("INSERT INTO OBRIX_FIS.DESPESAS_CONTAS_DIEF (ID_DESPESAS_CONTAS_DIEF, "
                        "ID_PARAMETROS_DESPESAS_DIEF, "
                        "CODIGO_CONTA_CONTABIL) VALUES ({0}, {0}, {1})",
                        id, conta));
    }
    void estoque(int id, int codigo, int conta) {
        sql(fmt::format(
            "INSERT INTO OBRIX_FIS.PARAMETROS_ESTOQUE_DIEF (ID_PARAMETROS_ESTOQUE_DIEF, CODIGO_EMPRESA, "
            "CODIGO_ESTOQUE_DIEF) VALUES ({}, {}, {})",
            id, emp, codigo));
        sql(fmt::format(
            "INSERT INTO OBRIX_FIS.ESTOQUE_CONTAS_DIEF (ID_ESTOQUE_CONTAS_DIEF, ID_PARAMETROS_ESTOQUE_DIEF, "
            "CODIGO_CONTA_CONTABIL) VALUES ({0}, {0}, {1})",
            id, conta));
    }
    dief::Periodo periodo() const {
        return {emp, static_cast<int>(apur), DateTime::fromCivil(2025, 2, 1),
                DateTime::fromCivil(2025, 2, 28)};
    }
    dief::Configuracao configuracao() const {
        dief::Configuracao c;
        c.nomeContador = "Ana Contadora";
        c.cpfContador = "123.456.789-09";
        c.crcContador = "PA1234";
        c.telefoneContador = "(91) 98888-7777";
        c.ufContador = "PA";
        return c;
    }
    std::vector<std::string> gera(const dief::Configuracao& c, const std::string& nome = "DIEF.txt") {
        platform::TextFileWriter w(arquivo(nome));
        dief::GeraArquivo(periodo(), c, w);
        w.commit();
        return decltest::linhas(arquivo(nome));
    }
    void documentos() {
        auto cli = f.participant({.nome = "Cliente Paraense",
                                  .tipo = "J",
                                  .inscricaoEstadual = "151111111",
                                  .uf = "PA",
                                  .cep = "66010-000",
                                  .cidade = "Belém",
                                  .codigoMunicipioIbge = "1501402"});
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = cli,
                    .emissao = DateTime::fromCivil(2025, 2, 3),
                    .itens = {{.quantidade = 1, .valorUnitario = 1000, .cfop = 5102}}});
        f.document({.empresa = emp,
                    .saida = false,
                    .participante = cli,
                    .emissao = DateTime::fromCivil(2025, 2, 4),
                    .itens = {{.quantidade = 1, .valorUnitario = 400, .cfop = 1102}}});
    }
    int emp = 0;
    std::int64_t apur = 0;
};

TEST_F(Dief, EveryStatementTranslatesOnTheSchema) {
    obxtest::expectCatalogTranslates(diefSql(), f.connection());
    obxtest::expectPeriodBoundsOneWay(diefSql());
}

TEST_F(Dief, APeriodGivesEachSubtypeAtItsWidthWithDigitsZeroFilledOnTheLeft) {
    documentos();
    sql(fmt::format("INSERT INTO OBRIX_FIS.DIEF_ANEXO_III (ID_DIEF_ANEXO_III, ID_APURACAO_ICMS, "
                    "ID_DIEF_OUTRAS_OBRIGACOES, "
                    "VALOR, RESSARCIMENTO, VALOR_TOTAL) VALUES (1, {}, 1, 150, 0, 150)",
                    apur));
    const auto l = gera(configuracao());
    std::string todas;
    for (const auto& s : l)
        todas += s + "\n";
    SCOPED_TRACE(todas);
    const std::map<std::string, int> larguras = {{"8810", 687}, {"8811", 78}, {"8812", 46},  {"8813", 158},
                                                 {"8814", 60},  {"8815", 60}, {"8818", 144}, {"8819", 242},
                                                 {"8820", 130}, {"8821", 56}};
    std::string ordem;
    for (const auto& s : l) {
        ASSERT_TRUE(larguras.count(s.substr(0, 4))) << s;
        EXPECT_EQ(decltest::largura(s), larguras.at(s.substr(0, 4))) << s;
        ordem += s.substr(2, 2);
    }
    EXPECT_EQ(ordem, "10111112131415181920"
                     "21");
    const std::string h = platform::utf8ToCp1252(l[0]); // positions count characters
    EXPECT_EQ(h.substr(0, 37), "8810"
                               "1"
                               "022025"
                               "01"
                               "0"
                               "151234567"
                               "04902979000144");
    EXPECT_EQ(h.substr(430, 6), "000427"); // the city's code
    EXPECT_EQ(h.substr(446, 15), "   91"
                                 "  32221234"); // phone right-aligned
    EXPECT_EQ(h.substr(521, 5), "0"
                                "1"
                                "0"
                                "0"
                                "1"); // regime, form, type, Anexo III present, Anexo I
    EXPECT_EQ(h.substr(595, 15), "91   "
                                 "988887777 "); // the accountant's phone, left-aligned
    EXPECT_EQ(h.substr(670, 17), "   12345678909"
                                 "0"
                                 "1"
                                 "1"); // an 11-digit CPF gets three blanks
    EXPECT_EQ(decltest::comPrefixo(l, "8811"), (std::vector<std::string>{"88111102"
                                                                         "00000000040000"
                                                                         "00000000040000"
                                                                         "00000000007200"
                                                                         "00000000000000"
                                                                         "00000000000000",
                                                                         "88115102"
                                                                         "00000000100000"
                                                                         "00000000100000"
                                                                         "00000000018000"
                                                                         "00000000000000"
                                                                         "00000000000000"}));
    EXPECT_EQ(decltest::comPrefixo(l, "8813"), std::vector<std::string>{"8813" + std::string(154, '0')});
    EXPECT_EQ(decltest::comPrefixo(l, "8821"), std::vector<std::string>{"8821"
                                                                        "022025"
                                                                        "1120"
                                                                        "00000000015000"
                                                                        "00000000000000"
                                                                        "00000000015000"});
    EXPECT_EQ(decltest::comPrefixo(l, "8820")[0].substr(4, 14), "00000000110000");
}

// Subtype 19's other credits are the assessment's other-credit lines (credit histories that
// are no reversal), as the window lists them; reversals and debits stay out.
TEST_F(Dief, Subtype19OtherCreditsAreTheAssessmentsOtherCreditLines) {
    documentos();
    for (const char* h : {"(901, 'Crédito de ativo', NULL, 'C', 0, 0, 1, 0)",
                          "(902, 'Crédito outorgado', NULL, 'C', 0, 0, 1, 0)",
                          "(903, 'Estorno de débito', NULL, 'C', 1, 0, 1, 0)",
                          "(904, 'Outro débito', NULL, 'D', 0, 0, 1, 0)"})
        sql(std::string(
                "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, TIPO, "
                "ESTORNO, EXTRA_APURACAO, EFD_GIA, DIEF) VALUES ") +
            h);
    int id = 900;
    for (const auto& [historico, valor] : std::vector<std::pair<int, const char*>>{
             {901, "1000.10"}, {902, "240.50"}, {903, "99"}, {904, "50"}})
        sql(fmt::format("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
                        "ID_HISTORICO_ICMS, VALOR) VALUES ({}, {}, {}, {})",
                        ++id, apur, historico, valor));
    // 1.000,10 + 240,50, by plain SQL over the lines.
    const std::string esperado =
        f.connection()
            .selectValue(fmt::format("SELECT LPAD(TO_CHAR(SUM(I.VALOR) * 100, 'FM999999999999990'), 14, '0') "
                                     "FROM OBRIX_FIS.APURACAO_ICMS_ITEM I JOIN OBRIX_FIS.HISTORICO_ICMS H "
                                     "ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS "
                                     "WHERE I.ID_APURACAO_ICMS = {} AND H.TIPO = 'C' AND H.ESTORNO = 0",
                                     apur))
            .asString();
    EXPECT_EQ(esperado, "00000000124060");
    std::string r19;
    for (const auto& l : gera(configuracao()))
        if (l.substr(0, 4) == "8819") r19 = l;
    ASSERT_EQ(r19.size(), 242u);
    EXPECT_EQ(r19.substr(32, 14), esperado);  // Outros_Creditos_Total
    EXPECT_EQ(r19.substr(200, 14), esperado); // Outros_Creditos
}

TEST_F(Dief, PreviousYearFiguresComeFromTheBalancesOfTheMappedAccounts) {
    auto c = configuracao();
    c.geraDadosAnoAnterior = true;
    const auto l = gera(c);
    // Expenses: the balance at the end of 2024 of each code's accounts, then the total.
    EXPECT_EQ(decltest::comPrefixo(l, "8813"), std::vector<std::string>{"8813"
                                                                        "00000000125040"
                                                                        "00000000030000"
                                                                        "00000000155040"});
    // Stocks: opening and closing balances; code 3 written but left out of the totals.
    EXPECT_EQ(decltest::comPrefixo(l, "8814"), std::vector<std::string>{"8814"
                                                                        "00000000100000"
                                                                        "00000000000000"
                                                                        "00000000007000"
                                                                        "00000000100000"});
    EXPECT_EQ(decltest::comPrefixo(l, "8815"), std::vector<std::string>{"8815"
                                                                        "00000000150000"
                                                                        "00000000000000"
                                                                        "00000000009000"
                                                                        "00000000150000"});
}

TEST_F(Dief, AmountsThatBreakTheFieldAreRefusedNamingIt) {
    struct Caso {
        std::string muda, campo;
    };
    const std::vector<Caso> casos = {
        {"UPDATE OBRIX_FIS.APURACAO_ICMS SET SALDO_DEVEDOR = -5", "Saldo_Devedor"},
        {"UPDATE OBRIX_FIS.APURACAO_ICMS SET SALDO_CREDOR_TRANSPORTAR = 1234567890123",
         "Saldo_Credor_Transferir"},
    };
    for (const auto& c : casos) {
        f.connection().startTransaction();
        sql(c.muda);
        try {
            gera(configuracao());
            ADD_FAILURE() << "accepted " << c.campo;
        } catch (const platform::FixedWidthError& e) {
            EXPECT_EQ(e.field(), c.campo);
        }
        f.connection().rollback();
    }
}

class DiefJanela : public Dief {
protected:
    void abre() {
        w = Form::create<TF_ExportacaoDIEF>(nullptr, emp, static_cast<int>(apur),
                                            DateTime::fromCivil(2025, 2, 1), DateTime::fromCivil(2025, 2, 28),
                                            arquivo("DIEF.txt"), "DIEF2025");
        w->FormShow();
    }
    void TearDown() override {
        if (w) w->free();
        Base::TearDown();
    }
    std::string valor(const std::string& sqlText) { return f.connection().selectValue(sqlText).asString(); }
    TF_ExportacaoDIEF* w = nullptr;
};

TEST_F(DiefJanela, ShowsTheDefaultsTheFiguresAndTheFebruaryTab) {
    sql("INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, "
        "DATA_INICIO, DATA_FINAL, "
        "CONTADOR_NOME, CONTADOR_CPF, CONTADOR_UF) VALUES (1, " +
        std::to_string(emp) +
        ", DATE '2025-01-01', DATE '2025-12-31', 'Ana Contadora', '12345678909', 'PA')");
    abre();
    EXPECT_EQ(w->caption(), "DIEF - Declaração de Informações Econômico Fiscais");
    EXPECT_EQ(w->cbxTipoDeclaracao->text(), "01 - Normal");
    EXPECT_EQ(w->cbxFormaTributacao->text(), "1 - Caixa");
    EXPECT_EQ(w->edtContador->text(), "Ana Contadora");
    EXPECT_EQ(w->edtCPF->text(), "123.456.789-09"); // the CPF's one form in every window
    EXPECT_TRUE(w->TabAnoAnterior->tabVisible());
    EXPECT_EQ(w->GridDebitos->textAt(1, w->GridDebitos->column(1)), "1.800,00");
    EXPECT_EQ(w->GridApuracao->textAt(8, w->GridApuracao->column(0)), "ICMS a Recolher");
    EXPECT_EQ(w->GridApuracao->textAt(8, w->GridApuracao->column(1)), "1.100,00");
    w->cbxGeraDados->setChecked(true);
    EXPECT_EQ(w->GridDespesas->footerText(w->GridDespesas->column(1)), "1.550,40");
    EXPECT_EQ(w->GridEstoque->textAt(1, w->GridEstoque->column(2)), "1.500,00");
}

TEST_F(DiefJanela, TheHeaderShowsTheVersionAndTheAnexoIIIColumnsShowWhole) {
    sql("INSERT INTO OBRIX_FIS.DIEF_ANEXO_III (ID_DIEF_ANEXO_III, ID_APURACAO_ICMS, "
        "ID_DIEF_OUTRAS_OBRIGACOES, VALOR, RESSARCIMENTO, VALOR_TOTAL) VALUES (1, " +
        std::to_string(apur) + ", 1, 1250.75, 250.5, 1000.25)");
    abre();
    EXPECT_EQ(w->LblVersao->caption(), "Versão: DIEF2025");
    EXPECT_TRUE(testsupport::CaptionCabe(w->LblVersao));
    w->show();
    w->pgcImpostos->setActivePage(w->TabAnexoIII);
    application().processMessages();
    ASSERT_EQ(w->GridAnexoIII->rowCount(), 1);
    EXPECT_EQ(w->GridAnexoIII->textAt(1, w->GridAnexoIII->columnByField("RESSARCIMENTO")), "250,50");
    EXPECT_EQ(w->GridAnexoIII->footerText(w->GridAnexoIII->columnByField("VALOR_TOTAL")), "1.000,25");
    // The lines and their buttons inside their group, its caption whole, the group inside the tab.
    EXPECT_EQ(w->GrpAnexoIII->caption(), "Imposto Devido Mês Referência");
    EXPECT_GE(w->GrpAnexoIII->contentsRect().width(),
              testsupport::larguraTexto(w->GrpAnexoIII, w->GrpAnexoIII->caption()));
    EXPECT_TRUE(w->GrpAnexoIII->isVisible());
    EXPECT_TRUE(testsupport::DentroDoPai(w->GrpAnexoIII));
    for (QWidget* c : std::initializer_list<QWidget*>{w->GridAnexoIII, w->btnIncluirAnexoIII,
                                                      w->btnAlteraAnexoIII, w->btnExcluirAnexoIII}) {
        EXPECT_EQ(c->parentWidget(), w->GrpAnexoIII) << c->objectName().toStdString();
        EXPECT_TRUE(testsupport::DentroDoPai(c));
        EXPECT_GE(c->y(), w->GrpAnexoIII->contentsRect().top()) << c->objectName().toStdString();
    }
    EXPECT_TRUE(testsupport::DentroDoPai(w->GridAnexoIII));
    for (GridColumn* c : w->GridAnexoIII->visibleColumns())
        EXPECT_TRUE(testsupport::ColunaVisivel(w->GridAnexoIII, c));
    w->hide();
}

TEST_F(DiefJanela, ARunStoresSettingsFileAndStampsTogetherOnlyWhenTheFileIsComplete) {
    abre();
    EXPECT_THROW(w->B_Visualiza->click(), platform::Abort); // no accountant
    EXPECT_EQ(dialogs->last()->text, "É necessário informar o responsável. Por favor, verifique!");
    EXPECT_EQ(valor("SELECT NVL(USUARIO_GERACAO_DIEF, '-') FROM OBRIX_FIS.APURACAO_ICMS"), "-");

    w->edtContador->setText("Ana Contadora");
    w->cbxTipoTributacao->setItemIndex(3);
    w->B_Visualiza->click();
    EXPECT_TRUE(w->ArquivoGerado);
    EXPECT_EQ(dialogs->last()->text, "Arquivo DIEF gerado com sucesso!");
    EXPECT_EQ(dialogs->last()->caption, "Exportação DIEF");
    EXPECT_EQ(
        valor(
            "SELECT USUARIO_GERACAO_DIEF || '/' || TIPO_TRIBUTACAO_IMPOSTO_DIEF || '/' || NOME_CONTADOR_DIEF "
            "FROM OBRIX_FIS.APURACAO_ICMS"),
        "FISCAL/3/Ana Contadora");
    EXPECT_EQ(valor("SELECT ARQUIVO_DIEF FROM OBRIX_FIS.APURACAO_ICMS"),
              platform::cp1252ToUtf8(decltest::conteudo(arquivo("DIEF.txt"))));
    EXPECT_NEAR(f.connection()
                    .selectValue("SELECT SYSDATE - DATA_GERACAO_DIEF FROM OBRIX_FIS.APURACAO_ICMS")
                    .asFloat(),
                0.0, 0.01);

    // A failure after the file was opened: nothing stored, nothing stamped, the file kept.
    const std::string antes = decltest::conteudo(arquivo("DIEF.txt"));
    sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_GERACAO_DIEF = NULL, ARQUIVO_DIEF = NULL");
    sql("DROP VIEW OBRIX_FIS.V_APURACAO_DIEF");
    w->B_Visualiza->click();
    EXPECT_FALSE(w->ArquivoGerado);
    EXPECT_EQ(dialogs->last()->kind, MsgKind::Error);
    EXPECT_EQ(dialogs->last()->text.rfind("Houve uma falha na geração do Arquivo DIEF: ", 0), 0u);
    EXPECT_EQ(
        valor("SELECT NVL(USUARIO_GERACAO_DIEF, '-') || NVL(ARQUIVO_DIEF, '-') FROM OBRIX_FIS.APURACAO_ICMS"),
        "--");
    EXPECT_EQ(decltest::conteudo(arquivo("DIEF.txt")), antes);
    EXPECT_EQ(arquivosDaPasta(), std::vector<std::string>{"DIEF.txt"});
}

// The disk fills up while the file is written over the one of an earlier run: the whole file is
// written out before anything is recorded, so the user is told, the earlier file stays byte for
// byte, and the settings, the stamps and the stored copy stay those of the earlier run.
TEST_F(DiefJanela, AFullDiskStampsAndStoresNothing) {
    abre();
    w->edtContador->setText("Ana Contadora");
    w->B_Visualiza->click();
    ASSERT_TRUE(w->ArquivoGerado);
    sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_GERACAO_DIEF = 'ANTERIOR'");
    const std::string antes = decltest::conteudo(arquivo("DIEF.txt"));
    const std::string copia = valor("SELECT ARQUIVO_DIEF FROM OBRIX_FIS.APURACAO_ICMS");
    const std::string gerado = valor("SELECT TO_CHAR(DATA_GERACAO_DIEF, 'DD/MM/YYYY HH24:MI:SS') FROM "
                                     "OBRIX_FIS.APURACAO_ICMS");
    ASSERT_GT(antes.size(), 64u);
    // What the new run would store differs from the earlier one.
    w->edtContador->setText("Bruno Contador");
    {
        testsupport::DiscoCheio cheio(64);
        w->B_Visualiza->click();
    }
    EXPECT_FALSE(w->ArquivoGerado);
    EXPECT_EQ(dialogs->last()->kind, MsgKind::Error);
    EXPECT_EQ(dialogs->last()->text.rfind("Houve uma falha na geração do Arquivo DIEF: ", 0), 0u);
    EXPECT_EQ(valor("SELECT USUARIO_GERACAO_DIEF || '/' || NOME_CONTADOR_DIEF FROM OBRIX_FIS.APURACAO_ICMS"),
              "ANTERIOR/Ana Contadora");
    EXPECT_EQ(
        valor("SELECT TO_CHAR(DATA_GERACAO_DIEF, 'DD/MM/YYYY HH24:MI:SS') FROM OBRIX_FIS.APURACAO_ICMS"),
        gerado);
    EXPECT_EQ(valor("SELECT ARQUIVO_DIEF FROM OBRIX_FIS.APURACAO_ICMS"), copia);
    EXPECT_EQ(decltest::conteudo(arquivo("DIEF.txt")), antes);
    EXPECT_EQ(arquivosDaPasta(), std::vector<std::string>{"DIEF.txt"});
}

TEST_F(DiefJanela, AnAccountingFirmsCnpjIsStoredAndWrittenWithItsFourteenDigits) {
    abre();
    w->edtContador->setText("Contabilidade Exata S/S");
    w->edtCPF->setText("12.345.678/0001-95");
    w->B_Visualiza->click();
    ASSERT_TRUE(w->ArquivoGerado) << dialogs->last()->text;
    EXPECT_EQ(valor("SELECT CPF_CONTADOR_DIEF FROM OBRIX_FIS.APURACAO_ICMS"), "12345678000195");
    const auto l = decltest::linhas(arquivo("DIEF.txt"));
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(platform::utf8ToCp1252(l[0]).substr(670, 14), "12345678000195");
    // The window shows the stored document when it opens again.
    w->free();
    w = nullptr;
    abre();
    EXPECT_EQ(w->edtCPF->text(), "12345678000195");
}

// Letters in the accountant's CPF are refused naming the field: no file, no row changed.
TEST_F(DiefJanela, LettersInTheAccountantsCpfAreRefusedAndNothingChanges) {
    abre();
    w->edtContador->setText("Ana Contadora");
    w->edtCPF->setText("123.456.789-0X");
    EXPECT_THROW(w->B_Visualiza->click(), platform::Abort);
    EXPECT_NE(dialogs->last()->text.find("O campo \"CPF\" do responsável aceita apenas números"),
              std::string::npos)
        << dialogs->last()->text;
    EXPECT_FALSE(w->ArquivoGerado);
    EXPECT_EQ(valor("SELECT NVL(CPF_CONTADOR_DIEF, '-') || NVL(USUARIO_GERACAO_DIEF, '-') FROM "
                    "OBRIX_FIS.APURACAO_ICMS"),
              "--");
    EXPECT_TRUE(arquivosDaPasta().empty());
}

TEST_F(DiefJanela, TheAnexoIIIEditorChecksBeforePostingAndLeavesTheLineOutOfTheDuplicateCheck) {
    abre();
    auto& q = w->Q_AnexoIII;
    auto* e = Form::create<TF_ExportarDIEFDetImpostosDevidos>(w);
    e->MainTable = &q;
    q.append();
    EXPECT_EQ(q.fieldByName("REFERENCIA").asString(), "02/2025");
    EXPECT_EQ(q.fieldByName("RESSARCIMENTO").asFloat(), 0.0);
    q.fieldByName("VALOR").setValue(Variant(100.0));
    EXPECT_THROW(q.post(), platform::Abort);
    EXPECT_EQ(dialogs->last()->text, "Código da Receita e Valor, campos Obrigatório informar no Anexo III !");
    q.fieldByName("CODIGO").setValue(Variant(9999));
    EXPECT_THROW(e->ConsultaReceitaAnexoIII(), platform::Abort);
    EXPECT_EQ(dialogs->last()->text, "Código da Receita não cadastrado! Por favor, verifique.");
    q.fieldByName("CODIGO").setValue(Variant(1120));
    e->ConsultaReceitaAnexoIII();
    EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "ICMS Substituição Tributária");
    q.fieldByName("RESSARCIMENTO").setValue(Variant(30.0));
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(valor("SELECT VALOR_TOTAL FROM OBRIX_FIS.DIEF_ANEXO_III"), "70");
    // The saved line may keep its own code; another line may not take it.
    q.edit();
    EXPECT_NO_THROW(e->ConsultaReceitaAnexoIII());
    q.cancel();
    q.append();
    q.fieldByName("CODIGO").setValue(Variant(1120));
    EXPECT_THROW(e->ConsultaReceitaAnexoIII(), platform::Abort);
    EXPECT_EQ(dialogs->last()->text, "Código da Receita, já informado no Anexo III !");
    q.cancel();
    e->free();
}

// A cancelled lookup empties the code and keeps the revenue: the line is saved with it, and the
// blank "Receita" is then called to the user's attention.
TEST_F(DiefJanela, SavingALineWhoseRevenueEditIsBlankAsksForTheRevenue) {
    abre();
    auto& q = w->Q_AnexoIII;
    auto* e = Form::create<TF_ExportarDIEFDetImpostosDevidos>(w);
    e->MainTable = &q;
    q.append();
    q.fieldByName("VALOR").setValue(Variant(100.0));
    q.fieldByName("CODIGO").setValue(Variant(1120));
    e->ConsultaReceitaAnexoIII();
    q.fieldByName("CODIGO").clear();
    EXPECT_TRUE(e->dbeReceita->text().empty());
    EXPECT_THROW(e->B_GravaClick(), platform::Abort);
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, "Informe o Campo Receita! ");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX_FIS.DIEF_ANEXO_III"), "1");
    e->free();
}

} // namespace
