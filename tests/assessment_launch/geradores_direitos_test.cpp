// Every file generator as the detail window launches it, through the plug-in's registration: the
// window belongs to the window the user opened (the launch's owner), so the rights rows of the
// assessment's routine "TF_ApuracaoIcmsIPI" decide what it changes, and the windows that edit rows
// (the EFD inventory lines, the DIEF's Anexo III) refuse what the routine's row denies.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "assessment/f_apuracao_lista.h"
#include "declarations/dief/u_exportacaodief.h"
#include "efd/layouts/blocos.h"
#include "efd/layouts/tf_exportacaoefd203.h"
#include "efd/layouts/tf_exportacaoefd316.h"
#include "framework/basewindows_common.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "platform/ui/ui.h"
#include "taxcalc/registro_geradores.h"
#include "tests/support/janela_teste.h"
#include "tests/support/tempdir.h"

namespace {

using namespace platform::ui;
using platform::DateTime;

class GeradoresDireitos : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        // A Mato Grosso do Sul company: its GIA is shown before it runs, as every other window.
        empresa = f.company({.razaoSocial = "Alfa Ltda", .uf = "MS"});
        apuracao = f.assessment({.empresa = empresa, .fechada = true});
        LimpaGeradores();
        RegistraGeradoresTaxcalc();
        dono = Form::create<TF_ApuracaoIcmsIPI>();
    }
    void TearDown() override {
        dono->free();
        LimpaGeradores();
        JanelaTeste::TearDown();
    }
    TParametrosGeracao Parametros(const std::string& versao) const {
        TParametrosGeracao p;
        p.Owner = dono;
        p.IdApuracaoIcms = static_cast<int>(apuracao);
        p.CodigoEmpresa = empresa;
        p.DataInicial = DateTime::fromCivil(2024, 11, 1);
        p.DataFinal = DateTime::fromCivil(2024, 11, 30);
        p.Versao = versao;
        p.CaminhoArquivo = (dir.path() / "arquivo.txt").string();
        p.UfEmpresa = "MS";
        return p;
    }
    std::int64_t Conta(const std::string& tabela) {
        return f.connection().selectValue("SELECT COUNT(*) FROM " + tabela).asInt64();
    }

    int empresa = 0;
    std::int64_t apuracao = 0;
    TF_ApuracaoIcmsIPI* dono = nullptr;
    testsupport::TempDir dir{"obx-geradores-direitos"};
};

// The inventory lines of the EFD windows: one stored line of the period's base date is shown for
// editing; its deletion and a new line are refused, and the grid keeps the line.
void EditaInventario(Form& janela, ScriptedDialogService& dialogos) {
    auto* w = dynamic_cast<TF_ExportacaoEFD316*>(&janela);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->EditorInventario);
    TEditorInventarioH010& editor = *w->EditorInventario;
    w->CheckBox2->setChecked(true);
    if (auto* primeira = dynamic_cast<TF_ExportacaoEFD203*>(w)) {
        // The first generation: the list of the last processing's lines.
        primeira->CheckBox1->setChecked(true);
        editor.AbreLinhas();
    } else {
        w->chkRegistroH010->setChecked(true);
    }
    ASSERT_TRUE(editor.Q_InventarioEFD.active());
    ASSERT_EQ(editor.cxGridInventario->rowCount(), 1);
    dialogos.answer(mrOk, "Usuário sem permissão para excluir registros.");
    EXPECT_THROW(editor.b_ExcluiProdutoClick(), platform::Abort);
    dialogos.answer(mrOk, "Usuário sem permissão para incluir registros.");
    EXPECT_THROW(editor.b_AdicionaProdutoClick(), platform::Abort);
    EXPECT_NE(editor.Q_InventarioEFD.state(), platform::db::DataSetState::Insert);
    EXPECT_EQ(editor.cxGridInventario->rowCount(), 1);
}

// The DIEF's Anexo III: the line's deletion and a new line are refused.
void EditaAnexoIII(Form& janela, ScriptedDialogService& dialogos) {
    auto* w = dynamic_cast<TF_ExportacaoDIEF*>(&janela);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Q_AnexoIII.active());
    ASSERT_EQ(w->GridAnexoIII->rowCount(), 1);
    dialogos.answer(mrOk, "Usuário sem permissão para excluir registros.");
    EXPECT_THROW(w->btnExcluirAnexoIIIClick(), platform::Abort);
    dialogos.answer(mrOk, "Usuário sem permissão para incluir registros.");
    EXPECT_THROW(w->btnIncluirAnexoIIIClick(), platform::Abort);
    EXPECT_EQ(w->GridAnexoIII->rowCount(), 1);
}

TEST_F(GeradoresDireitos, TheAssessmentsRoutineRowDecidesInEveryGeneratorWindow) {
    auto& c = f.connection();
    c.execute(
        fmt::format("INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, "
                    "DATA_FINAL, DATA_BASE, COD_ITEM, DESCRICAO, QTD, VL_UNIT, VL_ITEM, IND_PROP) VALUES "
                    "(900, '{}', DATE '2024-11-01', DATE '2024-11-30', DATE '2024-11-30', 'M1', "
                    "'Parafuso', 2, 1.5, 3, 0)",
                    empresa));
    c.execute(fmt::format("INSERT INTO OBRIX_FIS.DIEF_ANEXO_III (ID_DIEF_ANEXO_III, ID_APURACAO_ICMS, "
                          "ID_DIEF_OUTRAS_OBRIGACOES, VALOR, RESSARCIMENTO, VALOR_TOTAL) VALUES (1, {}, 1, "
                          "150, 0, 150)",
                          apuracao));
    // The user may change rows of the assessment but neither insert nor delete any; the windows'
    // own classes have no row, nor has the user a general one.
    c.execute("INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE) "
              "SELECT USER, 'TF_ApuracaoIcmsIPI', 1, 0, 1 FROM DUAL");

    struct Caso {
        std::string tipo;
        std::function<void(Form&, ScriptedDialogService&)> edita; // the window's row edits, if any
        bool mostra = true; // the launch shows the window (the DMA runs without showing it)
    };
    std::vector<Caso> casos;
    for (const efd::TPerfilEFD& perfil : efd::PerfisEFD())
        casos.push_back({perfil.Gerador, perfil.Leiaute == "002" ? nullptr : EditaInventario});
    casos.push_back({"DIEF", EditaAnexoIII});
    for (const char* tipo : {"DIME", "PGVAT:01", "GIA", "GIA0210", "SINTEGRA"})
        casos.push_back({tipo, nullptr});
    casos.push_back({"DMA", nullptr, false});
    ASSERT_EQ(casos.size(), 17u + 7u);

    // The window's routine is the assessment's, and so are its rights.
    const auto verifica = [](const Form& janela) {
        EXPECT_EQ(basewindows::RotinaDe(janela), "TF_ApuracaoIcmsIPI");
        const basewindows::Direitos d = basewindows::DireitosDe(janela);
        EXPECT_TRUE(d.NO_Insert);
        EXPECT_FALSE(d.NO_Update);
        EXPECT_TRUE(d.NO_Delete);
    };

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        const TGerador* gerador = ProcuraGerador(caso.tipo);
        ASSERT_NE(gerador, nullptr);
        const TParametrosGeracao p = Parametros(caso.tipo.substr(caso.tipo.find(':') + 1));
        if (!caso.mostra) {
            // Its run refuses this small company (no CNAE); the window, released once the run is
            // over, is the owner's until then.
            EXPECT_THROW((*gerador)(p), platform::Error);
            auto* janela = dono->findChild<Form*>("F_ExportacaoDMA", Qt::FindDirectChildrenOnly);
            ASSERT_NE(janela, nullptr);
            verifica(*janela);
            application().processMessages();
            EXPECT_EQ(dono->findChild<Form*>("F_ExportacaoDMA"), nullptr);
            continue;
        }
        bool mostrada = false;
        whenModalShown([&](Form& janela) {
            mostrada = true;
            verifica(janela);
            if (caso.edita) caso.edita(janela, *dialogs_);
            janela.close();
        });
        EXPECT_EQ((*gerador)(p), TResultadoGeracao::NaoGerado);
        EXPECT_TRUE(mostrada);
        application().processMessages();
    }
    EXPECT_EQ(Conta("OBRIX_FIS.INVENTARIO_EFD"), 1);
    EXPECT_EQ(Conta("OBRIX_FIS.DIEF_ANEXO_III"), 1);
}

} // namespace
