#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>

#include "datafixture.h"

using namespace uitest;

namespace {

QPoint cellCenter(DBGrid* g, int row, int column) {
    return g->view()->visualRect(g->view()->model()->index(row, column)).center();
}

} // namespace

TEST_F(DataTest, GridShowsTypedCellsFooterSummariesAndExportsTypedValues) {
    DBGrid* g = form->grid;
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->textAt(1, g->columnByField("VALOR")), "1.000,25");
    EXPECT_EQ(g->textAt(2, g->columnByField("NASCIMENTO")), "16/03/1980");
    EXPECT_EQ(g->footerText(g->columnByField("ID")), "Total:3");
    EXPECT_EQ(g->footerText(g->columnByField("VALOR")), "6.001,50");
    // A value edited in the current row shows at once, in the cell and in the footer.
    q->fieldByName("VALOR").setAsFloat(10);
    EXPECT_EQ(g->textAt(1, g->columnByField("VALOR")), "10,00");
    EXPECT_EQ(g->footerText(g->columnByField("VALOR")), "5.011,25");
    q->cancel();

    g->columnByField("NOME")->setVisible(false);
    const GridTable t = g->exportTable();
    EXPECT_EQ(t.captions, (std::vector<std::string>{"Código", "Ativo", "Nascimento", "Valor"}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_TRUE(t.rows[0][0].isNumeric());
    EXPECT_EQ(t.rows[2][0].asInteger(), 3);
    EXPECT_TRUE(t.rows[1][2].isDate() || t.rows[1][2].type() == platform::VarType::Double);
    EXPECT_EQ(t.rows[1][2].asDateTime(), platform::DateTime::fromCivil(1980, 3, 16));
    EXPECT_DOUBLE_EQ(t.rows[1][3].asFloat(), 2000.5);
}

TEST_F(DataTest, GridAndDataSetFollowEachOther) {
    showActive();
    DBGrid* g = form->grid;
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, cellCenter(g, 2, 1));
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(form->edtNome->text(), "Carla");
    q->first();
    EXPECT_EQ(g->view()->currentIndex().row(), 0);
    // A click on a check cell toggles the value of that row.
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, cellCenter(g, 1, 2));
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(q->fieldByName("ATIVO").asInteger(), 1);
    EXPECT_TRUE(form->chkAtivo->checked());
    q->post();
    EXPECT_EQ(stored("ATIVO", 2), "1");
}

// The editing button of a cell: a click on it (not beside it) or Ctrl+Enter moves to the row and
// calls the column's handler; a cell that cannot be edited has none.
TEST_F(DataTest, ACellsEditingButtonCallsItsColumnOnTheRowClicked) {
    showActive();
    DBGrid* g = form->grid;
    GridColumn* nome = g->columnByField("NOME");
    nome->setButton(true);
    std::vector<int> linhas;
    nome->onButtonClick = [&](GridColumn& c) {
        EXPECT_EQ(&c, nome);
        linhas.push_back(q->recNo());
    };
    const QRect botao = g->buttonRect(3, nome);
    ASSERT_FALSE(botao.isEmpty());
    EXPECT_TRUE(g->view()->visualRect(g->view()->model()->index(2, nome->index())).contains(botao));
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, botao.center());
    EXPECT_EQ(linhas, (std::vector<int>{3}));
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, cellCenter(g, 0, nome->index()));
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_EQ(linhas.size(), 1u); // beside the button: only the move
    QTest::keyClick(g->view(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(linhas, (std::vector<int>{3, 1}));
    // Read-only: no button drawn, a click there only moves.
    nome->setReadOnly(true);
    EXPECT_TRUE(g->buttonRect(2, nome).isEmpty());
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, botao.center());
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(linhas.size(), 2u);
}

TEST_F(DataTest, EnterInTheGridMovesToTheNextVisibleColumnAndWraps) {
    showActive();
    DBGrid* g = form->grid;
    g->columnByField("NASCIMENTO")->setVisible(false);
    g->setFocus();
    EXPECT_EQ(form->activeControl(), g);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        seen.push_back(g->focusedColumn()->fieldName());
        QTest::keyClick(g->view(), Qt::Key_Return);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ID", "NOME", "ATIVO", "VALOR", "ID"}));
    EXPECT_EQ(form->activeControl(), g); // the focus stays in the grid
}

TEST_F(DataTest, TitleClickDoubleClickMultiSelectAndCellColours) {
    showActive();
    DBGrid* g = form->grid;
    std::vector<std::string> clicked;
    g->onTitleClick = [&](GridColumn& c) {
        clicked.push_back(c.fieldName());
        c.setSortOrder(SortOrder::Descending);
    };
    QHeaderView* h = g->view()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(clicked, std::vector<std::string>{"NOME"});
    EXPECT_EQ(g->columnByField("NOME")->sortOrder(), SortOrder::Descending);

    int doubles = 0;
    g->onDblClick = [&] { ++doubles; };
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {},
                      cellCenter(g, 1, 0)); // as a user's first click
    QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, cellCenter(g, 1, 0));
    EXPECT_EQ(doubles, 1);

    g->setMultiSelect(true);
    g->clearSelection();
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, cellCenter(g, 0, 0));
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(g, 2, 0));
    EXPECT_EQ(g->selectedRows(), (std::vector<int>{1, 3}));

    // Inactive people in red, read through the row's own values.
    g->clearSelection();
    g->onCustomDrawCell = [](const GridCell& cell, CellStyle& st) {
        if (!st.selected && cell.value("ATIVO").asInteger() == 0) st.background = QColor(255, 0, 0);
    };
    q->first();
    g->view()->viewport()->repaint();
    const QImage img = g->view()->viewport()->grab().toImage();
    EXPECT_EQ(img.pixelColor(cellCenter(g, 1, 1) + QPoint(40, 0)), QColor(255, 0, 0)); // Bruno: inactive
    EXPECT_NE(img.pixelColor(cellCenter(g, 2, 1) + QPoint(40, 0)), QColor(255, 0, 0)); // Carla: active
    form->saveScreenshot((std::filesystem::path(OBX_BINARY_DIR) / "screenshots" / "data_form.png").string());
}

TEST_F(DataTest, ColumnsMadeFromTheFieldsFollowEachOpenAndTheAfterOpenHandler) {
    auto* g = new DBGrid(form, "DBGrid1");
    g->setDataSource(form->DS_Pessoa);
    // The window hides a column each time the query opens (before the grid hears of it).
    q->afterOpen = [g](db::Query&) {
        if (GridColumn* c = g->columnByField("ATIVO")) c->setVisible(false);
    };
    q->close();
    q->open();
    ASSERT_EQ(g->columnCount(), 5);
    EXPECT_EQ(g->visibleColumns().size(), 4u);
    EXPECT_EQ(g->column(1)->caption(), "NOME");
    EXPECT_EQ(g->column(4)->alignment(), TextAlign::Right); // a number
    q->setSql("SELECT NOME, ATIVO FROM OBRIX.PESSOA");
    q->open();
    ASSERT_EQ(g->columnCount(), 2);
    EXPECT_FALSE(g->columnByField("ATIVO")->visible());
    EXPECT_EQ(g->textAt(2, g->column(0)), "Bruno");
    q->afterOpen = nullptr;
    // A short value under a long caption: the column shows its whole caption.
    q->setSql("SELECT ATIVO \"Código Histórico da Pessoa\" FROM OBRIX.PESSOA");
    q->open();
    ASSERT_EQ(g->columnCount(), 1);
    EXPECT_GE(g->column(0)->width(), QFontMetrics(g->font()).horizontalAdvance("Código Histórico da Pessoa"));
}
