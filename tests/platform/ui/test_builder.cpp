// The window builder: a component under its member's name, bound controls placed and showing
// their field, the export button's rule.
#include <QTest>

#include "datafixture.h"

namespace {

using namespace uitest;

TEST_F(DataTest, BuilderCreatesComponentsUnderTheirMembersNamesBoundAndPlaced) {
    GroupBox* GroupBox4 = nullptr;
    SpeedButton* B_Gerar = nullptr;
    OBX_CREATE(GroupBox4, GroupBox, form, " EFD ")->setBounds(10, 10, 300, 120);
    OBX_CREATE(B_Gerar, SpeedButton, GroupBox4, "&Gerar");
    EXPECT_EQ(form->find<GroupBox>("GroupBox4"), GroupBox4);
    EXPECT_EQ(GroupBox4->caption(), " EFD ");
    EXPECT_EQ(form->find<SpeedButton>("B_Gerar"), B_Gerar);
    EXPECT_EQ(B_Gerar->caption(), "&Gerar");
    EXPECT_EQ(B_Gerar->parentWidget(), GroupBox4);

    GroupBox* GroupBox5 = nullptr;
    OBX_CREATE(GroupBox5, GroupBox, form);
    EXPECT_EQ(GroupBox5->objectName(), "GroupBox5");

    DBEdit* DBTextNome = build::bound<DBEdit>(GroupBox5, "DBTextNome", form->DS_Pessoa, "NOME", {8, 32, 150});
    EXPECT_EQ(DBTextNome->text(), "Ana");
    EXPECT_EQ(DBTextNome->geometry(), QRect(8, 32, 150, 21));
    auto* l = build::label(GroupBox5, "lblNome", "Nome", {8, 18, 60});
    EXPECT_EQ(l->caption(), "Nome");
    EXPECT_EQ(l->height(), 14);
    auto* c = build::checkBox(GroupBox5, "chkAtivo2", "Ativo", form->DS_Pessoa, "ATIVO", {8, 60, 100});
    EXPECT_TRUE(c->checked());
    EXPECT_EQ(c->height(), 18);
    auto* g = build::group(form, "grbOutro", "Outro", {0, 0, 50, 40});
    EXPECT_EQ(g->geometry(), QRect(0, 0, 50, 40));
}

TEST_F(DataTest, ExportButtonHandsOverItsGridOnlyWhenItHasRows) {
    DBGrid* grade = build::grid(form, "cxGridPessoas", form->DS_Pessoa);
    EXPECT_TRUE(grade->readOnly());
    std::vector<DBGrid*> exportadas;
    auto exporta = [&](DBGrid* g) { exportadas.push_back(g); };
    auto* b = build::exportButton(form, "btnExportar", 4, grade, exporta);
    auto* sempre = build::exportButton(form, "btnExportarSempre", 30, grade, exporta, true);
    EXPECT_EQ(b->caption(), "Exportar");
    EXPECT_EQ(b->geometry(), QRect(4, 4, 70, 22));
    b->click();
    ASSERT_EQ(exportadas.size(), 1u);
    EXPECT_EQ(exportadas[0], grade);
    q->close();
    b->click(); // closed: nothing to export
    EXPECT_EQ(exportadas.size(), 1u);
    sempre->click();
    EXPECT_EQ(exportadas.size(), 2u);
}

TEST_F(DataTest, ComponentsMadeUnderTheirMembersTakeTheHelpersRules) {
    DBGrid* cxGridPessoas = nullptr;
    SpeedButton* btnExportar = nullptr;
    DBCheckBox* chkAtivo3 = nullptr;
    build::grid(OBX_CREATE(cxGridPessoas, DBGrid, form), form->DS_Pessoa)->setBounds(0, 30, 300, 100);
    std::vector<DBGrid*> exportadas;
    build::exportButton(OBX_CREATE(btnExportar, SpeedButton, form), 4, cxGridPessoas,
                        [&](DBGrid* g) { exportadas.push_back(g); });
    build::checkBox(OBX_CREATE(chkAtivo3, DBCheckBox, form, "Ativo"), form->DS_Pessoa, "ATIVO",
                    {8, 140, 100});
    EXPECT_EQ(form->find<DBGrid>("cxGridPessoas"), cxGridPessoas);
    EXPECT_TRUE(cxGridPessoas->readOnly());
    EXPECT_EQ(btnExportar->caption(), "Exportar");
    EXPECT_EQ(btnExportar->geometry(), QRect(4, 4, 70, 22));
    btnExportar->click();
    EXPECT_EQ(exportadas, std::vector<DBGrid*>{cxGridPessoas});
    EXPECT_TRUE(chkAtivo3->checked());
    EXPECT_EQ(chkAtivo3->geometry(), QRect(8, 140, 100, 18));

    // A caption wider than its column widens it; a wide column stays as it is.
    auto* estreita = cxGridPessoas->addColumn("cxGridPessoasNOME", "Nome completo da pessoa", "NOME", 10);
    auto* larga = cxGridPessoas->addColumn("cxGridPessoasVALOR", "Valor", "VALOR", 400);
    build::fitCaptions(form);
    EXPECT_GT(estreita->width(), 60);
    EXPECT_EQ(larga->width(), 400);

    // A layout that follows its container runs at each resize of the shown window.
    auto* painel = build::make<Panel>(form.data(), "pnlSegue");
    form->show();
    int vezes = 0;
    build::onResize(painel, [&] { ++vezes; });
    painel->resize(200, 50);
    painel->resize(220, 60);
    EXPECT_EQ(vezes, 2);
}

} // namespace
