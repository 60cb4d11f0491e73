#pragma once
// The plain OK/Cancel dialog base: the toolbar frame with "&OK" and "&Cancela" and the
// Enter-key navigation (Enter moves to the next control when one is active, a memo
// included; in a data-aware grid to the next column).
#include "framework/basewindows_common.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class TFilter5 : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TFilter5(QWidget* owner = nullptr, std::string_view name = "Filter5");

    platform::ui::Panel* Panel_ToolBar;
    platform::ui::Panel* Panel_TopToolBar;
    platform::ui::ToolBar* ToolBar1;
    platform::ui::Bevel* Bevel_Panel;
    platform::ui::Panel* Panel_Separator_1;
    platform::ui::SpeedButton* SpeedButton2; // "&OK"
    platform::ui::SpeedButton* SpeedButton1; // "&Cancela"

    // Clear the active control (a pending edit writes its value), then close with OK /
    // Cancel.
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    void FormKeyPress(char16_t& Key) override;
};
