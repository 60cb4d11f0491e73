#pragma once
// A transaction as a scope: the constructor starts it, commit() ends it, and leaving the scope
// without commit() (a return, an exception) rolls it back.
//
//     platform::db::Transaction tx(conn);
//     conn.execute("DELETE FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :id", params);
//     conn.execute(...);
//     tx.commit();
//
// A transaction already open on the connection: the constructor raises platform::Error
// ("A transaction is already active", as Connection::startTransaction) and nothing changes; the
// open transaction stays open and belongs to whoever opened it. A guard never joins a transaction
// it did not start, so commit() always means the work is committed. Code that may run inside a
// caller's transaction checks Connection::inTransaction() first and leaves the commit to the caller.
//
// A COMMIT or ROLLBACK run by a statement inside the scope (an anonymous block's COMMIT) ends the
// transaction for the guard too: commit() then has nothing to do, and the destructor rolls back
// only what is still open.
#include "platform/db/connection.h"

namespace platform::db {

class Transaction {
public:
    explicit Transaction(Connection& connection);
    // Rolls back unless committed (errors of the rollback are swallowed: a destructor may run
    // while an exception is in flight).
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&& other) noexcept; // rolls back what this one holds first
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits; raises the database error when the commit fails (the transaction is then rolled
    // back by the destructor). A second commit() does nothing.
    void commit();
    // Rolls back now (what the destructor would do), raising its errors.
    void rollback();
    // True while this guard holds an uncommitted transaction.
    [[nodiscard]] bool active() const { return connection_ != nullptr; }

private:
    void release() noexcept;
    Connection* connection_ = nullptr;
};

} // namespace platform::db
