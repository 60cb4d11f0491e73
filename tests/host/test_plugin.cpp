// The taxcalc plug-in as the host sees it: loaded with dlopen, only its three entry points
// visible, the hand-over taken, and no exception ever leaving an entry point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QPlainTextEdit>

#include <dlfcn.h>

#include <filesystem>

#include "erpdb/schema.h"
#include "platform/db/db.h"
#include "platform/ui/form.h"
#include "platform/ui/scripting.h"

namespace ui = platform::ui;

namespace {

std::string binDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

ui::Form* topLevel(const std::string& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<ui::Form*>(w); f != nullptr && f->name() == name) return f;
    return nullptr;
}

std::string memoText(ui::Form& f) {
    auto* memo = f.findChild<QPlainTextEdit*>("Memo1");
    return memo ? memo->toPlainText().toStdString() : std::string();
}

class PlugInTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle = dlopen((binDir() + "/libtaxcalc.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(dlsym(handle, "DBSync"));
        exApuracao = reinterpret_cast<void (*)(void*, std::uint8_t)>(dlsym(handle, "Ex_F_ApuracaoIcmsIPI"));
        libExit = reinterpret_cast<void (*)()>(dlsym(handle, "LibExit"));
        conexao = erpdb::openMemoryDatabase();
        conexao->setUser("FISCAL");
    }
    void TearDown() override {
        ui::clearModalActions();
        if (handle != nullptr) {
            if (libExit) libExit();
            dlclose(handle);
        }
    }
    void entrega(const std::string& nome, int ordem, const std::string& valor) {
        platform::db::Params p;
        p.add("n").setAsString(nome);
        p.add("v").setAsInteger(ordem);
        p.add("c").setAsString(valor);
        conexao->execute("INSERT INTO OBRIX.OBRIX_SESSION (NAME, N_VALUE, C_VALUE) VALUES (:n, :v, :c)", p);
    }

    void* handle = nullptr;
    void (*dbSync)(void*, void*, void*) = nullptr;
    void (*exApuracao)(void*, std::uint8_t) = nullptr;
    void (*libExit)() = nullptr;
    std::unique_ptr<platform::db::Connection> conexao;
};

TEST_F(PlugInTest, OnlyTheEntryPointsAreExported) {
    EXPECT_NE(dbSync, nullptr);
    EXPECT_NE(exApuracao, nullptr);
    EXPECT_NE(libExit, nullptr);
    for (const char* interno :
         {"_Z16IniciaBibliotecav", "_Z17FinalizaBibliotecav", "F_Erro", "_Z11UsuarioAtualv"})
        EXPECT_EQ(dlsym(handle, interno), nullptr) << interno;
    // The start-up block ran at load.
    EXPECT_NE(topLevel("F_Erro"), nullptr);
    EXPECT_NE(topLevel("F_PesquisaGlobal5Report"), nullptr);
}

TEST_F(PlugInTest, SyncOpenAndExit) {
    entrega("*BDE*USER NAME", 1, "FISCAL");
    entrega("*BDE*PASSWORD", 2, "segredo1");
    entrega("*BDE*LANGUAGE", 3, "1");
    dbSync(nullptr, conexao.get(), nullptr);
    EXPECT_EQ(conexao->selectValue("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION").asInteger(), 0);

    std::string caption;
    ui::whenModalShown([&](ui::Form& f) {
        caption = f.caption();
        f.setModalResult(ui::mrOk);
    });
    exApuracao(nullptr, 1);
    EXPECT_EQ(caption, "Apuração ICMS e IPI");
    EXPECT_EQ(topLevel("F_ApuracaoIcmsIPI"), nullptr); // freed after the modal run

    exApuracao(nullptr, 0);
    ui::Form* janela = topLevel("F_ApuracaoIcmsIPI");
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    janela->free();

    libExit();
    EXPECT_EQ(topLevel("F_Erro"), nullptr);
    EXPECT_NE(topLevel("F_PesquisaGlobal5Report"), nullptr); // until unload
    dlclose(handle);
    handle = nullptr;
    EXPECT_EQ(topLevel("F_PesquisaGlobal5Report"), nullptr);
}

TEST_F(PlugInTest, FailuresInsideStayInside) {
    // No handle: DBSync stops with the error shown by the error window.
    std::string mostrado;
    ui::whenModalShown([&](ui::Form& f) {
        mostrado = f.name() + ": " + memoText(f);
        f.setModalResult(ui::mrOk);
    });
    EXPECT_NO_THROW(dbSync(nullptr, nullptr, nullptr));
    EXPECT_NE(mostrado.find("F_Erro"), std::string::npos);
    // Without a connection the main window can neither read its companies (the error of its
    // creation handler is shown and the window goes on) nor the server clock.
    std::vector<std::string> janelas;
    for (int i = 0; i < 2; ++i)
        ui::whenModalShown([&](ui::Form& f) {
            janelas.push_back(f.name());
            f.setModalResult(ui::mrOk);
        });
    EXPECT_NO_THROW(exApuracao(nullptr, 1));
    EXPECT_EQ(janelas, (std::vector<std::string>{"F_Erro", "F_Erro"}));
    EXPECT_EQ(topLevel("F_ApuracaoIcmsIPI"), nullptr);
    EXPECT_EQ(ui::pendingModalActions(), 0);
}

} // namespace
