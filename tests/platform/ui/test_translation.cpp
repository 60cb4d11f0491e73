#include <QTemporaryDir>

#include <fstream>

#include "helpers.h"
#include "platform/core/errors.h"

using namespace platform::ui;

namespace {

class TranslationTest : public uitest::UiTest {
protected:
    void TearDown() override {
        LangDispatcher::main().setActiveLanguage(1);
        resetGridTexts();
        uitest::UiTest::TearDown();
    }
};

} // namespace

TEST_F(TranslationTest, WindowTextsFollowTheDispatcherAndKeepPortugueseWithoutTranslation) {
    Form* f = Form::create<Form>(nullptr, "F_EntryGrid5");
    auto* novo = new SpeedButton(f, "B_Novo", "&Novo");
    novo->setHint("Cria um novo registro");
    auto* sair = new SpeedButton(f, "B_Sair", "&Sair");
    auto* lang = new Translation(f, "siLang_F_EntryGrid5");
    lang->addCaption("B_Novo", "", "&Nuevo", "&New");
    lang->addHint("B_Novo", "", "Crea un nuevo registro", "");
    lang->addCaption("B_Sair", "&Sair", "", "&Exit");
    lang->addString("IDS_0", "Listagem ", "Listado ", "Listing ");
    lang->addString("IDS_1", "Só em português");

    EXPECT_EQ(lang->getText("IDS_0"), "Listagem ");
    LangDispatcher::main().setActiveLanguage(2);
    EXPECT_EQ(novo->caption(), "&Nuevo");
    EXPECT_EQ(novo->hint(), "Crea un nuevo registro");
    EXPECT_EQ(sair->caption(), "&Sair"); // no Spanish text
    EXPECT_EQ(lang->getText("IDS_0"), "Listado ");
    EXPECT_EQ(lang->getText("IDS_1"), "Só em português");
    LangDispatcher::main().setActiveLanguage(3);
    EXPECT_EQ(novo->caption(), "&New");
    EXPECT_EQ(novo->hint(), "Cria um novo registro");
    EXPECT_EQ(sair->caption(), "&Exit");
    LangDispatcher::main().setActiveLanguage(7); // not a language: Portuguese
    EXPECT_EQ(LangDispatcher::main().activeLanguage(), 1);
    EXPECT_EQ(novo->caption(), "&Novo");
    EXPECT_EQ(lang->getText("IDS_9"), "");
    f->free();
}

TEST_F(TranslationTest, GridTextsLoadFromTheOptionalFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("traducaodevexpress.ini").toStdString();
    EXPECT_FALSE(loadGridTexts(path)); // no file: built-in texts
    const std::string builtIn = gridText("BestFit");
    EXPECT_FALSE(builtIn.empty());
    {
        std::ofstream out(path);
        out << "; grid texts\nNoDataToDisplay=<vazio>\n[English]\nBestFit=Best "
               "fit\n[Português]\nBestFit=Melhor "
               "ajuste\nSortAscending=Crescente\n";
    }
    EXPECT_TRUE(loadGridTexts(path, 1));
    EXPECT_EQ(gridText("BestFit"), "Melhor ajuste");
    EXPECT_EQ(gridText("NoDataToDisplay"), "<vazio>");
    EXPECT_EQ(gridText("SortAscending"), "Crescente");
    EXPECT_TRUE(loadGridTexts(path, 5)); // index limited to the sections present
    EXPECT_EQ(gridText("BestFit"), "Melhor ajuste");
    EXPECT_TRUE(loadGridTexts(path, 0));
    EXPECT_EQ(gridText("BestFit"), "Best fit");
    EXPECT_EQ(gridText("SortDescending"), "Ordem decrescente"); // not in the file
    resetGridTexts();
    EXPECT_EQ(gridText("BestFit"), builtIn);
    EXPECT_THROW(loadGridTexts(dir.path().toStdString()), platform::IoError); // exists, unreadable
}
