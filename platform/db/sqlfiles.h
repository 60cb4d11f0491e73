#pragma once
// The module's statements live in .sql files, one statement a file, in the ERP's Oracle
// dialect, beside the module that runs them (assessment/sql/, efd/sql/018/, ...).
// The build embeds a module's files into a catalog (cmake: obx_embed_sql), looked up by the
// file's path below the folder without ".sql": "lista/empresas", "018/C100".
//
//     OBX_SQL_CATALOG(assessment);               // declares assessmentSql()
//     q.sql.setText(assessmentSql().text("lista/empresas"));
//
// A reviewer reads, diffs and runs the same files in orasql; a test translates every
// statement of each catalog, so a construct the layer refuses fails the suite at once.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::db {

class SqlCatalog {
public:
    struct Entry {
        std::string_view name; // path below the catalog's folder, without ".sql"
        std::string_view text;
    };
    SqlCatalog(std::string module, std::vector<Entry> entries);

    const std::string& module() const { return module_; }
    // The statement of a file, trailing blanks and a closing line "/" removed. Raises
    // platform::Error naming the catalog and the file when there is none of that name.
    [[nodiscard]] std::string text(std::string_view name) const;
    [[nodiscard]] bool contains(std::string_view name) const;
    // Every file's name, in name order.
    [[nodiscard]] std::vector<std::string> names() const;

private:
    std::string module_;
    std::vector<Entry> entries_; // sorted by name
};

} // namespace platform::db

// Declares the accessor of a catalog embedded by obx_embed_sql(... NAME module).
#define OBX_SQL_CATALOG(module) const ::platform::db::SqlCatalog& module##Sql()
