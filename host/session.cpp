#include "host/session.h"

#include <QString>

#include <utility>
#include <vector>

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
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"SERVER NAME", settings.serverName.empty() ? settings.databaseDir : settings.serverName},
        {"PATH", settings.databaseDir},
        {"USER NAME", settings.user},
        {"LANGUAGE", std::to_string(settings.language)},
        {"DEFAULT COMPANY", std::to_string(settings.company)},
    };
    const bool own = !connection.inTransaction();
    if (own) connection.startTransaction();
    try {
        connection.execute(hostSql().text("entrega_limpa"));
        const std::string insert = hostSql().text("entrega_insere");
        int order = 0;
        for (const auto& [key, value] : rows) {
            platform::db::Params p;
            p.add("name").setAsString("*BDE*" + key);
            p.add("n_value").setAsInteger(++order);
            p.add("c_value").setAsString(value);
            connection.execute(insert, p);
        }
        if (own) connection.commit();
    } catch (...) {
        if (own) connection.rollback();
        throw;
    }
}

void removeHandOver(platform::db::Connection& connection) {
    const bool own = !connection.inTransaction();
    if (own) connection.startTransaction();
    try {
        connection.execute(hostSql().text("entrega_limpa"));
        if (own) connection.commit();
    } catch (...) {
        if (own) connection.rollback();
        throw;
    }
}
