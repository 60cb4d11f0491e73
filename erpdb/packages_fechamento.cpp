// The packages of the assessment's item adjustments:
//
//   OBRIX_FIS.PKG_APURACAO_ICMS.ALTERA_CREDPRESUMIDO_OUTORGADO(p_atualiza_cod_ajuste_doc, p_cod_ajuste_doc,
//       p_atualiza_cod_ajuste_apura, p_cod_ajuste_apuracao, p_atualiza_historico, p_codigo_historico,
//       p_atualiza_aliquota, p_aliquota, p_atualiza_base_valor, tipo)
//     procedure: changes the presumed or granted credit of the document items listed under key 99
//     of OBRIX.CLAUSULA_IN (their ID_ITEM_NOTA): each flag 1 writes its value (an empty code, a
//     history 0 and a rate 0 clear the column); with p_atualiza_base_valor 1 the base becomes the
//     item's ICMS base and the value base x rate / 100, rounded to cents. The codes and the history
//     also go to the business row of the item ("S": OBRIX_VEN.ITEM_SAIDA_PRODUTO and
//     OBRIX_MAT.ITEM_NOTA_SERVICO; "E": OBRIX_MAT.ITEM_ENTRADA). No commit: the caller's block commits.
#include <string>

#include "erpdb/packages_internal.h"
#include "platform/db/errors.h"
#include "platform/db/params.h"
#include "platform/db/registry.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb::detail {

using platform::Variant;
using platform::db::ArgSpec;
using platform::db::CallContext;
using platform::db::Params;
using platform::db::ProcedureCall;

namespace {

bool ligado(const Variant& v) {
    return !v.isNull() && v.asFloat() == 1;
}

Variant codigo(const Variant& v) {
    std::string s = v.isNull() ? "" : v.asString();
    const auto a = s.find_first_not_of(' ');
    s = a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
    return s.empty() ? Variant() : Variant(s);
}

Variant numeroOuNulo(const Variant& v) {
    return v.isNull() || v.asFloat() == 0 ? Variant() : Variant(v.asFloat());
}

void alteraCredPresumidoOutorgado(CallContext& cc, ProcedureCall& call) {
    auto& c = cc.connection();
    const std::string tipo = call.arg("tipo").asString();
    if (tipo != "E" && tipo != "S")
        platform::db::raiseApplicationError(20110, "Tipo de nota inválido para o crédito presumido: " + tipo);
    // Each column's statements: the document item's and its business rows' (of an outgoing note:
    // the product and the service item; of an incoming note: the entry item).
    struct Coluna {
        const char* flag;
        const char* valor;
        const char* item;
        const char* saida[2];
        const char* entrada;
        Variant (*forma)(const Variant&);
    };
    const Coluna colunas[] = {
        {"p_atualiza_cod_ajuste_doc",
         "p_cod_ajuste_doc",
         "fechamento/item_nota_cod_ajuste_doc",
         {"fechamento/item_saida_cod_ajuste_doc", "fechamento/item_servico_cod_ajuste_doc"},
         "fechamento/item_entrada_cod_ajuste_doc",
         codigo},
        {"p_atualiza_cod_ajuste_apura",
         "p_cod_ajuste_apuracao",
         "fechamento/item_nota_cod_ajuste_apuracao",
         {"fechamento/item_saida_cod_ajuste_apuracao", "fechamento/item_servico_cod_ajuste_apuracao"},
         "fechamento/item_entrada_cod_ajuste_apuracao",
         codigo},
        {"p_atualiza_historico",
         "p_codigo_historico",
         "fechamento/item_nota_historico",
         {"fechamento/item_saida_historico", "fechamento/item_servico_historico"},
         "fechamento/item_entrada_historico",
         numeroOuNulo},
        {"p_atualiza_aliquota",
         "p_aliquota",
         "fechamento/item_nota_aliquota",
         {nullptr, nullptr},
         nullptr,
         numeroOuNulo},
    };
    for (const Coluna& k : colunas) {
        if (!ligado(call.arg(k.flag))) continue;
        Params p;
        p.set("valor", k.forma(call.arg(k.valor)));
        c.execute(erpdbSql().text(k.item), p);
        const char* const negocios[] = {tipo == "S" ? k.saida[0] : k.entrada,
                                        tipo == "S" ? k.saida[1] : nullptr};
        for (const char* t : negocios)
            if (t) c.execute(erpdbSql().text(t), p);
    }
    if (ligado(call.arg("p_atualiza_base_valor")))
        c.execute(erpdbSql().text("fechamento/item_nota_base_valor"));
}

} // namespace

void registerFechamentoPackages(platform::db::Registry& r) {
    addProcedure(r, "OBRIX_FIS.PKG_APURACAO_ICMS.ALTERA_CREDPRESUMIDO_OUTORGADO",
                 {ArgSpec{"p_atualiza_cod_ajuste_doc"}, ArgSpec{"p_cod_ajuste_doc"},
                  ArgSpec{"p_atualiza_cod_ajuste_apura"}, ArgSpec{"p_cod_ajuste_apuracao"},
                  ArgSpec{"p_atualiza_historico"}, ArgSpec{"p_codigo_historico"},
                  ArgSpec{"p_atualiza_aliquota"}, ArgSpec{"p_aliquota"}, ArgSpec{"p_atualiza_base_valor"},
                  ArgSpec{"tipo"}},
                 alteraCredPresumidoOutorgado);
}

} // namespace erpdb::detail
