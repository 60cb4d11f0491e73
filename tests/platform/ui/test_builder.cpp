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
    b->click();  // closed: nothing to export
    EXPECT_EQ(exportadas.size(), 1u);
    sempre->click();
    EXPECT_EQ(exportadas.size(), 2u);
}

}  // namespace
