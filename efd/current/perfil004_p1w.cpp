// The participants of block 0 in the first generation: each candidate of the period goes through
// the registration check of the later layouts (the state-registration library, key 7 for an
// entity whose own registration fails too) into the 0150 work table, and 0150 lists the table.
// Layout "002" has no check: its configuration statement answers "no" and the registrations are
// written as the statement reads them. H010 without the account the guides require is listed.
#include "efd/current/perfil004.h"

namespace efd {

void Registro0150_004(TGeracaoEFD& g) {
    g.Plano().ExecutaSql("limpa_0150");
    Bloco0_Registro0150(g, Bloco0_ValidaInscricoes(g));
}

void BlocoH_ContaDoInventario004(TGeracaoEFD& g) {
    if (!g.Opcoes().GeraBlocoH || !g.Opcoes().ContaContabil.isNull()) return;
    const auto* total = g.Parametros().findParam("TOTAL_INVENTARIO");
    if (!total || total->isNull() || total->value().asFloat() <= 0) return;
    g.Listas().Inclui(kChaveInventarioSemConta, platform::Variant(),
                      platform::Variant(g.Opcoes().CodigoEmpresa));
}

} // namespace efd
