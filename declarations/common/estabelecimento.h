#pragma once
// What the state declarations share: the companies of one establishment.
#include <vector>

#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(declaracoes);

// The companies whose trimmed CNPJ and trimmed state registration equal those of the
// company, the company included, in code order; empty when the company does not exist.
std::vector<int> EmpresasMesmoEstabelecimento(int codigoEmpresa);
// Fills the key list `chave` of OBRIX.CLAUSULA_IN (emptied first) with those companies.
void PreencheEmpresasMesmoEstabelecimento(int chave, int codigoEmpresa);
