#pragma once
// The first generation's consumer-sale notes, fiscal-printer sales and communication documents
// (layout codes "002" to "004"): the record trees of block C (C300 to C321, C350 to C390, C400 to
// C490, C500 to C590) and block D (D100 to D190, D500 to D590), each family from its own
// statement, and the collection pass that puts what their lines name into block 0's lists. Not
// written: C495 (Bahia's own record) and D530 (the services of communication providers).
#include <vector>

#include "efd/layouts/blocos.h"

namespace efd {

// Block C between the notes (C100) and the utility bills (C500): the daily summaries of the
// model 02 notes by series and day (C300, with the cancelled numbers C310, the analytic lines
// C320 and their items C321), each single model 02 note (C350 with C370 and C390) and each fiscal
// printer (C400) with its Z reductions (C405, C410, C420, C460/C470, C490).
std::vector<TRegistroPlano> RegistrosC300_004();
// Block C after the fiscal printers: each utility bill (C500) with, when it is valid, its items
// (C510, an outgoing bill only) and its analytic lines (C590).
TRegistroPlano PlanoC500_004();
// Block D's transport documents: each document (D100) and, when it is valid, by its model: the
// items of an outgoing model 07 note (D110) with its routes under the last item (D120); the
// freight bills of an outgoing model 08 or 8B bill of lading (D130); the cargo of an outgoing
// bill of lading (D160) with the sales documents it carries (D162); the analytic lines (D190).
// A CT-e (57) gives only D100 and D190 (guides 2.0.0 to 2.0.7, D100 exception 4).
TRegistroPlano PlanoD100_004();
// Block D after the transport documents: each communication document (D500) with its items
// (D510, documents rendered) and its analytic lines (D590).
std::vector<TRegistroPlano> RegistrosD500_004();
// The participants of D500 and the items and units of C321, C370, C470, C510, D110 and D510, into
// keys 13, 10, 6 and 11 before block 0 writes 0150, 0190 and 0200.
void ColetaC300D500_004(TGeracaoEFD& geracao);
// The fields of D510 and D590 that layout "004" names after the other states' ICMS
// (VL_BC_ICMS_U, VL_ICMS_UF) and the older codes after the ST: one statement fills both.
std::vector<TCampoRenomeado> CamposRenomeadosD500_004();

} // namespace efd
