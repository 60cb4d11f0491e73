// The library's start, connection hand-over, main window and stop, as the exports run them.
#include <gtest/gtest.h>

#include <QPointer>

#include "framework/biblioteca.h"
#include "framework/datamodule_library.h"
#include "framework/f_erro.h"
#include "framework/pesquisa_placeholder.h"
#include "framework/tf_entrygrid5.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"
#include "tests/framework/fixture.h"

namespace ui = platform::ui;
using platform::DateTime;

namespace {

class Biblioteca : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        IniciaBiblioteca();
    }
    void TearDown() override {
        ui::clearModalActions();
        RelogioLocal = [] { return DateTime::now(); };
        FinalizaBiblioteca();
        DescarregaBiblioteca();
        DatabaseTest::TearDown();
    }
    void entrega(const std::string& nome, int ordem, const std::string& valor) {
        platform::db::Params p;
        p.add("n").setAsString(nome);
        p.add("v").setAsInteger(ordem);
        p.add("c").setAsString(valor);
        conexao->execute("INSERT INTO OBRIX.OBRIX_SESSION (NAME, N_VALUE, C_VALUE) VALUES (:n, :v, :c)", p);
    }
    platform::db::Database& database1() { return *DataModule_Library->Database1; }
};

TEST_F(Biblioteca, StartUpCreatesTheSharedObjects) {
    EXPECT_NE(F_PesquisaGlobal, nullptr);
    EXPECT_NE(F_PesquisaGlobal2, nullptr);
    EXPECT_NE(F_PesquisaGlobal5, nullptr);
    EXPECT_NE(F_PesquisaGlobal5Report, nullptr);
    ASSERT_NE(F_Erro, nullptr);
    EXPECT_EQ(F_Erro->caption(), "Mensagem");
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(database1().databaseName(), "Data_Base");
    EXPECT_FALSE(database1().connected());
    EXPECT_EQ(database1().paramValue("DEFAULT COMPANY"), "1");
    EXPECT_EQ(database1().paramValue("USER NAME"), "FISCAL"); // installation setting
    EXPECT_EQ(ShortDateFormat, "dd/mm/yyyy");
    // The record lists reach the criteria filter and the printed listing.
    EXPECT_TRUE(TF_EntryGrid5::CriaFiltroGlobal2);
    EXPECT_TRUE(TF_EntryGrid5::ImprimeListagem);
}

TEST_F(Biblioteca, HandOver) {
    entrega("*BDE*SERVER NAME", 1, "PRODUCAO");
    entrega("*BDE*USER NAME", 2, "FISCAL");
    entrega("*BDE*PASSWORD", 3, "segredo1");
    entrega("*BDE*LANGUAGE", 4, "2");
    entrega("*BDE*DEFAULT COMPANY", 5, "7");
    entrega("OUTRA", 6, "fica");
    SincronizaBiblioteca(conexao.get());

    EXPECT_TRUE(database1().attached());
    EXPECT_EQ(database1().handle(), conexao.get());
    const std::vector<std::string> esperado = {"SERVER NAME=PRODUCAO", "USER NAME=FISCAL",
                                               "PASSWORD=segredo1", "LANGUAGE=2", "DEFAULT COMPANY=7"};
    EXPECT_EQ(database1().params(), esperado);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION WHERE NAME LIKE '*BDE*%'").asInteger(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION").asInteger(), 1);
    // Attaching does not run the after-connect handler: the company stays the host's.
    EXPECT_EQ(erpdb::journal::count("OBRIX.PKG_OBRIX.SET_EMPRESA"), 0u);
    // Every query naming "Data_Base" now runs on the host's connection.
    EXPECT_EQ(UsuarioAtual(), "FISCAL");

    // The session's user as the ERP compares it: trimmed, upper case, whatever the host passed.
    conexao->setUser(" fiscal ");
    SincronizaBiblioteca(conexao.get());
    EXPECT_EQ(conexao->user(), "FISCAL");
    EXPECT_EQ(UsuarioAtual(), "FISCAL");

    // A second DBSync finds no rows: still attached, empty parameter list, language 1.
    SincronizaBiblioteca(conexao.get());
    EXPECT_TRUE(database1().attached());
    EXPECT_TRUE(database1().params().empty());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
}

TEST_F(Biblioteca, LanguageRule) {
    struct {
        const char* valor; // nullptr: no LANGUAGE row
        int idioma;
    } casos[] = {{"1", 1},  {"2", 2},   {"3", 3},  {"0", 1},    {"4", 1},
                 {"-2", 1}, {"abc", 1}, {"2x", 1}, {nullptr, 1}};
    for (const auto& c : casos) {
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(3);
        if (c.valor != nullptr) entrega("*BDE*LANGUAGE", 1, c.valor);
        SincronizaBiblioteca(conexao.get());
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), c.idioma)
            << (c.valor ? c.valor : "-");
    }
}

TEST_F(Biblioteca, NoHandleStopsWithAnError) {
    EXPECT_THROW(SincronizaBiblioteca(nullptr), platform::Error);
    EXPECT_FALSE(database1().connected());
}

TEST_F(Biblioteca, ErrorWindowIsTheExceptionHandler) {
    SincronizaBiblioteca(conexao.get());
    std::string mostrado;
    ui::whenModalShown([&](ui::Form& f) {
        mostrado = f.name();
        F_Erro->SpeedButton1->click();
    });
    ui::application().handleException(nullptr, std::make_exception_ptr(platform::Error("Falha qualquer")));
    EXPECT_EQ(mostrado, "F_Erro");
    EXPECT_EQ(F_Erro->sMensagemTecnica, "Falha qualquer");
    EXPECT_EQ(F_Erro->modalResult(), ui::mrOk);
}

TEST_F(Biblioteca, ClockCheck) {
    SincronizaBiblioteca(conexao.get());
    struct {
        const char* caso;
        double localMenosServidor; // hours
        bool abre;
    } casos[] = {
        {"two_hours_ahead", 2, true},
        {"two_hours_behind", -2, true},
        {"four_hours_ahead", 4, false},
        {"four_hours_behind", -4, false},
    };
    for (const auto& c : casos) {
        ui::ScopedScriptedDialogs dialogos;
        RelogioLocal = [h = c.localMenosServidor] { return DateTime::now() + h / 24.0; };
        bool mostrada = false;
        if (c.abre) {
            ui::whenModalShown([&](ui::Form& f) {
                mostrada = f.name() == "Janela";
                f.setModalResult(ui::mrOk);
            });
        } else {
            dialogos->answer(ui::mrOk, "Data/hora do servidor é muito diferente do computador local.");
        }
        QPointer<ui::Form> janela = ui::Form::create<ui::Form>(nullptr, "Janela");
        bool liberada = false;
        ExibeJanelaPrincipal(janela, true, [&] { liberada = true; });
        EXPECT_EQ(mostrada, c.abre) << c.caso;
        EXPECT_TRUE(liberada) << c.caso;
        EXPECT_TRUE(janela.isNull()) << c.caso;
        EXPECT_EQ(dialogos->shown().size(), c.abre ? 0u : 1u) << c.caso;
        if (!c.abre) {
            EXPECT_EQ(dialogos->shown()[0].kind, ui::MsgKind::Warning);
        }
        EXPECT_TRUE(dialogos->failures().empty()) << c.caso;
    }
    EXPECT_FALSE(RelogioDiferente(DateTime::fromCivil(2024, 1, 1, 10), DateTime::fromCivil(2024, 1, 1, 12)));
    EXPECT_TRUE(RelogioDiferente(DateTime::fromCivil(2024, 1, 1, 10), DateTime::fromCivil(2024, 1, 1, 14)));
    EXPECT_TRUE(RelogioDiferente(DateTime::fromCivil(2024, 1, 1, 10), DateTime::fromCivil(2024, 1, 1, 6)));
}

TEST_F(Biblioteca, ModelessWindowStaysAndStillReadsTheServerClock) {
    SincronizaBiblioteca(conexao.get());
    RelogioLocal = [] { return DateTime::now() + 1.0; }; // no check without the flag
    QPointer<ui::Form> janela = ui::Form::create<ui::Form>(nullptr, "Janela");
    bool liberada = false;
    ExibeJanelaPrincipal(janela, false, [&] { liberada = true; });
    ASSERT_FALSE(janela.isNull());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(liberada);
    janela->free();

    // Without a connection the server clock cannot be read: the window is freed and the error raised.
    database1().detach();
    QPointer<ui::Form> outra = ui::Form::create<ui::Form>(nullptr, "Outra");
    EXPECT_ANY_THROW(ExibeJanelaPrincipal(outra, false, [&] { liberada = true; }));
    EXPECT_TRUE(outra.isNull());
    EXPECT_TRUE(liberada);
}

TEST_F(Biblioteca, LibExitFreesAllButTheReportLookup) {
    SincronizaBiblioteca(conexao.get());
    QPointer<ui::Form> relatorio = F_PesquisaGlobal5Report;
    QPointer<ui::Form> erro = F_Erro;
    FinalizaBiblioteca();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_TRUE(erro.isNull());
    EXPECT_NE(F_PesquisaGlobal5Report, nullptr);
    EXPECT_FALSE(relatorio.isNull());
    // The host's connection outlives the library.
    EXPECT_EQ(valor("SELECT 1 FROM DUAL").asInteger(), 1);
    DescarregaBiblioteca();
    EXPECT_TRUE(relatorio.isNull());
}

TEST_F(Biblioteca, ExportBodiesLetNoExceptionOut) {
    std::string mostrado;
    ui::whenModalShown([&](ui::Form& f) {
        mostrado = F_Erro->Memo1->text();
        f.setModalResult(ui::mrOk);
    });
    ExecutaExportacao([] { throw platform::Error("Falha na exportação"); });
    EXPECT_EQ(F_Erro->sMensagemTecnica, "Falha na exportação");
    EXPECT_FALSE(mostrado.empty());
    ExecutaExportacao([] { platform::abortSilently(); }); // silent: no window
    ui::whenModalShown([](ui::Form& f) { f.setModalResult(ui::mrOk); });
    ExecutaExportacao([] { throw 42; });
    EXPECT_EQ(F_Erro->sMensagemTecnica, "Erro desconhecido");
    EXPECT_EQ(ui::pendingModalActions(), 0);
}

} // namespace
