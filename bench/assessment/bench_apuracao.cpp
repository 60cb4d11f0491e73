// The calculation of a month beside a plain aggregate of the same documents: the database
// steps "Apurar" runs (FEEF, FUNDERSUL, FUNDEINFRA, ICMS ST, DIFAL/FCP, own operations) on the
// demo month of the São Paulo group, and the sum of ICMS per CFOP and state of the same
// documents in one query. The ratio of the two is reported as `ratio` of the calculation.
// Every calculation is a cold one: it runs on a session of its own, opened (untimed) for it, so
// it reads the period's documents itself instead of the readings an earlier calculation of the
// same session keeps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"

namespace {

using platform::DateTime;
using platform::db::Params;

struct Mes {
    std::filesystem::path dir;
    std::unique_ptr<platform::db::Connection> conn;
    std::int64_t id = 0;
    double agregado = 0; // seconds of the plain aggregate, measured by its benchmark
};

// The benchmark's databases, removed when the program ends.
struct Meses : std::map<int, Mes> {
    ~Meses() {
        for (auto& [n, m] : *this) {
            m.conn.reset();
            std::error_code ec;
            std::filesystem::remove_all(m.dir, ec);
        }
    }
};

// One demo database per document count, built once.
Mes& mes(int documentos) {
    static Meses meses;
    auto& m = meses[documentos];
    if (!m.conn) {
        m.dir = std::filesystem::temp_directory_path() /
                ("bench_assessment_" + std::to_string(documentos) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m.dir);
        std::filesystem::create_directories(m.dir);
        m.conn = erpdb::openDatabase(m.dir.string());
        erpdb::generateDemo(*m.conn, {.documents = documentos});
        m.id = m.conn
                   ->selectValue(
                       "SELECT MIN(ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1")
                   .asInt64();
    }
    return m;
}

const char* const kAgregado = "SELECT S.CFOP, S.UF, SUM(S.VALOR_ICMS) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S"
                              " WHERE S.CODIGO_EMPRESA IN (1, 2) AND S.DATA_EMISSAO BETWEEN :ini AND :fim"
                              " GROUP BY S.CFOP, S.UF";

void BM_AgregadoIcmsPorCfopEstado(benchmark::State& state) {
    Mes& m = mes(static_cast<int>(state.range(0)));
    Params p;
    p.set("ini", DateTime::fromCivil(2024, 11, 1));
    p.set("fim", DateTime::fromCivil(2024, 11, 30, 23, 59, 59));
    std::int64_t linhas = 0;
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        linhas = 0;
        auto cur = m.conn->openCursor(kAgregado, p);
        while (cur.next())
            ++linhas;
    }
    m.agregado = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() /
                 static_cast<double>(state.iterations());
    state.counters["groups"] = static_cast<double>(linhas);
}

void BM_ApuracaoDoMes(benchmark::State& state) {
    Mes& m = mes(static_cast<int>(state.range(0)));
    const std::string fundos =
        "(codigo_empresa => 1, p_data_inicio => :ini, p_data_fim => :fim, p_id_apuracao_icms => :id,"
        " p_id_apuracao_parcial => 0";
    const std::string blocos[] = {
        "BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FEEF" + fundos + ", p_consolidar_empresa_cnpj => 1); END;",
        "BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FUNDERSUL" + fundos +
            ", p_consolidar_empresa_cnpj => 1); END;",
        "BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FUNDEINFRA" + fundos + ", p_data_vencimento => NULL); END;",
        "BEGIN OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST(p_id_apuracao_icms => :id); END;",
        "BEGIN OBRIX_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL(p_id_apuracao_icms => :id); END;",
        "BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => 1, p_data_inicio => :ini,"
        " p_data_final => :fim, p_id_apuracao_icms => :id, p_id_apuracao_parcial => 0,"
        " p_consolidar_empresa_cnpj => 1); END;",
    };
    double s = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto sessao = erpdb::openDatabase(m.dir.string());
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        for (const auto& b : blocos) {
            Params p;
            p.set("ini", DateTime::fromCivil(2024, 11, 1));
            p.set("fim", DateTime::fromCivil(2024, 11, 30));
            p.set("id", m.id);
            sessao->startTransaction();
            sessao->execute(b, p);
            sessao->commit();
        }
        s += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        state.PauseTiming();
        sessao.reset();
        state.ResumeTiming();
    }
    s /= static_cast<double>(state.iterations());
    if (m.agregado > 0) state.counters["ratio"] = s / m.agregado;
    state.counters["aggregate_s"] = m.agregado;
}

} // namespace

BENCHMARK(BM_AgregadoIcmsPorCfopEstado)->Arg(3500)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApuracaoDoMes)->Arg(3500)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
