#pragma once
// Update statements paired with a query (the toolkit's update object): the texts that write an
// edited, inserted or deleted row back. Parameters ":FIELD" take the row's new value of FIELD,
// ":OLD_FIELD" its old value (names without regard to case). A text that is empty or only a
// comment does nothing, so a cached-update data set can be edited in memory only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/query.h"

namespace platform::db {

class UpdateSql {
public:
    UpdateSql() = default;
    explicit UpdateSql(Query& dataSet) { setDataSet(&dataSet); }
    ~UpdateSql();

    SqlLines& modifySql() { return modify_; }
    SqlLines& insertSql() { return insert_; }
    SqlLines& deleteSql() { return delete_; }
    SqlLines& sql(UpdateKind k);

    // The query whose rows are written; Query::setUpdateObject sets it too.
    void setDataSet(Query* q);
    Query* dataSet() const { return dataSet_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Runs the statement of that kind for the data set's current row (bound from its fields).
    // Returns the number of rows the statement changed (0 for a text that does nothing).
    std::int64_t apply(UpdateKind kind);

    // Runs the statement of that kind with :FIELD bound from `values` and :OLD_FIELD from `old`
    // (both in the data set's field order) and returns the number of rows it changed (0 for a
    // text that does nothing). Used by Query.
    std::int64_t applyRow(UpdateKind kind, const std::vector<Variant>& values,
                          const std::vector<Variant>& old);

    static bool isNoOp(const std::string& sqlText); // empty or only comments/blanks

private:
    friend class Query;
    SqlLines modify_, insert_, delete_;
    Query* dataSet_ = nullptr;
    std::string name_;
};

} // namespace platform::db
