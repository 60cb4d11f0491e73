#include "framework/tf_global_form5.h"

TF_Global_Form5::TF_Global_Form5(QWidget* owner, std::string_view name) : Form(owner, name) {
    const auto barra = basewindows::CriaBarraFerramentas(this);
    Panel_ToolBar = barra.Panel_ToolBar;
    Panel_TopToolBar = barra.Panel_TopToolBar;
    ToolBar1 = barra.ToolBar1;
    Bevel_Panel = barra.Bevel_Panel;
    Panel_Separator_1 = barra.Panel_Separator_1;
    setBorderStyle(platform::ui::BorderStyle::Single);
    setPosition(platform::ui::FormPosition::ScreenCenter);
    setCaption("<Inserir um Título>");
}
