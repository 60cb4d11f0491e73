#include "platform/report/devices.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/report/qtsupport.h"
#include "platform/report/report.h"

namespace platform::report {

namespace {

QColor qcolor(Color c) {
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

QPageLayout layoutOf(const Page& p) {
    bool landscape = p.width > p.height;
    QSizeF portrait = landscape ? QSizeF(p.height, p.width) : QSizeF(p.width, p.height);
    QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void drawPages(const Document& doc, QPagedPaintDevice& device, QPainter& painter, int from, int to,
               double dpi, const std::string& target) {
    for (int i = from; i <= to; ++i) {
        if (i > from) {
            device.setPageLayout(layoutOf(doc.pages[static_cast<std::size_t>(i)]));
            if (!device.newPage())
                throw Error(fmt::format("Falha ao iniciar a página {} em {}.", i + 1, target));
        }
        renderPage(doc, i, painter, dpi);
    }
}

} // namespace

void renderPage(const Document& doc, int pageIndex, QPainter& painter, double dpi) {
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        throw Error(
            fmt::format("Página {} não existe no relatório ({} páginas).", pageIndex + 1, doc.pageCount()));
    const Page& page = doc.pages[static_cast<std::size_t>(pageIndex)];
    const double k = dpi / 25.4; // dots per mm
    auto r = [k](const RectMm& m) { return QRectF(m.x * k, m.y * k, m.w * k, m.h * k); };
    Font lastFont;
    bool fontSet = false;
    QFont qfont;
    std::unique_ptr<QFontMetricsF> metrics;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Item& it : page.items) {
        switch (it.kind) {
        case ItemKind::Text: {
            QRectF box = r(it.rect);
            if (it.filled) painter.fillRect(box, qcolor(it.fill));
            // drawn in the layout's text space, scaled to the device
            const double t = detail::kTextDpi / 25.4;
            const double scale = dpi / detail::kTextDpi;
            QRectF tbox(it.rect.x * t, it.rect.y * t, it.rect.w * t, it.rect.h * t);
            int align = Qt::AlignTop | Qt::TextSingleLine;
            align |= it.align == Align::Right    ? Qt::AlignRight
                     : it.align == Align::Center ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
            if (!fontSet || !(it.font == lastFont)) {
                lastFont = it.font;
                qfont = detail::toQFont(it.font);
                metrics = std::make_unique<QFontMetricsF>(qfont);
                fontSet = true;
            }
            QString str = QString::fromStdString(it.text);
            painter.save();
            painter.scale(scale, scale);
            painter.setFont(qfont);
            painter.setPen(qcolor(it.color));
            // a text wider or taller than its box is cut at the box (clipping only then: it is costly in PDF)
            const double slack = 0.5 * t;
            if (metrics->horizontalAdvance(str) > tbox.width() + slack ||
                metrics->height() > tbox.height() + slack)
                painter.setClipRect(tbox.adjusted(-slack, -slack, slack, slack));
            painter.drawText(tbox, align, str);
            painter.restore();
            break;
        }
        case ItemKind::Line: {
            QPen pen(qcolor(it.color));
            pen.setWidthF(std::max(0.05, it.penWidth) * k);
            painter.setPen(pen);
            painter.drawLine(QPointF(it.rect.x * k, it.rect.y * k),
                             QPointF(it.rect.right() * k, it.rect.bottom() * k));
            break;
        }
        case ItemKind::Rect:
        case ItemKind::Ellipse: {
            QRectF box = r(it.rect);
            if (it.penWidth > 0) {
                QPen pen(qcolor(it.color));
                pen.setWidthF(it.penWidth * k);
                painter.setPen(pen);
            } else {
                painter.setPen(Qt::NoPen);
            }
            painter.setBrush(it.filled ? QBrush(qcolor(it.fill)) : QBrush(Qt::NoBrush));
            if (it.kind == ItemKind::Rect)
                painter.drawRect(box);
            else
                painter.drawEllipse(box);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case ItemKind::Image: {
            if (it.image < 0 || it.image >= static_cast<int>(doc.images.size())) break;
            const QImage& img = doc.images[static_cast<std::size_t>(it.image)];
            QRectF box = r(it.rect);
            if (it.keepAspect && !img.isNull()) {
                QSizeF s = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
                box = QRectF(box.topLeft(), s);
            }
            painter.drawImage(box, img);
            break;
        }
        }
    }
    painter.restore();
}

QImage renderPageImage(const Document& doc, int pageIndex, double dpi) {
    detail::requireGuiApplication();
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        throw Error(
            fmt::format("Página {} não existe no relatório ({} páginas).", pageIndex + 1, doc.pageCount()));
    const Page& page = doc.pages[static_cast<std::size_t>(pageIndex)];
    const double k = dpi / 25.4;
    QImage img(static_cast<int>(page.width * k + 0.5), static_cast<int>(page.height * k + 0.5),
               QImage::Format_RGB32);
    int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter painter(&img);
    renderPage(doc, pageIndex, painter, dpi);
    painter.end();
    return img;
}

void writePdf(const Document& doc, const std::string& path, int resolutionDpi) {
    detail::requireGuiApplication();
    if (doc.empty())
        throw Error(fmt::format("O relatório não tem páginas: o arquivo {} não foi gerado.", path));
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path temp = target;
    temp += ".tmp";
    std::error_code ec;
    fs::remove(temp, ec);
    {
        QPdfWriter writer(QString::fromStdString(temp.string()));
        writer.setResolution(resolutionDpi);
        writer.setTitle(QString::fromStdString(doc.title));
        writer.setCreator(QStringLiteral("OBRIX"));
        writer.setPageLayout(layoutOf(doc.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            fs::remove(temp, ec);
            throw IoError(path, "não foi possível criar o arquivo");
        }
        try {
            drawPages(doc, writer, painter, 0, doc.pageCount() - 1, writer.resolution(), path);
        } catch (...) {
            painter.end();
            fs::remove(temp, ec);
            throw;
        }
        if (!painter.end()) {
            fs::remove(temp, ec);
            throw IoError(path, "falha ao gravar o arquivo");
        }
    }
    auto size = fs::file_size(temp, ec);
    if (ec || size == 0) {
        fs::remove(temp, ec);
        throw IoError(path, "falha ao gravar o arquivo");
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignore;
        fs::remove(temp, ignore);
        throw IoError(path, ec.message());
    }
}

void printDocument(const Document& doc, QPrinter& printer, int fromPage, int toPage) {
    detail::requireGuiApplication();
    if (doc.empty()) throw Error("O relatório não tem páginas para imprimir.");
    // Without a printer Qt turns the printer into a PDF writer without a file: no printer.
    if (printer.printerName().isEmpty() &&
        (printer.outputFormat() == QPrinter::NativeFormat || printer.outputFileName().isEmpty()))
        throw Error("Nenhuma impressora instalada.");
    int first = fromPage > 0 ? fromPage - 1 : 0;
    int last = toPage > 0 ? std::min(toPage, doc.pageCount()) - 1 : doc.pageCount() - 1;
    if (first > last) throw Error(fmt::format("Intervalo de páginas inválido: {} a {}.", fromPage, toPage));
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(doc.pages[static_cast<std::size_t>(first)]));
    printer.setDocName(QString::fromStdString(doc.title));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(fmt::format("Não foi possível iniciar a impressão na impressora {}.",
                                printer.printerName().toStdString()));
    try {
        drawPages(doc, printer, painter, first, last, printer.resolution(),
                  printer.printerName().toStdString());
    } catch (...) {
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw Error(fmt::format("Falha na impressão na impressora {}.", printer.printerName().toStdString()));
}

// ---------------------------------------------------------------- Report::print

namespace {
std::function<void(const Document&, Report&)>& previewHandler() {
    static std::function<void(const Document&, Report&)> h;
    return h;
}
} // namespace

void Report::setPreviewHandler(std::function<void(const Document&, Report&)> handler) {
    previewHandler() = std::move(handler);
}

bool Report::print() {
    switch (deviceType) {
    case DeviceType::PdfFile: {
        if (outputFile.empty()) throw Error("Nome do arquivo PDF não informado.");
        Document doc = generate();
        writePdf(doc, outputFile);
        return true;
    }
    case DeviceType::Printer: {
        detail::requireGuiApplication();
        QPrinter printer(QPrinter::HighResolution);
        int from = 0, to = 0;
        if (showPrintDialog && printDialog) {
            if (!printDialog(printer)) return false;
            from = printer.fromPage();
            to = printer.toPage();
        }
        Document doc = generate();
        printDocument(doc, printer, from, to);
        return true;
    }
    case DeviceType::Screen: {
        auto& h = previewHandler();
        if (!h) throw Error("Nenhuma janela de visualização registrada para relatórios.");
        Document doc = generate();
        h(doc, *this);
        return true;
    }
    }
    return false;
}

} // namespace platform::report
