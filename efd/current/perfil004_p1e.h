#pragma once
// The first generation's records beyond the documents (layout codes "002" to "004"): the
// substitute registrations, unit conversions, CIAP assets with their accounts and cost centres,
// natures and texts of block 0; the ICMS-ST assessment per state and the IPI adjustments of block
// E; the CIAP of block G ("004"); the exports and contingency runs of block 1. Each is a record
// of the plan with its statement; the rows of the profile table in perfil004.cpp take them.
#include <set>
#include <string>
#include <vector>

#include "efd/current/perfil018.h"

namespace efd {

// 0015, written after 0005 and before 0100.
void Bloco0_Substitutos004(TGeracaoEFD& geracao);
// 0200, each item followed by its unit conversions (0220).
TRegistroPlano Plano0200_004();
// After 0200: the CIAP assets (0300 with 0305, "004"), the natures (0400), the texts of C110
// (0450) and of C590 (0460), then the assets' accounts (0500) and cost centres (0600).
void Bloco0_Depois0200_004(TGeracaoEFD& geracao);
// The records Bloco0_Depois0200_004 writes, for the plan check and the manifest.
std::vector<TRegistroPlano> Bloco0_Registros004();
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
// Block 1 of the code: the exports (1100 with 1105), Mato Grosso's municipal values ("004" only:
// 1400) and the contingency runs (1700 with 1710).
TBlocoPlano Bloco1_004(const std::string& leiaute);

// The registers of the plan a code's table lacks: the CIAP records before "004", the contingency
// records before "003".
std::set<std::string, std::less<>> Omitidos004(const std::string& leiaute);
// The fields of a code's table whose published names the statements write under another name.
std::vector<TCampoRenomeado> CamposRenomeados004();

} // namespace efd
