#include <cmath>

#include <fmt/format.h>

#include "declarations/common/estabelecimento.h"
#include "declarations/gia/gia_interno.h"
#include "framework/datamodule_library.h"
#include "framework/rotinas.h"
#include "framework/u_obrix.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/core/fixedrecord.h"
#include "platform/core/text.h"

namespace gia {

void Prepara(platform::db::Query& q, std::string_view nome, const TDadosGIA& dados,
             const ValoresConsulta& extras) {
    q.close();
    q.setDatabaseName(kDataBase);
    q.sql().setText(giaSql().text(nome));
    ValoresConsulta valores = {{"CODIGO_EMPRESA", platform::Variant(dados.Empresa)},
                               {"DATA_INICIAL", platform::Variant(platform::truncDate(dados.DataInicial))},
                               {"DATA_FINAL", platform::Variant(platform::truncDate(dados.DataFinal))},
                               {"VERSAO_0210", platform::Variant(dados.Versao0210 ? 1 : 0)},
                               {"CHAVE_EMPRESAS", platform::Variant(kChaveEmpresasGIA)},
                               {"CHAVE_ITENS", platform::Variant(kChaveItensGIA)},
                               {"ID_APURACAO_ICMS", platform::Variant(dados.IdApuracao)}};
    for (const auto& [k, v] : extras)
        valores[k] = v;
    AtribuiParametros(q, valores);
}

void Abre(platform::db::Query& q, std::string_view nome, const TDadosGIA& dados,
          const ValoresConsulta& extras) {
    Prepara(q, nome, dados, extras);
    q.open();
}

double Valor(platform::db::Query& q, std::string_view campo) {
    auto& f = q.fieldByName(campo);
    return f.isNull() ? 0.0 : f.asFloat();
}

std::string Texto(platform::db::Query& q, std::string_view campo) {
    auto& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : RetiraBrancos(f.asString());
}

double Subitem(platform::db::Query& q, const std::string& registro, const std::string& campo) {
    auto& f = q.fieldByName("CODIGO_SUBITEM");
    if (f.isNull())
        throw platform::FixedWidthError(registro, campo, "histórico \"" + Texto(q, "DESCRICAO") + "\"",
                                        "o histórico não tem código de subitem (CODIGO_SUBITEM) cadastrado.");
    return f.asFloat();
}

std::string Inscricao(platform::db::Query& q, const TDadosGIA& dados, const std::string& registro,
                      const std::string& campo) {
    const std::string ie = Texto(q, "INSCRICAO_ESTADUAL");
    if (platform::text::digitsOnly(ie).empty())
        throw platform::FixedWidthError(
            registro, campo, fmt::format("empresa {}", dados.Empresa),
            "a empresa não tem inscrição estadual cadastrada em OBRIX_FIS.EMPRESA.");
    return ie;
}

// A GIA declares a state registration: the documents of every company of the run's CNPJ and
// state registration, in both layouts.
void PreencheEmpresas(const TDadosGIA& dados) {
    PreencheEmpresasMesmoEstabelecimento(kChaveEmpresasGIA, dados.Empresa);
}

} // namespace gia

std::string CodigoSubitemGIA(double codigoSubitem) {
    std::string s;
    if (codigoSubitem < 0)
        throw platform::Error(fmt::format("Código de subitem negativo: {}.", codigoSubitem));
    if (codigoSubitem == std::trunc(codigoSubitem)) {
        s = fmt::format("{}", static_cast<long long>(codigoSubitem));
    } else {
        s = fmt::format("{:.2f}", platform::truncDecimal(codigoSubitem, 2));
        s.erase(s.find('.'), 1);
    }
    if (s.size() > 5)
        throw platform::Error(fmt::format("Código de subitem {} não cabe em cinco dígitos.", codigoSubitem));
    return std::string(5 - s.size(), '0') + s;
}

int ItemSubitemGIA(double codigoSubitem) {
    return std::stoi(CodigoSubitemGIA(codigoSubitem).substr(0, 3));
}
