#pragma once
// The DMA of Bahia for one assessment month: records 00, 01, 08 to 11, 13 to 17, 21 and 22 and
// the closing record 99, each a fixed-width line. The run refuses, naming what is missing,
// when the declarant companies have no registered city (no records 00 and 01), no CNAE-Fiscal,
// no tax-office code or no municipality code of the state; an amount that is negative or
// wider than its field raises platform::FixedWidthError naming the record and the field.
#include <string>

#include "platform/core/textfile.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(dma);

namespace dma {

struct Periodo {
    int codigoEmpresa = 0;
    int idApuracaoIcms = 0;
    int mes = 0;
    int ano = 0;
};

// The detail type ("01" to "09") of an entry CFOP in record 10, and of an exit CFOP in
// record 11.
std::string TipoDetalhamentoEntrada(int cfop);
std::string TipoDetalhamentoSaida(int cfop);

// Writes the whole file; returns its number of lines.
int GeraArquivo(const Periodo& p, platform::TextFileWriter& arquivo);

} // namespace dma
