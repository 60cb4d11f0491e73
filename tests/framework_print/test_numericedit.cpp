// The numeric edit: the key filter and the parse rule as tables, the painted text, the
// range check on exit.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>

#include "framework/numericedit.h"
#include "platform/ui/controls.h"

namespace {

// Types the keys one by one ('\b' is backspace) into the edit.
void typeKeys(TNumEdit& e, const std::string& keys) {
    for (char c : keys) {
        if (c == '\b')
            QTest::keyClick(&e, Qt::Key_Backspace);
        else
            QTest::keyClick(&e, c);
    }
}

struct KeyCase {
    const char* what;
    const char* text; // text before typing
    int caret;        // -1: whole text selected
    int decimals;
    const char* keys;
    const char* expected;
    int beeps;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.what;
}

// "typed 1.234,5" as a test name: letters and digits, the rest as "_".
std::string nomeDoCaso(const ::testing::TestParamInfo<KeyCase>& info) {
    std::string nome;
    for (const char* p = info.param.what; *p; ++p)
        nome += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return nome;
}

class NumEditKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumEditKeys, FilterGivesText) {
    const KeyCase& c = GetParam();
    TNumEdit e(nullptr, "NumEdit1");
    e.setDecimals(c.decimals);
    e.setText(c.text);
    if (c.caret < 0)
        e.selectAll();
    else
        e.setCursorPosition(c.caret);
    typeKeys(e, c.keys);
    EXPECT_EQ(e.text(), c.expected) << c.what;
    EXPECT_EQ(e.Beeps(), c.beeps) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumEditKeys,
    ::testing::Values(
        // The key rules on "1.234,5": "." becomes the separator, the third decimal is refused at
        // the end, the second "," jumps behind the separator and "5" takes the last place.
        KeyCase{"typed 1.234,5", "", 0, 2, "1.234,5", "1,52", 1},
        KeyCase{"letters beep", "", 0, 2, "a1b", "1", 2},
        KeyCase{"decimals 0 refuses the separator", "", 0, 0, "12,3", "123", 1},
        KeyCase{"full decimals at the end", "12,34", 5, 2, "5", "12,34", 1},
        KeyCase{"full decimals inside", "12,34", 3, 2, "9", "12,93", 0},
        KeyCase{"minus on a positive", "15,00", 5, 2, "-", "-15,00", 0},
        KeyCase{"minus twice", "15,00", 2, 2, "--", "15,00", 0},
        KeyCase{"minus on zero", "0,00", 4, 2, "-", "0,00", 0},
        KeyCase{"nothing before the minus", "-15,00", 0, 2, "1", "-15,00", 1},
        KeyCase{"second separator jumps", "12,34", 1, 2, ",7", "12,73", 0},
        KeyCase{"separator cuts the tail", "12345", 2, 2, ",", "12,34", 0},
        KeyCase{"backspace in full decimals deletes one", "12,34", 4, 2, "\b", "12,4", 0},
        KeyCase{"backspace at the end", "12,34", 5, 2, "\b", "12,3", 0},
        KeyCase{"minus replaces a selected text", "12,34", -1, 2, "-", "-", 0},
        KeyCase{"digit replaces a selected text", "12,34", -1, 2, "5", "5", 0}),
    nomeDoCaso);

struct ParseCase {
    const char* text;
    double value;
};

TEST(NumEditParse, WholeTextRule) {
    const ParseCase cases[] = {
        {"1.234,5", 1234.5}, {"-12,5", -12.5}, {"abc", 0}, {"-", 0},   {"1,2,3", 1.23},
        {"R$ -5", 5},        {"-0,00", 0},     {"", 0},    {"007", 7}, {"1.234.567,891", 1234567.891},
    };
    for (const ParseCase& c : cases)
        EXPECT_DOUBLE_EQ(TNumEdit::ParseText(c.text, ','), c.value) << c.text;
    TNumEdit e(nullptr, "NumEdit1");
    e.setText("1.234,5");
    EXPECT_DOUBLE_EQ(e.Value(), 1234.5);
}

TEST(NumEditValue, WriteAndPaintedText) {
    TNumEdit e(nullptr, "NumEdit1");
    EXPECT_EQ(e.Alignment(), TNumEdit::TAlignment::taRightJustify);
    e.setValue(1234567.891);
    EXPECT_EQ(e.text(), "1234567,89");
    EXPECT_EQ(e.DisplayText(), "1.234.567,89");
    e.setShowSeparator(false);
    EXPECT_EQ(e.DisplayText(), "1234567,89");
    e.setShowSeparator(true);
    e.setValue(-1234.5);
    EXPECT_EQ(e.DisplayText(), "-1.234,50");
    e.setDecimals(0);
    EXPECT_EQ(e.text(), "-1235"); // rewritten from the value, half away from zero
    e.setValue(1000);
    EXPECT_EQ(e.DisplayText(), "1.000");
    e.setValue(2.675);
    e.setDecimals(2);
    EXPECT_EQ(e.text(), "3,00");
}

TEST(NumEditRange, LeavingOutOfRangeKeepsTheFocus) {
    QWidget w;
    auto* e = new TNumEdit(&w, "NumEdit1");
    auto* other = new platform::ui::Edit(&w, "Edit2");
    e->setGeometry(0, 0, 100, 20);
    other->setGeometry(0, 30, 100, 20);
    e->setMinValue(1);
    e->setMaxValue(10);
    int outOfRange = 0, exits = 0;
    e->OnOutOfRange = [&](TNumEdit& s) {
        EXPECT_EQ(&s, e);
        ++outOfRange;
    };
    e->onExit = [&] { ++exits; };
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    e->setFocus();
    e->setValue(11);
    other->setFocus();
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(e->selectedText().length(), e->text().size());

    e->setValue(10);
    other->setFocus();
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(other->hasFocus());

    // Without a handler a failed check beeps.
    e->OnOutOfRange = nullptr;
    e->setFocus();
    e->setValue(0.5);
    const int beeps = e->Beeps();
    other->setFocus();
    EXPECT_EQ(e->Beeps(), beeps + 1);
    EXPECT_TRUE(e->hasFocus());
}

} // namespace
