#pragma once
// A query of a declaration's run on the shared database ("Data_Base"): its statement from the
// declaration's SQL catalog, forward-only, every parameter it names bound from the run's
// values (a name without a value is a program error, raised before the query runs), and the
// readings the file writers use.
#include <map>
#include <string>

#include "platform/core/variant.h"
#include "platform/db/query.h"

using ValoresConsulta = std::map<std::string, platform::Variant>;

// The bounds of a month as the monthly declarations bind them: INICIO, its first day, and FIM,
// its last day (a statement takes the documents from INICIO to the end of FIM, "< TRUNC(:FIM) + 1",
// the one bound every statement gives a period).
ValoresConsulta LimitesDoMes(int ano, int mes);

// Binds every parameter of the query by its name from the values (values the statement does
// not name are ignored); a parameter without a value raises platform::Error naming it and the
// query, before the query runs.
void AtribuiParametros(platform::db::Query& q, const ValoresConsulta& valores);

class ConsultaDeclaracao {
public:
    // Prepares the statement; opens it at once unless `abre` is false.
    ConsultaDeclaracao(const std::string& nome, const std::string& sql, const ValoresConsulta& valores,
                       bool abre = true);
    // Closes, binds the values again (those given replace the earlier ones) and opens.
    platform::db::Query& reabre(const ValoresConsulta& valores = {});
    platform::db::Query& operator*() { return q_; }
    platform::db::Query* operator->() { return &q_; }
    // A number field, 0 when null; a field's text.
    double valor(const char* campo);
    std::string texto(const char* campo);

private:
    platform::db::Query q_;
    ValoresConsulta valores_;
};
