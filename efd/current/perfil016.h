#pragma once
// Layouts "014", "015" and "016": their rows of the profile table, each the "017" plan through its
// own statement folder first, less the registers its published table lacks.
#include <vector>

#include "efd/engine/geracao.h"

namespace efd {

// Appends the rows "014", "015" and "016", made from the "017" row, to the profile table.
void AcrescentaPerfis016(std::vector<TPerfilEFD>& perfis, const TPerfilEFD& r017);
// The rows of layouts "016" (the companies of the same CNPJ), "015" and "014" (the run company).
const TPerfilEFD& Perfil016();
const TPerfilEFD& Perfil015();
const TPerfilEFD& Perfil014();

} // namespace efd
