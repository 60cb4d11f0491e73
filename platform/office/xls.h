#pragma once
// The binary spreadsheet format (.xls: BIFF8 records in a compound document), behind the
// typed cells of Workbook/Sheet. Internal to the office library.
//
// The shared text table must come before the sheets in the file, so each sheet's cell
// records go to an anonymous temporary file as they are written and the document is put
// together at the end; only the distinct texts stay in memory.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::office::detail {

// The last row and column a .xls sheet holds (65,536 rows, 256 columns).
constexpr int kXlsMaxRow = 65535;
constexpr int kXlsMaxCol = 255;

class XlsBook {
public:
    XlsBook();
    ~XlsBook();
    XlsBook(const XlsBook&) = delete;
    XlsBook& operator=(const XlsBook&) = delete;

    // Returns the sheet's index. The name was validated by the caller.
    int addSheet(const std::string& name);
    // The cell format (XF) of a number format and boldness.
    unsigned xf(std::string_view numberFormat, bool bold);
    // Cells; the caller checked the limits. Texts longer than a cell holds raise.
    void text(int sheet, int row, int col, std::string_view utf8, unsigned xf);
    void number(int sheet, int row, int col, double value, unsigned xf);
    void boolean(int sheet, int row, int col, bool value, unsigned xf);
    void columnWidth(int sheet, int col, double width);
    // Writes the whole document to `path`. Raises platform::IoError.
    void write(const std::string& path);

private:
    struct SheetData;
    SheetData& data(int sheet);
    void cell(SheetData& s, int row, int col);
    std::vector<std::unique_ptr<SheetData>> sheets_;
    std::unordered_map<std::string, std::uint32_t> textIndex_;
    std::vector<const std::string*> texts_; // in order of first use
    std::uint32_t textUses_ = 0;
    std::vector<std::string> formats_;                     // number formats from code 164
    std::map<std::pair<std::string, bool>, unsigned> xfs_; // from XF 19
    std::vector<std::pair<unsigned, unsigned>> extraXfs_;  // font, format code of XF 19...
};

} // namespace platform::office::detail
