#pragma once
// The records under each C100 note of the first generation (layout codes "002" to "004"): the
// complementary information C110 with the documents it refers to (C113), the fiscal coupons (C114)
// and the places of collection and delivery (C115); the import C120, the withheld taxes C130, the
// invoice C140 with its instalments C141, the carriage C160, the items C170 with their ISSQN (C172)
// and last ST entry (C176), the analytic lines C190 and the book observations C195 with the
// note's adjustments under the first (C197: the rate differential of the entries, the special
// debit E110 DEB_ESP sums). Each record comes from a statement of its
// own, read once for the month in the order of C100 and written in step with its cursor, by the
// switch of the note's category (OBRIX_FIS.V_EFD_NOTA_REGISTROS_C); a cancelled or
// denied note and a voided number have none of them, an NF-e of the company's own issue only C190,
// C195 and C197 (C100 "Exceção 2" of every first-generation guide: C110 by the row's
// NfePropriaSoAnaliticos).
//
// Not written: C111, C112, C116, C165, C171, C173 to C175 and C177 to C179. No table the
// first generation reads holds their data, and the Guia Prático 2.0.7 asks for each only on a
// condition the system does not meet (processes or collection documents named in the text, fuel,
// medicines, weapons, new vehicles, IPI seals or units, a state's own ST or adjustment tables).
#include <string>
#include <vector>

#include "efd/engine/geracao.h"

namespace efd {

// The columns the first generation's C100 and D100 are sorted by (their ORDER BY: the note's
// direction, issuer, participant, model, series, number and id), which each record read once for
// the month under them yields too and is sorted by first: the walker writes its lines in step with
// the parent's cursor (TRegistroPlano::Intercala).
const std::vector<std::string>& OrdemDasNotas_004();

// The children of C100, in the order of the layout.
std::vector<TRegistroPlano> RegistrosC100_004();

// C130's IRRF and social-security values, whose names the tables of "002" to "004" read "VL_".
std::vector<TCampoRenomeado> CamposRenomeadosC100_004();

// The collection pass of the C100 notes: the carriers of C160, the participants of the notes
// C113 refers to and the suppliers of the last entries C176 names (key 13).
void ColetaBlocoC_004(TGeracaoEFD& geracao);

} // namespace efd
