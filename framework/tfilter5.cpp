#include "framework/tfilter5.h"

using namespace platform::ui;

TFilter5::TFilter5(QWidget* owner, std::string_view name) : Form(owner, name) {
    setCaption("Filter5");
    setKeyPreview(true);
    setPosition(FormPosition::ScreenCenter);
    basewindows::MontaBarraFerramentas(*this);
    SpeedButton2 = basewindows::CriaBotao(ToolBar1, "SpeedButton2", "&OK", "Confirmar");
    SpeedButton1 = basewindows::CriaBotao(ToolBar1, "SpeedButton1", "&Cancela", "Cancelar");
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
}

void TFilter5::SpeedButton2Click() {
    setActiveControl(nullptr);
    setModalResult(mrOk);
}

void TFilter5::SpeedButton1Click() {
    setActiveControl(nullptr);
    setModalResult(mrCancel);
}

void TFilter5::FormKeyPress(char16_t& Key) {
    if (Key != 13 || !activeControl()) return;
    try {
        navigateOnEnter(Key, false);
    } catch (...) {
        // A failure while moving the focus leaves it where it is.
    }
}
