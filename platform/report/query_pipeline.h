#pragma once
// A report or export pipeline over a query of the database layer: the query's fields
// (name, type, display label and format) and its rows, read as the query walks them.
#include <vector>

#include "platform/report/pipeline.h"

namespace platform::db {
class Query;
}

namespace platform::report {

class QueryPipeline : public DataPipeline {
public:
    // The query stays the caller's; first() opens it when it is closed.
    explicit QueryPipeline(db::Query& query);

    const std::vector<FieldDef>& fields() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    Variant value(int index) const override; // Null for an empty query

    db::Query& query() const { return *query_; }

private:
    void loadFields() const;
    db::Query* query_;
    mutable std::vector<FieldDef> fields_;
    mutable bool loaded_ = false;
};

} // namespace platform::report
