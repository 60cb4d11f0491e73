#pragma once
// The laid-out report: pages holding every text, line, shape and image at its place in
// millimetres, with the band and the element it came from. Devices draw it; tests read it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

namespace platform::report {

enum class Align { Left, Center, Right };

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    Summary,
    PageFooter
};
const char* bandKindName(BandKind k);

using Color = std::uint32_t; // 0xRRGGBB
constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kSilver = 0xC0C0C0;

struct Font {
    std::string family = "Verdana"; // falls back to Tahoma, Arial, DejaVu Sans
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

struct RectMm {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

enum class ItemKind { Text, Line, Rect, Ellipse, Image };

struct Item {
    ItemKind kind = ItemKind::Text;
    BandKind bandKind = BandKind::Detail;
    std::string band;    // name of the band
    std::string element; // name of the element
    RectMm rect;         // on the page, from its top-left corner
    std::string text;    // Text: one line, or the whole text of a fixed box
    Font font;
    Align align = Align::Left;
    Color color = kBlack; // text or pen
    Color fill = kWhite;  // Rect / Ellipse / text background
    bool filled = false;
    double penWidth = 0.2;   // mm
    int image = -1;          // Image: index into Document::images
    bool keepAspect = false; // Image
};

struct Page {
    int number = 0; // 1-based, within the report
    double width = 210, height = 297;
    std::vector<Item> items;
};

class Document {
public:
    std::string title;
    std::vector<Page> pages;
    std::vector<QImage> images; // each picture once, however many pages show it

    int pageCount() const { return static_cast<int>(pages.size()); }
    bool empty() const { return pages.empty(); }

    struct Hit {
        int page; // 1-based
        const Item* item;
    };
    // Text items whose text equals `text` (exactly), in page order.
    std::vector<Hit> find(std::string_view text) const;
    // Text items whose text contains `part`.
    std::vector<Hit> findContaining(std::string_view part) const;
    // The text items of one page (1-based) in reading order (top to bottom, left to right).
    std::vector<const Item*> texts(int page) const;
    // Those texts joined by blanks within a line and line breaks between lines.
    std::string pageText(int page) const;
    // Number of items on every page (a measure of the model's size).
    std::size_t itemCount() const;
};

} // namespace platform::report
