#pragma once
// Printed listings built at run time from a grid's columns: the page frame shared by
// printed reports (logo and title in the page header; footer with caption, emission time
// and page number) plus a column-header band and a detail band filled column by column.
// A column that does not fit turns the listing to landscape once; a column that does not
// fit even then is left out.
#include <string>
#include <vector>

#include <QImage>

#include "platform/report/pipeline.h"
#include "platform/report/report.h"

namespace platform::report {

// The page frame shared by printed reports, laid out on `r` (named `name`): A4 portrait,
// 10 mm margins, printed even when empty; page header "QRBand2" with the title "QRLabel1",
// the logo "QRImage1" and the line "QRShape2"; page footer "QRBand4" (33 px) with the line
// "ShapeRodape", the caption "QRLabel4", the emission time "QRLabel5"/"QRSysData1" and the
// page number "QRLabel6"/"QRSysData2". Heights and tops of the header's parts are pixels.
struct PageFrameHeader {
    int height;
    int titleTop;
    int logoHeight;
    int lineTop;
};
struct PageFrame {
    Band& header;
    Band& footer;
    Element& headerLine;
    Element& footerLine;
    Element& pageNumber;
};
PageFrame layOutPageFrame(Report& r, const std::string& name, const PageFrameHeader& header);

// Where the columns come from: they decide which field types print right-justified.
enum class ListingSource { DataGrid, TableView, BandedView };
bool listingRightAligned(ListingSource source, ColumnType type);

struct ListingColumn {
    std::string caption;
    std::string field;
    int width = 64;      // pixels, as in the grid
    bool visible = true; // a hidden column of a banded view is not printed
    ColumnType type = ColumnType::String;
};

class Listing {
public:
    Listing();

    Report& report() { return report_; }
    Band& pageHeader() { return report_.pageHeader(); } // "QRBand2"
    Band& pageFooter() { return report_.pageFooter(); } // "QRBand4"
    Band& columnHeader() { return *columnHeader_; }     // "ColumnHeaderBand1"
    Band& detail() { return *detail_; }                 // "DetailBand1"

    // Builds the listing from a grid's columns over its data set. Without a data set the
    // listing stays empty. Returns the number of columns placed.
    int create(ListingSource source, const std::vector<ListingColumn>& columns, DataPipeline* dataSet);
    // One column (AdicionaColuna): false when it was left out for lack of width.
    bool addColumn(const std::string& caption, const std::string& field, int widthPx, Align align);

    void setTitle(const std::string& title);           // "QRLabel1"
    void setLogo(const QImage& logo);                  // "QRImage1"; a null image leaves the area empty
    void setFooterCaption(const std::string& caption); // "QRLabel4"

private:
    double bandWidthPx() const { return report_.page.printableWidth() / kMmPerPixel; }
    Report report_;
    Band* columnHeader_ = nullptr;
    Band* detail_ = nullptr;
    int columns_ = 0;
};

} // namespace platform::report
