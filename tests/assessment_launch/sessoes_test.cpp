// Two sessions on one period. A detail window holds the row it read while another session closes
// or reopens the period; whatever the window does next (save, close or reopen, generate a file,
// calculate) writes nothing, tells the user the period's stored closing, and shows the period as
// stored, so that its next save keeps what the other session did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_fechamento.h"
#include "assessment/f_apuracao_lista.h"
#include "erpdb/fixture.h"
#include "erpdb/schema.h"
#include "framework/geradores.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"
#include "tests/assessment_launch/janela.h"
#include "tests/support/tempdir.h"

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;

namespace {

using obxtest::clica;

std::string criaPasta(const std::filesystem::path& p) {
    std::filesystem::create_directories(p);
    return p.string();
}

class DuasSessoes : public ::testing::Test {
protected:
    void SetUp() override {
        f.connection().setUser("FISCAL");
        b = erpdb::openDatabase(banco);
        b->setUser("OUTRO");
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(&f.connection());
        modalScript().enabled = true;
        modalScript().watchdogMs = 10000;
        modalScript().onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        dialogs_->onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        dialogs_->autoConfirmOk();
        application().setExceptionHandler(
            [this](QObject*, const std::exception& e) { erros.push_back(e.what()); });
        LimpaGeradores();
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, EFD_GIA)"
            " VALUES (8, 'Devolução de venda', 'D', 0, 1)");
    }
    void TearDown() override {
        if (lista) lista->free();
        EXPECT_EQ(pendingModalActions(), 0) << "modal actions left unused";
        clearModalActions();
        application().setExceptionHandler(nullptr);
        application().processMessages();
        dataBase.reset();
        LimpaGeradores();
    }

    std::int64_t periodo(int empresa, int ano, int mes, bool fechada) {
        const auto id = f.assessment({.empresa = empresa, .ano = ano, .mes = mes, .fechada = fechada});
        f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_HISTORICO_ICMS = 8,"
                               " DEVOLUCAO_SAIDA_CREDITO_E110 = 0 WHERE ID_APURACAO_ICMS = " +
                               std::to_string(id));
        return id;
    }

    // Opens the period in session A's detail window, runs `passo` there and leaves it.
    void naJanela(std::int64_t id, const std::function<void(TF_ApuracaoIcmsIPIDetalhe&)>& passo) {
        if (!lista) {
            lista = Form::create<TF_ApuracaoIcmsIPI>();
            F_ApuracaoIcmsIPI = lista;
            lista->show();
            application().processMessages();
        } else {
            lista->QryEmpresa.close();
            lista->QryEmpresa.open();
        }
        const Variant empresa = f.connection().selectValue(
            "SELECT CODIGO_EMPRESA FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
            std::to_string(id));
        ASSERT_TRUE(lista->QryEmpresa.locate("CODIGO_EMPRESA", empresa));
        lista->MainTable->close();
        lista->MainTable->open();
        ASSERT_TRUE(lista->MainTable->locate("ID_APURACAO_ICMS", Variant(id)));
        whenModalShown([&](Form& janela) {
            auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
            d.PageControl1->setActivePage(d.TabSheet4);
            passo(d);
            if (d.MainTable->state() != platform::db::DataSetState::Browse) d.MainTable->cancel();
            d.close();
        });
        lista->B_Altera->click();
    }

    // The closing as session B's closing tab stores it: the period's row, its IPI row.
    void fechaEmB(std::int64_t id, bool fechar) {
        assessment::GravaCarimboFechamento(*b, id, fechar ? Variant(std::string("OUTRO")) : Variant(),
                                           fechar ? Variant(DateTime::fromCivil(2025, 1, 10, 9, 30))
                                                  : Variant());
    }

    // Who closed the row of a table as stored ("" when open), read by session B.
    std::string fechadaPor(const char* tabela, const char* chave, std::int64_t id) {
        return b
            ->selectValue(std::string("SELECT NVL(USUARIO_FECHAMENTO, '-') FROM OBRIX_FIS.") + tabela +
                          " WHERE " + chave + " = " + std::to_string(id))
            .asString();
    }

    testsupport::TempDir pasta{"obx_sessoes"};
    std::string banco = criaPasta(pasta / "banco");
    // Session A (the window's) and the rows of the case, on the database of the folder.
    struct SessaoA {
        explicit SessaoA(const std::string& banco) : c(erpdb::openDatabase(banco)), dados(*c) {}
        platform::db::Connection& connection() { return *c; }
        int company(const erpdb::CompanySpec& s) { return dados.company(s); }
        std::int64_t assessment(const erpdb::AssessmentSpec& s) { return dados.assessment(s); }
        std::unique_ptr<platform::db::Connection> c;
        erpdb::DataWriter dados;
    } f{banco};
    std::unique_ptr<platform::db::Connection> b; // session B, on the same database
    std::unique_ptr<platform::db::Database> dataBase;
    ScopedScriptedDialogs dialogs_;
    std::vector<std::string> erros;
    TF_ApuracaoIcmsIPI* lista = nullptr;
};

// What the window's user does after the other session changed the period.
enum class Acao { Grava, FechaOuReabre, GeraEFD, Apura };

TEST_F(DuasSessoes, AStaleWindowNeverUndoesAnotherSessionsClosingOrReopening) {
    struct Caso {
        const char* nome;
        bool fechadaAoLer; // the period as A's window read it
        Acao acao;
    };
    const Caso casos[] = {
        {"B reopens, A saves", true, Acao::Grava},
        {"B reopens, A clicks Reabrir", true, Acao::FechaOuReabre},
        {"B reopens, A generates 017", true, Acao::GeraEFD},
        {"B closes, A saves", false, Acao::Grava},
        {"B closes, A clicks Fechar", false, Acao::FechaOuReabre},
        {"B closes, A generates", false, Acao::GeraEFD},
        {"B closes, A calculates", false, Acao::Apura},
    };
    int mes = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A month of 2023 ("017") of a company of its own per case.
        const int empresa = f.company({.razaoSocial = std::string("Empresa ") + k.nome});
        const auto id = periodo(empresa, 2023, ++mes, k.fechadaAoLer);
        const std::string arquivo = pasta.file("efd-" + std::to_string(mes) + ".txt");
        int geracoes = 0;
        RegistraGerador("EFD:017", [&](const TParametrosGeracao& p) {
            ++geracoes;
            obxtest::GeraComoJanela(p, "|0000|\r\n");
            return TResultadoGeracao::Gerado;
        });
        const std::string apuradaAntes =
            b->selectValue("SELECT NVL(TO_CHAR(DATA_APURACAO, 'DD/MM/YYYY HH24:MI:SS'), '-') FROM "
                           "OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                           std::to_string(id))
                .asString();
        dialogs_->clear();
        erros.clear();
        naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            EXPECT_EQ(d.btnReabrir->caption(), k.fechadaAoLer ? "Reabrir" : "Fechar");
            // A changes an option of the period, then B closes or reopens it.
            d.MainTable->fieldByName("NOME_CONTADOR").setValue(Variant(std::string("Contador de A")));
            fechaEmB(id, !k.fechadaAoLer);
            d.EdtSalvarEmEFD->setText(arquivo);
            switch (k.acao) {
            case Acao::Grava:
                clica(d.B_Grava);
                break;
            case Acao::FechaOuReabre:
                clica(d.btnReabrir);
                break;
            case Acao::GeraEFD:
                clica(d.SpeedButton10);
                break;
            case Acao::Apura:
                clica(d.btnApurar);
                break;
            }
            EXPECT_TRUE(erros.empty()) << erros.front();
            // A is told, with the stored closing named, and sees the period as stored.
            ASSERT_NE(dialogs_->last(), nullptr);
            EXPECT_EQ(dialogs_->last()->kind, MsgKind::Warning);
            const std::string texto = dialogs_->last()->text;
            EXPECT_NE(
                texto.find("O período " + fmt::format("{:02d}", mes) + "/2023 foi alterado por outra sessão"),
                std::string::npos)
                << texto;
            EXPECT_NE(texto.find(k.fechadaAoLer ? "está agora aberto"
                                                : "está agora fechado por OUTRO em 10/01/2025 09:30:00"),
                      std::string::npos)
                << texto;
            EXPECT_NE(texto.find("Nada foi gravado"), std::string::npos) << texto;
            EXPECT_EQ(d.btnReabrir->caption(), k.fechadaAoLer ? "Fechar" : "Reabrir");
            EXPECT_EQ(d.MainTable->fieldByName("NOME_CONTADOR").asString(), "Contador de Teste");
            EXPECT_EQ(d.MainTable->fieldByName("USUARIO_FECHAMENTO").asString(),
                      k.fechadaAoLer ? "" : "OUTRO");
            // Read again, the window saves what it shows now and keeps B's closing.
            d.MainTable->fieldByName("NOME_CONTADOR").setValue(Variant(std::string("Contador de A")));
            dialogs_->clear();
            clica(d.B_Grava);
            EXPECT_TRUE(dialogs_->shown().empty()) << dialogs_->texts().front();
        });
        EXPECT_TRUE(erros.empty()) << erros.front();
        // B's closing stands on both rows; nothing of A's stale row, no generation, no file.
        const std::string esperado = k.fechadaAoLer ? "-" : "OUTRO";
        EXPECT_EQ(fechadaPor("APURACAO_ICMS", "ID_APURACAO_ICMS", id), esperado);
        EXPECT_EQ(fechadaPor("APURACAO_IPI", "ID_APURACAO_IPI", id), esperado);
        EXPECT_EQ(geracoes, 0);
        EXPECT_FALSE(std::filesystem::exists(arquivo));
        EXPECT_EQ(b->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                                 std::to_string(id) +
                                 " AND DATA_GERACAO_EFD IS NULL AND ARQUIVO_EFD_FISCAL IS NULL")
                      .asInt64(),
                  1);
        EXPECT_EQ(b->selectValue("SELECT NVL(TO_CHAR(DATA_APURACAO, 'DD/MM/YYYY HH24:MI:SS'), '-') FROM "
                                 "OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                                 std::to_string(id))
                      .asString(),
                  apuradaAntes);
        EXPECT_EQ(
            b->selectValue("SELECT NOME_CONTADOR FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                           std::to_string(id))
                .asString(),
            "Contador de A");
    }
}

// The generation's own guard reads the stored closing: a window that read the period open while
// another session closed it generates once it has read the period again.
TEST_F(DuasSessoes, TheFileIsGeneratedFromTheStoredClosing) {
    const int empresa = f.company({.razaoSocial = "Alfa Ltda"});
    const auto id = periodo(empresa, 2023, 12, false);
    const std::string arquivo = pasta.file("efd.txt");
    int geracoes = 0;
    RegistraGerador("EFD:017", [&](const TParametrosGeracao& p) {
        ++geracoes;
        obxtest::GeraComoJanela(p, "|0000|\r\n");
        return TResultadoGeracao::Gerado;
    });
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        fechaEmB(id, true);
        d.EdtSalvarEmEFD->setText(arquivo);
        clica(d.SpeedButton10); // refused: read again
        EXPECT_EQ(geracoes, 0);
        dialogs_->clear();
        d.EdtSalvarEmEFD->setText(arquivo);
        clica(d.SpeedButton10);
        EXPECT_TRUE(dialogs_->shown().empty()) << dialogs_->texts().front();
        EXPECT_EQ(geracoes, 1);
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
    EXPECT_EQ(fechadaPor("APURACAO_ICMS", "ID_APURACAO_ICMS", id), "OUTRO");
    EXPECT_EQ(
        b->selectValue("SELECT USUARIO_GERACAO_EFD FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                       std::to_string(id))
            .asString(),
        "FISCAL");
}

} // namespace
