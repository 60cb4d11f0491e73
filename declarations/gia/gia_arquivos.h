#pragma once
// The three GIA layouts the window writes, each from the run's inputs into an open checked
// writer: the São Paulo pre-formatted file (records 01 to 31), the Mato Grosso do Sul
// fixed-width file (types 00 to 04 and 51) and the Mato Grosso XML document. Values come
// from the database through the statements of the "gia" catalog; every fixed-width field
// is built by platform::FixedRecord, so a value that does not fit its field refuses the
// run (naming the record, the field and the document) before the file gets its name.
#include <optional>
#include <string>

#include "declarations/common/chaves.h"
#include "platform/core/datetime.h"
#include "platform/core/textfile.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(gia);

struct TDadosGIA {
    int Empresa = 0;
    platform::DateTime DataInicial;
    platform::DateTime DataFinal;
    bool Versao0210 = false;
    int IdApuracao = 0;
    // "Tipo": '1' normal, '2' substitute (MT), '3' rectifying (MS).
    char Tipo = '1';
    // Mato Grosso do Sul, "Retificadora": first characters of the lists, the months and
    // years as the fields show them ("05", "2024").
    char TipoGiaSubstituta = '1';
    char TipoGiaSubstituida = '1';
    char FormaEntrSubstituida = '1';
    char JustifCodigo = '1';
    std::string AnoSubstituida, MesISubstituida, MesFSubstituida, AnoMudanca, MesMudanca;
    // Mato Grosso, "Identificação" and "Outras Informações".
    char Motivo = '1';
    char Periodicidade = '1';
    char TipoContabilista = '1';
    std::optional<double> CaixaInicio, CaixaFinal;
    std::optional<long long> FuncionariosInicio, FuncionariosFinal;
    bool MovimentacaoPeriodo = true;
    bool MovimentacaoExercicio = true;
};

void GravaGiaSP(const TDadosGIA& dados, platform::TextFileWriter& arquivo);
void GravaGiaMS(const TDadosGIA& dados, platform::TextFileWriter& arquivo);
void GravaGiaMT(const TDadosGIA& dados, platform::TextFileWriter& arquivo);

// The five-digit sub-item code of a history's CODIGO_SUBITEM: item and sub-item, 2.18 and
// 218 both "00218", 7.04 "00704". Raises platform::Error for a code that does not fit.
std::string CodigoSubitemGIA(double codigoSubitem);
// The item of that code (2 for "00218"): the Mato Grosso do Sul other-credit code.
int ItemSubitemGIA(double codigoSubitem);
