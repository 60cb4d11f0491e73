// The steps of a calculation share one reading of the period's documents: a second calculation
// sees every document added, changed or taken back since the first.
#include <gtest/gtest.h>

#include <string>

#include "erpdb/fixture.h"
#include "platform/core/decimal.h"
#include "platform/db/params.h"

namespace {

using platform::DateTime;

TEST(LeituraDosDocumentos, EachCalculationSeesTheDocumentsAsTheyAreNow) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int empresa = f.company({.razaoSocial = "Alfa Ltda"});
    const std::int64_t apur = f.assessment({.empresa = empresa, .ano = 2024, .mes = 11});
    const auto rj = f.participant({.uf = "RJ"});
    const erpdb::DocumentItemSpec item{
        .quantidade = 10, .valorUnitario = 50, .cfop = 5401, .cstIcms = "010", .mvaSt = 40};
    const double st = platform::roundHalfAway(erpdb::computeTaxes(item).st, 2);
    const double icms = platform::roundHalfAway(erpdb::computeTaxes(item).icms, 2);
    f.document({.empresa = empresa, .participante = rj, .itens = {item}});
    const std::string id = std::to_string(apur);
    // The steps that read both the outgoing ST and the outgoing ICMS.
    auto calcula = [&] {
        platform::db::Params p;
        p.set("id", apur);
        p.set("e", empresa);
        p.set("ini", DateTime::fromCivil(2024, 11, 1));
        p.set("fim", DateTime::fromCivil(2024, 11, 30));
        c.execute("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST(p_id_apuracao_icms => :id); END;", p);
        c.execute("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => :e, "
                  "p_data_inicio => :ini,"
                  " p_data_final => :fim, p_id_apuracao_icms => :id); END;",
                  p);
        return std::pair{
            c.selectValue(
                 "SELECT SUM(VALOR_SAIDA) FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = " + id)
                .asFloat(),
            c.selectValue("SELECT VALOR_SAIDA FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + id)
                .asFloat()};
    };
    EXPECT_EQ(calcula(), std::pair(st, icms));
    EXPECT_EQ(calcula(), std::pair(st, icms)); // nothing changed, nothing doubled

    // A second document of the month.
    f.document({.empresa = empresa,
                .participante = rj,
                .emissao = DateTime::fromCivil(2024, 11, 20),
                .itens = {item}});
    EXPECT_EQ(calcula(), std::pair(2 * st, 2 * icms));

    // A document changed, calculated inside a transaction, then taken back.
    c.startTransaction();
    c.execute("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_ICMS_ST = 0, VALOR_ICMS = 0");
    EXPECT_EQ(calcula(), std::pair(0.0, 0.0));
    c.rollback();
    EXPECT_EQ(calcula(), std::pair(2 * st, 2 * icms));

    // Another month of the same company is read on its own.
    const std::int64_t dez = f.assessment({.empresa = empresa, .ano = 2024, .mes = 12});
    platform::db::Params p;
    p.set("id", dez);
    c.execute("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST(p_id_apuracao_icms => :id); END;", p);
    EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = " +
                            std::to_string(dez))
                  .asInt64(),
              0);
}

} // namespace
