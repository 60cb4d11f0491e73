#pragma once
// The host's own database session: the database directory opened with the ERP's session
// settings made (user, language, date and number settings, current company), and the
// connection hand-over rows ("*BDE*...") that the plug-ins read and delete in DBSync.
#include <memory>
#include <string>

#include "platform/db/connection.h"

struct HostSettings {
    std::string databaseDir;
    std::string user;       // the session user
    std::string serverName; // the server alias (installation setting)
    int language = 1;       // 1 Portuguese, 2 Spanish, 3 English
    int company = 1;        // current company of the session
};

// The user name as the ERP keeps it, and as the session, the rights and the company
// permissions see it: without surrounding blanks, in upper case (accented letters too).
std::string erpUserName(const std::string& name);

// Opens the database directory (schema applied, packages registered) and makes the
// session settings. Raises on failure.
std::unique_ptr<platform::db::Connection> openHostSession(const HostSettings& settings);

// Writes the hand-over rows for the plug-ins, in this order: SERVER NAME, PATH, USER NAME,
// LANGUAGE, DEFAULT COMPANY (each as "*BDE*" + key), replacing earlier ones, all or none. The rows
// are the session's own (OBRIX.OBRIX_SESSION is session-private): another host on the same
// database neither sees nor clears them, and writing them takes no lock of the shared schema
// files, so another session's open read or write never makes the start wait (outside a
// transaction each statement commits at once; inside the caller's they are part of it). The
// password is no part of them: the plug-ins work on the host's open connection and read the
// installation's settings themselves.
void writeHandOver(platform::db::Connection& connection, const HostSettings& settings);

// Removes the hand-over rows (at once, as they are written): the host does it when it ends,
// whether or not a plug-in took them.
void removeHandOver(platform::db::Connection& connection);
