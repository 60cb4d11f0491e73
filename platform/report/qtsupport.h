#pragma once
// Qt helpers shared by the layout and the devices (not for use outside the report layer).
#include <memory>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include "platform/report/document.h"

namespace platform::report::detail {

// Texts are measured and drawn in a 1200-dpi space (a painter scaled to the device), so a
// text takes the same width on the screen, in the PDF and on paper as in the layout.
constexpr double kTextDpi = 1200.0;
// The font at its pixel size in that space.
QFont toQFont(const Font& f);

// Raises platform::Error when there is no QGuiApplication (fonts need one).
void requireGuiApplication();

// Text measurement in millimetres, on a fixed 1200-dpi device, so the layout is the
// same whatever screen or printer later draws it.
class Measurer {
public:
    Measurer();
    double width(const Font& f, const std::string& text);
    double lineHeight(const Font& f);
    // Lines of `text` wrapped at `widthMm` (line breaks in the text kept; a word longer
    // than the width is broken between characters).
    std::vector<std::string> wrap(const Font& f, const std::string& text, double widthMm);

private:
    const QFontMetricsF& metrics(const Font& f);
    QImage device_;
    std::vector<std::pair<Font, std::unique_ptr<QFontMetricsF>>> cache_;
};

} // namespace platform::report::detail
