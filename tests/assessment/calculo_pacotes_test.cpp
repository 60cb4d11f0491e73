// The database packages of the calculation on small fixtures with known documents: what each
// procedure writes, checked against sums made here from the documents' own tax values.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "assessment/apuracao_dados.h"
#include "erpdb/fixture.h"
#include "erpdb/packages.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

namespace {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;
using platform::db::Query;

DateTime dia(int a, int m, int d) {
    return DateTime::fromCivil(a, m, d);
}
double r2(double v) {
    return platform::roundHalfAway(v, 2);
}

class Pacotes : public ::testing::Test {
protected:
    platform::db::Connection& c() { return f.connection(); }
    void SetUp() override {
        matriz = f.company(
            {.razaoSocial = "Alfa Matriz", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
        filial = f.company(
            {.razaoSocial = "Alfa Filial", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
        outra = f.company({.razaoSocial = "Beta Ltda"});
        apur = f.assessment({.empresa = matriz, .ano = 2024, .mes = 11});
        erpdb::journal::clear();
    }
    void TearDown() override { erpdb::clearPackageFailures(); }

    // A document of one item; returns the item's taxes as the fixture stored them.
    erpdb::ItemTaxes documento(int empresa, bool saida, const char* uf, erpdb::DocumentItemSpec item,
                               const char* situacao = "A", const char* tipo = "J",
                               DateTime data = dia(2024, 11, 5)) {
        auto part = f.participant({.tipo = tipo, .uf = uf});
        f.document({.empresa = empresa,
                    .saida = saida,
                    .participante = part,
                    .emissao = data,
                    .situacaoNfe = situacao,
                    .itens = {item}});
        return erpdb::computeTaxes(item);
    }
    void chama(const std::string& bloco, Params p) { c().execute(bloco, p); }
    void apuraSt(std::int64_t id) {
        Params p;
        p.set("id", id);
        chama("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST(p_id_apuracao_icms => :id); END;", p);
    }
    void apuraDifal(std::int64_t id) {
        Params p;
        p.set("id", id);
        chama("BEGIN OBRIX_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL(p_id_apuracao_icms => :id); END;", p);
    }
    void fundo(const char* procedimento, int empresa, std::int64_t id, DateTime ini, DateTime fim,
               std::int64_t parcial = 0, const Variant& vencimento = Variant()) {
        Params p;
        p.set("e", empresa);
        p.set("i", ini);
        p.set("f", fim);
        p.set("id", id);
        p.set("par", parcial);
        const std::string nome = procedimento;
        if (nome == "APURAR_FUNDEINFRA") {
            p.set("v", vencimento);
            chama("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FUNDEINFRA(codigo_empresa => :e, p_data_inicio "
                  "=> :i,"
                  " p_data_fim => :f, p_id_apuracao_icms => :id, p_id_apuracao_parcial => :par, "
                  "p_data_vencimento => :v); END;",
                  p);
        } else {
            chama("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS." + nome +
                      "(codigo_empresa => :e, p_data_inicio => :i,"
                      " p_data_fim => :f, p_id_apuracao_icms => :id, p_id_apuracao_parcial => :par,"
                      " p_consolidar_empresa_cnpj => 1); END;",
                  p);
        }
    }
    void icms(std::int64_t id, std::int64_t parcial = 0) {
        Params p;
        p.set("e", matriz);
        p.set("i", dia(2024, 11, 1));
        p.set("f", dia(2024, 11, 30));
        p.set("id", id);
        p.set("par", parcial);
        chama("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => :e, p_data_inicio "
              "=> :i,"
              " p_data_final => :f, p_id_apuracao_icms => :id, p_id_apuracao_parcial => :par,"
              " p_consolidar_empresa_cnpj => 1); END;",
              p);
    }
    void historico(int id, const char* tipo, int estorno, int extra = 0) {
        Params p;
        p.set("id", id);
        p.set("tipo", tipo);
        p.set("estorno", estorno);
        p.set("extra", extra);
        c().execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, "
                    "EXTRA_APURACAO, EFD_GIA)"
                    " VALUES (:id, 'Histórico ' || :id, :tipo, :estorno, :extra, 1)",
                    p);
    }
    // ST or DIFAL rows of the assessment: state (with origin for DIFAL) -> the named columns.
    std::map<std::string, std::vector<double>> linhas(const std::string& sql) {
        std::map<std::string, std::vector<double>> r;
        Params p;
        p.set("id", apur);
        auto cur = c().openCursor(sql, p);
        while (cur.next()) {
            std::vector<double> v;
            for (int i = 1; i < cur.columnCount(); ++i)
                v.push_back(cur.value(i).isNull() ? 0 : cur.value(i).asFloat());
            r[cur.value(0).asString()] = v;
        }
        return r;
    }
    std::int64_t conta(const std::string& sql) { return c().selectValue(sql).asInt64(); }

    erpdb::Fixture f;
    int matriz = 0, filial = 0, outra = 0;
    std::int64_t apur = 0;
};

TEST_F(Pacotes, StPerStateFromTheGroupsDocumentsWithTheCarriedCreditAndReturns) {
    // October's SP row carried a credit of 40,00.
    auto outubro = f.assessment({.empresa = matriz, .ano = 2024, .mes = 10});
    c().execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, "
                "SALDO_CREDOR_TRANSPORTAR)"
                " VALUES (900, " +
                std::to_string(outubro) + ", 'SP', 40)");
    const erpdb::DocumentItemSpec st{
        .quantidade = 10, .valorUnitario = 50, .cfop = 5401, .cstIcms = "010", .mvaSt = 40};
    const auto sp1 = documento(matriz, true, "SP", st);
    const auto sp2 =
        documento(filial, true, "SP",
                  {.quantidade = 4, .valorUnitario = 25, .cfop = 5401, .cstIcms = "010", .mvaSt = 40});
    const auto rj = documento(matriz, true, "RJ",
                              {.quantidade = 2,
                               .valorUnitario = 300,
                               .cfop = 6401,
                               .cstIcms = "010",
                               .aliquotaIcms = 12,
                               .mvaSt = 50,
                               .aliquotaIcmsSt = 20});
    documento(matriz, true, "RJ", st, "C");                        // cancelled: no tax
    documento(outra, true, "SP", st);                              // another company
    documento(matriz, true, "SP", st, "A", "J", dia(2024, 12, 1)); // next month
    // A customer in RJ returns part of the ST sale.
    const auto devolucao = documento(matriz, false, "RJ",
                                     {.quantidade = 1,
                                      .valorUnitario = 300,
                                      .cfop = 2410,
                                      .cstIcms = "010",
                                      .aliquotaIcms = 12,
                                      .mvaSt = 50,
                                      .aliquotaIcmsSt = 20});
    ASSERT_GT(sp1.st, 0);
    ASSERT_GT(rj.st, 0);

    apuraSt(apur);
    const std::string sql =
        "SELECT UF, VALOR_SAIDA, VALOR_DEVOLUCAO_ICMS_ST, SALDO_CREDOR_PERIODO_ANTERIOR, SALDO_DEVEDOR,"
        " IMPOSTO_RECOLHER, SALDO_CREDOR_TRANSPORTAR FROM OBRIX_FIS.APURACAO_ICMS_ST"
        " WHERE ID_APURACAO_ICMS = :id";
    const double debitoSp = r2(sp1.st + sp2.st);
    const double devido = r2(rj.st - devolucao.st);
    auto rows = linhas(sql);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows["SP"], (std::vector<double>{debitoSp, 0, 40, r2(debitoSp - 40), r2(debitoSp - 40), 0}));
    EXPECT_EQ(rows["RJ"], (std::vector<double>{r2(rj.st), r2(devolucao.st), 0, devido, devido, 0}));

    // The summary the window shows reads the same figures.
    Query resumo(c());
    resumo.setSql(assessment::kSqlResumoIcmsST);
    resumo.paramByName("p_id_apuracao_icms").setAsInteger(apur);
    resumo.open();
    ASSERT_TRUE(resumo.locate("UF", Variant("RJ")));
    EXPECT_DOUBLE_EQ(resumo.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat(), devido);

    // A recalculation keeps the key, the payment data and a hand-entered line; a deduction of 5
    // lowers the tax to pay and never the credit carried.
    historico(50, "E", 0);
    Params pp;
    pp.set("id", apur);
    const auto idRj =
        c().selectValue(
               "SELECT ID_APURACAO_ICMS_ST FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = :id"
               " AND UF = 'RJ'",
               pp)
            .asInt64();
    assessment::GravaPagamentoEstado(c(), "ST", idRj, Variant(), Variant("0100099"),
                                     Variant(dia(2024, 12, 9)));
    c().execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
                "ID_HISTORICO_ICMS,"
                " VALOR) VALUES (1, " +
                std::to_string(idRj) + ", 50, 5)");
    apuraSt(apur);
    rows = linhas(sql + " ORDER BY UF");
    EXPECT_EQ(rows["RJ"], (std::vector<double>{r2(rj.st), r2(devolucao.st), 0, devido, r2(devido - 5), 0}));
    EXPECT_EQ(c().selectValue(
                     "SELECT CODIGO_RECEITA_EFD || '/' || ID_APURACAO_ICMS_ST FROM OBRIX_FIS.APURACAO_ICMS_ST"
                     " WHERE UF = 'RJ' AND ID_APURACAO_ICMS = :id",
                     pp)
                  .asString(),
              "0100099/" + std::to_string(idRj));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ST_ITEM"), 1);
}

TEST_F(Pacotes, DifalAndFcpPerDestinationFromSalesToNonContributorsAndTheirReturns) {
    const erpdb::DocumentItemSpec venda{.quantidade = 3,
                                        .valorUnitario = 400,
                                        .cfop = 6108,
                                        .aliquotaIcms = 7,
                                        .aliquotaDifalDestino = 20.5,
                                        .aliquotaFcp = 2};
    const auto ba1 = documento(matriz, true, "BA", venda, "A", "F");
    const auto ba2 = documento(filial, true, "BA", venda, "A", "F");
    const auto rj = documento(matriz, true, "RJ",
                              {.valorUnitario = 1000,
                               .cfop = 6108,
                               .aliquotaIcms = 12,
                               .aliquotaDifalDestino = 22,
                               .aliquotaFcp = 2},
                              "A", "F");
    documento(matriz, true, "BA", venda, "G", "F"); // denied
    auto retorno = venda;
    retorno.quantidade = 1;
    retorno.cfop = 2202;
    const auto devolucao = documento(matriz, false, "BA", retorno, "A", "F");
    ASSERT_GT(ba1.difalDestino, 0);
    ASSERT_GT(ba1.fcp, 0);
    ASSERT_GT(devolucao.difalDestino, 0);

    apuraDifal(apur);
    auto rows = linhas(
        "SELECT ORIGEM || UF, VALOR_SAIDA_DIFAL, VALOR_SAIDA_FCP, VALOR_DEVOLUCAO_DIFAL, SALDO_DEVEDOR,"
        " IMPOSTO_RECOLHER FROM OBRIX_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS = :id");
    ASSERT_EQ(rows.size(), 4u);
    const double difalBa = r2(ba1.difalDestino + ba2.difalDestino);
    const double fcpBa = r2(ba1.fcp + ba2.fcp);
    EXPECT_EQ(rows["DBA"], (std::vector<double>{difalBa, 0, r2(devolucao.difalDestino),
                                                r2(difalBa - devolucao.difalDestino),
                                                r2(difalBa - devolucao.difalDestino)}));
    EXPECT_EQ(rows["FBA"], (std::vector<double>{0, fcpBa, r2(devolucao.fcp), r2(fcpBa - devolucao.fcp),
                                                r2(fcpBa - devolucao.fcp)}));
    EXPECT_EQ(rows["DRJ"],
              (std::vector<double>{r2(rj.difalDestino), 0, 0, r2(rj.difalDestino), r2(rj.difalDestino)}));

    // The two summaries show them apart, each with its tax to pay.
    for (auto [sql, origem, esperado] :
         {std::tuple{assessment::kSqlResumoDIFAL, "D", r2(difalBa - devolucao.difalDestino)},
          std::tuple{assessment::kSqlResumoFCP, "F", r2(fcpBa - devolucao.fcp)}}) {
        Query q(c());
        q.setSql(sql);
        q.paramByName("p_id_apuracao_icms").setAsInteger(apur);
        q.open();
        ASSERT_TRUE(q.locate("UF", Variant("BA"))) << origem;
        EXPECT_DOUBLE_EQ(q.fieldByName("IMPOSTO_RECOLHER_DIFAL").asFloat(), esperado) << origem;
    }
}

// The return-of-sales switches reverse the presumed credit the returned sales had taken (3,60 on
// the return's item): the return's own ICMS (18 % of 200,00 = 36,00) stays a credit by documents
// and no line cancels it.
TEST_F(Pacotes, OwnOperationsLinesFollowTheRowsSwitchesAndKeepHandEnteredLines) {
    historico(10, "C", 0); // presumed credit
    historico(11, "D", 0); // return of sales as other debit (the row's history)
    historico(12, "C", 1); // credit reversal
    historico(13, "D", 0); // a hand-entered line
    documento(matriz, true, "SP", {.valorUnitario = 1000, .cfop = 5101});
    c().execute(
        "UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_CREDITO_PRESUMIDO = 24.5, ID_HISTORICO_CRED_PRESUMIDO = 10,"
        " COD_AJUSTE_PRESUMIDO_APURACAO = 'SP020001'");
    documento(matriz, false, "SP", {.valorUnitario = 200, .cfop = 1202});
    c().execute("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_CREDITO_PRESUMIDO = 3.6 WHERE CFOP = 1202");
    Params p;
    p.set("id", apur);
    c().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_HISTORICO_ICMS = 11 WHERE ID_APURACAO_ICMS = :id", p);
    c().execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
                "ID_HISTORICO_ICMS, VALOR,"
                " ORIGEM) VALUES (500, :id, 13, 7, 'M')",
                p);
    const std::string sql =
        "SELECT ID_HISTORICO_ICMS || '/' || NVL(TIPO_AJUSTE, '-') || '/' || TO_CHAR(VALOR, 'FM9990.00')"
        " || '/' || AUTOMATICO FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :id"
        " ORDER BY ID_HISTORICO_ICMS";
    auto linhasIcms = [&] {
        std::vector<std::string> v;
        auto cur = c().openCursor(sql, p);
        while (cur.next())
            v.push_back(cur.value(0).asString());
        return v;
    };
    struct Caso {
        int presumidoSaidas, devolucaoDebito, devolucaoEstorno;
        std::vector<std::string> linhas;
    };
    const Caso casos[] = {
        {1, 1, 1, {"10/CP/24.50/1", "11/DI/3.60/1", "13/-/7.00/0"}},
        {0, 1, 0, {"11/DI/3.60/1", "13/-/7.00/0"}},
        {0, 0, 1, {"12/EC/3.60/1", "13/-/7.00/0"}},
        {0, 0, 0, {"13/-/7.00/0"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(::testing::PrintToString(k.linhas));
        Params s;
        s.set("id", apur);
        s.set("cp", k.presumidoSaidas);
        s.set("dd", k.devolucaoDebito);
        s.set("de", k.devolucaoEstorno);
        c().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET SAIDA_CREDITO_REGISTRO_E110 = :cp,"
                    " DEVOLUCAO_SAIDA_DEBITO_E110 = :dd, DEVOLUCAO_SAIDA_CREDITO_E110 = :de"
                    " WHERE ID_APURACAO_ICMS = :id",
                    s);
        icms(apur);
        icms(apur); // twice gives the same lines
        EXPECT_EQ(linhasIcms(), k.linhas);
        // The row's debit and credit by documents: the return's ICMS stays a credit.
        EXPECT_NEAR(
            c().selectValue("SELECT VALOR_SAIDA FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :id", p)
                .asFloat(),
            180, 0.005);
        EXPECT_NEAR(
            c().selectValue("SELECT VALOR_ENTRADA FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :id",
                            p)
                .asFloat(),
            36, 0.005);
    }
    // A return without presumed credit gives no line, whatever the switches.
    c().execute("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_CREDITO_PRESUMIDO = 0 WHERE CFOP = 1202");
    c().execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS SET DEVOLUCAO_SAIDA_DEBITO_E110 = 1, DEVOLUCAO_SAIDA_CREDITO_E110 = 1"
        " WHERE ID_APURACAO_ICMS = :id",
        p);
    icms(apur);
    EXPECT_EQ(linhasIcms(), (std::vector<std::string>{"13/-/7.00/0"}));
}

TEST_F(Pacotes, StateFundsFollowTheirParametersDatesAndKeepTheUsersDueDate) {
    historico(20, "D", 0, 1); // FEEF, outside the assessment
    historico(21, "D", 0, 1); // FUNDERSUL
    historico(22, "T", 0);    // FUNDEINFRA
    c().execute("INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA, CALCULA_FEEF, "
                "PERCENTUAL_FEEF,"
                " COMPETENCIA_INICIO_FEEF, ID_HISTORICO_ICMS, ID_HISTORICO_FUNDERSUL) VALUES (1, " +
                std::to_string(matriz) + ", 1, 10, TO_DATE('01/01/2019', 'DD/MM/YYYY'), 20, 21)");
    c().execute("INSERT INTO OBRIX_VEN.PARAMETROS (CODIGO_EMPRESA, GERAR_CONTRIBUICAO_FUNDEINFRA, "
                "ALIQUOTA_FUNDEINFRA)"
                " VALUES (" +
                std::to_string(matriz) + ", 1, 1.65)");
    c().execute("INSERT INTO OBRIX_VEN.CATEGORIA_AJUSTES_EFD (ID_CATEGORIA_AJUSTES_EFD, "
                "SEQUENCIAL_CATEGORIA_PEDIDO, UF,"
                " FINALIDADE, CODIGO_AJUSTE_DOC_FISCAL, ID_HISTORICO_ICMS) VALUES (1, 77, 'SP', 'FI', "
                "'GO10990001', 22)");
    documento(matriz, true, "SP", {.valorUnitario = 2000, .cfop = 5101});
    c().execute("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_CREDITO_PRESUMIDO = 150, VALOR_FUNDERSUL = 33.3");
    c().execute("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 77");
    const double contabil = c().selectValue("SELECT SUM(VALOR_CONTABIL) FROM OBRIX_NFE.ITEM_NOTA").asFloat();

    const auto lin = [&](const char* origem) {
        Params p;
        p.set("id", apur);
        p.set("o", origem);
        return c().selectValue("SELECT SUM(VALOR) FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = "
                               ":id AND ORIGEM = :o",
                               p);
    };
    // Each fund belongs to its state: the same parameters and documents give each establishment
    // only its own state's fund (FEEF of Mato Grosso, or Rio de Janeiro's; FUNDERSUL of Mato
    // Grosso do Sul; FUNDEINFRA of Goiás). FEEF: 10 % of 150,00; FUNDERSUL: the items' 33,30;
    // FUNDEINFRA: 1,65 % of the accounting value.
    const double fundeinfra = r2(contabil * 1.65 / 100);
    const struct {
        const char* uf;
        double feef, fundersul, fundeinfra;
    } estados[] = {
        {"SP", 0, 0, 0}, {"MT", 15, 0, 0}, {"RJ", 15, 0, 0}, {"MS", 0, 33.3, 0}, {"GO", 0, 0, fundeinfra}};
    const auto valorDe = [&](const char* origem) {
        const Variant v = lin(origem);
        return v.isNull() ? 0.0 : v.asFloat();
    };
    for (const auto& e : estados) {
        Params pu;
        pu.set("uf", std::string(e.uf));
        pu.set("e", matriz);
        c().execute("UPDATE OBRIX_FIS.EMPRESA SET UF = :uf WHERE CODIGO_EMPRESA = :e", pu);
        c().execute("UPDATE OBRIX_VEN.CATEGORIA_AJUSTES_EFD SET UF = :uf", pu);
        for (const char* p : {"APURAR_FEEF", "APURAR_FUNDERSUL", "APURAR_FUNDEINFRA"})
            fundo(p, matriz, apur, dia(2024, 11, 1), dia(2024, 11, 30));
        EXPECT_DOUBLE_EQ(valorDe("F"), e.feef) << e.uf;
        EXPECT_DOUBLE_EQ(valorDe("U"), e.fundersul) << e.uf;
        EXPECT_DOUBLE_EQ(valorDe("I"), e.fundeinfra) << e.uf;
    }

    // FUNDERSUL exists from March 2019 on: a period of February 2019 gets no line.
    c().execute("UPDATE OBRIX_FIS.EMPRESA SET UF = 'MS' WHERE CODIGO_EMPRESA = " + std::to_string(matriz));
    fundo("APURAR_FUNDERSUL", matriz, apur, dia(2019, 2, 28), dia(2019, 3, 27));
    EXPECT_TRUE(lin("U").isNull());
    // The user's FUNDERSUL due date survives a recalculation; a FUNDEINFRA date passed is stored.
    fundo("APURAR_FUNDERSUL", matriz, apur, dia(2024, 11, 1), dia(2024, 11, 30));
    c().execute("UPDATE OBRIX_FIS.APURACAO_ICMS_ITEM SET DATA_VENCIMENTO = TO_DATE('15/12/2024', "
                "'DD/MM/YYYY') WHERE ORIGEM = 'U'");
    fundo("APURAR_FUNDERSUL", matriz, apur, dia(2024, 11, 1), dia(2024, 11, 30));
    EXPECT_EQ(c().selectValue("SELECT DATA_VENCIMENTO FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ORIGEM = 'U'")
                  .asDateTime(),
              dia(2024, 12, 15));
    c().execute("UPDATE OBRIX_FIS.EMPRESA SET UF = 'GO' WHERE CODIGO_EMPRESA = " + std::to_string(matriz));
    c().execute("UPDATE OBRIX_VEN.CATEGORIA_AJUSTES_EFD SET UF = 'GO'");
    fundo("APURAR_FUNDEINFRA", matriz, apur, dia(2024, 11, 1), dia(2024, 11, 30), 0,
          Variant(dia(2024, 12, 20)));
    EXPECT_EQ(c().selectValue("SELECT DATA_VENCIMENTO FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ORIGEM = 'I'")
                  .asDateTime(),
              dia(2024, 12, 20));
    c().execute("UPDATE OBRIX_FIS.EMPRESA SET UF = 'MT' WHERE CODIGO_EMPRESA = " + std::to_string(matriz));
    fundo("APURAR_FEEF", matriz, apur, dia(2024, 11, 1), dia(2024, 11, 30));
    EXPECT_DOUBLE_EQ(valorDe("F"), 15);
    // Without the parameters the steps generate nothing and remove what they generated.
    c().execute("UPDATE OBRIX_FIS.PARAMETRO_LIVROS SET CALCULA_FEEF = 0");
    fundo("APURAR_FEEF", matriz, apur, dia(2024, 11, 1), dia(2024, 11, 30));
    EXPECT_TRUE(lin("F").isNull());
}

TEST_F(Pacotes, InconsistenciesNameEachFindingOnThePeriodsDocuments) {
    struct Caso {
        const char* descricao;
        std::function<void(std::int64_t nf)> prepara;
    };
    const std::vector<Caso> casos = {
        {"Documento eletrônico sem chave de acesso válida",
         [&](std::int64_t nf) {
             c().execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET CHAVE_ACESSO = NULL WHERE ID_NOTA_FISCAL = " +
                         std::to_string(nf));
         }},
        {"Documento eletrônico sem chave de acesso válida",
         [&](std::int64_t nf) {
             // 44 characters, one of them not a digit.
             c().execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET CHAVE_ACESSO = SUBSTR(CHAVE_ACESSO, 1, 43) || 'X' "
                         "WHERE ID_NOTA_FISCAL = " +
                         std::to_string(nf));
         }},
        {"Documento emitido em contingência (FS-DA)",
         [&](std::int64_t nf) {
             c().execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET CODIGO_FORMA_EMISSAO = 5 WHERE ID_NOTA_FISCAL = " +
                         std::to_string(nf));
         }},
        {"Item sem CFOP",
         [&](std::int64_t nf) {
             c().execute("UPDATE OBRIX_NFE.ITEM_NOTA SET CFOP = 0 WHERE ID_NOTA_FISCAL = " +
                         std::to_string(nf));
         }},
        {"Item sem CST/CSOSN do ICMS",
         [&](std::int64_t nf) {
             c().execute(
                 "UPDATE OBRIX_NFE.ITEM_NOTA SET CST_ICMS = NULL, CSOSN = NULL WHERE ID_NOTA_FISCAL = " +
                 std::to_string(nf));
         }},
        {"Situação do documento (C) diverge do código de situação 00",
         [&](std::int64_t nf) {
             c().execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET SITUACAO_NFE = 'C', COD_SIT = '00' WHERE "
                         "ID_NOTA_FISCAL = " +
                         std::to_string(nf));
         }},
        {"Situação do documento (A) diverge do código de situação 02",
         [&](std::int64_t nf) {
             c().execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET SITUACAO_NFE = NULL, COD_SIT = '02' WHERE "
                         "ID_NOTA_FISCAL = " +
                         std::to_string(nf));
         }},
    };
    const std::string sql = "SELECT DESCRICAO_INCONSISTENCIA, APURACAO, FORMA_EMISSAO FROM "
                            "TABLE(OBRIX_FIS.PKG_INCONSISTENCIA_FISCAL."
                            "PPL_INCONSISTENCIA_FISCAL(:e, :i, :f))";
    for (const auto& k : casos) {
        SCOPED_TRACE(k.descricao);
        c().execute("DELETE FROM OBRIX_NFE.ITEM_NOTA");
        c().execute("DELETE FROM OBRIX_NFE.NOTA_FISCAL");
        auto part = f.participant({});
        const auto nf = f.document({.empresa = filial, .participante = part, .itens = {{.cfop = 5102}}});
        Params p;
        p.set("e", matriz); // the group's documents, the fourth parameter left to its default
        p.set("i", dia(2024, 11, 1));
        p.set("f", dia(2024, 11, 30));
        {
            auto cur = c().openCursor(sql, p);
            EXPECT_FALSE(cur.next()) << "a regular document has no finding";
        }
        k.prepara(nf);
        auto cur = c().openCursor(sql, p);
        ASSERT_TRUE(cur.next());
        EXPECT_EQ(cur.value(0).asString(), k.descricao);
        EXPECT_EQ(cur.value(1).asString(), "ICMS/IPI");
        EXPECT_FALSE(cur.next());
    }
}

TEST_F(Pacotes, PortariaCat66UpdateRunTwiceLeavesTheSameAdjustments) {
    documento(matriz, true, "SP", {.valorUnitario = 500, .cfop = 5102});
    documento(matriz, true, "SP", {.valorUnitario = 300, .cfop = 5102});
    // One document whose exit date falls in the next month: the EFD half does not count it.
    c().execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET DATA_SAIDA_ENTRADA = TO_DATE('02/12/2024', 'DD/MM/YYYY')"
                " WHERE ID_NOTA_FISCAL = (SELECT MAX(ID_NOTA_FISCAL) FROM OBRIX_NFE.NOTA_FISCAL)");
    Params p;
    p.set("e", matriz);
    p.set("id", apur);
    p.set("i", dia(2024, 11, 1));
    p.set("f", dia(2024, 11, 30));
    const std::string bloco =
        "BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.ATUALIZA_PORTARIA_CAT66(P_CODIGO_EMPRESA => :e,"
        " P_ID_APURACAO_ICMS => :id, P_DATA_INICIAL => :i, P_DATA_FINAL => :f,"
        " P_CONSOLIDAR_EMPRESA_CNPJ => 1, P_TIPO_NOTA => 'S'); END;";
    const std::string ajustes =
        "SELECT COUNT(*) || '/' || TO_CHAR(SUM(VALOR_ICMS), 'FM9990.00') FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE";
    c().execute(bloco, p);
    const std::string primeira = c().selectValue(ajustes).asString();
    EXPECT_EQ(primeira, "1/-54.00");
    c().execute(bloco, p);
    EXPECT_EQ(c().selectValue(ajustes).asString(), primeira);
    p.set("t", "X");
    EXPECT_THROW(
        c().execute("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.ATUALIZA_PORTARIA_CAT66(P_CODIGO_EMPRESA => :e,"
                    " P_ID_APURACAO_ICMS => :id, P_DATA_INICIAL => :i, P_DATA_FINAL => :f,"
                    " P_CONSOLIDAR_EMPRESA_CNPJ => 1, P_TIPO_NOTA => :t); END;",
                    p),
        std::exception);
}

} // namespace

#include "platform/db/sqlfiles.h"
#include "tests/support/sqlcatalog_check.h"

OBX_SQL_CATALOG(assessment);

namespace {

TEST(CatalogoApuracao, EveryStatementOfTheModuleTranslatesOnTheRealSchema) {
    erpdb::Fixture f;
    obxtest::expectCatalogTranslates(assessmentSql(), f.connection());
    obxtest::expectPeriodBoundsOneWay(assessmentSql());
}

} // namespace
