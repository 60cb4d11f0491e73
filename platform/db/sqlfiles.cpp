#include "platform/db/sqlfiles.h"

#include <algorithm>

#include "platform/core/errors.h"

namespace platform::db {

SqlCatalog::SqlCatalog(std::string module, std::vector<Entry> entries)
    : module_(std::move(module)), entries_(std::move(entries)) {
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

namespace {
const SqlCatalog::Entry* find(const std::vector<SqlCatalog::Entry>& entries, std::string_view name) {
    auto it = std::lower_bound(entries.begin(), entries.end(), name,
                               [](const SqlCatalog::Entry& e, std::string_view n) { return e.name < n; });
    return it != entries.end() && it->name == name ? &*it : nullptr;
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

std::string SqlCatalog::text(std::string_view name) const {
    const Entry* e = find(entries_, name);
    if (!e) throw Error("Comando SQL \"" + std::string(name) + ".sql\" não encontrado em " + module_ + ".");
    std::string_view t = e->text;
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    // A closing "/" on a line of its own ends a statement in a script; it is not part of it.
    if (t.size() >= 2 && t.back() == '/' && (t[t.size() - 2] == '\n' || t[t.size() - 2] == '\r')) {
        t.remove_suffix(1);
        while (!t.empty() && blank(t.back()))
            t.remove_suffix(1);
    }
    return std::string(t);
}

bool SqlCatalog::contains(std::string_view name) const {
    return find(entries_, name) != nullptr;
}

std::vector<std::string> SqlCatalog::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_)
        out.emplace_back(e.name);
    return out;
}

} // namespace platform::db
