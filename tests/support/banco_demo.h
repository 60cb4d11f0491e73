#pragma once
// The demo month the tests share: a database in memory holding the demo of these options (the
// group's companies, their documents of the month and the older months, calculated and closed
// as the demo does it), and the month's own assessment of a company.
#include <cstdint>
#include <memory>

#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"

namespace testsupport {

// The demo of these options written into a test's own empty database (a window test's fixture).
inline erpdb::DemoSummary GeraDemo(platform::db::Connection& c, const erpdb::DemoOptions& opcoes) {
    return erpdb::generateDemo(c, opcoes);
}

// The demo of these options on a database of its own; `resumo`, when given, receives what the
// demo wrote.
inline std::unique_ptr<platform::db::Connection> BancoDemo(const erpdb::DemoOptions& opcoes,
                                                           erpdb::DemoSummary* resumo = nullptr) {
    auto c = erpdb::openMemoryDatabase();
    const auto feito = GeraDemo(*c, opcoes);
    if (resumo) *resumo = feito;
    return c;
}

// The demo's own ICMS assessment (kind 'P') of a company's month.
inline std::int64_t ApuracaoDemo(platform::db::Connection& c, int empresa, int ano = 2024, int mes = 11) {
    platform::db::Params p;
    p.set("empresa", empresa);
    p.set("ini", platform::DateTime::fromCivil(ano, mes, 1));
    return c
        .selectValue("SELECT MIN(ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS WHERE TIPO = 'P' "
                     "AND CODIGO_EMPRESA = :empresa AND DATA_INICIAL = :ini",
                     p)
        .asInt64();
}

} // namespace testsupport
