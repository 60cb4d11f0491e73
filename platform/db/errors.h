#pragma once
// Errors of the database session. Every failure of a statement reaches the program as a
// DatabaseError carrying the code and text the ERP's database gives ("ORA-00001: unique
// constraint (OBRIX_FIS.PK_EMPRESA) violated"). `what()` is that text and nothing else; the
// statement that failed and the engine's own message are technical detail (technicalDetail()).
// Errors of the files themselves (ORA-12154 the database cannot be opened, ORA-01115 I/O error,
// ORA-16000 read-only) carry the cause in their text, so every place that shows what() shows it:
// "ORA-01115: IO error reading or writing the database file (/var/obrix/db: database or disk is
// full: No space left on device)".
#include <string>
#include <utility>

#include "platform/core/errors.h"

namespace platform::db {

class DatabaseError : public platform::Error {
public:
    // code: the Oracle error number (1 for ORA-00001, 20001 for ORA-20001);
    // text: the message after "ORA-nnnnn: ".
    DatabaseError(int code, const std::string& text, std::string statement = {}, std::string native = {});

    int code() const { return code_; }
    std::string oraCode() const;                                 // "ORA-00001"
    const std::string& text() const { return text_; }            // without the "ORA-nnnnn: " prefix
    const std::string& statement() const { return statement_; }  // the statement as the program wrote it
    const std::string& nativeMessage() const { return native_; } // the engine's message, if any
    // Technical detail for the error window: the full message, then "Engine: " and the engine's
    // message, then "Statement:" and the statement, each on lines of its own when known.
    [[nodiscard]] std::string technicalDetail() const;

    // The column whose limit a value exceeded (ORA-12899 text too long, ORA-01438 number above
    // its precision); `column` is empty for every other error.
    struct ColumnLimit {
        std::string schema, table, column;
        int length = 0;    // VARCHAR2(n) / CHAR(n): n characters
        int precision = 0; // NUMBER(p,s): p and s
        int scale = 0;
    };
    const ColumnLimit& columnLimit() const { return limit_; }
    void setColumnLimit(ColumnLimit l) { limit_ = std::move(l); }

    // Sets the statement when it is not yet known (the layer fills it in on the way out).
    void setStatement(const std::string& sql) {
        if (statement_.empty()) statement_ = sql;
    }

private:
    int code_;
    std::string text_;
    std::string statement_;
    std::string native_;
    ColumnLimit limit_;
};

// A row a data set posts holds a value its column cannot take. `what()` is the user's text,
// naming the field by its caption and the column's limit: "O campo "Observação" aceita no
// máximo 200 caracteres." / "O campo "Valor" aceita no máximo 9.999.999.999.999,99.". The
// database's own error stays as technical detail. Nothing of the row was written.
class FieldValueTooLarge : public platform::Error {
public:
    FieldValueTooLarge(std::string caption, const DatabaseError& cause);
    const std::string& caption() const { return caption_; }
    const DatabaseError::ColumnLimit& limit() const { return limit_; }
    const std::string& technicalDetail() const { return detail_; }
    // The column's limit as the message gives it: "200 caracteres" / "9.999.999.999.999,99".
    static std::string limitText(const DatabaseError::ColumnLimit& limit);

private:
    std::string caption_;
    DatabaseError::ColumnLimit limit_;
    std::string detail_;
};

// ORA-20000..ORA-20999 raised by a database package (a registered callable):
// `what()` is "ORA-20001: <text>"; text() is the package's own text.
class ApplicationError : public DatabaseError {
public:
    ApplicationError(int code, const std::string& text) : DatabaseError(code, text) {}
};

// A construct the layer does not accept (ORA-00900 class): the text names the construct,
// e.g. "ORA-00900: invalid SQL statement: Oracle outer join operator (+) is not supported".
// Nothing of the statement has run.
class UnsupportedSqlError : public DatabaseError {
public:
    UnsupportedSqlError(const std::string& construct, std::string statement = {});
    const std::string& construct() const { return construct_; }

private:
    std::string construct_;
};

// Codes used by the layer (Oracle's numbers).
namespace ora {
inline constexpr int UniqueViolated = 1;         // ORA-00001
inline constexpr int ResourceBusy = 54;          // ORA-00054 lock wait timed out
inline constexpr int InvalidSql = 900;           // ORA-00900
inline constexpr int MissingExpression = 936;    // ORA-00936 / general syntax
inline constexpr int InvalidIdentifier = 904;    // ORA-00904
inline constexpr int TableNotFound = 942;        // ORA-00942
inline constexpr int NameInUse = 955;            // ORA-00955
inline constexpr int CannotInsertNull = 1400;    // ORA-01400
inline constexpr int CannotUpdateToNull = 1407;  // ORA-01407
inline constexpr int PrecisionExceeded = 1438;   // ORA-01438
inline constexpr int ReadOnlyTransaction = 1456; // ORA-01456 a write inside a read snapshot
inline constexpr int DivisorIsZero = 1476;       // ORA-01476
inline constexpr int InvalidNumber = 1722;       // ORA-01722
inline constexpr int NotAValidMonth = 1843;      // ORA-01843
inline constexpr int LiteralMismatch = 1861;     // ORA-01861
inline constexpr int SequenceNotFound = 2289;    // ORA-02289
inline constexpr int ParentKeyNotFound = 2291;   // ORA-02291
inline constexpr int ChildRecordFound = 2292;    // ORA-02292
inline constexpr int PlsqlError = 6550;          // ORA-06550 (unknown procedure, wrong arguments)
inline constexpr int CurrvalNotDefined = 8002;   // ORA-08002
inline constexpr int ValueTooLarge = 12899;      // ORA-12899
inline constexpr int NotConnected = 3114;        // ORA-03114
} // namespace ora

// Raises an application error from a registered callable (code 20000..20999).
[[noreturn]] void raiseApplicationError(int code, const std::string& text);

} // namespace platform::db
