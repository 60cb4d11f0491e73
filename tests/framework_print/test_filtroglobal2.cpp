// The criteria filter: each operator and connector on a small table, values bound as
// parameters (a quote or "--" matches literally), the lines it writes, a previous filter
// dropped, the query's own parameters kept, bad dates and bad statements refused.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "erpdb/schema.h"
#include "framework/tf_filtroglobal2.h"
#include "framework/tfilter5.h"
#include "platform/core/errors.h"
#include "platform/db/db.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"

namespace {

using namespace platform::ui;
using filtro::Criterio;

class FiltroTest : public ::testing::Test {
protected:
    void SetUp() override {
        conexao = erpdb::openMemoryDatabase();
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(conexao.get());
        dlg->onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        const char* linhas[] = {
            "1, 'Crédito de ICMS', 'C', 10",
            "2, 'Débito de ICMS', 'D', 20",
            "3, 'Estorno d''água', 'C', NULL",
            "4, 'Ajuste -- especial', 'D', 40",
            "5, 'Outros', 'X', 50",
        };
        for (const char* l : linhas)
            conexao->execute(
                std::string("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, "
                            "CODIGO_SUBITEM, ESTORNO) VALUES (") +
                l + ", 0)");
        for (int id = 1; id <= 5; ++id)
            conexao->execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO, DATA) VALUES (77, " +
                             std::to_string(id) + ", TO_DATE('0" + std::to_string(id + 1) +
                             "/01/2026', 'DD/MM/YYYY'))");
        lista = std::make_unique<platform::db::Query>();
        lista->setDatabaseName("Data_Base");
        lista->sql().setText(
            "SELECT * FROM (SELECT H.ID_HISTORICO_ICMS, H.DESCRICAO, H.TIPO, H.CODIGO_SUBITEM, C.DATA\n"
            "  FROM OBRIX_FIS.HISTORICO_ICMS H, OBRIX.CLAUSULA_IN C\n"
            "  WHERE C.CHAVE = 77 AND C.NUMERO = H.ID_HISTORICO_ICMS AND H.TIPO <> :tipo_excluido)\n"
            "/* Clausula WHERE */\n"
            "/* Clausula ORDER BY */\n"
            "ORDER BY 1");
        lista->paramByName("tipo_excluido").setAsString("X");
        lista->open();
        ASSERT_EQ(lista->fieldByName("DATA").dataType(), platform::db::FieldType::DateTime);
    }
    void TearDown() override {
        clearModalActions();
        lista.reset();
        dataBase.reset();
    }

    // Runs the dialog over the list with the given rows, confirming with OK.
    bool filtra(const std::vector<Criterio>& criterios) {
        auto* f = Form::create<TF_FiltroGlobal2>(nullptr);
        platform::db::Query& q = f->Criterios();
        q.open();
        for (const Criterio& c : criterios) {
            q.append();
            q.fieldByName("CONECTOR").setAsString(c.conector);
            q.fieldByName("CAMPO").setAsString(c.campo);
            q.fieldByName("OPERADOR").setAsString(c.operador);
            q.fieldByName("VALOR1").setAsString(c.valor1);
            q.fieldByName("VALOR2").setAsString(c.valor2);
            q.post();
        }
        whenModalShown([f](Form&) { f->B_OK->click(); });
        struct Libera {
            TF_FiltroGlobal2* f;
            ~Libera() { f->free(); }
        } libera{f};
        f->Filtro(*lista);
        return f->OK;
    }
    std::set<int> ids() {
        std::set<int> out;
        for (lista->first(); !lista->eof(); lista->next())
            out.insert(lista->fieldByName("ID_HISTORICO_ICMS").asInteger());
        return out;
    }

    std::unique_ptr<platform::db::Connection> conexao;
    std::unique_ptr<platform::db::Database> dataBase;
    std::unique_ptr<platform::db::Query> lista;
    ScopedScriptedDialogs dlg;
};

struct CasoFiltro {
    const char* what;
    std::vector<Criterio> criterios;
    std::set<int> esperado;
};

TEST_F(FiltroTest, OperatorsAndConnectorsGiveTheRows) {
    const CasoFiltro casos[] = {
        {"IGUAL", {{"", "TIPO", "IGUAL", "C", ""}}, {1, 3}},
        {"DIFERENTE", {{"", "TIPO", "DIFERENTE", "C", ""}}, {2, 4}},
        {"MAIOR", {{"", "ID_HISTORICO_ICMS", "MAIOR", "2", ""}}, {3, 4}},
        {"MAIOR IGUAL", {{"", "ID_HISTORICO_ICMS", "MAIOR IGUAL", "2", ""}}, {2, 3, 4}},
        {"MENOR", {{"", "CODIGO_SUBITEM", "MENOR", "20", ""}}, {1}},
        {"MENOR IGUAL", {{"", "CODIGO_SUBITEM", "MENOR IGUAL", "20", ""}}, {1, 2}},
        {"INICIADO", {{"", "DESCRICAO", "INICIADO", "Cré", ""}}, {1}},
        {"FINALIZADO", {{"", "DESCRICAO", "FINALIZADO", " ICMS ", ""}}, {1, 2}},
        {"CONTENDO", {{"", "DESCRICAO", "CONTENDO", "de", ""}}, {1, 2}},
        {"ENTRE", {{"", "ID_HISTORICO_ICMS", "ENTRE", "2", "3"}}, {2, 3}},
        {"DENTRO", {{"", "ID_HISTORICO_ICMS", "DENTRO", "1, 4 ,5", ""}}, {1, 4}},
        {"DENTRO texts", {{"", "TIPO", "DENTRO", "D,X", ""}}, {2, 4}},
        {"NULO", {{"", "CODIGO_SUBITEM", "NULO", "", ""}}, {3}},
        {"date IGUAL", {{"", "DATA", "IGUAL", "03/01/2026", ""}}, {2}},
        {"date ENTRE", {{"", "DATA", "ENTRE", "02/01/2026", "03/01/2026"}}, {1, 2}},
        {"E", {{"", "TIPO", "IGUAL", "C", ""}, {"E", "CODIGO_SUBITEM", "NULO", "", ""}}, {3}},
        {"OU", {{"", "TIPO", "IGUAL", "C", ""}, {"OU", "TIPO", "IGUAL", "D", ""}}, {1, 2, 3, 4}},
        {"quote matches literally", {{"", "DESCRICAO", "IGUAL", "Estorno d'água", ""}}, {3}},
        {"dashes match literally", {{"", "DESCRICAO", "CONTENDO", "-- esp", ""}}, {4}},
        {"a quote cannot change the statement", {{"", "TIPO", "IGUAL", "C' OR '1'='1", ""}}, {}},
        {"a comment cannot change the statement", {{"", "TIPO", "IGUAL", "C' --", ""}}, {}},
        {"own parameter kept", {{"", "DESCRICAO", "IGUAL", "Outros", ""}}, {}},
    };
    for (const CasoFiltro& c : casos) {
        EXPECT_TRUE(filtra(c.criterios)) << c.what;
        EXPECT_EQ(ids(), c.esperado) << c.what;
        EXPECT_EQ(lista->paramByName("tipo_excluido").asString(), "X") << c.what;
        EXPECT_TRUE(dlg->failures().empty()) << c.what;
    }
}

TEST_F(FiltroTest, WritesTheConditionLinesAndKeepsTheOrdering) {
    ASSERT_TRUE(filtra({{"", "TIPO", "IGUAL", "C", ""}, {"OU", "CODIGO_SUBITEM", "NULO", "x", ""}}));
    const std::vector<std::string>& l = lista->sql().lines();
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[3], "/* Clausula WHERE */");
    EXPECT_EQ(l[4], "WHERE ");
    EXPECT_EQ(l[5], "  \"TIPO\" = :FILTRO_1");
    EXPECT_EQ(l[6], "OR  \"CODIGO_SUBITEM\" IS NULL ");
    EXPECT_EQ(l[7], "/* Clausula ORDER BY */");
    EXPECT_EQ(l[8], "ORDER BY 1");
    EXPECT_EQ(ids(), (std::set<int>{1, 3}));

    // Confirming with no rows drops the previous filter and keeps the ordering.
    ASSERT_TRUE(filtra({}));
    EXPECT_EQ(lista->sql().count(), 5);
    EXPECT_EQ(lista->sql()[3], "/* Clausula ORDER BY */");
    EXPECT_EQ(ids(), (std::set<int>{1, 2, 3, 4}));
    lista->first();
    EXPECT_EQ(lista->fieldByName("ID_HISTORICO_ICMS").asInteger(), 1);
}

TEST_F(FiltroTest, FilterParametersNeverTakeTheQuerysNames) {
    const std::vector<std::string> sql = {"SELECT * FROM T WHERE A = :FILTRO_1", "/* Clausula WHERE */"};
    const auto m = filtro::MontaFiltro(sql, {{"", "B", "ENTRE", "1", "2"}}, {{"A"}, {"B"}}, {"filtro_1"});
    ASSERT_EQ(m.parametros.size(), 2u);
    EXPECT_EQ(m.parametros[0].nome, "FILTRO_2");
    EXPECT_EQ(m.parametros[1].nome, "FILTRO_3");
    EXPECT_EQ(m.linhas.back(), "  \"B\" BETWEEN :FILTRO_2 AND :FILTRO_3");
    // A field that is not one of the query's is refused, whatever its text.
    EXPECT_THROW(filtro::MontaFiltro(sql, {{"", "B\" OR 1=1 --", "IGUAL", "1", ""}}, {{"A"}, {"B"}}, {}),
                 platform::Error);
}

TEST_F(FiltroTest, BadDateAndBadStatementLeaveTheQueryUntouched) {
    const std::string antes = lista->sql().text();
    dlg->answer(mrOk, "Data Inválida!");
    EXPECT_THROW(filtra({{"", "DATA", "INICIADO", "01/01/2026", ""}}), platform::Abort);
    EXPECT_EQ(lista->sql().text(), antes);
    EXPECT_TRUE(lista->active());

    // A fixed part with its own WHERE and no marker cannot take criteria.
    lista->sql().setText("SELECT * FROM OBRIX_FIS.HISTORICO_ICMS WHERE TIPO <> :tipo_excluido");
    lista->paramByName("tipo_excluido").setAsString("X");
    lista->open();
    dlg->answer(mrOk, "Erro no Critério de Seleção!");
    EXPECT_FALSE(filtra({{"", "TIPO", "IGUAL", "C", ""}}));
    EXPECT_TRUE(lista->active());
    EXPECT_EQ(ids(), (std::set<int>{1, 2, 3, 4}));
}

TEST_F(FiltroTest, CancelLeavesTheQueryAndTheValueEditsFollowTheOperator) {
    auto* f = Form::create<TF_FiltroGlobal2>(nullptr);
    const std::string antes = lista->sql().text();
    whenModalShown([f](Form&) {
        platform::db::Query& q = f->Criterios();
        q.append(); // the new row's defaults
        EXPECT_EQ(q.fieldByName("CONECTOR").asString(), "E");
        EXPECT_EQ(q.fieldByName("OPERADOR").asString(), "IGUAL");
        EXPECT_EQ(q.fieldByName("CAMPO").asString(), "ID_HISTORICO_ICMS");
        q.fieldByName("VALOR1").setAsString("1");
        q.fieldByName("VALOR2").setAsString("2");
        f->DBComboBox2->setText("ENTRE");
        f->DBComboBox2Change();
        EXPECT_EQ(q.fieldByName("VALOR2").asString(), "2");
        EXPECT_FALSE(f->DBEdit2->isReadOnly());
        f->DBComboBox2->setText("IGUAL");
        f->DBComboBox2Change();
        EXPECT_TRUE(q.fieldByName("VALOR2").isNull());
        EXPECT_EQ(q.fieldByName("VALOR1").asString(), "1");
        EXPECT_TRUE(f->DBEdit2->isReadOnly());
        f->DBComboBox2->setText("NULO");
        f->DBComboBox2Change();
        EXPECT_TRUE(q.fieldByName("VALOR1").isNull());
        EXPECT_TRUE(f->DBEdit1->isReadOnly());
        f->B_Cancela->click();
    });
    f->Filtro(*lista);
    EXPECT_FALSE(f->OK);
    EXPECT_EQ(lista->sql().text(), antes);
    f->free();
}

// A record list over the same statement, filtered from its "&Filtro" button.
class TF_ListaTeste : public TF_EntryGrid5 {
public:
    explicit TF_ListaTeste(const std::string& sql) : TF_EntryGrid5(nullptr, "F_ListaTeste") {
        MainTable->sql().setText(sql);
        MainTable->paramByName("tipo_excluido").setAsString("X");
    }
};

TEST_F(FiltroTest, RecordListKeepsItsCriteriaBetweenRuns) {
    InstalaFiltroGlobal2();
    auto* l = Form::create<TF_ListaTeste>(lista->sql().text());
    l->show();
    ASSERT_TRUE(l->MainTable->active());
    whenModalShown([](Form& w) {
        auto* f = dynamic_cast<TF_FiltroGlobal2*>(&w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Criterios().recordCount(), 0);
        f->Criterios().append();
        f->Criterios().fieldByName("CAMPO").setAsString("TIPO");
        f->Criterios().fieldByName("VALOR1").setAsString("D");
        f->Criterios().post();
        f->B_OK->click();
    });
    l->B_Filtro->click();
    EXPECT_EQ(l->MainTable->recordCount(), 2);
    EXPECT_EQ(l->Q_Criterio_Filtro2->recordCount(), 1);
    whenModalShown([](Form& w) {
        auto* f = dynamic_cast<TF_FiltroGlobal2*>(&w);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Criterios().recordCount(), 1);
        f->Criterios().first();
        EXPECT_EQ(f->Criterios().fieldByName("OPERADOR").asString(), "IGUAL");
        f->B_Cancela->click();
    });
    l->B_Filtro->click();
    EXPECT_EQ(l->MainTable->recordCount(), 2);
    EXPECT_EQ(l->F_FiltroGlobal2, nullptr);
    TF_EntryGrid5::CriaFiltroGlobal2 = nullptr;
    l->free();
}

TEST(Filter5, OkAndCancelCloseWithTheirResults) {
    auto* f = Form::create<TFilter5>(nullptr);
    EXPECT_EQ(f->caption(), "Filter5");
    whenModalShown([f](Form&) { f->SpeedButton2->click(); });
    EXPECT_EQ(f->showModal(), mrOk);
    whenModalShown([f](Form&) { f->SpeedButton1->click(); });
    EXPECT_EQ(f->showModal(), mrCancel);
    f->free();
}

} // namespace
