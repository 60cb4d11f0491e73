#pragma once
// The DIEF of Pará for one assessment period: record 88 with the subtypes 10 to 15, 18 to 21
// and 23, fixed-width fields without separators. A registration and a CNPJ are written as
// their digits, zero-filled on the left; an amount that is negative or has more than twelve
// integer digits raises platform::FixedWidthError naming the subtype and the field, and no
// file is committed.
#include <optional>
#include <string>
#include <vector>

#include "declarations/common/consulta.h"
#include "platform/core/datetime.h"
#include "platform/core/textfile.h"
#include "platform/db/query.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(dief);

namespace dief {

// The DIEF settings of the window (stored in the assessment row by a successful run).
struct Configuracao {
    int tipoDeclaracao = 1; // 1 "01 - Normal", 2 "02 - Substutiva", 3 "03 - Baixa"
    int tipoTributacaoImposto = 0;
    int formaTributacaoImposto = 1;
    int tipoContribuinte = 0;
    std::optional<int> trocaMunicipio = 0;
    std::string nomeContador, cpfContador, crcContador, emailContador, telefoneContador, ufContador;
    bool geraDadosAnoAnterior = false;
};

struct Periodo {
    int codigoEmpresa = 0;
    int idApuracaoIcms = 0;
    platform::DateTime dataInicial;
    platform::DateTime dataFinal;
};

// Refills the key list of the branches (kChaveFiliaisDief): the head office (0) and the
// active, non-affiliated branches of the company.
void CarregaFiliaisDIEF(int codigoEmpresa);

// The CFOPs of the period's tax-substitution documents without "Operação ST DIEF" (sorted,
// without repeats).
std::vector<std::string> CfopsSemOperacaoSt(const Periodo& p);

// The values of the DIEF statements' parameters for the period (the previous year bound as
// dates), and their binding into a statement.
ValoresConsulta ValoresDief(const Periodo& p);
void ParametrosDief(platform::db::Query& q, const Periodo& p);

// Writes the file; returns the text written (the copy the assessment row keeps).
std::string GeraArquivo(const Periodo& p, const Configuracao& c, platform::TextFileWriter& arquivo);

} // namespace dief
