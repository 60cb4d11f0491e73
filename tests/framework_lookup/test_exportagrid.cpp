#include <unistd.h>

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "fixture.h"
#include "framework/exportagrid.h"
#include "tests/support/filereaders.h"

namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

struct Celula {
    std::string tipo, valor;
};

// The cells of the first sheet by reference ("A2"), shared strings resolved.
std::map<std::string, Celula> celulas(const fs::path& arquivo) {
    std::map<std::string, Celula> saida;
    for (const auto& [ref, c] : testsupport::sheetCells(arquivo))
        saida[ref] = Celula{c.type, c.value};
    return saida;
}

// The cells of the first sheet of a binary spreadsheet: the compound document's
// "Workbook" stream, its shared texts and its text and number cells.
struct CelulaXls {
    bool texto = false;
    std::string valor; // the text, or the number as printed by std::to_string
    double numero = 0;
    unsigned xf = 0;
};

std::map<std::pair<unsigned, unsigned>, CelulaXls> celulasXls(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](const std::string& s, size_t p) {
        return static_cast<unsigned>(static_cast<unsigned char>(s[p]) | static_cast<unsigned char>(s[p + 1])
                                                                            << 8);
    };
    auto u32 = [&](const std::string& s, size_t p) { return u16(s, p) | u16(s, p + 2) << 16; };
    EXPECT_EQ(b.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    auto setor = [&](unsigned n) { return b.substr(512 + static_cast<size_t>(n) * 512, 512); };
    std::vector<unsigned> fat;
    for (unsigned i = 0; i < u32(b, 44) && i < 109; ++i) {
        const std::string s = setor(u32(b, 76 + 4 * i));
        for (size_t k = 0; k < 512; k += 4)
            fat.push_back(u32(s, k));
    }
    auto cadeia = [&](unsigned inicio) {
        std::string out;
        for (unsigned s = inicio; s < 0xFFFFFFF0u; s = fat.at(s))
            out += setor(s);
        return out;
    };
    const std::string dir = cadeia(u32(b, 48));
    std::string fluxo;
    for (size_t e = 0; e + 128 <= dir.size(); e += 128) {
        std::string nome;
        for (size_t k = 0; k < 64 && dir[e + k]; k += 2)
            nome += dir[e + k];
        if (nome == "Workbook") fluxo = cadeia(u32(dir, e + 116)).substr(0, u32(dir, e + 120));
    }
    EXPECT_FALSE(fluxo.empty());
    std::vector<std::string> textos;
    std::map<std::pair<unsigned, unsigned>, CelulaXls> saida;
    std::vector<std::string> partes; // the table and its CONTINUE records
    bool naTabela = false;
    auto leTabela = [&] {
        size_t r = 0, q = 8;
        auto proximo = [&] {
            if (q == partes[r].size()) {
                ++r;
                q = 0;
                return true;
            }
            return false;
        };
        const unsigned n = u32(partes[0], 4);
        for (unsigned i = 0; i < n; ++i) {
            proximo();
            const unsigned cch = u16(partes[r], q);
            EXPECT_EQ(partes[r][q + 2], 1);
            q += 3;
            QString t;
            for (unsigned k = 0; k < cch; ++k) {
                if (proximo()) q += 1; // a text continued: its flags byte again
                t += QChar(static_cast<char16_t>(u16(partes[r], q)));
                q += 2;
            }
            textos.push_back(t.toStdString());
        }
    };
    for (size_t p = 0; p + 4 <= fluxo.size();) {
        const unsigned tipo = u16(fluxo, p), tam = u16(fluxo, p + 2);
        const std::string d = fluxo.substr(p + 4, tam);
        p += 4 + tam;
        EXPECT_LE(tam, 8224u);
        if (tipo == 0x00FC)
            naTabela = true;
        else if (tipo != 0x003C && naTabela) {
            naTabela = false;
            leTabela();
        }
        if (naTabela) partes.push_back(d);
        if (tipo == 0x00FD || tipo == 0x0203) {
            CelulaXls c;
            c.xf = u16(d, 4);
            if (tipo == 0x00FD) {
                c.texto = true;
                c.valor = textos.at(u32(d, 6));
            } else {
                std::memcpy(&c.numero, d.data() + 6, 8);
            }
            saida[{u16(d, 0), u16(d, 2)}] = c;
        }
        if (tipo == 0x000A && !saida.empty()) break;
    }
    return saida;
}

CelulaXls& at(std::map<std::pair<unsigned, unsigned>, CelulaXls>& c, unsigned linha, unsigned coluna) {
    return c[{linha, coluna}];
}

class ExportaGridTest : public LookupTest {
protected:
    void SetUp() override {
        LookupTest::SetUp();
        fs::create_directories(pasta);
        query.setDatabaseName("Data_Base");
        query.sql().setText(
            "SELECT '00123' CODIGO, 12.5 VALOR, TO_DATE('15/12/2026', 'DD/MM/YYYY') DATA, 'Operação' TEXTO "
            "FROM DUAL "
            "UNION ALL SELECT '0456', 3, TO_DATE('01/01/2027', 'DD/MM/YYYY'), NULL FROM DUAL");
        fonte = new ui::DataSource(&janela, "DS", &query);
        grid = new ui::DBGrid(&janela, "cxGrid1");
        grid->setDataSource(fonte);
        query.open();
    }
    void TearDown() override {
        delete grid;
        delete fonte;
        query.close();
        std::error_code e;
        fs::remove_all(pasta, e);
        LookupTest::TearDown();
    }

    fs::path pasta = fs::temp_directory_path() / ("obx_lookup_export_" + std::to_string(getpid()));
    platform::db::Query query;
    QWidget janela;
    ui::DataSource* fonte = nullptr;
    ui::DBGrid* grid = nullptr;
};

TEST_F(ExportaGridTest, CodesKeepTheirZerosAndNumbersStayNumbers) {
    const fs::path sem = pasta / "resumo";
    dialogos->answerFile(sem.string());
    dialogos->answer(ui::mrOk, "Exportação do grid concluída.");
    ExportaGridExcel(grid);
    const fs::path arquivo = pasta / "resumo.xlsx"; // the type's extension added
    ASSERT_TRUE(fs::exists(arquivo));
    auto c = celulas(arquivo);
    struct Esperado {
        const char* ref;
        bool texto;
        const char* valor;
    } esperados[] = {
        {"A1", true, "CODIGO"}, {"A2", true, "00123"}, {"A3", true, "0456"},
        {"B2", false, "12.5"},  {"B3", false, "3"},    {"D2", true, "Operação"},
    };
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.ref);
        ASSERT_TRUE(c.count(e.ref));
        EXPECT_EQ(c[e.ref].tipo == "s" || c[e.ref].tipo == "inlineStr" || c[e.ref].tipo == "str", e.texto);
        EXPECT_EQ(c[e.ref].valor, e.valor);
    }
    // Dates as serial day numbers: 15/12/2026 is 46371.
    EXPECT_EQ(c["C2"].tipo, "");
    EXPECT_EQ(c["C2"].valor, "46371");
    EXPECT_FALSE(c.count("D3")); // Null: an empty cell
}

TEST_F(ExportaGridTest, ExistingFileAnsweredNoExportsNothing) {
    const fs::path arquivo = pasta / "existe.XLSX";
    { std::ofstream(arquivo) << "antigo"; }
    dialogos->answerFile(arquivo.string());
    dialogos->answer(ui::mrNo, "Arquivo já existe. Deseja substituí-lo?");
    ExportaGridExcel(grid);
    std::ifstream in(arquivo);
    std::string conteudo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(conteudo, "antigo");
    EXPECT_EQ(dialogos->shown().size(), 2u); // the file dialog and the question, no end message

    dialogos->answerFile(arquivo.string());
    dialogos->answer(ui::mrYes, "Arquivo já existe. Deseja substituí-lo?");
    dialogos->answer(ui::mrOk, "Exportação do grid concluída.");
    ExportaGridExcel(grid);
    EXPECT_EQ(celulas(arquivo)["A2"].valor, "00123");
}

TEST_F(ExportaGridTest, CancelAndUnsupportedExtension) {
    dialogos->answerFile(std::nullopt);
    ExportaGridExcel(grid);
    EXPECT_EQ(dialogos->shown().size(), 1u);

    dialogos->answerFile((pasta / "dados.csv").string());
    try {
        ExportaGridExcel(grid);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "Extensão de arquivo não suportada!");
    }
    EXPECT_FALSE(fs::exists(pasta / "dados.csv"));
}

TEST_F(ExportaGridTest, BinaryFormatKeepsTypesToo) {
    const fs::path arquivo = pasta / "antigo.xls";
    dialogos->answerFile(arquivo.string());
    dialogos->answer(ui::mrOk, "Exportação do grid concluída.");
    ExportaGridExcel(grid);
    ASSERT_TRUE(fs::exists(arquivo));
    EXPECT_FALSE(fs::exists(arquivo.string() + ".tmp"));
    auto c = celulasXls(arquivo);
    EXPECT_TRUE(at(c, 0, 0).texto);
    EXPECT_EQ(at(c, 0, 0).valor, "CODIGO");
    EXPECT_TRUE(at(c, 1, 0).texto);
    EXPECT_EQ(at(c, 1, 0).valor, "00123");
    EXPECT_EQ(at(c, 2, 0).valor, "0456");
    EXPECT_FALSE(at(c, 1, 1).texto);
    EXPECT_DOUBLE_EQ(at(c, 1, 1).numero, 12.5);
    EXPECT_DOUBLE_EQ(at(c, 1, 2).numero, 46371); // a date: its serial day with a date format
    EXPECT_EQ(at(c, 1, 2).xf, 16u);
    EXPECT_EQ(at(c, 1, 3).valor, "Operação");
    EXPECT_FALSE(c.count(std::make_pair(2u, 3u)));
}

TEST_F(ExportaGridTest, BinaryFormatWithManyTextsReadsBackWhole) {
    // Enough distinct texts to spread the shared table over several records and the
    // stream over several allocation sectors.
    platform::db::Params p;
    for (int i = 1; i <= 1500; ++i) {
        p.set("c", i);
        p.set("r", "Empresa número " + std::to_string(i) + " de teste com um nome comprido");
        p.set("i", std::string(i % 2 ? "00" : "0") + std::to_string(i));
        conexao->execute("INSERT INTO OBRIX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, TIPO_PESSOA, CGC, UF, "
                         "INSCRICAO_ESTADUAL) "
                         "VALUES (:c, :r, 'J', '11222333000181', 'SP', :i)",
                         p);
    }
    query.close();
    query.sql().setText("SELECT INSCRICAO_ESTADUAL, RAZAO_SOCIAL, CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA "
                        "ORDER BY CODIGO_EMPRESA");
    grid->clearColumns();
    query.open();
    const fs::path arquivo = pasta / "grande.XLS";
    ExportaGridParaArquivo(grid, arquivo.string());
    auto c = celulasXls(arquivo);
    for (int i : {1, 2, 777, 1500}) {
        SCOPED_TRACE(i);
        const unsigned r = static_cast<unsigned>(i);
        EXPECT_EQ(at(c, r, 0).valor, std::string(i % 2 ? "00" : "0") + std::to_string(i));
        EXPECT_EQ(at(c, r, 1).valor,
                  "Empresa número " + std::to_string(i) + " de teste com um nome comprido");
        EXPECT_DOUBLE_EQ(at(c, r, 2).numero, i);
    }
    EXPECT_EQ(c.size(), 3u * 1501u);
}

TEST_F(ExportaGridTest, LowerCaseXlsxIsXlsx) {
    const fs::path arquivo = pasta / "minusculas.xlsx";
    ExportaGridParaArquivo(grid, arquivo.string());
    EXPECT_EQ(celulas(arquivo)["A3"].valor, "0456");
}

} // namespace

// Amounts leave the grid as the user saw them: rounded to their decimals, and a grid with a
// totals footer ends with that row.
TEST_F(ExportaGridTest, AmountsAreRoundedAndTheTotalsRowEndsTheSheet) {
    query.close();
    query.sql().setText(
        "SELECT 'A' CODIGO, 629529.03 + 0.0000000005 VALOR, 0.1 QTD FROM DUAL "
        "UNION ALL SELECT 'B', 0.005, 0.2 FROM DUAL UNION ALL SELECT 'C', 1.0000000000000002, 0.3 FROM DUAL");
    query.open();
    delete grid;
    grid = new ui::DBGrid(&janela, "cxGrid1");
    grid->addColumn("cxGrid1CODIGO", "Código", "CODIGO", 60)->setSummary(ui::SummaryKind::Count, "Total:,0");
    auto* valor = grid->addColumn("cxGrid1VALOR", "Valor", "VALOR", 100);
    valor->setDisplayFormat("#,##0.00");
    valor->setSummary(ui::SummaryKind::Sum, "#,##0.00");
    grid->addColumn("cxGrid1QTD", "Qtd", "QTD", 60)
        ->setSummary(ui::SummaryKind::Sum, ""); // no decimals given
    grid->setDataSource(fonte);
    const fs::path arquivo = pasta / "totais.xlsx";
    ExportaGridParaArquivo(grid, arquivo.string());
    auto c = celulas(arquivo);
    struct Esperado {
        const char* ref;
        const char* valor;
    } esperados[] = {
        {"B2", "629529.03"}, {"B3", "0.01"},    {"B4", "1"}, // rounded half away at 2 places
        {"C2", "0.1"},       {"A5", "Total:3"}, {"B5", "629530.04"},
        {"C5", "0.6"}, // the footer: 0.1 + 0.2 + 0.3 without drift
    };
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.ref);
        ASSERT_TRUE(c.count(e.ref));
        EXPECT_EQ(c[e.ref].valor, e.valor);
    }
    EXPECT_EQ(grid->footerText(valor), "629.530,04");
    EXPECT_FALSE(c.count("A6"));
}
