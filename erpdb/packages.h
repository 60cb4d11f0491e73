#pragma once
// The database packages and functions of the ERP that the module calls, as C++ callables
// registered with the database layer (platform/db Registry):
//
//   OBRIX.PKG_OBRIX.SET_EMPRESA(empresa)            procedure: the session's current company
//   OBRIX.PKG_OBRIX.GET_EMPRESA                     the session's current company (Null when unset)
//   OBRIX.PKG_OBRIX.SET_ROTINA(rotina)              procedure: the routine (window) the rights answer for
//                                                   (Null: the user's general rights)
//   OBRIX.PKG_OBRIX.GET_NO_INSERT / GET_NO_UPDATE / GET_NO_DELETE
//                                                   1 when the session user may not insert / update /
//                                                   delete in the current routine (OBRIX.DIREITO_USUARIO:
//                                                   the row of the routine, else the row '*', else 0)
//   OBRIX.PKG_ERRO.MENSAGEM_ERRO(texto)             Portuguese user text of a raw database error
//   OBRIX.SET_NLS_PARAMETERS                        procedure: Brazilian session settings (decimal comma,
//                                                   group full stop, dates "DD/MM/YYYY", Portuguese names)
//   OBRIX.RETIRA_ESPACOS, RETIRA_ESPACOS_ENTER, TIRA_ACENTO, SO_NUMERO, SO_CARACTER, FORMATA_CNPJ,
//   FORMATA_RG_INSCRICAO(ie[, tipo_pessoa, uf]), OBRIX_FIS.FORMATA_LOGRADOURO(endereco, parte)
//                                                   text functions (erpdb/text.h)
//   OBRIX_MAT.CNPJ(texto)                          "S" for a CNPJ with valid check digits, else "N"
//   OBRIX_FIS.DATA_ENTRADA_FISCAL(data_saida_entrada, data_emissao)
//                                                   the day an incoming document enters the books, by
//                                                   which every statement dates an entry
//   OBRIX.PERMISSAO_EMPRESA(codigo_empresa)         1 when the session user may work with the company
//                                                   (no row of the user in OBRIX.USUARIO_EMPRESA, or
//                                                   a row with PERMITIDO = 1), else 0
//   OBRIX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA / ZERA_INCONSISTENCIA
//                                                   procedures: fill the session's
//                                                   OBRIX_FIS.INCONSISTENCIA_CONTABILIZACAO from the
//                                                   user's rows of OBRIX_FIS.LOG_INCONSISTENCIA_CONTABIL;
//                                                   clear those rows
//   stock, cost, price, account, CT-e and NF-e contingency functions of the generators
//                                                   (erpdb/stock.cpp)
//
// A test can have every call recorded in a process-wide journal (name, arguments): recording is
// off unless a program turns it on (the test programs do, once for all their tests), so the host,
// the demo and the benchmarks keep nothing per call. A test can also make any package call fail on
// demand with the database error it names, recording on or off.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/registry.h"

namespace erpdb {

// Session value keys used by the packages (Connection::sessionValue).
inline constexpr const char* kSessionCompany = "EMPRESA"; // OBRIX.PKG_OBRIX.SET_EMPRESA
inline constexpr const char* kSessionRoutine = "ROTINA";  // the window/routine the rights answer for

// Registers every package of the stand-in (idempotent; a second call replaces the callables).
void registerPackages(platform::db::Registry& registry = platform::db::Registry::global());

// Names the routine (window class) whose rights GET_NO_INSERT/UPDATE/DELETE answer for;
// an empty name goes back to the user's general rights.
void setRoutine(platform::db::Connection& connection, std::string_view routine);

// The user text OBRIX.PKG_ERRO.MENSAGEM_ERRO gives for a raw error text.
std::string mensagemErro(std::string_view rawError);

// --- Journal of package calls -------------------------------------------------------------

struct PackageCall {
    std::string name;                    // qualified, upper case: "OBRIX.PKG_OBRIX.SET_EMPRESA"
    std::vector<platform::Variant> args; // as received (OUT arguments as passed in)
};

namespace journal {
// Turns recording on or off for the whole process (off at start). Off, a call is not counted
// either: calls(), count() and total() tell what was recorded while it was on.
void setRecording(bool on);
bool recording();
// The recorded calls in call order. At most kCapacity are kept; count() still counts them all.
inline constexpr std::size_t kCapacity = 100000;
std::vector<PackageCall> calls();
std::vector<PackageCall> callsOf(std::string_view name); // name without regard to case
std::size_t count(std::string_view name);                // every call of that name since clear()
std::size_t total();
void clear();
} // namespace journal

// --- Failures on demand ------------------------------------------------------------------

// Makes the next `times` calls of `name` (qualified, any case) fail with ORA-<code>: text
// (an application error for codes 20000..20999); times < 0 means every call until cleared.
void failPackage(std::string_view name, int oraCode, std::string text, int times = -1);
void clearPackageFailures();
// Makes the next `times` commits of a transaction on `connection` fail with ORA-<code>: text,
// nothing of the transaction committed (platform::db::Connection::failCommits): a database whose
// disk is full ("ORA-01115: IO error ...") when a save commits. times 0 clears it.
void failCommit(platform::db::Connection& connection, int oraCode, std::string text, int times = 1);

} // namespace erpdb
