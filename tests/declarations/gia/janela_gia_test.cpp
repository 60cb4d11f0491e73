// What the GIA window of a Mato Grosso company shows whole: the captions of "Outras
// Informações" beside their edits, every field inside the window.
#include "declarations/gia/u_exportacaonovagia.h"
#include "platform/core/datetime.h"
#include "platform/ui/ui.h"
#include "tests/support/geometria.h"
#include "tests/support/janela_teste.h"

using namespace platform::ui;
using testsupport::CaptionCabe;
using testsupport::DentroDoPai;
using testsupport::NaoSobrepoe;

namespace {

class JanelaGia : public testsupport::JanelaTeste {};

TEST_F(JanelaGia, TheMatoGrossoFieldsShowTheirCaptionsWholeBesideTheirEdits) {
    const int mt = f.company({.uf = "MT"});
    auto* w = Form::create<TF_ExportacaoNovaGIA>();
    w->v_empresa = mt;
    w->v_data_inicial = platform::DateTime::fromCivil(2024, 11, 1);
    w->v_data_final = platform::DateTime::fromCivil(2024, 11, 30);
    w->v_arquivo = "nao-gerado.xml";
    whenModalShown([&](Form& j) {
        auto& g = static_cast<TF_ExportacaoNovaGIA&>(j);
        ASSERT_TRUE(g.Panel1->isVisible());
        const std::pair<const char*, QWidget*> campos[] = {
            {"Label_Periodicidade", g.ComboBox_Periodicidade},
            {"Label_CaixaInicio", g.CurrencyEdit_CaixaInicio},
            {"Label_CaixaFinal", g.CurrencyEdit_CaixaFinal},
            {"Label_FuncionariosInicio", g.CurrencyEdit_FuncionariosInicio},
            {"Label_FuncionariosFinal", g.CurrencyEdit_FuncionariosFinal},
            {"Label_TipoContabilista", g.ComboBox_TipoContabilista},
        };
        for (const auto& [rotulo, campo] : campos) {
            SCOPED_TRACE(rotulo);
            auto* l = g.Panel1->findChild<Label*>(rotulo);
            ASSERT_NE(l, nullptr);
            EXPECT_TRUE(CaptionCabe(l));
            EXPECT_TRUE(NaoSobrepoe(l, campo));
            EXPECT_TRUE(DentroDoPai(campo));
        }
        EXPECT_EQ(g.Panel1->findChild<Label*>("Label_FuncionariosFinal")->caption(),
                  "No. Funcionários Final");
        // The two columns of edits: the start beside the end of each pair.
        EXPECT_TRUE(NaoSobrepoe(g.CurrencyEdit_FuncionariosInicio,
                                g.Panel1->findChild<Label*>("Label_FuncionariosFinal")));
        EXPECT_LE(g.Panel1->geometry().right(), g.width());
        g.B_Sair->click();
    });
    w->showModal();
    w->free();
}

} // namespace
