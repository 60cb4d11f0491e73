#pragma once
// Banded reports: title, page header, column header, group header and footer, detail,
// summary and page footer bands holding texts, data fields, memos that stretch, system
// data (page number, page count, printing date), sums, images, lines and shapes, over one
// or more data pipelines. `generate()` lays the report out into a Document (pages in mm);
// the devices (devices.h) draw the Document to a PDF file, a printer or page images.
//
// The rows are read one at a time from the pipelines while the pages are laid out; the
// Document holds the laid-out pages, never a copy of the data.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/core/datetime.h"
#include "platform/core/nls.h"
#include "platform/core/variant.h"
#include "platform/report/document.h"
#include "platform/report/pipeline.h"

class QPrinter;

namespace platform::report {

// Design pixels of the screen (96 per inch) to millimetres.
constexpr double kMmPerPixel = 25.4 / 96.0;
inline double px(double pixels) {
    return pixels * kMmPerPixel;
}

enum class Orientation { Portrait, Landscape };
enum class PaperSize { A4, Letter, Legal, Custom };

struct PageSetup {
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    double customWidth = 210, customHeight = 297; // mm, portrait, for PaperSize::Custom
    double marginTop = 10, marginBottom = 10, marginLeft = 10, marginRight = 10; // mm

    double pageWidth() const; // mm, with the orientation applied
    double pageHeight() const;
    double printableWidth() const { return pageWidth() - marginLeft - marginRight; }
    double printableHeight() const { return pageHeight() - marginTop - marginBottom; }
};

enum class ElementKind { Text, Field, Memo, SysData, Calc, Image, Line, Shape };
enum class SysDataKind { PageNumber, PageCount, PageNofM, Date, Time, DateTime, ReportTitle };
enum class CalcKind { Sum, Count };
enum class ResetScope { Group, Page, Report }; // when a sum starts again from zero
enum class LineKind { Horizontal, Vertical };
enum class ShapeKind { Rectangle, Ellipse };

class Report;
class Band;

// One printable of a band. Positions and sizes are millimetres inside the band.
struct Element {
    ElementKind kind = ElementKind::Text;
    std::string name;
    double left = 0, top = 0, width = 30, height = 4;
    bool visible = true;
    Font font;
    Align align = Align::Left;
    bool alignToBand = false; // the horizontal position follows the band's width and `align`
    bool autoSize = false;    // Text/Field/SysData: the width follows the text
    // Text/Field/Calc: a text wider than its box prints in a smaller font, as large as fits, down
    // to this size in points (0: the font as given, whatever the width).
    double shrinkTo = 0;
    Color color = kBlack;
    bool transparent = true;
    Color background = kWhite;

    std::string text;          // Text: caption; Memo: the text when no field; SysData/Calc: prefix
    std::string pipeline;      // Field/Memo/Calc: empty = the band's own pipeline
    std::string field;         // Field/Memo/Calc: field name (empty for Calc Count)
    std::string displayFormat; // number/date format or edit mask
    bool stretch = false;      // Memo: the height follows the wrapped lines (and with it the band)
    bool wordWrap = true;      // Memo

    SysDataKind sysData = SysDataKind::PageNumber;
    CalcKind calc = CalcKind::Sum;
    ResetScope reset = ResetScope::Group;

    QImage image; // Image (stretched to the box unless keepAspect)
    bool keepAspect = false;
    LineKind line = LineKind::Horizontal;
    ShapeKind shape = ShapeKind::Rectangle;
    double penWidth = 0.2; // mm
    bool filled = false;   // Shape: filled with `background`

    // Called with the text an element is about to print; may change it.
    std::function<void(std::string& text)> onGetText;
};

// Handed to the band events.
struct PrintContext {
    Report& report;
    Band& band;
    int pageNumber;    // absolute page number within this report (1-based)
    double top;        // beforeGenerate: where the band starts on the page (mm); beforePrint: -1
    bool print = true; // set false to leave the band out this time
    // Value of a field of a pipeline (empty name: the band's own pipeline) in the row the
    // band prints (a group footer sees the last row of its group).
    std::function<Variant(const std::string& field, const std::string& pipeline)> value;
};

struct Frame {
    bool top = false, bottom = false, left = false, right = false;
    double penWidth = 0.2;
    Color color = kBlack;
};

class Band {
public:
    Band(BandKind kind, std::string name, double designedHeight) : kind_(kind), name_(std::move(name)) {
        height = designedHeight;
    }
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    double height = 0; // mm, the designed height
    bool visible = true;
    bool transparent = true;
    Color background = kWhite;
    Frame frame;
    // Before the band prints (values not yet read); may change elements or skip the band.
    std::function<void(PrintContext&)> beforePrint;
    // When the band has been given its page and position, before its texts are taken.
    std::function<void(PrintContext&)> beforeGenerate;

    Element& add(Element e);
    Element& addText(std::string name, std::string caption, double left, double top, double width,
                     double height);
    Element& addField(std::string name, std::string field, double left, double top, double width,
                      double height, std::string displayFormat = {});
    Element& addMemo(std::string name, std::string field, double left, double top, double width,
                     double height);
    Element& addSysData(std::string name, SysDataKind kind, double left, double top, double width,
                        double height);
    Element& addCalc(std::string name, CalcKind kind, std::string field, double left, double top,
                     double width, double height, std::string displayFormat = {});
    Element& addImage(std::string name, QImage image, double left, double top, double width, double height);
    Element& addLine(std::string name, LineKind kind, double left, double top, double length);
    Element& addShape(std::string name, ShapeKind kind, double left, double top, double width, double height);

    Element* find(const std::string& name);
    bool remove(const std::string& name); // true when it was there
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    // Right edge of the rightmost element (mm), 0 for an empty band.
    double contentRight() const;

private:
    BandKind kind_;
    std::string name_;
    std::vector<std::unique_ptr<Element>> elements_;
};

// A break on the value of a field: the header opens the group, the footer closes it
// (seeing the group's last row). An empty field never breaks: header and footer print
// once around all the rows of the section.
struct Group {
    std::string name;
    std::string breakField;
    std::unique_ptr<Band> header;
    std::unique_ptr<Band> footer;
    bool newPage = false;       // each group after the first starts on a new page
    bool reprintHeader = false; // the header repeats at the top of a page the group continues on
};

// The rows of one pipeline with their column header, groups and detail band. A report
// prints its sections one after the other.
class Section {
public:
    explicit Section(std::string name, std::string pipeline)
        : name_(std::move(name)), pipeline_(std::move(pipeline)) {}
    const std::string& name() const { return name_; }
    const std::string& pipeline() const { return pipeline_; }
    void setPipeline(std::string pipeline) {
        pipeline_ = std::move(pipeline);
    } // empty: the detail prints once

    Band& detail(double height = 5);
    Band& columnHeader(double height = 5); // at the start and at the top of every page it runs on
    Group& addGroup(std::string name, std::string breakField, double headerHeight = 0,
                    double footerHeight = 0);

    Band* detailBand() const { return detail_.get(); }
    Band* columnHeaderBand() const { return columnHeader_.get(); }
    std::vector<std::unique_ptr<Group>>& groups() { return groups_; }
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

    bool printWhenEmpty = false; // without rows the headers and footers print once (over Null values)

private:
    std::string name_, pipeline_;
    std::unique_ptr<Band> detail_, columnHeader_;
    std::vector<std::unique_ptr<Group>> groups_;
};

enum class DeviceType { Screen, Printer, PdfFile };

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    std::string name;
    std::string title; // document title (PDF metadata, SysData ReportTitle)
    PageSetup page;
    bool pageHeaderOnFirstPage = true;
    bool pageFooterOnLastPage = true;
    bool printIfEmpty = true; // without rows in any section: pages with the frame bands only
    NlsSettings nls = defaultNls();
    std::optional<DateTime> printDateTime; // the printing date; the clock when unset

    // The pipeline the report-level bands read (and the main section's).
    void setPipeline(DataPipeline* pipeline, std::string name = "main");
    // Further pipelines, named for the elements and sections that read them.
    void addPipeline(std::string name, DataPipeline* pipeline);
    DataPipeline* pipeline(const std::string& name) const;
    const std::string& mainPipelineName() const { return mainPipeline_; }

    Band& titleBand(double height = 10);
    Band& pageHeader(double height = 15);
    Band& pageFooter(double height = 10);
    Band& summary(double height = 10);
    Band* titleBandIf() const { return title_.get(); }
    Band* pageHeaderIf() const { return pageHeader_.get(); }
    Band* pageFooterIf() const { return pageFooter_.get(); }
    Band* summaryIf() const { return summary_.get(); }

    // The section over the main pipeline (created on first use).
    Section& mainSection();
    Section& addSection(std::string name, std::string pipeline);
    const std::vector<std::unique_ptr<Section>>& sections() const { return sections_; }

    // An element of any band, by name; nullptr when there is none.
    Element* find(const std::string& name);
    Element& element(const std::string& name); // raises platform::Error when missing

    // Once, before each generation.
    std::function<void(Report&)> beforePrint;

    // Lays the report out. Raises platform::Error on a missing pipeline or field.
    Document generate();

    // Output as the report's device says: PdfFile writes `outputFile`; Printer prints on
    // the default printer (after `printDialog` when showPrintDialog); Screen hands the
    // pages to the preview handler. Returns false when the user cancelled the print dialog.
    DeviceType deviceType = DeviceType::Screen;
    std::string outputFile;
    bool showPrintDialog = true;
    std::function<bool(QPrinter&)> printDialog;
    static void setPreviewHandler(std::function<void(const Document&, Report&)> handler);
    bool print();

private:
    friend class Layouter;
    std::map<std::string, DataPipeline*> pipelines_;
    std::string mainPipeline_ = "main";
    std::unique_ptr<Band> title_, pageHeader_, pageFooter_, summary_;
    std::vector<std::unique_ptr<Section>> sections_;
};

} // namespace platform::report
