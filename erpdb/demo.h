#pragma once
// The demo data: a deterministic month of a real-looking company group. A main establishment in
// São Paulo (two company codes sharing CNPJ and state registration: one establishment group) and
// one company each in Mato Grosso do Sul, Mato Grosso, Santa Catarina, Bahia and Pará; partners
// in several states (companies, persons, one foreign), units, items with NCM, CEST, origin and
// unit conversions, operation natures, accounts, the EFD reference tables, and a month of
// incoming and outgoing documents per company with consistent ICMS, ICMS-ST, IPI and DIFAL
// values, cancelled and denied documents, returns, CT-e and electricity bills.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace erpdb {

struct DemoOptions {
    // Documents of the month over all companies: half for the São Paulo establishment group,
    // a tenth for each other company. The default gives about 500 per company.
    int documents = 3500;
    std::uint64_t seed = 20241101;
    int year = 2024; // the month of the documents (any month from 2009 on)
    int month = 11;
};

struct DemoSummary {
    int companies = 0;
    int participants = 0;
    int items = 0;
    std::int64_t documents = 0;
    std::int64_t documentItems = 0;
    double seconds = 0;
};

// An older month of the demo: the São Paulo group's month of an older EFD layout's file, its
// documents for the default demo size (they scale with DemoOptions::documents).
struct MesAnteriorDemo {
    int ano = 0;
    int mes = 0;
    int documentos = 0;
    const char* leiaute = "";
    // The second company of the principal's CNPJ and state registration has documents in the month
    // too: the establishment's file and its assessment carry them.
    bool mesmoCnpj = false;
    // The second company's documents of the month are made after every other month and the base
    // month (demo::segundaEmpresaAoFim): made with the month, they would move the numbers and keys
    // of every later document.
    bool segundaEmpresaAoFim = false;
    // The principal company's consumer sales (NFC-e) are paid by card at its point of sale (the
    // card totals of EFD 1600, which the layouts up to 2021 have).
    bool cartoes = false;
};
// The older months the demo holds, calculated and closed, in the order they are made.
std::vector<MesAnteriorDemo> mesesAnterioresDemo();
// The documents (about) the demo makes in the older month for these options: at least 40.
int documentosMesAnterior(const MesAnteriorDemo& mes, const DemoOptions& options);

// Fills an empty database (schema applied) with the demo data, in one transaction. Raises
// platform::Error when the database already holds companies or the options are out of range.
DemoSummary generateDemo(platform::db::Connection& connection, const DemoOptions& options = {});

// The first generation's configuration of a month of 2009 to 2011 (layout codes "002" to
// "004"): the categories of the notes up to the month take the switches of the records they go
// to (a note without a category takes a new one, in the fiscal books), and each company without
// one gets the exercise configuration of the year, with the accountant of its assessment of the
// month. Also for the tests of those layouts.
void demoEfdPrimeiraGeracao(platform::db::Connection& connection, int year, int month);
// The first generation's demo rows beyond the older months' documents (ST sales to another
// state, an export, the CIAP assets), the month calculated and closed again; the demo calls it
// for each month of 2009 to 2011 before the configuration above.
void demoEfdPrimeiraP1e(platform::db::Connection& connection, int year, int month);
// The documents of the records under the C100 notes of the first generation in the demo month of
// the principal company (a return naming the sale it returns, a paper note paid in instalments)
// and the switches of those records on the categories of the notes up to the month.
void demoEfdPrimeiraNotasC100(platform::db::Connection& connection, int year, int month);
// The demo month's documents of the first generation's block 1 and cargo records, made after every
// month of 2009 to 2011 has its documents: the NF-e issued in contingency of 2010 and 2011 (1700,
// 1710) and the sender of the goods of 2010's road bills of lading (D160, D162).
void demoEfdPrimeiraContingencia(platform::db::Connection& connection, int year, int month);

// Calculates and closes the principal assessment of the company's month (of every company of its
// CNPJ) through the database packages, as the demo does for its older months: for a benchmark that
// writes the month's files from a calculated assessment. Nothing when the month has none.
void calculaEFechaMesDemo(platform::db::Connection& connection, int empresa, int year, int month);

// A folder that holds (or is to hold) the demo database. Its file "erpdb-demo.status" says how
// far the generation came: "incomplete" from before the schema is made until the data is
// committed, "complete" after. A database without that file is no demo of this tool.
enum class DemoFolderState {
    Empty,         // no database in it
    Incomplete,    // a generation that did not finish (killed, disk full, failed)
    Complete,      // a finished demo database
    OtherDatabase, // a database this tool did not make, or made before the status file
};
DemoFolderState demoFolderState(const std::string& directory);

// Creates the demo database in `directory` (made when missing), as erpdb-demo and the host's
// --demo do. The folder is locked for the run: a second run at the same time is refused as
// busy. A finished demo or another database in it is refused; an incomplete demo is removed
// and made again, `say` telling why. A failure at any step (the schema included) removes what
// the run made. Raises platform::Error with a message for the user.
DemoSummary createDemoDatabase(const std::string& directory, const DemoOptions& options = {},
                               const std::function<void(const std::string&)>& say = {});

// The one line that tells what a generation made ("Base de demonstração criada em ...").
std::string describeDemo(const std::string& directory, const DemoOptions& options,
                         const DemoSummary& summary);

// The text of an error for a tool's user: its message and, for a database error, the engine's
// own cause (the path it could not open, "disk is full"), which the message alone leaves out.
std::string errorWithCause(const std::exception& error);

// The demo companies' codes: 1 and 2 the São Paulo establishment group, then MS, MT, SC, BA, PA.
inline constexpr int kDemoCompanies[] = {1, 2, 3, 4, 5, 6, 7};

} // namespace erpdb
