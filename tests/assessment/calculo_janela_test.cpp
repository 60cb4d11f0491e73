// "Apurar" in the detail window on a small database: the order and parameters of the steps
// (journal), what each commits, a failure at any step, the IPI row, the warnings, and what the
// summaries display afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assessment/f_ajustes_lista.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_lista.h"
#include "erpdb/fixture.h"
#include "erpdb/packages.h"
#include "platform/core/decimal.h"
#include "platform/core/displayformat.h"
#include "platform/core/errors.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "tests/support/janela_teste.h"

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;

namespace {

DateTime dia(int a, int m, int d) {
    return DateTime::fromCivil(a, m, d);
}

const char* const kFeef = "OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FEEF";
const char* const kFundersul = "OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FUNDERSUL";
const char* const kFundeinfra = "OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FUNDEINFRA";
const char* const kSt = "OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST";
const char* const kDifal = "OBRIX_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL";
const char* const kIcms = "OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS";

class Calculo : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        a = f.company(
            {.razaoSocial = "Alfa Matriz", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
        b = f.company(
            {.razaoSocial = "Alfa Filial", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
        nov = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
        // The return-of-sales history the period's switches ask for.
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO)"
            " VALUES (8, 'Devolução de venda', 'D', 0)");
        f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_HISTORICO_ICMS = 8");
        auto sp = f.participant({.uf = "SP"});
        auto rj = f.participant({.uf = "RJ"});
        auto consumidor = f.participant({.tipo = "F", .uf = "BA"});
        st = erpdb::computeTaxes(itemSt);
        venda = erpdb::computeTaxes(itemVenda);
        difal = erpdb::computeTaxes(itemDifal);
        f.document({.empresa = a, .participante = sp, .itens = {itemSt}});
        f.document({.empresa = b, .participante = rj, .itens = {itemVenda}});
        f.document({.empresa = a, .participante = rj, .situacaoNfe = "C", .itens = {itemVenda}});
        f.document({.empresa = a, .participante = consumidor, .itens = {itemDifal}});
        erpdb::journal::clear();
    }
    void TearDown() override {
        erpdb::clearPackageFailures();
        if (lista) lista->free();
        JanelaTeste::TearDown();
    }
    // Opens the period in the detail window, runs `corpo` on its "Fechamento" tab, and closes it.
    void naJanela(const std::function<void(TF_ApuracaoIcmsIPIDetalhe&)>& corpo) {
        lista = Form::create<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista;
        lista->show();
        application().processMessages();
        ASSERT_TRUE(lista->MainTable->locate("ID_APURACAO_ICMS", Variant(nov)));
        whenModalShown([&](Form& janela) {
            auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
            d.PageControl1->setActivePage(d.TabSheet4);
            application().processMessages();
            corpo(d);
            if (d.MainTable->state() != platform::db::DataSetState::Browse) d.MainTable->cancel();
            d.close();
        });
        lista->B_Altera->click();
    }
    // The calculation procedures called, in order.
    std::vector<std::string> passos() {
        std::vector<std::string> v;
        for (const auto& c : erpdb::journal::calls())
            for (const char* n : {kFeef, kFundersul, kFundeinfra, kSt, kDifal, kIcms})
                if (c.name == n) v.push_back(n);
        return v;
    }
    Variant doBanco(const std::string& sql) { return f.connection().selectValue(sql); }
    std::string id() const { return std::to_string(nov); }

    const erpdb::DocumentItemSpec itemSt{
        .quantidade = 10, .valorUnitario = 50, .cfop = 5401, .cstIcms = "010", .mvaSt = 40};
    const erpdb::DocumentItemSpec itemVenda{.quantidade = 2,
                                            .valorUnitario = 1500,
                                            .cfop = 6102,
                                            .aliquotaIcms = 12,
                                            .cstIpi = "50",
                                            .aliquotaIpi = 10};
    const erpdb::DocumentItemSpec itemDifal{.valorUnitario = 800,
                                            .cfop = 6108,
                                            .aliquotaIcms = 7,
                                            .aliquotaDifalDestino = 20.5,
                                            .aliquotaFcp = 2};
    erpdb::ItemTaxes st, venda, difal;
    TF_ApuracaoIcmsIPI* lista = nullptr;
    int a = 0, b = 0;
    std::int64_t nov = 0;
};

TEST_F(Calculo, ApurarRunsEveryStepInOrderStampsTheRowAndShowsTheFigures) {
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        EXPECT_TRUE(d.btnApurar->isEnabled());
        EXPECT_FALSE(d.TabICMSST->tabVisible());
        d.btnApurar->click();
        EXPECT_EQ(d.MainTable->state(), platform::db::DataSetState::Edit);
        EXPECT_FALSE(f.connection().inTransaction());

        // The tabs follow the new rows; the figures are the documents' (the cancelled one left out).
        EXPECT_TRUE(d.TabICMSST->tabVisible());
        EXPECT_TRUE(d.TabDIFAL->tabVisible());
        EXPECT_TRUE(d.TabFCP->tabVisible());
        const double debito = platform::roundHalfAway(st.icms + venda.icms + difal.icms, 2);
        EXPECT_DOUBLE_EQ(d.QryResumo.fieldByName("VALOR_IMPOSTO_ICMS_DEBITO").asFloat(), debito);
        auto* edt = d.find<DBEdit>("edtVALOR_IMPOSTO_ICMS_DEBITO");
        ASSERT_NE(edt, nullptr);
        EXPECT_EQ(edt->text(), platform::formatFloat("#,0.00", debito));
        auto* uf = d.dcgICMSST->columnByField("UF");
        auto* valor = d.dcgICMSST->columnByField("IMPOSTO_RECOLHER_ICMS");
        ASSERT_TRUE(uf && valor);
        EXPECT_EQ(d.dcgICMSST->textAt(1, uf), "SP");
        EXPECT_EQ(d.dcgICMSST->textAt(1, valor),
                  platform::formatFloat("#,0.00", platform::roundHalfAway(st.st, 2)));
        EXPECT_EQ(d.Q_ResumoDIFAL.fieldByName("UF").asString(), "BA");
        EXPECT_DOUBLE_EQ(d.Q_ResumoDIFAL.fieldByName("IMPOSTO_RECOLHER_DIFAL").asFloat(),
                         platform::roundHalfAway(difal.difalDestino, 2));
        EXPECT_DOUBLE_EQ(d.Q_ResumoFCP.fieldByName("IMPOSTO_RECOLHER_DIFAL").asFloat(),
                         platform::roundHalfAway(difal.fcp, 2));
        // The access keys are in order and no document is in contingency: no notice.
        EXPECT_FALSE(d.pnlPeriodoInconsistencia->isVisible());
    });
    EXPECT_EQ(passos(), (std::vector<std::string>{kFeef, kFundersul, kFundeinfra, kSt, kDifal, kIcms}));
    // Named parameters as the steps pass them: numbers, dates, the consolidation flag 1.
    const auto feef = erpdb::journal::callsOf(kFeef).at(0).args;
    ASSERT_EQ(feef.size(), 6u);
    EXPECT_EQ(feef[0].asInt64(), a);
    EXPECT_EQ(feef[1].asDateTime(), dia(2024, 11, 1));
    EXPECT_EQ(feef[2].asDateTime(), dia(2024, 11, 30));
    EXPECT_EQ(feef[3].asInt64(), nov);
    EXPECT_EQ(feef[4].asInt64(), 0);
    EXPECT_EQ(feef[5].asInt64(), 1);
    // The FUNDEINFRA due date is the computed one (10th of the next month), never a zero date.
    EXPECT_EQ(erpdb::journal::callsOf(kFundeinfra).at(0).args.at(5).asDateTime(), dia(2024, 12, 10));

    // Committed: the stamp, the row's totals written by the procedure (not overwritten by the
    // row's older copy), the IPI row.
    EXPECT_EQ(doBanco("SELECT USUARIO_APURACAO FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + id())
                  .asString(),
              "FISCAL");
    EXPECT_FALSE(doBanco("SELECT DATA_APURACAO FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + id())
                     .isNull());
    EXPECT_DOUBLE_EQ(
        doBanco("SELECT VALOR_SAIDA FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + id()).asFloat(),
        platform::roundHalfAway(st.icms + venda.icms + difal.icms, 2));
    EXPECT_DOUBLE_EQ(
        doBanco("SELECT VALOR_SAIDA FROM OBRIX_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = " + id()).asFloat(),
        platform::roundHalfAway(venda.ipi, 2));
    EXPECT_EQ(doBanco("SELECT DATA_APURACAO - TRUNC(DATA_APURACAO) FROM OBRIX_FIS.APURACAO_IPI").asFloat(),
              0);

    // A second run updates the same rows and duplicates nothing.
    const auto st1 =
        doBanco("SELECT COUNT(*) || '/' || MIN(ID_APURACAO_ICMS_ST) FROM OBRIX_FIS.APURACAO_ICMS_ST")
            .asString();
    lista->free();
    lista = nullptr;
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) { d.btnApurar->click(); });
    EXPECT_EQ(doBanco("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_IPI").asInt64(), 1);
    EXPECT_EQ(doBanco("SELECT COUNT(*) || '/' || MIN(ID_APURACAO_ICMS_ST) FROM OBRIX_FIS.APURACAO_ICMS_ST")
                  .asString(),
              st1);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Calculo, AFailingStepKeepsTheEarlierStepsAndLeavesTheRowAsStored) {
    struct Caso {
        const char* falha;
        std::vector<std::string> chamados;
        bool ipi; // the IPI row was written (it runs before ICMS ST)
    };
    const Caso casos[] = {
        {kFeef, {kFeef}, false},
        {kFundeinfra, {kFeef, kFundersul, kFundeinfra}, false},
        {kSt, {kFeef, kFundersul, kFundeinfra, kSt}, true},
        {kDifal, {kFeef, kFundersul, kFundeinfra, kSt, kDifal}, true},
        {kIcms, {kFeef, kFundersul, kFundeinfra, kSt, kDifal, kIcms}, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.falha);
        f.connection().execute("DELETE FROM OBRIX_FIS.APURACAO_IPI");
        f.connection().execute("DELETE FROM OBRIX_FIS.APURACAO_ICMS_ST");
        f.connection().execute(
            "UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_APURACAO = NULL, DATA_APURACAO = NULL");
        erpdb::journal::clear();
        erpdb::failPackage(k.falha, 20001, "Falha provocada", 1);
        naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
            try {
                d.btnApurar->click();
                ADD_FAILURE() << "no error";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("Falha provocada"), std::string::npos) << e.what();
            }
            EXPECT_EQ(d.MainTable->state(), platform::db::DataSetState::Edit);
            EXPECT_FALSE(f.connection().inTransaction());
            // The row shows what the database holds: the stamp of the last step that committed.
            const Variant gravado = doBanco(
                "SELECT USUARIO_APURACAO FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + id());
            EXPECT_EQ(d.MainTable->fieldByName("USUARIO_APURACAO").asString(), gravado.asString());
            EXPECT_EQ(gravado.isNull(), std::string(k.falha) == kFeef);
        });
        EXPECT_EQ(passos(), k.chamados);
        EXPECT_EQ(doBanco("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_IPI").asInt64(), k.ipi ? 1 : 0);
        // ST rows exist only when the ST step committed.
        const bool stFeito = std::string(k.falha) == kDifal || std::string(k.falha) == kIcms;
        EXPECT_EQ(doBanco("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ST").asInt64() > 0, stFeito);
        lista->free();
        lista = nullptr;
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Calculo, AClosedPeriodIsRefusedAndAnEarlyPeriodRunsNoFundersul) {
    f.connection().execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'OBRIX', DATA_FECHAMENTO = DATA_FINAL + 5");
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        EXPECT_FALSE(d.btnApurar->isEnabled());
        dialogs_->answer(
            mrOk, "Atenção! Para Apurar o ICMS é necessario reabrir a Apuração! Por favor, verifique! ");
        EXPECT_THROW(d.btnApurarClick(), platform::Abort);
    });
    EXPECT_TRUE(passos().empty());
    EXPECT_TRUE(doBanco("SELECT DATA_APURACAO FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + id())
                    .isNull());

    f.connection().execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = NULL, DATA_FECHAMENTO = NULL");
    lista->free();
    lista = nullptr;
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        const bool tab = d.TabFUNDERSUL->tabVisible();
        for (auto [inicio, chamadas] : {std::pair{dia(2019, 2, 28), 0u}, std::pair{dia(2019, 3, 1), 1u}}) {
            erpdb::journal::clear();
            d.GerarApuracaoFundersul(a, nov, 0, inicio, dia(2019, 3, 31));
            EXPECT_EQ(erpdb::journal::count(kFundersul), chamadas);
        }
        EXPECT_EQ(d.TabFUNDERSUL->tabVisible(), tab); // no lines: the tab stays hidden
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Calculo, MissingDifalParametersWarnAndInconsistenciesShowTheNotice) {
    // An incoming use-and-consumption document with DIFAL under an adjustment code "xx70...".
    f.connection().execute("UPDATE OBRIX_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1");
    f.connection().execute(
        "INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO,"
        " CODIGO_AJUSTE_DIF_ALIQUOTA) VALUES (5, 'Uso e consumo', 'SP70000001')");
    auto fornecedor = f.participant({.uf = "MG"});
    f.document(
        {.empresa = a,
         .saida = false,
         .participante = fornecedor,
         .itens = {{.valorUnitario = 1000, .cfop = 2556, .aliquotaIcms = 12, .diferencialAliquota = 6}}});
    f.connection().execute("UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 5");
    // A document without its access key.
    f.connection().execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET CHAVE_ACESSO = NULL WHERE ID_NOTA_FISCAL = "
                           "(SELECT MIN(ID_NOTA_FISCAL) FROM OBRIX_NFE.NOTA_FISCAL)");
    struct Caso {
        const char* parametros; // fiscal-book parameters of the company, or none
        const char* aviso;      // the warning expected, or none
    } casos[] = {
        {nullptr,
         "Código de Obrigação e Código Receita para o Difal não informados nos Parametros Livros Fiscais! "
         "Por favor verifique!."},
        {"NULL, '1141'", "Código de Obrigação para o Difal não informados nos Parametros Livros Fiscais! Por "
                         "favor verifique!."},
        {"3, NULL",
         "Código Receita para o Difal não informados nos Parametros Livros Fiscais! Por favor verifique!."},
        {"3, '1141'", nullptr},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.aviso ? k.aviso : "none");
        f.connection().execute("DELETE FROM OBRIX_FIS.PARAMETRO_LIVROS");
        if (k.parametros)
            f.connection().execute(
                std::string("INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA,"
                            " ID_TABELA_OBRIGACAO_DIFAL, CODIGO_RECEITA_DIFAL) VALUES (1, ") +
                std::to_string(a) + ", " + k.parametros + ")");
        naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
            if (k.aviso) dialogs_->answer(mrOk, k.aviso);
            d.btnApurar->click();
            EXPECT_TRUE(d.pnlPeriodoInconsistencia->isVisible());
            EXPECT_TRUE(d.btnVisualizarDocInconsistencias->isVisible());
            EXPECT_TRUE(d.ExisteInconsistencia("S"));
            EXPECT_FALSE(d.ExisteInconsistenciaContingencia());
        });
        lista->free();
        lista = nullptr;
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

} // namespace

namespace {

TEST_F(Calculo, ThePeriodDeleteChecksTheRightAndRemovesThePeriodWithItsRows) {
    auto& c = f.connection();
    c.execute("INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES "
              "('FISCAL', '*', 0, 0, 1)");
    c.execute(
        "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF) VALUES (70, " +
        id() + ", 'SP')");
    lista = Form::create<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = lista;
    lista->show();
    application().processMessages();
    ASSERT_TRUE(lista->MainTable->locate("ID_APURACAO_ICMS", Variant(nov)));
    // Denied: refused with the editor's message before the question; nothing goes.
    dialogs_->answer(mrOk);
    EXPECT_THROW(lista->B_Exclui->click(), platform::Abort);
    EXPECT_EQ(
        doBanco("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + id()).asInt64(),
        1);
    // Allowed: the question, then the period and its rows in one transaction.
    c.execute("DELETE FROM OBRIX.DIREITO_USUARIO");
    dialogs_->answer(mrYes, "Deseja excluir registro?");
    lista->B_Exclui->click();
    EXPECT_EQ(
        doBanco("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + id()).asInt64(),
        0);
    EXPECT_EQ(doBanco("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ST").asInt64(), 0);
    EXPECT_EQ(lista->MainTable->recordCount(), 0);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Calculo, TheRightsOfThePeriodListsOwnRoutineApply) {
    auto& c = f.connection();
    c.execute("INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE)"
              " VALUES ('FISCAL', 'TF_ApuracaoIcmsIPI', 1, 1, 1)");
    lista = Form::create<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = lista;
    lista->show();
    application().processMessages();
    ASSERT_TRUE(lista->MainTable->locate("ID_APURACAO_ICMS", Variant(nov)));
    const auto antes = doBanco("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS").asInt64();
    dialogs_->answer(mrOk);
    EXPECT_THROW(lista->B_Exclui->click(), platform::Abort);
    dialogs_->answer(mrOk);
    EXPECT_THROW(lista->B_Novo->click(), platform::Abort);
    EXPECT_EQ(doBanco("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS").asInt64(), antes);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// Without the update right the detail window opens read-only, and every "Detalhes" link refuses
// to open the lines to add to: ICMS, IPI, the state's DIFAL and its FCP alike. No list opens.
TEST_F(Calculo, WithoutTheUpdateRightEveryDetailsLinkIsRefused) {
    auto& c = f.connection();
    c.execute("INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE)"
              " VALUES ('FISCAL', 'TF_ApuracaoIcmsIPI', 0, 1, 0)");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF) VALUES "
              "(80, " +
              id() + ", 'D', 'BA')");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF) VALUES "
              "(81, " +
              id() + ", 'F', 'BA')");
    int recusas = 0;
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        EXPECT_TRUE(d.NO_Update);
        for (const char* link : {"Label15", "Label17", "lblDetalheDebitoDIFAL", "lblDetalheDeducoesDIFAL",
                                 "Label27", "Label31"}) {
            SCOPED_TRACE(link);
            auto* rotulo = d.find<Label>(link);
            ASSERT_NE(rotulo, nullptr);
            dialogs_->answer(mrOk, "Usuário sem permissão para alterar registros.");
            try {
                rotulo->onClick();
            } catch (const platform::Abort&) {
                ++recusas;
            }
            EXPECT_EQ(F_ApuracaoICMSCadHistorico, nullptr);
            EXPECT_EQ(dialogs_->pending(), 0u);
        }
    });
    EXPECT_EQ(recusas, 6);
    EXPECT_EQ(doBanco("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_DIFAL_ITEM").asInt64(), 0);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Calculo, AGroupWithADeniedCompanyIsNotListedAndTheListSaysWhy) {
    f.connection().execute(
        "INSERT INTO OBRIX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA, PERMITIDO) VALUES ('FISCAL', " +
        std::to_string(a) + ", 1)");
    f.connection().execute(
        "INSERT INTO OBRIX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA, PERMITIDO) VALUES ('FISCAL', " +
        std::to_string(b) + ", 0)");
    lista = Form::create<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = lista;
    lista->show();
    application().processMessages();
    EXPECT_EQ(lista->QryEmpresa.recordCount(), 0);
    EXPECT_TRUE(lista->lblAvisoEmpresas->isVisible());
    EXPECT_EQ(
        lista->lblAvisoEmpresas->caption(),
        "Nenhuma empresa disponível: o usuário não tem permissão para todas as empresas de mesmo CNPJ e "
        "Inscrição Estadual.");
    EXPECT_FALSE(lista->cmbEmpresa->isVisible());
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Calculo, TheFechamentoTabShowsItsPanelsWithinTheWindowAndReadableObligations) {
    f.connection().execute(
        "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO, DESCRICAO)"
        " VALUES (3, '002', 'ICMS da substituição tributária pelas saídas para o Estado')");
    f.connection().execute(
        "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO, DESCRICAO)"
        " VALUES (4, '003', 'Antecipação do diferencial de alíquotas do ICMS')");
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        // Without ST, DIFAL, FCP or fund rows the lower panel is not shown.
        EXPECT_FALSE(d.cxPageControl1->isVisible());
        d.btnApurar->click();
        application().processMessages();
        EXPECT_TRUE(d.cxPageControl1->isVisible());
        // The summaries found by the calculation are shown enabled, as those found on opening.
        for (QWidget* painel : std::initializer_list<QWidget*>{d.Panel23, d.Panel179, d.pnlFCP})
            EXPECT_TRUE(painel->isEnabled()) << painel->objectName().toStdString();
        // It lies whole in the tab's scrolled content, and in sight once scrolled to.
        EXPECT_LE(d.cxPageControl1->geometry().bottom(), d.pnlFechamento->height());
        d.sbxFechamento->ensureWidgetVisible(d.cxPageControl1, 0, 0);
        application().processMessages();
        const QWidget* vista = d.sbxFechamento->viewport();
        EXPECT_TRUE(vista->rect().contains(
            QRect(d.cxPageControl1->mapTo(vista, QPoint(0, 0)), d.cxPageControl1->size())));
        // The obligation combos show "(code) - description" and store the id.
        ASSERT_EQ(d.rcbCodigoObrigacaoSt->count(), 2);
        EXPECT_EQ(platform::ui::ss(d.rcbCodigoObrigacaoSt->itemText(0)),
                  "(002) - ICMS da substituição tributária pelas saídas para o Estado");
        // A state's DIFAL and FCP offer only the obligations the file's E316 takes (not "002"):
        // the code chosen is the code written.
        for (platform::ui::DBComboBox* c : {d.cmbCodigoObrigadoDIFAL, d.cmbCodigoObrigadoFCP}) {
            ASSERT_EQ(c->count(), 1) << c->objectName().toStdString();
            EXPECT_EQ(platform::ui::ss(c->itemText(0)),
                      "(003) - Antecipação do diferencial de alíquotas do ICMS");
        }
        // Captions fit their columns, and the state's lines their labels.
        const QFontMetrics fm(d.dcgICMSST->font());
        for (platform::ui::GridColumn* col : d.dcgICMSST->visibleColumns())
            EXPECT_GE(col->width(), fm.horizontalAdvance(platform::ui::qs(col->caption()))) << col->caption();
        // The state's lines are named by the result's captions on their rows, whole.
        auto* rotulo = d.find<Label>("lblSALDO_CREDOR_ICMS");
        auto* saldo = d.find<DBEdit>("edtST_SALDO_CREDOR");
        ASSERT_TRUE(rotulo && saldo);
        EXPECT_GE(rotulo->width(),
                  rotulo->fontMetrics().horizontalAdvance(platform::ui::qs(rotulo->caption())));
        EXPECT_LE(std::abs(saldo->mapTo(&d, saldo->rect().center()).y() -
                           rotulo->mapTo(&d, rotulo->rect().center()).y()),
                  3);
        // The two "Resumo" grids share the tab's height.
        d.PageControl1->setActivePage(d.TabSheet2);
        d.pgDebitos->setActivePage(d.TabResumoSaidas);
        application().processMessages();
        EXPECT_NEAR(d.cxGrid3->height(), d.cxGrid2->height(), 2);
        EXPECT_LE(d.cxGrid2->geometry().bottom(), d.TabResumoSaidas->height());
        EXPECT_GT(d.cxGrid3->height(), d.TabResumoSaidas->height() / 3);
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

} // namespace
