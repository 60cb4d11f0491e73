#pragma once
// The first generation of the EFD ICMS/IPI file, layout codes "002" (2009 and 2010, guide 2.0.0
// to 2.0.2), "003" (2010) and "004" (2011): a second row source under the same engine. Its
// statements read the invoice tables and the switch per record of each document's category
// (OBRIX_FIS.V_EFD_NOTA_CATEGORIA), the exercise configuration and the period's own-operations
// assessment; the engine writes what they yield (frame, counts, block 9). The statement folders
// are "004" and, for what differs, "003" and "002" in front of it; "018" closes the chain only
// for the inventory store (block H, H010 from the stock or the inventory editor's lines), which
// every generation shares; the manifests show that no other record reads a view-based statement.
#include <vector>

#include "efd/current/perfil018.h"

namespace efd {

// The rows "002", "003" and "004" of the profile table.
std::vector<TPerfilEFD> PerfisEFD004();

// The checks of the first generation before anything is written: the period within the dates
// of the layout code, the exercise configuration of the period (0100; refuses without one, in
// every code) and the principal assessment of the run (run value id_apuracao_principal).
void Verificacoes004(TGeracaoEFD& geracao);

// Block 0 of the first generation: 0000, 0001, 0005, 0100, 0150, 0190, 0200 and 0990.
TBlocoPlano Bloco0_004();
// 0150 of the first generation: the candidates through the registration check ("002": none) into
// the 0150 work table, then its lines (perfil004_p1w.cpp).
void Registro0150_004(TGeracaoEFD& geracao);
// H010 COD_CTA is required by the guides of the first generation (2.0.0 to 2.0.7): an inventory
// written with lines and no account of the assessment is listed (key 20) for the report.
void BlocoH_ContaDoInventario004(TGeracaoEFD& geracao);
// Block C of the first generation: each note (C100) followed by its items (C170, not for an
// NF-e of the company's own issue) and its analytic lines (C190), by the category's switches;
// each utility bill (C500) with its analytic lines (C590), from a statement of its own.
TBlocoPlano BlocoC_004();
// Block D of the first generation: each transport document (D100) with its analytic lines.
TBlocoPlano BlocoD_004();
// Block E of the first generation: E100 with E110 of the principal assessment, its adjustment
// lines (E111) and its obligation to pay (E116); for an industrial establishment the IPI of the
// period (E500 with E510 per CFOP and CST, E520).
TBlocoPlano BlocoE_004();

} // namespace efd
