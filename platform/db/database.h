#pragma once
// The toolkit's database object: a named session ("Data_Base") that the program's queries find
// by name. It either opens a connection of its own from its parameter list or attaches to a
// connection the host already opened (the host's handle), without opening anything.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

class Connection;
class Query;

class Database {
public:
    Database();
    explicit Database(std::string databaseName);
    ~Database(); // closes its data sets; closes an own connection; never closes an attached one
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Process-wide lookup by database name, without regard to case. nullptr when none.
    static Database* find(std::string_view databaseName);

    const std::string& databaseName() const { return name_; }
    void setDatabaseName(std::string name);

    // Parameter list: lines "KEY=VALUE". Keys used when the database opens a connection of its own:
    //   PATH (or SERVER NAME)  the database directory; ":memory:" for a private in-memory set
    //   USER NAME              the session user (USER in SQL); default OBRIX
    // Every other line is kept and readable by the program (e.g. "DEFAULT COMPANY=1").
    std::vector<std::string>& params() { return params_; }
    const std::vector<std::string>& params() const { return params_; }
    void setParams(std::vector<std::string> lines) { params_ = std::move(lines); }
    void setParamsText(std::string_view text); // one line per line of the text
    // Value of KEY in the list (key without regard to case, blanks around it ignored); "" when absent.
    std::string paramValue(std::string_view key) const;

    // Opens a connection of its own from the parameters and runs afterConnect.
    void open();
    // Closes its data sets and an own connection; detaches from an attached one.
    void close();
    bool connected() const { return connection_ != nullptr; }
    void setConnected(bool c) { c ? open() : close(); }

    // Uses a connection the host opened. Does not run afterConnect. Detach leaves it open.
    void attach(Connection* handle);
    void detach();
    bool attached() const { return connection_ != nullptr && !owned_; }
    Connection* handle() const { return connection_; }
    Connection& connection() const; // raises platform::Error when not connected

    // Runs only when open() made a connection of its own.
    std::function<void(Database&)> afterConnect;
    std::function<void(Database&)> beforeConnect;

    // Transactions: true to SQLite's state (a COMMIT inside a block is seen).
    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // Data sets (queries) currently using this database.
    void closeDataSets();
    int dataSetCount() const { return static_cast<int>(dataSets_.size()); }
    Query* dataSets(int i) const { return dataSets_.at(static_cast<std::size_t>(i)); }

    const std::string& name() const { return componentName_; }
    void setName(std::string n) { componentName_ = std::move(n); }

    // Queries register themselves (by object or when they find the database by name).
    void registerDataSet(Query* q);
    void unregisterDataSet(Query* q);

private:
    std::string name_;
    std::string componentName_;
    std::vector<std::string> params_;
    Connection* connection_ = nullptr;
    std::unique_ptr<Connection> own_;
    bool owned_ = false;
    std::vector<Query*> dataSets_;
};

} // namespace platform::db
