#pragma once
// What the three GIA layouts share inside the module: opening a statement of the catalog
// with the run's parameters and reading its amounts.
#include <string>
#include <string_view>

#include "declarations/common/consulta.h"
#include "declarations/gia/gia_arquivos.h"
#include "platform/db/query.h"

namespace gia {

// Puts the statement `nome` of the catalog into the query (closed first) and binds every
// parameter it names from the run's values (CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL,
// VERSAO_0210, CHAVE_EMPRESAS, CHAVE_ITENS, ID_APURACAO_ICMS) and the `extras`; a parameter
// without a value raises.
void Prepara(platform::db::Query& q, std::string_view nome, const TDadosGIA& dados,
             const ValoresConsulta& extras = {});
// Prepara, then opens.
void Abre(platform::db::Query& q, std::string_view nome, const TDadosGIA& dados,
          const ValoresConsulta& extras = {});
// A numeric column, 0 when Null.
double Valor(platform::db::Query& q, std::string_view campo);
// A text column, trimmed ("" when Null).
std::string Texto(platform::db::Query& q, std::string_view campo);
// The CODIGO_SUBITEM of a history row (its DESCRICAO names it); a history without one is
// refused, naming the record and the field that would carry it.
double Subitem(platform::db::Query& q, const std::string& registro, const std::string& campo);
// The company's state registration, read from `coluna` of the open row; a company without one
// is refused: no GIA can be delivered without it.
std::string Inscricao(platform::db::Query& q, const TDadosGIA& dados, const std::string& registro,
                      const std::string& campo);
// Fills the companies' key list: the run's establishment (every company of its CNPJ and state
// registration), in both layouts.
void PreencheEmpresas(const TDadosGIA& dados);

} // namespace gia
