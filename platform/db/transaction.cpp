#include "platform/db/transaction.h"

#include <utility>

#include "platform/db/internal.h"

namespace platform::db {

Transaction::Transaction(Connection& connection) {
    connection.startTransaction();
    connection_ = &connection;
}

Transaction::~Transaction() {
    release();
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)) {}

Transaction& Transaction::operator=(Transaction&& other) noexcept {
    if (this != &other) {
        release();
        connection_ = std::exchange(other.connection_, nullptr);
    }
    return *this;
}

void Transaction::commit() {
    if (!connection_) return;
    connection_->commit();
    connection_ = nullptr;
}

void Transaction::rollback() {
    Connection* c = std::exchange(connection_, nullptr);
    if (c) c->rollback();
}

void Transaction::release() noexcept {
    Connection* c = std::exchange(connection_, nullptr);
    if (!c) return;
    try {
        c->rollback();
    } catch (...) {
    }
}

TransactionScope::TransactionScope(Connection& connection) : connection_(connection) {
    if (!connection.inTransaction()) {
        own_.emplace(connection);
        return;
    }
    static unsigned long long next = 0;
    std::string name = "obx_scope_" + std::to_string(++next);
    connection.impl().execRaw("SAVEPOINT " + name);
    savepoint_ = std::move(name);
}

TransactionScope::~TransactionScope() {
    if (savepoint_.empty() || !connection_.inTransaction()) return;
    try {
        connection_.impl().execRaw("ROLLBACK TO " + savepoint_);
        connection_.impl().execRaw("RELEASE " + savepoint_);
    } catch (...) {
    }
}

void TransactionScope::commit() {
    if (own_) {
        own_->commit();
        return;
    }
    if (savepoint_.empty()) return;
    const std::string name = std::exchange(savepoint_, std::string());
    if (connection_.inTransaction()) connection_.impl().execRaw("RELEASE " + name);
}

namespace detail {

Savepoint::Savepoint(Connection::Impl& impl, std::string name) : impl_(impl), name_(std::move(name)) {
    impl_.execRaw("SAVEPOINT " + name_);
}

Savepoint::~Savepoint() {
    if (done_) return;
    try {
        impl_.execRaw("ROLLBACK TO " + name_);
        impl_.execRaw("RELEASE " + name_);
    } catch (...) {
    }
}

void Savepoint::release() {
    if (done_) return;
    impl_.execRaw("RELEASE " + name_);
    done_ = true;
}

} // namespace detail

} // namespace platform::db
