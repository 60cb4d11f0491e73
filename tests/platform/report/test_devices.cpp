#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <QPrinter>
#include <QPrinterInfo>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/report/devices.h"
#include "platform/report/report.h"
#include "tests/support/filereaders.h"
#include "tests/support/tempdir.h"

using namespace platform;
using namespace platform::report;
namespace fs = std::filesystem;

namespace {

using testsupport::pdfText;
std::string run(const std::string& cmd) {
    return testsupport::commandOutput(cmd);
}

using TempDir = testsupport::TempDir;

struct Fixture {
    MemoryPipeline rows{{{"ESPECIE", ColumnType::String}, {"VALOR", ColumnType::Float}}};
    Report report;
    Fixture(int n = 80) {
        for (int i = 0; i < n; ++i)
            rows.addRow({fmt::format("Espécie nº {}", i), i * 1.5});
        report.title = "Relação Inconsistências Contabilização";
        report.setPipeline(&rows);
        report.pageHeader(10).addSysData("t", SysDataKind::ReportTitle, 0, 0, 190, 6).align = Align::Right;
        report.pageFooter(8).addSysData("p", SysDataKind::PageNofM, 0, 0, 190, 4).align = Align::Right;
        Band& d = report.mainSection().detail(5);
        d.addField("e", "ESPECIE", 0, 0, 60, 4);
        d.addField("v", "VALOR", 70, 0, 30, 4, "#,0.00").align = Align::Right;
        d.addLine("l", LineKind::Horizontal, 0, 4.8, 190);
    }
};

} // namespace

TEST(ReportDevices, PdfShowsTheTextsWithAccentsAndPageCounts) {
    TempDir dir;
    Fixture fx;
    Document doc = fx.report.generate();
    ASSERT_GE(doc.pageCount(), 2);
    fs::path pdf = dir.path() / "relatório.pdf";
    writePdf(doc, pdf.string());
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(pdf.string() + ".tmp"));
    std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Relação Inconsistências Contabilização"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("Espécie nº 79"), std::string::npos);
    EXPECT_NE(text.find("118,50"), std::string::npos);
    EXPECT_NE(text.find(fmt::format("Página {0} de {0}", doc.pageCount())), std::string::npos);
}

TEST(ReportDevices, PdfFailuresRaiseAndLeaveTheEarlierFile) {
    TempDir dir;
    Fixture fx;
    Document doc = fx.report.generate();
    EXPECT_THROW(writePdf(doc, (dir.path() / "nao_existe" / "x.pdf").string()), IoError);
    EXPECT_FALSE(fs::exists(dir.path() / "nao_existe"));

    fs::path old = dir.path() / "antigo.pdf";
    std::ofstream(old) << "conteudo anterior";
    EXPECT_THROW(writePdf(Document{}, old.string()), Error); // nothing to write
    std::ifstream in(old);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "conteudo anterior");
}

TEST(ReportDevices, ReportPrintDispatchesOnItsDevice) {
    TempDir dir;
    Fixture fx(3);
    fx.report.deviceType = DeviceType::PdfFile;
    fx.report.outputFile = (dir.path() / "saida.pdf").string();
    EXPECT_TRUE(fx.report.print());
    EXPECT_NE(pdfText(fx.report.outputFile).find("Espécie nº 2"), std::string::npos);

    fx.report.deviceType = DeviceType::Screen;
    Report::setPreviewHandler(nullptr);
    EXPECT_THROW(fx.report.print(), Error);
    int pages = 0;
    Report::setPreviewHandler([&](const Document& d, Report&) { pages = d.pageCount(); });
    EXPECT_TRUE(fx.report.print());
    EXPECT_EQ(pages, 1);
    Report::setPreviewHandler(nullptr);

    // the print dialog answered Cancel: nothing printed
    fx.report.deviceType = DeviceType::Printer;
    fx.report.showPrintDialog = true;
    fx.report.printDialog = [](QPrinter&) { return false; };
    EXPECT_FALSE(fx.report.print());
}

TEST(ReportDevices, PrinterDeviceDrawsTheChosenPages) {
    TempDir dir;
    Fixture fx;
    Document doc = fx.report.generate();
    ASSERT_GE(doc.pageCount(), 2);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    fs::path out = dir.path() / "impressora.pdf";
    printer.setOutputFileName(QString::fromStdString(out.string()));
    printDocument(doc, printer, 2, 2);
    std::string text = pdfText(out);
    EXPECT_NE(text.find(fmt::format("Página 2 de {}", doc.pageCount())), std::string::npos);
    EXPECT_EQ(text.find("Página 1 de"), std::string::npos);
    EXPECT_THROW(printDocument(Document{}, printer), Error);
    EXPECT_THROW(printDocument(doc, printer, 3, 2), Error);
}

TEST(ReportDevices, ScreenPagesAreImagesOfThePage) {
    Fixture fx(3);
    Document doc = fx.report.generate();
    QImage img = renderPageImage(doc, 0, 96);
    EXPECT_EQ(img.width(), 794); // A4 at 96 dpi
    EXPECT_EQ(img.height(), 1123);
    int dark = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
    EXPECT_THROW(renderPageImage(doc, 1), Error);
}

TEST(ReportDevices, PaperAndOrientationReachTheModelAndThePdf) {
    struct Case {
        PaperSize paper;
        Orientation orientation;
        double width, height;
        const char* pdfSize;
    } cases[] = {
        {PaperSize::A4, Orientation::Portrait, 210, 297, "595 x 842 pts"},
        {PaperSize::A4, Orientation::Landscape, 297, 210, "842 x 595 pts"},
        {PaperSize::Letter, Orientation::Portrait, 215.9, 279.4, "612 x 792 pts"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        Fixture fx(2);
        fx.report.page.paper = c.paper;
        fx.report.page.orientation = c.orientation;
        Document doc = fx.report.generate();
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_DOUBLE_EQ(doc.pages[0].width, c.width);
        EXPECT_DOUBLE_EQ(doc.pages[0].height, c.height);
        fs::path pdf = dir.path() / "papel.pdf";
        writePdf(doc, pdf.string());
        std::string info = run(fmt::format("pdfinfo '{}' 2>/dev/null", pdf.string()));
        EXPECT_NE(info.find(c.pdfSize), std::string::npos) << info;
    }
}

TEST(ReportDevices, PrinterDeviceWithoutAPrinterSaysSo) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    Fixture fx(2);
    fx.report.deviceType = DeviceType::Printer;
    fx.report.showPrintDialog = false;
    try {
        fx.report.print();
        FAIL() << "printed without a printer";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Nenhuma impressora instalada.");
    }
}

TEST(ReportDevices, DrawingFollowsTheLayoutAtEveryResolution) {
    MemoryPipeline none({{"X", ColumnType::String}});
    Report r;
    r.setPipeline(&none);
    Band& t = r.titleBand(40);
    Element& text = t.addText("texto", "Documento sem inscrição estadual do destinatário", 20, 5, 10, 5);
    text.autoSize = true; // as wide as the layout measured it
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    t.addImage("logo", blue, 20, 15, 20, 10);
    Element& box = t.addShape("caixa", ShapeKind::Rectangle, 60, 15, 20, 10);
    box.filled = true;
    box.background = 0xFF0000;
    Document doc = r.generate();
    const Item& it = *doc.find("Documento sem inscrição estadual do destinatário")[0].item;
    for (double dpi : {72.0, 96.0, 150.0, 300.0}) {
        QImage img = renderPageImage(doc, 0, dpi);
        const double k = dpi / 25.4;
        // ink of the text: from its left edge to near its measured right edge, never beyond
        int minX = img.width(), maxX = -1;
        for (int y = static_cast<int>(it.rect.y * k); y < static_cast<int>(it.rect.bottom() * k); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 160) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        EXPECT_NEAR(minX / k, it.rect.x, 1.0) << dpi;
        EXPECT_LE(maxX / k, it.rect.right() + 0.5) << dpi;
        EXPECT_GE(maxX / k, it.rect.right() - 1.5) << dpi;
        // the picture and the filled shape where the layout put them
        EXPECT_EQ(img.pixel(static_cast<int>((10 + 30) * k), static_cast<int>((10 + 20) * k)),
                  qRgb(0, 0, 255))
            << dpi;
        EXPECT_EQ(img.pixel(static_cast<int>((10 + 70) * k), static_cast<int>((10 + 20) * k)),
                  qRgb(255, 0, 0))
            << dpi;
        EXPECT_EQ(img.pixel(static_cast<int>((10 + 50) * k), static_cast<int>((10 + 20) * k)),
                  qRgb(255, 255, 255))
            << dpi;
    }
}

TEST(ReportDevices, TextsWiderThanTheirBoxAreCutAtTheBox) {
    MemoryPipeline none({{"X", ColumnType::String}});
    Report r;
    r.setPipeline(&none);
    Band& t = r.titleBand(20);
    t.addText("longo", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 20, 5, 15, 5);
    Document doc = r.generate();
    EXPECT_EQ(doc.find("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW").size(),
              1u); // the model keeps the whole text
    const double dpi = 150, k = dpi / 25.4;
    QImage img = renderPageImage(doc, 0, dpi);
    int maxX = -1;
    for (int y = static_cast<int>(15 * k); y < static_cast<int>(20 * k); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) maxX = std::max(maxX, x);
    EXPECT_GT(maxX / k, 10 + 20 + 14);
    EXPECT_LE(maxX / k, 10 + 20 + 15 + 0.6);
}
