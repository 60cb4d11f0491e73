// Closing and reopening through the detail window's button: the payment checks in their order,
// the order of periods, the stamp carried to the IPI row and the partial assessments in one
// transaction, the refusal to a read-only user, and nothing written when the save fails.
#include "tests/assessment_launch/janela.h"

#include "assessment/f_apuracao_fechamento.h"

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;

namespace {

using obxtest::clica;

class Fechamento : public obxtest::JanelaDetalhe {
protected:
    void SetUp() override {
        JanelaDetalhe::SetUp();
        emp = f.company({.razaoSocial = "Alfa Ltda"});
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO,"
            " DESCRICAO) VALUES (1, '000', 'ICMS a recolher')");
    }
    // A partial assessment of the period, with its IPI row. (Put in another year: the period
    // list's save refuses a month that another own-operations row touches.)
    std::int64_t parcial(std::int64_t principal, int mes) {
        const auto id = periodo({.empresa = emp, .ano = 2023, .mes = mes});
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS (ID_RELACIONAMENTO_APURACAO,"
            " ID_APURACAO_ICMS_PRINCIPAL, ID_APURACAO_ICMS_PARCIAL) VALUES (" +
            std::to_string(id) + ", " + std::to_string(principal) + ", " + std::to_string(id) + ")");
        return id;
    }
    void linhaDebito(std::int64_t id, double valor) {
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS,"
            " ID_HISTORICO_ICMS, VALOR, ORIGEM) VALUES (OBRIX_FIS.SQ_APURACAO_ICMS_ITEM.NEXTVAL, " +
            std::to_string(id) + ", 8, " + std::to_string(valor) + ", 'M')");
    }
    std::string carimbo(const char* tabela, const char* chave, std::int64_t id) {
        return valor(
            std::string(
                "SELECT TRIM(USUARIO_FECHAMENTO || ' ' || TO_CHAR(DATA_FECHAMENTO, 'DD/MM/YYYY HH24:MI:SS'))"
                " FROM OBRIX_FIS.") +
            tabela + " WHERE " + chave + " = " + std::to_string(id));
    }
    std::string ultimoErro() { return erros.empty() ? "" : erros.back(); }
    int emp = 0;
};

TEST_F(Fechamento, ClosingAsksForThePaymentOfEveryTaxToPayInOrder) {
    const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11});
    linhaDebito(id, 1000);
    auto& c = f.connection();
    const std::string s = std::to_string(id);
    // ICMS ST of two states (the first complete), DIFAL of one, each with an amount to pay.
    c.execute(
        "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, VALOR_SAIDA,"
        " ID_TABELA_OBRIGACAO_ICMS, CODIGO_RECEITA_EFD, DATA_VENCIMENTO_RECOLHER) VALUES (501, " +
        s + ", 'PR', 100, 1, '100099', TO_DATE('10/12/2024', 'DD/MM/YYYY'))");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, "
              "VALOR_SAIDA) VALUES (502, " +
              s + ", 'RJ', 200)");
    c.execute(
        "INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF, "
        "CODIGO_EMPRESA,"
        " VALOR_SAIDA_DIFAL, SALDO_DEVEDOR, IMPOSTO_RECOLHER, ID_TABELA_OBRIGACAO_ICMS, CODIGO_RECEITA_EFD)"
        " VALUES (601, " +
        s + ", 'D', 'MG', " + std::to_string(emp) + ", 50, 50, 50, 1, '100102')");
    const auto p = parcial(id, 11);
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        auto& r = *d.MainTable;
        EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
        struct Passo {
            std::function<void()> corrige; // what the user fills in before the next try
            std::string recusa;
        } passos[] = {
            {[] {}, "Operação não permitida! Por favor informe o Código Obrigação para o ICMS Próprio."},
            {[&] { r.fieldByName("ID_TABELA_OBRIGACAO_ICMS").setValue(Variant(1)); },
             "Operação não permitida! Por favor informe o Código Receita para o ICMS Próprio."},
            {[&] { r.fieldByName("CODIGO_RECEITA_EFD").setValue(Variant("   ")); },
             "Operação não permitida! Por favor informe o Código Receita para o ICMS Próprio."},
            {[&] { r.fieldByName("CODIGO_RECEITA_EFD").setValue(Variant("100013")); },
             "Operação não permitida! Por favor informe a Data do Vencimento do recolhimento para o ICMS "
             "Próprio."},
            {[&] {
                 r.fieldByName("DATA_VENCIMENTO_RECOLHER")
                     .setValue(Variant(DateTime::fromCivil(2024, 12, 9)));
             },
             "Operação não permitida! Por favor informe o Código Obrigação para o ICMS ST (RJ)."},
            {[&] {
                 EXPECT_EQ(d.Q_ResumoIcmsST.fieldByName("UF").asString(), "RJ"); // left on the state refused
                 d.Q_ResumoIcmsST.edit();
                 d.Q_ResumoIcmsST.fieldByName("ID_TABELA_OBRIGACAO_ICMS").setValue(Variant(1));
                 d.Q_ResumoIcmsST.fieldByName("CODIGO_RECEITA_EFD").setValue(Variant("100099"));
                 d.Q_ResumoIcmsST.fieldByName("DATA_VENCIMENTO_RECOLHER")
                     .setValue(Variant(DateTime::fromCivil(2024, 12, 9)));
             },
             "Operação não permitida! Por favor informe a Data do Vencimento do recolhimento para o DIFAL "
             "(MG)."},
        };
        for (const auto& k : passos) {
            k.corrige();
            clica(d.btnReabrir);
            EXPECT_EQ(ultimoErro(), k.recusa);
            EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
            EXPECT_TRUE(r.fieldByName("DATA_FECHAMENTO").isNull());
        }
        EXPECT_EQ(carimbo("APURACAO_ICMS", "ID_APURACAO_ICMS", p), "");
        d.Q_ResumoDIFAL.edit();
        d.Q_ResumoDIFAL.fieldByName("DATA_VENCIMENTO_RECOLHER")
            .setValue(Variant(DateTime::fromCivil(2024, 12, 9)));
        const auto antes = erros.size();
        clica(d.btnReabrir);
        EXPECT_EQ(erros.size(), antes) << ultimoErro();
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
        EXPECT_EQ(d.findChild<DBEdit*>("DBTextUsuarioFechamento")->text(), "FISCAL");
        EXPECT_TRUE(d.dtpDataInicial->isReadOnly());
        EXPECT_FALSE(d.chkRegistro1400->isEnabled());
    });
    // One stamp on the period, its IPI row, the partial and the partial's IPI row.
    const std::string estampa = carimbo("APURACAO_ICMS", "ID_APURACAO_ICMS", id);
    EXPECT_EQ(estampa.substr(0, 7), "FISCAL ");
    EXPECT_EQ(carimbo("APURACAO_IPI", "ID_APURACAO_IPI", id), estampa);
    EXPECT_EQ(carimbo("APURACAO_ICMS", "ID_APURACAO_ICMS", p), estampa);
    EXPECT_EQ(carimbo("APURACAO_IPI", "ID_APURACAO_IPI", p), estampa);
    // The summary's totals, the payment data typed and the month stored with it.
    EXPECT_EQ(
        valor("SELECT IMPOSTO_RECOLHER || ' ' || TOTAL_DEBITO || ' ' || CODIGO_RECEITA_EFD || ' ' ||"
              " TO_CHAR(DATA_VENCIMENTO_RECOLHER, 'DD/MM/YYYY') || ' ' || MES FROM OBRIX_FIS.APURACAO_ICMS"
              " WHERE ID_APURACAO_ICMS = " +
              s),
        "1000 1000 100013 09/12/2024 11");
    EXPECT_EQ(
        valor("SELECT CODIGO_RECEITA_EFD FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS_ST = 502"),
        "100099");
}

TEST_F(Fechamento, TheOrderOfPeriodsDecidesWhatMayCloseAndReopen) {
    auto& c = f.connection();
    const auto set = periodo({.empresa = emp, .ano = 2024, .mes = 9, .fechada = true});
    const auto out = periodo({.empresa = emp, .ano = 2024, .mes = 10});
    const auto nov = periodo({.empresa = emp, .ano = 2024, .mes = 11});
    // An earlier period of tax substitution ("S") that is open does not count.
    periodo({.empresa = emp, .ano = 2024, .mes = 8, .tipo = "S"});
    naJanela(nov, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        clica(d.btnReabrir);
        EXPECT_EQ(ultimoErro(), "Operação não permitida! Existem períodos anteriores em aberto.");
    });
    // October was calculated before September was closed (05/10/2024): recalculate first.
    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET DATA_APURACAO = TO_DATE('01/10/2024', 'DD/MM/YYYY')"
              " WHERE ID_APURACAO_ICMS = " +
              std::to_string(out));
    naJanela(out, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        clica(d.btnReabrir);
        EXPECT_EQ(ultimoErro(),
                  "Operação não permitida! Por favor apure novamente o período pois existem lançamentos "
                  "anteriores fechados após a apuração atual.");
    });
    // Calculated again after September's closing: now it closes.
    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET DATA_APURACAO = TO_DATE('06/10/2024', 'DD/MM/YYYY')"
              " WHERE ID_APURACAO_ICMS = " +
              std::to_string(out));
    naJanela(out, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        erros.clear();
        clica(d.btnReabrir);
        EXPECT_TRUE(erros.empty()) << ultimoErro();
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
    });
    // September cannot reopen while October is closed.
    naJanela(set, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
        clica(d.btnReabrir);
        EXPECT_EQ(ultimoErro(),
                  "Operação não permitida! Existem períodos de apuração posterior ao atual já fechados.");
    });
    EXPECT_NE(carimbo("APURACAO_ICMS", "ID_APURACAO_ICMS", set), "");
    // Reopening October clears its stamp and its partial's, ICMS and IPI.
    const auto p = parcial(out, 10);
    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'OBRIX', DATA_FECHAMENTO = SYSDATE"
              " WHERE ID_APURACAO_ICMS = " +
              std::to_string(p));
    c.execute("UPDATE OBRIX_FIS.APURACAO_IPI SET USUARIO_FECHAMENTO = 'OBRIX', DATA_FECHAMENTO = SYSDATE"
              " WHERE ID_APURACAO_IPI IN (" +
              std::to_string(p) + ", " + std::to_string(out) + ")");
    naJanela(out, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        erros.clear();
        clica(d.btnReabrir);
        EXPECT_TRUE(erros.empty()) << ultimoErro();
        EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
        EXPECT_FALSE(d.dtpDataInicial->isReadOnly());
    });
    for (auto [tabela, chave, id] : {std::tuple{"APURACAO_ICMS", "ID_APURACAO_ICMS", out},
                                     std::tuple{"APURACAO_IPI", "ID_APURACAO_IPI", out},
                                     std::tuple{"APURACAO_ICMS", "ID_APURACAO_ICMS", p},
                                     std::tuple{"APURACAO_IPI", "ID_APURACAO_IPI", p}})
        EXPECT_EQ(carimbo(tabela, chave, id), "") << tabela << " " << id;
}

TEST_F(Fechamento, ReopeningIsRefusedBefore2012AndToAReadOnlyUser) {
    const auto antigo = periodo({.empresa = emp, .ano = 2011, .mes = 12, .fechada = true});
    const auto jan = periodo({.empresa = emp, .ano = 2012, .mes = 1, .fechada = true});
    naJanela(antigo, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        clica(d.btnReabrir);
        EXPECT_EQ(ultimoErro(),
                  "Operação não permitida! Só é possível reabrir a apuração apartir do ano de 2012.");
    });
    EXPECT_NE(carimbo("APURACAO_ICMS", "ID_APURACAO_ICMS", antigo), "");
    f.connection().execute(
        "INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_UPDATE) VALUES ('FISCAL', '*', 1)");
    naJanela(jan, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        EXPECT_TRUE(d.NO_Update);
        dialogs_->answer(mrOk, "Usuário sem permissão para alterar registros.");
        clica(d.btnReabrir);
    });
    EXPECT_NE(carimbo("APURACAO_ICMS", "ID_APURACAO_ICMS", jan), "");
    f.connection().execute("DELETE FROM OBRIX.DIREITO_USUARIO");
    naJanela(jan, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        clica(d.btnReabrir);
        EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
    });
    EXPECT_EQ(carimbo("APURACAO_ICMS", "ID_APURACAO_ICMS", jan), "");
    EXPECT_TRUE(erros.size() == 1) << ultimoErro();
}

// The save of the row refuses: nothing of the closing stays, in the database or on screen.
TEST_F(Fechamento, AClosingWhoseSaveFailsLeavesEveryRowOpen) {
    const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11});
    const auto p = parcial(id, 11);
    const auto escritorio = f.participant({.nome = "Escritório sem cadastro de fornecedor"});
    f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_ENTIDADE_ESCRITORIO = " +
                           std::to_string(escritorio) + " WHERE ID_APURACAO_ICMS = " + std::to_string(id));
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        dialogs_->answer(mrOk, "Escritório de Contabilidade não cadastrado como fornecedor.");
        clica(d.btnReabrir);
        EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
        EXPECT_TRUE(d.MainTable->fieldByName("USUARIO_FECHAMENTO").isNull());
        EXPECT_TRUE(d.MainTable->fieldByName("DATA_FECHAMENTO").isNull());
    });
    for (auto [tabela, chave, k] : {std::tuple{"APURACAO_ICMS", "ID_APURACAO_ICMS", id},
                                    std::tuple{"APURACAO_IPI", "ID_APURACAO_IPI", id},
                                    std::tuple{"APURACAO_ICMS", "ID_APURACAO_ICMS", p},
                                    std::tuple{"APURACAO_IPI", "ID_APURACAO_IPI", p}})
        EXPECT_EQ(carimbo(tabela, chave, k), "") << tabela << " " << k;
}

TEST_F(Fechamento, ClosingStoresTheStateAndIpiRowsAsTheSummariesShowThem) {
    // The rows as the calculation left them; then lines entered after it: 50,00 on the RJ ST,
    // 5,00 on the MG DIFAL, 70,00 of IPI. The stored rows must hold the new figures once closed.
    const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11});
    auto& c = f.connection();
    const std::string s = std::to_string(id);
    const std::string pagamento = ", 1, '100099', TO_DATE('10/12/2024', 'DD/MM/YYYY')";
    c.execute(
        "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, VALOR_SAIDA,"
        " TOTAL_DEBITO, SALDO_DEVEDOR, IMPOSTO_RECOLHER, ID_TABELA_OBRIGACAO_ICMS, CODIGO_RECEITA_EFD,"
        " DATA_VENCIMENTO_RECOLHER) VALUES (501, " +
        s + ", 'RJ', 1019.76, 1019.76, 1019.76, 1019.76" + pagamento + ")");
    for (const auto& [chave, origem, coluna, valor] :
         {std::tuple{"601", "D", "VALOR_SAIDA_DIFAL", "30"}, std::tuple{"602", "F", "VALOR_SAIDA_FCP", "10"}})
        c.execute(
            std::string("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM,"
                        " UF, CODIGO_EMPRESA, ") +
            coluna +
            ", TOTAL_DEBITO, SALDO_DEVEDOR, IMPOSTO_RECOLHER, ID_TABELA_OBRIGACAO_ICMS,"
            " CODIGO_RECEITA_EFD, DATA_VENCIMENTO_RECOLHER) VALUES (" +
            chave + ", " + s + ", '" + origem + "', 'MG', " + std::to_string(emp) + ", " + valor + ", " +
            valor + ", " + valor + ", " + valor + pagamento + ")");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST,"
              " ID_HISTORICO_ICMS, VALOR) VALUES (1, 501, 8, 50)");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_DIFAL_ITEM (ID_APURACAO_DIFAL_ITEM, ID_APURACAO_DIFAL,"
              " ID_HISTORICO_ICMS, VALOR) VALUES (1, 601, 8, 5)");
    c.execute("INSERT INTO OBRIX_FIS.HISTORICO_IPI (ID_HISTORICO_IPI, DESCRICAO, TIPO, ESTORNO)"
              " VALUES (1, 'Outros débitos de IPI', 'D', 0)");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_IPI_ITEM (ID_APURACAO_IPI_ITEM, ID_APURACAO_IPI,"
              " ID_HISTORICO_IPI, VALOR) VALUES (1, " +
              s + ", 1, 70)");
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        const auto antes = erros.size();
        clica(d.btnReabrir);
        EXPECT_EQ(erros.size(), antes) << ultimoErro();
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
    });
    const struct {
        const char* sql;
        const char* esperado;
    } linhas[] = {
        {"SELECT TOTAL_DEBITO || ' ' || OUTRO_DEBITO || ' ' || SALDO_DEVEDOR || ' ' || IMPOSTO_RECOLHER"
         " FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS_ST = 501",
         "1069,76 50 1069,76 1069,76"},
        {"SELECT TOTAL_DEBITO || ' ' || OUTRO_DEBITO || ' ' || IMPOSTO_RECOLHER || ' ' || CODIGO_RECEITA_EFD"
         " FROM OBRIX_FIS.APURACAO_DIFAL WHERE ID_APURACAO_DIFAL = 601",
         "35 5 35 100099"},
        {"SELECT TOTAL_DEBITO || ' ' || IMPOSTO_RECOLHER FROM OBRIX_FIS.APURACAO_DIFAL"
         " WHERE ID_APURACAO_DIFAL = 602",
         "10 10"},
    };
    for (const auto& l : linhas)
        EXPECT_EQ(valor(l.sql), l.esperado) << l.sql;
    EXPECT_EQ(valor("SELECT TOTAL_DEBITO || ' ' || SALDO_DEVEDOR || ' ' || IMPOSTO_RECOLHER || ' ' ||"
                    " NVL2(DATA_FECHAMENTO, 'fechada', 'aberta') FROM OBRIX_FIS.APURACAO_IPI"
                    " WHERE ID_APURACAO_IPI = " +
                    s),
              "70 70 70 fechada");
}

TEST_F(Fechamento, TheFundersulLineNeedsItsDueDateBeforeClosing) {
    const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11});
    auto& c = f.connection();
    c.execute(
        "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, EXTRA_APURACAO,"
        " EFD_GIA) VALUES (22, 'Contribuição ao FUNDERSUL', 'D', 0, 1, 1)");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS,"
              " ID_HISTORICO_ICMS, VALOR, ORIGEM) VALUES (900, " +
              std::to_string(id) + ", 22, 33.3, 'U')");
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        d.TabSheet4Show();
        clica(d.btnReabrir);
        EXPECT_EQ(ultimoErro(), "Operação não permitida! Por favor informe a Data do Vencimento do "
                                "recolhimento para o FUNDERSUL.");
        EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
        c.execute(
            "UPDATE OBRIX_FIS.APURACAO_ICMS_ITEM SET DATA_VENCIMENTO = TO_DATE('15/12/2024', 'DD/MM/YYYY')"
            " WHERE ID_APURACAO_ICMS_ITEM = 900");
        d.TabSheet4Show();
        const auto antes = erros.size();
        clica(d.btnReabrir);
        EXPECT_EQ(erros.size(), antes) << ultimoErro();
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
    });
}

TEST_F(Fechamento, ARowWithAClosingUserAndNoDateIsClosedForTheButtonAndItsAction) {
    const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11});
    f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'OUTRO'"
                           " WHERE ID_APURACAO_ICMS = " +
                           std::to_string(id));
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        // What the caption offers is what the click does: reopening.
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
        EXPECT_FALSE(d.btnApurar->isEnabled());
        const auto antes = erros.size();
        clica(d.btnReabrir);
        EXPECT_EQ(erros.size(), antes) << ultimoErro();
        EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
    });
    EXPECT_EQ(carimbo("APURACAO_ICMS", "ID_APURACAO_ICMS", id), "");
}

TEST(PagamentoFechamento, MissingMeansNullZeroBlankOrTheZeroDate) {
    const Variant ok1(1), okReceita("100013"), okData(DateTime::fromCivil(2024, 12, 9));
    struct Caso {
        Variant obrigacao, receita, vencimento;
        const char* falta; // null: complete
    } casos[] = {
        {ok1, okReceita, okData, nullptr},
        {Variant(), okReceita, okData, "Código Obrigação"},
        {Variant(0), okReceita, okData, "Código Obrigação"},
        {ok1, Variant("  "), okData, "Código Receita"},
        {ok1, okReceita, Variant(DateTime::fromCivil(1899, 12, 30)), "Data do Vencimento"},
    };
    for (const auto& k : casos) {
        const auto r = assessment::FaltaPagamento(k.obrigacao, k.receita, k.vencimento, "FCP", "SC");
        if (!k.falta) {
            EXPECT_FALSE(r) << *r;
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_NE(r->find(k.falta), std::string::npos) << *r;
        EXPECT_NE(r->find("para o FCP (SC)."), std::string::npos) << *r;
    }
}

} // namespace
