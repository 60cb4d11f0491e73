#include "framework/numericedit.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/decimal.h"
#include "platform/core/nls.h"

using platform::ui::dispatch;

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kCtrlC = 3;
constexpr char16_t kCtrlV = 22;
constexpr char16_t kCtrlX = 24;

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The character a key event types, with Ctrl+letter as its control character.
char16_t charOf(const QKeyEvent* e) {
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return char16_t(e->key() - Qt::Key_A + 1);
    return platform::ui::Edit::keyChar(e);
}

Qt::Alignment qtAlignment(TNumEdit::TAlignment a) {
    switch (a) {
    case TNumEdit::TAlignment::taLeftJustify:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TNumEdit::TAlignment::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TNumEdit::TAlignment::taRightJustify:
        break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent, std::string_view name) : Edit(parent, name) {
    QLineEdit::setAlignment(qtAlignment(FAlignment));
    QLineEdit::setText(QString::fromStdString(FixedText(0)));
}

char TNumEdit::DecimalSeparator() {
    return platform::defaultNls().decimalSep;
}

double TNumEdit::ParseText(std::string_view text, char decimalSep) {
    std::string kept = "0";
    bool separator = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            kept += c;
        } else if (c == decimalSep && !separator) {
            kept += '.';
            separator = true;
        }
    }
    double v = 0;
    std::from_chars(kept.data(), kept.data() + kept.size(), v);
    if (kept != "0" && !text.empty() && text.front() == '-') v = -v;
    return v == 0 ? 0.0 : v;
}

double TNumEdit::Value() const {
    return ParseText(text(), DecimalSeparator());
}

std::string TNumEdit::FixedText(double v) const {
    double r = platform::roundHalfAway(v, FDecimals);
    if (r == 0) r = 0; // no "-0,00"
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", FDecimals, r);
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = DecimalSeparator();
    return s;
}

void TNumEdit::SelectAllIfFocused() {
    if (hasFocus()) selectAll();
}

void TNumEdit::setValue(double v) {
    QLineEdit::setText(QString::fromStdString(FixedText(v)));
    SelectAllIfFocused();
    update();
}

void TNumEdit::setDecimals(int d) {
    const double v = Value();
    FDecimals = d < 0 ? 0 : (d > 255 ? 255 : d);
    setValue(v);
}

void TNumEdit::setShowSeparator(bool s) {
    if (s == FShowSeparator) return;
    FShowSeparator = s;
    update();
}

void TNumEdit::setAlignment(TAlignment a) {
    if (a == FAlignment) return;
    FAlignment = a;
    QLineEdit::setAlignment(qtAlignment(a));
    SelectAllIfFocused();
    update();
}

std::string TNumEdit::DisplayText() const {
    std::string fixed = FixedText(Value());
    if (!FShowSeparator) return fixed;
    const platform::NlsSettings& nls = platform::defaultNls();
    std::string sign, intPart, rest;
    std::size_t i = 0;
    if (!fixed.empty() && fixed[0] == '-') {
        sign = "-";
        i = 1;
    }
    const std::size_t sep = fixed.find(nls.decimalSep, i);
    intPart = fixed.substr(i, sep == std::string::npos ? std::string::npos : sep - i);
    if (sep != std::string::npos) rest = fixed.substr(sep);
    std::string grouped;
    for (std::size_t k = 0; k < intPart.size(); ++k) {
        if (k > 0 && (intPart.size() - k) % 3 == 0) grouped += nls.groupSep;
        grouped += intPart[k];
    }
    return sign + grouped + rest;
}

void TNumEdit::Beep() {
    ++beeps_;
    QApplication::beep();
}

bool TNumEdit::RangeOk() const {
    if (FMinValue == 0 && FMaxValue == 0) return true;
    const double v = Value();
    return FMinValue <= v && v <= FMaxValue;
}

void TNumEdit::KeyPress(char16_t& Key) {
    const char16_t ds = static_cast<unsigned char>(DecimalSeparator());
    if (Key == u',' || Key == u'.') Key = ds;
    const bool allowed = isDigit(Key) || Key == ds || Key == u'-' || Key == kBackspace || Key == kCtrlC ||
                         Key == kCtrlV || Key == kCtrlX;
    if (!allowed) {
        Beep();
        Key = 0;
        return;
    }
    QString t = QLineEdit::text();
    const int caret = cursorPosition();
    const bool anySelected = hasSelectedText();
    const bool allSelected = anySelected && selectedText().length() == t.length();

    // Nothing may precede the minus sign.
    if (Value() < 0 && caret == 0 && !anySelected && Key != u'-') {
        Beep();
        Key = 0;
        return;
    }
    if (Key == ds && FDecimals == 0) {
        Beep();
        Key = 0;
        return;
    }

    if (Key == u'-') {
        if (allSelected) return; // replaces the text
        const double v = Value();
        const int fromEnd = static_cast<int>(t.length()) - caret;
        Key = 0;
        if (v > 0)
            t.prepend(u'-');
        else if (v < 0)
            t.remove(0, 1);
        else
            return;
        QLineEdit::setText(t);
        setCursorPosition(std::max(0, static_cast<int>(t.length()) - fromEnd));
        return;
    }

    const int sep = static_cast<int>(t.indexOf(QChar(ds)));
    if (Key == ds) {
        if (allSelected) return;
        if (sep >= 0) {
            setCursorPosition(sep + 1);
            Key = 0;
            return;
        }
        // No separator yet: what would stand beyond Decimals places after it is cut off.
        if (caret + FDecimals < t.length()) {
            t.truncate(caret + FDecimals);
            QLineEdit::setText(t);
            setCursorPosition(caret);
        }
        return;
    }

    // A digit typed into full decimals takes the place of the last one, or is refused at
    // the end. Backspace and the clipboard keys are the edit's own and change nothing here.
    if (isDigit(Key) && sep >= 0 && caret > sep && static_cast<int>(t.length()) - (sep + 1) >= FDecimals &&
        !anySelected) {
        if (caret < t.length()) {
            t.chop(1);
            QLineEdit::setText(t);
            setCursorPosition(caret);
        } else {
            Beep();
            Key = 0;
        }
    }
}

void TNumEdit::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    if (onKeyDown) {
        dispatch(this, [&] { onKeyDown(key, e->modifiers()); });
        if (key == 0) {
            e->accept();
            return;
        }
    }
    char16_t ch = charOf(e);
    // Navigation and editing keys without a character are the edit's own.
    if (ch == 0 || ch == 9 || ch == 27) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (onKeyPress) {
        dispatch(this, [&] { onKeyPress(ch); });
        if (ch == 0) {
            e->accept();
            return;
        }
    }
    KeyPress(ch);
    if (ch == 0) {
        e->accept();
        return;
    }
    if (ch == kBackspace || ch == kCtrlC || ch == kCtrlV || ch == kCtrlX) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    insert(QString(QChar(ch))); // the key as filtered ("." typed gives the decimal separator)
    e->accept();
}

void TNumEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::setText(QString::fromStdString(FixedText(Value())));
    focusedByMouse_ = e->reason() == Qt::MouseFocusReason;
    Edit::focusInEvent(e);
    selectAll();
}

void TNumEdit::mousePressEvent(QMouseEvent* e) {
    Edit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && focusedByMouse_) selectAll(); // the first click selects all
    focusedByMouse_ = false;
}

void TNumEdit::doExit() {
    if (!RangeOk()) {
        if (OnOutOfRange)
            OnOutOfRange(*this);
        else
            Beep();
        selectAll();
        setFocus(Qt::OtherFocusReason);
        return; // no OnExit
    }
    update();
    Edit::doExit();
}

void TNumEdit::paintEvent(QPaintEvent* e) {
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QRect r = rect();
    if (hasFrame()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    p.fillRect(r, palette().color(QPalette::Base));
    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::Text) : QColor(109, 109, 109));
    const QString s = QString::fromStdString(DisplayText());
    const int textWidth = p.fontMetrics().horizontalAdvance(s);
    const int inset = hasFrame() ? 1 : 0;
    const int leftMargin = inset + textMargins().left() + 1;
    int x = r.left() + leftMargin;
    if (FAlignment == TAlignment::taRightJustify)
        x = r.right() - textWidth - leftMargin - 1;
    else if (FAlignment == TAlignment::taCenter)
        x = (r.left() + r.right() - textWidth) / 2;
    p.setClipRect(r);
    p.drawText(QRect(x, r.top(), textWidth + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft, s);
}
