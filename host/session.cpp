#include "host/session.h"

#include <QString>

#include "erpdb/schema.h"
#include "platform/core/text.h"
#include "platform/db/db.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(host);

std::string erpUserName(const std::string& name) {
    return platform::text::upper(platform::text::trim(name));
}

std::unique_ptr<platform::db::Connection> openHostSession(const HostSettings& settings) {
    auto connection = erpdb::openDatabase(settings.databaseDir);
    connection->setUser(settings.user);
    connection->execute(hostSql().text("nls_sessao"));
    platform::db::Params p;
    p.add("empresa").setAsFloat(settings.company);
    connection->execute(hostSql().text("empresa_sessao"), p);
    return connection;
}

void writeHandOver(platform::db::Connection& connection, const HostSettings& settings) {
    // The rows are the session's own (the connection's temp schema): each statement below commits
    // at once without the write lock of the shared database file, so another session's read or
    // write never makes a start wait. The insert writes every row or none.
    connection.execute(hostSql().text("entrega_limpa"));
    platform::db::Params p;
    p.add("server_name")
        .setAsString(settings.serverName.empty() ? settings.databaseDir : settings.serverName);
    p.add("path").setAsString(settings.databaseDir);
    p.add("user_name").setAsString(settings.user);
    p.add("language").setAsString(std::to_string(settings.language));
    p.add("default_company").setAsString(std::to_string(settings.company));
    connection.execute(hostSql().text("entrega_insere"), p);
}

void removeHandOver(platform::db::Connection& connection) {
    connection.execute(hostSql().text("entrega_limpa"));
}
