#include "efd/layouts/verificacoes_ajustes.h"

#include <string>

#include <fmt/format.h>

#include "efd/layouts/blocos.h"
#include "platform/core/text.h"

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace {

bool Vazio(const std::string& texto) {
    return texto.find_first_not_of(' ') == std::string::npos;
}

// The adjustment's description and its value as the file writes it.
std::string LinhaDeAjuste(Query& q, const TLeiaute& leiaute, const std::string& reg) {
    const platform::db::Field& valor = q.fieldByName("VL_AJ_APUR");
    return fmt::format("\"{}\" de valor {}", platform::text::trim(q.fieldByName("DESCR_COMPL_AJ").asString()),
                       TextoDoCampo(*leiaute.Registro(reg), static_cast<std::size_t>(valor.index()), valor));
}

} // namespace

void VerificaCodigosAjuste(TGeracaoEFD& g, TAjusteSemCodigo seSemCodigo) {
    const bool recusa = seSemCodigo == TAjusteSemCodigo::Recusa;
    // A row that lists them empties the key first (its ChavesDaGeracao).
    if (!recusa && !ListaDaGeracao(g, kChaveAjustesSemCodigo)) return;
    TExecutorPlano& plano = g.Plano();
    const TRegistroPlano e111{.Reg = "E111"};
    for (Query& q = plano.Abre(e111); !q.eof(); q.next()) {
        if (!Vazio(q.fieldByName("COD_AJ_APUR").asString())) continue;
        if (!recusa) {
            g.Listas().Inclui(kChaveAjustesSemCodigo, Variant("E111"),
                              q.fieldByName("ID_APURACAO_ICMS_ITEM").value());
            continue;
        }
        const std::string linha = LinhaDeAjuste(q, g.Leiaute(), "E111");
        q.close();
        throw TGeracaoRecusada("O ajuste " + linha +
                               " da apuração do ICMS (registro E111) não tem código de ajuste! Informe o "
                               "código de ajuste da apuração no item antes de gerar o arquivo. ");
    }
    const TRegistroPlano e200{.Reg = "E200"};
    const TRegistroPlano e220{.Reg = "E220",
                              .ParametrosPai = {{"id_apuracao_icms_st", "ID_APURACAO_ICMS_ST"}}};
    for (Query& s = plano.Abre(e200); !s.eof(); s.next()) {
        if (s.fieldByName("ID_APURACAO_ICMS_ST").isNull()) continue;
        for (Query& q = plano.Abre(e220, &s); !q.eof(); q.next()) {
            if (!Vazio(q.fieldByName("COD_AJ_APUR").asString())) continue;
            if (!recusa) {
                g.Listas().Inclui(kChaveAjustesSemCodigo, Variant("E220"),
                                  q.fieldByName("ID_APURACAO_ICMS_ST_ITEM").value());
                continue;
            }
            const std::string linha = LinhaDeAjuste(q, g.Leiaute(), "E220");
            const std::string uf = s.fieldByName("UF").asString();
            q.close();
            s.close();
            throw TGeracaoRecusada("O ajuste " + linha + " da apuração do ICMS-ST da UF " + uf +
                                   " (registro E220) não tem código de ajuste! Informe o código de ajuste "
                                   "da apuração no item antes de gerar o arquivo. ");
        }
    }
    plano.Abre(e200).close();
}

void Verificacoes007(TGeracaoEFD& g) {
    Verificacoes018_Documentos(g);
    VerificaCodigosAjuste(g, TAjusteSemCodigo::Recusa);
}

} // namespace efd
