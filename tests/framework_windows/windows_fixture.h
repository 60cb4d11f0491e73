#pragma once
// A fresh in-memory ERP database reachable as "Data_Base", scripted dialogs and modal
// runs, and a small list and editor of ICMS histories written the way the windows of
// the libraries derive from the base windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "erpdb/packages.h"
#include "erpdb/schema.h"
#include "framework/basewindows_common.h"
#include "framework/tf_detailgrid5.h"
#include "framework/tf_entrygrid5.h"
#include "framework/u_obrix.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"

// The editor of one history: two bound edits and a memo.
class TF_HistoricoDetalhe : public TF_DetailGrid5 {
public:
    explicit TF_HistoricoDetalhe(QWidget* owner, platform::ui::DataSource* ds)
        : TF_DetailGrid5(owner, "F_HistoricoDetalhe") {
        using namespace platform::ui;
        setCaption("Histórico de ICMS");
        Panel1 = new Panel(this, "Panel1");
        Panel1->setAlign(Align::Client);
        DBEdit_Descricao = new DBEdit(Panel1, "DBEdit_Descricao");
        DBEdit_Descricao->setBounds(8, 8, 200, 21);
        DBEdit_Descricao->setDataSource(ds);
        DBEdit_Descricao->setDataField("DESCRICAO");
        DBEdit_Tipo = new DBEdit(Panel1, "DBEdit_Tipo");
        DBEdit_Tipo->setBounds(8, 36, 40, 21);
        DBEdit_Tipo->setDataSource(ds);
        DBEdit_Tipo->setDataField("TIPO");
        DBEdit_Tipo->onExit = [this] { ++saidasTipo; };
        DBMemo_Fundamentacao = new DBMemo(Panel1, "DBMemo_Fundamentacao");
        DBMemo_Fundamentacao->setBounds(8, 64, 200, 60);
        DBMemo_Fundamentacao->setDataSource(ds);
        DBMemo_Fundamentacao->setDataField("DESCRICAO_FUNDAMENTACAO_LEGAL");
        DBGrid_Itens = new DBGrid(Panel1, "DBGrid_Itens");
        DBGrid_Itens->setBounds(8, 130, 300, 60);
        DBGrid_Itens->setDataSource(ds);
        DBGrid_Itens->addColumn("DBGrid_ItensDESCRICAO", "Descrição", "DESCRICAO");
        LigaPopupMenu2(DBGrid_Itens);
        setClientSize(420, 220);
    }
    void FormCreate() override {
        TF_DetailGrid5::FormCreate();
        FirstTabField = DBEdit_Descricao;
    }
    void FormShow() override {
        TF_DetailGrid5::FormShow();
        ++shows;
    }

    platform::ui::Panel* Panel1;
    platform::ui::DBEdit* DBEdit_Descricao;
    platform::ui::DBEdit* DBEdit_Tipo;
    platform::ui::DBMemo* DBMemo_Fundamentacao;
    platform::ui::DBGrid* DBGrid_Itens;
    int shows = 0;
    int saidasTipo = 0;
};

// The list of histories: a grid over MainTable and the editor created with the window.
class TF_Historicos : public TF_EntryGrid5 {
public:
    explicit TF_Historicos(QWidget* owner = nullptr) : TF_EntryGrid5(owner, "F_Historicos") {
        using namespace platform::ui;
        setCaption("Históricos de ICMS");
        MainTable->sql().setText(
            "SELECT ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, DESCRICAO_FUNDAMENTACAO_LEGAL\n"
            "FROM OBRIX_FIS.HISTORICO_ICMS\n"
            "/* Clausula WHERE */\n"
            "/* Clausula ORDER BY */\n"
            "ORDER BY ID_HISTORICO_ICMS");
        UPD_MainTable->insertSql().setText(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, "
            "DESCRICAO_FUNDAMENTACAO_LEGAL)\n"
            "VALUES (:ID_HISTORICO_ICMS, :DESCRICAO, :TIPO, :ESTORNO, :DESCRICAO_FUNDAMENTACAO_LEGAL)");
        UPD_MainTable->modifySql().setText(
            "UPDATE OBRIX_FIS.HISTORICO_ICMS SET DESCRICAO = :DESCRICAO, TIPO = :TIPO,\n"
            "DESCRICAO_FUNDAMENTACAO_LEGAL = :DESCRICAO_FUNDAMENTACAO_LEGAL\n"
            "WHERE ID_HISTORICO_ICMS = :OLD_ID_HISTORICO_ICMS");
        UPD_MainTable->deleteSql().setText(
            "DELETE FROM OBRIX_FIS.HISTORICO_ICMS WHERE ID_HISTORICO_ICMS = :OLD_ID_HISTORICO_ICMS");
        MainTable->onNewRecord = [](platform::db::Query& q) {
            q.fieldByName("ID_HISTORICO_ICMS")
                .setValue(platform::Variant(ProximoSequencial("OBRIX_FIS.SQ_HISTORICO_ICMS")));
            q.fieldByName("ESTORNO").setValue(platform::Variant(0));
        };
        cxGrid1 = new DBGrid(this, "cxGrid1");
        cxGrid1->setAlign(Align::Client);
        cxGrid1->setDataSource(DS_MainTable);
        cxGrid1->addColumn("cxGrid1ID", "Código", "ID_HISTORICO_ICMS", 60);
        cxGrid1->addColumn("cxGrid1DESCRICAO", "Descrição", "DESCRICAO", 200);
        cxGrid1->addColumn("cxGrid1TIPO", "Tipo", "TIPO", 40);
        cxGrid1->onDblClick = [this] { B_Altera->click(); };
        cxGrid1->onTitleClick = [this](platform::ui::GridColumn& c) { CliqueTitulo(c); };
        Grid = cxGrid1;
        setClientSize(500, 300);
    }
    void FormCreate() override {
        TF_EntryGrid5::FormCreate();
        F_HistoricoDetalhe = Form::create<TF_HistoricoDetalhe>(this, DS_MainTable);
    }
    void B_NovoClick() override {
        TF_EntryGrid5::B_NovoClick();
        F_HistoricoDetalhe->NovoRegistro(MainTable);
        B_Localiza->click();
    }
    void B_AlteraClick() override {
        TF_EntryGrid5::B_AlteraClick();
        F_HistoricoDetalhe->AlteraRegistro(MainTable);
    }
    void B_ExcluiClick() override {
        TF_EntryGrid5::B_ExcluiClick();
        F_HistoricoDetalhe->ExcluiRegistro(MainTable);
        B_Localiza->click();
    }
    void B_LocalizaClick() override {
        TF_EntryGrid5::B_LocalizaClick();
        MainTable->close();
        MainTable->open();
    }

    platform::ui::DBGrid* cxGrid1;
    TF_HistoricoDetalhe* F_HistoricoDetalhe = nullptr;
};

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        conexao = erpdb::openMemoryDatabase();
        conexao->setUser("FISCAL");
        erpdb::clearPackageFailures();
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(conexao.get());
        platform::ui::modalScript().enabled = true;
        dialogs_->onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        platform::ui::application().setExceptionHandler(
            [this](QObject*, const std::exception& e) { erros.push_back(e.what()); });
    }
    void TearDown() override {
        EXPECT_EQ(platform::ui::pendingModalActions(), 0) << "modal actions left unused";
        EXPECT_EQ(dialogs_->pending(), 0u) << "dialog answers left unused";
        platform::ui::clearModalActions();
        for (auto& f : janelas)
            if (f) f->free();
        consultas.clear();
        platform::ui::application().setExceptionHandler(nullptr);
        platform::ui::application().processMessages();
        dataBase.reset();
        erpdb::clearPackageFailures();
    }

    platform::ui::ScriptedDialogService& dialogs() { return *dialogs_; }
    // Makes the window the active one (the offscreen platform does not always activate a
    // window shown again), so that its shortcuts and focus work as on a desktop.
    static void ativa(QWidget* w) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    platform::Variant valor(const std::string& sql) { return conexao->selectValue(sql); }
    void executa(const std::string& sql) { conexao->execute(sql); }
    void direitos(int noInsert, int noUpdate, int noDelete) {
        executa("DELETE FROM OBRIX.DIREITO_USUARIO");
        executa("INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES "
                "('FISCAL', "
                "'*', " +
                std::to_string(noInsert) + ", " + std::to_string(noUpdate) + ", " + std::to_string(noDelete) +
                ")");
    }
    void historico(int id, const std::string& descricao, const std::string& tipo = "D") {
        executa(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (" +
            std::to_string(id) + ", '" + descricao + "', '" + tipo + "', 0)");
    }
    int contagem() { return valor("SELECT COUNT(*) FROM OBRIX_FIS.HISTORICO_ICMS").asInteger(); }
    std::string descricao(int id) {
        return valor("SELECT DESCRICAO FROM OBRIX_FIS.HISTORICO_ICMS WHERE ID_HISTORICO_ICMS = " +
                     std::to_string(id))
            .asString();
    }

    // The list, created and shown.
    TF_Historicos* abreLista() {
        auto* f = platform::ui::Form::create<TF_Historicos>();
        janelas.push_back(f);
        f->show();
        platform::ui::application().processMessages();
        return f;
    }
    template <class T, class... A> T* cria(A&&... args) {
        T* f = platform::ui::Form::create<T>(std::forward<A>(args)...);
        janelas.push_back(f);
        return f;
    }

    std::unique_ptr<platform::db::Connection> conexao;
    std::unique_ptr<platform::db::Database> dataBase;
    platform::ui::ScopedScriptedDialogs dialogs_;
    std::vector<std::string> erros;
    std::vector<QPointer<platform::ui::Form>> janelas;
    // Queries of a test, freed after its windows.
    std::vector<std::unique_ptr<platform::db::Query>> consultas;
    platform::db::Query* novaConsulta(const std::string& sql) {
        consultas.push_back(std::make_unique<platform::db::Query>());
        auto* q = consultas.back().get();
        q->setDatabaseName("Data_Base");
        q->sql().setText(sql);
        return q;
    }
};

inline std::vector<std::string> linhas(const platform::db::Query& q) {
    return q.sql().lines();
}
