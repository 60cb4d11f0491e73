#include <QTest>

#include "datafixture.h"
#include "platform/core/errors.h"

using namespace uitest;

TEST_F(DataTest, ControlsShowTheCurrentRowAndFollowTheScroll) {
    EXPECT_EQ(form->edtNome->text(), "Ana");
    EXPECT_TRUE(form->chkAtivo->checked());
    EXPECT_EQ(form->dtNascimento->text(), "15/03/1980");
    q->next();
    EXPECT_EQ(form->edtNome->text(), "Bruno");
    EXPECT_FALSE(form->chkAtivo->checked());
    q->close();
    EXPECT_EQ(form->edtNome->text(), "");
    EXPECT_TRUE(form->edtNome->isReadOnly()); // nothing to edit
}

TEST_F(DataTest, TypingChangesTheFieldAndLeavingOrPostingWritesTheRow) {
    showActive();
    form->edtNome->setFocus();
    form->edtNome->end(false);
    QTest::keyClicks(form->edtNome, "na");
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    EXPECT_EQ(q->fieldByName("NOME").asString(), "Ana"); // not yet written
    form->setActiveControl(nullptr);                     // the window's hand-over
    EXPECT_EQ(q->fieldByName("NOME").asString(), "Anana");
    q->post();
    EXPECT_EQ(stored("NOME", 1), "Anana");

    // Posting while the control still has the focus writes what was typed, also when the
    // window set its own before-post handler in the meantime.
    form->edtNome->setFocus();
    q->edit();
    int beforePosts = 0;
    q->beforePost = [&](db::Query& d) {
        ++beforePosts;
        EXPECT_EQ(d.fieldByName("NOME").asString(), "Anana!");
    };
    QTest::keyClicks(form->edtNome, "!");
    q->post();
    EXPECT_EQ(beforePosts, 1);
    EXPECT_EQ(stored("NOME", 1), "Anana!");
    EXPECT_EQ(form->edtNome->text(), "Anana!");
    q->beforePost = nullptr;
}

TEST_F(DataTest, CancelRestoresTheStoredValueInTheControls) {
    showActive();
    form->edtNome->setFocus();
    QTest::keyClicks(form->edtNome, "xyz");
    form->chkAtivo->click(); // as the user
    EXPECT_EQ(q->fieldByName("ATIVO").asInteger(), 0);
    q->cancel();
    EXPECT_EQ(form->edtNome->text(), "Ana");
    EXPECT_TRUE(form->chkAtivo->checked());
    EXPECT_EQ(stored("NOME", 1), "Ana");
}

TEST_F(DataTest, CheckBoxWritesItsValuesAndDateEditItsEmptyState) {
    showActive();
    form->chkAtivo->click();
    EXPECT_EQ(q->fieldByName("ATIVO").asString(), "0");
    form->dtNascimento->setFocus();
    form->dtNascimento->selectAll();
    QTest::keyClick(form->dtNascimento, Qt::Key_Backspace);
    form->setActiveControl(nullptr);
    EXPECT_TRUE(q->fieldByName("NASCIMENTO").isNull());
    q->post();
    EXPECT_EQ(stored("ATIVO", 1), "0");
    EXPECT_EQ(stored("NASCIMENTO", 1), "");
    q->next();
    form->dtNascimento->setFocus();
    form->dtNascimento->selectAll();
    QTest::keyClicks(form->dtNascimento, "01/02/2003");
    form->setActiveControl(nullptr);
    EXPECT_EQ(q->fieldByName("NASCIMENTO").asDateTime(), platform::DateTime::fromCivil(2003, 2, 1));
}

TEST_F(DataTest, AnInvalidDateKeepsTheFocusAndTheRow) {
    showActive();
    form->dtNascimento->setFocus();
    form->dtNascimento->selectAll();
    QTest::keyClicks(form->dtNascimento, "31/02/2020");
    EXPECT_THROW(form->setActiveControl(nullptr), platform::Error);
    EXPECT_EQ(form->activeControl(), form->dtNascimento);
    EXPECT_EQ(q->fieldByName("NASCIMENTO").asDateTime(), platform::DateTime::fromCivil(1980, 3, 15));
}

TEST_F(DataTest, ControlsAreReadOnlyWhileTheSourceCannotEdit) {
    form->DS_Pessoa->setAutoEdit(false);
    form->DS_Pessoa->setDataSet(q.get());
    form->edtNome->setDataField("NOME");
    EXPECT_TRUE(form->edtNome->isReadOnly());
    q->edit();
    EXPECT_FALSE(form->edtNome->isReadOnly());
    q->cancel();
    EXPECT_TRUE(form->edtNome->isReadOnly());
    form->edtNome->setReadOnly(true);
    form->DS_Pessoa->setAutoEdit(true);
    q->edit();
    EXPECT_TRUE(form->edtNome->isReadOnly());
    q->cancel();
}

TEST_F(DataTest, CombosRadioGroupLookupAndNavigatorWriteAndMoveTheRow) {
    showActive();
    auto* cmb = new DBComboBox(form, "DBComboBox3");
    cmb->setItems({"Ana", "Bruno", "Carla", "Diana"});
    cmb->setDataSource(form->DS_Pessoa);
    cmb->setDataField("NOME");
    EXPECT_EQ(cmb->text(), "Ana");
    auto* rg = new DBRadioGroup(form, "rgpAtivo", "Situação");
    rg->setItems({"Inativo", "Ativo"});
    rg->values = {"0", "1"};
    rg->setDataSource(form->DS_Pessoa);
    rg->setDataField("ATIVO");
    EXPECT_EQ(rg->itemIndex(), 1);
    cmb->setText("Diana"); // as a choice of the user
    EXPECT_EQ(q->fieldByName("NOME").asString(), "Diana");
    EXPECT_EQ(form->edtNome->text(), "Diana");
    rg->button(0)->click();
    EXPECT_EQ(q->fieldByName("ATIVO").asInteger(), 0);
    EXPECT_FALSE(form->chkAtivo->checked());
    q->cancel();
    EXPECT_EQ(cmb->text(), "Ana");
    EXPECT_EQ(rg->itemIndex(), 1);

    // An unbound lookup moves its list data set; a bound one writes the key.
    auto* lookup = new DBLookupComboBox(form, "cmbPessoa");
    lookup->setListSource(form->DS_Pessoa);
    lookup->setFields("ID", "NOME");
    EXPECT_EQ(lookup->count(), 3);
    lookup->setKeyValue(platform::Variant(3), true);
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(lookup->text(), "Carla");

    auto* nav = new DBNavigator(form, "DBNavigator1");
    nav->setDataSource(form->DS_Pessoa);
    nav->setVisibleButtons({NavButton::Insert, NavButton::Delete});
    nav->btnClick(NavButton::Last);
    EXPECT_FALSE(nav->button(NavButton::Next)->isEnabled()); // at the end
    nav->btnClick(NavButton::First);
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_TRUE(nav->button(NavButton::Next)->isEnabled());
    dialogs().answer(mrCancel, "Excluir registro?");
    nav->btnClick(NavButton::Delete);
    EXPECT_EQ(q->recordCount(), 3);
    nav->btnClick(NavButton::Edit);
    EXPECT_TRUE(nav->button(NavButton::Post)->isEnabled());
    nav->btnClick(NavButton::Cancel);
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
}

TEST_F(DataTest, GridCellEditorWritesTheFieldAndOffersThePickList) {
    showActive();
    DBGrid* g = form->grid;
    GridColumn* nome = g->columnByField("NOME");
    nome->setPickList({"Ana", "Zeca"});
    auto* model = g->view()->model();
    EXPECT_TRUE(model->flags(model->index(0, nome->index())) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(model->index(1, nome->index()), QString("Zeca"), Qt::EditRole));
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(q->fieldByName("NOME").asString(), "Zeca");
    q->post();
    EXPECT_EQ(stored("NOME", 2), "Zeca");
    g->setReadOnly(true);
    EXPECT_FALSE(model->flags(model->index(0, nome->index())) & Qt::ItemIsEditable);
}

// The data set tells its data sources itself: typed values are written when a post starts
// (the window's before-post handler is left as it was set), the controls show the row before
// the after-open handler runs, and a data set destroyed first leaves no source pointing at it.
TEST_F(DataTest, TheDataSetTellsItsSourcesOfPostsOpensAndItsDestruction) {
    showActive();
    int beforePosts = 0;
    q->beforePost = [&](db::Query& d) {
        ++beforePosts;
        EXPECT_EQ(d.fieldByName("NOME").asString(), "Ana!");
    };
    form->edtNome->setFocus();
    form->edtNome->end(false);
    QTest::keyClicks(form->edtNome, "!");
    ASSERT_EQ(q->fieldByName("NOME").asString(), "Ana"); // not yet written
    q->post();
    EXPECT_EQ(beforePosts, 1);
    EXPECT_EQ(stored("NOME", 1), "Ana!");
    q->beforePost = nullptr;
    // Binding leaves the data set's handlers alone.
    db::Query other(*conn);
    DataSource extra(nullptr, "DS_Extra", &other);
    EXPECT_FALSE(other.beforePost);

    std::string seen;
    int columns = -1;
    auto* g = new DBGrid(form, "DBGrid1");
    g->setDataSource(form->DS_Pessoa);
    q->close();
    q->afterOpen = [&](db::Query&) {
        seen = form->edtNome->text();
        columns = g->columnCount();
    };
    q->open();
    EXPECT_EQ(seen, "Ana!");
    EXPECT_EQ(columns, 5);
    q->afterOpen = nullptr;

    q.reset();
    EXPECT_EQ(form->DS_Pessoa->dataSet(), nullptr);
    EXPECT_EQ(form->DS_Pessoa->state(), db::DataSetState::Inactive);
    EXPECT_EQ(form->edtNome->text(), "");
    EXPECT_TRUE(form->edtNome->isReadOnly());
    EXPECT_EQ(g->rowCount(), 0);
    form->DS_Pessoa->setDataSet(nullptr); // nothing left to unbind from
}
