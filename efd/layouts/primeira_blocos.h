#pragma once
// The first generation of the EFD ICMS/IPI file, layout codes "002" (2009 and 2010, guide 2.0.0
// to 2.0.2), "003" (2010) and "004" (2011): a second row source under the same engine. Its
// statements read the invoice tables and the switch per record of each document's category
// (OBRIX_FIS.V_EFD_NOTA_CATEGORIA), the exercise configuration and the period's own-operations
// assessment; the engine writes what they yield (frame, counts, block 9). The statement folders
// are "004" and, for what differs, "003" and "002" in front of it; "018" closes the chain for
// what every generation shares: the inventory store (block H, H010 from the stock or the inventory
// editor's lines), the 0150 work table and the registration check, the CIAP assets (0300 to 0600,
// G125 to G140), C405, C420 and C470 of the fiscal printers, E100 and the contingency runs (1700,
// 1710). The manifests show which record reads which file.
#include <vector>

#include "efd/layouts/blocos.h"

namespace efd {

// The checks of the first generation before anything is written: the period within the dates
// of the layout code, the company's state registration and the inventory's base date as every
// later code checks them (Verificacoes018_Cadastros), the exercise configuration of the period
// (0100; refuses without one, in every code) and the principal assessment of the run (run value
// id_apuracao_principal); for the rows whose report lists them, the fiscal-printer sales of no
// equipment (key 12) and the assessment's adjustment lines without a code E111 admits (key 21).
void Verificacoes004(TGeracaoEFD& geracao);

// Block 0 of the first generation: the shared block 0 with the items' tree of 0200 and 0220, 0015
// as its statement reads it, the assets of its collection pass and the NCM listing by keys 8 and 9.
TBlocoPlano Bloco0_004();
// Block C of the first generation: each note (C100) followed by its items (C170, not for an
// NF-e of the company's own issue) and its analytic lines (C190), by the category's switches;
// each utility bill (C500) with its items (C510) and analytic lines (C590), from a statement of
// its own.
TBlocoPlano BlocoC_004();
// Block D of the first generation: each transport document (D100) with its complements by model
// (D110 to D162) and its analytic lines.
TBlocoPlano BlocoD_004();
// Block E of the first generation: E100 with E110 of the principal assessment, its adjustment
// lines (E111) and its obligation to pay (E116), all three from the closed assessment as the views
// OBRIX_FIS.V_EFD_AJUSTE_PRIMEIRA and V_EFD_APURACAO_PRIMEIRA give it (every line with a code the
// guide admits, the stored reversals and deductions, E110's balances by the guide's formulas); for
// an industrial establishment the IPI of the period (E500 with E510 per CFOP and CST, E520).
TBlocoPlano BlocoE_004();

} // namespace efd
