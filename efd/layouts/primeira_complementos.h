#pragma once
// The first generation's records beyond the documents (layout codes "002" to "004"): the substitute
// registrations, unit conversions, CIAP assets with their accounts and cost centres, natures and
// texts of block 0; the ICMS-ST assessment per state and the IPI adjustments of block E; the CIAP
// of block G ("004"); the exports and contingency runs of block 1. Each is a record of the plan
// with its statement; the rows of the profile table (perfis.cpp) take them.
//
// Not written, the system holding nothing for them and no rule of the first generation asking for
// them: E230, E240, G126 (G110 SOM_ICMS_OC is 0), 1110, 1200/1210, 1300 to 1370, 1500/1510, 1600
// and 1800 (each conditional in the Guia Prático 2.0.x: by the state, the activity or the data).
#include <string>
#include <vector>

#include "efd/layouts/blocos.h"

namespace efd {

// 0200, each item followed by its unit conversions (0220).
TRegistroPlano Plano0200_004();
// The collection pass of these records: the period's CIAP assets into key 4 (0300, 0500, 0600 and
// block G read it), the suppliers and items of their entry notes (G130, G140) and the exported
// items (1105) into the lists that 0150, 0190 and 0200 read.
void Bloco0_Coleta004(TGeracaoEFD& geracao);

// E200 per ST state with its E210 (the state's assessment, never another state's) and E210's
// adjustment lines (E220) and obligations (E250).
TRegistroPlano PlanoE200_004();
// E520 with its adjustment lines (E530).
TRegistroPlano PlanoE520_004();
// Block G ("004"): the CIAP of the period.
TBlocoPlano BlocoG_004();
// 1100, one line per invoice of the period's exports that holds what the register requires, with
// the items of its notes (1105); an invoice that lacks a required field is listed (key 23, by
// Bloco1_004 after its lines), never written with the field empty.
const TRegistroPlano& Plano1100_004();
// Block 1: the exports (1100 with 1105), Mato Grosso's municipal values (1400, which the rows of
// "002" and "003" leave out) and the contingency runs (1700 with 1710).
TBlocoPlano Bloco1_004();

// The fields of a code's table whose published names the statements write under another name.
std::vector<TCampoRenomeado> CamposRenomeados004();

} // namespace efd
