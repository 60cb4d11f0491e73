#pragma once
// Spreadsheet files (.xlsx, or the binary .xls) with typed cells: a text stays text (a CNPJ "00123456000199"
// or a CFOP "5102" keeps its zeros), numbers are numbers and dates are dates, each with
// its display format; column widths; bold headers; several sheets.
//
// Rows are handed to the file as they are written (constant memory), so an export of a
// large query keeps memory flat; rows must therefore be written top to bottom, and
// writing into a row above the last one written raises an error instead of losing it.
// The file appears under its name only when close() succeeds.
//
// Both formats take the same cells; a .xls sheet holds at most 65,536 rows and 256
// columns, and a cell beyond them raises XlsLimitError (never a silently cut export).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/variant.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform::report {
class DataPipeline;
}

namespace platform::office {

namespace detail {
class XlsBook;
}

enum class SpreadsheetFormat { Xlsx, Xls };

// The format a file name asks for: .xls (in any case) is the binary format, anything else .xlsx.
SpreadsheetFormat formatOfFile(const std::string& path);

// A cell past the last row or column of a .xls sheet.
class XlsLimitError : public Error {
public:
    XlsLimitError();
};

// Excel's serial day number of a date (day 1 = 1900-01-01, the fraction is the time).
double excelSerial(DateTime d);

class Workbook;

class Sheet {
public:
    const std::string& name() const { return name_; }

    void writeText(int row, int col, std::string_view text, bool bold = false);
    void writeNumber(int row, int col, double value, std::string_view numberFormat = {}, bool bold = false);
    // Dates as dates: the serial number with a date format ("dd/mm/yyyy", "dd/mm/yyyy hh:mm").
    void writeDate(int row, int col, DateTime value, std::string_view dateFormat = "dd/mm/yyyy");
    void writeBoolean(int row, int col, bool value);
    // By the value's type: texts as text (never read as numbers), numbers as numbers,
    // dates as dates (`format` as their display format), Null leaves the cell empty.
    void write(int row, int col, const Variant& value, std::string_view format = {});
    // A bold header row from column 0.
    void writeHeader(int row, const std::vector<std::string>& captions);
    // Width in characters of the default font.
    void setColumnWidth(int col, double width);

    int lastRow() const { return lastRow_; } // -1 before the first write

private:
    friend class Workbook;
    Sheet(Workbook& wb, lxw_worksheet* ws, int index, std::string name)
        : wb_(&wb), ws_(ws), index_(index), name_(std::move(name)) {}
    void check(int err, int row, int col);
    // Checks the cell against the order of rows and, for .xls, the sheet's limits; true for .xls.
    bool prepare(int row, int col);
    void written(int row);
    Workbook* wb_;
    lxw_worksheet* ws_; // null for .xls
    int index_;
    std::string name_;
    int lastRow_ = -1;
};

class Workbook {
public:
    // The format follows the file name (formatOfFile). Raises platform::IoError when the
    // temporary file beside `path` cannot be made.
    explicit Workbook(std::string path);
    Workbook(std::string path, SpreadsheetFormat format);
    ~Workbook(); // without close(): nothing is written under `path`
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Sheet names: at most 31 characters, none of []:*?/\, unique; else platform::Error.
    Sheet& addSheet(const std::string& name);
    Sheet& sheet(int index) { return *sheets_.at(static_cast<std::size_t>(index)); }
    int sheetCount() const { return static_cast<int>(sheets_.size()); }

    // Writes the file and renames it over `path`. Raises platform::IoError.
    void close();
    const std::string& path() const { return path_; }
    SpreadsheetFormat spreadsheetFormat() const { return format_; }

private:
    friend class Sheet;
    lxw_format* format(std::string_view numberFormat, bool bold);
    void validateXlsSheetName(const std::string& name) const;
    std::string path_, tempPath_;
    SpreadsheetFormat format_;
    lxw_workbook* wb_ = nullptr;
    std::unique_ptr<detail::XlsBook> xls_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::map<std::pair<std::string, bool>, lxw_format*> formats_;
    bool closed_ = false;
};

// Writes a pipeline's rows into a sheet from `startRow`: a bold row of the fields' labels,
// then one row per record, typed by the field's type (floats and integers as numbers, dates
// as dates, anything else as text); column widths follow the longest text. Returns the
// number of records written.
long long writeRows(Sheet& sheet, report::DataPipeline& rows, int startRow = 0);

} // namespace platform::office
