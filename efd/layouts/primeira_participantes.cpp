// H010 without the account the guides of the first generation require is listed. (Its 0150 goes
// through the registration check of the later layouts in the shared block 0; layout "002" has no
// check: its configuration statement answers "no".)
#include "efd/layouts/perfil004.h"

namespace efd {

void BlocoH_ContaDoInventario004(TGeracaoEFD& g) {
    if (!g.Opcoes().GeraBlocoH || !g.Opcoes().ContaContabil.isNull()) return;
    const auto* total = g.Parametros().findParam("TOTAL_INVENTARIO");
    if (!total || total->isNull() || total->value().asFloat() <= 0) return;
    g.Listas().Inclui(kChaveInventarioSemConta, platform::Variant(),
                      platform::Variant(g.Opcoes().CodigoEmpresa));
}

} // namespace efd
