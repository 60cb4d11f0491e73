#include "platform/db/updatesql.h"

#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/internal.h"

namespace platform::db {

UpdateSql::~UpdateSql() {
    if (dataSet_ && dataSet_->updateObject() == this) dataSet_->setUpdateObject(nullptr);
}

SqlLines& UpdateSql::sql(UpdateKind k) {
    switch (k) {
    case UpdateKind::Modify:
        return modify_;
    case UpdateKind::Insert:
        return insert_;
    default:
        return delete_;
    }
}

void UpdateSql::setDataSet(Query* q) {
    if (dataSet_ == q) return;
    if (q)
        q->setUpdateObject(this);
    else
        dataSet_ = nullptr;
}

bool UpdateSql::isNoOp(const std::string& sqlText) {
    try {
        for (const Token& t : tokenize(sqlText))
            if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment &&
                !(t.kind == TokenKind::Symbol && t.text == ";"))
                return false;
    } catch (...) {
        return false;
    }
    return true;
}

std::int64_t UpdateSql::applyRow(UpdateKind kind, const std::vector<Variant>& values,
                                 const std::vector<Variant>& old) {
    if (!dataSet_) throw platform::Error("Update object has no data set");
    std::string text = sql(kind).text();
    if (isNoOp(text)) return 0;
    Params params;
    for (const std::string& n : parameterNames(text)) {
        Param& p = params.add(n);
        std::string u = detail::upper(n);
        bool isOld = u.rfind("OLD_", 0) == 0;
        std::string fname = isOld ? n.substr(4) : n;
        Field* f = dataSet_->findField(fname);
        if (!f && isOld) {
            f = dataSet_->findField(n);
            isOld = false;
        }
        if (!f) continue; // left Null
        std::size_t i = static_cast<std::size_t>(f->index());
        const Variant& v =
            isOld ? (i < old.size() ? old[i] : Variant()) : (i < values.size() ? values[i] : Variant());
        p.setValue(v);
        if (f->dataType() == FieldType::Blob) p.setDataType(FieldType::Blob);
    }
    return dataSet_->connection().execute(text, params);
}

std::int64_t UpdateSql::apply(UpdateKind kind) {
    if (!dataSet_) throw platform::Error("Update object has no data set");
    std::vector<Variant> values, old;
    for (int i = 0; i < dataSet_->fieldCount(); ++i) {
        values.push_back(dataSet_->fields(i).value());
        old.push_back(dataSet_->fields(i).oldValue());
    }
    return applyRow(kind, values, old);
}

} // namespace platform::db
