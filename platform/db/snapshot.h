#pragma once
// The database of one moment, as a scope: while a ReadSnapshot is held, every statement the
// connection runs reads the shared file as it was when the snapshot began, however many commits
// other sessions make meanwhile, and none of their commits waits for it. A run that writes an
// official file holds one from its first read to its last, so the file is of one moment.
//
//     platform::db::ReadSnapshot instante(conn);
//     ... every statement of the run ...
//     instante.release();           // or leave the scope; then stamp the period
//
// - Session-private tables (the key lists, the work tables, the hand-over) are written as usual:
//   they take no lock of the shared file. A write to the shared file inside the snapshot is
//   refused at its statement with ORA-01456 and changes nothing, whatever the other sessions did:
//   on a past moment the engine refuses a write once another session has committed, so a run
//   would fail or not by the other users' timing. What a run records in the shared file it
//   records after the snapshot ends.
// - A transaction started inside the snapshot (Transaction, startTransaction) takes no lock of
//   the shared file either: it groups session-private writes. A COMMIT or ROLLBACK inside the
//   snapshot ends that transaction, never the snapshot.
// - Nested: a snapshot taken while one is held on the connection is the held one (the run's
//   callee reads the caller's moment); the moment ends when the outermost is released.
// - Taken inside the caller's transaction (a run the user's open edit surrounds): the run reads
//   what that transaction sees, its own uncommitted rows included, writes nothing of the shared
//   file either, and commits nothing of it; the caller still commits or rolls back its own work.
// - Queries still reading when the snapshot ends keep the moment their own read began on; a
//   statement run after it reads the file as it is then.
#include "platform/db/connection.h"

namespace platform::db {

class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& connection);
    ~ReadSnapshot(); // releases (never raises)
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // Ends this hold now; a second call does nothing.
    void release() noexcept;
    // True while this guard holds the moment.
    [[nodiscard]] bool active() const { return connection_ != nullptr; }
    // Whether the connection reads in a snapshot now (any guard of it held).
    [[nodiscard]] static bool held(const Connection& connection);

private:
    Connection* connection_ = nullptr;
};

} // namespace platform::db
