#include "platform/report/qtsupport.h"

#include <QGuiApplication>
#include <QStringList>

#include <algorithm>

#include "platform/core/errors.h"

namespace platform::report::detail {

namespace {
constexpr double kDpi = kTextDpi;
constexpr double kMmPerDot = 25.4 / kDpi;
} // namespace

QFont toQFont(const Font& f) {
    QFont q;
    QStringList families{QString::fromStdString(f.family)};
    for (const char* fb : {"Verdana", "Tahoma", "Arial", "DejaVu Sans"})
        if (f.family != fb) families << QString::fromLatin1(fb);
    q.setFamilies(families);
    double pt = f.pointSize > 0 ? f.pointSize : 8;
    q.setPixelSize(std::max(1, static_cast<int>(pt * kTextDpi / 72.0 + 0.5)));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    // plain letters in the PDF text (no "fi" ligature glyphs), the same advances everywhere
    q.setStyleStrategy(QFont::PreferNoShaping);
    // advances that scale with the resolution: what fits at 1200 dpi fits on screen and paper
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

void requireGuiApplication() {
    if (!QGuiApplication::instance())
        throw Error(
            "Relatórios precisam da aplicação gráfica (QGuiApplication) criada antes de gerar as páginas.");
}

Measurer::Measurer() : device_(1, 1, QImage::Format_RGB32) {
    int dpm = static_cast<int>(kDpi / 0.0254 + 0.5);
    device_.setDotsPerMeterX(dpm);
    device_.setDotsPerMeterY(dpm);
}

const QFontMetricsF& Measurer::metrics(const Font& f) {
    for (auto& [font, fm] : cache_)
        if (font == f) return *fm;
    cache_.emplace_back(f, std::make_unique<QFontMetricsF>(toQFont(f), &device_));
    return *cache_.back().second;
}

double Measurer::width(const Font& f, const std::string& text) {
    return metrics(f).horizontalAdvance(QString::fromStdString(text)) * kMmPerDot;
}

double Measurer::lineHeight(const Font& f) {
    return metrics(f).height() * kMmPerDot;
}

std::vector<std::string> Measurer::wrap(const Font& f, const std::string& text, double widthMm) {
    const QFontMetricsF& fm = metrics(f);
    const double limit = widthMm / kMmPerDot;
    const double space = fm.horizontalAdvance(QLatin1Char(' '));
    std::vector<std::string> lines;
    QString all = QString::fromStdString(text);
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = all.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        double lineW = 0;
        auto flush = [&] {
            lines.push_back(line.toStdString());
            line.clear();
            lineW = 0;
        };
        for (const QString& word : words) {
            double w = fm.horizontalAdvance(word);
            if (!line.isEmpty() && lineW + space + w <= limit) {
                line += QLatin1Char(' ');
                line += word;
                lineW += space + w;
                continue;
            }
            if (!line.isEmpty()) flush();
            if (w <= limit) {
                line = word;
                lineW = w;
                continue;
            }
            // a word wider than the box: break it between characters
            QString piece;
            for (int i = 0; i < word.size();) {
                int len = (word.at(i).isHighSurrogate() && i + 1 < word.size()) ? 2 : 1;
                QString ch = word.mid(i, len);
                if (!piece.isEmpty() && fm.horizontalAdvance(piece + ch) > limit) {
                    lines.push_back(piece.toStdString());
                    piece.clear();
                }
                piece += ch;
                i += len;
            }
            line = piece;
            lineW = fm.horizontalAdvance(piece);
        }
        flush();
    }
    return lines;
}

} // namespace platform::report::detail
