#pragma once
// A small in-memory table and a demonstration window bound to it.
#include <memory>

#include "helpers.h"
#include "platform/db/db.h"

namespace uitest {

using namespace platform::ui;
namespace db = platform::db;

// People with a name, an active flag, a birth date and an amount.
inline std::unique_ptr<db::Connection> peopleDatabase(int rows = 3) {
    auto conn = db::Connection::openMemory();
    conn->execute("CREATE TABLE OBRIX.PESSOA (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), ATIVO NUMBER(1), "
                  "NASCIMENTO DATE, VALOR NUMBER(15,2))");
    const char* names[] = {"Ana", "Bruno", "Carla"};
    for (int i = 1; i <= rows; ++i) {
        db::Params p;
        p.add("id").setValue(i);
        p.add("nome").setValue(i <= 3 ? std::string(names[i - 1]) : "Pessoa " + std::to_string(i));
        p.add("ativo").setValue(i % 2);
        p.add("nasc").setValue(platform::DateTime::fromCivil(1980, 3, 14 + (i % 10)));
        p.add("valor").setValue(i * 1000.25);
        conn->execute("INSERT INTO OBRIX.PESSOA VALUES (:id, :nome, :ativo, :nasc, :valor)", p);
    }
    return conn;
}

class PeopleForm : public Form {
public:
    PeopleForm(db::Query& q) : Form(nullptr, "F_Pessoas") {
        setCaption("Pessoas");
        setClientSize(560, 330);
        setKeyPreview(true);
        DS_Pessoa = new DataSource(this, "DS_Pessoa", &q);
        auto* top = new Panel(this, "Panel1");
        top->resize(560, 96);
        top->setAlign(Align::Top);
        new Label(top, "Label1", "Nome");
        edtNome = new DBEdit(top, "edtNome");
        edtNome->setBounds(60, 8, 200, 22);
        edtNome->setDataSource(DS_Pessoa);
        edtNome->setDataField("NOME");
        chkAtivo = new DBCheckBox(top, "chkAtivo", "Ativo");
        chkAtivo->setBounds(270, 8, 80, 22);
        chkAtivo->setDataSource(DS_Pessoa);
        chkAtivo->setDataField("ATIVO");
        dtNascimento = new DBDateEdit(top, "dtNascimento");
        dtNascimento->setBounds(60, 36, 100, 22);
        dtNascimento->setDataSource(DS_Pessoa);
        dtNascimento->setDataField("NASCIMENTO");
        Edit1 = new Edit(top, "Edit1");
        Edit1->setBounds(60, 64, 100, 22);
        grid = new DBGrid(this, "cxGrid1");
        grid->setAlign(Align::Client);
        const int band = grid->addBand("Cadastro");
        auto* id = grid->addColumn("cxGrid1ID", "Código", "ID", 60);
        id->setAlignment(TextAlign::Right);
        id->setSummary(SummaryKind::Count, "Total:,0");
        id->setBand(band);
        grid->addColumn("cxGrid1NOME", "Nome", "NOME", 150)->setBand(band);
        auto* ativo = grid->addColumn("cxGrid1ATIVO", "Ativo", "ATIVO", 50);
        ativo->setCheckBox(true, "1", "0");
        grid->addColumn("cxGrid1NASCIMENTO", "Nascimento", "NASCIMENTO", 90);
        auto* valor = grid->addColumn("cxGrid1VALOR", "Valor", "VALOR", 100);
        valor->setDisplayFormat("#,##0.00");
        valor->setAlignment(TextAlign::Right);
        valor->setSummary(SummaryKind::Sum, "#,##0.00");
        grid->setAlternateRowColors(true);
        grid->setDataSource(DS_Pessoa);
    }
    void FormKeyPress(char16_t& key) override { navigateOnEnter(key); }

    DataSource* DS_Pessoa;
    DBEdit* edtNome;
    DBCheckBox* chkAtivo;
    DBDateEdit* dtNascimento;
    Edit* Edit1;
    DBGrid* grid;
};

class DataTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        conn = peopleDatabase(rows());
        q = std::make_unique<db::Query>(*conn);
        q->setName("MainTable");
        q->setSql("SELECT ID, NOME, ATIVO, NASCIMENTO, VALOR FROM OBRIX.PESSOA ORDER BY ID");
        upd = std::make_unique<db::UpdateSql>(*q);
        upd->modifySql().setText(
            "UPDATE OBRIX.PESSOA SET NOME = :NOME, ATIVO = :ATIVO, NASCIMENTO = :NASCIMENTO, VALOR = :VALOR "
            "WHERE ID = :OLD_ID");
        q->setUpdateObject(upd.get());
        q->open();
        form = Form::create<PeopleForm>(*q);
    }
    void TearDown() override {
        if (form) form->free();
        q.reset();
        upd.reset();
        UiTest::TearDown();
    }
    virtual int rows() const { return 3; }
    void showActive() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    std::string stored(const char* column, int id) {
        db::Params p;
        p.add("id").setValue(id);
        return conn->selectValue(std::string("SELECT ") + column + " FROM OBRIX.PESSOA WHERE ID = :id", p)
            .asString();
    }

    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Query> q;
    std::unique_ptr<db::UpdateSql> upd;
    QPointer<PeopleForm> form;
};

} // namespace uitest
