// The taxbooks plug-in as the host runs it: loaded, its connection handed over, the list
// shown modally and modeless, LibExit, unloaded; and all of it a second time in the process.
#include <gtest/gtest.h>

#include <QApplication>

#include <dlfcn.h>

#include <filesystem>

#include "erpdb/fixture.h"
#include "erpdb/schema.h"
#include "host/plugin.h"
#include "platform/db/db.h"
#include "platform/ui/form.h"
#include "platform/ui/scripting.h"

namespace ui = platform::ui;

namespace {

std::string pastaBin() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

ui::Form* janela(const std::string& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<ui::Form*>(w); f != nullptr && f->name() == nome && !f->isHidden())
            return f;
    return nullptr;
}

} // namespace

TEST(TaxbooksPlugIn, LoadShowAndUnloadTwice) {
    auto conexao = erpdb::openMemoryDatabase();
    conexao->setUser("FISCAL");
    erpdb::DataWriter(*conexao).company({.razaoSocial = "Alfa"});
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        conexao->execute(
            "INSERT INTO OBRIX.OBRIX_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('*BDE*LANGUAGE', 1, '1')");
        PlugIn p;
        ASSERT_TRUE(p.load(pastaBin() + "/libtaxbooks.so")) << p.error();
        EXPECT_TRUE(p.hasExport("Ex_F_ParametroLivros"));
        EXPECT_FALSE(p.hasExport("Ex_F_ApuracaoIcmsIPI"));
        EXPECT_FALSE(p.hasExport("_Z16IniciaBibliotecav"));
        p.dbSync(conexao.get());
        EXPECT_EQ(conexao->selectValue("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION").asInteger(), 0);
        std::string caption;
        int linhas = -1;
        ui::whenModalShown([&](ui::Form& f) {
            caption = f.caption();
            if (auto* grade = f.findChild<QWidget*>("cxGrid1")) linhas = grade->isVisible() ? 0 : -1;
            f.setModalResult(ui::mrOk);
        });
        EXPECT_TRUE(p.callWindow("Ex_F_ParametroLivros", true));
        EXPECT_EQ(caption, "Parâmetros Livros Fiscais");
        EXPECT_EQ(linhas, 0);
        EXPECT_EQ(janela("F_ParametroLivros"), nullptr); // freed after the modal run
        EXPECT_TRUE(p.callWindow("Ex_F_ParametroLivros", false));
        EXPECT_NE(janela("F_ParametroLivros"), nullptr); // stays open until unload
        p.libExit();
        p.unload();
        QApplication::processEvents();
        EXPECT_EQ(janela("F_ParametroLivros"), nullptr);
        EXPECT_EQ(ui::pendingModalActions(), 0);
    }
}
