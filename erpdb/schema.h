#pragma once
// The schema of the ERP database: one SQL file per schema (erpdb/schema/*.sql, embedded in
// the library), applied in order to a new database directory or an in-memory database, and
// kept at the program's schema version.
//
// Applying is idempotent: a table that exists gets the columns it lacks (ALTER TABLE ADD), a
// missing table, index or sequence is created, views are replaced, session-private tables are
// recreated when their definition gained columns. So a newer program upgrades an older
// database in place; a database written by a newer program is refused.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/db/connection.h"

namespace erpdb {

// Version of the schema files of this program. Raise it with every change to the files. (A
// database of the same version whose files differ, as during development, is brought up to
// date too: the version row keeps a digest of the files.)
inline constexpr int kSchemaVersion = 24;

struct SchemaFile {
    const char* name; // "obrix.sql"
    const char* text; // the file's SQL
};

// The schema files in the order they are applied (OBRIX first, OBRIX_FIS last: its views
// read the other schemas).
const std::vector<SchemaFile>& schemaFiles();

// A database whose schema version is newer than the program's.
class SchemaVersionError : public platform::Error {
public:
    SchemaVersionError(int databaseVersion, int programVersion);
    int databaseVersion() const { return databaseVersion_; }
    int programVersion() const { return programVersion_; }

private:
    int databaseVersion_;
    int programVersion_;
};

// The version stored in OBRIX.VERSAO_SCHEMA; 0 when the database has no version row.
int storedSchemaVersion(platform::db::Connection& connection);

// Digest (16 hexadecimal digits) of the text of the schema files of this program.
std::string schemaDigest();

enum class SchemaAction { Created, Upgraded, Current };

// Brings the database to kSchemaVersion in one transaction (nothing changes on failure).
// Raises SchemaVersionError, before touching anything, when the database is newer.
SchemaAction applySchema(platform::db::Connection& connection);

// Prepares one session of the stand-in: the ERP's own per-connection objects that the schema
// files cannot express, namely the triggers that carry an item's adjustment codes written to
// the business item tables (OBRIX_MAT.ITEM_ENTRADA, OBRIX_VEN.ITEM_SAIDA_PRODUTO,
// OBRIX_MAT.ITEM_NOTA_SERVICO) over to its fiscal item OBRIX_NFE.ITEM_NOTA. Idempotent.
// openDatabase and openMemoryDatabase call it; a connection opened otherwise should too.
void prepareSession(platform::db::Connection& connection);

// Opens (creating when missing) a database directory, applies the schema, registers the
// database packages and prepares the session; the documents' file keeps a larger page cache.
std::unique_ptr<platform::db::Connection> openDatabase(const std::string& directory);

// A new in-memory database with the schema applied, the packages registered and the session
// prepared.
std::unique_ptr<platform::db::Connection> openMemoryDatabase();

} // namespace erpdb
