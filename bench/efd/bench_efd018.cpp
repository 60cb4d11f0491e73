// The EFD file of layout "018" for the demo month's São Paulo establishment at 10,000, 30,000 and
// 100,000 documents, beside its raw read: every statement the run executed (all blocks and the
// collection passes, in order, with the values each open had), recorded by the database layer's
// statement trace during the file's timed run (the first run on a fresh database) and replayed
// reading every row, nothing written. The file and its raw read of a case run one after the other,
// and the raw read reports `file_over_raw`; the "016" and "009" files of the same month report
// `over_018`.
// The slowest statements of each replay go to stderr (seconds, opens, first line of the text).
// BENCH_EFD_LEIAUTE=<code> writes the same month through that code's row of the profile table
// ("007": the plan of layouts "005" to "007", the company alone) instead of "018". A code of the
// first generation ("002" to "004") reads the invoice tables of its own period: the demo month is
// then October of the code's year (2009, 2010, 2011; the demo's own small November of that year
// stays apart), with the categories' switches and the exercise configuration of that year.
//
// Peak memory: a fresh process (this program started again with `--memoria-efd018 DIR ID`) opens
// the database, writes the file and reports its own high-water resident set (VmHWM), so what the
// benchmark process holds by then is not counted. The demo databases are built in child
// processes.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "efd/engine/geracao.h"
#include "efd/layouts/perfil018.h"
#include "efd/layouts/perfis.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "framework/u_obrix.h"
#include "platform/db/trace.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Banco {
    std::filesystem::path dir;
    int apuracao = 0;
    double arquivo_s = 0;               // seconds of the last file written by BM_Arquivo018
    platform::db::StatementTrace trace; // the statements of one run of the file
};

// The year of the demo month: 2024, or the first generation's year of the code BENCH_EFD_LEIAUTE
// names (the runs of "002" to "004" refuse periods outside their code's dates).
int AnoDoBench() {
    const char* codigo = std::getenv("BENCH_EFD_LEIAUTE");
    const std::string c = codigo ? codigo : "";
    return c == "002" ? 2009 : c == "003" ? 2010 : c == "004" ? 2011 : 2024;
}

int MesDoBench() {
    return AnoDoBench() < 2012 ? 10 : 11;
}

efd::TOpcoesEFD Opcoes(const std::filesystem::path& dir, int apuracao) {
    efd::TOpcoesEFD o;
    o.CodigoEmpresa = 1;
    o.IdApuracaoIcms = apuracao;
    o.DataInicial = platform::DateTime::fromCivil(AnoDoBench(), MesDoBench(), 1);
    o.DataFinal = platform::lastDayOfMonth(o.DataInicial);
    o.Caminho = (dir / "efd-018.txt").string();
    return o;
}

// The profile the benchmark writes with: "018", or the code BENCH_EFD_LEIAUTE names.
const efd::TPerfilEFD& PerfilDoBench() {
    const char* codigo = std::getenv("BENCH_EFD_LEIAUTE");
    return codigo && *codigo ? efd::PerfilEFD(codigo) : efd::Perfil018();
}

void EscreveArquivo(platform::db::Connection& c, const std::filesystem::path& dir, int apuracao,
                    const efd::TPerfilEFD& perfil = PerfilDoBench()) {
    efd::TGeracaoEFD g(c, perfil, Opcoes(dir, apuracao));
    g.Executa();
}

std::map<int, Banco>& Bancos() {
    static std::map<int, Banco> bancos;
    return bancos;
}

Banco& BancoDemo(int documentos) {
    auto it = Bancos().find(documentos);
    if (it != Bancos().end()) return it->second;
    Banco& b = Bancos()[documentos];
    b.dir = std::filesystem::temp_directory_path() /
            ("bench_efd018_" + std::to_string(documentos) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(b.dir);
    std::filesystem::create_directories(b.dir);
    const pid_t filho = ::fork();
    if (filho == 0) {
        auto c = erpdb::openDatabase(b.dir.string());
        erpdb::generateDemo(*c, {.documents = documentos, .year = AnoDoBench(), .month = MesDoBench()});
        std::_Exit(0);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    auto c = erpdb::openDatabase(b.dir.string());
    b.apuracao = static_cast<int>(
        c->selectValue("SELECT MIN(ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1 "
                       "AND ANO = " +
                       std::to_string(AnoDoBench()) + " AND MES = " + std::to_string(MesDoBench()))
            .asInt64());
    return b;
}

// The statements of a replay that took longest, summed per text.
void Perfil(int documentos, const platform::db::StatementTrace& trace, const std::vector<double>& segundos) {
    struct Soma {
        double s = 0;
        long aberturas = 0;
    };
    std::map<const std::string*, Soma> porTexto;
    double total = 0;
    for (std::size_t i = 0; i < segundos.size(); ++i) {
        total += segundos[i];
        const auto& sql = trace.statements()[i].sql;
        if (!sql) continue;
        auto& s = porTexto[sql.get()];
        s.s += segundos[i];
        ++s.aberturas;
    }
    std::vector<std::pair<const std::string*, Soma>> v(porTexto.begin(), porTexto.end());
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second.s > b.second.s; });
    std::fprintf(stderr, "raw read of %d documents: %.3f s, %zu statements run, %zu texts\n", documentos,
                 total, segundos.size(), v.size());
    for (std::size_t i = 0; i < v.size() && i < 8; ++i) {
        std::string linha = v[i].first->substr(0, v[i].first->find('\n'));
        if (linha.size() > 70) linha.resize(70);
        std::fprintf(stderr, "  %8.3f s %7ld x  %s\n", v[i].second.s, v[i].second.aberturas, linha.c_str());
    }
}

void BM_Arquivo018(benchmark::State& state) {
    Banco& b = BancoDemo(static_cast<int>(state.range(0)));
    auto c = erpdb::openDatabase(b.dir.string());
    double total = 0;
    for (auto _ : state) {
        // The raw read replays this very run.
        b.trace.clear();
        c->setTrace(&b.trace);
        const auto inicio = Clock::now();
        EscreveArquivo(*c, b.dir, b.apuracao);
        total += std::chrono::duration<double>(Clock::now() - inicio).count();
        c->setTrace(nullptr);
    }
    b.arquivo_s = total / static_cast<double>(state.iterations());
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(Opcoes(b.dir, b.apuracao).Caminho));
}

// The same month written by the run of an older layout, beside the "018" file of the case:
// `over_018` is its time over that file's.
void ArquivoDoLeiaute(benchmark::State& state, const efd::TPerfilEFD& perfil) {
    Banco& b = BancoDemo(static_cast<int>(state.range(0)));
    auto c = erpdb::openDatabase(b.dir.string());
    double total = 0;
    for (auto _ : state) {
        const auto inicio = Clock::now();
        EscreveArquivo(*c, b.dir, b.apuracao, perfil);
        total += std::chrono::duration<double>(Clock::now() - inicio).count();
    }
    const double segundos = total / static_cast<double>(state.iterations());
    if (b.arquivo_s > 0) state.counters["over_018"] = segundos / b.arquivo_s;
}

// Layout "016": the companies of the CNPJ, no C855, C895 or K010.
void BM_Arquivo016(benchmark::State& state) {
    ArquivoDoLeiaute(state, efd::Perfil016());
}

// Layout "009": the run's company alone, the block K of 2015 and 0210, no E300 or 1601.
void BM_Arquivo009(benchmark::State& state) {
    ArquivoDoLeiaute(state, efd::Perfil009());
}

void BM_LeituraCrua018(benchmark::State& state) {
    const int documentos = static_cast<int>(state.range(0));
    Banco& b = BancoDemo(documentos);
    auto c = erpdb::openDatabase(b.dir.string());
    if (b.trace.statements().empty()) { // the file's benchmark did not run: record a run
        c->setTrace(&b.trace);
        EscreveArquivo(*c, b.dir, b.apuracao);
        c->setTrace(nullptr);
    }
    platform::db::ReplayResult r;
    std::vector<double> segundos;
    double total = 0;
    for (auto _ : state) {
        const auto inicio = Clock::now();
        r = platform::db::replay(*c, b.trace, &segundos);
        total += std::chrono::duration<double>(Clock::now() - inicio).count();
    }
    const double crua = total / static_cast<double>(state.iterations());
    Perfil(documentos, b.trace, segundos);
    state.counters["statements"] = static_cast<double>(r.statements);
    state.counters["rows"] = static_cast<double>(r.rows);
    if (b.arquivo_s > 0 && crua > 0) state.counters["file_over_raw"] = b.arquivo_s / crua;
}

// High-water resident set of this process, kB.
long PicoResidente() {
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind("VmHWM:", 0) == 0) return std::stol(linha.substr(6));
    return -1;
}

void BM_MemoriaPico018(benchmark::State& state) {
    const Banco& b = BancoDemo(static_cast<int>(state.range(0)));
    long pico = 0;
    for (auto _ : state) {
        int canal[2];
        if (::pipe(canal) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&acoes, canal[0]);
        std::string programa = std::filesystem::canonical("/proc/self/exe").string();
        std::string dir = b.dir.string();
        std::string apuracao = std::to_string(b.apuracao);
        std::vector<char*> args = {programa.data(), const_cast<char*>("--memoria-efd018"), dir.data(),
                                   apuracao.data(), nullptr};
        pid_t filho = 0;
        const int erro = ::posix_spawn(&filho, programa.c_str(), &acoes, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&acoes);
        ::close(canal[1]);
        if (erro != 0) {
            ::close(canal[0]);
            state.SkipWithError("spawn");
            return;
        }
        char texto[64] = {};
        const ssize_t lidos = ::read(canal[0], texto, sizeof texto - 1);
        ::close(canal[0]);
        int estado = 0;
        ::waitpid(filho, &estado, 0);
        if (lidos <= 0 || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        pico = std::atol(texto);
    }
    state.counters["peak_rss_kb"] = static_cast<double>(pico);
}

// Cases: the file, its raw read and the "016" and "009" files of each size one after the other, then the
// memory of each.
BENCHMARK(BM_Arquivo018)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeituraCrua018)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arquivo016)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arquivo009)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arquivo018)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeituraCrua018)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arquivo016)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arquivo009)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arquivo018)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeituraCrua018)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arquivo016)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arquivo009)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoriaPico018)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The state-registration library lies in the programs' folder beside the benchmarks' one.
    CaminhoAplicacao =
        (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin").string() + "/";
    if (argc == 4 && std::strcmp(argv[1], "--memoria-efd018") == 0) {
        auto c = erpdb::openDatabase(argv[2]);
        EscreveArquivo(*c, argv[2], std::atoi(argv[3]));
        c.reset();
        std::printf("%ld\n", PicoResidente());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& [n, b] : Bancos())
        std::filesystem::remove_all(b.dir);
    return 0;
}
