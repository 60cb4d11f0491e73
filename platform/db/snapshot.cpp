#include "platform/db/snapshot.h"

#include <cstring>

#include "platform/db/internal.h"

namespace platform::db {

namespace {

// While a snapshot is held: a statement that would change the shared file (its rows, or its
// catalog, which the engine changes as rows of its schema table) is not compiled. Session-private
// tables live in `temp` (and the session's own main database) and pass.
int refuseSharedWrites(void* data, int action, const char* table, const char*, const char* database,
                       const char*) {
    if (action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE) return SQLITE_OK;
    if (!database || std::strcmp(database, detail::kDataFile) != 0) return SQLITE_OK;
    auto* impl = static_cast<Connection::Impl*>(data);
    impl->snapshotRefused = table ? table : "";
    return SQLITE_DENY;
}

} // namespace

ReadSnapshot::ReadSnapshot(Connection& connection) {
    Connection::Impl& impl = connection.impl();
    if (impl.snapshotDepth == 0) {
        // A read of the shared file kept open: the connection's every statement shares it until
        // the read ends (the moment the engine's write-ahead log gives each reader).
        detail::Statement pin =
            impl.prepareRaw(std::string("SELECT COUNT(*) FROM ") + detail::kDataFile + ".sqlite_master");
        const int rc = pin.step();
        if (rc != SQLITE_ROW) impl.fail(rc, "SELECT COUNT(*) FROM sqlite_master", StatementKind::Select);
        impl.snapshotPin = std::move(pin);
        impl.snapshotRefused.clear();
        sqlite3_set_authorizer(impl.db, refuseSharedWrites, &impl);
    }
    ++impl.snapshotDepth;
    connection_ = &connection;
}

ReadSnapshot::~ReadSnapshot() {
    release();
}

void ReadSnapshot::release() noexcept {
    Connection* c = connection_;
    connection_ = nullptr;
    if (!c) return;
    Connection::Impl& impl = c->impl();
    if (--impl.snapshotDepth > 0) return;
    sqlite3_set_authorizer(impl.db, nullptr, nullptr);
    impl.snapshotPin.finalize();
}

bool ReadSnapshot::held(const Connection& connection) {
    return connection.impl().snapshotDepth > 0;
}

} // namespace platform::db
