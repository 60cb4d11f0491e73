#include <gtest/gtest.h>

#include <cmath>

#include "platform/report/listing.h"

using namespace platform;
using namespace platform::report;

namespace {

MemoryPipeline data() {
    MemoryPipeline p(
        {{"CODIGO", ColumnType::Integer}, {"NOME", ColumnType::String}, {"VALOR", ColumnType::Float}});
    p.addRow({1, "Cliente Açaí", 10.5});
    return p;
}

double leftPx(const Element& e) {
    return std::round(e.left / kMmPerPixel);
}

} // namespace

TEST(ReportListing, ColumnsPlacedTurnedToLandscapeOrDropped) {
    struct Case {
        std::vector<int> widths;
        bool landscape;
        std::vector<double> lefts; // header label positions of the columns kept
        int placed;
    } cases[] = {
        {{100, 200, 300}, false, {1, 111, 321}, 3},     // fits portrait
        {{300, 300, 200}, true, {1, 311, 621}, 3},      // third column turns the page
        {{300, 300, 500, 200}, true, {1, 311, 621}, 3}, // 500 dropped even in landscape
        {{600, 600, 300}, true, {1, 611}, 2},           // a later narrower one takes the spot
        {{1100}, true, {}, 0},                          // wider than landscape
    };
    for (const auto& c : cases) {
        MemoryPipeline p = data();
        Listing l;
        std::vector<ListingColumn> cols;
        for (int w : c.widths)
            cols.push_back({"Col", "NOME", w, true, ColumnType::String});
        EXPECT_EQ(l.create(ListingSource::DataGrid, cols, &p), c.placed);
        EXPECT_EQ(l.report().page.orientation == Orientation::Landscape, c.landscape);
        std::vector<double> lefts;
        for (const auto& e : l.columnHeader().elements())
            lefts.push_back(leftPx(*e));
        EXPECT_EQ(lefts, c.lefts);
        ASSERT_EQ(l.detail().elements().size(), c.lefts.size());
        for (size_t i = 0; i < c.lefts.size(); ++i)
            EXPECT_EQ(leftPx(*l.detail().elements()[i]), c.lefts[i]);
        // the footer's emission and page fields move with the landscape page
        EXPECT_EQ(leftPx(l.report().element("QRLabel6")), c.landscape ? 612 + 328 : 612);
    }
}

TEST(ReportListing, AlignmentAndVisibilityFollowTheGridKind) {
    struct Case {
        ListingSource source;
        ColumnType type;
        bool right;
    } cases[] = {
        {ListingSource::DataGrid, ColumnType::String, false},
        {ListingSource::TableView, ColumnType::String, true},
        {ListingSource::DataGrid, ColumnType::Float, true},
        {ListingSource::DataGrid, ColumnType::DateTime, false},
        {ListingSource::BandedView, ColumnType::DateTime, true},
        {ListingSource::DataGrid, ColumnType::Boolean, false},
        {ListingSource::DataGrid, ColumnType::Largeint, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listingRightAligned(c.source, c.type), c.right);

    std::vector<ListingColumn> cols = {{"Código", "CODIGO", 60, true, ColumnType::Integer},
                                       {"Nome", "NOME", 200, false, ColumnType::String}};
    MemoryPipeline p1 = data(), p2 = data();
    Listing banded, table;
    EXPECT_EQ(banded.create(ListingSource::BandedView, cols, &p1), 1); // hidden column left out
    EXPECT_EQ(table.create(ListingSource::TableView, cols, &p2), 2);   // printed in a plain view
}

TEST(ReportListing, PrintsFrameTitleRowsAndAnEmptyLogoArea) {
    MemoryPipeline p = data();
    Listing l;
    l.create(ListingSource::DataGrid,
             {{"Código", "CODIGO", 60, true, ColumnType::Integer},
              {"Nome", "NOME", 200, true, ColumnType::String}},
             &p);
    l.setTitle("Cadastro de Clientes");
    l.setFooterCaption("OBRIX ERP");
    l.report().printDateTime = DateTime::fromCivil(2026, 12, 15, 10, 0, 0);
    Document doc = l.report().generate();
    ASSERT_EQ(doc.pageCount(), 1);
    auto title = doc.find("Cadastro de Clientes");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0].item->rect.right(), 200, 1e-6); // right-justified against the band edge
    EXPECT_EQ(doc.find("Cliente Açaí").size(), 1u);
    EXPECT_EQ(doc.find("Código")[0].item->font.bold, true);
    EXPECT_EQ(doc.find("15/12/2026 10:00:00").size(), 1u);
    EXPECT_EQ(doc.find("OBRIX ERP").size(), 1u);
    for (const auto& it : doc.pages[0].items)
        EXPECT_NE(it.kind, ItemKind::Image); // no logo: empty area

    Listing withLogo;
    QImage logo(145, 47, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    withLogo.setLogo(logo);
    Document d2 = withLogo.report().generate(); // no data set: an empty listing
    ASSERT_EQ(d2.pageCount(), 1);
    EXPECT_EQ(d2.images.size(), 1u);
}
