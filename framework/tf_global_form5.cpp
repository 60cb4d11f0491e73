#include "framework/tf_global_form5.h"

TF_Global_Form5::TF_Global_Form5(QWidget* owner, std::string_view name) : Form(owner, name) {
    basewindows::MontaBarraFerramentas(*this);
    setBorderStyle(platform::ui::BorderStyle::Single);
    setPosition(platform::ui::FormPosition::ScreenCenter);
    setCaption("<Inserir um Título>");
}
