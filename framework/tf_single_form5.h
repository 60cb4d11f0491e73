#pragma once
// The simple window: the toolbar frame with "&Sair", its Esc menu item and the Enter-key
// navigation (Enter moves to the next control; in a data-aware grid to the next column,
// wrapping to the first; a memo keeps Enter for its line break).
#include "framework/tf_global_form5.h"
#include "platform/ui/menus.h"

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget* owner = nullptr, std::string_view name = "F_Single_Form5");

    platform::ui::SpeedButton* B_Sair;
    platform::ui::PopupMenu* PopupMenu3;
    platform::ui::MenuItem* Sair1;

    // Lets the application process pending messages.
    void FormCreate() override;
    // Remembers the window as the one last shown (NomeFormAtual).
    void FormShow() override;
    // Forgets it again.
    void FormDestroy() override;
    void FormKeyPress(char16_t& Key) override;
    virtual void B_SairClick();
    virtual void Sair1Click();
};
