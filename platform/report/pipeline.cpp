#include "platform/report/pipeline.h"

#include <fmt/format.h>

#include "platform/core/errors.h"

namespace platform::report {

bool isIntegerType(ColumnType t) {
    return t == ColumnType::Smallint || t == ColumnType::Integer || t == ColumnType::Word ||
           t == ColumnType::Largeint;
}
bool isFloatType(ColumnType t) {
    return t == ColumnType::Float || t == ColumnType::Currency || t == ColumnType::BCD;
}
bool isDateType(ColumnType t) {
    return t == ColumnType::Date || t == ColumnType::Time || t == ColumnType::DateTime;
}

namespace {
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}
} // namespace

int DataPipeline::indexOf(std::string_view name) const {
    const auto& f = fields();
    for (std::size_t i = 0; i < f.size(); ++i)
        if (sameName(f[i].name, name)) return static_cast<int>(i);
    return -1;
}

int DataPipeline::fieldIndex(std::string_view name) const {
    int i = indexOf(name);
    if (i < 0) throw Error(fmt::format("Campo '{}' não encontrado.", name));
    return i;
}

void MemoryPipeline::setFields(std::vector<FieldDef> fields) {
    fields_ = std::move(fields);
    rows_.clear();
    pos_ = 0;
}

void MemoryPipeline::addRow(std::vector<Variant> row) {
    if (row.size() != fields_.size())
        throw Error(fmt::format("Linha com {} valores para {} campos.", row.size(), fields_.size()));
    rows_.push_back(std::move(row));
}

void MemoryPipeline::clear() {
    rows_.clear();
    pos_ = 0;
}

void MemoryPipeline::next() {
    if (pos_ < rows_.size()) ++pos_;
}

Variant MemoryPipeline::value(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= fields_.size())
        throw Error(fmt::format("Campo de índice {} fora da faixa.", index));
    if (rows_.empty()) return {};
    std::size_t r = pos_ < rows_.size() ? pos_ : rows_.size() - 1;
    return rows_[r][static_cast<std::size_t>(index)];
}

} // namespace platform::report
