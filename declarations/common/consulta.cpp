#include "declarations/common/consulta.h"

#include <fmt/format.h>

#include "framework/datamodule_library.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"

void AtribuiParametros(platform::db::Query& q, const ValoresConsulta& valores) {
    for (int i = 0; i < q.params().count(); ++i) {
        auto& p = q.params()[i];
        auto it = valores.find(p.name());
        if (it != valores.end())
            p.setValue(it->second);
        else
            throw platform::Error(fmt::format("Parâmetro {} da consulta {} sem valor", p.name(), q.name()));
    }
}

ValoresConsulta LimitesDoMes(int ano, int mes) {
    const platform::DateTime inicio = platform::DateTime::fromCivil(ano, mes, 1);
    return {{"INICIO", platform::Variant(inicio)},
            {"FIM", platform::Variant(platform::lastDayOfMonth(inicio))}};
}

ConsultaDeclaracao::ConsultaDeclaracao(const std::string& nome, const std::string& sql,
                                       const ValoresConsulta& valores, bool abre)
    : valores_(valores) {
    q_.setDatabaseName(kDataBase);
    q_.setName(nome);
    q_.setUniDirectional(true);
    q_.sql().setText(sql);
    if (abre) reabre();
}

platform::db::Query& ConsultaDeclaracao::reabre(const ValoresConsulta& valores) {
    for (const auto& [k, v] : valores)
        valores_[k] = v;
    q_.close();
    AtribuiParametros(q_, valores_);
    q_.open();
    return q_;
}

double ConsultaDeclaracao::valor(const char* campo) {
    auto& f = q_.fieldByName(campo);
    return f.isNull() ? 0.0 : f.asFloat();
}

std::string ConsultaDeclaracao::texto(const char* campo) {
    return q_.fieldByName(campo).asString();
}
