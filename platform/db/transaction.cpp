#include "platform/db/transaction.h"

#include <utility>

namespace platform::db {

Transaction::Transaction(Connection& connection) {
    connection.startTransaction();
    connection_ = &connection;
}

Transaction::~Transaction() { release(); }

Transaction::Transaction(Transaction&& other) noexcept : connection_(std::exchange(other.connection_, nullptr)) {}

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

}  // namespace platform::db
