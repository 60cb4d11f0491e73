#pragma once
// The host's main window: a menu with the module's windows, as the ERP's menu offers them.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"

class HostMainWindow : public platform::ui::Form {
    Q_OBJECT

public:
    struct Entry {
        std::string name;    // the menu item's component name
        std::string caption; // the window's caption in the menu
        std::function<void()> open;
    };
    explicit HostMainWindow(const std::vector<Entry>& entries);

    platform::ui::MainMenu* MainMenu1;
    platform::ui::MenuItem* Fiscal1;
    platform::ui::MenuItem* Sair1;
    platform::ui::Label* LabelSessao;
    platform::ui::StatusBar* StatusBar1;

    void setSessionText(const std::string& text);
    // Runs when the user leaves the host (the menu's "Sair" or closing the window).
    std::function<void()> onQuit;

protected:
    void FormClose(platform::ui::CloseAction& action) override;
    void resizeEvent(QResizeEvent* e) override;
};
