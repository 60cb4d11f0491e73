#pragma once
// The checks of layouts "005" (2012, Guia Prático 2.0.9), "006" (2.0.10) and "007" (2013,
// 2.0.13), which "008" and "009" take too; their rows are in perfis.cpp.
#include <vector>

#include "efd/engine/geracao.h"

namespace efd {

// The checks of layouts "005" to "007": those of "018", then the adjustment lines of block E
// without an adjustment code (refused, naming the line).
void Verificacoes007(TGeracaoEFD& geracao);
// An adjustment line of the assessment (E111) or of an ST assessment (E220) without its code
// refuses the run, naming the line: COD_AJ_APUR is required, and a code made up for it would be
// one the state's table does not have.
void Verificacoes007_CodigosAjuste(TGeracaoEFD& geracao);

} // namespace efd
