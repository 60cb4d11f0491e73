// How the demo is generated: the session's settings of the run are its own again after it, and
// the range of document keys the demo's closings read the document adjustments in holds every
// document issued or entered in the assessment's period.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "erpdb/demo.h"
#include "erpdb/demo_internal.h"
#include "erpdb/fixture.h"
#include "erpdb/schema.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "tests/support/banco_demo.h"

namespace {

using platform::DateTime;
using platform::db::Params;

platform::Variant valor(const Params& p, const char* nome) {
    const auto* v = p.findParam(nome);
    return v ? v->value() : platform::Variant();
}

std::string pragma(platform::db::Connection& c, const std::string& texto) {
    sqlite3_stmt* st = nullptr;
    std::string valor;
    if (sqlite3_prepare_v2(c.sqliteHandle(), texto.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        valor = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return valor;
}

// The run reuses its statements and widens the file's page cache; the session it was given is as
// it was after it, its database file keeps its write-ahead log.
TEST(GeracaoDaDemo, TheSessionIsAsItWasAfterTheRun) {
    namespace fs = std::filesystem;
    const fs::path pasta = fs::temp_directory_path() / ("erpdb_geracao_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    {
        auto c = erpdb::openDatabase(pasta.string());
        const std::string cache = pragma(*c, "PRAGMA OBRIX.cache_size");
        const std::string cachePrincipal = pragma(*c, "PRAGMA main.cache_size");
        const std::string journal = pragma(*c, "PRAGMA OBRIX.journal_mode");
        ASSERT_FALSE(cache.empty());
        testsupport::GeraDemo(*c, {.documents = 40});
        EXPECT_FALSE(c->statementReuse());
        EXPECT_EQ(pragma(*c, "PRAGMA OBRIX.cache_size"), cache);
        EXPECT_EQ(pragma(*c, "PRAGMA main.cache_size"), cachePrincipal);
        EXPECT_EQ(pragma(*c, "PRAGMA OBRIX.journal_mode"), journal);
        EXPECT_GT(c->selectValue("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL").asInt64(), 40);
    }
    // The demo folder's run: its file with its log as any database's after it.
    const fs::path demo = pasta / "demo";
    erpdb::createDemoDatabase(demo.string(), {.documents = 40});
    EXPECT_EQ(erpdb::demoFolderState(demo.string()), erpdb::DemoFolderState::Complete);
    {
        auto c = erpdb::openDatabase(demo.string());
        EXPECT_EQ(pragma(*c, "PRAGMA OBRIX.journal_mode"), "wal");
        EXPECT_GT(c->selectValue("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL").asInt64(), 40);
    }
    fs::remove_all(pasta);
}

TEST(FaixaDasNotasDoPeriodo, HoldsEveryDocumentIssuedOrEnteredInThePeriod) {
    erpdb::Fixture f;
    const int sp = f.company({.uf = "SP"});
    const int rj = f.company({.razaoSocial = "Filial Rio Ltda", .uf = "RJ"});
    const auto fornecedor = f.participant({});
    const std::int64_t novembro = f.assessment({.empresa = sp, .ano = 2024, .mes = 11});
    const std::int64_t dezembro = f.assessment({.empresa = sp, .ano = 2024, .mes = 12});

    struct Documento {
        int empresa;
        bool saida;
        DateTime emissao, entrada;
        bool noPeriodo; // issued or entered in November 2024
    };
    const auto dia = [](int mes, int d) { return DateTime::fromCivil(2024, mes, d); };
    // Written out of date order: the keys of the period's documents are not contiguous.
    const std::vector<Documento> documentos = {
        {sp, true, dia(10, 31), dia(10, 31), false},
        {sp, false, dia(10, 28), dia(11, 1), true}, // issued in October, entered on the period's first day
        {rj, true, dia(11, 30), dia(11, 30), true}, // another company, the period's last day
        {sp, true, dia(12, 1), dia(12, 1), false},
        {sp, false, dia(11, 29), dia(12, 2), true}, // issued in the period, entered after it
        {rj, false, dia(9, 15), dia(9, 20), false},
        {sp, true, dia(11, 12), dia(11, 12), true},
        {sp, true, dia(12, 20), dia(12, 20), false},
    };
    std::vector<std::int64_t> ids;
    for (const auto& d : documentos)
        ids.push_back(f.document({.empresa = d.empresa,
                                  .saida = d.saida,
                                  .participante = fornecedor,
                                  .emissao = d.emissao,
                                  .entradaSaida = d.entrada}));

    Params p;
    erpdb::demo::faixaDasNotasDoPeriodo(f.connection(), novembro, p);
    ASSERT_FALSE(valor(p, "nota_de").isNull());
    const std::int64_t de = valor(p, "nota_de").asInt64(), ate = valor(p, "nota_ate").asInt64();
    for (std::size_t k = 0; k < documentos.size(); ++k)
        if (documentos[k].noPeriodo) {
            EXPECT_GE(ids[k], de) << "document " << k;
            EXPECT_LE(ids[k], ate) << "document " << k;
        }
    // The range is that of the period's documents, not of every document.
    EXPECT_EQ(de, ids[1]);
    EXPECT_EQ(ate, ids[6]);

    // December holds documents too; a period with none gives no range.
    Params d;
    erpdb::demo::faixaDasNotasDoPeriodo(f.connection(), dezembro, d);
    EXPECT_EQ(valor(d, "nota_de").asInt64(), ids[3]);
    EXPECT_EQ(valor(d, "nota_ate").asInt64(), ids[7]);
    const std::int64_t marco = f.assessment({.empresa = sp, .ano = 2024, .mes = 3});
    Params vazio;
    erpdb::demo::faixaDasNotasDoPeriodo(f.connection(), marco, vazio);
    EXPECT_TRUE(valor(vazio, "nota_de").isNull());
    EXPECT_TRUE(valor(vazio, "nota_ate").isNull());
}

} // namespace
