// The report preview: pages laid out once per showing, page navigation by buttons, keys
// and the page edit, zoom, saving as PDF, a report that cannot be laid out.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <fstream>

#include "framework/f_preview.h"
#include "platform/core/errors.h"
#include "platform/core/variant.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"

namespace {

using namespace platform::ui;
namespace report = platform::report;

// A report of `rows` lines of 10 mm: 27 lines a page on A4 portrait.
struct ReportFixture {
    explicit ReportFixture(int rows, const char* field = "NOME") {
        data.setFields({report::FieldDef("NOME")});
        for (int i = 0; i < rows; ++i)
            data.addRow({platform::Variant("Linha " + std::to_string(i + 1))});
        r.setPipeline(&data);
        r.mainSection().detail(10).addField("f", field, 0, 0, 80, 8);
    }
    report::MemoryPipeline data;
    report::Report r;
};

TEST(Preview, NavigatesPagesGeneratedOnce) {
    ReportFixture fx(70);
    F_Preview = Form::create<TF_Preview>(nullptr);
    TF_Preview* p = F_Preview;
    bool ran = false;
    whenModalShown([&](Form&) {
        ran = true;
        EXPECT_TRUE(p->Executed);
        EXPECT_EQ(p->ppViewer1->Generations(), 1);
        ASSERT_EQ(p->ppViewer1->PageCount(), 3);
        EXPECT_EQ(p->ppViewer1->AbsolutePageNo(), 1);
        EXPECT_EQ(p->NumEdit1->text(), "1");
        EXPECT_EQ(p->AdrockComboBox1->text(), "Largura da Página");

        struct Step {
            SpeedButton* button;
            int page;
        } steps[] = {{p->SpeedButton5, 2}, {p->SpeedButton6, 3}, {p->SpeedButton5, 3},
                     {p->SpeedButton4, 2}, {p->SpeedButton3, 1}, {p->SpeedButton4, 1}};
        for (const Step& s : steps) {
            s.button->click();
            EXPECT_EQ(p->ppViewer1->AbsolutePageNo(), s.page) << s.button->name();
            EXPECT_EQ(p->NumEdit1->text(), std::to_string(s.page)) << s.button->name();
        }
        EXPECT_EQ(p->L_Status->caption(), "Página 1 de 3");

        // A typed page and Enter; a page beyond the last shows the last.
        struct Typed {
            const char* text;
            int page;
        } typed[] = {{"2", 2}, {"99", 3}, {"0", 1}};
        for (const Typed& t : typed) {
            p->NumEdit1->setText(t.text);
            QTest::keyClick(p->NumEdit1, Qt::Key_Return);
            EXPECT_EQ(p->ppViewer1->AbsolutePageNo(), t.page) << t.text;
            EXPECT_EQ(p->NumEdit1->text(), std::to_string(t.page)) << t.text;
        }
        QTest::keyClick(p->NumEdit1, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(p->ppViewer1->AbsolutePageNo(), 3);
        QTest::keyClick(p->NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(p->ppViewer1->AbsolutePageNo(), 1);

        // Zoom does not lay the pages out again.
        struct Zoom {
            int index;
            TppViewer::TppZoomSetting setting;
            int percent;
        } zooms[] = {{1, TppViewer::TppZoomSetting::zsWholePage, 100},
                     {5, TppViewer::TppZoomSetting::zsPercentage, 50},
                     {2, TppViewer::TppZoomSetting::zsPercentage, 100},
                     {8, TppViewer::TppZoomSetting::zsPercentage, 150}};
        for (const Zoom& z : zooms) {
            p->AdrockComboBox1->setItemIndex(z.index);
            p->AdrockComboBox1Change();
            EXPECT_EQ(p->ppViewer1->ZoomSetting(), z.setting) << z.index;
            if (z.setting == TppViewer::TppZoomSetting::zsPercentage) {
                EXPECT_EQ(p->ppViewer1->ZoomPercentage(), z.percent);
                EXPECT_DOUBLE_EQ(p->ppViewer1->Dpi(), 96.0 * z.percent / 100);
            }
        }
        EXPECT_EQ(p->ppViewer1->Generations(), 1);
        p->Sair1->click();
    });
    p->Execute(fx.r);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(p->isVisible());
    p->free();
    F_Preview = nullptr;
}

TEST(Preview, ShowingAgainGeneratesAgain) {
    ReportFixture fx(3);
    auto* p = Form::create<TF_Preview>(nullptr);
    for (int showing = 1; showing <= 2; ++showing) {
        whenModalShown([&](Form&) {
            EXPECT_EQ(p->ppViewer1->Generations(), showing);
            p->B_Sair->click();
        });
        p->Execute(fx.r);
    }
    p->free();
}

TEST(Preview, SavesThePagesAsPdf) {
    const auto dir = std::filesystem::temp_directory_path() / "obx_printbase_preview";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "relatorio.pdf").string();
    std::filesystem::remove(path);
    ReportFixture fx(30);
    ScopedScriptedDialogs dlg;
    dlg->onFailure = [](const std::string& problem) { ADD_FAILURE() << problem; };
    dlg->answerFile(path).autoConfirmOk();
    auto* p = Form::create<TF_Preview>(nullptr);
    whenModalShown([&](Form&) {
        p->B_SalvaPDF->click();
        p->B_Sair->click();
    });
    p->Execute(fx.r);
    p->free();
    std::ifstream in(path, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    ASSERT_NE(dlg->last(), nullptr);
    EXPECT_EQ(dlg->last()->text, "Relatório exportado com sucesso");
    std::filesystem::remove_all(dir);
}

TEST(Preview, ReportThatCannotBeLaidOutReachesTheCaller) {
    ReportFixture fx(3, "CAMPO_INEXISTENTE");
    auto* p = Form::create<TF_Preview>(nullptr);
    whenModalShown([](Form&) {});
    EXPECT_THROW(p->Execute(fx.r), platform::Error);
    EXPECT_FALSE(p->isVisible());
    clearModalActions();
    p->free();
}

} // namespace
