// Partial assessments: the list of the detail window with its record rules (each refusal, the
// link row, the deletion with everything that belongs to a partial), and the partial window's
// calculation on a small database with documents on both halves of the month.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHeaderView>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assessment/f_ajustes_lista.h"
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
#include "tests/support/geometria.h"
#include "tests/support/janela_teste.h"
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

class Parcial : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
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
        erpdb::journal::clear();
    }
    void TearDown() override {
        erpdb::clearPackageFailures();
        if (lista) lista->free();
        JanelaTeste::TearDown();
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
    void naParcial(TF_ApuracaoIcmsIPIDetalhe&, SpeedButton* botao,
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
    // The items' taxes worked out by hand.
    struct Impostos {
        double icms, st, ipi, fcp;
    };
    // 10 x 50,00 = 500,00: ICMS 18 % 90,00; ST base 500,00 + 40 % = 700,00, 18 % = 126,00 less 90,00.
    const Impostos st{.icms = 90.00, .st = 36.00, .ipi = 0, .fcp = 0};
    // 2 x 1.500,00 = 3.000,00: ICMS 12 % 360,00; IPI 10 % 300,00.
    const Impostos venda{.icms = 360.00, .st = 0, .ipi = 300.00, .fcp = 0};
    // 800,00 to a consumer of BA: ICMS 7 % 56,00; FCP 2 % 16,00 (the DIFAL, 13,5 %, is 108,00).
    const Impostos difal{.icms = 56.00, .st = 0, .ipi = 0, .fcp = 16.00};
    TF_ApuracaoIcmsIPI* lista = nullptr;
    int a = 0;
    std::int64_t nov = 0;
};

TEST_F(Parcial, StatementsTranslate) {
    obxtest::expectCatalogTranslates(parcialSql(), f.connection());
    obxtest::expectPeriodBoundsOneWay(parcialSql());
}

// A calculated partial's figures in the list, every one of the twelve columns side by side with
// its caption whole where the window is as wide as the columns (1280 pixels).
TEST_F(Parcial, TheListShowsACalculatedPartialsFiguresInColumnsThatShowWhole) {
    const auto p = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    f.connection().execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS SET DATA_INICIAL = DATE '2024-11-16', VALOR_SAIDA = 1039977.85,"
        " TOTAL_DEBITO = 1040695.68, VALOR_ENTRADA = 123856.51, TOTAL_CREDITO = 128002.22,"
        " SALDO_DEVEDOR = 912693.46, DEDUCAO = 0, IMPOSTO_RECOLHER = 912693.46, DATA_APURACAO = SYSDATE"
        " WHERE ID_APURACAO_ICMS = " +
        std::to_string(p));
    f.connection().execute("INSERT INTO OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS (ID_RELACIONAMENTO_APURACAO,"
                           " ID_APURACAO_ICMS_PRINCIPAL, ID_APURACAO_ICMS_PARCIAL) VALUES (1, " +
                           std::to_string(nov) + ", " + std::to_string(p) + ")");
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        d.setState(WindowState::Normal);
        d.resize(1280, 800);
        application().processMessages();
        DBGrid* g = d.cxGridApuracaoParcial;
        EXPECT_TRUE(testsupport::DentroDoPai(g));
        ASSERT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->textAt(1, g->columnByField("LISTA_VALOR_SAIDA")), "1.039.977,85");
        EXPECT_EQ(g->textAt(1, g->columnByField("LISTA_IMPOSTO_RECOLHER")), "912.693,46");
        EXPECT_EQ(g->footerText(g->columnByField("LISTA_SALDO_DEVEDOR")), "912.693,46");
        EXPECT_EQ(g->textAt(1, g->columnByField("DATA_INICIAL")), "16/11/2024");
        const auto colunas = g->visibleColumns();
        ASSERT_EQ(colunas.size(), 12u);
        for (GridColumn* c : colunas)
            EXPECT_TRUE(testsupport::ColunaVisivel(g, c));
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// A calculated partial on an office screen (1366 x 768): the window with its title bar fits the
// screen's height, every control lies whole inside its group and tab, and the states' obligation
// lists drop down 500 pixels wide, room for the obligations' long descriptions.
TEST_F(Parcial, TheWindowFitsAnOfficeScreenAndTheStatesObligationListsDropDownWide) {
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        EXPECT_TRUE(novaParcial(d, dia(2024, 11, 16), dia(2024, 11, 30)).empty());
    });
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        naParcial(d, d.B_ModificaApuracaoParcial, [&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& j) {
            // Calculated, then refused for want of its payment data: the states' rows are there.
            try {
                j.btnApurar->click();
            } catch (const std::exception&) {
            }
            application().processMessages();
            constexpr int kBarraDeTitulo = 31;
            EXPECT_LE(j.height() + kBarraDeTitulo, 768);
            for (PageControl* paginas : {j.cxPageControl1})
                for (TabSheet* aba : {j.TabICMSST, j.TabDIFAL}) {
                    paginas->setActivePage(aba);
                    application().processMessages();
                    for (QWidget* w : j.findChildren<QWidget*>()) {
                        if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
                            continue;
                        EXPECT_TRUE(testsupport::DentroDoPai(w));
                        EXPECT_LE(w->mapTo(&j, QPoint(0, w->height())).y(), j.height())
                            << w->objectName().toStdString();
                    }
                }
            ASSERT_GE(j.Q_ResumoIcmsST.recordCount(), 1);
            ASSERT_GE(j.Q_ResumoDIFAL.recordCount(), 1);
            for (DBComboBox* c : {j.rcbCodigoObrigacaoSt, j.cmbCodigoObrigadoDIFAL})
                EXPECT_GE(c->view()->minimumWidth(), 500) << c->objectName().toStdString();
        });
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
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
        // Never calculated: no amount shown (its stored zeros are no figures), nothing in the footer.
        for (const char* campo : {"VALOR_SAIDA", "TOTAL_DEBITO", "VALOR_ENTRADA", "TOTAL_CREDITO",
                                  "SALDO_DEVEDOR", "DEDUCAO", "IMPOSTO_RECOLHER"}) {
            SCOPED_TRACE(campo);
            auto* coluna =
                d.cxGridApuracaoParcial->columnByName("cxGridApuracaoParcial" + std::string(campo));
            ASSERT_NE(coluna, nullptr);
            EXPECT_EQ(d.cxGridApuracaoParcial->textAt(1, coluna), "");
            EXPECT_EQ(d.cxGridApuracaoParcial->textAt(2, coluna), "");
        }

        // A revenue code not of the state's form refuses the save, naming its field.
        d.Q_ApuracaoParcial.last();
        const std::string recusa =
            "O Código Receita \"ICMS 46\" não é um código de receita: informe os dígitos do código e, se "
            "houver, o dígito verificador depois de um hífen (ex.: 046-2 ou 100102).";
        const auto antes = dialogs_->shown().size();
        dialogs_->answer(mrOk, recusa);
        dialogs_->answer(mrNo, "Dados alterados. Deseja gravar o registro?");
        naParcial(d, d.B_ModificaApuracaoParcial, [&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& p) {
            p.parcial().fieldByName("CODIGO_RECEITA_EFD").setValue(Variant(std::string("ICMS 46")));
            try {
                p.B_Grava->click();
            } catch (const platform::Abort&) {
            }
        });
        ASSERT_GT(dialogs_->shown().size(), antes);
        EXPECT_EQ(dialogs_->shown()[antes].text, recusa);
        EXPECT_EQ(conta("OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_RECEITA_EFD = 'ICMS 46'"), 0);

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
    // The save wrote the row's own amounts back, never the list's blanks.
    EXPECT_EQ(conta("OBRIX_FIS.APURACAO_ICMS A, OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE "
                    "R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS AND A.TOTAL_DEBITO = 0 AND "
                    "A.VALOR_SAIDA = 0 AND A.IMPOSTO_RECOLHER = 0"),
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

TEST_F(Parcial, CalculatingAPartialRunsItsStepsChecksThePaymentDataAndWritesItsTotals) {
    auto& c = f.connection();
    c.execute(
        "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO, DESCRICAO)"
        " VALUES (1, '000', 'ICMS a recolher')");
    c.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (9, "
              "'Dedução', 'E', 0)");
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        EXPECT_TRUE(novaParcial(d, dia(2024, 11, 16), dia(2024, 11, 30)).empty());
    });
    const std::int64_t parcial =
        doBanco("SELECT MAX(ID_APURACAO_ICMS_PARCIAL) FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS").asInt64();
    const std::string p = std::to_string(parcial);
    // The second half's documents only.
    const double debito = moeda(st.icms + venda.icms + difal.icms);
    std::vector<std::string> falhas;
    auto apura = [&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& j) {
        try {
            j.btnApurar->click();
            falhas.push_back("");
        } catch (const std::exception& e) {
            falhas.push_back(e.what());
        }
    };
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        ASSERT_EQ(d.Q_ApuracaoParcial.recordCount(), 1);
        naParcial(d, d.B_ModificaApuracaoParcial, [&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& j) {
            EXPECT_TRUE(j.btnApurar->isEnabled());
            apura(j);
            // Committed before the check refused: the principal stamped by its steps, the partial
            // by its own, their rows written.
            EXPECT_FALSE(c.inTransaction());
            EXPECT_EQ(j.parcial().state(), DataSetState::Edit);
            EXPECT_FALSE(
                doBanco("SELECT DATA_APURACAO FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                        std::to_string(nov))
                    .isNull());
            EXPECT_EQ(
                doBanco("SELECT USUARIO_APURACAO FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + p)
                    .asString(),
                "FISCAL");
            auto* edt = j.find<DBEdit>("edtVALOR_IMPOSTO_ICMS_DEBITO");
            ASSERT_NE(edt, nullptr);
            EXPECT_EQ(edt->text(), platform::formatFloat("#,0.00", debito));
            EXPECT_DOUBLE_EQ(
                doBanco("SELECT VALOR_SAIDA FROM OBRIX_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = " + p)
                    .asFloat(),
                moeda(venda.ipi));
            auto* uf = j.dcgICMSST->columnByField("UF");
            auto* recolher = j.dcgICMSST->columnByField("IMPOSTO_RECOLHER_ICMS");
            ASSERT_TRUE(uf && recolher);
            ASSERT_EQ(j.Q_ResumoIcmsST.recordCount(), 1);
            EXPECT_EQ(j.dcgICMSST->textAt(1, uf), "RJ");
            EXPECT_EQ(j.dcgICMSST->textAt(1, recolher), platform::formatFloat("#,0.00", moeda(st.st)));
            EXPECT_EQ(j.Q_ResumoDIFAL.recordCount(), 2); // DIFAL and FCP of BA
            // The state's figures beside the list, every caption whole, the payment data below them,
            // all inside the tab (no column of figures to scroll to).
            j.cxPageControl1->setActivePage(j.TabICMSST);
            application().processMessages();
            auto* devedor = j.find<DBEdit>("dbedcgICMSSTSALDO_DEVEDOR_ICMS");
            ASSERT_NE(devedor, nullptr);
            EXPECT_EQ(devedor->text(), platform::formatFloat("#,0.00", moeda(st.st)));
            EXPECT_EQ(j.find<DBEdit>("dbedcgICMSSTIMPOSTO_RECOLHER_ICMS")->text(), devedor->text());
            EXPECT_EQ(j.find<DBEdit>("dbedcgICMSSTDEDUCAO_ICMS")->text(), "0,00");
            for (QWidget* w : j.pnlICMSST->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!w->isVisible()) continue;
                SCOPED_TRACE(w->objectName().toStdString());
                EXPECT_TRUE(testsupport::DentroDoPai(w));
                if (auto* l = qobject_cast<Label*>(w)) {
                    EXPECT_TRUE(testsupport::CaptionCabe(l));
                }
            }
            for (GridColumn* coluna : j.dcgICMSST->visibleColumns())
                EXPECT_TRUE(testsupport::ColunaVisivel(j.dcgICMSST, coluna));
            EXPECT_TRUE(testsupport::DentroDoPai(j.ddeDataVencimentoST));
            // DIFAL: the state, its kind and its tax to pay, each cell's text whole.
            j.cxPageControl1->setActivePage(j.TabDIFAL);
            application().processMessages();
            ASSERT_EQ(j.dcgDIFAL->rowCount(), 2);
            for (GridColumn* coluna : j.dcgDIFAL->visibleColumns()) {
                EXPECT_TRUE(testsupport::ColunaVisivel(j.dcgDIFAL, coluna));
                for (int linha = 1; linha <= 2; ++linha)
                    EXPECT_LE(testsupport::larguraTexto(j.dcgDIFAL, j.dcgDIFAL->textAt(linha, coluna)) + 6,
                              j.dcgDIFAL->view()->horizontalHeader()->sectionSize(coluna->index()))
                        << coluna->caption() << " " << j.dcgDIFAL->textAt(linha, coluna);
            }
            EXPECT_LE(j.cxPageControl1->geometry().bottom(), j.cxPageControl1->parentWidget()->height());

            // The payment data, given one tax after the other: each click recalculates and checks again.
            auto& r = j.parcial();
            r.fieldByName("ID_TABELA_OBRIGACAO_ICMS").setValue(Variant(1));
            r.fieldByName("CODIGO_RECEITA_EFD").setValue(Variant("046-2"));
            r.fieldByName("DATA_VENCIMENTO_RECOLHER").setValue(Variant(dia(2024, 12, 20)));
            apura(j);
            // A deduction on the state's ST lowers its tax to pay in this window as in the detail window.
            c.execute(
                "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST,"
                " ID_HISTORICO_ICMS, VALOR) SELECT 501, ID_APURACAO_ICMS_ST, 9, 1.5 FROM "
                "OBRIX_FIS.APURACAO_ICMS_ST"
                " WHERE ID_APURACAO_ICMS = " +
                p);
            j.Q_ResumoIcmsST.fieldByName("ID_TABELA_OBRIGACAO_ICMS").setValue(Variant("1"));
            j.Q_ResumoIcmsST.fieldByName("CODIGO_RECEITA_EFD").setValue(Variant("063-2"));
            j.Q_ResumoIcmsST.fieldByName("DATA_VENCIMENTO_RECOLHER").setValue(Variant(dia(2024, 12, 9)));
            apura(j);
            for (j.Q_ResumoDIFAL.first(); !j.Q_ResumoDIFAL.eof(); j.Q_ResumoDIFAL.next()) {
                if (j.Q_ResumoDIFAL.fieldByName("ORIGEM").asString() != "D") continue;
                j.Q_ResumoDIFAL.edit();
                j.Q_ResumoDIFAL.fieldByName("ID_TABELA_OBRIGACAO_ICMS").setValue(Variant("1"));
                j.Q_ResumoDIFAL.fieldByName("CODIGO_RECEITA_EFD").setValue(Variant("0100"));
                j.Q_ResumoDIFAL.fieldByName("DATA_VENCIMENTO_RECOLHER").setValue(Variant(dia(2024, 12, 15)));
                j.Q_ResumoDIFAL.post();
            }
            apura(j);
            c.execute("UPDATE OBRIX_FIS.APURACAO_DIFAL SET ID_TABELA_OBRIGACAO_ICMS = 1, CODIGO_RECEITA_EFD "
                      "= '0200',"
                      " DATA_VENCIMENTO_RECOLHER = DATA_FINAL + 15 WHERE ORIGEM = 'F'");
            j.AtualizaResumosParcial();
            apura(j);
            EXPECT_EQ(j.dcgICMSST->textAt(1, recolher), platform::formatFloat("#,0.00", moeda(st.st) - 1.5));
        });
    });
    EXPECT_EQ(falhas, (std::vector<std::string>{
                          "Operação não permitida! Por favor informe o Código Obrigação para o ICMS Próprio.",
                          "Operação não permitida! Por favor informe o Código Obrigação para o ICMS ST (RJ).",
                          "Operação não permitida! Por favor informe o Código Obrigação para o DIFAL (BA).",
                          "Operação não permitida! Por favor informe o Código Obrigação para o FCP (BA).",
                          "",
                      }));
    // Steps per click: the principal's FEEF, FUNDEINFRA and own operations for the partial, then
    // the partial's ST and DIFAL; never FUNDERSUL.
    const std::vector<std::string> umaVez{kFeef, kFundeinfra, kIcms, kSt, kDifal};
    const auto todos = passos();
    ASSERT_EQ(todos.size(), 5 * umaVez.size());
    EXPECT_EQ(std::vector<std::string>(todos.begin(), todos.begin() + 5), umaVez);
    const auto icms = erpdb::journal::callsOf(kIcms).at(0).args;
    EXPECT_EQ(icms.at(0).asInt64(), a);
    EXPECT_EQ(icms.at(1).asDateTime(), dia(2024, 11, 16));
    EXPECT_EQ(icms.at(2).asDateTime(), dia(2024, 11, 30));
    EXPECT_EQ(icms.at(3).asInt64(), nov);
    EXPECT_EQ(icms.at(4).asInt64(), parcial);
    EXPECT_EQ(erpdb::journal::callsOf(kSt).at(0).args.at(0).asInt64(), parcial);
    // An empty ICMS due date: FUNDEINFRA falls due today; then the partial's own date.
    const auto fundeinfra = erpdb::journal::callsOf(kFundeinfra);
    EXPECT_EQ(fundeinfra.at(0).args.at(5).asDateTime(),
              DateTime::fromJulian(std::floor(DateTime::now().julian())));
    EXPECT_EQ(fundeinfra.at(1).args.at(5).asDateTime(), dia(2024, 12, 20));

    // The totals of the last click: the partial's row, its ST and DIFAL rows (codes as text).
    EXPECT_DOUBLE_EQ(
        doBanco("SELECT TOTAL_DEBITO FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + p).asFloat(),
        debito);
    EXPECT_DOUBLE_EQ(
        doBanco("SELECT IMPOSTO_RECOLHER FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = " + p)
            .asFloat(),
        moeda(st.st) - 1.5);
    EXPECT_EQ(
        doBanco("SELECT CODIGO_RECEITA_EFD FROM OBRIX_FIS.APURACAO_DIFAL WHERE ORIGEM = 'D'").asString(),
        "0100");
    EXPECT_DOUBLE_EQ(
        doBanco("SELECT IMPOSTO_RECOLHER FROM OBRIX_FIS.APURACAO_DIFAL WHERE ORIGEM = 'F'").asFloat(),
        moeda(difal.fcp));
    // The principal's list of partials shows what the partial's summary showed.
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        auto* coluna = d.cxGridApuracaoParcial->columnByName("cxGridApuracaoParcialTOTAL_DEBITO");
        ASSERT_NE(coluna, nullptr);
        EXPECT_EQ(d.cxGridApuracaoParcial->textAt(1, coluna), platform::formatFloat("#,0.00", debito));
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Parcial, APartialBringsForwardTheBalanceOfTheAssessmentJustBeforeIt) {
    const std::int64_t out = f.assessment({.empresa = a, .ano = 2024, .mes = 10});
    f.connection().execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS SET SALDO_CREDOR_TRANSPORTAR = 50 WHERE ID_APURACAO_ICMS = " +
        std::to_string(out));
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        EXPECT_TRUE(novaParcial(d, dia(2024, 11, 1), dia(2024, 11, 15)).empty());
        EXPECT_TRUE(novaParcial(d, dia(2024, 11, 16), dia(2024, 11, 30)).empty());
    });
    // The first half carries 123,45; the principal itself (which starts before the second half) does not
    // count.
    f.connection().execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS SET SALDO_CREDOR_TRANSPORTAR = 123.45 WHERE DATA_FINAL = "
        "TO_DATE('15/11/2024', 'DD/MM/YYYY')");
    f.connection().execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS SET SALDO_CREDOR_TRANSPORTAR = 999 WHERE ID_APURACAO_ICMS = " +
        std::to_string(nov));
    std::vector<std::string> saldos;
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d) {
        ASSERT_EQ(d.Q_ApuracaoParcial.recordCount(), 2);
        for (d.Q_ApuracaoParcial.first(); !d.Q_ApuracaoParcial.eof(); d.Q_ApuracaoParcial.next())
            naParcial(d, d.B_ModificaApuracaoParcial, [&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& j) {
                saldos.push_back(j.find<DBEdit>("edtSALDO_CREDOR_ICMS")->text());
                // "Detalhes" opens the partial's own lines of that figure.
                whenModalShown([&](Form& janela) {
                    auto& linhas = static_cast<TF_ApuracaoICMSCadHistorico&>(janela);
                    EXPECT_EQ(linhas.vIdApuracao, j.parcial().fieldByName("ID_APURACAO_ICMS").asInt64());
                    EXPECT_TRUE(linhas.vParcial);
                    EXPECT_EQ(linhas.vDetalhe, "Deduções - ICMS");
                    janela.close();
                });
                j.find<Label>("Label10")->onClick();
            });
    });
    EXPECT_EQ(saldos, (std::vector<std::string>{"50,00", "123,45"}));
    EXPECT_TRUE(erros.empty()) << erros.front();
}

} // namespace
