// The printed listing: built from a grid's columns, laid out with its page frame and
// footer; portrait or landscape, columns left out when they do not fit, alignment by
// grid kind, the list's row kept.
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "erpdb/schema.h"
#include "framework/f_preview.h"
#include "framework/tf_entrygrid5.h"
#include "framework/tf_listagem5.h"
#include "platform/db/db.h"
#include "platform/ui/datasource.h"
#include "platform/ui/grid.h"
#include "platform/ui/scripting.h"

namespace {

using namespace platform::ui;
namespace report = platform::report;

class ListagemTest : public ::testing::Test {
protected:
    void SetUp() override {
        conexao = erpdb::openMemoryDatabase();
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(conexao.get());
        for (int id = 1; id <= 60; ++id)
            conexao->execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, "
                             "ESTORNO) VALUES (" +
                             std::to_string(id) + ", 'Histórico " + std::to_string(id) + "', 'D', 0)");
        q = std::make_unique<platform::db::Query>();
        q->setDatabaseName("Data_Base");
        q->sql().setText(
            "SELECT ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO FROM OBRIX_FIS.HISTORICO_ICMS ORDER BY 1");
        q->open();
        janela = std::make_unique<QWidget>();
        ds = new DataSource(janela.get(), "DS_MainTable", q.get());
        grade = new DBGrid(janela.get(), "cxGrid1");
    }
    void TearDown() override {
        janela.reset();
        q.reset();
        dataBase.reset();
    }
    void coluna(const char* campo, const char* titulo, int largura, bool visivel = true) {
        GridColumn* c = grade->addColumn(std::string("cxGrid1") + campo, titulo, campo, largura);
        c->setVisible(visivel);
        grade->setDataSource(ds); // the grid's own columns, none made from the fields
    }
    // The captions of the column-header band, in order.
    static std::vector<std::string> titulos(TF_Listagem5& l) {
        std::vector<std::string> out;
        for (const auto& e : l.ColumnHeaderBand1().elements())
            out.push_back(e->text);
        return out;
    }

    std::unique_ptr<platform::db::Connection> conexao;
    std::unique_ptr<platform::db::Database> dataBase;
    std::unique_ptr<platform::db::Query> q;
    std::unique_ptr<QWidget> janela;
    DataSource* ds = nullptr;
    DBGrid* grade = nullptr;
};

TEST_F(ListagemTest, PortraitListingWithItsFooter) {
    coluna("ID_HISTORICO_ICMS", "Código", 80);
    coluna("DESCRICAO", "Descrição", 300);
    q->moveTo(7);
    TF_Listagem5 l;
    EXPECT_EQ(l.CriaRelatorio(*grade), 2);
    l.QRLabel1().text = "Listagem Históricos";
    EXPECT_EQ(l.Report().page.orientation, report::Orientation::Portrait);
    EXPECT_EQ(titulos(l), (std::vector<std::string>{"Código", "Descrição"}));
    const report::Document doc = l.Report().generate();
    ASSERT_GE(doc.pageCount(), 2);
    for (int p = 0; p < doc.pageCount(); ++p) {
        const std::string texto = doc.pageText(p + 1);
        EXPECT_NE(texto.find("Listagem Históricos"), std::string::npos) << p;
        EXPECT_NE(texto.find("Emissão:"), std::string::npos) << p;
        EXPECT_NE(texto.find("Página:"), std::string::npos) << p;
        EXPECT_NE(texto.find("Rodapé de teste"), std::string::npos) << p; // the installation's caption
    }
    EXPECT_FALSE(doc.find("Histórico 1").empty());
    EXPECT_FALSE(doc.find("Histórico 60").empty());
    // No company logo: the logo area stays empty.
    for (const report::Page& p : doc.pages)
        for (const report::Item& it : p.items) {
            if (it.element != "QRImage1") continue;
            EXPECT_TRUE(it.image < 0 || doc.images[static_cast<std::size_t>(it.image)].isNull());
        }
    EXPECT_EQ(l.QRImage1Tag, 1); // loaded once
}

TEST_F(ListagemTest, LandscapeOnceAndColumnsThatDoNotFitAreLeftOut) {
    coluna("ID_HISTORICO_ICMS", "A", 300);
    coluna("DESCRICAO", "B", 300);
    coluna("TIPO", "C", 300);      // needs landscape
    coluna("ESTORNO", "D", 300);   // does not fit even then
    coluna("DESCRICAO", "E", 100); // narrower: placed where D would have stood
    TF_Listagem5 l;
    const double antes = l.Report().element("QRLabel5").left;
    EXPECT_EQ(l.CriaRelatorio(*grade), 4);
    EXPECT_EQ(l.Report().page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(titulos(l), (std::vector<std::string>{"A", "B", "C", "E"}));
    EXPECT_NEAR(l.Report().element("QRLabel5").left - antes, report::px(328), 1e-9);
    EXPECT_EQ(l.DetailBand1().elements().size(), 4u);
}

TEST_F(ListagemTest, HiddenColumnsAndAlignmentByGridKind) {
    coluna("ID_HISTORICO_ICMS", "Código", 80);
    coluna("DESCRICAO", "Descrição", 200);
    coluna("TIPO", "Tipo", 40, false);
    struct Caso {
        FonteListagem fonte;
        std::vector<std::string> titulos;
        report::Align texto;
    } casos[] = {
        {FonteListagem::Grid, {"Código", "Descrição", "Tipo"}, report::Align::Left},
        {FonteListagem::cxGridTV, {"Código", "Descrição", "Tipo"}, report::Align::Right},
        {FonteListagem::cxGridBandTV, {"Código", "Descrição"}, report::Align::Right},
    };
    for (const Caso& c : casos) {
        TF_Listagem5 l;
        l.CriaRelatorio(*grade, c.fonte);
        EXPECT_EQ(titulos(l), c.titulos) << static_cast<int>(c.fonte);
        const auto& header = l.ColumnHeaderBand1().elements();
        EXPECT_EQ(header[0]->align, report::Align::Right); // a number column
        EXPECT_EQ(header[1]->align, c.texto) << static_cast<int>(c.fonte);
        EXPECT_EQ(l.DetailBand1().elements()[1]->align, c.texto);
    }
}

TEST_F(ListagemTest, ReportFrameLoadsTheLogoOnce) {
    TF_Relatorio_Default5 r;
    EXPECT_EQ(r.Report().page.orientation, report::Orientation::Portrait);
    EXPECT_DOUBLE_EQ(r.Report().page.marginLeft, 10);
    EXPECT_EQ(r.QRLabel1().text, "Título do Relatório");
    EXPECT_EQ(r.QRLabel4().text, "Rodapé de teste");
    r.QRLabel1().text = "Relatório de Teste";
    const report::Document doc = r.Report().generate();
    ASSERT_EQ(doc.pageCount(), 1); // prints with no data
    const std::string texto = doc.pageText(1);
    for (const char* parte : {"Relatório de Teste", "Emissão:", "Página:", "Rodapé de teste"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte;
    EXPECT_EQ(r.QRImage1Tag, 1);
    r.Report().generate();
    EXPECT_EQ(r.QRImage1Tag, 1);
}

TEST_F(ListagemTest, GridWithoutDataSetGivesAnEmptyListing) {
    DBGrid solta(janela.get(), "Grid2");
    solta.addColumn("Grid2A", "A", "A", 50);
    TF_Listagem5 l;
    EXPECT_EQ(l.CriaRelatorio(solta), 0);
    EXPECT_TRUE(l.ColumnHeaderBand1().elements().empty());
    EXPECT_GE(l.Report().generate().pageCount(), 1);
}

TEST_F(ListagemTest, ListWindowPrintsThroughThePreviewAndKeepsItsRow) {
    coluna("ID_HISTORICO_ICMS", "Código", 80);
    InstalaListagem5();
    q->moveTo(5);
    whenModalShown([](Form& f) {
        auto* p = dynamic_cast<TF_Preview*>(&f);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->ppViewer1->Document()->pageText(1).find("Listagem X"), std::string::npos);
        p->B_Sair->click();
    });
    TF_EntryGrid5 lista;
    TF_EntryGrid5::ImprimeListagem(lista, FonteListagem::Grid, *grade, "Listagem X");
    EXPECT_EQ(q->recNo(), 5);
    EXPECT_EQ(F_Preview, nullptr);
    TF_EntryGrid5::ImprimeListagem = nullptr;
}

} // namespace
