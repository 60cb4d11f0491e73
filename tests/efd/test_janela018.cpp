// The window TF_ExportacaoEFD316: construction and options as the user sees them, the run from
// "&Gerar Arquivo" with its messages, ArquivoGerado only for a file in place, the inconsistency
// listing in the preview. (The launch's entry "EFD:018", as every row's: test_lancamento.cpp.)
#include <gtest/gtest.h>

#include <QTest>

#include "efd/layouts/tf_exportacaoefd316.h"
#include "efd_fixture.h"
#include "framework/f_preview.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"
#include "tests/support/janela_teste.h"

namespace {

using namespace efdtest;
using namespace platform::ui;
using platform::DateTime;

class JanelaEFD018 : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        apuracao = f.assessment({.empresa = empresa});
        Contador(f);
        const auto cli = f.participant({.nome = "Cliente Ltda"});
        f.document({.empresa = empresa, .participante = cli, .itens = {{.material = f.item({})}}});
        f.connection().execute("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CLASSIFICACAO, "
                               "DESCRICAO) VALUES (77, '1.1.04.001', 'Estoque de mercadorias')");
    }
    void TearDown() override {
        if (janela) janela->free();
        JanelaTeste::TearDown();
    }
    TF_ExportacaoEFD316* Cria(const std::string& caminho, const platform::Variant& conta = {}) {
        janela = Form::create<TF_ExportacaoEFD316>(nullptr, empresa, static_cast<int>(apuracao), 1,
                                                   DateTime::fromCivil(2024, 11, 1),
                                                   DateTime::fromCivil(2024, 11, 30), caminho, conta);
        return janela;
    }
    ScriptedDialogService& dialogs() { return *dialogs_; }

    int empresa = 0;
    long long apuracao = 0;
    TF_ExportacaoEFD316* janela = nullptr;
    TempDir dir;
};

TEST_F(JanelaEFD018, ConstructionAndOptionsAsShown) {
    struct Caso {
        platform::Variant conta;
        std::string edit, label;
    };
    const Caso casos[] = {{{}, "", ""}, {999, "", ""}, {77, "1.1.04.001", "Estoque de mercadorias"}};
    for (const auto& c : casos) {
        auto* w = Cria("  " + (dir / "efd.txt").string() + "  ", c.conta);
        EXPECT_EQ(w->caption(), "Escrituração Fiscal Digital - V. 3.1.6");
        EXPECT_EQ(w->v_caminhoArquivo, (dir / "efd.txt").string());
        EXPECT_EQ(w->getContaContabil().isNull(), c.conta.isNull());
        EXPECT_EQ(w->DBEdtConta->text(), c.edit);
        EXPECT_EQ(w->lblContaContabil->caption(), c.label);
        EXPECT_EQ(w->clientWidth(), 957);
        EXPECT_EQ(w->clientHeight(), 340);
        w->show();
        EXPECT_EQ(w->B_Imprime->caption(), "&Gerar Arquivo");
        EXPECT_FALSE(w->B_Visualiza->isVisibleTo(w));
        EXPECT_EQ(w->cxRadioGroup1->items(),
                  (std::vector<std::string>{"Remessa do Arquivo Original", "Remessa do Arquivo Substituto"}));
        EXPECT_EQ(w->cxRadioGroup1->itemIndex(), 0);
        EXPECT_FALSE(w->CheckBox2->checked());
        EXPECT_TRUE(w->chkItensInativos->checked());
        EXPECT_FALSE(w->chkItensInativos->isEnabled());
        EXPECT_FALSE(w->GroupBox1->isVisibleTo(w));
        EXPECT_FALSE(w->cxRadioGroup3->isVisibleTo(w));
        EXPECT_FALSE(w->SpeedButton1->isEnabled());
        // Without Block H the base date is empty and locked; ticking it proposes the period end.
        EXPECT_EQ(w->cxdDataBase->text(), "");
        EXPECT_FALSE(w->cxdDataBase->isEnabled());
        w->CheckBox2->setChecked(true);
        EXPECT_EQ(w->cxdDataBase->text(), "30/11/2024");
        EXPECT_TRUE(w->DBEdtConta->isEnabled());
        w->ajustaTela(true);
        EXPECT_EQ(w->clientHeight(), 657);
        EXPECT_TRUE(w->GroupBox1->isVisibleTo(w));
        w->free();
        janela = nullptr;
    }
}

// A long account description shows whole under the account, inside the window's left column.
TEST_F(JanelaEFD018, ALongAccountDescriptionShowsWhole) {
    const std::string descricao = "Estoques de produtos, mercadorias e matérias-primas para industrialização";
    f.connection().execute("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CLASSIFICACAO, "
                           "DESCRICAO) VALUES (78, '1.1.04.002', '" +
                           descricao + "')");
    auto* w = Cria((dir / "efd.txt").string(), 78);
    w->show();
    application().processMessages();
    QLabel* l = w->lblContaContabil;
    EXPECT_EQ(w->lblContaContabil->caption(), descricao);
    const QRect precisa = l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 1000),
                                                        static_cast<int>(Qt::TextWordWrap), l->text());
    EXPECT_LE(precisa.height(), l->height());
    EXPECT_LE(precisa.width(), l->width());
    EXPECT_LT(l->geometry().right(), w->GroupBoxBlocoH->geometry().left());
    EXPECT_GT(l->geometry().top(), w->DBEdtConta->geometry().bottom());
    EXPECT_LT(l->geometry().bottom(), w->clientHeight());
}

// The account the launch passes reaches the run: showing the window keeps it (shown in the locked
// edit), ticking "Gerar Bloco H" keeps it; only unticking the box clears it.
TEST_F(JanelaEFD018, TheLaunchsAccountSurvivesTheShowAndTheTick) {
    auto* w = Cria((dir / "efd.txt").string(), 77);
    w->show();
    EXPECT_EQ(w->getContaContabil().asInt64(), 77);
    EXPECT_EQ(w->DBEdtConta->text(), "1.1.04.001");
    EXPECT_EQ(w->lblContaContabil->caption(), "Estoque de mercadorias");
    EXPECT_FALSE(w->DBEdtConta->isEnabled());
    w->CheckBox2->setChecked(true);
    EXPECT_EQ(w->getContaContabil().asInt64(), 77);
    EXPECT_EQ(w->Opcoes().ContaContabil.asInt64(), 77);
    EXPECT_EQ(w->DBEdtConta->text(), "1.1.04.001");
    EXPECT_TRUE(w->DBEdtConta->isEnabled());
    w->CheckBox2->setChecked(false);
    EXPECT_TRUE(w->getContaContabil().isNull());
    EXPECT_EQ(w->DBEdtConta->text(), "");
}

TEST_F(JanelaEFD018, GenerateWritesTheFileWithThePurposeChosen) {
    auto* w = Cria((dir / "efd.txt").string());
    w->show();
    w->cxRadioGroup1->setItemIndex(1);
    dialogs().answer(mrOk, "Processamento Concluído!");
    w->B_Imprime->click();
    EXPECT_TRUE(w->ArquivoGerado);
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    EXPECT_EQ(a.Linhas.front().Campo(2), "1"); // "Remessa do Arquivo Substituto"
    EXPECT_EQ(dialogs().texts(), std::vector<std::string>{"Processamento Concluído!"});
    EXPECT_TRUE(w->B_Imprime->isEnabled());
}

TEST_F(JanelaEFD018, InconsistenciesAreOfferedInThePreview) {
    auto& c = f.connection();
    c.execute("INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, VALIDAR_INSCRICAO_ESTADUAL) VALUES (1, 1)");
    const auto invalida =
        f.participant({.nome = "Registro Errado Ltda", .inscricaoEstadual = "110.042.490.115"});
    f.document({.empresa = empresa, .participante = invalida, .itens = {{.material = f.item({})}}});
    auto* w = Cria((dir / "efd.txt").string());
    w->show();
    dialogs()
        .answer(mrYes, "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?")
        .answer(mrOk, "Processamento Concluído!");
    std::string texto;
    whenModalShown([&](Form& janelaModal) {
        auto* p = dynamic_cast<TF_Preview*>(&janelaModal);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->ppViewer1->Document(), nullptr);
        texto = p->ppViewer1->Document()->pageText(1);
        p->B_Sair->click();
    });
    w->B_Imprime->click();
    EXPECT_TRUE(w->ArquivoGerado);
    EXPECT_NE(texto.find("Inconsistências Inscrição Estadual"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Registro Errado Ltda"), std::string::npos) << texto;
    EXPECT_NE(texto.find("110.042.490.115"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Numero de inconsistências encontradas:  1"), std::string::npos) << texto;
}

} // namespace
