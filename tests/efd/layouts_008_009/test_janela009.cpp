// The windows of layouts "009" (TF_ExportacaoEFD214) and "008" (TF_ExportacaoEFD213): the inventory
// options of each code. (Their launch, as every row's: test_lancamento.cpp; a run that cannot write
// its file: test_janela_recusas.cpp.)
#include <gtest/gtest.h>

#include "efd/layouts/tf_exportacaoefd213.h"
#include "efd/layouts/tf_exportacaoefd214.h"
#include "efd_fixture.h"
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

// A company's November of the year over the shared window set-up (closed and checked when the
// case ends), with the EFD generators registered.
struct Lancamento : testsupport::AmbienteJanela {
    int empresa = 0;
    std::int64_t apuracao = 0;
    TempDir dir;

    explicit Lancamento(int ano) {
        Abre();
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = 11});
        Contador(f);
        RegistraGeradoresEFD();
    }
    ~Lancamento() {
        LimpaGeradores();
        Fecha();
    }
};

// Ticking "Gerar Bloco H": "009" reads the assessment's GERA_BLOCO_K though its year (2015) has no
// block K: at 1 the editing box stays unticked and disabled and the grid shows the lines read-only
// (built with "Montar Inventário"); at any other value the box is ticked, the line group shown.
// "008" leaves the box to the user, unticked; while it is ticked the file waits for the lines to be
// built. A "009" run reads the lines the grid shows, built from the system's stock when none were
// (none here: H005 worth nothing), or, with the box unticked, the system's stock.
TEST(JanelaEFD009, InventoryOptionsOfEachCode) {
    struct Caso {
        std::string versao;
        int geraK;
        bool edicaoMarcada, edicaoHabilitada, gerarHabilitado;
    };
    const Caso casos[] = {
        {"009", 1, false, false, true}, {"009", 0, true, true, true}, {"008", 1, false, true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao + " GERA_BLOCO_K " + std::to_string(c.geraK));
        const int ano = c.versao == "009" ? 2015 : 2014;
        Lancamento l(ano);
        l.f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_K = " +
                                 std::to_string(c.geraK));
        TF_ExportacaoEFD316* janela = nullptr;
        if (c.versao == "009")
            janela = Form::create<TF_ExportacaoEFD214>(
                nullptr, l.empresa, static_cast<int>(l.apuracao), 1, DateTime::fromCivil(ano, 11, 1),
                DateTime::fromCivil(ano, 11, 30), (l.dir / "efd.txt").string(), platform::Variant());
        else
            janela = Form::create<TF_ExportacaoEFD213>(
                nullptr, l.empresa, static_cast<int>(l.apuracao), 1, DateTime::fromCivil(ano, 11, 1),
                DateTime::fromCivil(ano, 11, 30), (l.dir / "efd.txt").string(), platform::Variant());
        janela->show();
        janela->CheckBox2->setChecked(true);
        EXPECT_EQ(janela->chkRegistroH010->checked(), c.edicaoMarcada);
        EXPECT_EQ(janela->chkRegistroH010->isEnabled(), c.edicaoHabilitada);
        EXPECT_EQ(janela->B_Imprime->isEnabled(), c.gerarHabilitado);
        if (c.versao == "009") {
            // The line group in view, its grid editable only with the box ticked.
            EXPECT_TRUE(janela->GroupBox1->isVisibleTo(janela));
            EXPECT_EQ(janela->EditorInventario->cxGridInventario->readOnly(), !c.edicaoMarcada);
            EXPECT_EQ(janela->b_AdicionaProduto->isVisibleTo(janela), c.edicaoMarcada);
            EXPECT_TRUE(janela->SpeedButton1->isEnabled());
            // No line built for the base date: the run builds them from the system's stock,
            // which holds nothing.
            (*l.dialogs_).answer(mrOk, "Processamento Concluído!");
            janela->B_ImprimeClick();
            EXPECT_TRUE(janela->ArquivoGerado);
            EXPECT_EQ(janela->EditorInventario->cxGridInventario->rowCount(), 0);
            const ArquivoEFD arq = LeArquivoEFD(l.dir / "efd.txt", "009");
            ASSERT_EQ(arq.Registros("H005").size(), 1u);
            EXPECT_EQ(arq.Registros("H005").at(0).Campo("VL_INV"), "0,00");
            EXPECT_TRUE(arq.Registros("H010").empty());
        }
        if (c.versao == "008") {
            janela->chkRegistroH010->setChecked(true);
            EXPECT_FALSE(janela->B_Imprime->isEnabled());
            EXPECT_TRUE(janela->GroupBox1->isVisibleTo(janela));
            EXPECT_EQ(janela->width(), 835);
            janela->chkRegistroH010->setChecked(false);
            EXPECT_TRUE(janela->B_Imprime->isEnabled());
            EXPECT_FALSE(janela->GroupBox1->isVisibleTo(janela));
        }
        janela->free();
        application().processMessages();
    }
}

// "Tabela Preço Estoque" without a table would value every item at zero: the run is refused.
TEST(JanelaEFD009, ValuationByPriceTableNeedsATable) {
    Lancamento l(2015);
    auto* janela = Form::create<TF_ExportacaoEFD214>(
        nullptr, l.empresa, static_cast<int>(l.apuracao), 1, DateTime::fromCivil(2015, 11, 1),
        DateTime::fromCivil(2015, 11, 30), (l.dir / "efd.txt").string(), platform::Variant());
    janela->show();
    janela->CheckBox2->setChecked(true);
    janela->chkRegistroH010->setChecked(false);
    janela->cxRadioGroup2ValorUnitario->setItemIndex(2);
    janela->Ed_TabelaPreco->setText("0");
    (*l.dialogs_)
        .answer(mrOk, "Informe a Tabela de Preço do Valor Unitário Baseado em \"Tabela Preço Estoque\"!")
        .answer(mrOk, "Erro ao tentar gerar o arquivo!");
    EXPECT_THROW(janela->B_ImprimeClick(), platform::Abort);
    EXPECT_FALSE(janela->ArquivoGerado);
    EXPECT_EQ(l.dir.arquivos(), std::vector<std::string>{});
    janela->free();
    application().processMessages();
}

} // namespace
