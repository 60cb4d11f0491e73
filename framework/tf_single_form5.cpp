#include "framework/tf_single_form5.h"

#include "framework/u_obrix.h"
#include "platform/ui/application.h"

using namespace platform::ui;

TF_Single_Form5::TF_Single_Form5(QWidget* owner, std::string_view name) : TF_Global_Form5(owner, name) {
    B_Sair = basewindows::CriaBotao(ToolBar1, "B_Sair", "&Sair", "Fechar a tela");
    B_Sair->onClick = [this] { B_SairClick(); };

    PopupMenu3 = new PopupMenu(this, "PopupMenu3");
    Sair1 = PopupMenu3->add("Sair1", "&Sair", "Esc");
    Sair1->onClick = [this] { Sair1Click(); };
    PopupMenu3->attachTo(this);

    setKeyPreview(true);
    setBorderStyle(BorderStyle::Sizeable);
    setBorderIcons({true, true, false});
    setFontColor(this, colors::black);
}

void TF_Single_Form5::FormCreate() {
    application().processMessages();
}

void TF_Single_Form5::FormShow() {
    NomeFormAtual = name();
}

void TF_Single_Form5::FormDestroy() {
    NomeFormAtual.clear();
}

void TF_Single_Form5::FormKeyPress(char16_t& Key) {
    navigateOnEnter(Key, true);
}

void TF_Single_Form5::B_SairClick() {
    close();
}

void TF_Single_Form5::Sair1Click() {
    B_Sair->click();
}
