// The EFD file of layout "018" for the demo month's São Paulo establishment, beside the raw read
// of the rows its statements return (every statement opened with the same values and walked to
// the end, the child statements re-bound per parent row, nothing written), and the peak resident
// memory of a process that only opens the database and writes the file, at 1,000 and 100,000
// documents. The demo database is built in a child process, so its memory is not counted.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "efd/current/perfil018.h"
#include "efd/engine/geracao.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "framework/u_obrix.h"
#include "platform/db/query.h"

namespace {

struct Banco {
    std::filesystem::path dir;
    int apuracao = 0;
};

const Banco& BancoDemo(int documentos) {
    static std::map<int, Banco> bancos;
    auto it = bancos.find(documentos);
    if (it != bancos.end()) return it->second;
    Banco b;
    b.dir = std::filesystem::temp_directory_path() /
            ("bench_efd018_" + std::to_string(documentos) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(b.dir);
    std::filesystem::create_directories(b.dir);
    const pid_t filho = ::fork();
    if (filho == 0) {
        auto c = erpdb::openDatabase(b.dir.string());
        erpdb::generateDemo(*c, {.documents = documentos});
        std::_Exit(0);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    auto c = erpdb::openDatabase(b.dir.string());
    b.apuracao = static_cast<int>(
        c->selectValue("SELECT MIN(ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1")
            .asInt64());
    return bancos.emplace(documentos, b).first->second;
}

efd::TOpcoesEFD Opcoes(const Banco& b) {
    efd::TOpcoesEFD o;
    o.CodigoEmpresa = 1;
    o.IdApuracaoIcms = b.apuracao;
    o.DataInicial = platform::DateTime::fromCivil(2024, 11, 1);
    o.DataFinal = platform::DateTime::fromCivil(2024, 11, 30);
    o.Caminho = (b.dir / "efd-018.txt").string();
    return o;
}

// The raw read: every statement of the run with the run's values, rows walked, fields read.
std::int64_t LeituraCrua(platform::db::Connection& c, const efd::TOpcoesEFD& o) {
    platform::db::Params valores;
    valores.set("codigo_empresa", o.CodigoEmpresa);
    valores.set("id_apuracao_icms", o.IdApuracaoIcms);
    valores.set("data_inicial", o.DataInicial);
    valores.set("data_final", o.DataFinal);
    valores.set("codigo_finalidade", 0);
    const auto& ate = efd::Perfil018().SituacoesDenegadaInutilizadaAte;
    valores.set("admite_cod_sit_04_05", !ate || o.DataInicial <= *ate ? 1 : 0);
    valores.set("cod_ver", efd::Perfil018().CodVer.empty() ? platform::Variant()
                                                           : platform::Variant(efd::Perfil018().CodVer));
    std::map<std::string, std::unique_ptr<platform::db::Query>> consultas;
    auto abre = [&](const std::string& nome, const platform::db::Params& extra = {}) -> platform::db::Query& {
        auto& q = consultas[nome];
        if (!q) {
            q = std::make_unique<platform::db::Query>(c);
            q->setSql(efd018Sql().text("018/" + nome));
            q->setUniDirectional(true);
        }
        q->close();
        for (int i = 0; i < q->paramCount(); ++i) {
            auto& p = q->params()[i];
            const auto* v = extra.findParam(p.name());
            p.setValue(v ? v->value() : valores.paramByName(p.name()).value());
        }
        q->open();
        return *q;
    };
    std::int64_t campos = 0;
    auto anda = [&](platform::db::Query& q) {
        for (; !q.eof(); q.next())
            for (int i = 0; i < q.fieldCount(); ++i)
                campos += static_cast<std::int64_t>(q.fields(i).asString().size());
    };
    c.execute("DELETE FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5");
    for (auto& q = abre("empresas_grupo"); !q.eof(); q.next())
        c.execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (5, " + q.fields(0).asString() + ")");
    {
        auto& q = abre("0000");
        valores.set("GERA_REGISTRO_C197",
                    q.eof() ? platform::Variant(0) : q.fieldByName("GERA_REGISTRO_C197").value());
        anda(q);
    }
    for (const char* n : {"valida_registro_c400", "valida_registro_c197", "valida_registro_d197", "0002",
                          "0005", "inscricao_estadual_0015", "0100", "inscricao_0150", "0190"})
        anda(abre(n));
    for (auto& q = abre("0200"); !q.eof(); q.next()) {
        platform::db::Params filho;
        filho.set("cod_item", q.fieldByName("COD_ITEM").value());
        filho.set("codigo_material", q.fieldByName("CODIGO_MATERIAL").value());
        anda(abre("0205", filho));
        anda(abre("0220", filho));
    }
    for (const char* n : {"0400", "0450", "0460"})
        anda(abre(n));
    // Blocks C and D: the records of the file's plans, each child re-bound per parent row where
    // its guard lets it, as the file writes them.
    std::function<void(const efd::TRegistroPlano&, platform::db::Query*)> registro =
        [&](const efd::TRegistroPlano& r, platform::db::Query* pai) {
            platform::db::Params filho;
            if (pai)
                for (const auto& [parametro, campo] : r.ParametrosPai)
                    filho.set(parametro, pai->fieldByName(campo).value());
            for (auto& q = abre(r.Sql.substr(4), filho); !q.eof(); q.next()) {
                for (int i = 0; i < q.fieldCount(); ++i)
                    campos += static_cast<std::int64_t>(q.fields(i).asString().size());
                for (const auto& f : r.Filhos)
                    if (!f.QuandoPai || f.QuandoPai(q)) registro(f, &q);
            }
        };
    for (auto* planos : {&efd::PlanosBlocoC_018, &efd::PlanosBlocoD_018})
        for (const efd::TRegistroPlano* r : (*planos)())
            registro(*r, nullptr);
    return campos;
}

void BM_Arquivo018(benchmark::State& state) {
    const Banco& b = BancoDemo(static_cast<int>(state.range(0)));
    auto c = erpdb::openDatabase(b.dir.string());
    for (auto _ : state) {
        efd::TGeracaoEFD g(*c, efd::Perfil018(), Opcoes(b));
        g.Executa();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Opcoes(b).Caminho));
}

void BM_LeituraCrua018(benchmark::State& state) {
    const Banco& b = BancoDemo(static_cast<int>(state.range(0)));
    auto c = erpdb::openDatabase(b.dir.string());
    std::int64_t campos = 0;
    for (auto _ : state)
        campos = LeituraCrua(*c, Opcoes(b));
    state.counters["text_bytes"] = static_cast<double>(campos);
}

// Peak resident memory (kB) of a fresh process that opens the database and writes the file, or
// (second argument 1) only reads the rows of the file's statements.
void BM_MemoriaPico018(benchmark::State& state) {
    const Banco& b = BancoDemo(static_cast<int>(state.range(0)));
    const bool soLeitura = state.range(1) == 1;
    long pico = 0;
    for (auto _ : state) {
        int canal[2];
        if (::pipe(canal) != 0) state.SkipWithError("pipe");
        const pid_t filho = ::fork();
        if (filho == 0) {
            ::close(canal[0]);
            auto c = erpdb::openDatabase(b.dir.string());
            if (soLeitura) {
                LeituraCrua(*c, Opcoes(b));
            } else {
                efd::TGeracaoEFD g(*c, efd::Perfil018(), Opcoes(b));
                g.Executa();
            }
            rusage uso{};
            ::getrusage(RUSAGE_SELF, &uso);
            const long kb = uso.ru_maxrss;
            if (::write(canal[1], &kb, sizeof kb) != sizeof kb) std::_Exit(1);
            std::_Exit(0);
        }
        ::close(canal[1]);
        if (::read(canal[0], &pico, sizeof pico) != sizeof pico) state.SkipWithError("child failed");
        ::close(canal[0]);
        int estado = 0;
        ::waitpid(filho, &estado, 0);
    }
    state.counters["peak_rss_kb"] = static_cast<double>(pico);
}

BENCHMARK(BM_Arquivo018)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeituraCrua018)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoriaPico018)
    ->Args({1000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({100000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The state-registration library lies in the programs' folder beside the benchmarks' one.
    CaminhoAplicacao =
        (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin").string() + "/";
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (e.path().filename().string().rfind("bench_efd018_", 0) == 0 &&
            e.path().filename().string().find("_" + std::to_string(::getpid())) != std::string::npos)
            std::filesystem::remove_all(e.path());
    return 0;
}
