// The error window: the user text from the database, the accounting-posting path, the
// technical information on the clipboard.
#include <gtest/gtest.h>

#include "erpdb/packages.h"
#include "framework/f_erro.h"
#include "framework/f_processarcontabilizacaoinconsistencia.h"
#include "platform/core/errors.h"
#include "platform/db/db.h"
#include "platform/db/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/scripting.h"
#include "tests/framework/fixture.h"

namespace ui = platform::ui;

namespace {

class ErrorWindow : public DataBaseTest {
protected:
    void SetUp() override {
        DataBaseTest::SetUp();
        F_Erro = ui::Form::create<TF_Erro>();
    }
    void TearDown() override {
        ui::clearModalActions();
        F_Erro->free();
        F_Erro = nullptr;
        DataBaseTest::TearDown();
    }
    // Translates the error; returns the names of the windows shown modally, in order.
    std::vector<std::string> traduz(const std::string& texto, int janelas) {
        std::vector<std::string> mostradas;
        for (int i = 0; i < janelas; ++i) {
            ui::whenModalShown([&mostradas](ui::Form& f) {
                mostradas.push_back(f.name());
                if (f.name() == "F_Erro") {
                    std::string memo = F_Erro->Memo1->text();
                    while (!memo.empty() && (memo.back() == '\n' || memo.back() == '\r'))
                        memo.pop_back();
                    mostradas.push_back(memo);
                }
                f.setModalResult(ui::mrOk);
            });
        }
        F_Erro->Translate(nullptr, platform::Error(texto));
        EXPECT_EQ(ui::pendingModalActions(), 0) << texto;
        ui::clearModalActions();
        return mostradas;
    }
    void inconsistencia(int id, const std::string& descricao) {
        platform::db::Params p;
        p.add("id").setAsInteger(id);
        p.add("d").setAsString(descricao);
        conexao->execute("INSERT INTO OBRIX_FIS.LOG_INCONSISTENCIA_CONTABIL (ID_LOG_INCONSISTENCIA, USUARIO, "
                         "CODIGO_EMPRESA, DATA, "
                         "CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (:id, USER, 1, SYSDATE, '10', "
                         "'NF', '123', :d)",
                         p);
    }
    int linhasInconsistencia() {
        return valor("SELECT COUNT(*) FROM OBRIX_FIS.INCONSISTENCIA_CONTABILIZACAO").asInteger();
    }
};

TEST_F(ErrorWindow, UserTextFromTheDatabase) {
    const std::string bruto = "ORA-00001: unique constraint (OBRIX_FIS.PK_EMPRESA) violated";
    const auto mostradas = traduz(bruto, 1);
    ASSERT_EQ(mostradas.size(), 2u);
    EXPECT_EQ(mostradas[0], "F_Erro");
    EXPECT_EQ(mostradas[1], erpdb::mensagemErro(bruto));
    EXPECT_EQ(F_Erro->sMensagemTecnica, bruto);
    EXPECT_EQ(erpdb::journal::count("OBRIX.PKG_ERRO.MENSAGEM_ERRO"), 1u);
}

TEST_F(ErrorWindow, LookupFailingShowsTheRawText) {
    erpdb::failPackage("OBRIX.PKG_ERRO.MENSAGEM_ERRO", 3114, "not connected to ORACLE");
    const auto mostradas = traduz("ORA-01400: cannot insert NULL", 1);
    ASSERT_EQ(mostradas.size(), 2u);
    EXPECT_EQ(mostradas[1], "ORA-01400: cannot insert NULL");
}

TEST_F(ErrorWindow, OkAndCloseItemGiveTheSameResult) {
    for (auto fecha : {+[] { F_Erro->SpeedButton1->click(); }, +[] { F_Erro->Fechar1->click(); }}) {
        ui::whenModalShown([fecha](ui::Form&) { fecha(); });
        F_Erro->Translate(nullptr, platform::Error("x"));
        EXPECT_EQ(F_Erro->modalResult(), ui::mrOk);
    }
    EXPECT_EQ(F_Erro->Fechar1->shortcut(), QKeySequence(Qt::Key_Return));
}

TEST_F(ErrorWindow, TechnicalInformation) {
    F_Erro->sMensagemTecnica = "ORA-20001: raw";
    F_Erro->Memo1->setText("Linha um\nLinha dois");
    const std::string esperado = "****** Mensagem Exibida ******\r\nLinha um\r\nLinha dois\r\n\r\n\r\n****** "
                                 "Mensagem Técnica ******\r\n"
                                 "ORA-20001: raw\r\n";
    EXPECT_EQ(F_Erro->InformacoesTecnicas(), esperado);
    F_Erro->Copiarinformaestcnicas1->click();
    EXPECT_EQ(ui::clipboardText(), esperado);
}

TEST_F(ErrorWindow, AccountingPathListsAndClears) {
    empresa(1, "Indústria Alfa Ltda");
    executa("BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(1); END;");
    inconsistencia(1, "Conta contábil não encontrada");
    inconsistencia(2, "Centro de custo inválido");
    int linhasMostradas = -1;
    std::string pagina;
    ui::whenModalShown([&](ui::Form& f) {
        EXPECT_EQ(f.caption(), "Inconsistências Contábeis");
        linhasMostradas = linhasInconsistencia();
        auto* janela = F_ProcessarContabilizacaoInconsistencia;
        EXPECT_EQ(janela->Q_Inconsistencia->recordCount(), 2);
        pagina = janela->Relatorio->generate().pageText(1);
        f.setModalResult(ui::mrOk);
    });
    F_Erro->Translate(nullptr, platform::Error("ORA-20100: CTB_ONLINE erro na contabilização"));
    EXPECT_EQ(linhasMostradas, 2);
    for (const char* texto : {"Relação Inconsistências Contabilização", "INDúSTRIA ALFA LTDA",
                              "Conta contábil não encontrada", "Centro de custo inválido", "Pag.:"})
        EXPECT_NE(pagina.find(texto), std::string::npos) << texto << "\n" << pagina;
    EXPECT_EQ(linhasInconsistencia(), 0);
    EXPECT_EQ(erpdb::journal::count("OBRIX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"), 1u);
    EXPECT_EQ(erpdb::journal::count("OBRIX_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"), 1u);
    EXPECT_EQ(erpdb::journal::count("OBRIX.PKG_ERRO.MENSAGEM_ERRO"), 0u); // the error itself is shown nowhere
}

TEST_F(ErrorWindow, AccountingPathWithoutInconsistenciesShowsNothing) {
    F_Erro->Translate(nullptr, platform::Error("ORA-20100: CTB_ONLINE"));
    EXPECT_EQ(linhasInconsistencia(), 0);
    EXPECT_EQ(erpdb::journal::count("OBRIX_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"), 1u);
}

TEST_F(ErrorWindow, LowerCaseWordTakesTheNormalPath) {
    const auto mostradas = traduz("ORA-20100: ctb_online falhou", 1);
    ASSERT_FALSE(mostradas.empty());
    EXPECT_EQ(mostradas[0], "F_Erro");
    EXPECT_EQ(erpdb::journal::count("OBRIX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"), 0u);
}

TEST_F(ErrorWindow, AccountingFillFailingClearsNothing) {
    erpdb::failPackage("OBRIX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 20001,
                       "falha ao gravar");
    const auto mostradas = traduz("ORA-20100: CTB_ONLINE", 1);
    ASSERT_EQ(mostradas.size(), 2u);
    EXPECT_NE(mostradas[1].find("falha ao gravar"), std::string::npos);
    EXPECT_EQ(erpdb::journal::count("OBRIX_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"), 0u);
}

} // namespace

namespace {

// A database error's technical detail carries the engine's cause and the statement; the user
// text still comes from the database's message.
TEST_F(ErrorWindow, TechnicalDetailOfADatabaseErrorNamesTheEnginesCause) {
    ui::whenModalShown([](ui::Form& f) { f.setModalResult(ui::mrOk); });
    const platform::db::DatabaseError erro(
        1115, "IO error reading block from file",
        "INSERT INTO OBRIX_FIS.APURACAO_ICMS (ID_APURACAO_ICMS) VALUES (:ID)",
        "database or disk is full: no space left on device");
    F_Erro->Translate(nullptr, erro);
    const std::string tecnica = F_Erro->sMensagemTecnica;
    EXPECT_NE(tecnica.find("ORA-01115: IO error reading block from file"), std::string::npos) << tecnica;
    EXPECT_NE(tecnica.find("no space left on device"), std::string::npos) << tecnica;
    EXPECT_NE(tecnica.find("INSERT INTO OBRIX_FIS.APURACAO_ICMS"), std::string::npos) << tecnica;
    EXPECT_NE(F_Erro->InformacoesTecnicas().find("no space left on device"), std::string::npos);
    EXPECT_EQ(F_Erro->Memo1->lines().at(0), erpdb::mensagemErro(erro.what()));
}

} // namespace
