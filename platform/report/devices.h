#pragma once
// Output devices of a laid-out report: PDF file, printer, and page images for the
// preview window (screen). All draw the same Document.
#include <string>

#include <QImage>

#include "platform/report/document.h"

class QPainter;
class QPrinter;

namespace platform::report {

// Draws page `pageIndex` (0-based) on a painter whose device has `dpi` dots per inch,
// with the page's top-left corner at the painter's origin.
void renderPage(const Document& doc, int pageIndex, QPainter& painter, double dpi);

// The screen device: page `pageIndex` (0-based) as an image at `dpi` (96 = 100 %),
// white paper. Raises platform::Error for a page that does not exist.
QImage renderPageImage(const Document& doc, int pageIndex, double dpi = 96);

// The PDF device. Writes to a temporary file beside `path` and renames it over `path`
// only when every page was written, so a failed run leaves an earlier file untouched.
// Raises platform::IoError when the file cannot be written, platform::Error for a
// document without pages.
void writePdf(const Document& doc, const std::string& path, int resolutionDpi = 300);

// The printer device: prints pages fromPage..toPage (1-based, 0 = all; the range of the
// print dialog) on an already set-up printer. Raises platform::Error when there is no
// printer or the printer refuses the job ("Nenhuma impressora instalada.").
void printDocument(const Document& doc, QPrinter& printer, int fromPage = 0, int toPage = 0);

} // namespace platform::report
