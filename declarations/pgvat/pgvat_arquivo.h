#pragma once
// The PGVAT file of layout "01" for one assessment period: pipe-delimited records, block 0
// (0000, 0001, 0150, 0300, 0990), block 5 (5001, 5200/5220, 5400/5440, 5800, 5990) and
// block 9 (9001, 9900, 9990, 9999). An empty field is empty ("||"). The participants' work
// rows go to the session's own table, and nothing of the run is committed by it. A company
// whose postal code or city is not registered refuses the run (no record 0000). The run
// clears its inconsistency key lists (declarations/common/chaves.h) at its start and fills the
// one of the invalid registrations with the participants whose registration failed the check.
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/textfile.h"
#include "platform/db/query.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(pgvat);

namespace pgvat {

struct Periodo {
    int codigoEmpresa = 0;
    int idApuracaoIcms = 0;
    platform::DateTime dataInicial;
    platform::DateTime dataFinal;
    int finalidade = 1; // 1 "Remessa do Arquivo Original", 2 "Remessa do Arquivo Substituto"
};

struct Resultado {
    int linhas = 0;
};

Resultado GeraArquivo(const Periodo& p, platform::TextFileWriter& arquivo);

// Opens the run's inconsistencies (statement "inconsistencias") in `q`, every value it names
// bound from the period and the run's key lists.
void AbreInconsistencias(platform::db::Query& q, const Periodo& p);

} // namespace pgvat
