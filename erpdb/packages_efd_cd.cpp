// The voided-number pipelines the EFD's blocks C and D read: one row per voided number of the
// NF-e (OBRIX_MAT.INUTILIZACAO_NFE, models other than 65), the NFC-e (OBRIX_PDV.INUTILIZACAO_NFCE)
// and the CT-e (OBRIX_FIS.CTE_INUTILIZACAO) whose voiding date lies in the period (whole days).
//   OBRIX_MAT.PKG_INUTILIZACAO_NFE.PPL_INUTILIZACAO_NFE(data_inicial, data_final)
//   OBRIX_PDV.PKG_INUTILIZACAO_NFCE.PPL_INUTILIZACAO_NFCE(data_inicial, data_final)
//   OBRIX_MAT.PKG_INUTILIZACAO_CTE.PPL_INUTILIZACAO_CTE(data_inicial, data_final)
// Each row: CODIGO_EMPRESA, MODELO, SERIE, NUMERO, DATA_CRIACAO. A range wider than a million
// numbers is refused (ORA-20110) rather than expanded.
#include <string>

#include "erpdb/packages_internal.h"
#include "platform/db/errors.h"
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

constexpr std::int64_t kMaiorFaixa = 1000000;

// The ranges of `sql` (CODIGO_EMPRESA, MODELO, SERIE, first, last, DATA) expanded to numbers.
TableRows numerosInutilizados(CallContext& c, const std::vector<Variant>& a, const std::string& sql) {
    if (a.size() < 2 || a[0].isNull() || a[1].isNull()) return {};
    Params p;
    p.set("inicio", Variant(a[0].asDateTime()));
    p.set("fim", Variant(a[1].asDateTime()));
    TableRows rows;
    auto cur = c.connection().openCursor(sql, p);
    while (cur.next()) {
        if (cur.value(3).isNull()) continue;
        const std::int64_t primeiro = cur.value(3).asInt64();
        const std::int64_t ultimo = cur.value(4).isNull() ? primeiro : cur.value(4).asInt64();
        if (ultimo - primeiro >= kMaiorFaixa)
            platform::db::raiseApplicationError(
                20110, "Faixa de numeração inutilizada grande demais: " + std::to_string(primeiro) + " a " +
                           std::to_string(ultimo));
        for (std::int64_t n = primeiro; n <= ultimo; ++n)
            rows.push_back({cur.value(0), cur.value(1), cur.value(2), Variant(n), cur.value(5)});
    }
    return rows;
}

const std::vector<platform::db::TableColumn>& colunas() {
    static const std::vector<platform::db::TableColumn> c = {{"CODIGO_EMPRESA", FieldType::Integer},
                                                             {"MODELO"},
                                                             {"SERIE"},
                                                             {"NUMERO", FieldType::Integer},
                                                             {"DATA_CRIACAO", FieldType::DateTime}};
    return c;
}

} // namespace

void registerEfdCdPackages(Registry& r) {
    addTableFunction(r, "OBRIX_MAT.PKG_INUTILIZACAO_NFE.PPL_INUTILIZACAO_NFE", 2, colunas(),
                     [](CallContext& c, const std::vector<Variant>& a) {
                         return numerosInutilizados(c, a, erpdbSql().text("inutilizacao/nfe"));
                     });
    addTableFunction(r, "OBRIX_PDV.PKG_INUTILIZACAO_NFCE.PPL_INUTILIZACAO_NFCE", 2, colunas(),
                     [](CallContext& c, const std::vector<Variant>& a) {
                         return numerosInutilizados(c, a, erpdbSql().text("inutilizacao/nfce"));
                     });
    addTableFunction(r, "OBRIX_MAT.PKG_INUTILIZACAO_CTE.PPL_INUTILIZACAO_CTE", 2, colunas(),
                     [](CallContext& c, const std::vector<Variant>& a) {
                         return numerosInutilizados(c, a, erpdbSql().text("inutilizacao/cte"));
                     });
}

} // namespace erpdb::detail
