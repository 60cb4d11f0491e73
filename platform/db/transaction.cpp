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
