#pragma once
// Layouts "005" (2012, Guia Prático 2.0.9), "006" (2.0.10) and "007" (2013, 2.0.13): their rows of
// the profile table over the plan of layout "017". Each reads its own statement folder first, then
// the folders of the newer codes ("007" over "017" and "018"); what its published table lacks is
// omitted; the run covers the company alone.
#include <vector>

#include "efd/engine/geracao.h"

namespace efd {

// The rows "005", "006" and "007" from the row of "017" (PerfisEFD() appends them).
std::vector<TPerfilEFD> PerfisEFD005a007(const TPerfilEFD& r017);

// The checks of layouts "005" to "007": those of "018", then the adjustment lines of block E
// without an adjustment code (refused, naming the line).
void Verificacoes007(TGeracaoEFD& geracao);
// An adjustment line of the assessment (E111) or of an ST assessment (E220) without its code
// refuses the run, naming the line: COD_AJ_APUR is required, and a code made up for it would be
// one the state's table does not have.
void Verificacoes007_CodigosAjuste(TGeracaoEFD& geracao);

} // namespace efd
