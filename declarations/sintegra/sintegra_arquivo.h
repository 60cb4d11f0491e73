#pragma once
// The Sintegra file of a period: the fixed-width records of 126 characters of the published
// layout (Convênio ICMS 57/95), types 10, 11, 50, 51, 53, 54, 61, 70, 71, 74, 75, 76, 77, 85,
// 86, 88 and 90, each line ended by CR LF. Values come from the statements of the "sintegra"
// catalog; every field is built by platform::FixedRecord, so a value that does not fit its
// field refuses the run, naming the record and the document, before the file gets its name.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "declarations/common/chaves.h"
#include "platform/core/datetime.h"
#include "platform/core/textfile.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(sintegra);

struct TOpcoesSintegra {
    int Empresa = 0;
    platform::DateTime DataInicial;
    platform::DateTime DataFinal;
    std::string UfEmpresa; // "MS" writes the Mato Grosso do Sul record-88 set
    std::string Uf;        // partner-state filter; empty: every document
    bool Registros5475 = false;
    bool Registro74 = false;
    std::optional<platform::DateTime> DataBase; // inventory base date of record 74
    bool Grf = false;                           // "Tipo 88 GRF"
    int NaturezaOperacao = 3;                   // record 10: 1, 2 or 3
    int Finalidade = 1;                         // record 10: 1 normal, 2 rectification
    bool Saida = true;
    bool Entrada = true;
};

struct TResultadoSintegra {
    std::map<std::string, long long> linhas;    // lines written per record type
    std::vector<std::string> inconsistencias54; // listing lines
    std::vector<std::string> inconsistencias71;
};

// Writes the whole file into the open writer (not committed).
TResultadoSintegra GravaSintegra(const TOpcoesSintegra& opcoes, platform::TextFileWriter& arquivo);
