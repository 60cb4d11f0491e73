#pragma once
// Layouts "008" (periods of 2014) and "009" (2015): their rows of the profile table. Both are the
// plan of layout "017" over their own register tables, read through their statement folders
// first ({"008", "009", "010-011", "017", "018"} and {"009", "010-011", "017", "018"}: the K220 of one
// quantity is the one of "010" and "011"), with the company of the run as the only company of the file. "009"
// adds the components of the produced items (0210) and block K of its time (K100, K200, K220, K230/K235,
// K250/K255, without K010), both only when the assessment asks for block K.
#include <vector>

#include "efd/current/perfil018.h"

namespace efd {

// Appends the rows "008" and "009" to the profile table, built from its "017" row.
void AcrescentaPerfis009(std::vector<TPerfilEFD>& perfis);
const TPerfilEFD& Perfil008();
const TPerfilEFD& Perfil009();

} // namespace efd
