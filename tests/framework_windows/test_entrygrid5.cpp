// The record list: its components, the buttons from the rights and the data, the filter
// cycle, the printed listing and the Enter key.
#include "tests/framework_windows/windows_fixture.h"

using namespace platform::ui;
using platform::db::Query;

namespace {

// A criteria dialog standing in for the filter dialog: it adds a criteria row and,
// when confirming, filters MainTable by the type of the history.
class FiltroFalso : public IFiltroGlobal2 {
public:
    FiltroFalso(bool confirma, std::vector<std::string>* log) : confirma_(confirma), log_(log) {
        criterios_.setDatabaseName("Data_Base");
        criterios_.setCachedUpdates(true);
        criterios_.sql().add("SELECT '  ' CONECTOR, '" + std::string(30, ' ') +
                             "' CAMPO FROM DUAL WHERE 1 = 0");
        upd_.setDataSet(&criterios_);
        upd_.insertSql().add("/* inserido para permitir inserir */");
        criterios_.setUpdateObject(&upd_);
    }
    Query& Criterios() override { return criterios_; }
    void Filtro(Query& MTable) override {
        log_->push_back("recebidos:" + std::to_string(criterios_.recordCount()));
        criterios_.append();
        criterios_.fields(0).setAsString("E");
        criterios_.fields(1).setAsString("TIPO");
        criterios_.post();
        if (!confirma_) return;
        MTable.sql().setText(
            "SELECT ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, DESCRICAO_FUNDAMENTACAO_LEGAL\n"
            "FROM OBRIX_FIS.HISTORICO_ICMS\n/* Clausula WHERE */\nWHERE TIPO = 'C'");
        MTable.open();
        ok_ = true;
    }
    bool FiltroAplicado() const override { return ok_; }
    void Libera() override {
        log_->push_back("liberado");
        delete this;
    }

private:
    bool confirma_;
    bool ok_ = false;
    std::vector<std::string>* log_;
    Query criterios_;
    platform::db::UpdateSql upd_;
};

struct Botoes {
    bool novo, altera, exclui, imprime;
};

Botoes estado(TF_EntryGrid5* f) {
    return {f->B_Novo->isEnabled(), f->B_Altera->isEnabled(), f->B_Exclui->isEnabled(),
            f->B_Print->isEnabled()};
}
Botoes estadoMenu(TF_EntryGrid5* f) {
    return {f->Novo1->isEnabled(), f->Altera1->isEnabled(), f->Exclui1->isEnabled(),
            f->Imprime1->isEnabled()};
}
std::string texto(const Botoes& b) {
    return std::string(b.novo ? "N" : "-") + (b.altera ? "A" : "-") + (b.exclui ? "E" : "-") +
           (b.imprime ? "I" : "-");
}

} // namespace

TEST_F(WindowsTest, TheListCarriesItsButtonsMenuItemsAndQueries) {
    auto* f = cria<TF_EntryGrid5>();
    struct C {
        const char* nome;
        const char* caption;
        const char* hint;
        bool visivel;
    };
    for (const C& c : std::vector<C>{{"B_Novo", "&Novo", "Cria um novo registro", true},
                                     {"B_Altera", "&Altera", "Altera o registro corrente", true},
                                     {"B_Exclui", "&Exclui", "Exclui o registro corrente", true},
                                     {"B_Localiza", "&Localiza", "Localiza um registro", true},
                                     {"B_Pesquisa_Principal", "&Pesquisa", "Localiza um registro", false},
                                     {"B_Filtro", "&Filtro", "Filtra os dados", true},
                                     {"B_Print", "&Imprime", "Imprime relatório de conferência", true},
                                     {"B_Sair", "&Sair", "Fechar a janela", true}}) {
        SCOPED_TRACE(c.nome);
        auto* b = f->find<SpeedButton>(c.nome);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->caption(), c.caption);
        EXPECT_EQ(b->hint(), c.hint);
        EXPECT_EQ(b->isVisibleTo(f), c.visivel);
    }
    struct M {
        const char* nome;
        const char* caption;
        QKeySequence atalho;
    };
    for (const M& m : std::vector<M>{{"Novo1", "&Novo", QKeySequence(Qt::Key_Insert)},
                                     {"Altera1", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return)},
                                     {"Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
                                     {"Filtro1", "&Filtro", QKeySequence(Qt::CTRL | Qt::Key_F)},
                                     {"Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P)},
                                     {"Sair1", "&Sair", QKeySequence(Qt::ALT | Qt::Key_F4)}}) {
        SCOPED_TRACE(m.nome);
        auto* item = f->find<MenuItem>(m.nome);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->caption(), m.caption);
        EXPECT_EQ(item->shortcut(), m.atalho);
    }
    EXPECT_TRUE(f->MainTable->cachedUpdates());
    EXPECT_EQ(f->MainTable->databaseName(), "Data_Base");
    EXPECT_EQ(f->MainTable->updateObject(), f->UPD_MainTable);
    EXPECT_EQ(f->DS_MainTable->dataSet(), f->MainTable);
    EXPECT_EQ(f->siLang_F_EntryGrid5->getText("IDS_0"), "Listagem ");
    EXPECT_TRUE(LogAuditoriaAtivo); // switched on when the list was created
}

TEST_F(WindowsTest, TheButtonsFollowTheRightsAndTheRowsAndTheMenuFollowsTheButtons) {
    struct Caso {
        int noInsert, noUpdate, noDelete;
        bool comLinhas;
        const char* esperado; // Novo, Altera, Exclui, Imprime
    };
    const std::vector<Caso> casos = {
        // Without the update right the list still opens the editor (read-only there).
        {0, 0, 0, true, "NAEI"}, {0, 0, 0, false, "N---"}, {0, 0, 1, true, "NA-I"}, {0, 0, 1, false, "N---"},
        {0, 1, 0, true, "NAEI"}, {0, 1, 0, false, "N---"}, {0, 1, 1, true, "NA-I"}, {0, 1, 1, false, "N---"},
        {1, 0, 0, true, "-AEI"}, {1, 0, 0, false, "----"}, {1, 0, 1, true, "-A-I"}, {1, 0, 1, false, "----"},
        {1, 1, 0, true, "-AEI"}, {1, 1, 0, false, "----"}, {1, 1, 1, true, "-A-I"}, {1, 1, 1, false, "----"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.noInsert) + std::to_string(c.noUpdate) + std::to_string(c.noDelete) +
                     (c.comLinhas ? " with rows" : " empty"));
        executa("DELETE FROM OBRIX_FIS.HISTORICO_ICMS");
        if (c.comLinhas) historico(1, "Um");
        direitos(c.noInsert, c.noUpdate, c.noDelete);
        auto* f = abreLista();
        EXPECT_EQ(texto(estado(f)), c.esperado);
        EXPECT_EQ(texto(estadoMenu(f)), c.esperado);
        EXPECT_EQ(f->NO_Update, c.noUpdate == 1);
        f->free();
    }
}

TEST_F(WindowsTest, TheFirstPostedRowEnablesTheButtonsAndAHiddenButtonKeepsItsState) {
    auto* f = abreLista();
    EXPECT_EQ(texto(estado(f)), "N---");
    f->B_Print->hide();
    f->B_Print->setEnabled(true);
    f->MainTable->append();
    f->MainTable->fieldByName("DESCRICAO").setAsString("Novo");
    f->MainTable->fieldByName("TIPO").setAsString("D");
    f->MainTable->post(); // in the cache only
    EXPECT_EQ(texto(estado(f)), "NAEI");
    EXPECT_EQ(texto(estadoMenu(f)), "NAEI");
    f->MainTable->deleteRecord();
    EXPECT_EQ(texto(estado(f)), "N--I"); // the hidden button kept its state, its item follows it
    EXPECT_TRUE(f->Imprime1->isEnabled());
    EXPECT_EQ(contagem(), 0); // the list never applies the cached updates
    f->MainTable->cancelUpdates();
}

TEST_F(WindowsTest, AFailingRightsQueryKeepsTheDataClosed) {
    erpdb::failPackage("OBRIX.PKG_OBRIX.GET_NO_DELETE", 20001, "Falha nos direitos");
    auto* f = abreLista();
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find("Falha nos direitos"), std::string::npos);
    EXPECT_FALSE(f->MainTable->active());
}

TEST_F(WindowsTest, TheListSetsTheCurrentWindowNameAndCloseForgetsTheCriteria) {
    auto* f = abreLista();
    EXPECT_EQ(NomeFormAtual, "F_Historicos");
    EXPECT_TRUE(f->Q_Criterio_Filtro2->active());
    EXPECT_EQ(f->Q_Criterio_Filtro2->fieldByName("CAMPO").size(), 30);
    f->B_Sair->click();
    EXPECT_FALSE(f->Q_Criterio_Filtro2->active());
    EXPECT_FALSE(f->isVisible());
    f->free();
    EXPECT_TRUE(janelas.back().isNull());
}

TEST_F(WindowsTest, TheFilterCycleKeepsCriteriaOnCancelReplacesThemOnOkAndForgetsThemOnClose) {
    historico(1, "Um", "D");
    historico(2, "Dois", "C");
    std::vector<std::string> log;
    bool confirma = false;
    TF_EntryGrid5::CriaFiltroGlobal2 = [&](TF_EntryGrid5&) -> IFiltroGlobal2* {
        return new FiltroFalso(confirma, &log);
    };
    auto* f = abreLista();
    f->B_Filtro->click(); // cancelled
    EXPECT_EQ(f->Q_Criterio_Filtro2->recordCount(), 0);
    EXPECT_EQ(f->MainTable->recordCount(), 2);
    confirma = true;
    f->Filtro1->click(); // confirmed: one criteria row comes back
    EXPECT_EQ(f->Q_Criterio_Filtro2->recordCount(), 1);
    EXPECT_EQ(f->Q_Criterio_Filtro2->fieldByName("CAMPO").asString().substr(0, 4), "TIPO");
    EXPECT_EQ(f->MainTable->recordCount(), 1);
    confirma = false;
    f->B_Filtro->click(); // starts from the stored row; cancelled: the stored rows stay
    EXPECT_EQ(f->Q_Criterio_Filtro2->recordCount(), 1);
    f->close();
    f->show();
    application().processMessages();
    f->B_Filtro->click(); // the close forgot them
    EXPECT_EQ(log, (std::vector<std::string>{"recebidos:0", "liberado", "recebidos:0", "liberado",
                                             "recebidos:1", "liberado", "recebidos:0", "liberado"}));
    EXPECT_EQ(f->F_FiltroGlobal2, nullptr);
    TF_EntryGrid5::CriaFiltroGlobal2 = nullptr;
}

TEST_F(WindowsTest, ThePrintedListingTakesTheGridAndTheTitleAndNothingWithoutAGrid) {
    std::vector<std::string> impressos;
    TF_EntryGrid5::ImprimeListagem = [&](TF_EntryGrid5&, FonteListagem fonte, DBGrid& grade,
                                         const std::string& titulo) {
        impressos.push_back(grade.name() + "|" + std::to_string(static_cast<int>(fonte)) + "|" + titulo);
    };
    historico(1, "Um");
    auto* f = abreLista();
    f->Imprime1->click();
    auto* vazia = cria<TF_EntryGrid5>();
    vazia->B_Print->click();
    vazia->cxGridBandTV = f->cxGrid1;
    vazia->setCaption("Bandas");
    vazia->B_Print->click();
    EXPECT_EQ(impressos, (std::vector<std::string>{"cxGrid1|0|Listagem Históricos de ICMS",
                                                   "cxGrid1|2|Listagem Bandas"}));
    TF_EntryGrid5::ImprimeListagem = nullptr;
}

TEST_F(WindowsTest, EnterInAMemoOfTheListMovesOn) {
    auto* f = abreLista();
    auto* memo = new Memo(f, "Memo1");
    auto* edit = new Edit(f, "Edit1");
    memo->show();
    edit->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    memo->setFocus();
    QTest::keyClicks(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->lines(), std::vector<std::string>{"a"});
    EXPECT_NE(f->activeControl(), memo);
}
