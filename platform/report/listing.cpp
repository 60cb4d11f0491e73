#include "platform/report/listing.h"

#include <cmath>

#include <fmt/format.h>

namespace platform::report {

bool listingRightAligned(ListingSource source, ColumnType t) {
    bool numeric = t == ColumnType::Smallint || t == ColumnType::Integer || t == ColumnType::Word ||
                   t == ColumnType::Float || t == ColumnType::Currency || t == ColumnType::BCD ||
                   t == ColumnType::Largeint;
    if (source == ListingSource::DataGrid) return numeric;
    return numeric || t == ColumnType::String || t == ColumnType::DateTime;
}

namespace {
constexpr int kLandscapeShiftPx = 328;
const char* const kFooterMovers[] = {"QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"};
} // namespace

PageFrame layOutPageFrame(Report& r, const std::string& name, const PageFrameHeader& geometry) {
    r.name = name;
    r.title = "Visualização";
    r.page = PageSetup{};
    r.page.marginTop = r.page.marginBottom = r.page.marginLeft = r.page.marginRight = 10;
    r.pageHeaderOnFirstPage = true;
    r.pageFooterOnLastPage = true;
    r.printIfEmpty = true;

    Band& header = r.pageHeader(px(geometry.height));
    header.setName("QRBand2");
    Element& title =
        header.addText("QRLabel1", "Título do Relatório", 0, px(geometry.titleTop), px(420), px(22));
    title.font.pointSize = 14;
    title.align = Align::Right;
    title.alignToBand = true;
    header.addImage("QRImage1", QImage(), 0, 0, px(145), px(geometry.logoHeight));
    Element& line =
        header.addLine("QRShape2", LineKind::Horizontal, 0, px(geometry.lineTop), r.page.printableWidth());
    line.alignToBand = true;

    Band& footer = r.pageFooter(px(33));
    footer.setName("QRBand4");
    Element& rodape = footer.addLine("ShapeRodape", LineKind::Horizontal, 0, 0, r.page.printableWidth());
    rodape.alignToBand = true;
    Element& caption = footer.addText("QRLabel4", "", 0, px(8), px(300), px(18));
    caption.font.pointSize = 10;
    footer.addText("QRLabel5", "Emissão:", px(420), px(9), px(50), px(16));
    Element& when = footer.addSysData("QRSysData1", SysDataKind::DateTime, px(472), px(9), px(130), px(16));
    when.displayFormat = "dd/mm/yyyy hh:nn:ss";
    footer.addText("QRLabel6", "Página:", px(612), px(9), px(46), px(16));
    Element& page = footer.addSysData("QRSysData2", SysDataKind::PageNumber, px(658), px(9), px(60), px(16));
    page.align = Align::Right;
    return PageFrame{header, footer, line, rodape, page};
}

Listing::Listing() {
    Report& r = report_;
    PageFrame frame = layOutPageFrame(r, "TF_Listagem5", PageFrameHeader{66, 40, 61, 63});
    frame.headerLine.visible = false; // the listing draws no header line
    frame.footer.frame.top = true;    // it frames the footer's top edge instead of its line shape
    frame.footerLine.visible = false;

    Section& s = r.mainSection();
    s.setPipeline({}); // no data set yet: an empty listing
    columnHeader_ = &s.columnHeader(px(20));
    columnHeader_->setName("ColumnHeaderBand1");
    columnHeader_->transparent = false;
    columnHeader_->background = kSilver;
    detail_ = &s.detail(px(17));
    detail_->setName("DetailBand1");
    detail_->transparent = false;
    detail_->background = kWhite;
}

int Listing::create(ListingSource source, const std::vector<ListingColumn>& columns, DataPipeline* dataSet) {
    if (!dataSet) return 0;
    report_.setPipeline(dataSet, "main");
    report_.mainSection().setPipeline("main");
    int placed = 0;
    for (const ListingColumn& c : columns) {
        if (source == ListingSource::BandedView && !c.visible) continue;
        Align a = listingRightAligned(source, c.type) ? Align::Right : Align::Left;
        if (addColumn(c.caption, c.field, c.width, a)) ++placed;
    }
    return placed;
}

bool Listing::addColumn(const std::string& caption, const std::string& field, int widthPx, Align align) {
    ++columns_;
    double rightPx = std::round(columnHeader_->contentRight() / kMmPerPixel);
    double leftPx = columnHeader_->elements().empty() ? 1 : rightPx + 10;
    std::string labelName = fmt::format("QRLabelColuna{}", columns_);
    std::string fieldName = fmt::format("QRDBTextColuna{}", columns_);
    Element& label = columnHeader_->addText(labelName, caption, px(leftPx), px(2), px(widthPx), px(16));
    label.font.bold = true;
    label.align = align;
    Element& data = detail_->addField(fieldName, field, px(leftPx), px(1), px(widthPx), px(15));
    data.align = align;
    double needPx = leftPx + widthPx;
    if (bandWidthPx() < needPx && report_.page.orientation == Orientation::Portrait) {
        report_.page.orientation = Orientation::Landscape;
        for (const char* n : kFooterMovers)
            if (Element* e = report_.pageFooter().find(n)) e->left += px(kLandscapeShiftPx);
    }
    if (bandWidthPx() < needPx) {
        columnHeader_->remove(labelName);
        detail_->remove(fieldName);
        return false;
    }
    return true;
}

void Listing::setTitle(const std::string& title) {
    report_.element("QRLabel1").text = title;
}

void Listing::setLogo(const QImage& logo) {
    Element& e = report_.element("QRImage1");
    e.image = logo;
}

void Listing::setFooterCaption(const std::string& caption) {
    report_.element("QRLabel4").text = caption;
}

} // namespace platform::report
