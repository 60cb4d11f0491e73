#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/report/format.h"
#include "platform/report/qtsupport.h"
#include "platform/report/report.h"

using namespace platform;
using namespace platform::report;

namespace {

DateTime kPrinted = DateTime::fromCivil(2026, 12, 15, 14, 30, 0);

// Rows: UF (group key), DOC, VALOR.
MemoryPipeline makeRows(int n, int perGroup = 1000000) {
    MemoryPipeline p({{"UF", ColumnType::String}, {"DOC", ColumnType::String}, {"VALOR", ColumnType::Float}});
    const char* ufs[] = {"MG", "RJ", "SP"};
    for (int i = 0; i < n; ++i)
        p.addRow({ufs[(i / perGroup) % 3], fmt::format("DOC{:05d}", i), static_cast<double>(i + 1)});
    return p;
}

// A plain listing frame: header, column header, detail, footer with "Página N de M".
void frame(Report& r, DataPipeline& p) {
    r.name = "teste";
    r.printDateTime = kPrinted;
    r.setPipeline(&p);
    Band& h = r.pageHeader(12);
    h.addText("titulo", "Relação Inconsistências Contabilização", 0, 0, 190, 6).align = Align::Right;
    Band& f = r.pageFooter(8);
    f.addSysData("emissao", SysDataKind::DateTime, 0, 1, 60, 4).text = "Emissão: ";
    f.addSysData("pagina", SysDataKind::PageNofM, 130, 1, 60, 4).align = Align::Right;
    Section& s = r.mainSection();
    s.columnHeader(6).addText("hdoc", "Documento", 0, 0, 40, 5);
    Band& d = s.detail(5);
    d.addField("doc", "DOC", 0, 0, 40, 4);
    d.addField("valor", "VALOR", 50, 0, 30, 4, "#,0.00").align = Align::Right;
}

} // namespace

TEST(ReportLayout, DetailRowsFlowOverPagesInOrderWithinTheBody) {
    MemoryPipeline p = makeRows(150);
    Report r;
    frame(r, p);
    Element& pageSum = r.pageFooter().addCalc("somaPagina", CalcKind::Sum, "VALOR", 70, 1, 40, 4, "0");
    pageSum.reset = ResetScope::Page;
    pageSum.pipeline = "main";
    Element& running =
        r.mainSection().detail().addCalc("acumulado", CalcKind::Sum, "VALOR", 90, 0, 30, 4, "0");
    running.reset = ResetScope::Report;
    Document doc = r.generate();
    // page sums: exactly the rows printed on each page, the row that opened a page included
    for (int pg = 1; pg <= doc.pageCount(); ++pg) {
        double onPage = 0, footer = -1;
        for (auto* t : doc.texts(pg)) {
            if (t->element == "doc") onPage += std::stoi(t->text.substr(3)) + 1;
            if (t->element == "somaPagina") footer = std::stod(t->text);
        }
        EXPECT_EQ(footer, onPage) << "page " << pg;
    }
    EXPECT_EQ(doc.find("11325").size(), 1u); // running sum of 1..150 on the last row
    ASSERT_GT(doc.pageCount(), 2);
    int lastPage = 0;
    for (int i = 0; i < 150; ++i) {
        auto hits = doc.find(fmt::format("DOC{:05d}", i));
        ASSERT_EQ(hits.size(), 1u) << i; // no row lost, none repeated
        EXPECT_GE(hits[0].page, lastPage);
        lastPage = hits[0].page;
        const Item& it = *hits[0].item;
        EXPECT_EQ(it.bandKind, BandKind::Detail);
        EXPECT_GE(it.rect.y, 10 + 12 + 6 - 1e-6);         // below page and column headers
        EXPECT_LE(it.rect.bottom(), 297 - 10 - 8 + 1e-6); // above the page footer
    }
    for (int pg = 1; pg <= doc.pageCount(); ++pg) {
        auto texts = doc.texts(pg);
        int headers = 0;
        for (auto* t : texts)
            headers += t->text == "Documento";
        EXPECT_EQ(headers, 1) << "column header repeats on page " << pg;
    }
    auto pages = doc.findContaining("Página ");
    ASSERT_EQ(static_cast<int>(pages.size()), doc.pageCount());
    EXPECT_EQ(pages.back().item->text, fmt::format("Página {0} de {0}", doc.pageCount()));
    EXPECT_EQ(doc.find("Emissão: 15/12/2026 14:30:00").size(), static_cast<size_t>(doc.pageCount()));
    EXPECT_EQ(doc.find("1.234,00").size(), 0u);
    EXPECT_EQ(doc.find("150,00").size(), 1u);
}

TEST(ReportLayout, GroupsBreakWithSumsAndFootersSeeTheGroupsLastRow) {
    MemoryPipeline p = makeRows(9, 3); // MG 1..3, RJ 4..6, SP 7..9
    Report r;
    frame(r, p);
    Section& s = r.mainSection();
    Group& g = s.addGroup("uf", "UF", 6, 6);
    g.header->addField("ufh", "UF", 0, 0, 20, 5).text = "";
    g.footer->addField("uff", "UF", 0, 0, 20, 5);
    g.footer->addCalc("soma", CalcKind::Sum, "VALOR", 50, 0, 30, 5, "#,0.00");
    g.footer->addCalc("qtd", CalcKind::Count, "", 90, 0, 20, 5);
    Element& total = r.summary(8).addCalc("total", CalcKind::Sum, "VALOR", 50, 0, 30, 5, "#,0.00");
    total.reset = ResetScope::Report;
    total.text = "Total ";
    Document doc = r.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    std::vector<std::string> footers;
    for (auto* t : doc.texts(1))
        if (t->bandKind == BandKind::GroupFooter) footers.push_back(t->text);
    EXPECT_EQ(footers, (std::vector<std::string>{"MG", "6,00", "3", "RJ", "15,00", "3", "SP", "24,00", "3"}));
    auto t = doc.find("Total 45,00");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].item->bandKind, BandKind::Summary);
    // each header is above its rows, each footer below them
    EXPECT_LT(doc.find("RJ")[0].item->rect.y, doc.find("DOC00003")[0].item->rect.y);
    EXPECT_GT(doc.find("RJ")[1].item->rect.y, doc.find("DOC00005")[0].item->rect.y);
}

TEST(ReportLayout, GroupOnNewPageAndEventsNumberPages) {
    MemoryPipeline p = makeRows(6, 2);
    Report r;
    frame(r, p);
    Group& g = r.mainSection().addGroup("uf", "UF", 6, 0);
    g.newPage = true;
    g.header->addField("ufh", "UF", 0, 0, 20, 5);
    // book page numbering as the assessment books do it: folha = (n - 1) + first page
    int folhaInicial = 7;
    Element& folha = r.pageHeader().addText("folha", "", 0, 6, 40, 5);
    int beforePrintCalls = 0;
    r.beforePrint = [&](Report&) { ++beforePrintCalls; };
    r.pageHeader().beforePrint = [&](PrintContext& c) {
        folha.text = fmt::format("Folha: {}", formatFloat("###,000", c.pageNumber - 1 + folhaInicial));
    };
    // skip the detail of one row from its event
    r.mainSection().detail().beforePrint = [](PrintContext& c) {
        if (c.value("DOC", "").asString() == "DOC00004") c.print = false;
    };
    Document doc = r.generate();
    EXPECT_EQ(beforePrintCalls, 1);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.find("MG")[0].page, 1);
    EXPECT_EQ(doc.find("RJ")[0].page, 2);
    EXPECT_EQ(doc.find("SP")[0].page, 3);
    EXPECT_EQ(doc.find("Folha: 009").size(), 1u);
    EXPECT_EQ(doc.find("Folha: 009")[0].page, 3);
    EXPECT_TRUE(doc.find("DOC00004").empty());
    EXPECT_EQ(doc.find("DOC00005").size(), 1u);
}

TEST(ReportLayout, StretchingMemoWrapsGrowsItsBandAndSplitsAcrossPagesWithoutLoss) {
    MemoryPipeline p({{"CHAVE", ColumnType::String}, {"DESCRICAO_ERRO", ColumnType::Memo}});
    std::string shortText = "Documento sem a chave de acesso informada na nota fiscal eletrônica de saída.";
    std::string longText;
    for (int i = 0; i < 400; ++i)
        longText += fmt::format("palavra{} ", i);
    p.addRow({"1", shortText});
    p.addRow({"2", longText});
    p.addRow({"3", "fim"});
    Report r;
    r.setPipeline(&p);
    r.pageFooter(8).addSysData("pg", SysDataKind::PageNumber, 0, 0, 20, 4);
    Band& d = r.mainSection().detail(5);
    d.addField("chave", "CHAVE", 0, 0, 10, 4);
    d.addMemo("memo", "DESCRICAO_ERRO", 15, 0, 40, 4);
    Document doc = r.generate();
    ASSERT_GE(doc.pageCount(), 2);
    // the short memo wrapped into several lines and pushed the next row down
    auto first = doc.findContaining("Documento sem");
    ASSERT_EQ(first.size(), 1u);
    auto lastLineOfFirst = doc.findContaining("saída.");
    ASSERT_EQ(lastLineOfFirst.size(), 1u);
    EXPECT_GT(lastLineOfFirst[0].item->rect.y, first[0].item->rect.y);
    auto chave = [&](const char* v) {
        std::vector<Document::Hit> out;
        for (auto h : doc.find(v))
            if (h.item->element == "chave") out.push_back(h);
        return out;
    };
    auto third = chave("3");
    auto fim = doc.find("fim");
    ASSERT_EQ(fim.size(), 1u);
    ASSERT_FALSE(third.empty());
    EXPECT_GE(third[0].item->rect.y, doc.findContaining("palavra399")[0].item->rect.bottom() - 1e-6);
    // the long row does not fit under the first one: it starts on a new page and goes on
    auto second = chave("2");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second[0].page, 2);
    EXPECT_GE(second[0].item->rect.y, 10 - 1e-6);
    // every word of the long memo, once, in order, within the page bodies
    int page = 0;
    double lastY = 0;
    int word = 0;
    for (int pg = 1; pg <= doc.pageCount(); ++pg)
        for (auto* t : doc.texts(pg)) {
            if (t->element != "memo" || t->text.rfind("palavra", 0) != 0) continue;
            EXPECT_LE(t->rect.bottom(), 297 - 10 - 8 + 1e-6);
            if (pg == page) {
                EXPECT_GT(t->rect.y, lastY);
            }
            page = pg;
            lastY = t->rect.y;
            std::string line = t->text;
            size_t pos = 0;
            while (pos < line.size()) {
                size_t end = line.find(' ', pos);
                if (end == std::string::npos) end = line.size();
                EXPECT_EQ(line.substr(pos, end - pos), fmt::format("palavra{}", word));
                ++word;
                pos = end + 1;
            }
        }
    EXPECT_EQ(word, 400);
    EXPECT_EQ(doc.find("fim").size(), 1u);
}

TEST(ReportLayout, FrameOptionsAndEmptyData) {
    struct Case {
        bool headerOnFirst, footerOnLast, printIfEmpty;
        int rows;
        int pages, headers, footers;
    } cases[] = {
        {true, true, true, 0, 1, 1, 1},    // prints the frame without data
        {true, true, false, 0, 0, 0, 0},   // nothing to print
        {false, true, true, 150, 3, 2, 3}, // no page header on page 1
        {true, false, true, 150, 3, 3, 2}, // no page footer on the last page
    };
    for (const auto& c : cases) {
        MemoryPipeline p = makeRows(c.rows);
        Report r;
        frame(r, p);
        r.pageHeaderOnFirstPage = c.headerOnFirst;
        r.pageFooterOnLastPage = c.footerOnLast;
        r.printIfEmpty = c.printIfEmpty;
        Document doc = r.generate();
        EXPECT_EQ(doc.pageCount(), c.pages);
        EXPECT_EQ(static_cast<int>(doc.find("Relação Inconsistências Contabilização").size()), c.headers);
        EXPECT_EQ(static_cast<int>(doc.findContaining("Página ").size()), c.footers);
    }
}

TEST(ReportLayout, SectionsOverSeveralPipelinesAndHeaderFieldsFromTheMainOne) {
    MemoryPipeline main({{"RAZAO_SOCIAL", ColumnType::String}, {"CGC", ColumnType::String}});
    main.addRow({"Empresa Exemplo Ltda", "00123456000199"});
    MemoryPipeline debitos({{"DESCRICAO", ColumnType::String}, {"VALOR", ColumnType::Float}});
    debitos.addRow({"001 ESTORNO", 10.0});
    debitos.addRow({"002 AJUSTE", 5.5});
    MemoryPipeline creditos({{"DESCRICAO", ColumnType::String}, {"VALOR", ColumnType::Float}});
    Report r;
    r.setPipeline(&main, "Q_Relatorio");
    r.addPipeline("Q_OutrosDebitosICMS", &debitos);
    r.addPipeline("Q_OutrosCreditosICMS", &creditos);
    Band& h = r.pageHeader(10);
    h.addField("cnpj", "CGC", 0, 0, 50, 4, "99.999.999/9999-99;0;_");
    h.addField("razao", "RAZAO_SOCIAL", 60, 0, 80, 4);
    for (auto [name, title] :
         {std::pair{"Q_OutrosDebitosICMS", "Outros Débitos"}, {"Q_OutrosCreditosICMS", "Outros Créditos"}}) {
        Section& s = r.addSection(name, name);
        s.printWhenEmpty = true;
        Group& g = s.addGroup(std::string(name) + "_g", "", 5, 5);
        g.header->addText(std::string(name) + "_t", title, 0, 0, 60, 4);
        g.footer->addCalc(std::string(name) + "_s", CalcKind::Sum, "VALOR", 100, 0, 30, 4, "#,0.00").text =
            "TOTAL ";
        Band& d = s.detail(5);
        d.addField(std::string(name) + "_d", "DESCRICAO", 5, 0, 60, 4);
        d.addField(std::string(name) + "_v", "VALOR", 100, 0, 30, 4, "#,0.00");
        d.addField(std::string(name) + "_r", "RAZAO_SOCIAL", 140, 0, 40, 4).pipeline = "Q_Relatorio";
    }
    Document doc = r.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageText(1), "00.123.456/0001-99 Empresa Exemplo Ltda\n"
                               "Outros Débitos\n"
                               "001 ESTORNO 10,00 Empresa Exemplo Ltda\n"
                               "002 AJUSTE 5,50 Empresa Exemplo Ltda\n"
                               "TOTAL 15,50\n"
                               "Outros Créditos\n"
                               "TOTAL 0,00");
}

TEST(ReportLayout, ErrorsNameWhatIsMissing) {
    MemoryPipeline p = makeRows(1);
    {
        Report r;
        r.setPipeline(&p);
        r.mainSection().detail().addField("x", "NAO_EXISTE", 0, 0, 10, 4);
        try {
            r.generate();
            FAIL();
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("NAO_EXISTE"), std::string::npos);
        }
    }
    {
        Report r;
        r.addSection("s", "Q_Nenhum").detail().addText("t", "x", 0, 0, 10, 4);
        EXPECT_THROW(r.generate(), Error);
    }
    {
        Report r;
        r.setPipeline(&p);
        r.mainSection().addGroup("g", "SEM_CAMPO");
        EXPECT_THROW(r.generate(), Error); // even with a single row, which never breaks
    }
    {
        Report r; // margins and frame bands that leave no room for the rows
        r.setPipeline(&p);
        r.page.marginTop = r.page.marginBottom = 100;
        r.pageHeader(50);
        r.pageFooter(50);
        EXPECT_THROW(r.generate(), Error);
    }
    Report r;
    EXPECT_THROW(r.element("QRLabel1"), Error);
}

namespace {

// A text wider than its box prints in the largest font that fits, never below its floor; a text
// that fits, or an element without a floor, keeps its font.
TEST(ReportLayout, AShrinkingTextTakesTheLargestFontThatFitsItsBox) {
    struct Caso {
        const char* texto;
        double largura, piso;
        double corpo; // what prints
    };
    const Caso casos[] = {
        {"1.234,56", 30, 5, 10},      // fits as it is
        {"391.764.307,12", 25, 5, 0}, // shrinks: 0 means "below 10 and fitting"
        {"391.764.307,12", 5, 6, 6},  // stops at the floor
        {"391.764.307,12", 5, 0, 10}, // no floor: never changed
    };
    detail::Measurer medida;
    for (const Caso& c : casos) {
        SCOPED_TRACE(fmt::format("{} in {} mm, floor {}", c.texto, c.largura, c.piso));
        Report r;
        Band& b = r.summary(10);
        Element& e = b.addText("valor", c.texto, 0, 0, c.largura, 5);
        e.font.pointSize = 10;
        e.shrinkTo = c.piso;
        const Document doc = r.generate();
        const auto achados = doc.find(c.texto);
        ASSERT_EQ(achados.size(), 1u);
        const Font& f = achados[0].item->font;
        if (c.corpo > 0) {
            EXPECT_DOUBLE_EQ(f.pointSize, c.corpo);
        } else {
            EXPECT_LT(f.pointSize, 10);
            EXPECT_LE(medida.width(f, c.texto), c.largura);
            Font maior = f;
            maior.pointSize += 0.25;
            EXPECT_GT(medida.width(maior, c.texto), c.largura);
        }
    }
}

} // namespace
