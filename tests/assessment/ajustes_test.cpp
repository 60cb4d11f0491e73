// The adjustment lines of an assessment: which tax and group a caption names, the refund table,
// the free texts that go into the files, the statements of the catalog, and the list, the line
// editor and the documents editor on a small database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "assessment/ajustes_dados.h"
#include "assessment/f_ajustes_documentos.h"
#include "assessment/f_ajustes_editor.h"
#include "assessment/f_ajustes_lista.h"
#include "erpdb/fixture.h"
#include "platform/core/errors.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "tests/support/geometria.h"
#include "tests/support/janela_teste.h"
#include "tests/support/sqlcatalog_check.h"

using namespace platform::ui;
using assessment::TributoAjuste;
using platform::Variant;

namespace {

// A click as the user's: an error or a refusal ends at the application, not in the test.
template <class B> void clica(B* botao) {
    dispatch(botao, [botao] { botao->click(); });
}

// Each character as a key the user presses in the control.
void teclas(QWidget* controle, const std::string& texto) {
    for (char ch : texto) {
        QKeyEvent ev(QEvent::KeyPress, QChar(ch).toUpper().unicode(), Qt::NoModifier, QString(QChar(ch)));
        QApplication::sendEvent(controle, &ev);
    }
}

// Typed into a control of the window, as the user types and leaves it.
template <class E> void digita(Form& janela, E* controle, const std::string& texto) {
    janela.setActiveControl(controle);
    controle->setText(texto);
    // Leaving runs the control's exit; a refusal there ends at the application.
    dispatch(&janela, [&janela] { janela.setActiveControl(nullptr); });
}

TEST(AjustesRegras, TheCaptionNamesTheTaxAndTheGroup) {
    const struct {
        const char* tipo;
        TributoAjuste tributo;
    } tributos[] = {{"ICMS", TributoAjuste::ICMS}, {"ipi", TributoAjuste::IPI},
                    {"ST", TributoAjuste::ST},     {"DIFAL", TributoAjuste::DIFAL},
                    {"FCP", TributoAjuste::FCP},   {"ICMS ST", TributoAjuste::ICMS}};
    for (const auto& t : tributos)
        EXPECT_EQ(assessment::TributoDoTipo(t.tipo), t.tributo) << t.tipo;
    try {
        assessment::TributoDoTipo("ISS");
        ADD_FAILURE() << "ISS names no tax";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(),
                     "Os Tipos de Apuração só podem ser :\"ICMS,ST,IPI,DIFAL\". Por favor verifique!");
    }
    const struct {
        const char* detalhe;
        const char* tipo;
        int estorno, extra;
    } grupos[] = {
        {"Outros Débitos - ICMS", "D", 0, 0},
        {"Estorno de Créditos - IPI", "C", 1, 0},
        {"Outros Créditos - ICMS IPI", "C", 0, 0},
        {"Estorno de Débitos - DIFAL", "D", 1, 0},
        {"Deduções - ICMS ST", "E", 0, 0},
        {"Valores recolhidos ou a recolher extra-apuração - ICMS", "D", 0, 1},
        // The first phrase of the table decides.
        {"Estorno de Débitos e Outros Débitos - ICMS", "D", 0, 0},
    };
    for (const auto& g : grupos) {
        const auto r = assessment::GrupoDoDetalhe(g.detalhe);
        EXPECT_EQ(r.tipo, g.tipo) << g.detalhe;
        EXPECT_EQ(r.estorno, g.estorno) << g.detalhe;
        EXPECT_EQ(r.extraApuracao, g.extra) << g.detalhe;
    }
}

TEST(AjustesRegras, RefundTableBySubitemAndFreeTextForTheFiles) {
    const struct {
        double subitem;
        const char* tabela;
    } casos[] = {{218, "Q25"},  {730, "Q25"}, {210, "Q26"}, {701, "Q27"},  {702, "Q27"}, {745, "Q28"},
                 {222, ""},     {0, ""},      {703, ""}, // stored whole, as the GIA reads them
                 {2.18, "Q25"}, {7.3, "Q25"}, {2.1, "Q26"}, {7.45, "Q28"}, {2.22, ""},   {7.03, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(assessment::TabelaRessarcimento(c.subitem), c.tabela) << c.subitem;

    const struct {
        const char* texto;
        const char* arquivo;
        bool trocou;
    } textos[] = {{"Linha única", "Linha única", false},
                  {"Primeira\r\nSegunda", "Primeira Segunda", true},
                  {"a\nb\rc", "a b c", true},
                  {"Processo 12|2024", "Processo 12 2024", true}};
    for (const auto& t : textos) {
        bool trocou = false;
        EXPECT_EQ(assessment::TextoParaArquivo(t.texto, trocou), t.arquivo) << t.texto;
        EXPECT_EQ(trocou, t.trocou) << t.texto;
    }
    EXPECT_EQ(assessment::MensagemSomaItens(100.01, 100),
              "A Soma dos Itens (R$100,01) Não pode ser maior do que o Valor do Ajuste (R$100,00)");
}

TEST(AjustesRegras, EveryStatementTranslates) {
    erpdb::Fixture f;
    obxtest::expectCatalogTranslates(ajustesSql(), f.connection());
    obxtest::expectPeriodBoundsOneWay(ajustesSql());
}

class Ajustes : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        empresa = f.company({.razaoSocial = "Alfa Matriz"});
        id = f.assessment({.empresa = empresa, .ano = 2024, .mes = 11});
        for (const char* h :
             {"(1, 'Outros débitos', 'D', 0, 0, 2)", "(2, 'Estorno de créditos', 'C', 1, 0, 3)",
              "(3, 'Outros créditos', 'C', 0, 0, 6)", "(4, 'Estorno de débitos', 'D', 1, 0, 7)",
              "(5, 'Deduções', 'E', 0, 0, 14)", "(9, 'Débitos especiais', 'D', 0, 1, 2)",
              "(10, 'Deduções especiais', 'E', 0, 1, 14)", "(901, 'Ressarcimento ST', 'C', 0, 0, 704)"})
            executa(std::string(
                        "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, "
                        "EXTRA_APURACAO, CODIGO_SUBITEM) VALUES ") +
                    h);
        for (const char* h : {"(1, 'Outros débitos IPI', 'D', 0)", "(2, 'Estorno de créditos IPI', 'C', 1)"})
            executa(std::string("INSERT INTO OBRIX_FIS.HISTORICO_IPI (ID_HISTORICO_IPI, DESCRICAO, TIPO, "
                                "ESTORNO) VALUES ") +
                    h);
        executa("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF) VALUES "
                "(70, " +
                std::to_string(id) + ", 'RJ')");
        executa("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF) "
                "VALUES (80, " +
                std::to_string(id) + ", 'D', 'BA')");
    }
    void TearDown() override {
        for (auto* l : listas)
            l->free();
        JanelaTeste::TearDown();
    }
    void executa(const std::string& sql) { f.connection().execute(sql); }
    Variant valor(const std::string& sql) { return f.connection().selectValue(sql); }
    TF_ApuracaoICMSCadHistorico* abre(const std::string& tipo, const std::string& detalhe,
                                      std::int64_t chave) {
        auto* l = Form::create<TF_ApuracaoICMSCadHistorico>(nullptr, tipo, detalhe, empresa, chave, false);
        listas.push_back(l);
        F_ApuracaoICMSCadHistorico = l;
        l->show();
        application().processMessages();
        return l;
    }
    // A new line typed into the editor and saved.
    void novaLinha(TF_ApuracaoICMSCadHistorico* l, const std::string& codigo, const std::string& valorLinha,
                   const std::string& observacao = "Ajuste do período",
                   const std::string& ajuste = "SP000207") {
        whenModalShown([=](Form& janela) {
            auto& e = static_cast<TF_ApuracaoICMSInserirCadHistorico&>(janela);
            e.edt_Codigo->setText(codigo);
            e.setActiveControl(e.edt_Observacao);
            e.edt_Observacao->setText(observacao);
            e.setActiveControl(e.edt_Valor);
            e.edt_Valor->setText(valorLinha);
            if (e.edtCodAjuste->isVisible()) {
                e.setActiveControl(e.edtCodAjuste);
                e.edtCodAjuste->setText(ajuste);
            }
            e.setActiveControl(nullptr);
            clica(e.B_Grava);
        });
        clica(l->B_Novo);
        application().processMessages();
    }
    std::vector<std::string> valoresMostrados(TF_ApuracaoICMSCadHistorico* l) {
        std::vector<std::string> v;
        auto* coluna = l->dbgrid_Pricipal->columnByField("VALOR");
        for (int r = 1; r <= l->dbgrid_Pricipal->rowCount(); ++r)
            v.push_back(l->dbgrid_Pricipal->textAt(r, coluna));
        return v;
    }
    std::vector<TF_ApuracaoICMSCadHistorico*> listas;
    int empresa = 0;
    std::int64_t id = 0;
};

TEST_F(Ajustes, CreationRefusesWhatCannotBeListed) {
    const struct {
        const char* tipo;
        const char* detalhe;
        std::int64_t empresa, chave;
        const char* mensagem;
    } casos[] = {
        {"", "Outros Débitos - ICMS", 1, 1, "Campos não foram preenchidos.(Tipo)"},
        {"ICMS", "", 1, 1, "Campos não foram preenchidos.(Detalhe)"},
        {"ICMS", "Outros Débitos - ICMS", 0, 1, "Código da empresa é obrigatório"},
        {"ICMS", "Outros Débitos - ICMS", 1, 0, "Id da Apuração é obrigatório"},
        {"ISS", "Outros Débitos - ISS", 1, 1,
         "Os Tipos de Apuração só podem ser :\"ICMS,ST,IPI,DIFAL\". Por favor verifique!"},
    };
    for (const auto& c : casos) {
        try {
            auto* l = Form::create<TF_ApuracaoICMSCadHistorico>(nullptr, c.tipo, c.detalhe, c.empresa,
                                                                c.chave, false);
            l->free();
            ADD_FAILURE() << c.mensagem;
        } catch (const platform::Error& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
}

TEST_F(Ajustes, ALineOfEachTaxAndGroupIsSavedUnderItsParentAndListedOnlyInItsGroup) {
    const struct {
        const char* tipo;
        const char* detalhe;
        std::int64_t chave;
        const char* codigo;
        const char* tabela;
        const char* pai;
        const char* ajuste; // the adjustment code names its tax (third character)
    } casos[] = {
        {"ICMS", "Outros Débitos - ICMS", 0, "1", "APURACAO_ICMS_ITEM", "ID_APURACAO_ICMS", "SP000207"},
        {"ICMS", "Estorno de Créditos - ICMS", 0, "2", "APURACAO_ICMS_ITEM", "ID_APURACAO_ICMS", "SP010207"},
        {"ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS", 0, "9", "APURACAO_ICMS_ITEM",
         "ID_APURACAO_ICMS", "SP050207"},
        {"IPI", "Estorno de Créditos - IPI", 0, "2", "APURACAO_IPI_ITEM", "ID_APURACAO_IPI", ""},
        {"ST", "Estorno de Débitos - ICMS ST", 70, "4", "APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST",
         "SP130207"},
        {"DIFAL", "Deduções - DIFAL", 80, "5", "APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL", "SP240207"},
        {"FCP", "Outros Créditos - FCP", 80, "3", "APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL", "SP320207"},
    };
    int centavos = 0;
    for (const auto& c : casos) {
        const std::int64_t chave = c.chave ? c.chave : id;
        auto* l = abre(c.tipo, c.detalhe, chave);
        EXPECT_EQ(l->caption(), std::string("Detalhes ") + c.detalhe);
        const std::string mostrado = "150," + std::to_string(++centavos + 10);
        novaLinha(l, c.codigo, mostrado, "Ajuste do período", c.ajuste);
        EXPECT_EQ(valoresMostrados(l), std::vector<std::string>{mostrado}) << c.detalhe;
        EXPECT_EQ(valor(std::string("SELECT COUNT(*) FROM OBRIX_FIS.") + c.tabela + " WHERE VALOR = 150." +
                        std::to_string(centavos + 10) + " AND " + c.pai + " = " + std::to_string(chave))
                      .asInteger(),
                  1)
            << c.detalhe;
        // The other groups of the same tax do not show it.
        if (std::string(c.detalhe).rfind("Outros Débitos", 0) == 0) continue;
        for (const std::string& v :
             valoresMostrados(abre(c.tipo, std::string("Outros Débitos - ") + c.tipo, chave)))
            EXPECT_NE(v, mostrado) << c.detalhe;
    }
    EXPECT_EQ(valor("SELECT ORIGEM FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_HISTORICO_ICMS = 1").asString(),
              "M");
    EXPECT_EQ(valor("SELECT ID_APURACAO_ICMS FROM OBRIX_FIS.APURACAO_ICMS_ST_ITEM").asInt64(), id);
    EXPECT_EQ(valor("SELECT CODIGO_AJUSTE FROM OBRIX_FIS.APURACAO_DIFAL_ITEM WHERE ID_HISTORICO_ICMS = 5")
                  .asString(),
              "SP240207");
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Ajustes, AClosedPeriodRefusesEveryChangeOfEachTax) {
    executa("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
            "ID_HISTORICO_ICMS, VALOR)"
            " VALUES (500, " +
            std::to_string(id) + ", 1, 10)");
    executa("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
            "ID_APURACAO_ICMS, ID_HISTORICO_ICMS, VALOR) VALUES (501, 70, " +
            std::to_string(id) + ", 1, 10)");
    // A closing user alone closes the period: the assessment's one closed test.
    executa("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'FISCAL'");
    for (const auto& [tipo, chave] :
         {std::pair<std::string, std::int64_t>{"ICMS", id}, {"ST", 70}, {"DIFAL", 80}}) {
        auto* l = abre(tipo, "Outros Débitos - " + tipo, chave);
        for (SpeedButton* b : {l->B_Novo, l->B_Altera, l->B_Exclui}) {
            if (!b->isEnabled()) continue;
            dialogs_->answer(mrOk, "Apuração já está fechada.");
            clica(b);
            application().processMessages();
            ASSERT_NE(dialogs_->last(), nullptr);
            EXPECT_EQ(dialogs_->last()->caption, "Informação");
        }
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ITEM").asInteger(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ST_ITEM").asInteger(), 1);
    // Reopened, the same list adds a line.
    executa("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = NULL");
    auto* l = abre("ICMS", "Outros Débitos - ICMS", id);
    novaLinha(l, "1", "5");
    auto mostrados = valoresMostrados(l);
    std::sort(mostrados.begin(), mostrados.end());
    EXPECT_EQ(mostrados, (std::vector<std::string>{"10,00", "5,00"}));
}

// A state's DIFAL or FCP line of no amount or a negative one, and an adjustment code out of the
// form of the table (or of another tax), are refused with their message; nothing is saved.
TEST_F(Ajustes, AnAmountOrACodeThatMakesNoSenseIsRefusedAndNothingIsSaved) {
    const struct {
        const char* tipo;
        const char* detalhe;
        std::int64_t chave;
        const char* codigo;
        const char* tabela;
        const char* valor;
        const char* ajuste;
        const char* mensagem;
    } casos[] = {
        {"DIFAL", "Deduções - DIFAL", 80, "5", "APURACAO_DIFAL_ITEM", "-555,55", "SP240207",
         "O Valor deve ser maior que zero."},
        {"DIFAL", "Deduções - DIFAL", 80, "5", "APURACAO_DIFAL_ITEM", "0", "SP240207",
         "O Valor deve ser maior que zero."},
        {"FCP", "Outros Créditos - FCP", 80, "3", "APURACAO_DIFAL_ITEM", "-555,55", "SP320207",
         "O Valor deve ser maior que zero."},
        {"FCP", "Outros Créditos - FCP", 80, "3", "APURACAO_DIFAL_ITEM", "0", "SP320207",
         "O Valor deve ser maior que zero."},
        {"ICMS", "Outros Débitos - ICMS", 0, "1", "APURACAO_ICMS_ITEM", "10", "XX000207", "sigla de uma UF"},
        {"ST", "Estorno de Débitos - ICMS ST", 70, "4", "APURACAO_ICMS_ST_ITEM", "10", "SP030207",
         "não é de ICMS ST"},
        {"DIFAL", "Deduções - DIFAL", 80, "5", "APURACAO_DIFAL_ITEM", "10", "SP24020", "8 caracteres"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.detalhe) + " " + c.valor + " " + c.ajuste);
        const std::string contagem = std::string("SELECT COUNT(*) FROM OBRIX_FIS.") + c.tabela;
        const auto antes = valor(contagem).asInteger();
        auto* l = abre(c.tipo, c.detalhe, c.chave ? c.chave : id);
        dialogs_->answer(mrOk, c.mensagem);
        whenModalShown([=](Form& janela) {
            auto& e = static_cast<TF_ApuracaoICMSInserirCadHistorico&>(janela);
            e.edt_Codigo->setText(c.codigo);
            e.setActiveControl(e.edt_Valor);
            e.edt_Valor->setText(c.valor);
            e.setActiveControl(e.edtCodAjuste);
            e.edtCodAjuste->setText(c.ajuste);
            e.setActiveControl(nullptr);
            clica(e.B_Grava);
            // Refused: the editor stays open with the line; the user gives up.
            dispatch(&e, [&e] {
                if (e.MainTable) e.MainTable->cancel();
                e.close();
            });
        });
        clica(l->B_Novo);
        application().processMessages();
        EXPECT_EQ(dialogs_->pending(), 0u);
        dialogs_->clearPending();
        EXPECT_EQ(valor(contagem).asInteger(), antes);
        EXPECT_TRUE(l->MainTable->isEmpty() || l->MainTable->recordCount() == antes);
    }
}

// A value beyond its column is named by the caption the user reads beside the edit, with the
// limit, and nothing is saved (the field itself has no display label).
TEST_F(Ajustes, AnAmountBeyondItsColumnIsNamedByTheEditsCaptionAndNothingIsSaved) {
    auto* l = abre("ICMS", "Outros Débitos - ICMS", id);
    whenModalShown([this](Form& janela) {
        auto& e = static_cast<TF_ApuracaoICMSInserirCadHistorico&>(janela);
        EXPECT_FALSE(e.MainTable->fieldByName("VALOR").hasDisplayLabel());
        e.edt_Codigo->setText("1");
        e.setActiveControl(e.edt_Valor);
        e.edt_Valor->setText("9999999999999,999");
        e.setActiveControl(e.edtCodAjuste);
        e.edtCodAjuste->setText("SP000207");
        e.setActiveControl(nullptr);
        clica(e.B_Grava);
        // Refused: the editor stays open; leaving it, the user gives the change up.
        EXPECT_TRUE(e.isVisible());
        dialogs_->answer(mrNo, "Deseja gravar");
        dispatch(&e, [&e] {
            if (e.MainTable) e.MainTable->cancel();
            e.close();
        });
    });
    clica(l->B_Novo);
    application().processMessages();
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros.front(), "O campo \"Valor\" aceita no máximo 9.999.999.999.999,99.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ITEM").asInteger(), 0);
}

TEST_F(Ajustes, TheObservationLosesLineBreaksAndSeparatorsWithAMessage) {
    auto* l = abre("ICMS", "Outros Débitos - ICMS", id);
    dialogs_->answer(mrOk, "O campo Observação vai para os arquivos fiscais");
    novaLinha(l, "1", "20", "Primeira linha\r\nsegunda | terceira");
    EXPECT_EQ(valor("SELECT OBSERVACAO FROM OBRIX_FIS.APURACAO_ICMS_ITEM").asString(),
              "Primeira linha segunda   terceira");
}

TEST_F(Ajustes, ARefundTakesTheTableOfASubitemStoredWithDecimalsAndAnotherIsRefusedAloud) {
    executa(
        "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, EXTRA_APURACAO,"
        " CODIGO_SUBITEM) VALUES (902, 'Ressarcimento Q25', 'C', 0, 0, 2.18)");
    executa(
        "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, EXTRA_APURACAO,"
        " CODIGO_SUBITEM) VALUES (903, 'Outro crédito', 'C', 0, 0, 2.22)");
    EXPECT_DOUBLE_EQ(
        valor("SELECT CODIGO_SUBITEM FROM OBRIX_FIS.HISTORICO_ICMS WHERE ID_HISTORICO_ICMS = 902").asFloat(),
        2.18);
    auto* l = abre("ICMS", "Outros Créditos - ICMS", id);
    whenModalShown([this](Form& janela) {
        auto& e = static_cast<TF_ApuracaoICMSInserirCadHistorico&>(janela);
        digita(e, e.edt_Codigo, "902");
        e.setActiveControl(e.edt_Valor);
        e.edt_Valor->setText("100");
        if (e.edtCodAjuste->isVisible()) {
            e.setActiveControl(e.edtCodAjuste);
            e.edtCodAjuste->setText("SP020718");
        }
        e.setActiveControl(nullptr);
        // Beside the fields, whole: the subitems of each refund table.
        QLabel* nota = e.lblNotaRessarcimento;
        EXPECT_TRUE(nota->isVisible());
        EXPECT_NE(nota->text().toStdString().find(
                      "Q25 (I.E., Valor): 2.18, 2.19, 7.04, 7.05, 7.06, 7.07, 7.29, 7.30"),
                  std::string::npos);
        EXPECT_NE(nota->text().toStdString().find("Q28 (Código Autorização, Valor): 2.20, 2.21, 2.23, 7.40"),
                  std::string::npos);
        const QRect precisa = nota->fontMetrics().boundingRect(
            QRect(0, 0, nota->width(), 1000), static_cast<int>(Qt::TextWordWrap), nota->text());
        EXPECT_LE(precisa.height(), nota->height());
        EXPECT_TRUE(testsupport::DentroDoPai(nota));
        EXPECT_LT(e.grdRessarcimento->geometry().bottom(), nota->geometry().top());
        clica(e.B_Adiciona);
        EXPECT_EQ(e.Tipo_Tabela, "Q25");
        EXPECT_EQ(e.Q_Ressarcimento.state(), platform::db::DataSetState::Insert);
        EXPECT_TRUE(e.edtIE->isEnabled());
        // The refund's invoice number holds six characters.
        EXPECT_EQ(e.edtNotaFiscal->maxLength(), 6);
        e.Q_Ressarcimento.cancel();
        // A subitem of no refund table says so and inserts nothing.
        digita(e, e.edt_Codigo, "903");
        dialogs_->answer(mrOk, "não admite ressarcimento");
        clica(e.B_Adiciona);
        EXPECT_EQ(dialogs_->last()->kind, MsgKind::Error);
        EXPECT_NE(e.Q_Ressarcimento.state(), platform::db::DataSetState::Insert);
        EXPECT_FALSE(e.edtIE->isEnabled());
        dialogs_->answer(mrNo, "Deseja gravar");
        clica(e.B_Sair);
    });
    clica(l->B_Novo);
    application().processMessages();
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Ajustes, TheExtraAssessmentGroupTakesOnlyItsDebitHistories) {
    auto* l = abre("ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS", id);
    // A deduction marked extra-assessment is offered by the choice list, but the code refuses it.
    whenModalShown([this](Form& janela) {
        auto& e = static_cast<TF_ApuracaoICMSInserirCadHistorico&>(janela);
        dialogs_->answer(mrOk, "Histórico não cadastrado.");
        digita(e, e.edt_Codigo, "10");
        EXPECT_EQ(dialogs_->last()->caption, "Advertência");
        EXPECT_EQ(e.txtDescricao->caption(), "");
        application().processMessages(); // the focus is back in the code
        EXPECT_EQ(e.activeControl(), e.edt_Codigo);
        digita(e, e.edt_Codigo, "9");
        EXPECT_EQ(e.txtDescricao->caption(), "Débitos especiais");
        dialogs_->answer(mrNo, "Deseja gravar"); // leave without saving
        clica(e.B_Sair);
    });
    clica(l->B_Novo);
    application().processMessages();
}

TEST_F(Ajustes, DeletingAPartialsLineDeletesWhatHangsFromItAndItsCopiesInThePrincipal) {
    const std::int64_t principal = f.assessment({.empresa = empresa, .ano = 2024, .mes = 12});
    executa("INSERT INTO OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS VALUES (1, " + std::to_string(principal) +
            ", " + std::to_string(id) + ")");
    executa("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
            "ID_HISTORICO_ICMS, VALOR)"
            " VALUES (600, " +
            std::to_string(id) + ", 1, 10)");
    executa("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
            "ID_HISTORICO_ICMS, VALOR,"
            " ID_APURACAO_ICMS_ITEM_PARCIAL) VALUES (601, " +
            std::to_string(principal) + ", 1, 10, 600)");
    executa("INSERT INTO OBRIX_FIS.HISTORICO_ICMS_DOC (ID_HISTORICO_ICMS_DOC, ID_APURACAO_ICMS_ITEM, "
            "NUMERO_DOCUMENTO)"
            " VALUES (1, 600, 123)");
    executa("INSERT INTO OBRIX_FIS.HISTORICO_ICMS_DOC_ITENS VALUES (1, 1, 1, 10)");
    executa("INSERT INTO OBRIX_FIS.HISTORICO_ICMS_INF_ADICIONAIS (ID_HIST_ICMS_ADICIONAIS, "
            "ID_APURACAO_ICMS_ITEM, "
            "DOCUMENTO_ARRECADACAO) VALUES (1, 600, 'DARE 1')");
    // In the principal the copy can be seen but not deleted.
    auto* p = abre("ICMS", "Outros Débitos - ICMS", principal);
    EXPECT_FALSE(p->B_Exclui->isEnabled());
    EXPECT_FALSE(p->Exclui1->isEnabled());
    // A second line with the same history is refused in the partial.
    auto* l = Form::create<TF_ApuracaoICMSCadHistorico>(nullptr, "ICMS", "Outros Débitos - ICMS", empresa, id,
                                                        true);
    listas.push_back(l);
    l->show();
    application().processMessages();
    dialogs_->answer(mrOk, "Já existe uma apuração parcial com esse Código do Histórico!, Código:1");
    dialogs_->answer(mrNo);
    whenModalShown([](Form& janela) {
        auto& e = static_cast<TF_ApuracaoICMSInserirCadHistorico&>(janela);
        e.edt_Codigo->setText("1");
        e.setActiveControl(e.edtCodAjuste);
        e.edtCodAjuste->setText("SP000207");
        e.setActiveControl(nullptr);
        clica(e.B_Grava);
        clica(e.B_Sair);
    });
    clica(l->B_Novo);
    application().processMessages();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ITEM").asInteger(), 2);
    // The partial's line goes with its document, materials, information and copy.
    dialogs_->answer(mrYes, "Deseja excluir registro?");
    clica(l->B_Exclui);
    application().processMessages();
    for (const char* t : {"APURACAO_ICMS_ITEM", "HISTORICO_ICMS_DOC", "HISTORICO_ICMS_DOC_ITENS",
                          "HISTORICO_ICMS_INF_ADICIONAIS"})
        EXPECT_EQ(valor(std::string("SELECT COUNT(*) FROM OBRIX_FIS.") + t).asInteger(), 0) << t;
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Ajustes, AnAutomaticLineAsksBeforeItGoes) {
    executa("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
            "ID_HISTORICO_ICMS, VALOR,"
            " AUTOMATICO) VALUES (700, " +
            std::to_string(id) + ", 1, 10, 1)");
    auto* l = abre("ICMS", "Outros Débitos - ICMS", id);
    dialogs_->answer(
        mrNo, "Este registro foi gerado automaticamente pelo processo de apuração. Confirma a exclusão?");
    clica(l->B_Exclui);
    application().processMessages();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ITEM").asInteger(), 1);
    dialogs_->answer(mrYes, "Confirma a exclusão?");
    dialogs_->answer(mrYes, "Deseja excluir registro?");
    clica(l->B_Exclui);
    application().processMessages();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ITEM").asInteger(), 0);
}

class AjustesDocumentos : public Ajustes {
protected:
    void SetUp() override {
        Ajustes::SetUp();
        executa("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
                "ID_HISTORICO_ICMS,"
                " VALOR, CODIGO_AJUSTE) VALUES (800, " +
                std::to_string(id) + ", 1, 100, 'SP000207')");
        executa("INSERT INTO OBRIX_FIS.MODELO_DOCUMENTO_EFD VALUES (1, '01', 'Nota Fiscal', 0)");
        executa("INSERT INTO OBRIX_FIS.MODELO_DOCUMENTO_EFD VALUES (55, '55', 'Nota Fiscal Eletrônica', 1)");
        parceiro = f.participant({.nome = "Fornecedor Beta"});
        for (int i = 0; i < 3; ++i)
            materiais.push_back(f.item({.nome = "Material " + std::to_string(i)}));
        executa("INSERT INTO OBRIX_FIS.HISTORICO_ICMS_DOC (ID_HISTORICO_ICMS_DOC, ID_APURACAO_ICMS_ITEM, "
                "ID_ENTIDADE_EMITENTE, NUMERO_DOCUMENTO, TIPO, EMISSAO, MODELO) VALUES (900, 800, " +
                std::to_string(parceiro) + ", 4321, 'E', DATE '2024-11-05', 1)");
        for (int i = 0; i < 3; ++i)
            executa("INSERT INTO OBRIX_FIS.HISTORICO_ICMS_DOC_ITENS (ID_DOC_ITEM, ID_HISTORICO_ICMS_DOC, "
                    "CODIGO_MATERIAL)"
                    " VALUES (" +
                    std::to_string(910 + i) + ", 900, " + std::to_string(materiais[static_cast<size_t>(i)]) +
                    ")");
    }
    // The documents editor of the line's first document, run inside the line editor.
    void documentos(std::function<void(TF_ApuracaoICMSInserirDocumentos&)> passo) {
        auto* l = abre("ICMS", "Outros Débitos - ICMS", id);
        whenModalShown([passo](Form& janela) {
            auto& e = static_cast<TF_ApuracaoICMSInserirCadHistorico&>(janela);
            e.pgcDetalhes->setActivePage(e.tabDocumentos);
            whenModalShown([passo](Form& d) { passo(static_cast<TF_ApuracaoICMSInserirDocumentos&>(d)); });
            clica(e.B_AlteraDoc);
            clica(e.B_Sair);
        });
        clica(l->B_Altera);
        application().processMessages();
    }
    void valorItem(TF_ApuracaoICMSInserirDocumentos& d, int linha, const std::string& texto) {
        auto* view = d.CXG_Itens->view();
        const QModelIndex i =
            view->model()->index(linha - 1, d.CXG_Itens->columnByField("VALOR_AJUSTE")->index());
        ASSERT_TRUE(view->model()->setData(i, qs(texto), Qt::EditRole));
        if (d.Q_Itens.state() != platform::db::DataSetState::Browse) d.Q_Itens.post();
    }
    std::int64_t parceiro = 0;
    std::vector<std::int64_t> materiais;
};

TEST_F(AjustesDocumentos, TheMaterialsMayNotAddUpToMoreThanTheLineAndTheRefusalNamesBothTotals) {
    documentos([this](TF_ApuracaoICMSInserirDocumentos& d) {
        // A non-electronic model: no access key.
        EXPECT_FALSE(d.DBEChaveAcesso->isEnabled());
        valorItem(d, 1, "60");
        valorItem(d, 2, "40");
        EXPECT_EQ(d.CXG_Itens->footerText(d.CXG_Itens->columnByField("VALOR_AJUSTE")), "100,00");
        dialogs_->answer(
            mrOk, "A Soma dos Itens (R$100,01) Não pode ser maior do que o Valor do Ajuste (R$100,00)");
        valorItem(d, 3, "0,01");
        // Refused and cleared: leaving with a material without value is refused too.
        EXPECT_EQ(d.CXG_Itens->textAt(3, d.CXG_Itens->columnByField("VALOR_AJUSTE")), "");
        dialogs_->answer(mrOk, "Existem itens sem Valor de Ajuste. Por Favor, Verifique!");
        clica(d.B_Sair);
        application().processMessages();
        dialogs_->answer(mrYes, "Tem Certeza que deseja excluir esse Material?");
        d.Q_Itens.last();
        clica(d.B_Remove);
        clica(d.B_Sair);
    });
    EXPECT_EQ(valor("SELECT SUM(VALOR_AJUSTE) FROM OBRIX_FIS.HISTORICO_ICMS_DOC_ITENS").asFloat(), 100.0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX_FIS.HISTORICO_ICMS_DOC_ITENS").asInteger(), 2);
    // The line cannot go below what its document already carries.
    auto* l = abre("ICMS", "Outros Débitos - ICMS", id);
    dialogs_->answer(mrOk,
                     "A Soma dos Itens (R$100,00) Não pode ser maior do que o Valor do Ajuste (R$90,00)");
    dialogs_->answer(mrNo);
    whenModalShown([](Form& janela) {
        auto& e = static_cast<TF_ApuracaoICMSInserirCadHistorico&>(janela);
        e.setActiveControl(e.edt_Valor);
        e.edt_Valor->setText("90");
        e.setActiveControl(nullptr);
        clica(e.B_Grava);
        clica(e.B_Sair);
    });
    clica(l->B_Altera);
    application().processMessages();
    EXPECT_EQ(valor("SELECT VALOR FROM OBRIX_FIS.APURACAO_ICMS_ITEM").asFloat(), 100.0);
}

TEST_F(AjustesDocumentos, ADocumentNeedsItsFieldsAndAnElectronicModelOpensTheAccessKey) {
    documentos([this](TF_ApuracaoICMSInserirDocumentos& d) {
        digita(d, d.DBEModelo, "55");
        EXPECT_TRUE(d.DBEChaveAcesso->isEnabled());
        // The same material twice is refused.
        auto* view = d.CXG_Itens->view();
        const QModelIndex i = view->model()->index(1, d.CXG_Itens->columnByField("CODIGO_MATERIAL")->index());
        dialogs_->answer(mrOk, "Material não cadastrado ou já existe no Documento Histórico de ICMS");
        view->model()->setData(i, qs(std::to_string(materiais[0])), Qt::EditRole);
        dispatch(&d, [&d] { d.Q_Itens.post(); });
        EXPECT_EQ(d.Q_Itens.state(), platform::db::DataSetState::Edit);
        d.Q_Itens.cancel();
        dialogs_->answer(mrOk, "O Número do Documento é obrigatório e/ou não pode ser zero.");
        digita(d, d.DBENumero, "0");
        for (int k = 1; k <= 3; ++k)
            valorItem(d, k, "10");
        clica(d.B_Grava);
        application().processMessages();
        dialogs_->answer(mrNo, "Deseja gravar");
        clica(d.B_Sair);
    });
    EXPECT_EQ(valor("SELECT NUMERO_DOCUMENTO FROM OBRIX_FIS.HISTORICO_ICMS_DOC").asInteger(), 4321);
}

// What a user types into the series, the subseries and the access key stops at what each holds
// (4, 3 and 44 characters): the keys beyond type nothing.
TEST_F(AjustesDocumentos, TheSeriesSubseriesAndAccessKeyTakeNoMoreThanTheyHold) {
    documentos([this](TF_ApuracaoICMSInserirDocumentos& d) {
        digita(d, d.DBEModelo, "55");
        const struct {
            DBEdit* campo;
            int cabe;
        } campos[] = {{d.DBESerie, 4}, {d.DBESubserie, 3}, {d.DBEChaveAcesso, 44}};
        for (const auto& c : campos) {
            ASSERT_TRUE(c.campo->isEnabled()) << c.campo->objectName().toStdString();
            d.setActiveControl(c.campo);
            c.campo->selectAll();
            teclas(c.campo, std::string(50, '7'));
            EXPECT_EQ(c.campo->text(), std::string(static_cast<size_t>(c.cabe), '7'))
                << c.campo->objectName().toStdString();
        }
        d.setActiveControl(nullptr);
        for (int k = 1; k <= 3; ++k)
            valorItem(d, k, "10");
        dialogs_->answer(mrNo, "Deseja gravar");
        clica(d.B_Sair);
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(AjustesDocumentos, AdditionalInformationNeedsADocumentOrAProcessWithItsDescription) {
    auto* l = abre("ICMS", "Outros Débitos - ICMS", id);
    whenModalShown([this](Form& janela) {
        auto& e = static_cast<TF_ApuracaoICMSInserirCadHistorico&>(janela);
        e.pgcDetalhes->setActivePage(e.tabInfoAdicional);
        whenModalShown([this](Form& j) {
            auto& i = static_cast<TF_ApuracaoICMSInserirInfoAdicional&>(j);
            dialogs_->answer(mrOk,
                             "É obrigatório preencher o Documento Arrecadação ou o Número do Processo.");
            clica(i.B_Grava);
            digita(i, i.DBENumeroProcesso, "0001234-56.2024");
            dialogs_->answer(mrOk, "É obrigatório informar uma descrição!");
            clica(i.B_Grava);
            digita(i, i.DBEDescricao, "Liminar|mandado de segurança");
            dialogs_->answer(mrOk, "O campo Descrição vai para os arquivos fiscais");
            clica(i.B_Grava);
        });
        clica(e.B_AddInfo);
        EXPECT_EQ(e.grdAdicional->rowCount(), 1);
        clica(e.B_Sair);
    });
    clica(l->B_Altera);
    application().processMessages();
    EXPECT_EQ(valor("SELECT DESCRICAO FROM OBRIX_FIS.HISTORICO_ICMS_INF_ADICIONAIS").asString(),
              "Liminar mandado de segurança");
    EXPECT_EQ(valor("SELECT ORIGEM_PROCESSO FROM OBRIX_FIS.HISTORICO_ICMS_INF_ADICIONAIS").asInteger(), 0);
}

} // namespace
