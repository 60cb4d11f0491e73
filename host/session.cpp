#include "host/session.h"

#include <QString>

#include <utility>
#include <vector>

#include "erpdb/schema.h"
#include "platform/core/text.h"
#include "platform/db/db.h"

std::string erpUserName(const std::string& name) {
    return platform::text::upper(platform::text::trim(name));
}

std::unique_ptr<platform::db::Connection> openHostSession(const HostSettings& settings) {
    auto connection = erpdb::openDatabase(settings.databaseDir);
    connection->setUser(settings.user);
    connection->execute("BEGIN OBRIX.SET_NLS_PARAMETERS; END;");
    platform::db::Params p;
    p.add("empresa").setAsFloat(settings.company);
    connection->execute("BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(:empresa); END;", p);
    return connection;
}

void writeHandOver(platform::db::Connection& connection, const HostSettings& settings) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"SERVER NAME", settings.serverName.empty() ? settings.databaseDir : settings.serverName},
        {"PATH", settings.databaseDir},
        {"USER NAME", settings.user},
        {"PASSWORD", settings.password},
        {"LANGUAGE", std::to_string(settings.language)},
        {"DEFAULT COMPANY", std::to_string(settings.company)},
    };
    const bool own = !connection.inTransaction();
    if (own) connection.startTransaction();
    try {
        connection.execute("DELETE FROM OBRIX.OBRIX_SESSION WHERE NAME LIKE '*BDE*%'");
        int order = 0;
        for (const auto& [key, value] : rows) {
            platform::db::Params p;
            p.add("name").setAsString("*BDE*" + key);
            p.add("n_value").setAsInteger(++order);
            p.add("c_value").setAsString(value);
            connection.execute(
                "INSERT INTO OBRIX.OBRIX_SESSION (NAME, N_VALUE, C_VALUE) VALUES (:name, :n_value, :c_value)",
                p);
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
        connection.execute("DELETE FROM OBRIX.OBRIX_SESSION WHERE NAME LIKE '*BDE*%'");
        if (own) connection.commit();
    } catch (...) {
        if (own) connection.rollback();
        throw;
    }
}
