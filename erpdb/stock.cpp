// Stock, cost, price, account-balance and CT-e functions that the generators' SQL calls.
// They compute from the ERP's own tables: the stock ledger OBRIX_MAT.CONTA_CORRENTE_ESTOQUE
// (entries "E" add, exits "S" subtract), the price tables, the account balances and the
// voided CT-e numbers, and the contingency numbering of the NF-e.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "erpdb/packages_internal.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb::detail {

using platform::Variant;
using platform::db::CallContext;
using platform::db::FieldType;
using platform::db::Params;
using platform::db::Registry;
using platform::db::TableRows;

namespace {

bool anyNull(const std::vector<Variant>& a, std::size_t n) {
    for (std::size_t i = 0; i < n && i < a.size(); ++i)
        if (a[i].isNull()) return true;
    return false;
}

Variant number(const Variant& v) {
    return v.isNull() ? Variant(0.0) : Variant(v.asFloat());
}

// The end of the contingency run that starts at each distinct number of an ascending list
// (numbers may repeat): from a number the run goes on to the next one when it follows by one,
// and stops at a number that repeats, unless that is the number it starts at. One pass from the
// end: the run of a number ends where the run of the next one ends.
std::vector<std::pair<std::int64_t, std::int64_t>> contingencyRuns(const std::vector<std::int64_t>& sorted) {
    std::vector<std::pair<std::int64_t, int>> distinct; // number, times it appears
    for (std::int64_t n : sorted) {
        if (!distinct.empty() && distinct.back().first == n)
            ++distinct.back().second;
        else
            distinct.push_back({n, 1});
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> runs(distinct.size());
    for (std::size_t i = distinct.size(); i-- > 0;) {
        const std::int64_t n = distinct[i].first;
        std::int64_t end = n;
        if (i + 1 < distinct.size() && distinct[i + 1].first == n + 1)
            end = distinct[i + 1].second > 1 ? n + 1 : runs[i + 1].second;
        runs[i] = {n, end};
    }
    return runs;
}

// The product key of an argument: a number is SEQUENCIAL_PRODUTO, a text CODIGO_PRODUTO.
Variant productKey(CallContext& c, const Variant& product) {
    if (product.isNumeric()) return Variant(product.asInt64());
    Params p;
    p.set("codigo", product.asString());
    return c.connection().selectValue(erpdbSql().text("stock/produto_do_codigo"), p);
}

Variant averageCost(CallContext& c, const Variant& material, const Variant& date, const Variant* company) {
    Params p;
    p.set("material", material.asInt64());
    p.set("data", date.asDateTime());
    const char* sql = "stock/custo_medio";
    if (company && !company->isNull()) {
        p.set("empresa", company->asInt64());
        sql = "stock/custo_medio_empresa";
    }
    return number(c.connection().selectValue(erpdbSql().text(sql), p));
}

} // namespace

void registerStockPackages(Registry& r) {
    // OBRIX_MAT.ESTOQUE_ATUAL(material, date[, company]): the stock of the material at the
    // end of the date.
    addFunction(r, "OBRIX_MAT.ESTOQUE_ATUAL", 2, 3, [](CallContext& c, const std::vector<Variant>& a) {
        if (anyNull(a, 2)) return Variant();
        Params p;
        p.set("material", a[0].asInt64());
        p.set("data", a[1].asDateTime());
        const char* sql = "stock/estoque_atual";
        if (a.size() > 2 && !a[2].isNull()) {
            p.set("empresa", a[2].asInt64());
            sql = "stock/estoque_atual_empresa";
        }
        return number(c.connection().selectValue(erpdbSql().text(sql), p));
    });
    // OBRIX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(material, warehouse, date).
    addFunction(
        r, "OBRIX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", 3, 3, [](CallContext& c, const std::vector<Variant>& a) {
            if (anyNull(a, 3)) return Variant();
            Params p;
            p.set("material", a[0].asInt64());
            p.set("almoxarifado", a[1].asInt64());
            p.set("data", a[2].asDateTime());
            return number(c.connection().selectValue(erpdbSql().text("stock/estoque_almoxarifado"), p));
        });
    // OBRIX_MAT.CUSTO_MEDIO(material, date[, company]): weighted average cost of the entries.
    addFunction(r, "OBRIX_MAT.CUSTO_MEDIO", 2, 3, [](CallContext& c, const std::vector<Variant>& a) {
        if (anyNull(a, 2)) return Variant();
        return averageCost(c, a[0], a[1], a.size() > 2 ? &a[2] : nullptr);
    });
    // OBRIX_MAT.F_VALOR_ULTIMA_ENTRADA(material, date): unit value of the latest entry.
    addFunction(
        r, "OBRIX_MAT.F_VALOR_ULTIMA_ENTRADA", 2, 2, [](CallContext& c, const std::vector<Variant>& a) {
            if (anyNull(a, 2)) return Variant();
            Params p;
            p.set("material", a[0].asInt64());
            p.set("data", a[1].asDateTime());
            return number(c.connection().selectValue(erpdbSql().text("stock/valor_ultima_entrada"), p));
        });
    // OBRIX_PCP.PKG_CUSTO_PRODUTO.CUSTO_PRODUTO(product, date[, warehouse]): the average cost
    // of the product's material.
    addFunction(r, "OBRIX_PCP.PKG_CUSTO_PRODUTO.CUSTO_PRODUTO", 2, 3,
                [](CallContext& c, const std::vector<Variant>& a) {
                    if (anyNull(a, 2)) return Variant();
                    Params p;
                    p.set("produto", productKey(c, a[0]));
                    auto material =
                        c.connection().selectValue(erpdbSql().text("stock/material_do_produto"), p);
                    if (material.isNull()) return Variant(0.0);
                    return averageCost(c, material, a[1], nullptr);
                });
    // OBRIX_VEN.PKG_AJUSTE_PRECO_ITEM.PRECO_CALCULADO_DATA(price table, product, date).
    addFunction(r, "OBRIX_VEN.PKG_AJUSTE_PRECO_ITEM.PRECO_CALCULADO_DATA", 3, 3,
                [](CallContext& c, const std::vector<Variant>& a) {
                    if (anyNull(a, 3)) return Variant();
                    Params p;
                    p.set("tabela", a[0].asInt64());
                    p.set("produto", productKey(c, a[1]));
                    p.set("data", a[2].asDateTime());
                    return number(
                        c.connection().selectValue(erpdbSql().text("stock/preco_calculado_data"), p));
                });
    // OBRIX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL(company, warehouse, material, date):
    // one balance row per warehouse and material (Null arguments: every one).
    addTableFunction(
        r, "OBRIX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL", 4,
        {{"CODIGO_EMPRESA", FieldType::Integer},
         {"CODIGO_ALMOXARIFADO", FieldType::Integer},
         {"CODIGO_MATERIAL", FieldType::Integer},
         {"QUANTIDADE", FieldType::Float},
         {"PESO", FieldType::Float}},
        [](CallContext& c, const std::vector<Variant>& a) {
            Params p;
            p.set("empresa", a[0]);
            p.set("almoxarifado", a[1]);
            p.set("material", a[2]);
            p.set("data", a[3].isNull() ? Variant() : Variant(a[3].asDateTime()));
            auto cur = c.connection().openCursor(erpdbSql().text("stock/saldo_estoque_atual"), p);
            TableRows rows;
            while (cur.next()) {
                double q = cur.value(3).asFloat();
                rows.push_back({cur.value(0), cur.value(1), cur.value(2), Variant(q), Variant(q)});
            }
            return rows;
        });
    // OBRIX_FIS.PKG_CONTA_CONTABIL.SALDO_ANTERIOR(account, date, branch, ...): the latest
    // balance of the account (of the branch, when given) dated before the date.
    addFunction(r, "OBRIX_FIS.PKG_CONTA_CONTABIL.SALDO_ANTERIOR", 2, 6,
                [](CallContext& c, const std::vector<Variant>& a) {
                    if (anyNull(a, 2)) return Variant();
                    Params p;
                    p.set("conta", a[0].asInt64());
                    p.set("data", a[1].asDateTime());
                    const char* sql = "stock/saldo_anterior_conta";
                    if (a.size() > 2 && !a[2].isNull()) {
                        p.set("filial", a[2].asInt64());
                        sql = "stock/saldo_anterior_conta_filial";
                    }
                    return number(c.connection().selectValue(erpdbSql().text(sql), p));
                });
    // OBRIX_FIS.PKG_CONTA_CONTABIL.NIVEL(classification): 1 + the number of dots.
    addFunction(r, "OBRIX_FIS.PKG_CONTA_CONTABIL.NIVEL", 1, 1,
                [](CallContext&, const std::vector<Variant>& a) {
                    if (a[0].isNull()) return Variant();
                    std::string s = a[0].asString();
                    std::int64_t level = 1;
                    for (char ch : s)
                        if (ch == '.') ++level;
                    return Variant(level);
                });
    // OBRIX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(account code or classification): 1 when
    // another account hangs from it.
    addFunction(r, "OBRIX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", 1, 1,
                [](CallContext& c, const std::vector<Variant>& a) {
                    if (a[0].isNull()) return Variant(static_cast<std::int64_t>(0));
                    Params p;
                    Variant n;
                    if (a[0].isNumeric()) {
                        p.set("conta", a[0].asInt64());
                        n = c.connection().selectValue(erpdbSql().text("stock/contas_filhas"), p);
                    } else {
                        p.set("classificacao", a[0].asString() + ".%");
                        n = c.connection().selectValue(erpdbSql().text("stock/contas_filhas_classificacao"),
                                                       p);
                    }
                    return Variant(static_cast<std::int64_t>(n.asInt64() > 0 ? 1 : 0));
                });
    // OBRIX_NFE.SEQUENCIA_CONTINGENCIA(period start, period end, document, company, series[,
    // contingency parameter]): the last number of the unbroken run of contingency NF-e
    // (issue form 2 or 5) of the company's own issue and series that starts at the document; the document
    // itself when it is no contingency NF-e of the period.
    addFunction(r, "OBRIX_NFE.SEQUENCIA_CONTINGENCIA", 5, 6,
                [](CallContext& c, const std::vector<Variant>& a) {
                    if (anyNull(a, 5)) return Variant();
                    Params p;
                    p.set("inicio", a[0].asDateTime());
                    p.set("fim", a[1].asDateTime());
                    p.set("empresa", a[3].asInt64());
                    p.set("serie", a[4].asString());
                    const char* sql = "stock/numeros_contingencia";
                    if (a.size() > 5 && !a[5].isNull()) {
                        p.set("parametro", a[5].asInt64());
                        sql = "stock/numeros_contingencia_parametro";
                    }
                    auto cur = c.connection().openCursor(erpdbSql().text(sql), p);
                    std::vector<std::int64_t> numeros;
                    while (cur.next())
                        numeros.push_back(cur.value(0).asInt64());
                    const std::int64_t inicio = a[2].asInt64();
                    for (const auto& [numero, fim] : contingencyRuns(numeros))
                        if (numero == inicio) return Variant(fim);
                    return Variant(inicio);
                });
    // OBRIX_NFE.PPL_SEQUENCIA_CONTINGENCIA(period start, period end, key): what
    // SEQUENCIA_CONTINGENCIA gives for every contingency NF-e number of the period of each company
    // listed under the key of OBRIX.CLAUSULA_IN, read once: a row per company, series and number
    // with the run over the whole series (ID_PARAMETROS_NFE_CONTINGENCIA null) and a row per
    // company, series, parameter and number with the run over that parameter's notes.
    addTableFunction(
        r, "OBRIX_NFE.PPL_SEQUENCIA_CONTINGENCIA", 3,
        {{"CODIGO_EMPRESA", FieldType::Integer},
         {"SERIE"},
         {"ID_PARAMETROS_NFE_CONTINGENCIA", FieldType::Integer},
         {"NUMERO", FieldType::Integer},
         {"NUMERO_FINAL", FieldType::Integer}},
        [](CallContext& c, const std::vector<Variant>& a) {
            TableRows rows;
            if (anyNull(a, 3)) return rows;
            Params chave;
            chave.set("chave", a[2].asInt64());
            std::vector<std::int64_t> empresas;
            for (auto e = c.connection().openCursor(erpdbSql().text("stock/empresas_chave"), chave);
                 e.next();)
                empresas.push_back(e.value(0).asInt64());
            for (std::int64_t empresa : empresas) {
                Params p;
                p.set("inicio", a[0].asDateTime());
                p.set("fim", a[1].asDateTime());
                p.set("empresa", empresa);
                // Numbers by series (ordered), and by series and parameter.
                std::map<std::string, std::vector<std::int64_t>> porSerie;
                std::map<std::pair<std::string, std::int64_t>, std::vector<std::int64_t>> porParametro;
                auto cur = c.connection().openCursor(erpdbSql().text("stock/sequencias_contingencia"), p);
                while (cur.next()) {
                    const std::string serie = cur.value(0).asString();
                    const std::int64_t numero = cur.value(2).asInt64();
                    porSerie[serie].push_back(numero);
                    if (!cur.value(1).isNull())
                        porParametro[{serie, cur.value(1).asInt64()}].push_back(numero);
                }
                for (const auto& [serie, numeros] : porSerie)
                    for (const auto& [numero, fim] : contingencyRuns(numeros))
                        rows.push_back(
                            {Variant(empresa), Variant(serie), Variant(), Variant(numero), Variant(fim)});
                for (const auto& [k, numeros] : porParametro)
                    for (const auto& [numero, fim] : contingencyRuns(numeros))
                        rows.push_back({Variant(empresa), Variant(k.first), Variant(k.second),
                                        Variant(numero), Variant(fim)});
            }
            return rows;
        });
    // OBRIX_FIS.PKG_CTE.PPL_INUTILIZACAO_CTE(company, start, end, flag): voided CT-e ranges.
    addTableFunction(
        r, "OBRIX_FIS.PKG_CTE.PPL_INUTILIZACAO_CTE", 4,
        {{"MODELO"},
         {"SERIE"},
         {"NUM_DOC_INI", FieldType::Integer},
         {"NUM_DOC_FIM", FieldType::Integer},
         {"DATA", FieldType::DateTime}},
        [](CallContext& c, const std::vector<Variant>& a) {
            Params p;
            p.set("empresa", a[0]);
            p.set("inicio", a[1].isNull() ? Variant() : Variant(a[1].asDateTime()));
            p.set("fim", a[2].isNull() ? Variant() : Variant(a[2].asDateTime()));
            auto cur = c.connection().openCursor(erpdbSql().text("stock/inutilizacao_cte"), p);
            TableRows rows;
            while (cur.next())
                rows.push_back({cur.value(0), cur.value(1), cur.value(2), cur.value(3), cur.value(4)});
            return rows;
        });
}

} // namespace erpdb::detail
