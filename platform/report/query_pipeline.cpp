#include "platform/report/query_pipeline.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace platform::report {

namespace {
ColumnType mapType(db::FieldType t) {
    switch (t) {
    case db::FieldType::String:
        return ColumnType::String;
    case db::FieldType::Memo:
        return ColumnType::Memo;
    case db::FieldType::Integer:
        return ColumnType::Largeint;
    case db::FieldType::Float:
        return ColumnType::Float;
    case db::FieldType::DateTime:
        return ColumnType::DateTime;
    case db::FieldType::Boolean:
        return ColumnType::Boolean;
    default:
        return ColumnType::Unknown;
    }
}
} // namespace

QueryPipeline::QueryPipeline(db::Query& query) : query_(&query) {}

void QueryPipeline::loadFields() const {
    if (!query_->active()) query_->open();
    fields_.clear();
    for (int i = 0; i < query_->fieldCount(); ++i) {
        db::Field& f = query_->fields(i);
        fields_.emplace_back(f.fieldName(), mapType(f.dataType()), f.displayLabel(), f.displayFormat());
    }
    loaded_ = true;
}

const std::vector<FieldDef>& QueryPipeline::fields() const {
    if (!loaded_) loadFields();
    return fields_;
}

void QueryPipeline::first() {
    if (!query_->active()) query_->open();
    loadFields();
    query_->first();
}

void QueryPipeline::next() {
    query_->next();
}

bool QueryPipeline::eof() const {
    return !query_->active() || query_->eof();
}

Variant QueryPipeline::value(int index) const {
    if (index < 0 || index >= static_cast<int>(fields().size()))
        throw Error(fmt::format("Campo de índice {} fora da faixa.", index));
    if (!query_->active() || query_->isEmpty()) return {};
    return query_->fields(index).value();
}

} // namespace platform::report
