#pragma once
// Data pipelines of the reports and spreadsheet exports: rows of named, typed values
// read one at a time (first / next / eof), as a data set is walked. A pipeline never
// hands over all its rows at once, so a report or an export holds one row at a time.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"

namespace platform::report {

// The type of a report column (named apart from the database layer's platform::db::FieldType).
enum class ColumnType {
    Unknown,
    String,
    Smallint,
    Integer,
    Word,
    Largeint,
    Float,
    Currency,
    BCD,
    Date,
    Time,
    DateTime,
    Boolean,
    Memo
};

bool isIntegerType(ColumnType t); // Smallint, Integer, Word, Largeint
bool isFloatType(ColumnType t);   // Float, Currency, BCD
bool isDateType(ColumnType t);    // Date, Time, DateTime

struct FieldDef {
    FieldDef() = default;
    FieldDef(std::string n, ColumnType t = ColumnType::String, std::string label = {},
             std::string format = {})
        : name(std::move(n)), type(t), displayLabel(std::move(label)), displayFormat(std::move(format)) {}

    std::string name;
    ColumnType type = ColumnType::String;
    std::string displayLabel;  // column title; the name when empty
    std::string displayFormat; // display format of the field (numbers, dates) or edit mask (texts)

    const std::string& label() const { return displayLabel.empty() ? name : displayLabel; }
};

class DataPipeline {
public:
    virtual ~DataPipeline() = default;

    virtual const std::vector<FieldDef>& fields() const = 0;
    virtual void first() = 0; // to the first row; eof() when there is none
    virtual void next() = 0;  // to the next row; past the last one eof() turns true
    virtual bool eof() const = 0;
    // The value of field `index` in the current row. At eof the last row stays current
    // (as a data set does); an empty pipeline gives Null.
    virtual Variant value(int index) const = 0;

    // Index of a field by name, case-insensitive; -1 when there is none.
    int indexOf(std::string_view name) const;
    // Raises platform::Error naming the field when there is none.
    int fieldIndex(std::string_view name) const;
    Variant fieldValue(std::string_view name) const { return value(fieldIndex(name)); }
};

// Rows held in memory (small fixed lists, tests, the rows a window computed itself).
class MemoryPipeline : public DataPipeline {
public:
    MemoryPipeline() = default;
    explicit MemoryPipeline(std::vector<FieldDef> fields) : fields_(std::move(fields)) {}

    void setFields(std::vector<FieldDef> fields);
    // Raises platform::Error when the row has not one value per field.
    void addRow(std::vector<Variant> row);
    void clear();
    std::size_t rowCount() const { return rows_.size(); }

    const std::vector<FieldDef>& fields() const override { return fields_; }
    void first() override { pos_ = 0; }
    void next() override;
    bool eof() const override { return pos_ >= rows_.size(); }
    Variant value(int index) const override;

private:
    std::vector<FieldDef> fields_;
    std::vector<std::vector<Variant>> rows_;
    std::size_t pos_ = 0;
};

} // namespace platform::report
