#pragma once
// The hooks of layouts "010" (2016) to "013" (2019), which "014" and "015" share in part: 0210
// under 0200, the card sales in 1600 instead of 1601 and the checks of "010" (without the
// rate-differential notes). Their block K is the "018" one over their tables (no K010 before
// 2023; the complete block or the stock balances by BlocoKSemSimplificado; K260/K265 from 2017,
// K290 to K302 from 2019). The rows are in perfis.cpp.
#include <vector>

#include "efd/layouts/blocos.h"

namespace efd {

// The checks before the file is written: the company's state registration, the fiscal-printer
// series (key 12), the documents no register can carry (key 17), the accountant's
// configuration (refuses the run when missing) and the adjustment lines of block E without code
// (key 21, listed).
void Verificacoes010(TGeracaoEFD& geracao);

// Block 1 of "010": the "018" plan with the card sales per operator in 1600 in place of 1601.
TBlocoPlano Bloco1_010();
// What block 0 lists for 1600: the card operators (key 13, the entity id 0150 lists).
void Bloco1_Coleta1600(TGeracaoEFD& geracao);

// Block 0 of "010": the "018" writer with each 0200 product of type 03 or 04 followed by its
// composition (0210) when the period writes the complete block K.
TBlocoPlano Bloco0_010();

} // namespace efd
