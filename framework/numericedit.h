#pragma once
// The numeric edit: a single-line edit for a number. While focused it shows the plain
// number and filters the keys typed; unfocused it paints the number formatted (thousand
// separators, fixed decimals) and aligned (right by default). When the focus leaves it
// checks the optional range MinValue..MaxValue (both 0: no range).
//
// The number is not stored: it is the edit's text, parsed on demand (Value).
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/controls.h"

class TNumEdit : public platform::ui::Edit {
    Q_OBJECT

public:
    enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

    TNumEdit(QWidget* parent, std::string_view name);

    TAlignment Alignment() const { return FAlignment; }
    void setAlignment(TAlignment a);
    int Decimals() const { return FDecimals; }
    void setDecimals(int d);
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool s);
    double MinValue() const { return FMinValue; }
    void setMinValue(double v) { FMinValue = v; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double v) { FMaxValue = v; }

    // The text parsed: digits and the first decimal separator of the format settings are
    // kept, everything else dropped; a leading "-" makes a non-zero number negative.
    double Value() const;
    // The text becomes the value in fixed notation with Decimals places (no separators).
    void setValue(double v);

    // Called with the control when the range check fails on exit (unassigned: a beep).
    std::function<void(TNumEdit& Sender)> OnOutOfRange;

    // The text the control paints while unfocused.
    std::string DisplayText() const;
    // Beeps sounded by the control so far (refused keys, failed range without a handler).
    int Beeps() const { return beeps_; }

    // The parse rule on any text, with the given decimal separator.
    static double ParseText(std::string_view text, char decimalSep);

    // The key filter, run after the key-press event; sets Key to 0 to drop it.
    void KeyPress(char16_t& Key);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void doExit() override;

private:
    static char DecimalSeparator();
    std::string FixedText(double v) const;
    bool RangeOk() const;
    void Beep();
    void SelectAllIfFocused();

    TAlignment FAlignment = TAlignment::taRightJustify;
    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    int beeps_ = 0;
    bool focusedByMouse_ = false;
};
