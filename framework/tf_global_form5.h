#pragma once
// The plainest window of the system: the toolbar frame and nothing else. Every window
// specialises a base window by overriding the handler of the same name and calling the
// base handler first:
//
//     void FormShow() override { TF_Single_Form5::FormShow(); ... }
#include "framework/basewindows_common.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class TF_Global_Form5 : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget* owner = nullptr, std::string_view name = "F_Global_Form5");

    platform::ui::Panel* Panel_ToolBar;
    platform::ui::Panel* Panel_TopToolBar;
    platform::ui::ToolBar* ToolBar1;
    platform::ui::Bevel* Bevel_Panel;
    platform::ui::Panel* Panel_Separator_1;
};
