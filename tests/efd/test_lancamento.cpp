// The launch over every row of the profile table: its entry ("EFD:<code>") opens the row's window
// by its class name, with the row's caption and size and both inventory frames inside the window;
// closed without generating it answers "not generated"; "&Gerar Arquivo" writes the file of the
// code, checked against its register table, and the entry answers "generated".
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <QRect>

#include "efd/layouts/perfis.h"
#include "efd/layouts/tf_exportacaoefd203.h"
#include "efd/layouts/tf_exportacaoefd204b.h"
#include "efd/layouts/tf_exportacaoefd209b.h"
#include "efd/layouts/tf_exportacaoefd211.h"
#include "efd/layouts/tf_exportacaoefd316.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "framework/geradores.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"
#include "tests/support/geometria.h"

namespace {

using namespace efdtest;
using namespace platform::ui;
using platform::DateTime;

// A month each code's file is written for (the first generation's codes check their years).
struct Mes {
    int ano, mes;
};
Mes MesDoLeiaute(const std::string& codigo) {
    static const std::map<std::string, Mes> meses = {
        {"002", {2009, 11}}, {"003", {2010, 11}}, {"004", {2011, 11}}, {"005", {2012, 3}},
        {"006", {2012, 9}},  {"007", {2013, 11}}, {"008", {2014, 11}}, {"009", {2015, 11}},
        {"010", {2016, 11}}, {"011", {2017, 11}}, {"012", {2018, 11}}, {"013", {2019, 11}},
        {"014", {2020, 11}}, {"015", {2021, 11}}, {"016", {2022, 11}}, {"017", {2023, 12}},
        {"018", {2024, 11}}};
    return meses.at(codigo);
}

std::string Data(const DateTime& d) {
    return platform::formatDate(d, "DD/MM/YYYY", platform::NlsSettings{});
}

// Whether a widget's frame lies inside its window's client area.
::testing::AssertionResult DentroDaJanela(const QWidget& w, const TF_ExportacaoEFD316& janela) {
    const QRect area(0, 0, janela.clientWidth(), janela.clientHeight());
    if (area.contains(w.geometry())) return ::testing::AssertionSuccess();
    const QRect g = w.geometry();
    return ::testing::AssertionFailure()
           << w.objectName().toStdString() << " at (" << g.x() << ", " << g.y() << ", " << g.width() << ", "
           << g.height() << ") past the " << area.width() << " by " << area.height() << " window";
}

TEST(EfdLancamento, EveryRowsEntryOpensItsWindowAndWritesItsFile) {
    for (const efd::TPerfilEFD& perfil : efd::PerfisEFD()) {
        SCOPED_TRACE(perfil.Leiaute);
        const Mes m = MesDoLeiaute(perfil.Leiaute);
        erpdb::Fixture f;
        platform::db::Database dataBase("Data_Base");
        dataBase.attach(&f.connection());
        ScopedScriptedDialogs dialogs;
        (*dialogs).onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        const int empresa = f.company({.razaoSocial = "Alfa Ltda"});
        const auto apuracao = f.assessment({.empresa = empresa, .ano = m.ano, .mes = m.mes});
        Contador(f);
        // One note of the company in the month.
        f.document({.empresa = empresa,
                    .participante = f.participant({.nome = "Cliente Ltda"}),
                    .emissao = DateTime::fromCivil(m.ano, m.mes, 5),
                    .itens = {{.material = f.item({})}}});
        const bool primeira = perfil.Leiaute <= "004";
        // The first generation reads the exercise configuration and the categories of its notes.
        if (primeira) erpdb::demoEfdPrimeiraGeracao(f.connection(), m.ano, m.mes);
        TempDir dir;
        RegistraGeradoresEFD();
        const TGerador* gerador = ProcuraGerador(perfil.Gerador);
        ASSERT_NE(gerador, nullptr);
        TParametrosGeracao p;
        p.IdApuracaoIcms = static_cast<int>(apuracao);
        p.CodigoEmpresa = empresa;
        p.GeraBloco1010 = 1;
        p.DataInicial = DateTime::fromCivil(m.ano, m.mes, 1);
        p.DataFinal = platform::lastDayOfMonth(p.DataInicial);
        p.Versao = perfil.Leiaute;
        p.CaminhoArquivo = (dir / "efd.txt").string();
        // The user closes the window without generating: "not generated".
        whenModalShown([](Form& janela) { janela.close(); });
        EXPECT_EQ((*gerador)(p), TResultadoGeracao::NaoGerado);
        application().processMessages();
        EXPECT_FALSE(std::filesystem::exists(dir / "efd.txt"));
        // The user generates.
        (*dialogs).answer(mrOk, "Processamento Concluído!");
        bool aberta = false;
        whenModalShown([&](Form& janela) {
            aberta = true;
            auto& w = dynamic_cast<TF_ExportacaoEFD316&>(janela);
            EXPECT_EQ(w.metaObject()->className(), perfil.Janela);
            EXPECT_EQ(w.name(), "F_" + perfil.Janela.substr(3));
            EXPECT_EQ(w.caption(), perfil.Legenda);
            // The inventory-editing box keeps the name of its code's window.
            EXPECT_EQ(w.chkRegistroH010->objectName().toStdString(),
                      primeira || perfil.Leiaute == "008" ? "CheckBox1" : "chkRegistroH010");
            EXPECT_EQ(&w.Perfil(), &perfil);
            EXPECT_EQ(w.clientWidth(), perfil.Tela.Largura);
            EXPECT_EQ(w.clientHeight(), perfil.Tela.AlturaRecolhida);
            EXPECT_TRUE(DentroDaJanela(*w.GroupBoxBlocoH, w));
            EXPECT_FALSE(w.GroupBox1->isVisibleTo(&w));
            // With the inventory lines shown, the lines' frame is inside the window too.
            w.ajustaTela(true);
            EXPECT_EQ(w.clientWidth(), perfil.Tela.Largura);
            EXPECT_EQ(w.clientHeight(), perfil.Tela.AlturaExpandida);
            EXPECT_TRUE(w.GroupBox1->isVisibleTo(&w));
            EXPECT_TRUE(DentroDaJanela(*w.GroupBox1, w));
            EXPECT_TRUE(DentroDaJanela(*w.GroupBoxBlocoH, w));
            // ... and the grid of the lines inside its frame.
            const QRect grade = w.EditorInventario->cxGridInventario->geometry();
            EXPECT_LE(grade.x() + grade.width(), w.GroupBox1->width());
            EXPECT_LE(grade.y() + grade.height(), w.GroupBox1->height());
            // The labels above the inventory's two choices are their only captions.
            EXPECT_EQ(w.cxRadioGroup3->caption(), "");
            EXPECT_EQ(w.cxRadioGroup2ValorUnitario->caption(), "");
            if (perfil.Tela.Largura == efd::TTelaEFD{}.Largura) {
                // In the shared window every column of the lines shows whole, side by side.
                application().processMessages();
                DBGrid* linhas = w.EditorInventario->cxGridInventario;
                for (GridColumn* c : linhas->visibleColumns())
                    EXPECT_TRUE(testsupport::ColunaVisivel(linhas, c)) << perfil.Leiaute;
            }
            w.ajustaTela(false);
            if (auto* primeira203 = dynamic_cast<TF_ExportacaoEFD203*>(&w)) {
                // The first generation: the parameters the launch hands over, locked whatever the
                // user toggles; Block H off at show, no base date until it is ticked.
                auto& j = *primeira203;
                EXPECT_EQ(j.MemoEmpresa->lines(), std::vector<std::string>{std::to_string(empresa)});
                EXPECT_EQ(j.Edit_Data_Inicial->text(), Data(p.DataInicial));
                EXPECT_EQ(j.Edit_Data_Final->text(), Data(p.DataFinal));
                EXPECT_EQ(j.cxDateEdit1->text(), "");
                EXPECT_EQ(j.Edit1->text(), p.CaminhoArquivo);
                j.CheckBox2->setChecked(true);
                j.CheckBox2->setChecked(false);
                EXPECT_TRUE(j.MemoEmpresa->isReadOnly());
                EXPECT_FALSE(j.Edit_Data_Inicial->isEnabled());
                EXPECT_FALSE(j.Edit_Data_Final->isEnabled());
                EXPECT_TRUE(j.Edit1->isReadOnly());
                EXPECT_FALSE(j.b_empresa->isEnabled());
                EXPECT_FALSE(j.SpeedButton2->isEnabled());
            } else if (dynamic_cast<TF_ExportacaoEFD211*>(&w)) {
                // "005" to "007": no account and no inactive-items filter; the valuation only where
                // the row offers it, once Block H is ticked, which proposes the period's end.
                EXPECT_FALSE(w.DBEdtConta->isVisibleTo(&w) || w.b_conta_contabil->isVisibleTo(&w));
                EXPECT_FALSE(w.cxRadioGroup2ValorUnitario->isVisibleTo(&w));
                w.CheckBox2->setChecked(true);
                EXPECT_EQ(w.cxdDataBase->text(), Data(p.DataFinal));
                EXPECT_FALSE(w.chkItensInativos->isVisibleTo(&w));
                EXPECT_EQ(w.cxRadioGroup2ValorUnitario->isVisibleTo(&w), perfil.Tela.Avaliacao);
                w.CheckBox2->setChecked(false);
            }
            w.B_Imprime->click();
            EXPECT_TRUE(w.ArquivoGerado);
            w.close();
        });
        EXPECT_EQ((*gerador)(p), TResultadoGeracao::Gerado);
        application().processMessages();
        EXPECT_TRUE(aberta);
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", perfil.Leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, perfil.Leiaute), std::vector<std::string>{});
        EXPECT_EQ(a.Linhas.front().Campo("COD_VER"), perfil.CodVer.empty() ? perfil.Leiaute : perfil.CodVer);
        EXPECT_EQ(a.Linhas.front().Campo("DT_INI"),
                  platform::formatDate(p.DataInicial, "DDMMYYYY", platform::NlsSettings{}));
        // The month's note of the company.
        EXPECT_EQ(a.Registros("C100").size(), 1u);
        EXPECT_EQ((*dialogs).pending(), 0u);
        clearModalActions();
        LimpaGeradores();
        application().processMessages();
    }
    // The windows' globals are released with them.
    EXPECT_EQ(F_ExportacaoEFD204B, nullptr);
    EXPECT_EQ(F_ExportacaoEFD209B, nullptr);
    EXPECT_EQ(F_ExportacaoEFD211, nullptr);
    EXPECT_EQ(F_ExportacaoEFD316, nullptr);
    EXPECT_EQ(F_ExportacaoEFD203, nullptr);
}

} // namespace
