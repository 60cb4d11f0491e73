// The DIME window: what its controls show at start, the options written into record 21, the
// typed quadros' checks at post, the annual complement's question, and the run's end.
#include <gtest/gtest.h>

#include <QPointer>
#include <QProgressBar>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "declarations/dime/u_exportacaodime.h"
#include "framework/geradores.h"
#include "framework/janela_geracao.h"
#include "tests/declarations/dime/declaracao_fixture.h"

using platform::DateTime;
using namespace platform::ui;

namespace {

class DimeJanela : public decltest::Base {
protected:
    void SetUp() override {
        Base::SetUp();
        emp = f.company({.razaoSocial = "Catarinense Alimentos Ltda",
                         .inscricaoEstadual = "251040852",
                         .uf = "SC",
                         .cep = "88010-000",
                         .cidade = "Florianópolis",
                         .codigoMunicipioIbge = "4205407"});
        apur = f.assessment({.empresa = emp, .ano = 2024, .mes = 11});
        sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET TOTAL_DEBITO = 100, TOTAL_CREDITO = 40, IMPOSTO_RECOLHER = "
            "60");
        w = Form::create<TF_ExportacaoDIME>(
            nullptr, emp, static_cast<int>(apur), DateTime::fromCivil(2024, 11, 10),
            DateTime::fromCivil(2024, 12, 9), "  " + arquivo("DIME.txt") + " ");
    }
    void TearDown() override {
        w->free();
        Base::TearDown();
    }
    TF_ExportacaoDIME* w = nullptr;
    int emp = 0;
    std::int64_t apur = 0;
};

TEST_F(DimeJanela, StartsWithTheMonthOfTheFirstDayTheTrimmedPathAndTheDefaultOptions) {
    EXPECT_EQ(w->caption(), "Declaração de Informações do ICMS e Movimento Econômico");
    EXPECT_EQ(w->v_Mes, 11);
    EXPECT_EQ(w->v_Ano, 2024);
    EXPECT_EQ(w->v_caminhoArquivo, arquivo("DIME.txt"));
    EXPECT_EQ(w->B_Visualiza->caption(), "&Gerar Arquivo");
    EXPECT_FALSE(w->B_Imprime->isVisible());
    EXPECT_FALSE(w->CheckBox2->checked());
    EXPECT_FALSE(w->TS_ComplementarAnual->tabVisible());
    EXPECT_EQ(w->RG_PorteEmpresa->items()[static_cast<std::size_t>(w->RG_PorteEmpresa->itemIndex())],
              "3 - Normal");
    EXPECT_EQ(w->RG_SubstitutoTributario->items()[0], "1 - Sim");
    EXPECT_EQ(w->RG_SubstitutoTributario->itemIndex(), 0);
    EXPECT_EQ(w->SE_QuantidadeTrabalhadores->text(), "1");
    EXPECT_FALSE(w->RG_TipoDeclaracao->isEnabled());
    EXPECT_EQ(w->Query1.recordCount(), 3); // the items of quadro 80
    EXPECT_EQ(w->DBGrid46->column(1)->caption(), "Valor");
}

TEST_F(DimeJanela, TheChosenOptionsReachRecord21AndTheFileTakesItsNameAtTheEnd) {
    w->RG_PorteEmpresa->setItemIndex(3);         // "9 - Produtor Primário"
    w->RG_CreditosPresumidos->setItemIndex(0);   // "Sim"
    w->RG_SubstitutoTributario->setItemIndex(1); // "2- Não": no record 32
    w->SE_QuantidadeTrabalhadores->setText("27");
    w->Q_Tipo46.append();
    w->Q_Tipo46.fieldByName("IDENT_COD_REG").setValue(platform::Variant(5));
    w->Q_Tipo46.fieldByName("VALOR").setValue(platform::Variant(12.5));
    w->Q_Tipo46.fieldByName("ORIGEM").setValue(platform::Variant(1));
    EXPECT_EQ(w->DBGrid46->textAt(1, w->DBGrid46->column(1)), "12,50");
    w->B_Visualiza->click();
    EXPECT_TRUE(w->ArquivoGerado);
    EXPECT_EQ(mensagens().back(), "Processamento Concluído!");
    const auto l = decltest::linhas(arquivo("DIME.txt"));
    const auto h = decltest::comPrefixo(l, "21");
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].substr(69), "1"
                               "2"
                               "9"
                               "1"
                               "1"
                               "1"
                               "1"
                               "3"
                               "3"
                               "2"
                               "1"
                               "00027");
    EXPECT_TRUE(decltest::comPrefixo(l, "32").empty());
    EXPECT_EQ(decltest::comPrefixo(l, "4646990").size(), 1u);
}

// The bar the user watches moves one step at a time to its full length, then empties for the
// next run once the end is announced.
TEST_F(DimeJanela, TheProgressBarFillsStepByStepAndEmptiesAtTheEnd) {
    std::vector<std::pair<int, int>> passos;
    std::string texto;
    QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged, [&](int v) {
        if (v == 0) return;
        passos.emplace_back(v, w->ProgressBar1->maximum());
        texto = w->ProgressBar1->text().toStdString();
    });
    w->B_Visualiza->click();
    EXPECT_TRUE(w->ArquivoGerado);
    ASSERT_FALSE(passos.empty());
    for (std::size_t i = 0; i < passos.size(); ++i) {
        EXPECT_EQ(passos[i].first, static_cast<int>(i) + 1);
        EXPECT_EQ(passos[i].second, passos.back().second);
    }
    EXPECT_EQ(passos.back().first, passos.back().second);
    EXPECT_EQ(texto, "100%");
    EXPECT_EQ(w->ProgressBar1->value(), 0);
}

TEST_F(DimeJanela, Quadro12IsCheckedAtPostWithTheDueDateMessage) {
    w->Q_Tipo33.append();
    w->Q_Tipo33.fieldByName("ORIGEM").setValue(platform::Variant(1));
    w->Q_Tipo33.fieldByName("DATA").setAsString("31/02/2024");
    EXPECT_THROW(w->Q_Tipo33.post(), platform::Abort);
    EXPECT_EQ(dialogs->last()->kind, MsgKind::Error);
    EXPECT_EQ(dialogs->last()->text,
              "Por favor verifique a data de vencimento informada nos registros do quadro 12!");
    w->Q_Tipo33.fieldByName("DATA").setAsString("10/12/2024");
    w->Q_Tipo33.fieldByName("ORIGEM").setValue(platform::Variant(0));
    EXPECT_THROW(w->Q_Tipo33.post(), platform::Abort);
    EXPECT_NE(dialogs->last()->text.find("origem do quadro 12"), std::string::npos);
    w->Q_Tipo33.fieldByName("ORIGEM").setValue(platform::Variant(2));
    EXPECT_NO_THROW(w->Q_Tipo33.post());
}

TEST_F(DimeJanela, TheAnnualComplementAsksBeforeDiscardingTypedRowsAndChecksItemCodes) {
    w->CheckBox2->setChecked(true);
    EXPECT_TRUE(w->TS_ComplementarAnual->tabVisible());
    auto& q80 = w->TabelaAnual(0);
    ASSERT_TRUE(q80.active());
    EXPECT_EQ(q80.state(), platform::db::DataSetState::Insert); // a blank row to type in
    q80.fieldByName("ITEM").setValue(platform::Variant(20));
    EXPECT_EQ(q80.fieldByName("DESCRICAO").asString(), "Estoque no fim do exercicio ");
    q80.fieldByName("CONTEUDO").setValue(platform::Variant(1500.0));
    q80.post();
    q80.append();
    q80.fieldByName("ITEM").setValue(platform::Variant(25));
    EXPECT_THROW(q80.post(), platform::Abort);
    EXPECT_NE(dialogs->last()->text.find("O item 025 não pertence ao quadro 80"), std::string::npos);
    q80.cancel();

    dialogs->answer(mrNo, "descarta as linhas");
    w->CheckBox2->setChecked(false);
    EXPECT_TRUE(w->CheckBox2->checked());
    EXPECT_EQ(q80.recordCount(), 1);
    dialogs->answer(mrYes, "descarta as linhas");
    w->CheckBox2->setChecked(false);
    EXPECT_FALSE(q80.active());
    w->CheckBox2->setChecked(true);
    EXPECT_LE(q80.recordCount(), 1); // only the new blank row being typed
    EXPECT_TRUE(q80.fieldByName("ITEM").isNull());
    EXPECT_EQ(q80.state(), platform::db::DataSetState::Insert);
    EXPECT_FALSE(q80.modified());
}

TEST_F(DimeJanela, AnEmptyAnnualComplementStopsTheRunAndAFailedRunShowsItsCause) {
    w->CheckBox2->setChecked(true);
    EXPECT_THROW(w->B_Visualiza->click(), platform::Abort);
    EXPECT_EQ(mensagens().back(), "Por favor Preencher a Declaração Complementar Anual");
    EXPECT_FALSE(std::filesystem::exists(arquivo("DIME.txt")));
    w->CheckBox2->setChecked(false);

    // A folder that does not exist: the run ends with the error and its cause.
    w->v_caminhoArquivo = arquivo("falta/DIME.txt");
    w->B_Visualiza->click();
    EXPECT_FALSE(w->ArquivoGerado);
    EXPECT_EQ(dialogs->last()->kind, MsgKind::Error);
    EXPECT_EQ(dialogs->last()->text.rfind("Erro no  Processo !\n\n", 0), 0u) << dialogs->last()->text;
}

TEST_F(DimeJanela, TheLaunchEntryAnswersWhetherTheFileWasWritten) {
    LimpaGeradores();
    RegistraGeradorDime();
    const TGerador* g = ProcuraGerador("DIME");
    ASSERT_NE(g, nullptr);
    TParametrosGeracao p;
    p.CodigoEmpresa = emp;
    p.IdApuracaoIcms = static_cast<int>(apur);
    p.DataInicial = DateTime::fromCivil(2024, 11, 1);
    p.DataFinal = DateTime::fromCivil(2024, 11, 30);
    p.CaminhoArquivo = arquivo("lancado.txt");
    whenModalShown([](Form& janela) {
        static_cast<TF_ExportacaoDIME&>(janela).B_Visualiza->click();
        janela.close();
    });
    EXPECT_EQ((*g)(p), TResultadoGeracao::Gerado);
    whenModalShown([](Form& janela) { janela.close(); });
    EXPECT_EQ((*g)(p), TResultadoGeracao::NaoGerado);
    application().processMessages();
    LimpaGeradores();
}

// The launch's window: whatever ends the run (here an exception between creation and the
// end), the window is released and its global cleared.
struct JanelaDeTeste : Form {
    using Form::Form;
    bool ArquivoGerado = false;
};

TEST(JanelaGeracaoTeste, AnExceptionLeavesNoWindowAndNoGlobal) {
    JanelaDeTeste* global = nullptr;
    QPointer<Form> vista;
    EXPECT_THROW(
        {
            JanelaGeracao<JanelaDeTeste> janela(global, nullptr);
            vista = &*janela;
            EXPECT_EQ(global, &*janela);
            EXPECT_EQ(janela.resultado(), TResultadoGeracao::NaoGerado);
            throw std::runtime_error("a falha durante a execução");
        },
        std::runtime_error);
    EXPECT_EQ(global, nullptr);
    ASSERT_FALSE(vista.isNull());
    application().processMessages();
    EXPECT_TRUE(vista.isNull()) << "the window was not released";
    JanelaGeracao<JanelaDeTeste> gerada(global, nullptr);
    gerada->ArquivoGerado = true;
    EXPECT_EQ(gerada.resultado(), TResultadoGeracao::Gerado);
}

} // namespace
