// The report window base: the guard of "&Visualiza" and "&Imprime", the preview, the
// spreadsheet and PDF exports and the export dialog.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/f_preview.h"
#include "framework/tf_print_form5.h"
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/office/opener.h"
#include "platform/report/pipeline.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"
#include "print_fixture.h"
#include "tests/platform/office/xls_reader.h"

namespace {

using namespace platform::ui;
using printtest::cells;
using printtest::TempDir;

// A generator window written the way the system's windows derive from the base.
class TF_GeradorTeste : public TF_Print_Form5 {
public:
    explicit TF_GeradorTeste(QWidget* owner = nullptr) : TF_Print_Form5(owner, "F_GeradorTeste") {
        Edit1 = new Edit(this, "Edit1");
        Edit1->setGeometry(8, 50, 100, 20);
        Edit1->onExit = [this] { ++saidasEdit; };
    }
    void B_VisualizaClick() override {
        TF_Print_Form5::B_VisualizaClick();
        ++visualiza;
        EXPECT_TRUE(BotaoClicado);
        if (cliqueDuranteExecucao) {
            // The user clicks both buttons again while the run is going on.
            QTest::mouseClick(B_Visualiza, Qt::LeftButton);
            QTest::mouseClick(B_Imprime, Qt::LeftButton);
        }
        if (falha) throw platform::Error("falha na geração");
    }
    void B_ImprimeClick() override {
        TF_Print_Form5::B_ImprimeClick();
        ++imprime;
    }
    Edit* Edit1;
    int visualiza = 0, imprime = 0, saidasEdit = 0;
    bool cliqueDuranteExecucao = false, falha = false;
};

TEST(PrintForm5, BaseSettings) {
    auto* f = Form::create<TF_Print_Form5>(nullptr);
    EXPECT_EQ(f->caption(), "Relatorio");
    EXPECT_TRUE(f->keyPreview());
    EXPECT_EQ(f->B_Visualiza->caption(), "&Visualiza");
    EXPECT_EQ(f->B_Imprime->hint(), "Imprimir o relatório");
    EXPECT_FALSE(f->B_Exportar->isVisibleTo(f));
    EXPECT_FALSE(f->B_Envia->isVisibleTo(f));
    EXPECT_TRUE(f->B_Sair->isVisibleTo(f));
    f->free();
}

TEST(PrintForm5, GuardIgnoresSecondClickAndClearsAfterError) {
    auto* f = Form::create<TF_GeradorTeste>(nullptr);
    f->show();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->Edit1->setFocus();
    ASSERT_TRUE(f->Edit1->hasFocus());

    f->cliqueDuranteExecucao = true;
    QTest::mouseClick(f->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(f->visualiza, 1);
    EXPECT_EQ(f->imprime, 0);    // one flag serves both buttons
    EXPECT_EQ(f->saidasEdit, 1); // the pending edit was left first
    EXPECT_FALSE(f->BotaoClicado);

    f->cliqueDuranteExecucao = false;
    f->falha = true;
    EXPECT_THROW(f->B_Visualiza->click(), platform::Error);
    EXPECT_FALSE(f->BotaoClicado);
    f->falha = false;
    f->B_Visualiza->click();
    f->B_Imprime->click();
    EXPECT_EQ(f->visualiza, 3);
    EXPECT_EQ(f->imprime, 1);
    f->free();
}

TEST(PrintForm5, PreviewReleasesTheWindow) {
    platform::report::MemoryPipeline dados({platform::report::FieldDef("NOME")});
    dados.addRow({platform::Variant("Linha")});
    platform::report::Report r;
    r.setPipeline(&dados);
    r.mainSection().detail(10).addField("f", "NOME", 0, 0, 80, 8);
    auto* f = Form::create<TF_Print_Form5>(nullptr);
    whenModalShown([](Form& p) {
        EXPECT_EQ(&p, F_Preview);
        EXPECT_EQ(F_Preview->ppViewer1->PageCount(), 1);
        F_Preview->B_Sair->click();
    });
    f->Preview(f, r);
    EXPECT_EQ(F_Preview, nullptr);
    // A preview that fails is released as well, and the error reaches the caller.
    platform::report::Report ruim;
    ruim.setPipeline(&dados);
    ruim.mainSection().detail(10).addField("f", "NAO_EXISTE", 0, 0, 80, 8);
    whenModalShown([](Form&) {});
    EXPECT_THROW(f->Preview(f, ruim), platform::Error);
    EXPECT_EQ(F_Preview, nullptr);
    clearModalActions();
    f->free();
}

// A query with a code of 14 digits, a CFOP, an amount held as text, a number and a date.
class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        conn = platform::db::Connection::openMemory();
        q = std::make_unique<platform::db::Query>(*conn);
        f = Form::create<TF_Print_Form5>(nullptr);
        dlg->onFailure = [](const std::string& problem) { ADD_FAILURE() << problem; };
    }
    void TearDown() override { f->free(); }
    void abre(const std::string& where = {}) {
        q->sql().setText("SELECT '00123456000199' CNPJ, '5102' CFOP, '12,5' VALOR_TEXTO, 1234.5 VALOR,\n"
                         "       TO_DATE('15/12/2026', 'DD/MM/YYYY') EMISSAO, '0012,5' CODIGO\n"
                         "FROM DUAL " +
                         where);
        q->open();
    }
    std::unique_ptr<platform::db::Connection> conn;
    std::unique_ptr<platform::db::Query> q;
    TF_Print_Form5* f = nullptr;
    ScopedScriptedDialogs dlg;
    TempDir dir;
};

struct Expected {
    const char* ref;
    bool text;
    const char* value;
};

void confere(const std::string& file, const std::vector<Expected>& expected, int sheet = 1) {
    auto c = cells(file, sheet);
    for (const Expected& e : expected) {
        ASSERT_TRUE(c.count(e.ref)) << e.ref;
        EXPECT_EQ(c[e.ref].text, e.text) << e.ref;
        EXPECT_EQ(c[e.ref].value, e.value) << e.ref;
    }
}

TEST_F(ExportFixture, ExcelKeepsCodesAsText) {
    abre();
    const std::string path = dir.file("todos.xlsx");
    dlg->autoConfirmOk();
    f->exportar_excel(*q, path, 0);
    confere(path, {{"A1", true, "CNPJ"},
                   {"A2", true, "00123456000199"},
                   {"B2", true, "5102"},
                   {"C2", false, "12.5"}, // an amount held as text is a number
                   {"D2", false, "1234.5"},
                   {"E2", false, "46371"}, // a date
                   {"F2", true, "0012,5"}});
    EXPECT_EQ(dlg->last()->text, "Relatório exportado com sucesso");
}

TEST_F(ExportFixture, ExcelColumnsEmptyQueryAndOverwrite) {
    abre();
    const std::string duas = dir.file("duas.xlsx");
    dlg->autoConfirmOk();
    f->exportar_excel(*q, duas, 2);
    auto c = cells(duas);
    EXPECT_TRUE(c.count("B2"));
    EXPECT_FALSE(c.count("C1"));
    EXPECT_FALSE(c.count("C2"));

    q->close();
    abre("WHERE 1 = 0");
    const std::string vazia = dir.file("vazia.xlsx");
    f->exportar_excel(*q, vazia, 0);
    EXPECT_TRUE(std::filesystem::exists(vazia));
    EXPECT_TRUE(cells(vazia).empty()); // no title row

    // No to the overwrite question: the file stays as it was, no success message.
    const std::string existente = dir.file("existente.xlsx");
    std::ofstream(existente) << "anterior";
    const size_t mensagens = dlg->shown().size();
    dlg->answer(mrNo, "já existe");
    f->exportar_excel(*q, existente, 0);
    EXPECT_EQ(dlg->shown().size(), mensagens + 1);
    std::ifstream in(existente);
    std::string conteudo((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(conteudo, "anterior");
}

TEST_F(ExportFixture, BuiltInWriterTypesByFieldAndOffersToOpen) {
    abre();
    const std::string path = dir.file("interno.xlsx");
    std::string aberto;
    platform::office::setFileOpener([&](const std::string& p) {
        aberto = p;
        return true;
    });
    dlg->answer(mrYes, "Deseja visualizar a planilha?");
    f->exportar_excel2(*q, path);
    platform::office::setFileOpener(nullptr);
    EXPECT_EQ(aberto, path);
    EXPECT_NE(printtest::unzip(path, "xl/workbook.xml").find("name=\"Relatório\""), std::string::npos);
    confere(path, {{"A1", true, "CNPJ"},
                   {"A2", true, "00123456000199"},
                   {"B2", true, "5102"},
                   {"C2", true, "12,5"},
                   {"D2", false, "1234.5"},
                   {"E2", false, "46371"}});
    EXPECT_EQ(dlg->last()->caption, ".:: Processo Concluído ::.");

    // A file that cannot be written gives the error message and no question.
    dlg->autoConfirmOk();
    f->exportar_excel2(*q, dir.file("nao/existe/pasta.xlsx"));
    EXPECT_NE(dlg->last()->text.find("Erro ao Gerar Arquivo!"), std::string::npos);
}

TEST_F(ExportFixture, BuiltInWriterWritesTheBinaryFormatForAnXlsName) {
    abre();
    const std::string path = dir.file("interno.xls");
    dlg->answer(mrNo, "Deseja visualizar a planilha?");
    f->exportar_excel2(*q, path);
    const xlsreader::Book book = xlsreader::read(path);
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].name, "Relatório");
    const auto& c = book.sheets[0].cells;
    EXPECT_EQ(c.at({0, 0}).text, "CNPJ");
    EXPECT_EQ(c.at({1, 0}).text, "00123456000199");
    EXPECT_EQ(c.at({1, 2}).text, "12,5");
    EXPECT_DOUBLE_EQ(c.at({1, 3}).number, 1234.5);
    EXPECT_DOUBLE_EQ(c.at({1, 4}).number, 46371);

    // More columns than the format holds: its own message, and no file.
    std::string colunas;
    for (int i = 1; i <= 257; ++i)
        colunas += (i > 1 ? ", " : "") + std::to_string(i) + " C" + std::to_string(i);
    q->close();
    q->sql().setText("SELECT " + colunas + " FROM DUAL");
    q->open();
    dlg->autoConfirmOk();
    const std::string largo = dir.file("largo.xls");
    f->exportar_excel2(*q, largo);
    EXPECT_NE(dlg->last()->text.find("do que o formato XLS comporta"), std::string::npos)
        << dlg->last()->text;
    EXPECT_FALSE(std::filesystem::exists(largo));
    EXPECT_FALSE(std::filesystem::exists(largo + ".tmp"));
}

TEST_F(ExportFixture, ExportDialogWritesPdfWithExtensionAdded) {
    platform::report::MemoryPipeline dados({platform::report::FieldDef("NOME")});
    dados.addRow({platform::Variant("Linha")});
    platform::report::Report r;
    r.setPipeline(&dados);
    r.mainSection().detail(10).addField("f", "NOME", 0, 0, 80, 8);
    abre();
    const std::string base = dir.file("rel.xlsx");
    dlg->autoConfirmOk();
    whenModalShown([&](Form& w) {
        auto* e = dynamic_cast<TF_RelatorioExportar*>(&w);
        ASSERT_NE(e, nullptr);
        EXPECT_NE(F_Print_Form5, nullptr);
        EXPECT_EQ(e->cxComboFormaExportar->text(), "Excel");
        EXPECT_EQ(e->B_Localiza->caption(), "&Salvar");
        e->B_Localiza->click(); // no path yet
        EXPECT_EQ(dlg->last()->text,
                  "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
        e->cxComboFormaExportar->setItemIndex(e->cxComboFormaExportar->indexOf("PDF"));
        e->caminho->setText(base);
        e->B_Localiza->click();
        e->B_Sair->click();
    });
    f->exportar_relatorio(q.get(), &r, 0);
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    EXPECT_TRUE(std::filesystem::exists(base + ".pdf"));
    EXPECT_FALSE(std::filesystem::exists(base));
    EXPECT_EQ(dlg->last()->text, "Relatório exportado com sucesso");
}

} // namespace
