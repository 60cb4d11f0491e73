#include <QPointer>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "helpers.h"
#include "platform/core/errors.h"

using namespace platform::ui;

namespace {

// A small window built the way the system's windows are: components in the
// constructor, handlers overriding the base's.
class DemoForm : public Form {
public:
    explicit DemoForm(QWidget* owner = nullptr, std::string_view name = "F_Demo") : Form(owner, name) {
        setCaption("Demonstração");
        setClientSize(420, 260);
        setKeyPreview(true);
        setPosition(FormPosition::ScreenCenter);
        Panel_ToolBar = new Panel(this, "Panel_ToolBar");
        Panel_ToolBar->resize(420, 37);
        Panel_ToolBar->setColor(colors::white);
        Panel_ToolBar->setBevel(Bevel3D::None);
        Panel_ToolBar->setAlign(Align::Top);
        ToolBar1 = new ToolBar(Panel_ToolBar, "ToolBar1");
        ToolBar1->setAlign(Align::Client);
        B_Novo = new SpeedButton(ToolBar1, "B_Novo", "&Novo");
        B_Novo->setHint("Cria um novo registro");
        B_Sair = new SpeedButton(ToolBar1, "B_Sair", "&Sair");
        Panel1 = new Panel(this, "Panel1");
        Panel1->setAlign(Align::Client);
        Edit1 = new Edit(Panel1, "Edit1");
        Edit1->setBounds(10, 10, 120, 22);
        Edit2 = new Edit(Panel1, "Edit2");
        Edit2->setBounds(10, 40, 120, 22);
        Memo1 = new Memo(Panel1, "Memo1");
        Memo1->setBounds(10, 70, 200, 60);
        B_OK = new Button(Panel1, "B_OK", "&OK");
        B_OK->setBounds(10, 140, 75, 25);
        B_OK->modalResult = mrOk;
        PopupMenu1 = new PopupMenu(this, "PopupMenu1");
        Novo1 = PopupMenu1->add("Novo1", "&Novo", "Ins");
        PopupMenu1->addSeparator("N1");
        Sair1 = PopupMenu1->add("Sair1", "&Sair", "Esc");
        PopupMenu1->attachTo(this);
        B_Novo->onClick = [this] { log.push_back("B_NovoClick"); };
        Novo1->onClick = [this] { B_Novo->click(); };
        B_Sair->onClick = [this] { close(); };
        Sair1->onClick = [this] { B_Sair->click(); };
    }

    void FormCreate() override { log.push_back("create"); }
    void FormShow() override { log.push_back("show"); }
    void FormActivate() override { log.push_back("activate"); }
    void FormCloseQuery(bool& canClose) override {
        ++closeQueries;
        canClose = allowClose;
    }
    void FormClose(CloseAction& action) override {
        log.push_back("close");
        if (freeOnClose) action = CloseAction::Free;
    }
    void FormDestroy() override {
        if (destroyed) destroyed->push_back(name());
    }
    void FormKeyPress(char16_t& key) override { navigateOnEnter(key, memoKeepsEnter); }

    Panel* Panel_ToolBar;
    ToolBar* ToolBar1;
    SpeedButton *B_Novo, *B_Sair;
    Panel* Panel1;
    Edit *Edit1, *Edit2;
    Memo* Memo1;
    Button* B_OK;
    PopupMenu* PopupMenu1;
    MenuItem *Novo1, *Sair1;

    std::vector<std::string> log;
    std::vector<std::string>* destroyed = nullptr;
    int closeQueries = 0;
    bool allowClose = true;
    bool freeOnClose = false;
    bool memoKeepsEnter = true;
};

class FormTest : public uitest::UiTest {
protected:
    void TearDown() override {
        if (form) form->free();
        uitest::UiTest::TearDown();
    }
    DemoForm* make() {
        form = Form::create<DemoForm>();
        return form;
    }
    void showActive() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    QPointer<DemoForm> form;
};

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

} // namespace

TEST_F(FormTest, CreateRunsTheDerivedHandlerOnceAndFindsComponentsByName) {
    make();
    EXPECT_EQ(form->log, std::vector<std::string>{"create"});
    form->created();
    EXPECT_EQ(form->log.size(), 1u);
    EXPECT_EQ(form->findComponent("Edit2"), form->Edit2);
    EXPECT_EQ(form->findComponent("b_novo"), form->B_Novo); // names match without regard to case
    EXPECT_EQ(form->find<MenuItem>("Sair1"), form->Sair1);
    EXPECT_EQ(form->findComponent("Nada"), nullptr);
    EXPECT_EQ(form->find<Edit>("B_OK"), nullptr); // wrong class
    const auto all = form->components();
    EXPECT_TRUE(std::find(all.begin(), all.end(), form->Novo1) != all.end());
    EXPECT_EQ(captionOf(form->B_Novo), "&Novo");
    EXPECT_EQ(hintOf(form->B_Novo), "Cria um novo registro");
}

TEST_F(FormTest, ModalRunReturnsTheResultOfTheButtonOrOfTheCode) {
    make();
    whenModalShown([](Form& f) { f.find<Button>("B_OK")->click(); });
    EXPECT_EQ(form->showModal(), mrOk);
    EXPECT_TRUE(contains(form->log, "show"));
    EXPECT_TRUE(contains(form->log, "activate"));
    EXPECT_TRUE(contains(form->log, "close"));
    EXPECT_FALSE(form->isVisible());
    whenModalShown([](Form& f) { f.setModalResult(mrYes); });
    EXPECT_EQ(form->showModal(), mrYes);
}

TEST_F(FormTest, CloseGivesCancelAndARefusedCloseKeepsTheModalRunGoing) {
    make();
    form->allowClose = false;
    whenModalShown([](Form& f) {
        auto& d = static_cast<DemoForm&>(f);
        d.close(); // refused by the close query
        QTimer::singleShot(0, &d, [&d] {
            EXPECT_TRUE(d.inModalRun());
            d.allowClose = true;
            d.Sair1->click(); // the menu item runs the button's handler
        });
    });
    EXPECT_EQ(form->showModal(), mrCancel);
    EXPECT_EQ(form->closeQueries, 2);
}

TEST_F(FormTest, AModalRunThatCannotCloseEndsWhenTheApplicationQuits) {
    // The application is asked to quit while a window refuses to close: the modal run must end
    // instead of waiting on an event loop that no longer runs. In a child process, as the
    // quit request stays with the application.
    EXPECT_EXIT(
        {
            make();
            form->allowClose = false;
            whenModalShown([](Form&) { QCoreApplication::exit(0); });
            const ModalResult r = form->showModal();
            std::_Exit(r == mrCancel ? 7 : 8);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST_F(FormTest, CloseActionFreeReleasesTheWindowAfterItsModalRun) {
    make();
    std::vector<std::string> destroyed;
    form->destroyed = &destroyed;
    form->freeOnClose = true;
    whenModalShown([](Form& f) { f.close(); });
    EXPECT_EQ(form->showModal(), mrCancel);
    ASSERT_TRUE(form); // still readable after the run
    EXPECT_EQ(form->caption(), "Demonstração");
    application().processMessages();
    EXPECT_FALSE(form);
    EXPECT_EQ(destroyed, std::vector<std::string>{"F_Demo"});
}

TEST_F(FormTest, AWindowForOneUseIsFreedAsSoonAsItsModalRunEnds) {
    make();
    std::vector<std::string> destroyed;
    form->destroyed = &destroyed;
    whenModalShown([](Form& f) { f.find<Button>("B_OK")->click(); });
    EXPECT_EQ(showModalAndFree(form), mrOk);
    EXPECT_FALSE(form); // freed at once, no event loop needed
    EXPECT_EQ(destroyed, std::vector<std::string>{"F_Demo"});
}

TEST_F(FormTest, DeferredReleaseKeepsTheObjectAliveUntilTheLoopRuns) {
    make();
    std::vector<std::string> destroyed;
    form->destroyed = &destroyed;
    form->release();
    form->release(); // twice is once
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Edit1->name(), "Edit1");
    EXPECT_TRUE(destroyed.empty());
    application().processMessages();
    EXPECT_FALSE(form);
    EXPECT_EQ(destroyed.size(), 1u);
}

TEST_F(FormTest, FreeFreesOwnedWindowsFirst) {
    make();
    std::vector<std::string> destroyed;
    form->destroyed = &destroyed;
    auto* child = Form::create<DemoForm>(form.data(), "F_Child");
    child->destroyed = &destroyed;
    EXPECT_EQ(form->findComponent("Edit1"), form->Edit1); // not the child's
    form->free();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"F_Child", "F_Demo"}));
}

TEST_F(FormTest, EnterMovesToTheNextControlAndBreaksTheLineInAMemo) {
    make();
    showActive();
    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(form->activeControl(), form->Edit2);
    QTest::keyClick(form->Edit2, Qt::Key_Return);
    EXPECT_EQ(form->activeControl(), form->Memo1);
    QTest::keyClicks(form->Memo1, "a");
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    QTest::keyClicks(form->Memo1, "b");
    EXPECT_EQ(form->Memo1->lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(form->activeControl(), form->Memo1);
    // The record-list rule: a memo also moves on.
    form->memoKeepsEnter = false;
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    EXPECT_EQ(form->activeControl(), form->B_OK);
    EXPECT_EQ(form->Memo1->lines().size(), 2u);
}

TEST_F(FormTest, ShortcutsOfThePopupMenuWorkWithTheMenuClosed) {
    make();
    showActive();
    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_Insert);
    EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "B_NovoClick"), 1);
    form->Novo1->setEnabled(false);
    QTest::keyClick(form->Edit1, Qt::Key_Insert);
    EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "B_NovoClick"), 1);
    // The form's menu wins over the edit's own use of Ctrl+Del.
    int deletes = 0;
    form->PopupMenu1->add("Exclui1", "&Exclui", "Ctrl+Del")->onClick = [&] { ++deletes; };
    QTest::keyClick(form->Edit1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(deletes, 1);
    // A control's own menu works only inside that control.
    auto* memoMenu = new PopupMenu(form, "PopupMenu2");
    int modifies = 0;
    memoMenu->add("Modifica1", "&Modifica", "Enter")->onClick = [&] { ++modifies; };
    memoMenu->attachTo(form->Memo1);
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(modifies, 0);
    EXPECT_EQ(form->activeControl(), form->Edit2);
    form->Memo1->setFocus();
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    EXPECT_EQ(modifies, 1);
    EXPECT_TRUE(form->Memo1->lines().empty());
    // A hidden button still clicks from code.
    form->B_Novo->hide();
    form->B_Novo->click();
    EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "B_NovoClick"), 2);
}

TEST_F(FormTest, ExceptionHandlerReceivesHandlerErrorsButNotTheSilentStop) {
    make();
    form->B_OK->modalResult = mrNone;
    form->B_OK->onClick = [] { throw platform::Error("Falhou o botão"); };
    form->B_OK->QPushButton::click(); // as the user does
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Falhou o botão");
    form->B_OK->onClick = [] { platform::abortSilently(); };
    form->B_OK->QPushButton::click();
    EXPECT_EQ(errors.size(), 1u);
    form->B_OK->onClick = [] { throw 42; }; // not even a std::exception escapes
    form->B_OK->QPushButton::click();
    EXPECT_EQ(errors.size(), 2u);
    // Called from code, the click hands the error to the caller.
    form->B_OK->onClick = [] { throw platform::Error("para o chamador"); };
    EXPECT_THROW(form->B_OK->click(), platform::Error);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(FormTest, ClearingTheActiveControlRunsItsExitAndHandsItsErrorToTheCaller) {
    make();
    showActive();
    int exits = 0;
    bool fail = true;
    form->Edit1->onExit = [&] {
        ++exits;
        if (fail) throw platform::Error("valor inválido");
    };
    form->Edit1->setFocus();
    ASSERT_EQ(form->activeControl(), form->Edit1);
    EXPECT_THROW(form->setActiveControl(nullptr), platform::Error);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(form->activeControl(), form->Edit1); // the focus went back
    fail = false;
    form->setActiveControl(nullptr);
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormTest, UnexpectedModalWindowFailsInsteadOfWaiting) {
    make();
    std::vector<std::string> problems;
    modalScript().onFailure = [&](const std::string& p) { problems.push_back(p); };
    EXPECT_EQ(form->showModal(), mrAbort);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("F_Demo"), std::string::npos);
    // A scripted action that forgets to close the window is stopped by the watchdog.
    modalScript().watchdogMs = 50;
    whenModalShown([](Form&) {});
    EXPECT_EQ(form->showModal(), mrAbort);
    EXPECT_EQ(problems.size(), 2u);
}

TEST_F(FormTest, AlignedPanelsFillTheWindowInOrder) {
    make();
    form->show();
    application().processMessages();
    EXPECT_EQ(form->Panel_ToolBar->geometry(), QRect(0, 0, 420, 37));
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 37, 420, 223));
    form->Panel_ToolBar->hide(); // a hidden aligned control takes no room
    application().processMessages();
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, 420, 260));
}

TEST_F(FormTest, ScreenshotOfAFormIsWrittenAsPng) {
    make();
    form->Edit1->setText("texto");
    const std::string path =
        (std::filesystem::path(OBX_BINARY_DIR) / "screenshots" / "demo_form.png").string();
    form->saveScreenshot(path);
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    QImage img(QString::fromStdString(path));
    EXPECT_EQ(img.size(), QSize(420, 260));
}

TEST(ApplicationTest, CursorGuardRestoresTheCursorAlsoOnError) {
    application();
    ASSERT_EQ(screenCursor(), Cursor::Default);
    try {
        CursorGuard wait;
        EXPECT_EQ(screenCursor(), Cursor::HourGlass);
        throw platform::Error("x");
    } catch (const platform::Error&) {
    }
    EXPECT_EQ(screenCursor(), Cursor::Default);
    setClipboardText("****** Mensagem Técnica ******\r\n");
    EXPECT_EQ(clipboardText(), "****** Mensagem Técnica ******\r\n");
}

TEST_F(FormTest, EnterTreatsARadioGroupAsOneControl) {
    auto* f = Form::create<DemoForm>(nullptr, "F_Radio");
    form = f;
    // Tab order: Edit1, the group, Edit2 (creation order inside Panel1 puts the group last:
    // give it its place).
    auto* rg = new RadioGroup(f->Panel1, "rgpAtividade", "Atividade");
    rg->setItems({"Industrial", "Comercial", "Outros"});
    rg->setItemIndex(1);
    rg->setBounds(220, 10, 150, 90);
    Form::setTabOrder({f->Edit1, rg->button(0), rg->button(1), rg->button(2), f->Edit2, f->Memo1});
    showActive();
    f->Edit1->setFocus();
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_EQ(f->activeControl(), rg->button(1)); // the chosen item
    QTest::keyClick(rg->button(1), Qt::Key_Return);
    EXPECT_EQ(f->activeControl(), f->Edit2);
    EXPECT_EQ(rg->itemIndex(), 1);
    // A control without a tab stop is passed over.
    f->Memo1->setTabStop(false);
    QTest::keyClick(f->Edit2, Qt::Key_Return);
    EXPECT_EQ(f->activeControl(), f->B_OK);
}
