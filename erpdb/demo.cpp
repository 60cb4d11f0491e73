#include "erpdb/demo.h"
#include "erpdb/demo_efd_blocos.h"
#include "erpdb/demo_internal.h"
#include "erpdb/demo_meses_documentos.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>

#include "erpdb/fixture.h"
#include "erpdb/schema.h"
#include "erpdb/text.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/core/textfile.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"
#include "platform/inscricao/inscricao.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::Params;

void demoApuracao(Connection& conn, const DemoOptions& o, DemoSummary& sum);   // demo_apuracao.cpp
void demoFechamento(Connection& conn, const DemoOptions& o, DemoSummary& sum); // demo_fechamento.cpp
void demoParciais(Connection& conn, const DemoOptions& o, DemoSummary& sum);   // demo_parciais.cpp
void demoEstornos(Connection& conn, const DemoOptions& o, DemoSummary& sum);   // demo_estornos.cpp

void demoEfdKConjunta(Connection& conn, const DemoOptions& o,
                      DemoSummary& sum); // demo_efd_producao_conjunta.cpp

void generateDemoGia(Connection& conn, const DemoOptions& o, DemoSummary& sum);
void generateDemoSintegra(Connection& conn, const DemoOptions& o, DemoSummary& sum); // demo_sintegra.cpp
void generateDemoDeclaracoes(Connection& conn, const DemoOptions& o);
void generateDemoMsMt(Connection& conn, const DemoOptions& o, DemoSummary& sum);  // demo_ms_mt.cpp
void materialDoGadoMs(Connection& conn);                                          // demo_ms_mt.cpp
void generateDemoTaxbooks(Connection& conn, const DemoOptions& o);                // demo_taxbooks.cpp
void generateDemoEfdCd(Connection& conn, const DemoOptions& o, DemoSummary& sum); // demo_efd_cd.cpp
void demoEfdK(Connection& conn, const DemoOptions& o, DemoSummary& sum);          // demo_efd_k.cpp
void demoEfdBloco1(Connection& conn, const DemoOptions& o, DemoSummary& sum);     // demo_efd_bloco1.cpp

namespace demo {

const std::vector<City>& cities() {
    static const std::vector<City> c = {
        {"SP", "São Paulo", "3550308", "04571-010", "Avenida Engenheiro Luís Carlos Berrini", "11"},
        {"SP", "Campinas", "3509502", "13010-111", "Rua Barão de Jaguara", "19"},
        {"MS", "Campo Grande", "5002704", "79002-000", "Avenida Afonso Pena", "67"},
        {"MS", "Dourados", "5003702", "79800-000", "Rua Marcelino Pires", "67"},
        {"MT", "Cuiabá", "5103403", "78005-000", "Avenida Getúlio Vargas", "65"},
        {"MT", "Rondonópolis", "5107602", "78700-000", "Avenida Amazonas", "66"},
        {"SC", "Joinville", "4209102", "89201-000", "Rua do Príncipe", "47"},
        {"SC", "Florianópolis", "4205407", "88010-000", "Rua Felipe Schmidt", "48"},
        {"BA", "Salvador", "2927408", "40010-000", "Avenida da França", "71"},
        {"BA", "Feira de Santana", "2910800", "44001-000", "Avenida Getúlio Vargas", "75"},
        {"PA", "Belém", "1501402", "66010-000", "Avenida Presidente Vargas", "91"},
        {"PA", "Santarém", "1506807", "68005-000", "Avenida Tapajós", "93"},
        {"RJ", "Rio de Janeiro", "3304557", "20010-000", "Rua Primeiro de Março", "21"},
        {"MG", "Belo Horizonte", "3106200", "30110-000", "Avenida Afonso Pena", "31"},
        {"PR", "Curitiba", "4106902", "80010-000", "Rua XV de Novembro", "41"},
        {"RS", "Porto Alegre", "4314902", "90010-000", "Rua dos Andradas", "51"},
        {"GO", "Goiânia", "5208707", "74003-010", "Avenida Goiás", "62"},
        {"PE", "Recife", "2611606", "50010-000", "Avenida Rio Branco", "81"},
        {"DF", "Brasília", "5300108", "70040-000", "Setor Bancário Sul", "61"}};
    return c;
}

const City& cityOf(const std::string& uf, int which) {
    int seen = 0;
    for (const auto& c : cities())
        if (c.uf == uf && seen++ == which) return c;
    for (const auto& c : cities())
        if (c.uf == uf) return c;
    throw platform::Error("Estado sem cidade de demonstração: " + uf);
}

std::optional<std::string> stateRegistrationOfBase(const std::string& uf,
                                                   const std::function<std::string(int)>& digits) {
    static const std::map<std::string, std::string> prefixes = {
        {"MS", "28"}, {"PA", "15"}, {"GO", "10"}, {"DF", "07"}, {"AP", "03"}, {"RR", "24"},
        {"AC", "01"}, {"AL", "24"}, {"RN", "20"}, {"MA", "12"}, {"AM", "04"}};
    std::string prefix;
    if (auto it = prefixes.find(uf); it != prefixes.end()) prefix = it->second;
    for (int len = 6; len <= 13; ++len) {
        if (static_cast<int>(prefix.size()) >= len) continue;
        std::string base = prefix + digits(len - static_cast<int>(prefix.size()));
        if (base.find_first_not_of('0') == std::string::npos) continue;
        if (auto ie = platform::inscricao::completeCheckDigits(uf, base)) {
            if (platform::inscricao::check(*ie, uf) == platform::inscricao::Result::Valid) return *ie;
        }
    }
    return std::nullopt;
}

// A valid state registration for the state, made from the generator's digits.
std::string stateRegistration(Rng& rng, const std::string& uf) {
    for (int attempt = 0; attempt < 40; ++attempt)
        if (auto ie = stateRegistrationOfBase(uf, [&](int n) { return rng.digits(n); })) return *ie;
    throw platform::Error("Não foi possível compor uma inscrição estadual válida para " + uf);
}

std::string cnpjWithDigits(const std::string& base8, const std::string& branch4) {
    std::string b = base8 + branch4;
    return b + text::cnpjCheckDigits(b);
}

std::string cpfFromDigits(const std::string& base9) {
    return base9 + text::cpfCheckDigits(base9);
}

std::string cpfContadorDemo() {
    return cpfFromDigits("258369147");
}

double internalRate(const std::string& uf) {
    static const std::map<std::string, double> r = {
        {"SP", 18}, {"MS", 17},   {"MT", 17}, {"SC", 17}, {"BA", 20.5}, {"PA", 19}, {"RJ", 20},
        {"MG", 18}, {"PR", 19.5}, {"RS", 17}, {"GO", 19}, {"PE", 20.5}, {"DF", 20}};
    auto it = r.find(uf);
    return it == r.end() ? 18 : it->second;
}

double fcpRate(const std::string& uf) {
    return uf == "RJ" ? 2 : (uf == "PE" || uf == "BA") ? 1 : 0;
}

bool southSoutheast(const std::string& uf) {
    return uf == "SP" || uf == "RJ" || uf == "MG" || uf == "PR" || uf == "RS" || uf == "SC";
}

double interstateRate(const std::string& from, const std::string& to, int origem) {
    if (origem == 1 || origem == 2 || origem == 3 || origem == 8) return 4;
    if (southSoutheast(from) && !southSoutheast(to)) return 7;
    return 12;
}

namespace {

// The reference tables the demo fills through insereTabela: its statement is composed only for
// these, with column names that are plain names.
constexpr std::string_view kTabelasReferencia[] = {"OBRIX.CONFIG_OBRIX",
                                                   "OBRIX_FIS.CONTA_CONTABIL",
                                                   "OBRIX_FIS.DESPESAS_DIEF",
                                                   "OBRIX_FIS.EFD_CLAS_ESTABELECIMENTO",
                                                   "OBRIX_FIS.ESTOQUE_DIEF",
                                                   "OBRIX_FIS.GENERO_ITEM",
                                                   "OBRIX_FIS.HISTORICO_ICMS",
                                                   "OBRIX_FIS.HISTORICO_IPI",
                                                   "OBRIX_FIS.MODELO_DOCUMENTO_EFD",
                                                   "OBRIX_FIS.PAIS",
                                                   "OBRIX_FIS.TABELA_OBRIGACAO_ICMS",
                                                   "OBRIX_FIS.TIPO_ITEM_EFD",
                                                   "OBRIX_MAT.ESTADO",
                                                   "OBRIX_MAT.NATUREZA_OPERACAO"};

// A column name the statement may carry: one plain word of the SQL, as its tokenizer reads it.
bool nomeSimples(const std::string& nome) {
    try {
        const auto t = platform::db::tokenize(nome);
        return t.size() == 1 && t[0].kind == platform::db::TokenKind::Word && t[0].text.size() == nome.size();
    } catch (const platform::Error&) {
        return false;
    }
}

} // namespace

void faixaDasNotasDoPeriodo(Connection& conn, std::int64_t apuracao, Params& p) {
    Params pa;
    pa.set("id", apuracao);
    auto cur = conn.openCursor(erpdbSql().text("demo/notas_do_periodo"), pa);
    const bool tem = cur.next();
    p.set("nota_de", tem ? cur.value(0) : Variant());
    p.set("nota_ate", tem ? cur.value(1) : Variant());
}

void insereTabela(Connection& conn, const std::string& tabela, const std::vector<std::string>& colunas,
                  const std::vector<std::vector<Variant>>& linhas) {
    // The statement comes from the demo's own table and column names, never from input.
    if (std::find(std::begin(kTabelasReferencia), std::end(kTabelasReferencia), tabela) ==
        std::end(kTabelasReferencia))
        throw platform::Error("Tabela de referência fora da lista dos dados de demonstração: " + tabela +
                              ".");
    for (const auto& coluna : colunas)
        if (!nomeSimples(coluna))
            throw platform::Error("Nome de coluna inválido para " + tabela + ": " + coluna + ".");
    std::string nomes, valores;
    for (std::size_t k = 0; k < colunas.size(); ++k) {
        nomes += (k ? ", " : "") + colunas[k];
        valores += (k ? ", :" : ":") + colunas[k];
    }
    const std::string sql = "INSERT INTO " + tabela + " (" + nomes + ") VALUES (" + valores + ")";
    for (const auto& linha : linhas) {
        if (linha.size() != colunas.size())
            throw platform::Error("Linha de " + tabela + " com " + std::to_string(linha.size()) +
                                  " valores para " + std::to_string(colunas.size()) + " colunas.");
        Params p;
        for (std::size_t k = 0; k < colunas.size(); ++k)
            p.set(colunas[k], linha[k]);
        conn.execute(sql, p);
    }
}

} // namespace demo

namespace {

// The session's settings while the demo is made, its own back after; what is stored is the same.
// The generation runs the same few INSERTs for every document and item: the session keeps their
// compiled statements (statement reuse). It writes every document of the month in one transaction
// and reads back what it wrote: with a small page cache a large month spills its changed pages
// and reads the same pages from the file again and again, so the database's file has a larger
// page cache. In a folder whose status file marks the database as incomplete until it is
// committed (`journalEmMemoria`), the file keeps its journal in memory instead of its write-ahead
// log: each INSERT's statement journal (its triggers make one) stays in memory instead of a
// temporary file written page by page; a failure still rolls everything back, and a run killed on
// the way leaves the folder marked incomplete, made again by the next run.
class AjustesDaGeracao {
public:
    AjustesDaGeracao(Connection& conn, bool journalEmMemoria)
        : conn_(conn), db_(conn.sqliteHandle()), reuso_(conn.statementReuse()) {
        conn_.setStatementReuse(true);
        {
            Arquivo a{"OBRIX", 0, {}};
            bool lido = le("PRAGMA " + a.nome + ".cache_size",
                           [&](sqlite3_stmt* st) { a.cache = sqlite3_column_int64(st, 0); });
            if (journalEmMemoria)
                lido = lido && le("PRAGMA " + a.nome + ".journal_mode", [&](sqlite3_stmt* st) {
                           const auto* t = sqlite3_column_text(st, 0);
                           a.journal = t ? reinterpret_cast<const char*>(t) : "";
                       });
            if (lido) arquivos_.push_back(std::move(a));
        }
        for (const auto& a : arquivos_) {
            define("PRAGMA " + a.nome + ".cache_size = " + std::to_string(kPaginasKiB));
            if (!a.journal.empty()) define("PRAGMA " + a.nome + ".journal_mode = MEMORY");
        }
    }
    ~AjustesDaGeracao() {
        for (const auto& a : arquivos_) {
            define("PRAGMA " + a.nome + ".cache_size = " + std::to_string(a.cache));
            if (!a.journal.empty()) define("PRAGMA " + a.nome + ".journal_mode = " + a.journal);
        }
        conn_.setStatementReuse(reuso_);
    }
    AjustesDaGeracao(const AjustesDaGeracao&) = delete;
    AjustesDaGeracao& operator=(const AjustesDaGeracao&) = delete;

private:
    // The cache's limit of each file, in KiB (a negative size): memory only as the pages are read.
    static constexpr std::int64_t kPaginasKiB = -131072;
    struct Arquivo {
        std::string nome; // the database's file in the engine (it holds every schema)
        std::int64_t cache;
        std::string journal; // its journal mode, when it is changed
    };
    // The statements are composed of the fixed schema names and engine words, never of input.
    bool le(const std::string& pragma, const std::function<void(sqlite3_stmt*)>& linha) {
        sqlite3_stmt* st = nullptr;
        const bool ok = sqlite3_prepare_v2(db_, pragma.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                        sqlite3_step(st) == SQLITE_ROW;
        if (ok) linha(st);
        sqlite3_finalize(st);
        return ok;
    }
    void define(const std::string& pragma) noexcept {
        sqlite3_exec(db_, pragma.c_str(), nullptr, nullptr, nullptr);
    }
    Connection& conn_;
    sqlite3* db_;
    const bool reuso_;
    std::vector<Arquivo> arquivos_;
};

// Fills the database as generateDemo does; `journalEmMemoria` for a database of a demo folder.
DemoSummary geraDemo(Connection& conn, const DemoOptions& o, bool journalEmMemoria);

} // namespace

DemoSummary generateDemo(Connection& conn, const DemoOptions& o) {
    return geraDemo(conn, o, false);
}

namespace {

DemoSummary geraDemo(Connection& conn, const DemoOptions& o, bool journalEmMemoria) {
    const auto started = std::chrono::steady_clock::now();
    if (o.documents < 0 || o.documents > 10000000)
        throw platform::Error("Número de documentos fora do intervalo.");
    if (o.year < 2009 || o.year > 2100 || o.month < 1 || o.month > 12)
        throw platform::Error("Mês de demonstração inválido: escolha um mês de 2009-01 a 2100-12.");
    if (conn.selectValue(erpdbSql().text("demo/empresas")).asInt64() > 0)
        throw platform::Error(
            "A base de dados já contém empresas; os dados de demonstração exigem uma base vazia.");

    DemoSummary sum;
    const AjustesDaGeracao ajustes(conn, journalEmMemoria);
    conn.startTransaction();
    try {
        demo::DemoBase b(conn, o);
        b.w.setWriteStock(true);
        demo::insereReferencias(b);
        demo::insereItens(b);
        demo::insereEmpresas(b);
        b.planta = o.documents > demo::kDocumentosDemoPadrao;
        demo::insereItensDaPlanta(b);
        demo::insereParticipantes(b);
        demo::insereApuracoes(b);
        demo::insereDocumentos(b);
        demo::insereUltimoDia(b);
        demo::insereEstoque(b);
        sum = b.sum;
        // Each area's demo rows, read from what the base demo made (one line an area).
        demoApuracao(conn, o, sum);
        demoFechamento(conn, o, sum);
        generateDemoGia(conn, o, sum);
        generateDemoSintegra(conn, o, sum);
        generateDemoDeclaracoes(conn, o);
        generateDemoMsMt(conn, o, sum);
        generateDemoTaxbooks(conn, o);
        generateDemoEfdCd(conn, o, sum);
        demoEfdBlocos(conn, o, sum);
        demoParciais(conn, o, sum);
        demoEfdK(conn, o, sum);
        demoEfdKConjunta(conn, o, sum);
        demoEstornos(conn, o, sum);
        demoEfdBloco1(conn, o, sum);
        // The older months of the São Paulo group, one for each older layout's file.
        demo::insereMesesAnteriores(b);
        // The first generation's categories and exercise configuration of its months (to 2011).
        if (o.year <= 2011) demoEfdPrimeiraGeracao(conn, o.year, o.month);
        for (const auto& mes : mesesAnterioresDemo())
            if (mes.ano <= 2011) {
                demoEfdPrimeiraP1e(conn, mes.ano, mes.mes);
                demoEfdPrimeiraGeracao(conn, mes.ano, mes.mes);
            }
        for (const auto& mes : mesesAnterioresDemo())
            if (mes.ano <= 2011) demoEfdPrimeiraContingencia(conn, mes.ano, mes.mes);
        // The older months' CIAP credit, once every asset's installment is in.
        demo::creditoCiapDosMesesAnteriores(b);
        // The base month's export with its declaration and its wheat billed for a future delivery (after
        // the older months, whose documents they leave as they are), then its CIAP: the
        // installment of the forklift of December 2023 and the credit, whose ratio counts the export.
        const DemoSummary antes = b.sum;
        demo::exportacaoEEntregaFuturaDoMesBase(b, kDemoCompanies[0]);
        sum.documents += b.sum.documents - antes.documents;
        sum.documentItems += b.sum.documentItems - antes.documentItems;
        demo::ciapDoMesBase(b, kDemoCompanies[0]);
        // The second company's documents of the older months that came to them last.
        demo::segundaEmpresaAoFim(b);
        // The Mato Grosso do Sul company's cattle on their own material, made after every other
        // material of the demo (the older months' ones included), whose codes it leaves as they are.
        materialDoGadoMs(conn);
        // Every item line states whether its goods moved (EFD C170 IND_MOV).
        conn.execute(erpdbSql().text("demo/movimento_dos_itens"));
        conn.commit();
    } catch (...) {
        if (conn.inTransaction()) conn.rollback();
        throw;
    }
    sum.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return sum;
}

} // namespace

// --- The demo database's folder -------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

constexpr const char* kStatusFile = "erpdb-demo.status";

void writeStatus(const std::string& directory, const char* status) {
    platform::TextFileWriter out((fs::path(directory) / kStatusFile).string());
    out.writeRaw(std::string(status) + "\n");
    out.commit();
}

// The database files of the folder (each schema's file and its journals) and the status file.
void removeDatabaseFiles(const std::string& directory) noexcept {
    std::error_code ec;
    for (const auto& schema : platform::db::schemaNames())
        for (const char* suffix : {".db", ".db-journal", ".db-wal", ".db-shm"})
            fs::remove(fs::path(directory) / (schema + suffix), ec);
    fs::remove(fs::path(directory) / kStatusFile, ec);
}

// Holds an exclusive lock on the folder for the life of the object.
class FolderLock {
public:
    explicit FolderLock(const std::string& directory) {
        fd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            throw platform::Error("Não foi possível abrir a pasta " + directory + ": " +
                                  std::strerror(errno));
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd_);
            if (err == EWOULDBLOCK)
                throw platform::Error(
                    "A pasta " + directory +
                    " está ocupada: outra execução do erpdb-demo está criando a base nela.");
            throw platform::Error("Não foi possível bloquear a pasta " + directory + ": " +
                                  std::strerror(err));
        }
    }
    ~FolderLock() { ::close(fd_); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace

std::string describeDemo(const std::string& directory, const DemoOptions& o, const DemoSummary& s) {
    return fmt::format(
        "Base de demonstração criada em {}: {} empresas, {} participantes, {} itens, {} documentos com "
        "{} itens em {:02d}/{} ({:.1f} s).",
        directory, s.companies, s.participants, s.items, s.documents, s.documentItems, o.month, o.year,
        s.seconds);
}

std::string errorWithCause(const std::exception& error) {
    std::string text = error.what();
    if (const auto* db = dynamic_cast<const platform::db::DatabaseError*>(&error))
        if (!db->nativeMessage().empty() && text.find(db->nativeMessage()) == std::string::npos)
            text += " (" + db->nativeMessage() + ")";
    return text;
}

DemoFolderState demoFolderState(const std::string& directory) {
    std::error_code ec;
    std::ifstream in(fs::path(directory) / kStatusFile);
    std::string status;
    if (in && std::getline(in, status)) {
        if (status == "complete") return DemoFolderState::Complete;
        return DemoFolderState::Incomplete;
    }
    for (const auto& schema : platform::db::schemaNames())
        if (fs::exists(fs::path(directory) / (schema + ".db"), ec)) return DemoFolderState::OtherDatabase;
    return DemoFolderState::Empty;
}

DemoSummary createDemoDatabase(const std::string& directory, const DemoOptions& options,
                               const std::function<void(const std::string&)>& say) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) throw platform::Error("Não foi possível criar a pasta " + directory + ": " + ec.message());
    const FolderLock lock(directory);
    switch (demoFolderState(directory)) {
    case DemoFolderState::Complete:
        throw platform::Error("A pasta " + directory +
                              " já contém a base de demonstração; para criá-la de novo, apague a pasta.");
    case DemoFolderState::OtherDatabase:
        throw platform::Error(
            "A pasta " + directory +
            " já contém uma base de dados; escolha uma pasta vazia para a base de demonstração.");
    case DemoFolderState::Incomplete:
        if (say)
            say("A base de demonstração em " + directory +
                " ficou incompleta (uma geração anterior não terminou): ela é criada de novo.");
        removeDatabaseFiles(directory);
        break;
    case DemoFolderState::Empty:
        break;
    }
    // Incomplete until the data is committed: a run killed on the way leaves it marked so.
    writeStatus(directory, "incomplete");
    try {
        DemoSummary summary;
        {
            auto connection = openDatabase(directory);
            summary = geraDemo(*connection, options, true);
        }
        writeStatus(directory, "complete");
        return summary;
    } catch (...) {
        removeDatabaseFiles(directory);
        throw;
    }
}

} // namespace erpdb
