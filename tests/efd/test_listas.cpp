// The run's key lists as the statements read them: by a bound name per list (CHAVE =
// :chave_empresas), never by the list's number, each name one of the engine's lists.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "efd/engine/listas.h"
#include "efd/layouts/blocos.h"
#include "erpdb/schema.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(efdmotor);

namespace {

TEST(EfdListas, EachListHasOneNameAndItsNumber) {
    const platform::db::Params& v = efd::ValoresDasListas();
    const std::pair<const char*, efd::TChave> casos[] = {
        {"chave_contagens", efd::kChaveContagens},
        {"chave_bens", efd::kChaveBens},
        {"chave_empresas", efd::kChaveEmpresas},
        {"chave_materiais", efd::kChaveMateriais},
        {"chave_produtos", efd::kChaveProdutos},
        {"chave_unidades", efd::kChaveUnidades},
        {"chave_participantes", efd::kChaveParticipantes},
        {"chave_producao_conjunta", efd::kChaveProducaoConjunta},
        {"chave_inventario_nao_escrito", efd::kChaveInventarioNaoEscrito},
        {"chave_nfce_recebidas", efd::kChaveNfceRecebidas},
        {"chave_exportacoes_sem_invoice", efd::kChaveExportacoesSemInvoice},
    };
    for (const auto& [nome, chave] : casos) {
        const platform::db::Param* p = v.findParam(nome);
        ASSERT_NE(p, nullptr) << nome;
        EXPECT_EQ(p->asInteger(), chave) << nome;
    }
    std::set<std::int64_t> numeros;
    for (int i = 0; i < v.count(); ++i) {
        EXPECT_EQ(v[i].name().rfind("chave_", 0), 0u) << v[i].name();
        EXPECT_TRUE(numeros.insert(v[i].asInteger()).second) << v[i].name();
    }
    EXPECT_EQ(v.count(), 25);
}

// No statement reads a key list by its number, and every list a statement names is one the engine
// binds (a misspelt name would read an empty list).
TEST(EfdListas, StatementsReadTheListsByName) {
    const std::regex numero(
        R"(\bCHAVE\s*(=|IN)\s*\(?\s*\d|\bCHAVE\s+WHEN\s+\d|SELECT\s+DISTINCT\s+\d+\s*,|SELECT\s+\d+\s+(CHAVE\s+)?FROM\s+DUAL)",
        std::regex::icase);
    for (const char* antigo : {"WHERE CHAVE = 5", "CASE K.CHAVE WHEN 10 THEN", "SELECT 10 CHAVE FROM DUAL",
                               "SELECT DISTINCT 13, R.ID_ENTIDADE"})
        ASSERT_TRUE(std::regex_search(std::string(antigo), numero)) << antigo;
    const std::regex lista(R"((?:CHAVE\s*=|WHEN|SELECT|DISTINCT)\s+:(chave_\w+))", std::regex::icase);
    const platform::db::Params& v = efd::ValoresDasListas();
    int leituras = 0;
    for (const platform::db::SqlCatalog* catalogo : {&efdleiautesSql(), &efdmotorSql()}) {
        for (const std::string& nome : catalogo->names()) {
            const std::string texto = catalogo->text(nome);
            if (texto.find("CLAUSULA_IN") == std::string::npos) continue;
            SCOPED_TRACE(catalogo->module() + "/" + nome);
            EXPECT_FALSE(std::regex_search(texto, numero));
            for (auto it = std::sregex_iterator(texto.begin(), texto.end(), lista);
                 it != std::sregex_iterator(); ++it) {
                EXPECT_NE(v.findParam((*it)[1].str()), nullptr) << (*it)[1].str();
                ++leituras;
            }
        }
    }
    EXPECT_GT(leituras, 150);
}

// A statement opened outside the run takes the names with the platform's parameter copy and reads
// the list the run wrote.
TEST(EfdListas, AStatementOutsideTheRunReadsTheListByName) {
    auto c = erpdb::openMemoryDatabase();
    efd::TListasChave listas(*c);
    listas.Limpa(efd::kChaveContagens);
    listas.Inclui(efd::kChaveContagens, std::string("C100"), 3.0);
    listas.Inclui(efd::kChaveEmpresas, std::string("C100"), 9.0); // another list: not read
    platform::db::Query q(*c);
    q.setSql(efdmotorSql().text("9900"));
    platform::db::assignParams(q, efd::ValoresDasListas());
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName("REG_BLC").asString(), "C100");
    EXPECT_EQ(q.fieldByName("QTD_REG_BLC").asString(), "3");
    q.next();
    EXPECT_TRUE(q.eof());
}

} // namespace
