// The inventory (block H) and the production (block K) of the demo's older months, as their pieces
// make them in the host on a fresh demo database: each file of "002" to "016" holds the month's
// inventory (H005 with its H010 lines, own stock and the stock held by or for a third party with its
// participant), and from the company's block K start (2017) K200 and the production orders with their
// consumption. Every figure is checked against plain SQL over the month's stock movements, production
// lots and requisitions, not against the statements that write the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "support/arquivo_efd.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;
using efdtest::ArquivoEFD;

// A quantity or amount as the file writes it, with the decimal comma.
std::string Numero(double v, int casas) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.*f", casas, v);
    std::string s = texto;
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

double Valor(const std::string& campo) {
    std::string s = campo;
    for (char& c : s)
        if (c == ',') c = '.';
    return s.empty() ? 0.0 : std::strtod(s.c_str(), nullptr);
}

struct Mes {
    const char* codigo;
    const char* peca;
    int ano, mes;
    int ultimaEmpresa; // the file covers companies 1 to this one
    bool blocoH;       // its piece ticks block H
    bool blocoK;       // the company keeps block K (its start, 2017, on or before the month)
    bool conjunta;     // joint production in K290 to K292 (else written as production, K230/K235)
};

// One row per older layout code: its piece, its month, the companies its file covers.
const Mes kMeses[] = {
    {"002", "48-efd-002", 2009, 11, 2, true, false, false},
    {"003", "51-efd-003", 2010, 11, 2, true, false, false},
    {"004", "55-efd-004", 2011, 11, 2, true, false, false},
    {"005", "46-efd-005", 2012, 3, 1, true, false, false},
    {"006", "49-efd-006", 2012, 9, 1, true, false, false},
    {"007", "52-efd-007", 2013, 11, 1, true, false, false},
    {"008", "56-efd-008", 2014, 11, 1, true, false, false},
    {"009", "53-efd-009", 2015, 11, 1, true, false, false},
    {"010", "47-efd-010", 2016, 11, 1, true, false, false},
    {"011", "50-efd-011", 2017, 11, 1, true, true, false},
    {"012", "54-efd-012", 2018, 11, 1, true, true, false},
    {"013", "57-efd-013", 2019, 11, 1, true, true, true},
    {"014", "45-efd-014", 2020, 11, 1, true, true, true},
    {"015", "44-efd-015", 2021, 11, 1, true, true, true},
    {"016", "43-efd-016", 2022, 11, 2, true, true, true},
};

// The stock at the month's end per item, ownership and holder, in the warehouses of the file's
// companies: every movement up to the day, entries less exits. An item is its main product's code,
// else "M" and the material code.
const char* const kSaldos =
    "SELECT NVL(P.CODIGO_PRODUTO, 'M' || TO_CHAR(M.CODIGO_MATERIAL)) COD_ITEM, "
    "       TO_CHAR(NVL(W.TERCEIROS, 0)) PROPRIEDADE, "
    "       CASE WHEN NVL(W.TERCEIROS, 0) = 0 THEN '' ELSE TO_CHAR(W.ID_ENTIDADE_RELACIONADA) END COD_PART, "
    "       SUM(DECODE(C.OPERACAO, 'E', C.QUANTIDADE, -C.QUANTIDADE)) QTD, MIN(M.CODIGO_MATERIAL) MATERIAL, "
    "       MIN(CASE WHEN F.IMPRIME_INVENTARIO = 1 AND M.TIPO_MATERIAL IN ('P', 'M') THEN 1 ELSE 0 END) "
    "INVENTARIO, "
    "       MIN(CASE WHEN M.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '06', '10') THEN 1 ELSE "
    "0 END) K200 "
    "  FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C "
    "  JOIN OBRIX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO "
    "  JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = C.CODIGO_MATERIAL "
    "  LEFT JOIN OBRIX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA "
    "  LEFT JOIN OBRIX_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND NVL(P.PRINCIPAL, 1) = 1 "
    " WHERE W.CODIGO_EMPRESA BETWEEN 1 AND :ate "
    "   AND C.DATA_SALDO < TO_DATE(:fim, 'DD/MM/YYYY') + 1 "
    " GROUP BY NVL(P.CODIGO_PRODUTO, 'M' || TO_CHAR(M.CODIGO_MATERIAL)), NVL(W.TERCEIROS, 0), "
    "          W.ID_ENTIDADE_RELACIONADA "
    "HAVING SUM(DECODE(C.OPERACAO, 'E', C.QUANTIDADE, -C.QUANTIDADE)) > 0";

// The average cost of a material's entries of the company up to the day (the inventory's valuation).
const char* const kCustoMedio =
    "SELECT SUM(VALOR) / SUM(QUANTIDADE) FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE "
    " WHERE CODIGO_MATERIAL = :material AND CODIGO_EMPRESA = 1 AND OPERACAO = 'E' "
    "   AND QUANTIDADE > 0 AND DATA_SALDO < TO_DATE(:fim, 'DD/MM/YYYY') + 1";

// What the month's own production orders made (production lots), per product: the joint orders too
// where the layout writes them as production (:conjunta 0), else only those (:conjunta 2) or only the
// others (:conjunta 1).
const char* const kProduzido =
    "SELECT P.CODIGO_PRODUTO, SUM(CASE WHEN P.UNIDADE_MEDIDA = 'KG' THEN E.PESO ELSE E.QUANTIDADE END) "
    "  FROM OBRIX_PCP.LOTE_ENTRADA E "
    "  JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = E.ID_TABELA_PCP "
    "  JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO "
    "  JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO "
    " WHERE E.ESPECIE_MOVIMENTO = 'PRD' AND L.TIPO_PROCESSO <> 'B' AND T.CODIGO_EMPRESA BETWEEN 1 AND :ate "
    "   AND TRUNC(E.DATA_PRODUCAO) BETWEEN TO_DATE(:ini, 'DD/MM/YYYY') AND TO_DATE(:fim, 'DD/MM/YYYY') "
    "   AND (:conjunta = 0 OR (:conjunta = 1 AND NVL(T.PRODUCAO_CONJUNTA, 0) = 0) "
    "        OR (:conjunta = 2 AND T.PRODUCAO_CONJUNTA = 1)) "
    " GROUP BY P.CODIGO_PRODUTO";

// What the month's requisitions served to those orders, per material.
const char* const kConsumido =
    "SELECT 'M' || TO_CHAR(R.CODIGO_MATERIAL), SUM(R.QUANTIDADE_RETIRADA) "
    "  FROM OBRIX_MAT.REQUISICAO R "
    "  JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = R.ID_TABELA_PCP "
    "  JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO "
    " WHERE L.TIPO_PROCESSO <> 'B' AND T.OPERACAO = 'P' AND R.CODIGO_EMPRESA BETWEEN 1 AND :ate "
    "   AND TRUNC(R.DATA_ATENDIMENTO) BETWEEN TO_DATE(:ini, 'DD/MM/YYYY') AND TO_DATE(:fim, 'DD/MM/YYYY') "
    "   AND (:conjunta = 0 OR (:conjunta = 1 AND NVL(T.PRODUCAO_CONJUNTA, 0) = 0) "
    "        OR (:conjunta = 2 AND T.PRODUCAO_CONJUNTA = 1)) "
    " GROUP BY R.CODIGO_MATERIAL";

// The sum of a quantity field per item code over a register's lines.
std::map<std::string, std::string> SomaPorItem(const ArquivoEFD& a, const std::string& reg,
                                               const std::string& item, const std::string& qtd) {
    std::map<std::string, double> soma;
    for (const auto& l : a.Registros(reg))
        soma[l.Campo(item)] += Valor(l.Campo(qtd));
    std::map<std::string, std::string> r;
    for (const auto& [k, v] : soma)
        r[k] = Numero(v, 3);
    return r;
}

std::map<std::string, std::string> SomaSql(platform::db::Connection& c, const char* sql,
                                           const platform::db::Params& p) {
    std::map<std::string, std::string> r;
    auto cur = c.openCursor(sql, p);
    while (cur.next())
        if (cur.value(1).asFloat() > 0) r[cur.value(0).asString()] = Numero(cur.value(1).asFloat(), 3);
    return r;
}

class EfdDemoBlocosHK : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pasta_ = efdtest::PastaDaPeca("efd_demo_hk");
        fs::create_directories(pasta_ / "pecas");
        for (const Mes& m : kMeses)
            fs::copy_file(fs::path(OBX_SOURCE_DIR) / "host" / "demo" / (std::string(m.peca) + ".script"),
                          pasta_ / "pecas" / (std::string(m.peca) + ".script"));
        db_ = (pasta_ / "db").string();
        const auto demo = efdtest::CriaDemo(db_);
        ASSERT_EQ(demo.first, 0) << demo.second;
        const auto r = efdtest::TocaPecas(pasta_, db_, pasta_ / "pecas");
        ASSERT_EQ(r.first, 0) << r.second;
    }
    static void TearDownTestSuite() { fs::remove_all(pasta_); }

    static inline fs::path pasta_;
    static inline std::string db_;
};

TEST_F(EfdDemoBlocosHK, EachOlderFilesInventoryIsTheMonthsStockValuedAtItsAverageCost) {
    auto c = platform::db::Connection::openDirectory(db_, false);
    for (const Mes& m : kMeses) {
        SCOPED_TRACE(m.codigo);
        if (!m.blocoH) continue;
        const auto a = efdtest::LeArquivoEFD(
            pasta_ / "var" / "out" / ("efd-" + std::string(m.codigo) + ".txt"), m.codigo);
        ASSERT_FALSE(a.Linhas.empty());
        char fim[11];
        std::snprintf(fim, sizeof fim, "%02d/%02d/%04d", m.mes == 3 ? 31 : 30, m.mes, m.ano);
        const std::string dtInv = std::string(fim, 2) + std::string(fim + 3, 2) + std::string(fim + 6, 4);
        const auto h005 = a.Registros("H005");
        ASSERT_EQ(h005.size(), 1u);
        EXPECT_EQ(h005[0].Campo("DT_INV"), dtInv);
        if (h005[0].Registro->Campos > 3) {
            EXPECT_EQ(h005[0].Campo("MOT_INV"), "01");
        }

        platform::db::Params p;
        p.set("ate", m.ultimaEmpresa);
        p.set("fim", std::string(fim));
        // The file's lines by item, ownership and holder.
        std::map<std::string, efdtest::LinhaEFD> linhas;
        double totalArquivo = 0;
        for (const auto& l : a.Registros("H010")) {
            linhas.emplace(l.Campo("COD_ITEM") + "|" + l.Campo("IND_PROP") + "|" + l.Campo("COD_PART"), l);
            totalArquivo += Valor(l.Campo("VL_ITEM"));
        }
        EXPECT_EQ(h005[0].Campo("VL_INV"), Numero(totalArquivo, 2)) << "H005 is the sum of its H010 lines";
        std::size_t esperadas = 0;
        double total = 0;
        bool terceiros[3] = {false, false, false};
        auto cur = c->openCursor(kSaldos, p);
        while (cur.next()) {
            if (cur.value(5).asInt64() != 1) continue;
            ++esperadas;
            const std::string chave = cur.value(0).asString() + "|" + cur.value(1).asString() + "|" +
                                      (cur.value(2).isNull() ? std::string() : cur.value(2).asString());
            SCOPED_TRACE(chave);
            const auto it = linhas.find(chave);
            ASSERT_NE(it, linhas.end()) << "no H010 line for the stock";
            const double qtd = cur.value(3).asFloat();
            EXPECT_EQ(it->second.Campo("QTD"), Numero(qtd, 3));
            platform::db::Params pc;
            pc.set("material", cur.value(4));
            pc.set("fim", std::string(fim));
            const double custo = c->selectValue(kCustoMedio, pc).asFloat();
            EXPECT_NEAR(Valor(it->second.Campo("VL_UNIT")), custo, 0.005);
            EXPECT_NEAR(Valor(it->second.Campo("VL_ITEM")), qtd * custo, 0.011);
            total += qtd * custo;
            terceiros[std::atoi(cur.value(1).asString().c_str()) % 3] = true;
            if (cur.value(1).asString() != "0") {
                EXPECT_FALSE(it->second.Campo("COD_PART").empty()) << "a third party's line names it";
            }
        }
        EXPECT_EQ(a.Registros("H010").size(), esperadas);
        EXPECT_NEAR(Valor(h005[0].Campo("VL_INV")), total, 0.01 * static_cast<double>(esperadas));
        EXPECT_TRUE(terceiros[0] && terceiros[1] && terceiros[2])
            << "own stock, held by and for third parties";
        // The stored inventory lines the run built were cleared again by the piece.
        platform::db::Params pi;
        pi.set("ini", "01/" + std::string(fim + 3));
        EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD "
                                 "WHERE DATA_INICIAL = TO_DATE(:ini, 'DD/MM/YYYY')",
                                 pi)
                      .asInt64(),
                  0);
    }
}

TEST_F(EfdDemoBlocosHK, FromTheBlockKStartK200AndTheProductionAreTheMonthsRows) {
    auto c = platform::db::Connection::openDirectory(db_, false);
    for (const Mes& m : kMeses) {
        SCOPED_TRACE(m.codigo);
        const auto a = efdtest::LeArquivoEFD(
            pasta_ / "var" / "out" / ("efd-" + std::string(m.codigo) + ".txt"), m.codigo);
        ASSERT_FALSE(a.Linhas.empty());
        if (!m.blocoK) {
            EXPECT_TRUE(a.Registros("K200").empty());
            EXPECT_TRUE(a.Registros("K230").empty());
            continue;
        }
        char ini[11], fim[11];
        std::snprintf(ini, sizeof ini, "01/%02d/%04d", m.mes, m.ano);
        std::snprintf(fim, sizeof fim, "30/%02d/%04d", m.mes, m.ano);
        platform::db::Params p;
        p.set("ate", m.ultimaEmpresa);
        p.set("ini", std::string(ini));
        p.set("fim", std::string(fim));

        std::map<std::string, std::string> k200, esperado;
        for (const auto& l : a.Registros("K200")) {
            EXPECT_EQ(l.Campo("DT_EST"), std::string("3011") + std::to_string(m.ano));
            k200[l.Campo("COD_ITEM") + "|" + l.Campo("IND_EST") + "|" + l.Campo("COD_PART")] = l.Campo("QTD");
        }
        auto cur = c->openCursor(kSaldos, p);
        while (cur.next())
            if (cur.value(6).asInt64() == 1)
                esperado[cur.value(0).asString() + "|" + cur.value(1).asString() + "|" +
                         (cur.value(2).isNull() ? std::string() : cur.value(2).asString())] =
                    Numero(cur.value(3).asFloat(), 3);
        EXPECT_EQ(k200, esperado) << "K200: the stock of the month's end";

        p.set("conjunta", m.conjunta ? 1 : 0);
        const auto produzido = SomaSql(*c, kProduzido, p);
        const auto consumido = SomaSql(*c, kConsumido, p);
        EXPECT_FALSE(produzido.empty());
        EXPECT_EQ(SomaPorItem(a, "K230", "COD_ITEM", "QTD_ENC"), produzido) << "K230: the production lots";
        EXPECT_EQ(SomaPorItem(a, "K235", "COD_ITEM", "QTD"), consumido) << "K235: the requisitions";
        if (m.conjunta) {
            p.set("conjunta", 2);
            EXPECT_EQ(SomaPorItem(a, "K291", "COD_ITEM", "QTD"), SomaSql(*c, kProduzido, p))
                << "K291: the joint order's lots";
            EXPECT_EQ(SomaPorItem(a, "K292", "COD_ITEM", "QTD"), SomaSql(*c, kConsumido, p))
                << "K292: the joint order's requisitions";
        } else {
            EXPECT_TRUE(a.Registros("K291").empty());
        }
        // The technical sheets of the products made, where the layout lists them (until 2021).
        if (m.ano <= 2021) {
            EXPECT_FALSE(a.Registros("0210").empty());
        }
    }
}

} // namespace
