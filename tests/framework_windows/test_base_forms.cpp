// The simple and query windows, the toolbar frame, the Enter key and the re-sorting by a
// column title shared by every base window.
#include "tests/framework_windows/windows_fixture.h"

#include "framework/tf_consult_form5.h"
#include "framework/tf_global_form5.h"
#include "framework/tf_single_form5.h"

using namespace platform::ui;
using platform::db::Query;

namespace {

// A simple window with two edits, a memo and a grid, logging its handlers.
class TF_Simples : public TF_Single_Form5 {
public:
    TF_Simples() : TF_Single_Form5(nullptr, "F_Simples") {
        Edit1 = new Edit(this, "Edit1");
        Edit1->setBounds(8, 50, 100, 21);
        Edit2 = new Edit(this, "Edit2");
        Edit2->setBounds(8, 80, 100, 21);
        Memo1 = new Memo(this, "Memo1");
        Memo1->setBounds(8, 110, 200, 60);
        Edit3 = new Edit(this, "Edit3");
        Edit3->setBounds(8, 180, 100, 21);
        setClientSize(400, 260);
    }
    void FormCreate() override {
        TF_Single_Form5::FormCreate();
        log.push_back("FormCreate");
    }
    void FormShow() override {
        TF_Single_Form5::FormShow();
        log.push_back("FormShow:" + NomeFormAtual);
    }
    void B_SairClick() override {
        log.push_back("B_SairClick");
        TF_Single_Form5::B_SairClick();
    }
    Edit *Edit1, *Edit2, *Edit3;
    Memo* Memo1;
    std::vector<std::string> log;
};

struct Componente {
    const char* nome;
    const char* caption;
    const char* hint;
    bool visivel;
};

void confereComponentes(Form* f, const std::vector<Componente>& esperados) {
    for (const auto& c : esperados) {
        SCOPED_TRACE(c.nome);
        QObject* o = f->findComponent(c.nome);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->objectName().toStdString(), c.nome);
        EXPECT_EQ(captionOf(o), c.caption);
        EXPECT_EQ(hintOf(o), c.hint);
        if (auto* w = qobject_cast<QWidget*>(o)) {
            EXPECT_EQ(w->isVisibleTo(f), c.visivel);
        }
    }
}

} // namespace

TEST_F(WindowsTest, TheSimpleAndQueryWindowsCarryTheirFrameButtonsAndMenu) {
    auto* g = cria<TF_Global_Form5>();
    EXPECT_EQ(g->caption(), "<Inserir um Título>");
    EXPECT_EQ(g->borderStyle(), BorderStyle::Single);
    for (const char* nome :
         {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Bevel_Panel", "Panel_Separator_1"})
        EXPECT_NE(g->findComponent(nome), nullptr) << nome;
    EXPECT_EQ(g->Panel_ToolBar->height(), 37);

    auto* s = cria<TF_Single_Form5>();
    confereComponentes(s, {{"B_Sair", "&Sair", "Fechar a tela", true}});
    EXPECT_EQ(s->Sair1->caption(), "&Sair");
    EXPECT_EQ(s->Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(s->keyPreview());
    EXPECT_EQ(s->borderStyle(), BorderStyle::Sizeable);
    EXPECT_FALSE(s->borderIcons().maximize);

    auto* c = cria<TF_Consult_Form5>();
    confereComponentes(c, {{"B_Sair", "&Sair", "Fechar a janela", true},
                           {"B_Localiza", "&Localizar", "Localiza um registro", true},
                           {"b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado", true},
                           {"b_imprime", "&Imprime", "Imprimir os dados da consulta", true},
                           {"b_grafico", "&Gráfico", "Exibir o gráfico da consulta", false}});
    EXPECT_TRUE(c->borderIcons().maximize);
    EXPECT_NE(c->findComponent("PrintDialog1"), nullptr);
}

TEST_F(WindowsTest, ADerivedSimpleWindowRunsTheBaseHandlerFirstAndClosesBySairAndEsc) {
    auto* f = cria<TF_Simples>();
    EXPECT_EQ(f->log, std::vector<std::string>{"FormCreate"});
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(f->log.back(), "FormShow:F_Simples"); // the base set NomeFormAtual first
    f->Sair1->click();
    EXPECT_EQ(f->log.back(), "B_SairClick");
    EXPECT_FALSE(f->isVisible());
    f->show();
    ativa(f);
    f->Edit1->setFocus();
    QTest::keyClick(f->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    f->free();
    EXPECT_EQ(NomeFormAtual, "");
}

TEST_F(WindowsTest, EnterMovesToTheNextControlAndBreaksTheLineInAMemoOfASimpleWindow) {
    auto* f = cria<TF_Simples>();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->Edit1->setFocus();
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_EQ(f->activeControl(), f->Edit2);
    QTest::keyClick(f->Edit2, Qt::Key_Return);
    EXPECT_EQ(f->activeControl(), f->Memo1);
    QTest::keyClicks(f->Memo1, "a");
    QTest::keyClick(f->Memo1, Qt::Key_Return);
    QTest::keyClicks(f->Memo1, "b");
    EXPECT_EQ(f->Memo1->lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f->activeControl(), f->Memo1);
    f->Edit3->setFocus();
    QTest::keyClick(f->Edit3, Qt::Key_A);
    EXPECT_EQ(f->Edit3->text(), "a"); // other keys pass untouched
}

TEST_F(WindowsTest, EnterInTheLastColumnOfAGridSelectsTheFirst) {
    historico(1, "Um");
    auto* f = cria<TF_Simples>();
    auto* q = novaConsulta("SELECT ID_HISTORICO_ICMS, DESCRICAO, TIPO FROM OBRIX_FIS.HISTORICO_ICMS");
    auto* ds = new DataSource(f, "DS_Consulta", q);
    auto* grid = new DBGrid(f, "DBGrid1");
    grid->setBounds(8, 210, 300, 40);
    grid->setDataSource(ds);
    grid->addColumn("c1", "Código", "ID_HISTORICO_ICMS");
    grid->addColumn("c2", "Descrição", "DESCRICAO");
    grid->addColumn("c3", "Tipo", "TIPO");
    q->open();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->setActiveControl(grid);
    grid->setSelectedIndex(1);
    QWidget* alvo = QApplication::focusWidget();
    ASSERT_NE(alvo, nullptr);
    QTest::keyClick(alvo, Qt::Key_Return);
    EXPECT_EQ(grid->selectedIndex(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid->selectedIndex(), 0);
    EXPECT_EQ(f->activeControl(), grid);
}

TEST_F(WindowsTest, LocalizaOfTheQueryWindowWritesTheEditedControlIntoItsField) {
    historico(1, "Antes");
    auto* f = cria<TF_Consult_Form5>();
    auto* q = novaConsulta("SELECT ID_HISTORICO_ICMS, DESCRICAO FROM OBRIX_FIS.HISTORICO_ICMS");
    q->setCachedUpdates(true);
    auto* ds = new DataSource(f, "DS_Consulta", q);
    auto* edit = new DBEdit(f, "DBEdit1");
    edit->setBounds(8, 50, 100, 21);
    edit->setDataSource(ds);
    edit->setDataField("DESCRICAO");
    q->open();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->setActiveControl(edit);
    edit->setText("Depois");
    EXPECT_EQ(q->fieldByName("DESCRICAO").asString(), "Antes");
    f->B_Localiza->click();
    EXPECT_EQ(q->fieldByName("DESCRICAO").asString(), "Depois");
    EXPECT_EQ(f->activeControl(), nullptr);
    q->cancel();
}

// ---- sorting by a column title ----

namespace {

enum class Janela { Consulta, Lista, Editor };

struct CasoOrdenacao {
    const char* nome;
    Janela janela;
    std::vector<std::string> sql;
    std::vector<const char*> cliques; // fields clicked in turn
    std::vector<std::string> esperado;
};

const std::string kSelect = "SELECT ID_HISTORICO_ICMS, DESCRICAO, TIPO FROM OBRIX_FIS.HISTORICO_ICMS";
const std::string kW = "/* Clausula WHERE */";
const std::string kO = "/* Clausula ORDER BY */";

} // namespace

TEST_F(WindowsTest, SortingByAColumnRewritesOnlyWhatFollowsTheMarker) {
    const std::vector<CasoOrdenacao> casos = {
        {"no marker, sorted twice: one WHERE marker",
         Janela::Consulta,
         {kSelect},
         {"DESCRICAO", "TIPO"},
         {kSelect, kW, kO, "ORDER BY \"TIPO\""}},
        {"markers kept before the ORDER BY marker",
         Janela::Consulta,
         {kSelect, kW, "WHERE TIPO = 'D'", kO, "ORDER BY 1"},
         {"DESCRICAO"},
         {kSelect, kW, "WHERE TIPO = 'D'", kO, "ORDER BY \"DESCRICAO\""}},
        {"a marker on the first line is no marker",
         Janela::Consulta,
         {kO, kSelect},
         {"TIPO"},
         {kO, kSelect, kW, kO, "ORDER BY \"TIPO\""}},
        {"the editor sorts as the query window",
         Janela::Editor,
         {kSelect},
         {"TIPO"},
         {kSelect, kW, kO, "ORDER BY \"TIPO\""}},
        {"the list adds no second WHERE marker",
         Janela::Lista,
         {kSelect, kW, "WHERE TIPO = 'D'"},
         {"DESCRICAO"},
         {kSelect, kW, "WHERE TIPO = 'D'", kO, "ORDER BY \"DESCRICAO\""}},
        {"the list without any marker",
         Janela::Lista,
         {kSelect},
         {"DESCRICAO", "ID_HISTORICO_ICMS"},
         {kSelect, kW, kO, "ORDER BY \"ID_HISTORICO_ICMS\""}},
    };
    historico(1, "Beta", "C");
    historico(2, "Alfa", "D");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Form* f = nullptr;
        switch (c.janela) {
        case Janela::Consulta:
            f = cria<TF_Consult_Form5>();
            break;
        case Janela::Lista:
            f = cria<TF_EntryGrid5>();
            break;
        case Janela::Editor:
            f = cria<TF_DetailGrid5>();
            break;
        }
        auto* q = novaConsulta("");
        q->sql().assign(c.sql);
        auto* grid = new DBGrid(f, "DBGrid1");
        grid->setDataSource(new DataSource(f, "DS1", q));
        for (const char* campo : {"ID_HISTORICO_ICMS", "DESCRICAO", "TIPO"})
            grid->addColumn(campo, campo, campo);
        q->open();
        for (const char* campo : c.cliques) {
            GridColumn& col = *grid->columnByField(campo);
            if (auto* x = dynamic_cast<TF_Consult_Form5*>(f)) x->CliqueTitulo(col);
            if (auto* x = dynamic_cast<TF_EntryGrid5*>(f)) x->CliqueTitulo(col);
            if (auto* x = dynamic_cast<TF_DetailGrid5*>(f)) x->CliqueTitulo(col);
            EXPECT_TRUE(q->active());
        }
        EXPECT_EQ(linhas(*q), c.esperado);
        EXPECT_EQ(screenCursor(), Cursor::Default);
    }
}

TEST_F(WindowsTest, SortingKeepsTheQueryParametersAndOrdersTheRows) {
    historico(1, "Beta", "D");
    historico(2, "Alfa", "D");
    historico(3, "Gama", "C");
    auto* f = cria<TF_Consult_Form5>();
    auto* q = novaConsulta(kSelect + "\nWHERE TIPO = :tipo");
    q->paramByName("tipo").setAsString("D");
    auto* grid = new DBGrid(f, "DBGrid1");
    grid->setDataSource(new DataSource(f, "DS1", q));
    grid->addColumn("c1", "Descrição", "DESCRICAO");
    q->open();
    f->CliqueTitulo(*grid->column(0));
    EXPECT_EQ(q->paramByName("tipo").asString(), "D");
    std::vector<std::string> descricoes;
    for (q->first(); !q->eof(); q->next())
        descricoes.push_back(q->fieldByName("DESCRICAO").asString());
    EXPECT_EQ(descricoes, (std::vector<std::string>{"Alfa", "Beta"}));
}

TEST_F(WindowsTest, AFailingReopenAfterSortingRaisesRestoresTheCursorAndKeepsTheNewLines) {
    const std::string sql = "SELECT NVL(OBRIX.PKG_OBRIX.GET_NO_INSERT, 0) X FROM DUAL";
    auto* f = cria<TF_Consult_Form5>();
    auto* q = novaConsulta(sql);
    auto* grid = new DBGrid(f, "DBGrid1");
    grid->setDataSource(new DataSource(f, "DS1", q));
    grid->addColumn("c1", "X", "X");
    q->open();
    erpdb::failPackage("OBRIX.PKG_OBRIX.GET_NO_INSERT", 20001, "Falha ao reabrir");
    EXPECT_THROW(f->CliqueTitulo(*grid->column(0)), platform::db::DatabaseError);
    EXPECT_EQ(screenCursor(), Cursor::Default);
    EXPECT_FALSE(q->active());
    EXPECT_EQ(linhas(*q), (std::vector<std::string>{sql, kW, kO, "ORDER BY \"X\""}));
}

TEST_F(WindowsTest, SortingByTheFocusedColumnOfAGridViewTurnsTheOrderRound) {
    historico(1, "Beta");
    historico(2, "Alfa");
    auto* f = cria<TF_EntryGrid5>();
    auto* q = novaConsulta(kSelect);
    auto* view = new DBGrid(f, "cxGrid1DBTableView1");
    view->setDataSource(new DataSource(f, "DS1", q));
    view->addColumn("v1", "Código", "ID_HISTORICO_ICMS");
    auto* desc = view->addColumn("v2", "Descrição", "DESCRICAO");
    q->open();
    view->setFocusedColumn(desc);
    desc->setSortOrder(SortOrder::Ascending);
    f->CliqueTituloCxGrid(view, nullptr);
    EXPECT_EQ(linhas(*q).back(), "ORDER BY \"DESCRICAO\" DESC");
    EXPECT_EQ(q->fieldByName("DESCRICAO").asString(), "Beta");
    f->CliqueTituloCxGrid(view, nullptr);
    EXPECT_EQ(linhas(*q), (std::vector<std::string>{kSelect, kW, kO, "ORDER BY \"DESCRICAO\" ASC"}));
    EXPECT_EQ(q->fieldByName("DESCRICAO").asString(), "Alfa");
}
