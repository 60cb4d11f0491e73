#pragma once
// Unit U_OBRIX: the small database services every window uses (audit log, configuration
// row, company name and logo, session user, current company, server clock, sequences,
// one-value lookup, record-change test, enabling a panel's controls, the key-list table
// OBRIX.CLAUSULA_IN) and three text helpers. Each routine runs its own short-lived query
// on the database "Data_Base", so it runs on the host's connection and inside whatever
// transaction the caller has open; none commits, except GravaLogAuditoria's own block.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"

// The unit also holds the optional SQL blocks and the state-registration check.
#include "framework/ativatagssql.h"
#include "framework/validainscricao.h"

class QImage;
class QWidget;

namespace platform::db {
class Connection;
class Query;
} // namespace platform::db

// Switches the audit log on for the library (the record-list base and the inventory
// handlers set it; nothing sets it back).
extern bool LogAuditoriaAtivo;
// Component name of the window last shown (set by the window bases).
extern std::string NomeFormAtual;
// Folder prefix of the outside state-registration library; nothing assigns it.
extern std::string CaminhoAplicacao;

// "Janeiro" to "Dezembro".
extern const std::array<std::string_view, 12> MesesAno;
// The three movement kinds.
extern const std::array<std::string_view, 3> TiposMovimento;

// The library's short date format (set to "dd/mm/yyyy" at load): dates that the library
// turns into text without an explicit format (key lists, lookups, labels) use it.
extern std::string ShortDateFormat;

// Text form of a value as the routines bind it: dates in the short date format (with
// " hh:nn:ss" when they carry a time), numbers in the workstation's decimal form, Null "".
std::string TextoValor(const platform::Variant& valor);

// Writes (USER, SYSDATE, form, action, text) into OBRIX.LOG_OBRIX in a block that commits
// and swallows database errors, only when ValorConfig("ativa_log_auditoria") equals 0, the
// session user is not "OBRIX" and LogAuditoriaAtivo is on.
void GravaLogAuditoria(std::string& log, const std::string& acao, const std::string& form);
// Upper-cased legal name of a company (letters a-z only); "<Todas>" for a code <= 0;
// "" when no such company.
std::string NomeEmpresa(double codigo);
// Logo of the current company: a new image owned by the caller, or nothing (never raises).
std::unique_ptr<QImage> LogotipoEmpresa();
// The session's database user.
std::string UsuarioAtual();
// A user name as the ERP compares it: without surrounding blanks, in upper case (" fiscal1 "
// is "FISCAL1"). The one place where the library puts a user name into that form.
std::string NormalizaUsuario(std::string_view usuario);
// A name the program chooses at run time (a column, a table, a sequence), checked before it
// enters a statement's text: a plain identifier (a letter, then letters, digits, "_", "$", "#",
// at most 128 characters), with `partes` = 2 optionally qualified by its schema. Returns it, or
// raises ORA-00904 "invalid identifier". Values are bound, never passed through here.
std::string NomeSql(std::string_view nome, int partes = 1);
// First column of the first row of "SELECT colunas FROM tabela WHERE chave = :1 [AND (condicao)]",
// or Null. The table, the columns (a comma list) and the key column pass NomeSql; the condition
// comes from the program itself; the key value is bound as text.
platform::Variant BuscaValor(std::string_view tabela, std::string_view colunas, std::string_view colunaChave,
                             std::string_view condicao, const platform::Variant& valorChave);
// A column of the one-row configuration table OBRIX.CONFIG_OBRIX; Null without a row.
platform::Variant ValorConfig(std::string_view coluna);
// The session's current company (OBRIX.PKG_OBRIX.Get_Empresa) as an integer variant.
platform::Variant EmpresaAtual();
// Next value of a sequence (name trimmed); any failure raises "Sequence <nome> não existe!".
double ProximoSequencial(std::string_view nomeSequencia);
// Enables or disables (edits: read-only) the controls of a container, nested ones included.
void HabilitaControles(QWidget* container, bool habilita);
// The database server's date and time.
platform::DateTime DataServidor();
// True when the current record of the query really changed.
bool RegistroAlterado(platform::db::Query* query);
// The key lists of OBRIX.CLAUSULA_IN (session-private) on one connection, the database
// "Data_Base" by default: every writer of a key list goes through it. Both statements are
// prepared once, so a run that lists thousands of keys keeps one object.
class TClausulaIn {
public:
    TClausulaIn();
    explicit TClausulaIn(platform::db::Connection& conexao);
    ~TClausulaIn();
    TClausulaIn(const TClausulaIn&) = delete;
    TClausulaIn& operator=(const TClausulaIn&) = delete;

    // Deletes the rows of the key.
    void Limpa(int chave);
    // One row of the key; a Null value leaves its column Null.
    void Inclui(int chave, const platform::Variant& caracter, const platform::Variant& numero,
                const platform::Variant& data = {});

private:
    std::unique_ptr<platform::db::Query> limpa_;
    std::unique_ptr<platform::db::Query> inclui_;
};

// Deletes the rows of a key list of OBRIX.CLAUSULA_IN.
void LimpaClausulaIn(int chave);
// Adds a value to a key list (NUMERO, DATA or CARACTER by the value's type);
// other types raise "Tipo de dado inválido!".
void InsereClausulaIn(int chave, const platform::Variant& valor);
// Every occurrence of `antigo` replaced by `novo`, left to right, not re-scanned.
std::string SubstituiTexto(std::string_view texto, std::string_view antigo, std::string_view novo);
// The lines of the text, trimmed, joined by single blanks, the whole trimmed.
std::string JuntaLinhas(std::string_view texto);
// A copy of `seVerdadeiro` when the condition is true, else of `seFalso`.
platform::Variant IIF(const platform::Variant& condicao, const platform::Variant& seVerdadeiro,
                      const platform::Variant& seFalso);

// Reads the connection hand-over ("*BDE*" rows of obrix.obrix_session, ordered by n_value)
// as "key=value" lines, each ended by a line break, and deletes those rows for good.
std::string LeParametrosSessao();
