#include "helpers.h"
#include "platform/core/errors.h"
#include "platform/core/nls.h"

using namespace platform::ui;

// The mask rules themselves are tested with the core's display formats; here the windows'
// separators: Brazilian unless given, whatever the session's settings say.
TEST(FormatFloat, WindowsPassTheirOwnSeparators) {
    EXPECT_EQ(formatFloat("#,##0.00", 1234.5), "1.234,50");
    EXPECT_EQ(formatFloat("#,##0.00", 1234.5, '.', ','), "1,234.50");
    EXPECT_EQ(formatFloat("", 1234.5, '.'), "1234.5");
    platform::NlsSettings& session = platform::defaultNls();
    const platform::NlsSettings saved = session;
    session.decimalSep = '.';
    session.groupSep = ',';
    const std::string text = formatFloat(",0.00", 1234567.5);
    session = saved;
    EXPECT_EQ(text, "1.234.567,50");
}

TEST(ShortCuts, TextsOfTheToolkit) {
    struct Case {
        const char* text;
        QKeySequence keys;
    };
    const Case cases[] = {
        {"Ins", QKeySequence(Qt::Key_Insert)},
        {"Ctrl+Del", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"Alt+Enter", QKeySequence(Qt::ALT | Qt::Key_Return)},
        {"Enter", QKeySequence(Qt::Key_Return)},
        {"Ctrl+F", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"Ctrl+S", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Esc", QKeySequence(Qt::Key_Escape)},
        {"Alt+F4", QKeySequence(Qt::ALT | Qt::Key_F4)},
        {"F3", QKeySequence(Qt::Key_F3)},
        {"", QKeySequence()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortCut(c.text), c.keys) << c.text;
    EXPECT_THROW(shortCut("Hyper+X"), platform::Error);
}

TEST(Menus, ItemsSeparatorsAndClicks) {
    application();
    QWidget owner;
    PopupMenu menu(&owner, "PopupMenu2");
    int clicks = 0;
    auto* a = menu.add("Adiciona1", "&Adiciona", "Ins");
    menu.addSeparator("N1");
    auto* m = menu.add("Modifica1", "&Modifica", "Enter");
    a->onClick = [&] { ++clicks; };
    ASSERT_EQ(menu.items().size(), 3u);
    EXPECT_TRUE(menu.items()[1]->isSeparator());
    EXPECT_EQ(m->shortcut(), QKeySequence(Qt::Key_Return));
    a->trigger(); // as the user does
    a->setEnabled(false);
    a->click(); // from code: runs even when disabled
    EXPECT_EQ(clicks, 2);
    auto* sub = m->add("Sub1", "Sub");
    EXPECT_EQ(m->items(), std::vector<MenuItem*>{sub});
}

TEST(Controls, PropertiesTheWindowsUse) {
    application();
    QWidget parent;
    RadioGroup rg(&parent, "rgpAtividade", "Atividade");
    int changes = 0;
    rg.onClick = [&] { ++changes; };
    rg.setItems({"Industrial", "Outros"});
    EXPECT_EQ(rg.itemIndex(), -1);
    rg.setItemIndex(1);
    EXPECT_EQ(rg.itemIndex(), 1);
    rg.setItemIndex(-1);
    EXPECT_EQ(rg.itemIndex(), -1);
    EXPECT_EQ(changes, 2);

    ComboBox cb(&parent, "ComboBox2");
    cb.setItems({"Iniciado", "Finalizado", "Contendo"});
    cb.setItemIndex(2);
    EXPECT_EQ(cb.text(), "Contendo");
    cb.removeItem(cb.indexOf("Finalizado"));
    EXPECT_EQ(cb.items(), (std::vector<std::string>{"Iniciado", "Contendo"}));

    DateEdit de(&parent, "dtpDataInicial");
    EXPECT_TRUE(de.isEmpty());
    EXPECT_FALSE(de.date().has_value());
    de.setDate(platform::DateTime::fromCivil(2024, 2, 29));
    EXPECT_EQ(de.text(), "29/02/2024");
    de.setText("31/02/2024");
    EXPECT_THROW(de.checkedDate(), platform::Error);
    de.clear();
    EXPECT_TRUE(de.isEmpty());

    CurrencyEdit ce(&parent, "edtValor");
    ce.setValue(1234567.891);
    EXPECT_EQ(ce.text(), std::string("1.234.567,89"));
    EXPECT_DOUBLE_EQ(ce.value(), 1234567.891);

    PageControl pc(&parent, "PageControl1");
    auto* t1 = new TabSheet(&pc, "TabSheet1", "Geral");
    auto* t2 = new TabSheet(&pc, "TabSheet2", "DIME");
    t2->setTabVisible(false);
    EXPECT_EQ(pc.pageCount(), 2);
    EXPECT_EQ(pc.activePage(), t1);
    t2->setCaption("DMA");
    EXPECT_EQ(captionOf(t2), "DMA");
    EXPECT_FALSE(t2->tabVisible());

    Memo memo(&parent, "Memo1");
    memo.setText("linha 1\r\nlinha 2\r\n");
    EXPECT_EQ(memo.lines(), (std::vector<std::string>{"linha 1", "linha 2"}));
    EXPECT_EQ(memo.text(true), "linha 1\r\nlinha 2\r\n");
    EXPECT_EQ(colors::fromValue(6956042), QColor(0x0A, 0x24, 0x6A));
}
