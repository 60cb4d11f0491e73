#pragma once
// The DIME file of Santa Catarina for one company and month: the records of the database
// (20 to 32, 49 to 51) and of the quadros the user types (33, 46, 47, 80 to 84), closed by
// records 98 and 99. Every line is fixed-width: a value that does not fit its field, a
// negative amount or an origin outside 1 to 9 raises platform::FixedWidthError (or
// platform::Error for the quadros) naming the record and the field, and the run's file is
// never committed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/textfile.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(dime);

namespace dime {

// The options of the window's page "Declaração de ICMS", as written into record 21.
struct Opcoes {
    int tipoDeclaracao = 1;
    int regimeApuracao = 2;
    int porteEmpresa = 3;
    int apuracaoConsolidada = 1;
    int apuracaoCentralizada = 1;
    int transferenciaCredito = 1;
    int creditosPresumidos = 2;
    int creditosIncentivosFiscais = 3;
    int movimento = 3;
    int substitutoTributario = 1;
    int escritaContabil = 1;
    int quantidadeTrabalhadores = 1;
};

// A row of quadro 12 (record 33). Numbers left empty count as 0; the due date is the text
// typed in the grid ("dd/mm/yyyy").
struct Quadro12 {
    std::optional<double> origem{}, codigoReceita{}, valor{}, classe{}, acordo{};
    std::string data{};
};
struct Quadro46 {
    std::optional<double> identCodReg{}, valor{}, origem{};
};
struct Quadro47 {
    std::optional<double> codMunicipio{}, valorCompra{};
};
// A row of one of the annual quadros 80 to 84.
struct QuadroAnual {
    std::optional<double> item{}, conteudo{};
};

struct Declaracao {
    int codigoEmpresa = 0;
    int idApuracaoIcms = 0;
    int mes = 0;
    int ano = 0;
    Opcoes opcoes;
    std::vector<Quadro12> quadro12;
    std::vector<Quadro46> quadro46;
    std::vector<Quadro47> quadro47;
    bool complementarAnual = false;
    std::vector<QuadroAnual> anual[5]; // quadros 80, 81, 82, 83, 84
};

// Checks what the user typed before anything is written: the quadro 12 due dates, origins
// (1 to 9), signs and widths of every typed value. Raises platform::Error with the message
// to show.
void ValidaQuadros(const Declaracao& d);

// The sum of the values, each rounded to four decimals (the DCIP and quadro 47 totals).
double SomaQuatroDecimais(const std::vector<double>& valores);

// Writes the whole file; returns the number of lines. `progresso` (position, maximum) follows
// the rows of each query-driven record. Fills the key list of the company (kChaveEmpresaDime) with it.
int GeraArquivo(const Declaracao& d, platform::TextFileWriter& arquivo,
                const std::function<void(int, int)>& progresso = {});

} // namespace dime
