// Partial assessments: the list of the detail window with its record rules (each refusal, the
// link row, the deletion with everything that belongs to a partial), and the partial window's
// calculation on a small database with documents on both halves of the month.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_lista.h"
#include "assessment/f_apuracao_parcial.h"
#include "erpdb/fixture.h"
#include "erpdb/packages.h"
#include "platform/core/decimal.h"
#include "platform/core/displayformat.h"
#include "platform/core/errors.h"
#include "platform/db/db.h"
#include "platform/db/sqlfiles.h"
#include "platform/ui/ui.h"
#include "tests/support/sqlcatalog_check.h"

OBX_SQL_CATALOG(parcial);

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;
using platform::db::DataSetState;

namespace {

DateTime dia(int a, int m, int d) {
    return DateTime::fromCivil(a, m, d);
}
double moeda(double v) {
    return platform::roundHalfAway(v, 2);
}

const char* const kFeef = "OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FEEF";
const char* const kFundersul = "OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FUNDERSUL";
const char* const kFundeinfra = "OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FUNDEINFRA";
const char* const kSt = "OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST";
const char* const kDifal = "OBRIX_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL";
const char* const kIcms = "OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS";

const char* const kForaDoPeriodo = "Não é permitido informar um período que não esteja dentro do período da "
                                   "Apuração Principal! Por favor, verifique!";
const char* const kIgual = "Não é permitido informar um período parcial que seja igual ao da Apuração "
                           "Principal! Por favor, verifique!";
const char* const kInvalido = "Período Inválido! Data Inicial maior que a Data Final! Por favor, verifique!";
const char* const kSobreposto = "Já existe Apuração Parcial para o Período Informado! Por favor, verifique!";

class Parcial : public ::testing::Test {
protected:
    void SetUp() override {
        f.connection().setUser("FISCAL");
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(&f.connection());
        modalScript().enabled = true;
        modalScript().watchdogMs = 10000;
        modalScript().onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        dialogs_->onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        application().setExceptionHandler(
            [this](QObject*, const std::exception& e) { erros.push_back(e.what()); });
        a = f.company(
            {.razaoSocial = "Alfa Matriz", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
        nov = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
        // The return-of-sales history the period's switches ask for.
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO)"
            " VALUES (8, 'Devolução de venda', 'D', 0)");
        f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_HISTORICO_ICMS = 8");
        auto rj = f.participant({.uf = "RJ"});
        auto consumidor = f.participant({.tipo = "F", .uf = "BA"});
        // The first half: a sale with ST to RJ; the second: a sale with ST and a DIFAL sale.
        f.document({.empresa = a, .participante = rj, .emissao = dia(2024, 11, 5), .itens = {itemSt}});
        f.document(
            {.empresa = a, .participante = rj, .emissao = dia(2024, 11, 20), .itens = {itemSt, itemVenda}});
        f.document(
            {.empresa = a, .participante = consumidor, .emissao = dia(2024, 11, 25), .itens = {itemDifal}});
        st = erpdb::computeTaxes(itemSt);
        venda = erpdb::computeTaxes(itemVenda);
        difal = erpdb::computeTaxes(itemDifal);
        erpdb::journal::clear();
    }
    void TearDown() override {
        erpdb::clearPackageFailures();
        EXPECT_EQ(pendingModalActions(), 0) << "modal actions left unused";
        EXPECT_EQ(dialogs_->pending(), 0u) << "dialog answers left unused";
        clearModalActions();
        if (lista) lista->free();
        application().setExceptionHandler(nullptr);
        application().processMessages();
        dataBase.reset();
    }
    // Opens the principal in the detail window on its "Apuração Parcial" tab, runs `corpo`, closes.
    void naJanela(const std::function<void(TF_ApuracaoIcmsIPIDetalhe&)>& corpo) {
        if (lista) lista->free();
        lista = Form::create<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista;
        lista->show();
        application().processMessages();
        ASSERT_TRUE(lista->MainTable->locate("ID_APURACAO_ICMS", Variant(nov)));
        whenModalShown([&](Form& janela) {
            auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
            d.PageControl1->setActivePage(d.TabApuracaoParcial);
            application().processMessages();
            corpo(d);
            if (d.MainTable->state() != DataSetState::Browse) d.MainTable->cancel();
            d.close();
        });
        lista->B_Altera->click();
    }
    // Opens the partial window from `botao` and runs `corpo` in it.
    void naParcial(TF_ApuracaoIcmsIPIDetalhe& d, SpeedButton* botao,
                   const std::function<void(TF_ApuracaoIcmsIPIDetalheApuracaoParcial&)>& corpo) {
        whenModalShown([&](Form& janela) {
            auto& p = static_cast<TF_ApuracaoIcmsIPIDetalheApuracaoParcial&>(janela);
            corpo(p);
            p.close();
        });
        botao->click();
    }
    // A new partial of the given days of November saved in its window; the messages it raised.
    std::vector<std::string> novaParcial(TF_ApuracaoIcmsIPIDetalhe& d, DateTime inicio, DateTime fim,
                                         const char* recusa = nullptr) {
        const auto antes = dialogs_->shown().size();
        if (recusa) {
            dialogs_->answer(mrOk, recusa);
            dialogs_->answer(mrNo, "Dados alterados. Deseja gravar o registro?");
        }
        naParcial(d, d.B_IncluiApuracaoParcial, [&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& p) {
            EXPECT_EQ(p.dtpDataInicial->date(), std::optional<DateTime>(dia(2024, 11, 1)));
            p.dtpDataInicial->setDate(inicio);
            p.dtpDataFinal->setDate(fim);
            try {
                p.B_Grava->click();
            } catch (const platform::Abort&) {
            }
        });
        std::vector<std::string> textos;
        for (auto i = antes; i < dialogs_->shown().size(); ++i)
            textos.push_back(dialogs_->shown()[i].text);
        return textos;
    }
    Variant doBanco(const std::string& sql) { return f.connection().selectValue(sql); }
    std::int64_t conta(const std::string& sql) { return doBanco("SELECT COUNT(*) FROM " + sql).asInt64(); }
    std::vector<std::string> passos() {
        std::vector<std::string> v;
        for (const auto& c : erpdb::journal::calls())
            for (const char* n : {kFeef, kFundersul, kFundeinfra, kSt, kDifal, kIcms})
                if (c.name == n) v.push_back(n);
        return v;
    }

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
    erpdb::Fixture f;
    std::unique_ptr<platform::db::Database> dataBase;
    ScopedScriptedDialogs dialogs_;
    std::vector<std::string> erros;
    TF_ApuracaoIcmsIPI* lista = nullptr;
    int a = 0;
    std::int64_t nov = 0;
};

TEST_F(Parcial, StatementsTranslate) {
    obxtest::expectCatalogTranslates(parcialSql(), f.connection());
}

TEST_F(Parcial, APartialInsideItsPrincipalIsSavedWithItsLinkAndEachRefusalStopsTheSave) {
    struct Caso {
        DateTime inicio, fim;
        const char* recusa; // nullptr: saved
    };
    const Caso casos[] = {
        {dia(2024, 11, 1), dia(2024, 11, 30), kIgual},
        {dia(2024, 11, 16), dia(2024, 12, 1), kForaDoPeriodo},
        {dia(2024, 10, 31), dia(2024, 11, 10), kForaDoPeriodo},
        {dia(2024, 11, 20), dia(2024, 11, 16), kInvalido},
        {dia(2024, 11, 1), dia(2024, 11, 10), nullptr},
        {dia(2024, 11, 10), dia(2024, 11, 20), kSobreposto}, // the bounds count
        {dia(2024, 11, 16), dia(2024, 11, 30), nullptr},
    };
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        EXPECT_TRUE(d.B_IncluiApuracaoParcial->isEnabled());
        for (const auto& k : casos) {
            SCOPED_TRACE(std::to_string(k.inicio.day()) + "/" + std::to_string(k.inicio.month()) + " - " +
                         std::to_string(k.fim.day()) + "/" + std::to_string(k.fim.month()));
            const auto antes = conta("OBRIX_FIS.APURACAO_ICMS");
            const auto textos = novaParcial(d, k.inicio, k.fim, k.recusa);
            if (k.recusa) {
                ASSERT_FALSE(textos.empty());
                EXPECT_EQ(textos.front(), k.recusa);
            } else {
                EXPECT_TRUE(textos.empty()) << textos.front();
            }
            EXPECT_EQ(conta("OBRIX_FIS.APURACAO_ICMS"), antes + (k.recusa ? 0 : 1));
        }
        // The list shows the two partials with their period and kind.
        ASSERT_EQ(d.Q_ApuracaoParcial.recordCount(), 2);
        auto* inicio = d.cxGridApuracaoParcial->columnByField("DATA_INICIAL");
        auto* tipo = d.cxGridApuracaoParcial->columnByField("DESC_TIPO");
        ASSERT_TRUE(inicio && tipo);
        EXPECT_EQ(d.cxGridApuracaoParcial->textAt(1, inicio), "01/11/2024");
        EXPECT_EQ(d.cxGridApuracaoParcial->textAt(2, inicio), "16/11/2024");
        EXPECT_EQ(d.cxGridApuracaoParcial->textAt(1, tipo), "Operações Próprias");

        // Saved again, a partial keeps its one link row.
        d.Q_ApuracaoParcial.last();
        naParcial(d, d.B_ModificaApuracaoParcial, [&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& p) {
            p.dtpDataFinal->setDate(dia(2024, 11, 29));
            p.B_Grava->click();
        });
    });
    EXPECT_EQ(conta("OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS WHERE ID_APURACAO_ICMS_PRINCIPAL = " +
                    std::to_string(nov)),
              2);
    EXPECT_EQ(conta("OBRIX_FIS.APURACAO_ICMS A WHERE A.ID_APURACAO_ICMS <> " + std::to_string(nov) +
                    " AND A.TIPO = 'P' AND A.CODIGO_EMPRESA = " + std::to_string(a) +
                    " AND A.ANO = 2024 AND A.MES = 11 AND A.NOME_CONTADOR = 'Contador de Teste'"),
              2);
    EXPECT_EQ(
        doBanco(
            "SELECT TO_CHAR(MAX(DATA_FINAL), 'DD/MM/YYYY') FROM OBRIX_FIS.APURACAO_ICMS A, "
            "OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS")
            .asString(),
        "29/11/2024");
    // The period list still shows only the principal.
    EXPECT_EQ(lista->MainTable->recordCount(), 1);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Parcial, DeletingAPartialTakesEverythingThatBelongsToIt) {
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        EXPECT_TRUE(novaParcial(d, dia(2024, 11, 16), dia(2024, 11, 30)).empty());
    });
    const std::string p =
        doBanco("SELECT MAX(ID_APURACAO_ICMS_PARCIAL) FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS")
            .asString();
    const std::string n = std::to_string(nov);
    auto& c = f.connection();
    c.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (7, "
              "'Outro', 'D', 0)");
    // The partial's lines of two origins, the principal's copy of one and a line of its own.
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
              "ID_HISTORICO_ICMS, VALOR,"
              " ORIGEM) VALUES (901, " +
              p + ", 7, 10, 'I')");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
              "ID_HISTORICO_ICMS, VALOR,"
              " ORIGEM) VALUES (902, " +
              p + ", 7, 20, 'M')");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
              "ID_HISTORICO_ICMS, VALOR,"
              " ORIGEM, ID_APURACAO_ICMS_ITEM_PARCIAL) VALUES (903, " +
              n + ", 7, 10, 'I', 901)");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
              "ID_HISTORICO_ICMS, VALOR,"
              " ORIGEM) VALUES (904, " +
              n + ", 7, 5, 'M')");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_IPI (ID_APURACAO_IPI, CODIGO_EMPRESA) VALUES (" + p + ", " +
              std::to_string(a) + ")");
    c.execute(
        "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF) VALUES (71, " +
        p + ", 'RJ')");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
              "ID_HISTORICO_ICMS,"
              " VALOR) VALUES (72, 71, 7, 1)");
    for (const char* origem : {"D", "F"})
        c.execute(std::string("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, "
                              "ORIGEM, UF) VALUES (") +
                  (origem[0] == 'D' ? "81" : "82") + ", " + p + ", '" + origem + "', 'BA')");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_DIFAL_ITEM (ID_APURACAO_DIFAL_ITEM, ID_APURACAO_DIFAL, "
              "ID_HISTORICO_ICMS, VALOR)"
              " VALUES (83, 82, 7, 1)");
    // Two payable titles of the partial, each with a cost line, and one of the principal.
    for (int t : {1, 2, 3})
        c.execute("INSERT INTO OBRIX_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
                  "ID_APURACAO_ICMS) VALUES (" +
                  std::to_string(t) + ", " + std::to_string(a) + ", " + (t == 3 ? n : p) + ")");
    for (int t : {1, 2, 3})
        c.execute("INSERT INTO OBRIX_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
                  "VALOR) VALUES (" +
                  std::to_string(t) + ", " + std::to_string(t) + ", 1)");

    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        ASSERT_EQ(d.Q_ApuracaoParcial.recordCount(), 1);
        dialogs_->answer(mrNo, "Deseja excluir registro?");
        d.B_ExcluiApuracaoParcial->click();
        EXPECT_EQ(conta("OBRIX_FIS.APURACAO_ICMS"), 2);
        dialogs_->answer(mrYes, "Deseja excluir registro?");
        d.B_ExcluiApuracaoParcial->click();
        EXPECT_TRUE(d.Q_ApuracaoParcial.isEmpty());
    });
    EXPECT_EQ(conta("OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + p), 0);
    EXPECT_EQ(conta("OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS"), 0);
    EXPECT_EQ(conta("OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = " + p), 0);
    EXPECT_EQ(
        doBanco("SELECT COUNT(*) || '/' || MAX(ID_APURACAO_ICMS_ITEM) FROM OBRIX_FIS.APURACAO_ICMS_ITEM")
            .asString(),
        "1/904");
    EXPECT_EQ(conta("OBRIX_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = " + p), 0);
    EXPECT_EQ(conta("OBRIX_FIS.APURACAO_ICMS_ST") + conta("OBRIX_FIS.APURACAO_ICMS_ST_ITEM"), 0);
    EXPECT_EQ(conta("OBRIX_FIS.APURACAO_DIFAL") + conta("OBRIX_FIS.APURACAO_DIFAL_ITEM"), 0);
    EXPECT_EQ(doBanco("SELECT SUM(SEQUENCIAL_TITULO_PAGAR) FROM OBRIX_FIN.TITULO_PAGAR").asInt64(), 3);
    EXPECT_EQ(doBanco("SELECT SUM(ID_CUSTO_TITULO_PAGAR) FROM OBRIX_FIN.CUSTO_TITULO_PAGAR").asInt64(), 3);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

} // namespace
