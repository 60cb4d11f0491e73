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

namespace erpdb::detail {

using platform::Variant;
using platform::db::ArgSpec;
using platform::db::CallContext;
using platform::db::Params;
using platform::db::ProcedureCall;

namespace {

constexpr const char* kItens = "(SELECT C.NUMERO FROM OBRIX.CLAUSULA_IN C WHERE C.CHAVE = 99)";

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
    struct Coluna {
        const char* flag;
        const char* valor;
        const char* coluna;
        bool negocio; // also on the item's business row
        Variant (*forma)(const Variant&);
    };
    const Coluna colunas[] = {
        {"p_atualiza_cod_ajuste_doc", "p_cod_ajuste_doc", "COD_AJUSTE_CREDITO_PRESUMIDO", true, codigo},
        {"p_atualiza_cod_ajuste_apura", "p_cod_ajuste_apuracao", "COD_AJUSTE_PRESUMIDO_APURACAO", true,
         codigo},
        {"p_atualiza_historico", "p_codigo_historico", "ID_HISTORICO_CRED_PRESUMIDO", true, numeroOuNulo},
        {"p_atualiza_aliquota", "p_aliquota", "ALIQUOTA_CREDITO_PRESUMIDO", false, numeroOuNulo},
    };
    const char* const negocios[] = {tipo == "S" ? "OBRIX_VEN.ITEM_SAIDA_PRODUTO" : "OBRIX_MAT.ITEM_ENTRADA",
                                    tipo == "S" ? "OBRIX_MAT.ITEM_NOTA_SERVICO" : nullptr};
    for (const Coluna& k : colunas) {
        if (!ligado(call.arg(k.flag))) continue;
        Params p;
        p.set("valor", k.forma(call.arg(k.valor)));
        c.execute(std::string("UPDATE OBRIX_NFE.ITEM_NOTA SET ") + k.coluna +
                      " = :valor WHERE ID_ITEM_NOTA IN " + kItens,
                  p);
        if (!k.negocio) continue;
        for (const char* t : negocios)
            if (t)
                c.execute(std::string("UPDATE ") + t + " SET " + k.coluna +
                              " = :valor WHERE ID_ITEM_NOTA IN " + kItens,
                          p);
    }
    if (ligado(call.arg("p_atualiza_base_valor")))
        c.execute(
            std::string("UPDATE OBRIX_NFE.ITEM_NOTA SET BASE_CREDITO_PRESUMIDO = NVL(BASE_CALCULO_ICMS, 0),"
                        " VALOR_CREDITO_PRESUMIDO = ROUND(NVL(BASE_CALCULO_ICMS, 0) * "
                        "NVL(ALIQUOTA_CREDITO_PRESUMIDO, 0)"
                        " / 100, 2) WHERE ID_ITEM_NOTA IN ") +
            kItens);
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
