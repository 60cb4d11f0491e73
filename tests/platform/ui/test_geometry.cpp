// What a window's geometry shows: tool bar buttons as wide as their captions, fitted grid
// columns in the proportions of their set widths, windows never smaller than their contents.
#include <QFontMetrics>
#include <QHeaderView>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "datafixture.h"

using namespace uitest;

namespace {

// The room a caption takes in the button's own font (the shortcut's "&" shows as an underline).
int captionWidth(const SpeedButton* b) {
    return QFontMetrics(b->font()).horizontalAdvance(QString::fromStdString(b->caption()).remove('&'));
}

class ToolBarForm : public Form {
public:
    ToolBarForm() : Form(nullptr, "F_ToolBar") {
        setClientSize(500, 80);
        auto* panel = new Panel(this, "Panel_ToolBar");
        panel->setFixedHeight(37);
        panel->setAlign(Align::Top);
        ToolBar1 = new ToolBar(panel, "ToolBar1");
        ToolBar1->setButtonSize(70, 26);
        ToolBar1->setAlign(Align::Client);
    }
    ToolBar* ToolBar1;
};

} // namespace

TEST_F(DataTest, AToolBarButtonIsNeverNarrowerThanItsCaption) {
    auto* f = Form::create<ToolBarForm>();
    struct Caso {
        const char* nome;
        const char* caption;
        int largura; // the width the window gives it (0: the tool bar's)
        bool negrito;
    };
    const Caso casos[] = {
        {"B_Novo", "&Novo", 0, true},
        {"B_Imprime", "&Gerar Arquivo", 65, true}, // the base windows' fixed 65 px
        {"B_Visualiza", "&Visualizar Relatório", 65, false},
        {"B_Sair", "&Sair", 65, true},
    };
    std::vector<SpeedButton*> botoes;
    for (const auto& c : casos) {
        auto* b = new SpeedButton(f->ToolBar1, c.nome, c.caption);
        if (c.largura) b->setFixedSize(c.largura, 26);
        if (c.negrito) {
            QFont bold = b->font();
            bold.setBold(true);
            b->setFont(bold);
        }
        botoes.push_back(b);
    }
    f->show();
    application().processMessages();
    for (size_t i = 0; i < botoes.size(); ++i) {
        SCOPED_TRACE(casos[i].caption);
        EXPECT_GE(botoes[i]->width(), captionWidth(botoes[i]) + 4);
        EXPECT_GE(botoes[i]->width(), casos[i].largura ? casos[i].largura : 65); // never narrower either
        if (i > 0) {
            EXPECT_GE(botoes[i]->x(), botoes[i - 1]->geometry().right()); // side by side
        }
    }
    // A caption changed while the window shows.
    botoes[0]->setCaption("&Gerar Arquivo Completo");
    application().processMessages();
    EXPECT_GE(botoes[0]->width(), captionWidth(botoes[0]) + 4);
    EXPECT_GE(botoes[1]->x(), botoes[0]->geometry().right());
    f->free();
}

// A group of buttons hidden takes its divider with it: the row never shows two dividers side by
// side; shown again, the divider comes back. The first divider and the last stay as laid out.
TEST_F(DataTest, AToolBarNeverShowsTwoDividersSideBySide) {
    auto* f = Form::create<ToolBarForm>();
    QFrame* d1 = f->ToolBar1->addSeparator("ToolButton1");
    auto* novo = new SpeedButton(f->ToolBar1, "B_Novo", "&Novo");
    QFrame* d2 = f->ToolBar1->addSeparator("ToolButton2");
    auto* localiza = new SpeedButton(f->ToolBar1, "B_Localiza", "&Localiza");
    auto* filtro = new SpeedButton(f->ToolBar1, "B_Filtro", "&Filtro");
    QFrame* d3 = f->ToolBar1->addSeparator("ToolButton3");
    new SpeedButton(f->ToolBar1, "B_Sair", "&Sair");
    QFrame* d4 = f->ToolBar1->addSeparator("ToolButton4");
    f->show();
    struct Caso {
        std::vector<QWidget*> ocultos;
        std::vector<bool> divisores; // d1 to d4 shown
    };
    const Caso casos[] = {
        {{}, {true, true, true, true}},
        {{localiza, filtro}, {true, true, false, true}},
        {{novo}, {true, false, true, true}},
        {{localiza}, {true, true, true, true}},
        {{novo, localiza, filtro}, {true, false, false, true}},
        {{}, {true, true, true, true}},
    };
    for (const Caso& c : casos) {
        for (QWidget* b :
             {static_cast<QWidget*>(novo), static_cast<QWidget*>(localiza), static_cast<QWidget*>(filtro)})
            b->setVisible(std::find(c.ocultos.begin(), c.ocultos.end(), b) == c.ocultos.end());
        application().processMessages();
        const std::vector<bool> vistos = {d1->isVisible(), d2->isVisible(), d3->isVisible(), d4->isVisible()};
        EXPECT_EQ(vistos, c.divisores) << c.ocultos.size();
    }
    f->free();
}

TEST_F(DataTest, FittedGridColumnsKeepTheProportionsOfTheirSetWidths) {
    // The window's columns: ID 60, NOME 150, ATIVO 50, NASCIMENTO 90, VALOR 100 (450 in all).
    form->grid->setFitColumnsToWidth(true);
    showActive();
    QTableView* view = form->grid->view();
    const int room = view->viewport()->width();
    ASSERT_GT(room, 450);
    const double set[] = {60, 150, 50, 90, 100};
    int total = 0;
    for (int i = 0; i < 5; ++i) {
        const int w = form->grid->column(i)->width();
        total += w;
        EXPECT_NEAR(w, set[i] * room / 450.0, 2.0) << form->grid->column(i)->caption();
    }
    EXPECT_EQ(total, room); // the columns fill the grid, no more
    EXPECT_EQ(view->horizontalHeader()->sectionSize(1), form->grid->column(1)->width());

    // A narrower grid keeps the proportions; a hidden column gives its share to the others.
    form->grid->column(2)->setVisible(false);
    form->resize(300, form->height());
    application().processMessages();
    const int narrow = view->viewport()->width();
    EXPECT_NEAR(form->grid->column(1)->width(), 150.0 * narrow / 400.0, 2.0);
    EXPECT_NEAR(form->grid->column(0)->width() * 2.5, form->grid->column(1)->width(), 3.0);

    // Fit off: the set widths again.
    form->grid->setFitColumnsToWidth(false);
    EXPECT_EQ(form->grid->column(1)->width(), 150);
    EXPECT_EQ(form->grid->column(4)->width(), 100);
}

// A window whose declared size is smaller than its controls opens large enough to show them
// whole: controls placed by position, aligned panels and the pages of a page control count.
TEST_F(DataTest, AWindowOpensNoSmallerThanItsContents) {
    struct Caso {
        const char* nome;
        bool fixo;
    };
    for (const Caso& c : {Caso{"sizeable", false}, Caso{"fixed", true}}) {
        SCOPED_TRACE(c.nome);
        auto* f = Form::create<Form>(nullptr, "F_Pequena");
        f->setClientSize(470, 119);
        if (c.fixo) f->setFixedSize(470, 119);
        auto* top = new Panel(f, "Panel_ToolBar");
        top->setFixedHeight(37);
        top->setAlign(Align::Top);
        auto* grupo = new GroupBox(f, "Panel7", "Identificação");
        grupo->resize(470, 82);
        grupo->setAlign(Align::Top);
        auto* tipo = new ComboBox(grupo, "ComboBox_tipo");
        tipo->setBounds(120, 16, 200, 21);
        auto* motivo = new ComboBox(grupo, "ComboBox_Motivo");
        motivo->setBounds(120, 48, 400, 21); // wider than the window
        auto* pages = new PageControl(f, "PageControl1");
        pages->setAlign(Align::Client);
        auto* p1 = new TabSheet(pages, "TabSheet1", "Um");
        new TabSheet(pages, "TabSheet2", "Dois");
        auto* edit = new Edit(p1, "Edit1");
        edit->setBounds(8, 100, 100, 21); // below the window's bottom
        f->show();
        application().processMessages();
        EXPECT_GE(f->width(), motivo->mapTo(f, QPoint(motivo->width(), 0)).x());
        EXPECT_GE(f->height(), edit->mapTo(f, QPoint(0, edit->height())).y());
        EXPECT_TRUE(f->rect().contains(QRect(motivo->mapTo(f, QPoint(0, 0)), motivo->size())));
        EXPECT_TRUE(f->rect().contains(QRect(edit->mapTo(f, QPoint(0, 0)), edit->size())));
        f->free();
    }
    // Contents that fit leave the declared size as it is.
    auto* f = Form::create<Form>(nullptr, "F_Folgada");
    f->setClientSize(400, 300);
    new Edit(f, "Edit1");
    f->show();
    application().processMessages();
    EXPECT_EQ(f->size(), QSize(400, 300));
    f->free();
}

// A page shown again takes its place on the strip, also when a page set to the state it already
// had follows it (a window reused for a company of another state: DIME shown, DMA kept hidden).
TEST(Geometry, APageShownAgainHasItsPlaceOnTheStrip) {
    auto* f = Form::create<Form>(nullptr, "F_Abas");
    f->setClientSize(500, 200);
    auto* pages = new PageControl(f, "PgcArquivos");
    pages->setBounds(0, 0, 480, 150);
    std::vector<TabSheet*> abas;
    for (const char* t : {"EFD", "Sintegra", "GIA", "DMA", "DIME", "PGVAT", "DIEF"})
        abas.push_back(new TabSheet(pages, std::string("Tab") + t, t));
    abas[3]->setTabVisible(false);
    abas[4]->setTabVisible(false);
    f->show();
    application().processMessages();
    abas[4]->setTabVisible(true);  // DIME
    abas[3]->setTabVisible(false); // DMA, already hidden
    application().processMessages();
    QTabBar* barra = pages->tabBar();
    EXPECT_FALSE(barra->tabRect(4).isEmpty());
    EXPECT_TRUE(barra->rect().contains(barra->tabRect(4)));
    EXPECT_GT(barra->tabRect(5).left(), barra->tabRect(4).left()); // PGVAT after DIME
    f->free();
}
