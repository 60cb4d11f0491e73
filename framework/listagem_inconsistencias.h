#pragma once
// The layout of the inconsistency listing a generator prints after its run: the rows grouped by
// their kind (RELATORIO), each group headed by the kind and its column captions (COLUNA_CODIGO,
// COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF), one line per row (CODIGO, NOME, RG_INSCRICAO, UF) and
// closed by the number of inconsistencies of the group. The generators differ only in the widths
// and in how the number is made.
#include "platform/report/report.h"

struct TLeiauteInconsistencias {
    double largura;                      // of the group's heading, in mm
    double codigo, nome, detalhe;        // widths of the columns (UF is 20 wide), 2 mm apart
    platform::report::CalcKind contagem; // Count of the lines, or Sum of a field
    const char* campoContagem = "";      // the field summed
};

// Lays the listing out in the report's main section.
void MontaListagemInconsistencias(platform::report::Report& relatorio,
                                  const TLeiauteInconsistencias& leiaute);
