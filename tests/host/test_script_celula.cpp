// The player's "cell" step on a live grid: the cell of a column, by the row's number or by what
// another column shows, typed as the user types it; a tick box clicked; read-only columns, a
// read-only grid and unknown columns or rows refused, naming the cause.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <string>

#include "erpdb/schema.h"
#include "host/script.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"

using namespace platform::ui;

namespace {

class Celula : public ::testing::Test {
protected:
    void SetUp() override {
        conexao = erpdb::openMemoryDatabase();
        for (const char* h : {"(1, 'Outros débitos', 'D', 0)", "(2, 'Estorno de créditos', 'C', 1)"})
            conexao->execute(
                std::string("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, "
                            "ESTORNO) VALUES ") +
                h);
        consulta = std::make_unique<platform::db::Query>(*conexao);
        consulta->setSql(
            "SELECT ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO FROM OBRIX_FIS.HISTORICO_ICMS ORDER BY 1");
        consulta->setCachedUpdates(true);
        janela = Form::create<Form>(nullptr, "F_Teste");
        janela->setCaption("Teste");
        ds = new DataSource(janela, "DS", consulta.get());
        grade = new DBGrid(janela, "Grade");
        grade->setAlign(Align::Client);
        grade->setDataSource(ds);
        grade->addColumn("GradeCodigo", "Código", "ID_HISTORICO_ICMS", 60)->setReadOnly(true);
        grade->addColumn("GradeDescricao", "Descrição", "DESCRICAO", 200);
        grade->addColumn("GradeEstorno", "Estorno", "ESTORNO", 60)->setCheckBox(true, "1", "0");
        consulta->open();
        janela->show();
        application().processMessages();
    }
    void TearDown() override {
        janela->free();
        application().processMessages();
    }
    // Plays the steps on the window; the player's exit code.
    int toca(const std::string& texto) {
        ScriptPlayer player(parseScript("wait Teste\n" + texto),
                            [](const std::string&, bool) { return false; });
        int codigo = -1;
        QEventLoop loop;
        player.start([&](int c) {
            codigo = c;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        return codigo;
    }
    std::string descricao(int linha) {
        return consulta->valueAt(linha, consulta->fieldByName("DESCRICAO").index()).asString();
    }

    std::unique_ptr<platform::db::Connection> conexao;
    std::unique_ptr<platform::db::Query> consulta;
    Form* janela = nullptr;
    DataSource* ds = nullptr;
    DBGrid* grade = nullptr;
};

TEST_F(Celula, TypesACellByRowNumberOrByWhatAColumnShowsAndClicksATickBox) {
    EXPECT_EQ(toca("cell Grade 2 | Descrição=Estorno de créditos do período\n"
                   "cell Grade Código=1 | Descrição=Outros débitos do período\n"
                   "cell Grade Código=1 | Estorno=1\n"
                   "cell Grade Código=2 | Estorno=1\n"),
              0);
    if (consulta->state() != platform::db::DataSetState::Browse) consulta->post();
    EXPECT_EQ(descricao(1), "Outros débitos do período");
    EXPECT_EQ(descricao(2), "Estorno de créditos do período");
    // A tick box already holding the value is left as it is.
    EXPECT_EQ(consulta->valueAt(1, consulta->fieldByName("ESTORNO").index()).asInteger(), 1);
    EXPECT_EQ(consulta->valueAt(2, consulta->fieldByName("ESTORNO").index()).asInteger(), 1);
}

TEST_F(Celula, RefusesWhatAUserCannotDoInTheGrid) {
    const struct {
        const char* passo;
        const char* porque;
    } casos[] = {
        {"cell Grade 1 | Código=9", "the column 'Código' of 'Grade' is read-only"},
        {"cell Grade 1 | Tipo=C", "the grid 'Grade' shows no column 'Tipo'"},
        {"cell Grade 3 | Descrição=Nada", "the grid 'Grade' has no row 3"},
        {"cell Grade Código=7 | Descrição=X", "has no row whose 'Código' is '7'"},
        {"cell Grade 1 Descrição=X", "takes ROW | COLUMN=TEXT"},
        {"cell Grade 1 | Estorno=S", "is a tick box: 1 or 0"},
    };
    auto recusa = [this](const std::string& passo, const std::string& porque) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(toca(passo + "\n"), 1) << passo;
        const std::string saida = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(saida.find(porque), std::string::npos) << passo << ": " << saida;
    };
    for (const auto& c : casos)
        recusa(c.passo, c.porque);
    grade->setReadOnly(true);
    recusa("cell Grade 1 | Descrição=Outra", "the column 'Descrição' of 'Grade' is read-only");
    recusa("cell Grade 1 | Estorno=0", "the column 'Estorno' of 'Grade' is read-only");
    EXPECT_EQ(descricao(1), "Outros débitos");
}

} // namespace
