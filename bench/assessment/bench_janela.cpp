// "Apurar" and "Fechar" of the detail window on the demo month of the São Paulo group, beside the
// calculation's own steps: the six blocks the window runs (FEEF, FUNDERSUL, FUNDEINFRA, ICMS ST,
// DIFAL/FCP, own operations), from the window's own statement files with the values the window
// binds, each committed on its own, on a session opened for them. The ICMS ST step alone and the
// steps together are set beside a plain aggregate of the month (the ICMS per CFOP and state of the
// group's outgoing documents).
//
// One benchmark per size runs its repetitions interleaved: each repetition times the aggregate,
// the ICMS ST step, the steps, "Apurar" and "Fechar", one after the other, so every ratio compares
// runs of the same moment. The counters are the medians of the repetitions (`repetitions`):
// `apurar_over_calculo` and `fechar_over_calculo` the window's median over the steps' median,
// `st_over_aggregate` and `calculation_over_aggregate` the ICMS ST step's and the steps' median
// over the aggregate's, `calculation_over_aggregate_max` the largest of the repetitions' own
// ratios.
//
// Every run is a cold one: the aggregate, the step, the steps and the window each work on a
// session of their own, opened untimed, so nothing an earlier run read is kept. "Fechar" is timed
// on a period just calculated in the same window; the period is reopened afterwards (untimed), so
// every run closes the same month.
//
// A month whose files are stored (the second argument 1): the period's row holds a copy of each
// file the launch stores (EFD, Sintegra, GIA, PGVAT), of the size the demo's files have per
// document (EFD 500 bytes, Sintegra 550, PGVAT 50, GIA 18 KB), set untimed before the runs; with
// 0 the copies are cleared. While the timed "Apurar" and the timed "Fechar" run, another user saves
// another period's row of the table every 10 ms on a session of its own (opened before):
// `outra_gravacao_apurar_max_s` and `outra_gravacao_fechar_max_s` are the longest such save (its
// wait for the write lock and its commit; a save refused after the lock's 5 s counts with its wait)
// over every run of the case.
//
// The databases: 10,000 and 100,000 documents. BENCH_ASSESSMENT_DB=<folder> keeps them in that
// folder (demo_<documents>) and uses a finished one again, since the 100,000 one takes minutes to
// make; without it they go to a temporary folder removed at the end. They are made in a child
// process. One size alone: --benchmark_filter='documentos:10000/' (or 'documentos:100000/'); the
// month with its files alone: --benchmark_filter='arquivos:1'; the repetitions:
// --repeticoes=N (3 unless told).
//
// Where the time goes: BENCH_ASSESSMENT_TRACE=1 records the statements of one more run of
// "Apurar" and of "Fechar" (platform/db/trace.h), replays them on a session of their own and
// prints on stderr, per statement text, how often it ran and its seconds, the costliest first
// (the replay of "Fechar" closes the month again; it is reopened afterwards).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_fechamento.h"
#include "assessment/f_apuracao_lista.h"
#include "erpdb/demo.h"
#include "erpdb/packages.h"
#include "erpdb/schema.h"
#include "platform/core/datetime.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"
#include "platform/db/trace.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"

OBX_SQL_CATALOG(assessment);

namespace {

using Clock = std::chrono::steady_clock;
using platform::DateTime;
using platform::Variant;
using platform::db::Params;

const DateTime kInicio = DateTime::fromCivil(2024, 11, 1);
const DateTime kFim = DateTime::fromCivil(2024, 11, 30);

struct Banco {
    std::filesystem::path dir;
    bool temporario = false;
    std::int64_t id = 0; // the month's assessment of company 1
};

// The window's blocks and the values it binds, in the order it runs them.
std::vector<std::pair<std::string, Params>> PassosDoCalculo(std::int64_t id) {
    auto fundo = [id] {
        Params p;
        p.set("codigo_empresa", Variant(1));
        p.set("p_data_inicio", Variant(kInicio));
        p.set("p_data_fim", Variant(kFim));
        p.set("p_id_apuracao_icms", Variant(id));
        p.set("p_id_apuracao_parcial", Variant(0));
        return p;
    };
    Params feef = fundo(), fundersul = fundo(), fundeinfra = fundo(), st, difal, icms;
    feef.set("p_consolidar_empresa_cnpj", Variant(1));
    fundersul.set("p_consolidar_empresa_cnpj", Variant(1));
    fundeinfra.set("p_data_vencimento", Variant());
    fundeinfra.paramByName("p_data_vencimento").setDataType(platform::db::FieldType::DateTime);
    st.set("p_id_apuracao_icms", Variant(id));
    difal.set("p_id_apuracao_icms", Variant(id));
    icms.set("p_codigo_empresa", Variant(1));
    icms.set("p_data_inicio", Variant(kInicio));
    icms.set("p_data_final", Variant(kFim));
    icms.set("p_id_apuracao_icms", Variant(id));
    icms.set("p_id_apuracao_parcial", Variant(0));
    icms.set("p_consolidar_empresa_cnpj", Variant(1));
    auto texto = [](const char* n) { return assessmentSql().text(std::string("apuracao/") + n); };
    return {{texto("feef"), feef},  {texto("fundersul"), fundersul}, {texto("fundeinfra"), fundeinfra},
            {texto("icms_st"), st}, {texto("difal"), difal},         {texto("icms"), icms}};
}

// The month calculated once and the payment data of its states filled in, as a user does before
// closing (the closing refuses a state with tax to pay and no payment data). The calculation
// keeps a state row's payment data, so every later run closes the same way.
void PreparaFechamento(platform::db::Connection& c, std::int64_t id) {
    for (auto& [sql, p] : PassosDoCalculo(id)) {
        c.startTransaction();
        c.execute(sql, p);
        c.commit();
    }
    Params p;
    p.set("id", Variant(id));
    for (const char* tabela : {"OBRIX_FIS.APURACAO_ICMS_ST", "OBRIX_FIS.APURACAO_DIFAL"})
        c.execute(std::string("UPDATE ") + tabela +
                      " SET ID_TABELA_OBRIGACAO_ICMS = (SELECT MIN(T.ID_TABELA_OBRIGACAO_ICMS)"
                      " FROM OBRIX_FIS.TABELA_OBRIGACAO_ICMS T),"
                      " CODIGO_RECEITA_EFD = '100030', DATA_VENCIMENTO_RECOLHER = TO_DATE('09/12/2024', "
                      "'DD/MM/YYYY') WHERE ID_APURACAO_ICMS = :id AND ID_TABELA_OBRIGACAO_ICMS IS NULL",
                  p);
}

// The copies of the month's files in its row (`comArquivos`), or none: sized per document as the
// demo's files are.
void PreparaArquivos(platform::db::Connection& c, std::int64_t id, int documentos, bool comArquivos) {
    auto texto = [](std::size_t bytes) {
        const std::string linha = "|C100|0|1|P1|55|00|1|123456|35241100000000000000550010001234561000000000|"
                                  "01112024|01112024|1000,00|0|0,00|0,00|1000,00|9|0,00|0,00|0,00|\r\n";
        std::string t;
        t.reserve(bytes + linha.size());
        while (t.size() < bytes)
            t += linha;
        return t;
    };
    const auto n = static_cast<std::size_t>(documentos);
    Params p;
    p.set("id", Variant(id));
    p.set("efd", comArquivos ? Variant(texto(500 * n)) : Variant());
    p.set("sintegra", comArquivos ? Variant(texto(550 * n)) : Variant());
    p.set("pgvat", comArquivos ? Variant(texto(50 * n)) : Variant());
    p.set("gia", comArquivos ? Variant(texto(18000)) : Variant());
    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ARQUIVO_EFD_FISCAL = :efd, ARQUIVO_SINTEGRA = :sintegra,"
              " ARQUIVO_PGVAT = :pgvat, ARQUIVO_GIA = :gia WHERE ID_APURACAO_ICMS = :id",
              p);
}

// Another user's saves while `acao` runs: a row of another period of the table saved every 10 ms on
// a session of its own, opened before `acao` starts; the longest save's seconds.
double GravacoesDeOutro(const std::string& dir, std::int64_t id, const std::function<void()>& acao) {
    std::atomic<bool> fim{false}, pronto{false};
    double maior = 0;
    std::thread outro([&] {
        auto sessao = erpdb::openDatabase(dir);
        sessao->setUser("OUTRO");
        Params p;
        p.set("id", Variant(id));
        const std::int64_t outroPeriodo =
            sessao
                ->selectValue(
                    "SELECT MIN(ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS <> :id",
                    p)
                .asInt64();
        Params q;
        q.set("outro", Variant(outroPeriodo));
        pronto = true;
        while (!fim) {
            const auto inicio = Clock::now();
            // A save that waited past the lock's timeout (ORA-00054) counts with its wait.
            try {
                platform::db::Transaction tx(*sessao);
                sessao->execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET NOME_CONTADOR = NOME_CONTADOR WHERE "
                                "ID_APURACAO_ICMS = :outro",
                                q);
                tx.commit();
            } catch (const platform::db::DatabaseError&) {
            }
            maior = std::max(maior, std::chrono::duration<double>(Clock::now() - inicio).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    while (!pronto)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    try {
        acao();
    } catch (...) {
        fim = true;
        outro.join();
        throw;
    }
    fim = true;
    outro.join();
    return maior;
}

std::map<int, Banco>& Bancos() {
    static std::map<int, Banco> bancos;
    return bancos;
}

Banco& BancoDemo(int documentos) {
    auto it = Bancos().find(documentos);
    if (it != Bancos().end()) return it->second;
    Banco& b = Bancos()[documentos];
    const char* pasta = std::getenv("BENCH_ASSESSMENT_DB");
    if (pasta && *pasta) {
        b.dir = std::filesystem::path(pasta) / ("demo_" + std::to_string(documentos));
    } else {
        b.temporario = true;
        b.dir = std::filesystem::temp_directory_path() /
                ("bench_assessment_janela_" + std::to_string(documentos) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(b.dir);
    }
    if (erpdb::demoFolderState(b.dir.string()) != erpdb::DemoFolderState::Complete) {
        const pid_t filho = ::fork();
        if (filho == 0) {
            try {
                erpdb::createDemoDatabase(b.dir.string(), {.documents = documentos});
            } catch (const std::exception& e) {
                std::fprintf(stderr, "demo of %d documents: %s\n", documentos, e.what());
                std::_Exit(1);
            }
            std::_Exit(0);
        }
        int estado = 0;
        ::waitpid(filho, &estado, 0);
    }
    auto c = erpdb::openDatabase(b.dir.string());
    Params p;
    p.set("ini", kInicio);
    b.id = c->selectValue("SELECT MIN(ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS"
                          " WHERE CODIGO_EMPRESA = 1 AND DATA_INICIAL = :ini",
                          p)
               .asInt64();
    PreparaFechamento(*c, b.id);
    return b;
}

// The steps on a session of their own, each block committed on its own: seconds.
double PassosDoCalculoFrios(const Banco& b) {
    auto passos = PassosDoCalculo(b.id);
    auto sessao = erpdb::openDatabase(b.dir.string());
    sessao->setUser("FISCAL");
    const auto inicio = Clock::now();
    for (auto& [sql, p] : passos) {
        sessao->startTransaction();
        sessao->execute(sql, p);
        sessao->commit();
    }
    return std::chrono::duration<double>(Clock::now() - inicio).count();
}

// The plain aggregate of the month's outgoing documents (the ICMS per CFOP and state of the group)
// on a session of its own: seconds.
double AgregadoDoMesFrio(const Banco& b) {
    Params p;
    p.set("ini", kInicio);
    p.set("fim", DateTime::fromCivil(2024, 11, 30, 23, 59, 59));
    auto sessao = erpdb::openDatabase(b.dir.string());
    const auto inicio = Clock::now();
    auto cur = sessao->openCursor("SELECT S.CFOP, S.UF, SUM(S.VALOR_ICMS) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S"
                                  " WHERE S.CODIGO_EMPRESA IN (1, 2) AND S.DATA_EMISSAO BETWEEN :ini AND :fim"
                                  " GROUP BY S.CFOP, S.UF",
                                  p);
    while (cur.next()) {
    }
    return std::chrono::duration<double>(Clock::now() - inicio).count();
}

// The ICMS ST step alone on a session of its own: seconds.
double IcmsStDoMesFrio(const Banco& b) {
    auto passos = PassosDoCalculo(b.id);
    auto& [sql, p] = passos[3]; // ICMS ST
    auto sessao = erpdb::openDatabase(b.dir.string());
    const auto inicio = Clock::now();
    sessao->startTransaction();
    sessao->execute(sql, p);
    sessao->commit();
    return std::chrono::duration<double>(Clock::now() - inicio).count();
}

// Opens the month in the detail window on a session of its own and runs `corpo` there; the
// seconds `corpo` returns are the iteration's.
double NaJanela(Banco& b, const std::function<double(TF_ApuracaoIcmsIPIDetalhe&)>& corpo,
                platform::db::StatementTrace* rastro = nullptr) {
    using namespace platform::ui;
    auto sessao = erpdb::openDatabase(b.dir.string());
    sessao->setUser("FISCAL");
    sessao->setTrace(rastro);
    platform::db::Database dataBase("Data_Base");
    dataBase.attach(sessao.get());
    double segundos = 0;
    auto* lista = Form::create<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = lista;
    lista->show();
    application().processMessages();
    if (lista->MainTable->locate("ID_APURACAO_ICMS", Variant(b.id))) {
        whenModalShown([&](Form& janela) {
            auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
            application().processMessages();
            segundos = corpo(d);
            if (d.MainTable->state() != platform::db::DataSetState::Browse) d.MainTable->cancel();
            d.close();
        });
        lista->B_Altera->click();
    }
    lista->free();
    application().processMessages();
    return segundos;
}

// The traced statements again on a session of their own, their seconds summed per text.
void MostraRastro(const Banco& b, const platform::db::StatementTrace& rastro, const char* acao) {
    auto sessao = erpdb::openDatabase(b.dir.string());
    sessao->setUser("FISCAL");
    std::vector<double> segundos;
    platform::db::replay(*sessao, rastro, &segundos);
    struct Soma {
        int vezes = 0;
        double s = 0;
    };
    std::map<std::string, Soma> porTexto;
    double total = 0;
    for (std::size_t i = 0; i < segundos.size(); ++i) {
        const auto& st = rastro.statements()[i];
        auto& soma = porTexto[st.sql ? *st.sql : std::string("(transaction)")];
        ++soma.vezes;
        soma.s += segundos[i];
        total += segundos[i];
    }
    std::vector<std::pair<std::string, Soma>> lista(porTexto.begin(), porTexto.end());
    std::sort(lista.begin(), lista.end(), [](auto& x, auto& y) { return x.second.s > y.second.s; });
    std::fprintf(stderr, "%s: %zu statements, %.3f s replayed\n", acao, segundos.size(), total);
    for (auto& [texto, soma] : lista) {
        std::string linha = texto.substr(0, 160);
        std::replace(linha.begin(), linha.end(), '\n', ' ');
        std::fprintf(stderr, "  %8.3f s %5d x  %s\n", soma.s, soma.vezes, linha.c_str());
    }
}

bool Rastrear() {
    const char* v = std::getenv("BENCH_ASSESSMENT_TRACE");
    return v && *v && std::string(v) != "0";
}

double Cronometra(const std::function<void()>& acao) {
    const auto inicio = Clock::now();
    acao();
    return std::chrono::duration<double>(Clock::now() - inicio).count();
}

double Mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

int& Repeticoes() {
    static int vezes = 3;
    return vezes;
}

// The timed click, with another user's saves meanwhile (their longest into `espera`).
double Apurar(Banco& b, double& espera) {
    return NaJanela(b, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        double apurar = 0;
        espera = GravacoesDeOutro(b.dir.string(), b.id,
                                  [&] { apurar = Cronometra([&] { d.btnApurar->click(); }); });
        return apurar;
    });
}

double Fechar(Banco& b, double& espera) {
    return NaJanela(b, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        d.btnApurar->click();
        double fechar = 0;
        espera = GravacoesDeOutro(b.dir.string(), b.id,
                                  [&] { fechar = Cronometra([&] { d.btnReabrir->click(); }); });
        if (d.btnReabrir->caption() == "Reabrir") d.btnReabrir->click(); // the month open again
        return fechar;
    });
}

// One repetition: the seconds of each, in the order they ran.
struct Rodada {
    double agregado = 0, icmsSt = 0, calculo = 0, apurar = 0, fechar = 0, esperaApurar = 0, esperaFechar = 0;
};

void RastreiaApurarEFechar(Banco& b) {
    {
        platform::db::StatementTrace rastro;
        NaJanela(
            b,
            [&](TF_ApuracaoIcmsIPIDetalhe& d) {
                rastro.clear();
                d.btnApurar->click();
                d.MainTable->connection().setTrace(nullptr);
                return 0.0;
            },
            &rastro);
        MostraRastro(b, rastro, "Apurar");
    }
    platform::db::StatementTrace rastro;
    NaJanela(
        b,
        [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            d.btnApurar->click();
            rastro.clear();
            d.btnReabrir->click();
            d.MainTable->connection().setTrace(nullptr);
            if (d.btnReabrir->caption() == "Reabrir") d.btnReabrir->click();
            return 0.0;
        },
        &rastro);
    MostraRastro(b, rastro, "Fechar");
    // The replay closed the month again: it is reopened, as every run finds it.
    auto sessao = erpdb::openDatabase(b.dir.string());
    assessment::GravaCarimboFechamento(*sessao, b.id, Variant(), Variant());
}

void BM_ApuracaoNaJanela(benchmark::State& state) {
    const int documentos = static_cast<int>(state.range(0));
    Banco& b = BancoDemo(documentos);
    {
        auto c = erpdb::openDatabase(b.dir.string());
        PreparaArquivos(*c, b.id, documentos, state.range(1) != 0);
    }
    std::vector<Rodada> rodadas;
    for (auto _ : state) {
        for (int r = 0; r < Repeticoes(); ++r) {
            Rodada x;
            x.agregado = AgregadoDoMesFrio(b);
            x.icmsSt = IcmsStDoMesFrio(b);
            x.calculo = PassosDoCalculoFrios(b);
            x.apurar = Apurar(b, x.esperaApurar);
            x.fechar = Fechar(b, x.esperaFechar);
            rodadas.push_back(x);
        }
        std::vector<double> apurar;
        for (const auto& x : rodadas)
            apurar.push_back(x.apurar);
        state.SetIterationTime(Mediana(apurar));
    }
    auto mediana = [&](double Rodada::*campo) {
        std::vector<double> v;
        for (const auto& x : rodadas)
            v.push_back(x.*campo);
        return Mediana(std::move(v));
    };
    const double agregado = mediana(&Rodada::agregado), st = mediana(&Rodada::icmsSt),
                 calculo = mediana(&Rodada::calculo), apurar = mediana(&Rodada::apurar),
                 fechar = mediana(&Rodada::fechar);
    double pior = 0;
    for (const auto& x : rodadas)
        if (x.agregado > 0) pior = std::max(pior, x.calculo / x.agregado);
    state.counters["repetitions"] = static_cast<double>(rodadas.size());
    state.counters["aggregate_s"] = agregado;
    state.counters["st_s"] = st;
    state.counters["calculation_s"] = calculo;
    state.counters["apurar_s"] = apurar;
    state.counters["fechar_s"] = fechar;
    double esperaApurar = 0, esperaFechar = 0;
    for (const auto& x : rodadas) {
        esperaApurar = std::max(esperaApurar, x.esperaApurar);
        esperaFechar = std::max(esperaFechar, x.esperaFechar);
    }
    state.counters["outra_gravacao_apurar_max_s"] = esperaApurar;
    state.counters["outra_gravacao_fechar_max_s"] = esperaFechar;
    if (calculo > 0) {
        state.counters["apurar_over_calculo"] = apurar / calculo;
        state.counters["fechar_over_calculo"] = fechar / calculo;
    }
    if (agregado > 0) {
        state.counters["st_over_aggregate"] = st / agregado;
        state.counters["calculation_over_aggregate"] = calculo / agregado;
        state.counters["calculation_over_aggregate_max"] = pior;
    }
    if (Rastrear()) RastreiaApurarEFechar(b);
}

BENCHMARK(BM_ApuracaoNaJanela)
    ->ArgNames({"documentos", "arquivos"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // --repeticoes=N: the repetitions of each size (the rest of argv is Google Benchmark's).
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--repeticoes=", 13) == 0) {
            Repeticoes() = std::max(1, std::atoi(argv[i] + 13));
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            argv[--argc] = nullptr;
            break;
        }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    erpdb::registerPackages();
    // Modal windows run the benchmark's script; messages with only "OK" are answered, and any
    // other dialog, or an error escaping a handler, is told on stderr.
    platform::ui::modalScript().enabled = true;
    platform::ui::modalScript().watchdogMs = 600000;
    platform::ui::modalScript().onFailure = [](const std::string& p) {
        std::fprintf(stderr, "%s\n", p.c_str());
    };
    platform::ui::ScopedScriptedDialogs dialogos;
    dialogos->autoConfirmOk();
    dialogos->onFailure = [](const std::string& p) { std::fprintf(stderr, "dialog: %s\n", p.c_str()); };
    platform::ui::application().setExceptionHandler([](QObject*, const std::exception& e) {
        std::fprintf(stderr, "error in the window: %s\n", e.what());
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::ui::application().setExceptionHandler(nullptr);
    for (auto& [n, b] : Bancos())
        if (b.temporario) std::filesystem::remove_all(b.dir);
    return 0;
}
