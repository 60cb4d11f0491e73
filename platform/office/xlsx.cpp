#include "platform/office/xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <QRegularExpression>
#include <QString>

#include <fmt/format.h>

#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/office/xls.h"
#include "platform/report/pipeline.h"

namespace platform::office {

SpreadsheetFormat formatOfFile(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& ch : ext)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".xls" ? SpreadsheetFormat::Xls : SpreadsheetFormat::Xlsx;
}

XlsLimitError::XlsLimitError()
    : Error("A planilha tem mais linhas ou colunas do que o formato XLS comporta (65.536 linhas e 256 "
            "colunas); "
            "exporte em XLSX.") {}

// Day numbers here start at midnight: 1899-12-30 00:00 is day 2415019, Excel's day 0.
double excelSerial(DateTime d) {
    return d.julian() - DateTime::fromCivil(1899, 12, 30).julian();
}

// ---------------------------------------------------------------- Sheet

void Sheet::check(int err, int row, int col) {
    if (err == LXW_NO_ERROR) {
        lastRow_ = std::max(lastRow_, row);
        return;
    }
    throw Error(fmt::format("Planilha '{}', linha {}, coluna {}: {}", name_, row + 1, col + 1,
                            lxw_strerror(static_cast<lxw_error>(err))));
}

namespace {
void guardRow(int row, int col, int lastRow, const std::string& sheet) {
    if (row < 0 || col < 0)
        throw Error(fmt::format("Planilha '{}': célula inválida ({}, {}).", sheet, row, col));
    if (row < lastRow)
        throw Error(fmt::format("Planilha '{}': a linha {} já foi gravada (as linhas são gravadas em ordem).",
                                sheet, row + 1));
}
} // namespace

bool Sheet::prepare(int row, int col) {
    guardRow(row, col, lastRow_, name_);
    if (!wb_->xls_) return false;
    if (row > detail::kXlsMaxRow || col > detail::kXlsMaxCol) throw XlsLimitError();
    return true;
}

void Sheet::written(int row) {
    lastRow_ = std::max(lastRow_, row);
}

void Sheet::writeText(int row, int col, std::string_view text, bool bold) {
    if (prepare(row, col)) {
        wb_->xls_->text(index_, row, col, text, wb_->xls_->xf({}, bold));
        written(row);
        return;
    }
    std::string s(text);
    check(worksheet_write_string(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), s.c_str(),
                                 bold ? wb_->format({}, true) : nullptr),
          row, col);
}

void Sheet::writeNumber(int row, int col, double value, std::string_view numberFormat, bool bold) {
    if (prepare(row, col)) {
        wb_->xls_->number(index_, row, col, value, wb_->xls_->xf(numberFormat, bold));
        written(row);
        return;
    }
    lxw_format* f = numberFormat.empty() && !bold ? nullptr : wb_->format(numberFormat, bold);
    check(worksheet_write_number(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value, f),
          row, col);
}

void Sheet::writeDate(int row, int col, DateTime value, std::string_view dateFormat) {
    writeNumber(row, col, excelSerial(value), dateFormat.empty() ? "dd/mm/yyyy" : dateFormat);
}

void Sheet::writeBoolean(int row, int col, bool value) {
    if (prepare(row, col)) {
        wb_->xls_->boolean(index_, row, col, value, wb_->xls_->xf({}, false));
        written(row);
        return;
    }
    check(worksheet_write_boolean(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value,
                                  nullptr),
          row, col);
}

void Sheet::write(int row, int col, const Variant& v, std::string_view format) {
    switch (v.type()) {
    case VarType::Null:
        prepare(row, col);
        return;
    case VarType::String:
        writeText(row, col, v.asString());
        return;
    case VarType::Date: {
        DateTime d = v.asDateTime();
        bool hasTime = std::fabs(d.julian() - d.date().julian()) > 1e-9;
        writeDate(row, col, d, !format.empty() ? format : hasTime ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
        return;
    }
    case VarType::Boolean:
        writeBoolean(row, col, v.asBoolean());
        return;
    default:
        writeNumber(row, col, v.asFloat(), format);
        return;
    }
}

void Sheet::writeHeader(int row, const std::vector<std::string>& captions) {
    for (std::size_t c = 0; c < captions.size(); ++c)
        writeText(row, static_cast<int>(c), captions[c], true);
}

void Sheet::setColumnWidth(int col, double width) {
    if (col < 0) throw Error(fmt::format("Planilha '{}': coluna inválida {}.", name_, col));
    if (wb_->xls_) {
        if (col > detail::kXlsMaxCol) throw XlsLimitError();
        wb_->xls_->columnWidth(index_, col, width);
        return;
    }
    lxw_error e =
        worksheet_set_column(ws_, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width, nullptr);
    if (e != LXW_NO_ERROR)
        throw Error(fmt::format("Planilha '{}', coluna {}: {}", name_, col + 1, lxw_strerror(e)));
}

// ---------------------------------------------------------------- Workbook

namespace {
// The complete temporary file takes the target's name; on failure it is dropped.
void renameOver(const std::string& temp, const std::string& target) {
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignore;
        std::filesystem::remove(temp, ignore);
        throw IoError(target, ec.message());
    }
}
} // namespace

// The rules the .xlsx writer applies to sheet names: 1 to 31 characters, none of []:*?/\,
// no apostrophe at either end, unique regardless of case.
void Workbook::validateXlsSheetName(const std::string& name) const {
    const QString q = QString::fromUtf8(name.c_str());
    const char* why = nullptr;
    if (q.isEmpty())
        why = "nome vazio";
    else if (q.size() > 31)
        why = "mais de 31 caracteres";
    else if (q.contains(QRegularExpression(R"([\[\]:*?/\\])")))
        why = "caractere não permitido ([]:*?/\\)";
    else if (q.startsWith('\'') || q.endsWith('\''))
        why = "apóstrofo no início ou no fim";
    else
        for (const auto& s : sheets_)
            if (QString::fromUtf8(s->name().c_str()).compare(q, Qt::CaseInsensitive) == 0)
                why = "nome repetido";
    if (why) throw Error(fmt::format("Nome de planilha inválido '{}': {}", name, why));
}

Workbook::Workbook(std::string path) : Workbook(path, formatOfFile(path)) {}

Workbook::Workbook(std::string path, SpreadsheetFormat format) : path_(std::move(path)), format_(format) {
    tempPath_ = path_ + ".tmp";
    std::error_code ec;
    std::filesystem::remove(tempPath_, ec);
    if (format_ == SpreadsheetFormat::Xls) {
        // Cells wait in anonymous temporary files; the document is written at close().
        xls_ = std::make_unique<detail::XlsBook>();
        return;
    }
    lxw_workbook_options opts{};
    opts.constant_memory = LXW_TRUE;
    opts.tmpdir = nullptr;
    wb_ = workbook_new_opt(tempPath_.c_str(), &opts);
    if (!wb_) throw IoError(path_, "não foi possível criar a planilha");
}

Workbook::~Workbook() {
    if (closed_ || !wb_) return; // .xls: nothing was written under any name yet
    // nothing reaches the target: write the temporary file and drop it
    workbook_close(wb_);
    std::error_code ec;
    std::filesystem::remove(tempPath_, ec);
}

Sheet& Workbook::addSheet(const std::string& name) {
    if (closed_) throw Error("Planilha já fechada.");
    if (xls_) {
        validateXlsSheetName(name);
        sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(*this, nullptr, xls_->addSheet(name), name)));
        return *sheets_.back();
    }
    lxw_error e = workbook_validate_sheet_name(wb_, name.c_str());
    if (e != LXW_NO_ERROR)
        throw Error(fmt::format("Nome de planilha inválido '{}': {}", name, lxw_strerror(e)));
    lxw_worksheet* ws = workbook_add_worksheet(wb_, name.c_str());
    if (!ws) throw Error(fmt::format("Não foi possível criar a planilha '{}'.", name));
    sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(*this, ws, static_cast<int>(sheets_.size()), name)));
    return *sheets_.back();
}

lxw_format* Workbook::format(std::string_view numberFormat, bool bold) {
    auto key = std::make_pair(std::string(numberFormat), bold);
    auto it = formats_.find(key);
    if (it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(wb_);
    if (!numberFormat.empty()) format_set_num_format(f, key.first.c_str());
    if (bold) format_set_bold(f);
    formats_.emplace(key, f);
    return f;
}

void Workbook::close() {
    if (closed_) return;
    closed_ = true;
    std::error_code ec;
    if (xls_) {
        try {
            xls_->write(tempPath_);
        } catch (...) {
            xls_.reset();
            std::filesystem::remove(tempPath_, ec);
            throw;
        }
        xls_.reset();
        renameOver(tempPath_, path_);
        return;
    }
    if (sheets_.empty()) workbook_add_worksheet(wb_, nullptr); // a workbook needs a sheet
    lxw_error e = workbook_close(wb_);
    wb_ = nullptr;
    if (e != LXW_NO_ERROR) {
        std::filesystem::remove(tempPath_, ec);
        throw IoError(path_, lxw_strerror(e));
    }
    renameOver(tempPath_, path_);
}

// ---------------------------------------------------------------- rows of a pipeline

long long writeRows(Sheet& sheet, report::DataPipeline& rows, int startRow) {
    using report::ColumnType;
    const auto& fields = rows.fields();
    std::vector<std::size_t> widths(fields.size(), 0);
    std::vector<std::string> captions;
    for (std::size_t c = 0; c < fields.size(); ++c) {
        captions.push_back(fields[c].label());
        widths[c] = platform::text::length(fields[c].label()) + 3;
    }
    sheet.writeHeader(startRow, captions);
    long long n = 0;
    int row = startRow + 1;
    for (rows.first(); !rows.eof(); rows.next(), ++row, ++n) {
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const report::FieldDef& f = fields[c];
            Variant v = rows.value(static_cast<int>(c));
            int col = static_cast<int>(c);
            if (v.isNull()) continue;
            std::size_t len = 0;
            if (report::isFloatType(f.type) || report::isIntegerType(f.type)) {
                double d = v.asFloat();
                sheet.writeNumber(row, col, d);
                len = floatToText(d).size();
            } else if (report::isDateType(f.type)) {
                DateTime d = v.asDateTime();
                bool hasTime = std::fabs(d.julian() - d.date().julian()) > 1e-9;
                sheet.writeDate(row, col, d, hasTime ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
                len = hasTime ? 19 : 10;
            } else if (f.type == ColumnType::Boolean) {
                sheet.writeBoolean(row, col, v.asBoolean());
                len = 5;
            } else {
                std::string s = v.asString();
                sheet.writeText(row, col, s);
                len = platform::text::length(s);
            }
            widths[c] = std::max(widths[c], len + 2);
        }
    }
    for (std::size_t c = 0; c < widths.size(); ++c)
        sheet.setColumnWidth(static_cast<int>(c), static_cast<double>(std::min<std::size_t>(widths[c], 80)));
    return n;
}

} // namespace platform::office
