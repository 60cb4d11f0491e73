// orasql: a SQL console on the database layer.
//   orasql [--db DIR | --memory] [-e SQL]... [FILE]
// Runs each statement (FILE: statements ended by ";", blocks by "/" on a line of its own) and
// prints every result row as its values joined by "|" (NULL empty, numbers and dates in the
// session's text forms; a value holding "|", a line break or a leading double quote is written in
// double quotes, its quotes doubled). On an error: the database error, the engine's own message
// and the statement on stderr, exit status 1.
// The packages of the stand-in ERP database (erpdb) are registered, so scripts may call them.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/db.h"
#ifdef OBX_WITH_ERPDB
#include "erpdb/packages.h"
#endif

using namespace platform::db;

namespace {

const char* const kUsage = "usage: orasql [--db DIR | --memory] [-e SQL]... [FILE]\n";

int usage() {
    std::cerr << kUsage << "Try 'orasql --help'.\n";
    return 2;
}

int help() {
    std::cout
        << kUsage
        << "Runs SQL in the ERP database's dialect (Oracle) on the database layer.\n"
           "\n"
           "  --db DIR    the database directory (created, with its database file, when missing)\n"
           "  --memory    a database in memory (the default)\n"
           "  -e SQL      runs SQL (may be repeated; \";\" ends a statement)\n"
           "  FILE        runs a script (\"-\" reads standard input): \";\" ends a statement, a \"/\"\n"
           "              alone on a line ends a block (BEGIN ... END;)\n"
           "\n"
           "Each statement commits at once unless a transaction is open. To open one, run\n"
           "SET TRANSACTION READ WRITE; the statements after it stay uncommitted until COMMIT (or are\n"
           "undone by ROLLBACK); what is still uncommitted when orasql ends, or stops on an error, is\n"
           "rolled back.\n"
           "\n"
           "Rows are printed as values joined by \"|\" (NULL is empty); a value holding \"|\" or a line\n"
           "break is written in double quotes, with its own double quotes doubled. On an error the\n"
           "database error is printed on standard error and the exit status is 1.\n";
    return 0;
}

// A value as one unambiguous field of the output line.
std::string field(const std::string& v) {
    if (v.find_first_of("|\n\r") == std::string::npos && (v.empty() || v.front() != '"')) return v;
    std::string q = "\"";
    for (char ch : v)
        q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

void run(Connection& c, const std::string& sql) {
    StatementKind k = statementKind(sql);
    if (k != StatementKind::Select) {
        c.execute(sql);
        return;
    }
    Query q(c);
    q.setUniDirectional(true);
    q.sql().setText(sql);
    q.open();
    std::string line;
    for (; !q.eof(); q.next()) {
        line.clear();
        for (int i = 0; i < q.fieldCount(); ++i) {
            if (i) line += '|';
            line += field(q.fields(i).asString());
        }
        line += '\n';
        std::cout << line;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string dir;
    bool memory = false;
    std::vector<std::string> statements;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--db" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--memory")
            memory = true;
        else if (a == "-e" && i + 1 < argc)
            statements.push_back(argv[++i]);
        else if (a == "-h" || a == "--help")
            return help();
        else if (!a.empty() && a[0] == '-' && a != "-")
            return usage();
        else if (file.empty())
            file = a;
        else
            return usage();
    }
    if (dir.empty() && !memory) memory = true;
    try {
#ifdef OBX_WITH_ERPDB
        erpdb::registerPackages();
#endif
        std::unique_ptr<Connection> c =
            memory ? Connection::openMemory() : Connection::openDirectory(dir, true);
        for (const std::string& e : statements)
            for (const std::string& s : splitScript(e))
                run(*c, s);
        if (!file.empty()) {
            std::stringstream ss;
            if (file == "-") {
                ss << std::cin.rdbuf();
            } else {
                std::ifstream in(file, std::ios::binary);
                if (!in) {
                    std::cerr << "orasql: cannot read " << file << "\n";
                    return 1;
                }
                ss << in.rdbuf();
            }
            for (const std::string& s : splitScript(ss.str()))
                run(*c, s);
        }
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "orasql: write error on standard output\n";
            return 1;
        }
    } catch (const DatabaseError& e) {
        std::cout.flush();
        std::cerr << e.what() << "\n";
        if (!e.nativeMessage().empty()) std::cerr << "Engine: " << e.nativeMessage() << "\n";
        if (!e.statement().empty()) std::cerr << "Statement: " << e.statement() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "orasql: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
