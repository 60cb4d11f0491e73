// The EFD file of the demo month beside its two references, per layout code and size of the month
// (10,000, 30,000 and 100,000 documents over all companies):
//   - the file: the run of the code's profile row, written to a work folder;
//   - its raw read (`replay_s`): every statement the run executed (all blocks and the collection
//     passes, in order, with the values each open had), recorded by the database layer's
//     statement trace and replayed reading every row, all of it inside ONE transaction, as the
//     run reads while its outer cursors stay open;
//   - the floor (`floor_s`): a plain read, in a few ordered statements (sql/piso/), of the rows the
//     file holds, with the columns it writes of them: the month's documents and items of the
//     companies of the code's scope (key 5, as the run fills it), their analytic totals, the
//     participants, materials and products they name, the companion rows the run reads per
//     document (each one's entry or exit note and item, its adjustments, the documents a return
//     returns), and the stock at the period's end with its average cost (H010, K200); the month
//     over NOTA_FISCAL's issue and entry date indexes, the rest over the tables' keys and the
//     indexes the run's statements use, as a plain query reads them, all in one read snapshot of
//     the database, as the run reads.
// The three read on one connection. Each repetition runs the three one after the other for
// every size of the code (10,000 first), so every ratio compares runs of the same moment: the
// counters are the medians of the repetitions (`repetitions`), `file_over_raw` and
// `file_over_floor` the file's median over the replay's and the floor's, `over_10k` the file's
// median over the 10,000 case's and `floor_over_10k` the floor's. The first run of a case
// (recording its trace, warming the cache) is not timed.
//
// Peak memory (`peak_mb`): a fresh process (this program started again with
// `--memoria-efd DIR APURACAO CODE`) opens the database, writes the file and reports its own
// high-water resident set (VmHWM), so what the benchmark process holds is not counted (with
// BENCH_EFD_ARQUIVOS=<folder> the file it wrote is kept there);
// `over_10k` is its peak over the 10,000 case's.
//
// The demo databases are built once, in child processes, into `<build>/bench-cache/efd/<build of
// the demo library>/` (a changed generator builds them again; `--carimbo=` takes those of another
// build) and kept between runs.
// A code of the first generation ("002" to "004") reads the invoice tables of its own period: its
// month is October of the code's year (2009, 2010, 2011); the other codes write November 2024.
//
//     bench_efd [--leiautes=018,016,010,007,004] [--documentos=10000,30000,100000]
//               [--repeticoes=3] [--so-bancos=1] [--carimbo=HEX] [google benchmark flags]
//
// The databases the cases need are built first, all at once (`--so-bancos=1`: only that).
//
// Another user's save beside the run (`BM_GravacaoAoLado`): the longest wait of a save of another
// company's period while the file is written (`save_max_s`).
//
// The slowest statements of each case's first replay go to stderr (seconds, opens, first line of
// the text).
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "efd/engine/geracao.h"
#include "efd/engine/listas.h"
#include "efd/layouts/perfis.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "framework/u_obrix.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/snapshot.h"
#include "platform/db/sqlfiles.h"
#include "platform/db/trace.h"

OBX_SQL_CATALOG(bench_efd);

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Segundos(Clock::time_point inicio) {
    return std::chrono::duration<double>(Clock::now() - inicio).count();
}

// --- The month of a code ---------------------------------------------------------------------

int AnoDoLeiaute(const std::string& leiaute) {
    return leiaute == "002" ? 2009 : leiaute == "003" ? 2010 : leiaute == "004" ? 2011 : 2024;
}

int MesDoLeiaute(const std::string& leiaute) {
    return AnoDoLeiaute(leiaute) < 2012 ? 10 : 11;
}

// The folder the files of this process are written to (removed at the end).
const fs::path& PastaDeTrabalho() {
    static const fs::path pasta = [] {
        fs::path p = fs::temp_directory_path() / ("bench_efd_" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return pasta;
}

efd::TOpcoesEFD Opcoes(const std::string& leiaute, int apuracao, const fs::path& pasta) {
    efd::TOpcoesEFD o;
    o.CodigoEmpresa = 1;
    o.IdApuracaoIcms = apuracao;
    o.DataInicial = platform::DateTime::fromCivil(AnoDoLeiaute(leiaute), MesDoLeiaute(leiaute), 1);
    o.DataFinal = platform::lastDayOfMonth(o.DataInicial);
    o.Caminho = (pasta / ("efd-" + leiaute + ".txt")).string();
    // The physical inventory of the month's last day from the system's stock (block H).
    o.GeraBlocoH = true;
    o.DataBase = o.DataFinal;
    return o;
}

void EscreveArquivo(platform::db::Connection& c, const std::string& leiaute, int apuracao,
                    const fs::path& pasta) {
    efd::TGeracaoEFD g(c, efd::PerfilEFD(leiaute), Opcoes(leiaute, apuracao, pasta));
    g.Executa();
}

// --- The demo databases, kept between runs -----------------------------------------------------

// FNV-1a of the demo library's bytes: the databases of another build of the generator (or the
// schema it embeds) are not taken.
std::string CarimboDoGerador() {
    Dl_info info{};
    // The address of a function of the demo library names the file it was loaded from.
    auto gerador = &erpdb::generateDemo;
    void* endereco = nullptr;
    static_assert(sizeof endereco == sizeof gerador);
    std::memcpy(&endereco, &gerador, sizeof endereco);
    if (::dladdr(endereco, &info) == 0 || !info.dli_fname) return "sem-carimbo";
    std::ifstream f(info.dli_fname, std::ios::binary);
    std::uint64_t h = 1469598103934665603ULL;
    char bloco[1 << 16];
    while (f.read(bloco, sizeof bloco) || f.gcount() > 0) {
        for (std::streamsize i = 0; i < f.gcount(); ++i) {
            h ^= static_cast<unsigned char>(bloco[i]);
            h *= 1099511628211ULL;
        }
    }
    char texto[17];
    std::snprintf(texto, sizeof texto, "%016llx", static_cast<unsigned long long>(h));
    return texto;
}

// <build>/bench-cache/efd: the benchmark lies in <build>/bench/.
fs::path PastaDoCache() {
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bench-cache" / "efd";
}

struct Banco {
    fs::path dir;
    int apuracao = 0;
};

int ApuracaoDoMes(platform::db::Connection& c, int ano, int mes, int empresa = 1) {
    platform::db::Query q(c);
    q.sql().setText(bench_efdSql().text("apuracao"));
    q.paramByName("empresa").setAsInteger(empresa);
    q.paramByName("ano").setAsInteger(ano);
    q.paramByName("mes").setAsInteger(mes);
    q.open();
    const int id = static_cast<int>(q.fields(0).value().asInt64());
    q.close();
    return id;
}

using MesDemo = std::tuple<int, int, int>; // year, month, documents

// The build of the generator whose databases are taken: this one's, or the one `--carimbo=` names
// (databases of another build, kept while the generator changes in what the measure does not read).
std::string& Carimbo() {
    static std::string carimbo;
    if (carimbo.empty()) carimbo = CarimboDoGerador();
    return carimbo;
}

fs::path PastaDoBanco(const MesDemo& m) {
    const auto& [ano, mes, documentos] = m;
    return PastaDoCache() / Carimbo() /
           (std::to_string(ano) + "-" + std::to_string(mes) + "-" + std::to_string(documentos));
}

// Builds the demo databases of `meses` that the cache lacks, each in a child process of its own,
// all at once. Each is built into a folder of its own, renamed into place only when complete, so an
// interrupted build, or another benchmark building the same one at once, leaves no half database.
void ConstroiBancos(const std::vector<MesDemo>& meses) {
    std::vector<std::pair<MesDemo, fs::path>> faltam;
    for (const auto& m : meses)
        if (!fs::exists(PastaDoBanco(m))) faltam.emplace_back(m, PastaDoBanco(m));
    if (faltam.empty()) return;
    // The folders of builds whose process is gone. The databases of other builds of the generator
    // are kept (another benchmark may be using them) and named.
    const fs::path atual = faltam.front().second.parent_path();
    std::error_code erro;
    if (fs::exists(PastaDoCache()))
        for (const auto& e : fs::directory_iterator(PastaDoCache()))
            if (e.path() != atual)
                std::fprintf(stderr, "demo databases of another build of the generator: %s\n",
                             e.path().c_str());
    if (fs::exists(atual))
        for (const auto& e : fs::directory_iterator(atual)) {
            const std::string nome = e.path().filename().string();
            const auto marca = nome.find(".em-construcao-");
            if (marca != std::string::npos && !fs::exists("/proc/" + nome.substr(marca + 15)))
                fs::remove_all(e.path(), erro);
        }
    const auto inicio = Clock::now();
    std::vector<std::pair<pid_t, std::size_t>> filhos;
    for (std::size_t i = 0; i < faltam.size(); ++i) {
        const fs::path provisoria =
            faltam[i].second.string() + ".em-construcao-" + std::to_string(::getpid());
        fs::remove_all(provisoria);
        fs::create_directories(provisoria);
        const pid_t filho = ::fork();
        if (filho == 0) {
            const auto& [ano, mes, documentos] = faltam[i].first;
            auto c = erpdb::openDatabase(provisoria.string());
            erpdb::generateDemo(*c, {.documents = documentos, .year = ano, .month = mes});
            // The month's assessment calculated and closed, as the file is written from it.
            erpdb::calculaEFechaMesDemo(*c, 1, ano, mes);
            c.reset();
            std::_Exit(0);
        }
        filhos.emplace_back(filho, i);
    }
    bool falhou = false;
    for (const auto& [filho, i] : filhos) {
        int estado = 0;
        ::waitpid(filho, &estado, 0);
        const auto& [ano, mes, documentos] = faltam[i].first;
        const fs::path provisoria =
            faltam[i].second.string() + ".em-construcao-" + std::to_string(::getpid());
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
            fs::remove_all(provisoria, erro);
            std::fprintf(stderr, "the demo database of %d documents (%02d/%d) was not built\n", documentos,
                         mes, ano);
            falhou = true;
            continue;
        }
        fs::rename(provisoria, faltam[i].second, erro);
        if (erro) fs::remove_all(provisoria, erro); // another benchmark put its own in place first
        std::fprintf(stderr, "demo database of %d documents (%02d/%d) ready after %.1f s: %s\n", documentos,
                     mes, ano, Segundos(inicio), faltam[i].second.c_str());
    }
    if (falhou) std::exit(1);
}

// The demo database of a month and size: taken from the cache, or built there once.
const Banco& BancoDemo(int ano, int mes, int documentos) {
    static std::map<MesDemo, Banco> bancos;
    const MesDemo chave{ano, mes, documentos};
    if (auto it = bancos.find(chave); it != bancos.end()) return it->second;
    ConstroiBancos({chave});
    Banco& b = bancos[chave];
    b.dir = PastaDoBanco(chave);
    auto c = erpdb::openDatabase(b.dir.string());
    b.apuracao = ApuracaoDoMes(*c, ano, mes);
    return b;
}

// --- The floor ----------------------------------------------------------------------------------

struct Leitura {
    std::int64_t linhas = 0;
    std::int64_t valores = 0;
};

// Reads every column of every row of the floor's statements, forward-only, as the replay reads.
Leitura LePiso(platform::db::Connection& c, const efd::TOpcoesEFD& o) {
    static const char* const kPiso[] = {"piso/notas",         "piso/itens",          "piso/analiticos",
                                        "piso/participantes", "piso/itens_nomeados", "piso/ajustes",
                                        "piso/devolucoes",    "piso/estoque"};
    Leitura r;
    // The floor reads one moment of the database, as the run does.
    const platform::db::ReadSnapshot instante(c);
    for (const char* nome : kPiso) {
        platform::db::Query q(c);
        q.sql().setText(bench_efdSql().text(nome));
        q.setUniDirectional(true);
        q.paramByName("chave_empresas").setAsInteger(efd::kChaveEmpresas);
        if (auto* inicio = q.params().findParam("data_inicial")) inicio->setAsDateTime(o.DataInicial);
        q.paramByName("data_final").setAsDateTime(o.DataFinal);
        q.open();
        const int n = q.fieldCount();
        for (; !q.eof(); q.next()) {
            ++r.linhas;
            for (int col = 0; col < n; ++col)
                if (!q.fields(col).value().isNull()) ++r.valores;
        }
        q.close();
    }
    return r;
}

// --- The replay's slowest statements ------------------------------------------------------------

void PerfilDaLeitura(const std::string& rotulo, const platform::db::StatementTrace& trace,
                     const std::vector<double>& segundos) {
    struct Soma {
        double s = 0;
        long aberturas = 0;
    };
    std::map<const std::string*, Soma> porTexto;
    std::map<platform::db::TracedStatement::Kind, long> porTipo;
    double total = 0;
    for (std::size_t i = 0; i < segundos.size(); ++i) {
        total += segundos[i];
        const auto& s = trace.statements()[i];
        ++porTipo[s.kind];
        if (!s.sql) continue;
        auto& soma = porTexto[s.sql.get()];
        soma.s += segundos[i];
        ++soma.aberturas;
    }
    using K = platform::db::TracedStatement::Kind;
    std::vector<std::pair<const std::string*, Soma>> v(porTexto.begin(), porTexto.end());
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second.s > b.second.s; });
    std::fprintf(stderr,
                 "%s: replay %.3f s, %zu statements (%ld queries, %ld executed, %ld starts, %ld commits, "
                 "%ld rollbacks), %zu texts\n",
                 rotulo.c_str(), total, segundos.size(), porTipo[K::Query], porTipo[K::Execute],
                 porTipo[K::Start], porTipo[K::Commit], porTipo[K::Rollback], v.size());
    for (std::size_t i = 0; i < v.size() && i < 8; ++i) {
        std::string linha = v[i].first->substr(0, v[i].first->find('\n'));
        if (linha.size() > 70) linha.resize(70);
        std::fprintf(stderr, "  %8.3f s %7ld x  %s\n", v[i].second.s, v[i].second.aberturas, linha.c_str());
    }
}

// --- The benchmarks -----------------------------------------------------------------------------

double Mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The peak MB of each run in a fresh process, per code and size.
std::map<std::pair<std::string, int>, std::vector<double>>& PicosDeMemoria() {
    static std::map<std::pair<std::string, int>, std::vector<double>> t;
    return t;
}

// One repetition of a case: the file, its replay and the floor, one after the other.
struct Medida {
    double arquivo = 0, replay = 0, piso = 0;
    platform::db::ReplayResult leitura;
    Leitura lidoNoPiso;
    std::uintmax_t bytes = 0;
};

// The repetitions of every case measured, per code and size.
std::map<std::pair<std::string, int>, std::vector<Medida>>& Medidas() {
    static std::map<std::pair<std::string, int>, std::vector<Medida>> m;
    return m;
}

// A case of a code open for the code's repetitions: its database, its connection (the file, the
// replay and the floor of every repetition read on it) and the trace of its first run.
struct Caso {
    int documentos = 0;
    const Banco* banco = nullptr;
    std::unique_ptr<platform::db::Connection> c;
    efd::TOpcoesEFD opcoes;
    platform::db::StatementTrace trace;
};

Medida MedeUmaVez(Caso& k, const std::string& leiaute, std::vector<double>* porComando) {
    Medida m;
    auto inicio = Clock::now();
    EscreveArquivo(*k.c, leiaute, k.banco->apuracao, PastaDeTrabalho());
    m.arquivo = Segundos(inicio);
    m.bytes = fs::file_size(k.opcoes.Caminho);

    inicio = Clock::now();
    m.leitura = platform::db::replayInOneTransaction(*k.c, k.trace, porComando);
    m.replay = Segundos(inicio);

    // Key 5 as the run fills it, outside the floor's time.
    efd::TListasChave listas(*k.c);
    efd::PreencheEmpresas(listas, efd::PerfilEFD(leiaute).Escopo, k.opcoes.CodigoEmpresa);
    inicio = Clock::now();
    m.lidoNoPiso = LePiso(*k.c, k.opcoes);
    m.piso = Segundos(inicio);
    return m;
}

// Measures every size of a code in interleaved repetitions: each repetition runs the file, the
// replay and the floor of the 10,000 case, then of the next size, and so on, so that the ratios
// of two sizes, as those of one case, compare runs close in time. The first run of each case
// (its trace, the month's pages in the cache) is not timed.
void MedeLeiaute(const std::string& leiaute, const std::vector<int>& tamanhos, int vezes) {
    std::vector<Caso> casos(tamanhos.size());
    for (std::size_t i = 0; i < tamanhos.size(); ++i) {
        Caso& k = casos[i];
        k.documentos = tamanhos[i];
        k.banco = &BancoDemo(AnoDoLeiaute(leiaute), MesDoLeiaute(leiaute), k.documentos);
        k.c = erpdb::openDatabase(k.banco->dir.string());
        k.opcoes = Opcoes(leiaute, k.banco->apuracao, PastaDeTrabalho());
        k.c->setTrace(&k.trace);
        EscreveArquivo(*k.c, leiaute, k.banco->apuracao, PastaDeTrabalho());
        k.c->setTrace(nullptr);
    }
    for (int r = 0; r < vezes; ++r)
        for (Caso& k : casos) {
            std::vector<double> porComando;
            Medidas()[{leiaute, k.documentos}].push_back(
                MedeUmaVez(k, leiaute, r == 0 ? &porComando : nullptr));
            if (r == 0) PerfilDaLeitura(leiaute + " at " + std::to_string(k.documentos), k.trace, porComando);
        }
}

template <typename F> double MedianaDe(const std::vector<Medida>& v, F campo) {
    std::vector<double> x;
    for (const auto& m : v)
        x.push_back(campo(m));
    return Mediana(std::move(x));
}

// Reports a case from the medians of its repetitions (the code's sizes measured, all at once,
// by the first case of the code reported).
void BM_Arquivo(benchmark::State& state, const std::string& leiaute, int documentos,
                const std::vector<int>& tamanhos, int vezes) {
    if (!Medidas().count({leiaute, documentos})) MedeLeiaute(leiaute, tamanhos, vezes);
    const auto& v = Medidas()[{leiaute, documentos}];
    const double arquivo = MedianaDe(v, [](const Medida& m) { return m.arquivo; });
    const double replay = MedianaDe(v, [](const Medida& m) { return m.replay; });
    const double piso = MedianaDe(v, [](const Medida& m) { return m.piso; });
    for (auto _ : state)
        state.SetIterationTime(arquivo);

    const Medida& ultima = v.back();
    state.counters["repetitions"] = static_cast<double>(v.size());
    state.counters["file_s"] = arquivo;
    state.counters["replay_s"] = replay;
    state.counters["floor_s"] = piso;
    if (replay > 0) state.counters["file_over_raw"] = arquivo / replay;
    if (piso > 0) state.counters["file_over_floor"] = arquivo / piso;
    state.counters["statements"] = static_cast<double>(ultima.leitura.statements);
    state.counters["rows"] = static_cast<double>(ultima.leitura.rows);
    state.counters["floor_rows"] = static_cast<double>(ultima.lidoNoPiso.linhas);
    state.counters["floor_values"] = static_cast<double>(ultima.lidoNoPiso.valores);
    state.counters["bytes"] = static_cast<double>(ultima.bytes);
    if (documentos != 10000) {
        const auto base = Medidas().find({leiaute, 10000});
        if (base != Medidas().end()) {
            const double arquivo10k = MedianaDe(base->second, [](const Medida& m) { return m.arquivo; });
            const double piso10k = MedianaDe(base->second, [](const Medida& m) { return m.piso; });
            if (arquivo10k > 0) state.counters["over_10k"] = arquivo / arquivo10k;
            if (piso10k > 0) state.counters["floor_over_10k"] = piso / piso10k;
        }
    }
}

// High-water resident set of this process, kB.
long PicoResidente() {
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind("VmHWM:", 0) == 0) return std::stol(linha.substr(6));
    return -1;
}

// Runs this program again to write the file of the case in a fresh process; its peak, kB.
long PicoNumProcessoNovo(benchmark::State& state, const Banco& b, const std::string& leiaute) {
    int canal[2];
    if (::pipe(canal) != 0) {
        state.SkipWithError("pipe");
        return -1;
    }
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acoes, canal[0]);
    std::string programa = fs::canonical("/proc/self/exe").string();
    std::string opcao = "--memoria-efd";
    std::string dir = b.dir.string();
    std::string apuracao = std::to_string(b.apuracao);
    std::string codigo = leiaute;
    std::vector<char*> args = {programa.data(), opcao.data(),  dir.data(),
                               apuracao.data(), codigo.data(), nullptr};
    pid_t filho = 0;
    const int erro = ::posix_spawn(&filho, programa.c_str(), &acoes, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(canal[1]);
    if (erro != 0) {
        ::close(canal[0]);
        state.SkipWithError("spawn");
        return -1;
    }
    std::string texto;
    char parte[64];
    ssize_t lidos = 0;
    while ((lidos = ::read(canal[0], parte, sizeof parte)) > 0)
        texto.append(parte, static_cast<std::size_t>(lidos));
    ::close(canal[0]);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    if (texto.empty() || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        state.SkipWithError("the measuring process failed");
        return -1;
    }
    return std::atol(texto.c_str());
}

void BM_Memoria(benchmark::State& state, const std::string& leiaute, int documentos) {
    const Banco& b = BancoDemo(AnoDoLeiaute(leiaute), MesDoLeiaute(leiaute), documentos);
    long pico = 0;
    for (auto _ : state) {
        const auto inicio = Clock::now();
        pico = PicoNumProcessoNovo(state, b, leiaute);
        if (pico < 0) return;
        state.SetIterationTime(Segundos(inicio));
    }
    const double mb = static_cast<double>(pico) / 1024.0;
    PicosDeMemoria()[{leiaute, documentos}].push_back(mb);
    state.counters["peak_mb"] = mb;
    if (documentos != 10000) {
        const auto base = PicosDeMemoria().find({leiaute, 10000});
        if (base != PicosDeMemoria().end() && Mediana(base->second) > 0)
            state.counters["over_10k"] = mb / Mediana(base->second);
    }
}

// --- Another user's save beside the run ---------------------------------------------------------

// While the file of company 1 is written, another user (this program started again with
// `--gravacoes DIR ID STOP`: a process and a session of its own) saves the period row of company 2
// again and again, each save a transaction of its own, 20 ms apart, until the file STOP exists:
// `save_max_s` is the longest one took (from its start to its commit), `saves` how many there
// were, `saves_refused` how many gave up (ORA-00054 after the busy timeout).
int Gravacoes(const std::string& pasta, int apuracao, const fs::path& fim) {
    double pior = 0, n = 0, falhas = 0;
    auto sessao = erpdb::openDatabase(pasta);
    platform::db::Params p;
    p.set("id", apuracao);
    const std::string gravacao = bench_efdSql().text("gravacao");
    std::printf("pronto\n");
    std::fflush(stdout);
    while (!fs::exists(fim)) {
        const auto inicio = Clock::now();
        try {
            sessao->startTransaction();
            sessao->execute(gravacao, p);
            sessao->commit();
        } catch (const platform::db::DatabaseError&) {
            if (sessao->inTransaction()) sessao->rollback();
            ++falhas;
        }
        pior = std::max(pior, Segundos(inicio));
        ++n;
        ::usleep(20000);
    }
    std::printf("%.6f %.0f %.0f\n", pior, n, falhas);
    return 0;
}

void BM_GravacaoAoLado(benchmark::State& state, const std::string& leiaute, int documentos) {
    const int ano = AnoDoLeiaute(leiaute);
    const int mes = MesDoLeiaute(leiaute);
    const Banco& b = BancoDemo(ano, mes, documentos);
    auto c = erpdb::openDatabase(b.dir.string());
    const int outra = ApuracaoDoMes(*c, ano, mes, erpdb::kDemoCompanies[1]);
    EscreveArquivo(*c, leiaute, b.apuracao, PastaDeTrabalho()); // the month's pages in the cache

    double arquivo = 0, maior = 0, gravacoes = 0, recusadas = 0;
    for (auto _ : state) {
        const fs::path fim = PastaDeTrabalho() / "fim-das-gravacoes";
        fs::remove(fim);
        const std::string comando = "'" + fs::canonical("/proc/self/exe").string() + "' --gravacoes '" +
                                    b.dir.string() + "' " + std::to_string(outra) + " '" + fim.string() + "'";
        FILE* outro = ::popen(comando.c_str(), "r");
        if (!outro) std::abort();
        char linha[128] = {};
        if (!std::fgets(linha, sizeof linha, outro) || std::string(linha) != "pronto\n") std::abort();
        const auto inicio = Clock::now();
        EscreveArquivo(*c, leiaute, b.apuracao, PastaDeTrabalho());
        arquivo = Segundos(inicio);
        std::ofstream(fim) << "fim\n";
        if (!std::fgets(linha, sizeof linha, outro) ||
            std::sscanf(linha, "%lf %lf %lf", &maior, &gravacoes, &recusadas) != 3)
            std::abort();
        ::pclose(outro);
        fs::remove(fim);
        state.SetIterationTime(maior);
    }
    state.counters["file_s"] = arquivo;
    state.counters["save_max_s"] = maior;
    state.counters["saves"] = gravacoes;
    state.counters["saves_refused"] = recusadas;
}

// "018,016" -> {"018", "016"}; "10000,30000" -> {10000, 30000}.
std::vector<std::string> Lista(const std::string& texto) {
    std::vector<std::string> v;
    std::stringstream s(texto);
    for (std::string item; std::getline(s, item, ',');)
        if (!item.empty()) v.push_back(item);
    return v;
}

// Takes the benchmark's own options out of argv (the rest is Google Benchmark's).
bool Opcao(int& argc, char** argv, const char* nome, std::string& valor) {
    const std::string prefixo = std::string("--") + nome + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefixo.c_str(), prefixo.size()) != 0) continue;
        valor = argv[i] + prefixo.size();
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        argv[--argc] = nullptr;
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // The state-registration library lies in the programs' folder beside the benchmarks' one.
    CaminhoAplicacao = (fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin").string() + "/";
    if (argc == 5 && std::strcmp(argv[1], "--memoria-efd") == 0) {
        const fs::path pasta =
            fs::temp_directory_path() / ("bench_efd_memoria_" + std::to_string(::getpid()));
        fs::create_directories(pasta);
        {
            auto c = erpdb::openDatabase(argv[2]);
            EscreveArquivo(*c, argv[4], std::atoi(argv[3]), pasta);
        }
        // BENCH_EFD_ARQUIVOS=<folder> keeps the file written (to compare two builds' files).
        if (const char* guarda = std::getenv("BENCH_EFD_ARQUIVOS"))
            for (const auto& e : fs::directory_iterator(pasta))
                fs::copy_file(e.path(), fs::path(guarda) / e.path().filename(),
                              fs::copy_options::overwrite_existing);
        fs::remove_all(pasta);
        std::printf("%ld\n", PicoResidente());
        return 0;
    }

    if (argc == 5 && std::strcmp(argv[1], "--gravacoes") == 0)
        return Gravacoes(argv[2], std::atoi(argv[3]), argv[4]);

    std::string leiautes = "018,016,010,007,004", documentos = "10000,30000,100000", repeticoes = "3";
    Opcao(argc, argv, "leiautes", leiautes);
    Opcao(argc, argv, "documentos", documentos);
    Opcao(argc, argv, "repeticoes", repeticoes);
    std::string carimbo;
    if (Opcao(argc, argv, "carimbo", carimbo)) {
        if (carimbo.size() != 16 || carimbo.find_first_not_of("0123456789abcdef") != std::string::npos) {
            std::fprintf(stderr, "--carimbo takes the 16 hexadecimal digits of a folder of %s\n",
                         PastaDoCache().c_str());
            return 2;
        }
        Carimbo() = carimbo;
    }
    std::string apenas;
    const bool soBancos = Opcao(argc, argv, "so-bancos", apenas); // --so-bancos=1: build them and stop
    const int vezes = std::max(1, std::atoi(repeticoes.c_str()));
    std::vector<int> tamanhos;
    for (const auto& t : Lista(documentos))
        tamanhos.push_back(std::atoi(t.c_str()));
    std::sort(tamanhos.begin(), tamanhos.end()); // the 10,000 case first: the others are set over it
    for (const auto& l : Lista(leiautes))
        for (const int n : tamanhos)
            benchmark::RegisterBenchmark(
                ("BM_Arquivo/" + l + "/" + std::to_string(n)).c_str(),
                [l, n, tamanhos, vezes](benchmark::State& s) { BM_Arquivo(s, l, n, tamanhos, vezes); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    for (const int n : tamanhos)
        for (const auto& l : Lista(leiautes))
            benchmark::RegisterBenchmark(("BM_GravacaoAoLado/" + l + "/" + std::to_string(n)).c_str(),
                                         [l, n](benchmark::State& s) { BM_GravacaoAoLado(s, l, n); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    for (const int n : tamanhos)
        for (const auto& l : Lista(leiautes))
            benchmark::RegisterBenchmark(("BM_Memoria/" + l + "/" + std::to_string(n)).c_str(),
                                         [l, n](benchmark::State& s) { BM_Memoria(s, l, n); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);

    // Every database the cases need, built at once before any is measured.
    std::vector<MesDemo> meses;
    for (const int n : tamanhos)
        for (const auto& l : Lista(leiautes))
            if (std::find(meses.begin(), meses.end(), MesDemo{AnoDoLeiaute(l), MesDoLeiaute(l), n}) ==
                meses.end())
                meses.emplace_back(AnoDoLeiaute(l), MesDoLeiaute(l), n);
    ConstroiBancos(meses);
    std::fprintf(stderr, "demo databases of %s\n", (PastaDoCache() / Carimbo()).c_str());
    if (soBancos) return 0;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(PastaDeTrabalho());
    return 0;
}
