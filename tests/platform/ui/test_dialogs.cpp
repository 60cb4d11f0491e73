#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include "helpers.h"

using namespace platform::ui;
using Type = ScriptedDialogService::DialogType;

namespace {
class DialogTest : public uitest::UiTest {};
} // namespace

TEST_F(DialogTest, RecordsEveryMessageWithKindCaptionAndTextAndAnswersFromTheQueue) {
    dialogs().answer(mrYes, "Deseja excluir").answer(mrNo).answer(mrCancel);
    EXPECT_EQ(messageDlg("Deseja excluir registro?", MsgKind::Confirmation, Buttons::YesNo), mrYes);
    EXPECT_EQ(messageDlg("Exportação concluída! \r\nDeseja visualizar a planilha?", MsgKind::Confirmation,
                         Buttons::YesNo, ".:: Processo Concluído ::."),
              mrNo);
    EXPECT_EQ(
        messageDlg("Dados alterados. Deseja gravar o registro?", MsgKind::Confirmation, Buttons::YesNoCancel),
        mrCancel);
    ASSERT_EQ(dialogs().shown().size(), 3u);
    const auto& s = dialogs().shown();
    EXPECT_EQ(s[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(s[0].caption, "Confirmação");
    EXPECT_EQ(s[0].answer, mrYes);
    EXPECT_EQ(s[1].caption, ".:: Processo Concluído ::.");
    EXPECT_EQ(s[2].buttons, Buttons::YesNoCancel);
    EXPECT_TRUE(dialogs().failures().empty());
}

TEST_F(DialogTest, OkMessagesMayBeConfirmedWithoutQueuedAnswers) {
    dialogs().autoConfirmOk();
    EXPECT_EQ(messageDlg("Exportação do grid concluída.", MsgKind::Information, Buttons::Ok), mrOk);
    showMessage("Feito");
    EXPECT_EQ(dialogs().texts(), (std::vector<std::string>{"Exportação do grid concluída.", "Feito"}));
    EXPECT_EQ(dialogs().shown()[0].caption, "Informação");
}

TEST_F(DialogTest, UnexpectedOrMismatchedDialogsFailWithoutWaiting) {
    std::vector<std::string> problems;
    dialogs().onFailure = [&](const std::string& p) { problems.push_back(p); };
    // Nothing queued: a question gets Cancel at once.
    EXPECT_EQ(messageDlg("Deseja sair?", MsgKind::Confirmation, Buttons::YesNoCancel), mrCancel);
    // Another text than expected.
    dialogs().answer(mrYes, "excluir");
    EXPECT_EQ(messageDlg("Deseja gravar?", MsgKind::Confirmation, Buttons::YesNo), mrNo);
    // An answer that is not a button of the message.
    dialogs().answer(mrCancel);
    EXPECT_EQ(messageDlg("Sim ou não?", MsgKind::Confirmation, Buttons::YesNo), mrNo);
    // A file answer where a message comes.
    dialogs().answerFile(std::string("/tmp/x.xlsx"));
    EXPECT_EQ(messageDlg("Aviso", MsgKind::Warning, Buttons::Ok), mrOk);
    EXPECT_EQ(problems.size(), 4u);
    EXPECT_EQ(dialogs().failures().size(), 4u);
    EXPECT_EQ(dialogs().shown().size(), 4u); // still recorded
}

TEST_F(DialogTest, FileFolderAndPrintDialogs) {
    dialogs()
        .answerFile(std::string("/tmp/saida"), Type::SaveFile)
        .answerFile(std::nullopt, Type::SaveFile)
        .answerFile(std::string("/tmp/entrada.txt"), Type::OpenFile)
        .answerFolder(std::string("/tmp"))
        .answerPrint(true);
    FileDialogRequest save;
    save.title = "Exportar dados do grid";
    save.filter = "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS";
    save.defaultExt = "Null";
    EXPECT_EQ(dialogs().saveFile(save), std::optional<std::string>("/tmp/saida.Null"));
    EXPECT_EQ(platform::ui::dialogs().saveFile(save), std::nullopt);
    EXPECT_EQ(platform::ui::dialogs().openFile({}), std::optional<std::string>("/tmp/entrada.txt"));
    EXPECT_EQ(platform::ui::dialogs().selectFolder("Pasta", ""), std::optional<std::string>("/tmp"));
    PrintRequest pr;
    EXPECT_TRUE(platform::ui::dialogs().print(pr));
    EXPECT_EQ(dialogs().shown()[0].text, "Exportar dados do grid");
    EXPECT_EQ(dialogs().shown()[1].answer, mrCancel);
}

TEST(DialogWords, ButtonsSpeakPortuguese) {
    EXPECT_EQ(buttonCaption(mrOk), "OK");
    EXPECT_EQ(buttonCaption(mrCancel), "Cancelar");
    EXPECT_EQ(buttonCaption(mrYes), "Sim");
    EXPECT_EQ(buttonCaption(mrNo), "Não");
    EXPECT_EQ(kindCaption(MsgKind::Warning), "Aviso");
    EXPECT_EQ(kindCaption(MsgKind::Error), "Erro");
}

TEST(QtDialogs, MessageBoxShowsPortugueseButtonsAndReturnsTheChoice) {
    application();
    QtDialogService qt;
    // Answer the real box as a user would; give up (closing it) instead of waiting.
    std::string seenButtons, seenTitle;
    std::function<void(int)> answer = [&](int tries) {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        if (!box) {
            if (tries > 0) QTimer::singleShot(10, [&answer, tries] { answer(tries - 1); });
            return;
        }
        seenTitle = box->windowTitle().toStdString();
        for (QAbstractButton* b : box->buttons())
            seenButtons += b->text().toStdString() + "|";
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Não") {
                b->click();
                return;
            }
        box->reject();
    };
    QTimer::singleShot(0, [&answer] { answer(100); });
    MessageRequest r;
    r.kind = MsgKind::Confirmation;
    r.text = "Deseja excluir registro?";
    r.buttons = Buttons::YesNoCancel;
    EXPECT_EQ(qt.message(r), mrNo);
    EXPECT_EQ(seenTitle, "Confirmação");
    EXPECT_EQ(seenButtons, "Sim|Não|Cancelar|");
}
