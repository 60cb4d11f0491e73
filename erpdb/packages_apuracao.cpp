// The assessment package's functions: layout codes by date and the FUNDEINFRA due date.
#include "erpdb/packages_apuracao.h"

#include <algorithm>
#include <fmt/format.h>

#include "erpdb/packages_internal.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::CallContext;
using platform::db::Params;
using platform::db::Registry;

std::string versaoEfdFiscal(const DateTime& data) {
    const int ano = data.year();
    if (ano <= 2009) return "002";
    if (ano >= 2024) return "018";
    if (ano == 2010) return "003";
    if (ano == 2011) return "004";
    if (ano == 2012) return data.month() <= 6 ? "005" : "006";
    // 2013 "007" ... 2023 "017": one layout per calendar year.
    return fmt::format("{:03d}", ano - 2006);
}

std::string versaoPgvat(const DateTime&) {
    return "01";
}

std::string versaoDief(const DateTime& data) {
    return fmt::format("DIEF{:04d}", std::max(data.year(), 2009));
}

DateTime vencimentoFundeinfra(int diaParametro, const DateTime& dataFinal) {
    const auto civil = dataFinal.civil();
    int ano = civil.year;
    int mes = civil.month + 1;
    if (mes > 12) {
        mes = 1;
        ++ano;
    }
    int dia = diaParametro > 0 ? diaParametro : 10;
    dia = std::min(dia, platform::daysInMonth(ano, mes));
    return DateTime::fromCivil(ano, mes, dia);
}

namespace detail {

void registerApuracaoPackages(Registry& r) {
    addFunction(r, "OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_EFD_FISCAL", 1, 1,
                [](CallContext&, const std::vector<Variant>& a) {
                    return a[0].isNull() ? Variant() : Variant(versaoEfdFiscal(a[0].asDateTime()));
                });
    addFunction(r, "OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_PGVAT", 1, 1,
                [](CallContext&, const std::vector<Variant>& a) {
                    return a[0].isNull() ? Variant() : Variant(versaoPgvat(a[0].asDateTime()));
                });
    addFunction(r, "OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_DIEF", 1, 1,
                [](CallContext&, const std::vector<Variant>& a) {
                    return a[0].isNull() ? Variant() : Variant(versaoDief(a[0].asDateTime()));
                });
    addFunction(r, "OBRIX_FIS.PKG_APURACAO_ICMS.CALCULA_VENCIMENTO_FUNDEINFRA", 2, 2,
                [](CallContext& c, const std::vector<Variant>& a) {
                    if (a[0].isNull() || a[1].isNull()) return Variant();
                    Params p;
                    p.set("empresa", a[0].asInt64());
                    Variant venc = c.connection().selectValue(erpdbSql().text("apuracao/dia_vencimento"), p);
                    int dia = venc.isNull() ? 0 : venc.asDateTime().civil().day;
                    return Variant(vencimentoFundeinfra(dia, a[1].asDateTime()));
                });
    registerApuracaoCalculoPackages(r);
}

} // namespace detail
} // namespace erpdb
