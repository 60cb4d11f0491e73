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
// caller's transaction takes a TransactionScope (below).
//
// A COMMIT or ROLLBACK run by a statement inside the scope (an anonymous block's COMMIT) ends the
// transaction for the guard too: commit() then has nothing to do, and the destructor rolls back
// only what is still open.
#include <optional>
#include <string>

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

// A transaction of its own unless the caller holds one: the unit of work of code that runs
// alone or inside a caller's transaction (a save the record editor wraps, a delete that is part
// of a larger one).
//
//     platform::db::TransactionScope tx(conn);
//     conn.execute(...);
//     conn.execute(...);
//     tx.commit();
//
// - No transaction open: the scope starts one; commit() commits it; leaving the scope without
//   commit() (a return, an exception) rolls it back, as Transaction.
// - A caller's transaction open: the scope marks a savepoint in it. commit() keeps the work in
//   the caller's transaction, which the caller commits or rolls back. Leaving without commit()
//   (an error) undoes what the scope did, back to its savepoint, and leaves the caller's
//   transaction open with the caller's own earlier work: the error reaches the caller, who
//   decides. A scope never commits nor rolls back a transaction it did not start.
// - A COMMIT or ROLLBACK run by a statement inside the scope ends the transaction (and the
//   savepoint) for the scope too: there is nothing left for it to keep or undo.
class TransactionScope {
public:
    explicit TransactionScope(Connection& connection);
    ~TransactionScope(); // undoes unless committed (errors swallowed, as in ~Transaction)
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // Own transaction: commits (raising the database error). Inside the caller's: keeps the work
    // there. A second commit() does nothing.
    void commit();
    // True when the scope started the transaction (false: it works inside the caller's).
    [[nodiscard]] bool own() const { return own_.has_value(); }

private:
    Connection& connection_;
    std::optional<Transaction> own_;
    std::string savepoint_; // inside the caller's transaction, until kept or undone
};

} // namespace platform::db
