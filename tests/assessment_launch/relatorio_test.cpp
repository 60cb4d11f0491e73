// The assessment report on a fixture period: the registers' pages as text (totals, balances,
// the partial assessment's lines, both opening balances, the CFOP summaries), their book and
// page numbers, the checks before printing, and one page rendered to PNG.
#include "tests/assessment_launch/janela.h"

#include <QImage>

#include <cmath>
#include <regex>
#include <sstream>

#include "assessment/apuracao_dados.h"
#include "assessment/f_documentos_inconsistentes.h"
#include "assessment/f_relatorio_apuracao.h"
#include "framework/f_preview.h"
#include "platform/core/displayformat.h"
#include "platform/db/params.h"
#include "platform/db/snapshot.h"
#include "platform/db/trace.h"
#include "platform/report/devices.h"
#include "platform/report/qtsupport.h"
#include "tests/support/banco_demo.h"
#include "tests/support/filereaders.h"
#include "tests/support/tempdir.h"

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;

namespace {

using obxtest::clica;
namespace fs = std::filesystem;

class Relatorio : public obxtest::JanelaDetalhe {
protected:
    void SetUp() override {
        JanelaDetalhe::SetUp();
        auto& c = f.connection();
        emp = f.company({.razaoSocial = "Alfa Comércio Ltda",
                         .cnpj = "11222333000181",
                         .inscricaoEstadual = "110042490114"});
        const auto cliente = f.participant({.nome = "Cliente", .uf = "SP"});
        const auto fornecedor = f.participant({.nome = "Fornecedor", .uf = "PR"});
        // Exits: 1,000.00 at 18 % in the state and 500.00 at 12 % to another state, and a
        // cancelled invoice that carries no tax. Entries: 400.00 at 12 % from another state.
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = cliente,
                    .itens = {{.quantidade = 10, .valorUnitario = 100, .cfop = 5102}}});
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = cliente,
                    .itens = {{.quantidade = 5, .valorUnitario = 100, .cfop = 6102, .aliquotaIcms = 12}}});
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = cliente,
                    .situacaoNfe = "C",
                    .itens = {{.quantidade = 1, .valorUnitario = 999, .cfop = 5102}}});
        f.document({.empresa = emp,
                    .saida = false,
                    .participante = fornecedor,
                    .itens = {{.quantidade = 4, .valorUnitario = 100, .cfop = 2102, .aliquotaIcms = 12}}});
        anterior = periodo({.empresa = emp, .ano = 2024, .mes = 10, .fechada = true});
        c.execute(
            "UPDATE OBRIX_FIS.APURACAO_ICMS SET SALDO_CREDOR_TRANSPORTAR = 30 WHERE ID_APURACAO_ICMS = " +
            std::to_string(anterior));
        c.execute("UPDATE OBRIX_FIS.APURACAO_IPI SET SALDO_CREDOR_TRANSPORTAR = 7 WHERE ID_APURACAO_IPI = " +
                  std::to_string(anterior));
        id = periodo({.empresa = emp, .ano = 2024, .mes = 11});
        c.execute(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, TIPO, "
            "ESTORNO,"
            " DESCRICAO_FUNDAMENTACAO_LEGAL) VALUES (20, 'Estorno de crédito de bem do ativo', 201, 'C', 1,"
            " 'Art. 67 do RICMS')");
        c.execute(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, TIPO, "
            "ESTORNO,"
            " DESCRICAO_FUNDAMENTACAO_LEGAL) VALUES (21, 'Crédito de ICMS de período anterior', 799, 'C', 0,"
            " 'Art. 66 do RICMS')");
        linha(id, 20, 25);
        // A partial assessment of the period and its own line: the principal's register counts it.
        parcial = periodo({.empresa = emp, .ano = 2023, .mes = 1});
        c.execute("INSERT INTO OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS (ID_RELACIONAMENTO_APURACAO,"
                  " ID_APURACAO_ICMS_PRINCIPAL, ID_APURACAO_ICMS_PARCIAL) VALUES (1, " +
                  std::to_string(id) + ", " + std::to_string(parcial) + ")");
        linha(parcial, 21, 12.5);
    }
    void linha(std::int64_t apuracao, int historico, double valor) {
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS,"
            " ID_HISTORICO_ICMS, VALOR, ORIGEM) VALUES (OBRIX_FIS.SQ_APURACAO_ICMS_ITEM.NEXTVAL, " +
            std::to_string(apuracao) + ", " + std::to_string(historico) + ", " + std::to_string(valor) +
            ", 'M')");
    }
    TF_Apuracao_icms_ipi* janela() {
        auto* w = Form::create<TF_Apuracao_icms_ipi>();
        w->SetCodigoEmpresa(emp);
        w->SetCodigoApuracao(static_cast<double>(id));
        w->SetDataInicial(DateTime::fromCivil(2024, 11, 1).julian());
        w->SetDataFinal(DateTime::fromCivil(2024, 11, 30).julian());
        w->dtedtImpressao->setDate(DateTime::fromCivil(2024, 12, 2));
        return w;
    }
    // The text of the line of a page that starts with `inicio`.
    static std::string linhaDe(const std::string& pagina, const std::string& inicio) {
        std::size_t p = 0;
        while (p < pagina.size()) {
            const std::size_t fim = pagina.find('\n', p);
            const std::string l = pagina.substr(p, fim == std::string::npos ? std::string::npos : fim - p);
            if (l.rfind(inicio, 0) == 0) return l;
            if (fim == std::string::npos) break;
            p = fim + 1;
        }
        return "";
    }
    static std::string todasPaginas(const platform::report::Document& d) {
        std::string t;
        for (int i = 1; i <= d.pageCount(); ++i)
            t += d.pageText(i) + "\n";
        return t;
    }
    int emp = 0;
    std::int64_t anterior = 0, id = 0, parcial = 0;
};

TEST_F(Relatorio, TheIcmsAndIpiRegistersShowTheSummaryTheirLinesAndBothOpeningBalances) {
    auto* w = janela();
    w->NumLivro->setText("1");
    w->NumFolha->setText("2");
    w->chkICMS->setChecked(true);
    w->chkIPI->setChecked(true);
    const auto docs = w->Documentos();
    ASSERT_EQ(docs.size(), 2u);
    const std::string icms = todasPaginas(docs[0]), ipi = todasPaginas(docs[1]);
    SCOPED_TRACE(icms);
    EXPECT_NE(icms.find("Registro de Apuração do ICMS"), std::string::npos);
    EXPECT_NE(icms.find("Alfa Comércio Ltda"), std::string::npos);
    EXPECT_NE(icms.find("11.222.333/0001-81"), std::string::npos);
    EXPECT_NE(icms.find("01/11/2024 a 30/11/2024"), std::string::npos);
    EXPECT_NE(linhaDe(icms, "Empresa:").find("Livro: 001"), std::string::npos);
    EXPECT_NE(linhaDe(icms, "CNPJ:").find("Folha: 002"), std::string::npos);
    // The period's exits: 1.000,00 at 18 % and 500,00 at 12 % (the cancelled one carries none).
    EXPECT_EQ(linhaDe(icms, "Por Saídas com Débito do Imposto"), "Por Saídas com Débito do Imposto 240,00");
    // Debits 240,00 + 25,00 of credit reversal; credits 48,00 + 12,50 + 30,00 brought forward.
    EXPECT_EQ(linhaDe(icms, "Imposto a Recolher"), "Imposto a Recolher 174,50");
    EXPECT_EQ(linhaDe(icms, "Estorno de Créditos"), "Estorno de Créditos 25,00");
    EXPECT_EQ(linhaDe(icms, "2.01 Estorno de crédito de bem do ativo"),
              "2.01 Estorno de crédito de bem do ativo 25,00");
    EXPECT_EQ(linhaDe(icms, "Por entradas com Crédito do Imposto"),
              "Por entradas com Crédito do Imposto 48,00");
    // The partial assessment's line counts in the principal's register.
    EXPECT_EQ(linhaDe(icms, "Outros Créditos"), "Outros Créditos 12,50");
    EXPECT_EQ(linhaDe(icms, "Saldo Credor do Período Anterior"), "Saldo Credor do Período Anterior 30,00");
    EXPECT_EQ(linhaDe(icms, "Subtotal"), "Subtotal 60,50");
    EXPECT_EQ(linhaDe(icms, "TOTAL 90"), "TOTAL 90,50");
    // CFOP summaries: subtotals by the CFOP's first digit and the totals.
    // The cancelled invoice (999.00) is in no CFOP line.
    EXPECT_EQ(linhaDe(icms, "5102"), "5102 1.000,00 1.000,00 180,00 0,00 0,00 0,00 0,00 0,00");
    EXPECT_NE(icms.find("TOTAIS 1.500,00 1.500,00 240,00"), std::string::npos);
    EXPECT_NE(linhaDe(icms, "5.00 DO ESTADO 1.000,00"), "");
    EXPECT_NE(linhaDe(icms, "6.00  DE OUTROS ESTADOS 500,00"), "");
    EXPECT_NE(linhaDe(icms, "2.00  DE OUTROS ESTADOS 400,00"), "");
    EXPECT_NE(icms.find("OBSERVAÇÕES"), std::string::npos);
    EXPECT_NE(icms.find("Art. 67 do RICMS"), std::string::npos);

    EXPECT_NE(ipi.find("Registro de Apuração do IPI"), std::string::npos);
    EXPECT_EQ(linhaDe(ipi, "Saldo Credor do Período Anterior"), "Saldo Credor do Período Anterior 7,00");
    // The IPI register starts on the page after the ICMS register's last one, in the same book.
    EXPECT_NE(linhaDe(ipi, "CNPJ:").find(fmt::format("Folha: {:03d}", 2 + docs[0].pageCount())),
              std::string::npos);
    EXPECT_NE(linhaDe(ipi, "Empresa:").find("Livro: 001"), std::string::npos);
    EXPECT_EQ(ipi.find("OBSERVAÇÕES"), std::string::npos); // no IPI lines

    // One page as a user sees it.
    const QImage imagem = platform::report::renderPageImage(docs[0], 0, 96);
    EXPECT_GT(imagem.width(), 700);
    const fs::path capturas = fs::path(OBX_BINARY_DIR) / "screenshots";
    fs::create_directories(capturas);
    EXPECT_TRUE(imagem.save(QString::fromStdString((capturas / "relatorio_apuracao_icms.png").string())));
    w->free();
}

// The CFOP tables' amounts read at the size of the text around them, a total of tens of millions
// whole in its column: each amount as wide as it is in its own font fits its box.
TEST_F(Relatorio, TheCfopTablesAmountsAreReadableAndWhole) {
    const auto cliente = f.participant({.nome = "Atacadista", .uf = "SP"});
    f.document({.empresa = emp,
                .saida = true,
                .participante = cliente,
                .itens = {{.quantidade = 1, .valorUnitario = 13692920.78, .cfop = 5101}}});
    auto* w = janela();
    w->chkICMS->setChecked(true);
    const auto docs = w->Documentos();
    ASSERT_EQ(docs.size(), 1u);
    platform::report::detail::Measurer medida;
    struct Caso {
        const char* texto;
        double corpo; // at least
        bool negrito;
    };
    const Caso casos[] = {
        {"13.692.920,78", 7.5, false}, // the line of 5101
        {"13.693.920,78", 7, true},    // 5.00 DO ESTADO
        {"13.694.420,78", 7, true},    // TOTAIS of the exits
        {"2.464.725,74", 7.5, false},  // its ICMS at 18 %
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto achados = docs[0].find(c.texto);
        ASSERT_FALSE(achados.empty());
        for (const auto& a : achados) {
            EXPECT_GE(a.item->font.pointSize, c.corpo);
            EXPECT_EQ(a.item->font.bold, c.negrito);
            EXPECT_LE(medida.width(a.item->font, a.item->text), a.item->rect.w);
        }
    }
    w->free();
}

// The lines of the CFOP tables in the text of a register's PDF (a CFOP, a subtotal or TOTAIS
// first), each with the words of its amounts (a word with a comma ending in a digit).
std::vector<std::pair<std::string, std::vector<std::string>>> linhasCfop(const std::string& pdf) {
    static const std::regex inicio(R"(^(\d{4}|\d\.00|TOTAIS)\b.*)");
    std::vector<std::pair<std::string, std::vector<std::string>>> linhas;
    std::istringstream texto(testsupport::pdfText(pdf));
    for (std::string l; std::getline(texto, l);) {
        if (!std::regex_match(l, inicio)) continue;
        std::istringstream palavras(l);
        std::vector<std::string> valores;
        for (std::string p; palavras >> p;)
            if (std::isdigit(static_cast<unsigned char>(p.back())) && p.find(',') != std::string::npos)
                valores.push_back(p);
        linhas.emplace_back(l, std::move(valores));
    }
    return linhas;
}

// Every line of the CFOP tables reads as eight amounts, each one whole: two amounts side by side
// never run into one word.
void OitoValoresPorLinha(const std::string& pdf, int linhasAoMenos) {
    static const std::regex valor(R"(\d{1,3}(\.\d{3})*,\d{2})");
    const auto linhas = linhasCfop(pdf);
    int totais = 0;
    for (const auto& [linha, valores] : linhas) {
        SCOPED_TRACE(linha);
        EXPECT_EQ(valores.size(), 8u);
        for (const auto& v : valores)
            EXPECT_TRUE(std::regex_match(v, valor)) << v;
        totais += linha.rfind("TOTAIS", 0) == 0;
    }
    EXPECT_GE(static_cast<int>(linhas.size()), linhasAoMenos);
    EXPECT_EQ(totais, 2); // the entries' and the exits'
}

// An exit of hundreds of millions (a total as wide as a 100,000-document month's) keeps its gap too.
TEST_F(Relatorio, AmountsOfHundredsOfMillionsKeepTheirGapInThePdf) {
    f.document({.empresa = emp,
                .saida = true,
                .participante = f.participant({.nome = "Atacadista", .uf = "SP"}),
                .itens = {{.quantidade = 1, .valorUnitario = 391764307.12, .cfop = 5101}}});
    auto* w = janela();
    w->NumLivro->setText("1");
    w->NumFolha->setText("2");
    w->chkICMS->setChecked(true);
    const std::string pdf = caminho("apuracao.pdf");
    w->edtArquivoPDF->setText(pdf);
    clica(w->B_Exportar);
    EXPECT_TRUE(erros.empty()) << erros.front();
    w->free();
    OitoValoresPorLinha(pdf, 8);
    bool achou = false;
    for (const auto& [linha, valores] : linhasCfop(pdf))
        achou = achou || (linha.rfind("TOTAIS", 0) == 0 && valores.at(0) == "391.765.807,12");
    EXPECT_TRUE(achou);
}

// The demo month as the demo prints it (the São Paulo group's book, the largest month of the demo).
class RelatorioDemo : public testsupport::JanelaTeste {};

TEST_F(RelatorioDemo, NeighbouringAmountsOfTheCfopTablesReadAsTwoInThePdf) {
    testsupport::GeraDemo(f.connection(), {});
    const std::int64_t id = testsupport::ApuracaoDemo(f.connection(), 1);
    ASSERT_GT(id, 0);
    auto* w = Form::create<TF_Apuracao_icms_ipi>();
    w->SetCodigoEmpresa(1);
    w->SetCodigoApuracao(static_cast<double>(id));
    w->SetDataInicial(DateTime::fromCivil(2024, 11, 1).julian());
    w->SetDataFinal(DateTime::fromCivil(2024, 11, 30).julian());
    w->dtedtImpressao->setDate(DateTime::fromCivil(2024, 12, 2));
    w->NumLivro->setText("1");
    w->NumFolha->setText("2");
    w->chkICMS->setChecked(true);
    testsupport::TempDir dir;
    const std::string pdf = (dir.path() / "apuracao.pdf").string();
    w->edtArquivoPDF->setText(pdf);
    obxtest::clica(w->B_Exportar);
    EXPECT_TRUE(erros.empty()) << erros.front();
    w->free();
    OitoValoresPorLinha(pdf, 20);
}

// "INFORMAÇÕES COMPLEMENTARES": on every page that has it, each header's text ends before the next
// header starts (as wide as the text is in its own font), the last within the page's margin.
TEST_F(Relatorio, TheComplementaryInformationHeadersDoNotRunIntoEachOther) {
    auto* w = janela();
    w->chkICMS->setChecked(true);
    w->chkIPI->setChecked(true);
    const auto docs = w->Documentos();
    ASSERT_EQ(docs.size(), 2u);
    const char* cabecalhos[] = {"Número",       "Data",         "Valor", "Orgão Arrecadador",
                                "Data Entrega", "Local Entrega"};
    platform::report::detail::Measurer medida;
    int linhas = 0;
    for (const auto& d : docs) {
        for (const auto& orgao : d.find("Orgão Arrecadador")) {
            std::vector<const platform::report::Item*> linha;
            for (const char* c : cabecalhos)
                for (const auto& h : d.find(c))
                    if (h.page == orgao.page && std::abs(h.item->rect.y - orgao.item->rect.y) < 0.5)
                        linha.push_back(h.item);
            ASSERT_EQ(linha.size(), 6u);
            for (std::size_t i = 0; i < linha.size(); ++i) {
                SCOPED_TRACE(linha[i]->text);
                const double fim = linha[i]->rect.x + medida.width(linha[i]->font, linha[i]->text);
                EXPECT_LE(fim, i + 1 < linha.size() ? linha[i + 1]->rect.x : d.pages[0].width - 6.35);
            }
            ++linhas;
        }
    }
    EXPECT_EQ(linhas, 2); // one register each
    w->free();
}

TEST_F(Relatorio, StAndDifalRegistersRepeatPerState) {
    auto& c = f.connection();
    c.execute(
        "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, VALOR_SAIDA,"
        " VALOR_DEVOLUCAO_ICMS_ST) VALUES (501, " +
        std::to_string(id) + ", 'PR', 100, 10)");
    c.execute(
        "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, VALOR_SAIDA)"
        " VALUES (502, " +
        std::to_string(id) + ", 'RJ', 200)");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF, "
              "CODIGO_EMPRESA,"
              " VALOR_SAIDA_DIFAL, SALDO_DEVEDOR, IMPOSTO_RECOLHER) VALUES (601, " +
              std::to_string(id) + ", 'D', 'MG', " + std::to_string(emp) + ", 50, 50, 50)");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF, "
              "CODIGO_EMPRESA, VALOR_SAIDA_FCP, SALDO_DEVEDOR, IMPOSTO_RECOLHER) VALUES (602, " +
              std::to_string(id) + ", 'F', 'MG', " + std::to_string(emp) + ", 20, 20, 20)");
    auto* w = janela();
    w->NumLivro->setText("3");
    w->NumFolha->setText("10");
    w->chkST->setChecked(true);
    w->chkDifal->setChecked(true);
    const auto docs = w->Documentos();
    ASSERT_EQ(docs.size(), 4u);
    const std::string pr = todasPaginas(docs[0]), rj = todasPaginas(docs[1]), mg = todasPaginas(docs[2]),
                      fcp = todasPaginas(docs[3]);
    // The FCP due is printed in a register of its own.
    EXPECT_NE(fcp.find("Registro de Apuração do FCP (MG)"), std::string::npos);
    EXPECT_EQ(linhaDe(fcp, "Por Saídas com Débito do Imposto"), "Por Saídas com Débito do Imposto 20,00");
    EXPECT_EQ(linhaDe(fcp, "Imposto a Recolher"), "Imposto a Recolher 20,00");
    EXPECT_NE(pr.find("Registro de Apuração do ICMS ST (PR)"), std::string::npos);
    EXPECT_EQ(linhaDe(pr, "Por Saídas com Débito do Imposto"), "Por Saídas com Débito do Imposto 100,00");
    EXPECT_EQ(linhaDe(pr, "Devolução de Notas de Saída"), "Devolução de Notas de Saída 10,00");
    EXPECT_EQ(linhaDe(pr, "Imposto a Recolher"), "Imposto a Recolher 90,00");
    EXPECT_EQ(linhaDe(rj, "Imposto a Recolher"), "Imposto a Recolher 200,00");
    EXPECT_NE(mg.find("Registro de Apuração do DIFAL (MG)"), std::string::npos);
    EXPECT_EQ(linhaDe(mg, "Imposto a Recolher"), "Imposto a Recolher 50,00");
    // The ST and DIFAL registers end with the ICMS lines' observations.
    EXPECT_NE(pr.find("Art. 67 do RICMS"), std::string::npos);
    EXPECT_NE(linhaDe(pr, "Empresa:").find("Livro: 003"), std::string::npos);
    EXPECT_NE(linhaDe(rj, "CNPJ:").find(fmt::format("Folha: {:03d}", 10 + docs[0].pageCount())),
              std::string::npos);
    w->free();
}

// Every statement of the printed registers (each of the four chosen, and the book's numbering) is
// read in one snapshot of the database, which ends with the run: another user's commit lands
// before the registers or after them, never between two of their statements.
TEST_F(Relatorio, EveryStatementOfTheRegistersReadsOneMoment) {
    auto* w = janela();
    w->NumLivro->setText("1");
    w->NumFolha->setText("2");
    for (CheckBox* k : {w->chkICMS, w->chkIPI, w->chkST, w->chkDifal})
        k->setChecked(true);
    auto& c = f.connection();
    platform::db::StatementTrace trace;
    int dentro = 0;
    std::vector<std::string> fora;
    trace.onRecord = [&](const platform::db::TracedStatement& s) {
        if (!s.sql) return;
        if (platform::db::ReadSnapshot::held(c))
            ++dentro;
        else
            fora.push_back(*s.sql);
    };
    c.setTrace(&trace);
    const auto docs = w->Documentos();
    c.setTrace(nullptr);
    EXPECT_GE(docs.size(), 2u);
    EXPECT_GT(dentro, 3);
    EXPECT_EQ(fora, std::vector<std::string>{});
    EXPECT_FALSE(platform::db::ReadSnapshot::held(c));
}

// "Visualiza" shows the chosen registers in one preview, one after the other, each state's ST and
// DIFAL pages under their own header, and numbers the book's pages across them.
TEST_F(Relatorio, TheChosenRegistersShowInOnePreviewOneAfterTheOther) {
    auto& c = f.connection();
    for (const auto& [chave, uf] : {std::pair{501, "PR"}, std::pair{502, "RJ"}})
        c.execute(fmt::format("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS,"
                              " UF, VALOR_SAIDA) VALUES ({}, {}, '{}', 100)",
                              chave, id, uf));
    c.execute(fmt::format("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM,"
                          " UF, CODIGO_EMPRESA, VALOR_SAIDA_DIFAL, SALDO_DEVEDOR, IMPOSTO_RECOLHER)"
                          " VALUES (601, {}, 'D', 'MG', {}, 50, 50, 50)",
                          id, emp));
    auto* w = janela();
    w->NumLivro->setText("1");
    w->NumFolha->setText("2");
    for (CheckBox* k : {w->chkICMS, w->chkIPI, w->chkST, w->chkDifal})
        k->setChecked(true);
    int paginasDosRegistros = 0;
    for (const auto& d : w->Documentos())
        paginasDosRegistros += d.pageCount();
    int previas = 0;
    std::vector<std::string> paginas;
    whenModalShown([&](Form& janela) {
        ++previas;
        auto& p = static_cast<TF_Preview&>(janela);
        ASSERT_NE(p.ppViewer1->Document(), nullptr);
        for (int i = 1; i <= p.ppViewer1->PageCount(); ++i)
            paginas.push_back(p.ppViewer1->Document()->pageText(i));
        p.ppViewer1->LastPage();
        EXPECT_EQ(p.NumEdit1->Value(), p.ppViewer1->PageCount());
        janela.close();
    });
    clica(w->B_Visualiza);
    EXPECT_TRUE(erros.empty()) << erros.front();
    EXPECT_EQ(previas, 1);
    ASSERT_EQ(static_cast<int>(paginas.size()), paginasDosRegistros);
    // The registers in the order ICMS, IPI, ST and DIFAL, each state under its own header.
    std::vector<std::string> titulos;
    for (const std::string& t : paginas)
        for (const char* r : {"Registro de Apuração do ICMS\n", "Registro de Apuração do IPI",
                              "Registro de Apuração do ICMS ST (PR)", "Registro de Apuração do ICMS ST (RJ)",
                              "Registro de Apuração do DIFAL (MG)"})
            if (t.find(r) != std::string::npos && (titulos.empty() || titulos.back() != r))
                titulos.push_back(r);
    EXPECT_EQ(titulos, (std::vector<std::string>{
                           "Registro de Apuração do ICMS\n", "Registro de Apuração do IPI",
                           "Registro de Apuração do ICMS ST (PR)", "Registro de Apuração do ICMS ST (RJ)",
                           "Registro de Apuração do DIFAL (MG)"}));
    // The book's pages run on from the first register to the last.
    EXPECT_NE(linhaDe(paginas.back(), "CNPJ:").find(fmt::format("Folha: {:03d}", 1 + paginasDosRegistros)),
              std::string::npos)
        << linhaDe(paginas.back(), "CNPJ:");
    w->free();
}

TEST_F(Relatorio, APartialsRegistersOpenWithTheBalanceOfTheSubPeriodBeforeIt) {
    auto& c = f.connection();
    // March 2023 in two partials: the first left 44,00 of ICMS and 6,00 of IPI to carry.
    const auto marco = periodo({.empresa = emp, .ano = 2023, .mes = 3});
    const auto sub = [&](int chave, int de, int ate, int icms, int ipi) {
        const std::string d = fmt::format("TO_DATE('{:02d}/03/2023', 'DD/MM/YYYY')", de),
                          a = fmt::format("TO_DATE('{:02d}/03/2023', 'DD/MM/YYYY')", ate);
        const std::string e = std::to_string(emp), k = std::to_string(chave);
        c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS (ID_APURACAO_ICMS, CODIGO_EMPRESA, TIPO, DATA_INICIAL,"
                  " DATA_FINAL, SALDO_CREDOR_TRANSPORTAR) VALUES (" +
                  k + ", " + e + ", 'P', " + d + ", " + a + ", " + std::to_string(icms) + ")");
        c.execute(
            "INSERT INTO OBRIX_FIS.APURACAO_IPI (ID_APURACAO_IPI, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL,"
            " SALDO_CREDOR_TRANSPORTAR) VALUES (" +
            k + ", " + e + ", " + d + ", " + a + ", " + std::to_string(ipi) + ")");
        c.execute("INSERT INTO OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS (ID_RELACIONAMENTO_APURACAO,"
                  " ID_APURACAO_ICMS_PRINCIPAL, ID_APURACAO_ICMS_PARCIAL) VALUES (" +
                  k + ", " + std::to_string(marco) + ", " + k + ")");
    };
    sub(9001, 1, 15, 44, 6);
    sub(9002, 16, 31, 0, 0);
    auto* w = Form::create<TF_Apuracao_icms_ipi>();
    w->SetCodigoEmpresa(emp);
    w->SetCodigoApuracao(9002.0);
    w->SetDataInicial(DateTime::fromCivil(2023, 3, 16).julian());
    w->SetDataFinal(DateTime::fromCivil(2023, 3, 31).julian());
    w->dtedtImpressao->setDate(DateTime::fromCivil(2023, 4, 2));
    w->NumLivro->setText("1");
    w->NumFolha->setText("1");
    w->chkICMS->setChecked(true);
    w->chkIPI->setChecked(true);
    const auto docs = w->Documentos();
    ASSERT_EQ(docs.size(), 2u);
    const std::string icms = todasPaginas(docs[0]), ipi = todasPaginas(docs[1]);
    EXPECT_EQ(linhaDe(icms, "Saldo Credor do Período Anterior"), "Saldo Credor do Período Anterior 44,00");
    EXPECT_EQ(linhaDe(ipi, "Saldo Credor do Período Anterior"), "Saldo Credor do Período Anterior 6,00");
    w->free();
}

TEST_F(Relatorio, ThePrintRunChecksItsChoicesAndSavesOnePdf) {
    auto* w = janela();
    w->FormCreate();
    struct Caso {
        const char* livro;
        const char* folha;
        bool data;
        const char* mensagem;
    } casos[] = {
        {"", "2", true, "Número do Livro deve ser informado."},
        {"0", "2", true, "Número do Livro deve ser maior que 0 (zero)."},
        {"1", "", true, "Número da Folha deve ser informada."},
        {"1", "1", true, "Número da Folha deve ser maior que 1 (um)."},
        {"1", "2", false, "Data da Impressão deve ser informada."},
        {"1", "2", true, "Informe um relatório para imprimir."},
    };
    for (const auto& k : casos) {
        w->NumLivro->setText(k.livro);
        w->NumFolha->setText(k.folha);
        w->dtedtImpressao->setDate(k.data ? std::optional(DateTime::fromCivil(2024, 12, 2)) : std::nullopt);
        dialogs_->answer(mrOk, k.mensagem);
        clica(w->B_Exportar);
    }
    EXPECT_EQ(dialogs_->last()->caption, ".:: Advertência ::.");
    w->chkICMS->setChecked(true);
    const std::string pdf = caminho("apuracao.pdf");
    w->edtArquivoPDF->setText(pdf);
    clica(w->B_Exportar);
    EXPECT_TRUE(erros.empty()) << erros.front();
    EXPECT_GT(fs::file_size(pdf), 1000u);
    w->free();
}

TEST(NumeracaoLivro, PagesContinueAndStartANewBookWhenOneIsFull) {
    // Pages per book 0: the pages simply continue.
    assessment::NumeracaoLivro n;
    n.folhaInicioRel = 2;
    n.livroRel = 1;
    n.inicioRegistro();
    for (int p = 1; p <= 3; ++p)
        n.pagina(p);
    EXPECT_EQ(n.folha, 4);
    n.fimRegistro();
    n.inicioRegistro();
    n.pagina(1);
    EXPECT_EQ(n.livro, 1);
    EXPECT_EQ(n.folha, 5);
    // 50 pages per book, a new book starts at page 2: the page after 50 is page 2 of book 2.
    assessment::NumeracaoLivro m;
    m.paginasPorLivro = 50;
    m.paginaInicialLivro = 2;
    m.folhaInicioRel = 49;
    m.livroRel = 1;
    m.inicioRegistro();
    std::vector<std::pair<int, int>> vistos;
    for (int p = 1; p <= 4; ++p) {
        m.pagina(p);
        vistos.emplace_back(m.livro, m.folha);
    }
    EXPECT_EQ(vistos, (std::vector<std::pair<int, int>>{{1, 49}, {1, 50}, {2, 2}, {2, 3}}));
}

} // namespace

namespace {

// The inconsistency report lists, for the period the detail window edits, each kind of finding
// the database's check makes; a clean period shows an empty grid.
TEST_F(Relatorio, TheInconsistentDocumentsOfThePeriodAreListedWithTheirFinding) {
    const auto cliente = f.participant({.nome = "Cliente Dois"});
    f.document({.empresa = emp,
                .saida = true,
                .participante = cliente,
                .documento = "7001",
                .chaveAcesso = "123",
                .itens = {{.cfop = 5102}}});
    f.document({.empresa = emp,
                .saida = true,
                .participante = cliente,
                .documento = "7002",
                .formaEmissao = 5,
                .itens = {{.cfop = 5102}}});
    f.document({.empresa = emp,
                .saida = true,
                .participante = cliente,
                .documento = "7003",
                .itens = {{.cfop = 0}}});
    std::vector<std::string> vistos;
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        whenModalShown([&](Form& janela) {
            auto& w = static_cast<TF_Documentos_Inconsistentes&>(janela);
            EXPECT_EQ(w.caption(), "Documentos Inconsistentes");
            EXPECT_FALSE(w.B_Visualiza->isVisible());
            auto* doc = w.cxGrid2->column(8);
            auto* desc = w.cxGrid2->column(12);
            EXPECT_EQ(doc->caption(), "Documento");
            EXPECT_EQ(desc->caption(), "Descrição Inconsistência");
            for (int i = 1; i <= w.cxGrid2->rowCount(); ++i)
                vistos.push_back(w.cxGrid2->textAt(i, doc) + ": " + w.cxGrid2->textAt(i, desc));
            w.close();
        });
        clica(d.btnVisualizarDocInconsistencias);
    });
    auto tem = [&](const std::string& documento, const std::string& achado) {
        for (const auto& v : vistos)
            if (v.rfind(documento + ":", 0) == 0 && v.find(achado) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(tem("7001", "sem chave de acesso válida")) << ::testing::PrintToString(vistos);
    EXPECT_TRUE(tem("7002", "contingência")) << ::testing::PrintToString(vistos);
    EXPECT_TRUE(tem("7003", "Item sem CFOP")) << ::testing::PrintToString(vistos);
    EXPECT_TRUE(erros.empty()) << erros.front();
    // A period without findings: an empty grid.
    const auto limpo = periodo({.empresa = emp, .ano = 2024, .mes = 6});
    naJanela(limpo, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        whenModalShown([&](Form& janela) {
            EXPECT_EQ(static_cast<TF_Documentos_Inconsistentes&>(janela).cxGrid2->rowCount(), 0);
            janela.close();
        });
        clica(d.btnVisualizarDocInconsistencias);
    });
}

} // namespace
