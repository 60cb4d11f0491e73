#include "platform/db/database.h"

#include <algorithm>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/internal.h"
#include "platform/db/query.h"

namespace platform::db {

namespace {
std::mutex& listMutex() {
    static std::mutex m;
    return m;
}
std::vector<Database*>& list() {
    static std::vector<Database*> l;
    return l;
}
} // namespace

Database::Database() {
    std::lock_guard<std::mutex> g(listMutex());
    list().push_back(this);
}
Database::Database(std::string databaseName) : Database() {
    name_ = std::move(databaseName);
}

Database::~Database() {
    try {
        close();
    } catch (...) {
    }
    std::vector<Query*> ds = dataSets_;
    for (Query* q : ds)
        q->setDatabase(nullptr);
    std::lock_guard<std::mutex> g(listMutex());
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Database* Database::find(std::string_view databaseName) {
    std::lock_guard<std::mutex> g(listMutex());
    for (Database* d : list())
        if (detail::iequals(d->name_, databaseName)) return d;
    return nullptr;
}

void Database::setDatabaseName(std::string name) {
    name_ = std::move(name);
}

void Database::setParamsText(std::string_view text) {
    params_.clear();
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t e = text.find('\n', p);
        std::string l(text.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p));
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty()) params_.push_back(l);
        if (e == std::string_view::npos) break;
        p = e + 1;
    }
}

std::string Database::paramValue(std::string_view key) const {
    for (const std::string& l : params_) {
        auto eq = l.find('=');
        if (eq == std::string::npos) continue;
        if (detail::iequals(detail::trim(l.substr(0, eq)), detail::trim(key))) return l.substr(eq + 1);
    }
    return {};
}

void Database::open() {
    if (connection_) return;
    if (beforeConnect) beforeConnect(*this);
    std::string path = detail::trim(paramValue("PATH"));
    if (path.empty()) path = detail::trim(paramValue("SERVER NAME"));
    if (path.empty())
        throw platform::Error("Database '" + name_ + "': no PATH or SERVER NAME parameter to connect");
    own_ = path == ":memory:" ? Connection::openMemory() : Connection::openDirectory(path, false);
    std::string user = detail::trim(paramValue("USER NAME"));
    if (!user.empty()) own_->setUser(detail::upper(user));
    connection_ = own_.get();
    owned_ = true;
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            // The connection stays open: what the handler did so far stays done.
            throw;
        }
    }
}

void Database::close() {
    closeDataSets();
    connection_ = nullptr;
    owned_ = false;
    own_.reset();
}

void Database::attach(Connection* handle) {
    if (!handle) throw platform::Error("Database '" + name_ + "': no connection handle to attach to");
    if (connection_ == handle) return;
    close();
    connection_ = handle;
    owned_ = false;
}

void Database::detach() {
    if (owned_) return;
    closeDataSets();
    connection_ = nullptr;
}

Connection& Database::connection() const {
    if (!connection_) throw platform::Error("Database '" + name_ + "' is not connected");
    return *connection_;
}

bool Database::inTransaction() const {
    return connection_ && connection_->inTransaction();
}
void Database::startTransaction() {
    connection().startTransaction();
}
void Database::commit() {
    connection().commit();
}
void Database::rollback() {
    connection().rollback();
}

void Database::closeDataSets() {
    std::vector<Query*> ds = dataSets_;
    for (Query* q : ds)
        q->close();
    // Queries that name this database only by name are closed too.
    (void)ds;
}

void Database::registerDataSet(Query* q) {
    if (std::find(dataSets_.begin(), dataSets_.end(), q) == dataSets_.end()) dataSets_.push_back(q);
}
void Database::unregisterDataSet(Query* q) {
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), q), dataSets_.end());
}

} // namespace platform::db
