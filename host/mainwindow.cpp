#include "host/mainwindow.h"

#include <QVBoxLayout>

namespace ui = platform::ui;

HostMainWindow::HostMainWindow(const std::vector<Entry>& entries) : Form(nullptr, "F_Principal") {
    setCaption("OBRIX - Gestão Empresarial");
    setPosition(ui::FormPosition::ScreenCenter);
    setClientSize(800, 500);

    MainMenu1 = new ui::MainMenu(this, "MainMenu1");
    MainMenu1->setNativeMenuBar(false);
    MainMenu1->setGeometry(0, 0, 800, 24);
    Fiscal1 = MainMenu1->add("Fiscal1", "&Fiscal");
    for (const Entry& e : entries) {
        ui::MenuItem* item = Fiscal1->add(e.name, e.caption);
        item->onClick = e.open;
    }
    Fiscal1->addSeparator("N1");
    Sair1 = Fiscal1->add("Sair1", "&Sair");
    Sair1->onClick = [this] { close(); };

    LabelSessao = new ui::Label(this, "LabelSessao");
    LabelSessao->setBounds(16, 40, 760, 24);
    StatusBar1 = new ui::StatusBar(this, "StatusBar1");
    StatusBar1->setAlign(ui::Align::Bottom);
}

void HostMainWindow::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    MainMenu1->setGeometry(0, 0, width(), MainMenu1->sizeHint().height());
}

void HostMainWindow::setSessionText(const std::string& text) {
    LabelSessao->setCaption(text);
}

void HostMainWindow::FormClose(ui::CloseAction& action) {
    action = ui::CloseAction::Hide;
    if (onQuit) onQuit();
}
