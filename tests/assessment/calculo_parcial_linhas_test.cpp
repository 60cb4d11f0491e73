// The generated lines of a principal assessment and of its partial: the principal's summary adds
// the partial's lines to its own, so the month's FEEF, FUNDERSUL, FUNDEINFRA and presumed credit
// must count once there, whichever of the two was calculated last.
#include <gtest/gtest.h>

#include <string>

#include "assessment/apuracao_dados.h"
#include "erpdb/fixture.h"
#include "erpdb/packages.h"
#include "platform/core/decimal.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

namespace {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;
using platform::db::Query;

// The whole test plays in November 2024: the partial starts on dia(16) and the periods passed to
// the package end on dia(30).
DateTime dia(int d) {
    return DateTime::fromCivil(2024, 11, d);
}
// Rounds half away from zero to two decimals; the amounts expected below go through it before they
// are compared.
double r2(double v) {
    return platform::roundHalfAway(v, 2);
}

// Holds one company with two linked assessments and one sale in each half of the month. venda
// keeps hand totals per half, so a test can work out the expected amounts itself, run
// calculaPrincipal and calculaParcial in the order it examines, and compare with what resumo and
// linha read back.
class ParcialLinhas : public ::testing::Test {
protected:
    platform::db::Connection& c() { return f.connection(); }

    void SetUp() override {
        empresa = f.company({.razaoSocial = "Gama Indústria"});
        // The two assessments start out alike; the later start date and the relationship row below
        // make the second one the partial of the first.
        principal = f.assessment({.empresa = empresa});
        parcial = f.assessment({.empresa = empresa});
        Params p;
        p.set("parcial", parcial);
        p.set("principal", principal);
        p.set("ini", dia(16));
        c().execute(
            "UPDATE OBRIX_FIS.APURACAO_ICMS SET DATA_INICIAL = :ini WHERE ID_APURACAO_ICMS = :parcial", p);
        c().execute("INSERT INTO OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS (ID_RELACIONAMENTO_APURACAO,"
                    " ID_APURACAO_ICMS_PARCIAL, ID_APURACAO_ICMS_PRINCIPAL) VALUES (1, :parcial, :principal)",
                    p);
        // FEEF and FUNDERSUL outside the assessment, FUNDEINFRA an other debit, the presumed credit.
        historico(20, "D", 1);
        historico(21, "D", 1);
        historico(22, "D", 0);
        historico(23, "C", 0);
        p.set("e", empresa);
        c().execute(
            "INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA, CALCULA_FEEF,"
            " PERCENTUAL_FEEF, ID_HISTORICO_ICMS, ID_HISTORICO_FUNDERSUL) VALUES (1, :e, 1, 10, 20, 21)",
            p);
        // Switches FUNDEINFRA on for the company at 1.65 % of the accounting value. Its debit
        // reaches history 22 through the category row that follows.
        c().execute("INSERT INTO OBRIX_VEN.PARAMETROS (CODIGO_EMPRESA, GERAR_CONTRIBUICAO_FUNDEINFRA,"
                    " ALIQUOTA_FUNDEINFRA, RECOLHIMENTO_FUNDEINFRA) VALUES (:e, 1, 1.65, 1)",
                    p);
        // Category 77 is the link between a sale and its FUNDEINFRA history: venda puts 77 on the
        // outgoing note, and this row leads from there to history 22. The row is for GO, the state
        // fundo gives the company for that step.
        c().execute(
            "INSERT INTO OBRIX_VEN.CATEGORIA_AJUSTES_EFD (ID_CATEGORIA_AJUSTES_EFD,"
            " SEQUENCIAL_CATEGORIA_PEDIDO, UF, FINALIDADE, CODIGO_AJUSTE_DOC_FISCAL, ID_HISTORICO_ICMS)"
            " VALUES (1, 77, 'GO', 'FI', 'GO10990001', 22)");
        // There is no WHERE clause, so the principal and the partial both get the flag.
        c().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET SAIDA_CREDITO_REGISTRO_E110 = 1");
        // One sale in each half of the month (accounting values 1.000,00 and 333,33); the amounts
        // round apart per half.
        venda(5, 1000, 150, 30);
        // By hand, FEEF is 10 % of 174.40 = 17.44 for the month and 2.44 for this half; FUNDEINFRA
        // is 1.65 % of 1,333.33 = 22.00 for the month and 5.50 for this half.
        venda(20, 333.33, 24.4, 3.3);
        erpdb::journal::clear();
    }

    // extra = 1 marks a debit paid outside the assessment, which the summary shows under
    // DEBITOS_EXTRA_APURACAO; with 0 it counts among the other debits or credits, according to
    // tipo.
    void historico(int id, const char* tipo, int extra) {
        Params p;
        p.set("id", id);
        p.set("tipo", tipo);
        p.set("extra", extra);
        c().execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO,"
                    " EXTRA_APURACAO, EFD_GIA) VALUES (:id, 'Histórico ' || :id, :tipo, 0, :extra, 1)",
                    p);
    }

    // Creates a sale and adds its amounts to the running totals, so the expected values follow the
    // data when a sale is added or changed.
    void venda(int d, double valor, double pres, double fund) {
        const auto nf = f.document({.empresa = empresa,
                                    .saida = true,
                                    .participante = f.participant({.uf = "SP"}),
                                    .emissao = dia(d),
                                    .itens = {{.valorUnitario = valor, .cfop = 5101}}});
        Params p;
        p.set("nf", nf);
        p.set("pres", pres);
        p.set("fund", fund);
        // The update goes by note, not by item. It works because the note has a single item; with
        // two, the amounts would be stored twice while the totals below counted them once.
        c().execute("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_CREDITO_PRESUMIDO = :pres, VALOR_FUNDERSUL = :fund,"
                    " ID_HISTORICO_CRED_PRESUMIDO = 23, COD_AJUSTE_PRESUMIDO_APURACAO = 'SP020001'"
                    " WHERE ID_NOTA_FISCAL = :nf",
                    p);
        c().execute(
            "UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 77 WHERE ID_NOTA_FISCAL = :nf", p);
        // The comparison serves as the index: day 5 gives 0, the first half, and day 20 gives 1.
        // The boundary must match the partial's start on the 16th.
        contabil[d > 15] +=
            valor; // one unit without IPI, ST, freight or discount: the accounting value is the price
        presumido[d > 15] += pres;
        fundersul[d > 15] += fund;
    }

    // The steps of "Apurar": the principal's over the month, the partial's over its half.
    void calculaPrincipal() {
        for (const char* passo : {"APURAR_FEEF", "APURAR_FUNDERSUL", "APURAR_FUNDEINFRA"})
            fundo(passo, dia(1), 0);
        icms(dia(1), 0);
    }
    // The partial has no FUNDERSUL step, so that fund's line stays whole on the principal.
    void calculaParcial() {
        for (const char* passo : {"APURAR_FEEF", "APURAR_FUNDEINFRA"})
            fundo(passo, dia(16), parcial);
        icms(dia(16), parcial);
    }
    // Runs one fund procedure of the package. par is 0 for the principal's own calculation and the
    // partial's id otherwise.
    void fundo(const std::string& passo, DateTime ini, std::int64_t par) {
        // Each fund is owed only by an establishment of its state: the company stands in that
        // state for the fund's step, so one fixture shows how the three funds' amounts split.
        Params u;
        u.set("e", empresa);
        u.set("uf", std::string(passo == "APURAR_FEEF" ? "MT" : passo == "APURAR_FUNDERSUL" ? "MS" : "GO"));
        // The state stays on the company after the step. FUNDEINFRA is the last fund in both
        // sequences, so GERAR_APURACAO_ICMS and the summary run with the company in GO.
        c().execute("UPDATE OBRIX_FIS.EMPRESA SET UF = :uf WHERE CODIGO_EMPRESA = :e", u);
        Params p = argumentos(ini, par);
        // The procedures share their first five arguments and differ in the last: FUNDEINFRA takes
        // a due date, passed as NULL here, and the other two take the consolidation flag.
        c().execute("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS." + passo +
                        "(codigo_empresa => :e, p_data_inicio => :i, p_data_fim => :f,"
                        " p_id_apuracao_icms => :id, p_id_apuracao_parcial => :par" +
                        (passo == "APURAR_FUNDEINFRA" ? std::string(", p_data_vencimento => NULL")
                                                      : std::string(", p_consolidar_empresa_cnpj => 1")) +
                        "); END;",
                    p);
    }
    void icms(DateTime ini, std::int64_t par) {
        Params p = argumentos(ini, par);
        c().execute("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => :e,"
                    " p_data_inicio => :i, p_data_final => :f, p_id_apuracao_icms => :id,"
                    " p_id_apuracao_parcial => :par, p_consolidar_empresa_cnpj => 1); END;",
                    p);
    }
    // The id is the principal's even when the partial is calculated; par alone tells the two
    // apart. Both periods end on the 30th, so the caller passes just the start date.
    Params argumentos(DateTime ini, std::int64_t par) {
        Params p;
        p.set("e", empresa);
        p.set("i", ini);
        p.set("f", dia(30));
        p.set("id", principal);
        p.set("par", par);
        return p;
    }

    // The principal's summary as the detail window opens it.
    struct Resumo {
        double extra = 0, outrosDebitos = 0, outrosCreditos = 0, fundeinfra = 0;
    };
    // Reads the principal over the full month with the SQL constants of the assessment code, so a
    // change to those queries is tested here too.
    Resumo resumo() {
        Resumo r;
        Query q(c());
        q.setSql(assessment::kSqlQryResumo);
        q.paramByName("DATA_INICIAL").setAsDateTime(dia(1));
        q.paramByName("DATA_FINAL").setAsDateTime(dia(30));
        q.paramByName("CODIGO_EMPRESA").setAsInteger(empresa);
        q.paramByName("ID_APURACAO").setAsInteger(principal);
        q.open();
        r.extra = q.fieldByName("DEBITOS_EXTRA_APURACAO").asFloat();
        r.outrosDebitos = q.fieldByName("OUTROS_DEBITOS_ICMS").asFloat();
        r.outrosCreditos = q.fieldByName("OUTROS_CREDITO_ICMS").asFloat();
        Query fi(c());
        fi.setSql(assessment::kSqlResumoFundeinfra);
        fi.paramByName("id_apuracao_icms").setAsInteger(principal);
        fi.paramByName("codigo_empresa").setAsInteger(empresa);
        fi.paramByName("data_inicial").setAsDateTime(dia(1));
        fi.paramByName("data_final").setAsDateTime(dia(30));
        fi.open();
        r.fundeinfra = fi.fieldByName("VALOR").asFloat();
        return r;
    }
    // Adds up an assessment's own lines of one origin: F is FEEF, U FUNDERSUL, I FUNDEINFRA and A
    // the presumed credit. Lines that refer to a partial's line are left out, and NVL turns "no
    // line" into 0.
    double linha(std::int64_t apuracao, const char* origem) {
        Params p;
        p.set("id", apuracao);
        p.set("o", origem);
        return c()
            .selectValue(
                "SELECT NVL(SUM(VALOR), 0) FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :id"
                " AND ORIGEM = :o AND ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL",
                p)
            .asFloat();
    }

    erpdb::Fixture f;
    int empresa = 0;
    std::int64_t principal = 0, parcial = 0;
    double contabil[2]{}, presumido[2]{}, fundersul[2]{}; // first half, second half
};

TEST_F(ParcialLinhas, TheMonthsGeneratedAmountsCountOnceInThePrincipalsSummaryWhicheverRunsLast) {
    // The month's amounts, by hand.
    const double feef = r2((presumido[0] + presumido[1]) * 10 / 100);
    const double fundersulMes = r2(fundersul[0] + fundersul[1]);
    // 1,333.33 * 1.65 / 100 = 21.999945, which rounds to 22.00.
    const double fundeinfra = r2((contabil[0] + contabil[1]) * 1.65 / 100);
    const double presumidoMes = r2(presumido[0] + presumido[1]);
    // Without these guards, a setup that produced no funds would let the comparisons pass as 0
    // against 0.
    ASSERT_GT(feef, 0);
    ASSERT_GT(fundeinfra, 0);

    // Run after each change of order; the expected values stay the same, since the split between
    // the two assessments must not show in the month's summary. The trace names the stage that
    // failed.
    const auto confere = [&](const char* quando) {
        SCOPED_TRACE(quando);
        const Resumo r = resumo();
        // 17.44 of FEEF plus 33.30 of FUNDERSUL make 50.74.
        EXPECT_DOUBLE_EQ(r.extra, r2(feef + fundersulMes));
        EXPECT_DOUBLE_EQ(r.outrosDebitos, fundeinfra);
        EXPECT_DOUBLE_EQ(r.outrosCreditos, presumidoMes);
        EXPECT_DOUBLE_EQ(r.fundeinfra, fundeinfra);
    };
    calculaPrincipal();
    confere("principal calculated alone");
    EXPECT_DOUBLE_EQ(linha(principal, "F"), feef);

    calculaParcial();
    confere("after the partial");
    // The partial carries its half; the principal the rest of the month.
    EXPECT_DOUBLE_EQ(linha(parcial, "F"), r2(presumido[1] * 10 / 100));
    EXPECT_DOUBLE_EQ(linha(parcial, "I"), r2(contabil[1] * 1.65 / 100));
    EXPECT_DOUBLE_EQ(linha(parcial, "A"), r2(presumido[1]));
    // The principal keeps the month less the partial's rounded share, 17.44 - 2.44 = 15.00.
    // Subtracting the rounded share makes the two lines add up to the month exactly.
    EXPECT_DOUBLE_EQ(linha(principal, "F"), r2(feef - r2(presumido[1] * 10 / 100)));
    EXPECT_DOUBLE_EQ(linha(principal, "I"), r2(fundeinfra - r2(contabil[1] * 1.65 / 100)));
    // No FUNDERSUL step runs for a partial: the principal keeps the month's.
    EXPECT_DOUBLE_EQ(linha(principal, "U"), fundersulMes);

    // The partial's lines already exist now, so this run must leave their share out instead of
    // taking the whole month again.
    calculaPrincipal();
    confere("principal recalculated");
    // Two runs in a row show that a repeated partial replaces its share and does not take it from
    // the principal a second time.
    calculaParcial();
    calculaParcial();
    confere("partial recalculated twice");
}

TEST_F(ParcialLinhas, AClosedPrincipalIsNotChangedByItsPartial) {
    calculaPrincipal();
    const double antes = linha(principal, "F");
    Params p;
    p.set("id", principal);
    c().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = SYSDATE, USUARIO_FECHAMENTO = 'FISCAL'"
                " WHERE ID_APURACAO_ICMS = :id",
                p);
    // The partial is still open and gets its own line, but the closed principal must keep the
    // amount read before.
    calculaParcial();
    EXPECT_DOUBLE_EQ(linha(principal, "F"), antes);
    EXPECT_GT(linha(parcial, "F"), 0);
}

TEST_F(ParcialLinhas, DeletingACalculatedPartialGivesItsShareBackToThePrincipal) {
    const double feef = r2((presumido[0] + presumido[1]) * 10 / 100);
    const double fundeinfra = r2((contabil[0] + contabil[1]) * 1.65 / 100);
    calculaPrincipal();
    calculaParcial();
    // Proves the partial really took a share, 15.00 against 17.44; otherwise the checks after the
    // deletion would show nothing.
    ASSERT_LT(linha(principal, "F"), feef);
    assessment::ExcluiApuracaoParcial(c(), parcial, principal);
    // The principal alone carries the month again, without a recalculation.
    EXPECT_DOUBLE_EQ(linha(principal, "F"), feef);
    EXPECT_DOUBLE_EQ(linha(principal, "I"), fundeinfra);
    EXPECT_DOUBLE_EQ(linha(principal, "A"), r2(presumido[0] + presumido[1]));
    EXPECT_DOUBLE_EQ(linha(parcial, "F"), 0);
    const Resumo r = resumo();
    EXPECT_DOUBLE_EQ(r.outrosDebitos, fundeinfra);
    EXPECT_DOUBLE_EQ(r.outrosCreditos, r2(presumido[0] + presumido[1]));
    // A line the principal no longer had (its share of the month was 0) comes back as its own.
    Params p;
    p.set("id", principal);
    // Calculated again under the same id, so there is a share to give back a second time.
    calculaParcial();
    // Removes just the principal's own FUNDEINFRA line, so the deletion below has no line to add
    // the share to and must create one.
    c().execute("DELETE FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :id AND ORIGEM = 'I'"
                " AND ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL",
                p);
    // Read before the deletion, which takes the partial's lines away. The principal's new line
    // must hold this half alone, 5.50, not the month's 22.00.
    const double metade = linha(parcial, "I");
    ASSERT_GT(metade, 0);
    assessment::ExcluiApuracaoParcial(c(), parcial, principal);
    EXPECT_DOUBLE_EQ(linha(principal, "I"), metade);
}

} // namespace
