// The Sintegra window and file on a small month: every record position by position from a
// table of the published layout, record 90 against the lines written, the refusals, the
// window's interlocks, the listings, the state filter and the Mato Grosso do Sul set.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "declarations/sintegra/u_exportacaosintegra.h"
#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "erpdb/schema.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "platform/core/textfile.h"
#include "platform/db/db.h"
#include "platform/office/opener.h"
#include "platform/ui/ui.h"
#include "tests/declarations/empresas_dos_estados.h"
#include "tests/support/banco_demo.h"
#include "tests/support/sqlcatalog_check.h"

using namespace platform::ui;
using platform::DateTime;
namespace fs = std::filesystem;

namespace {

struct Campo {
    std::string registro, campo;
    int inicio, largura;
};
// The published layout's positions of the fields the tests read.
const std::vector<Campo> kLayout = {
    {"10", "CNPJ", 3, 14},         {"10", "IE", 17, 14},
    {"10", "Nome", 31, 35},        {"10", "Municipio", 66, 30},
    {"10", "UF", 96, 2},           {"10", "Fax", 98, 10},
    {"10", "DataInicial", 108, 8}, {"10", "DataFinal", 116, 8},
    {"10", "Convenio", 124, 1},    {"10", "Natureza", 125, 1},
    {"10", "Finalidade", 126, 1},  {"11", "Logradouro", 3, 34},
    {"11", "Numero", 37, 5},       {"11", "Complemento", 42, 22},
    {"11", "Bairro", 64, 15},      {"11", "CEP", 79, 8},
    {"11", "Contato", 87, 28},     {"11", "Telefone", 115, 12},
    {"50", "CNPJ", 3, 14},         {"50", "IE", 17, 14},
    {"50", "Data", 31, 8},         {"50", "UF", 39, 2},
    {"50", "Modelo", 41, 2},       {"50", "Serie", 43, 3},
    {"50", "Numero", 46, 6},       {"50", "CFOP", 52, 4},
    {"50", "Emitente", 56, 1},     {"50", "Valor", 57, 13},
    {"50", "Base", 70, 13},        {"50", "ICMS", 83, 13},
    {"50", "Isenta", 96, 13},      {"50", "Outras", 109, 13},
    {"50", "Aliquota", 122, 4},    {"50", "Situacao", 126, 1},
    {"51", "CNPJ", 3, 14},         {"51", "Numero", 44, 6},
    {"51", "CFOP", 50, 4},         {"51", "Valor", 54, 13},
    {"51", "IPI", 67, 13},         {"51", "Brancos", 106, 20},
    {"51", "Situacao", 126, 1},    {"53", "Numero", 46, 6},
    {"53", "CFOP", 52, 4},         {"53", "Emitente", 56, 1},
    {"53", "BaseST", 57, 13},      {"53", "ICMSRetido", 70, 13},
    {"53", "Situacao", 96, 1},     {"53", "Brancos", 98, 29},
    {"54", "CNPJ", 3, 14},         {"54", "Modelo", 17, 2},
    {"54", "Serie", 19, 3},        {"54", "Numero", 22, 6},
    {"54", "CFOP", 28, 4},         {"54", "CST", 32, 3},
    {"54", "Item", 35, 3},         {"54", "Produto", 38, 14},
    {"54", "Quantidade", 52, 11},  {"54", "Valor", 63, 12},
    {"54", "Desconto", 75, 12},    {"54", "Base", 87, 12},
    {"54", "Aliquota", 123, 4},    {"61", "Data", 31, 8},
    {"61", "Modelo", 39, 2},       {"61", "Serie", 41, 3},
    {"61", "Inicial", 46, 6},      {"61", "Final", 52, 6},
    {"61", "Valor", 58, 13},       {"61", "Aliquota", 122, 4},
    {"70", "CNPJ", 3, 14},         {"70", "Data", 31, 8},
    {"70", "Modelo", 41, 2},       {"70", "Numero", 46, 6},
    {"70", "CFOP", 52, 4},         {"70", "Valor", 56, 13},
    {"70", "Frete", 125, 1},       {"70", "Situacao", 126, 1},
    {"71", "Numero", 46, 6},       {"71", "UFNota", 52, 2},
    {"71", "CNPJNota", 54, 14},    {"71", "NumeroNota", 95, 6},
    {"71", "ValorNota", 101, 14},  {"75", "Produto", 19, 14},
    {"75", "NCM", 33, 8},          {"75", "Descricao", 41, 53},
    {"75", "Unidade", 94, 6},      {"75", "AliquotaICMS", 105, 4},
    {"85", "Natureza", 22, 1},     {"85", "RE", 23, 12},
    {"85", "NF", 89, 6},           {"88", "Subtipo", 3, 3},
    {"88", "Mensagem", 34, 34},    {"90", "CNPJ", 3, 14},
    {"90", "IE", 17, 14},
};

std::string C(const std::string& linha, const std::string& campo) {
    const std::string reg = linha.substr(0, 2);
    for (const auto& c : kLayout)
        if (c.registro == reg && c.campo == campo)
            return linha.substr(static_cast<std::size_t>(c.inicio - 1), static_cast<std::size_t>(c.largura));
    ADD_FAILURE() << "campo desconhecido " << reg << "/" << campo;
    return {};
}

std::string V(double v, int largura = 13) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", largura, static_cast<long long>(v * 100 + 0.5));
    return b;
}

std::vector<std::string> Linhas(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < all.size()) {
        const auto e = all.find("\r\n", i);
        if (e == std::string::npos) {
            ADD_FAILURE() << "a linha final não termina em CR LF";
            break;
        }
        out.push_back(all.substr(i, e - i));
        i = e + 2;
    }
    return out;
}

std::vector<std::string> Do(const std::vector<std::string>& l, const std::string& tipo) {
    std::vector<std::string> out;
    for (const auto& x : l)
        if (x.substr(0, 2) == tipo) out.push_back(x);
    return out;
}

class Sintegra : public ::testing::Test {
protected:
    void SetUp() override {
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(&f.connection());
        dialogs_->autoConfirmOk();
        dialogs_->onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        dir = fs::temp_directory_path() / ("sintegra_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        arq = dir / "Sintegra-11.txt";
    }
    void TearDown() override {
        clearModalActions();
        platform::office::setFileOpener({});
        application().processMessages();
        for (auto* w : abertas)
            w->free();
        dataBase.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void exec(const std::string& sql) { f.connection().execute(sql); }
    // The system's software house, which the Mato Grosso do Sul set names.
    void softwareHouse() {
        exec("DELETE FROM OBRIX.CONFIG_OBRIX");
        exec("INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, SOFTWARE_HOUSE_NOME, SOFTWARE_HOUSE_CNPJ, "
             "SOFTWARE_HOUSE_CPF_TECNICO, SOFTWARE_HOUSE_FONE, SOFTWARE_HOUSE_EMAIL) VALUES (1, 'Sistemas "
             "Fiscais Ltda', "
             "'11.444.777/0001-61', '529.982.247-25', '(11) 4004-1234', 'suporte@sistemasfiscais.com.br')");
    }
    std::int64_t valor(const std::string& sql) { return f.connection().selectValue(sql).asInt64(); }
    std::int64_t saida(std::int64_t nf) {
        return valor("SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                     std::to_string(nf));
    }
    void Mes() {
        sp = f.company(decltest::EmpresaSaoPaulo("Alfa Paulista Ltda"));
        exec("UPDATE OBRIX_FIS.EMPRESA SET FAX = '(11) 3000-0001', DIRETOR = 'Ricardo Prado', COMPLEMENTO = "
             "'Sala 5'");
        rj = f.participant({.nome = "Cliente Carioca",
                            .cpfCnpj = "33.000.167/0001-01",
                            .inscricaoEstadual = "81.234.56-7",
                            .uf = "RJ",
                            .cep = "20010-000",
                            .cidade = "Rio de Janeiro",
                            .codigoMunicipioIbge = "3304557"});
        pessoa = f.participant({.nome = "Maria Souza", .tipo = "F", .cpfCnpj = "111.444.777-35"});
        exterior = f.participant({.nome = "Harbor Inc.", .tipo = "E"});
        const auto dia = DateTime::fromCivil(2024, 11, 10);
        // Two rates under one CFOP, with IPI.
        nf1 = f.document(
            {.empresa = sp,
             .participante = rj,
             .documento = "1001",
             .emissao = dia,
             .itens = {
                 {.produto = "P-1",
                  .quantidade = 10,
                  .valorUnitario = 100,
                  .cfop = 6101,
                  .aliquotaIcms = 12,
                  .cstIpi = "50",
                  .aliquotaIpi = 10},
                 {.produto = "P-2", .quantidade = 1, .valorUnitario = 50, .cfop = 6101, .aliquotaIcms = 7}}});
        // ICMS-ST.
        f.document({.empresa = sp,
                    .participante = pessoa,
                    .documento = "1002",
                    .emissao = dia,
                    .itens = {{.produto = "P-3",
                               .quantidade = 2,
                               .valorUnitario = 100,
                               .cfop = 5405,
                               .cstIcms = "010",
                               .mvaSt = 40}}});
        // A purchase issued by the partner, and a cancelled sale.
        f.document({.empresa = sp,
                    .saida = false,
                    .participante = rj,
                    .documento = "88",
                    .emissao = dia,
                    .itens = {{.produto = "P-1",
                               .quantidade = 1,
                               .valorUnitario = 300,
                               .cfop = 2101,
                               .aliquotaIcms = 12}}});
        f.document({.empresa = sp,
                    .participante = rj,
                    .documento = "1003",
                    .emissao = dia,
                    .situacaoNfe = "C",
                    .itens = {{.produto = "P-1", .quantidade = 1, .valorUnitario = 70, .cfop = 6101}}});
        // Consumer notes of one day.
        for (const char* n : {"501", "502"})
            f.document({.empresa = sp,
                        .participante = pessoa,
                        .modelo = "02",
                        .documento = n,
                        .emissao = dia,
                        .itens = {{.quantidade = 1, .valorUnitario = 10, .cfop = 5102}}});
        // A transport document covering the first note, one covering nothing.
        cte = f.document({.empresa = sp,
                          .participante = rj,
                          .modelo = "57",
                          .documento = "7001",
                          .emissao = dia,
                          .modalidadeFrete = 0,
                          .itens = {{.quantidade = 1, .valorUnitario = 400, .cfop = 6353}}});
        exec("INSERT INTO OBRIX_PEC.FRETE_CTRC (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA_FRETE, "
             "SEQUENCIAL_NOTA_SAIDA) VALUES (1, " +
             std::to_string(saida(cte)) + ", " + std::to_string(saida(nf1)) + ")");
        f.document({.empresa = sp,
                    .participante = rj,
                    .modelo = "57",
                    .documento = "7002",
                    .emissao = dia,
                    .itens = {{.quantidade = 1, .valorUnitario = 90, .cfop = 6353}}});
        exec("INSERT INTO OBRIX_FIS.CTE_INUTILIZACAO (ID_CTE_INUTILIZACAO, CODIGO_EMPRESA, MODELO, SERIE, "
             "NUM_DOC_INI, "
             "NUM_DOC_FIM, DATA) VALUES (1, " +
             std::to_string(sp) + ", '57', '1', 20, 21, TO_DATE('12/11/2024', 'DD/MM/YYYY'))");
        // An export with its registration.
        const auto exp = f.document({.empresa = sp,
                                     .participante = exterior,
                                     .documento = "1004",
                                     .emissao = dia,
                                     .itens = {{.produto = "P-1",
                                                .quantidade = 5,
                                                .valorUnitario = 200,
                                                .cfop = 7101,
                                                .cstIcms = "041",
                                                .aliquotaIcms = 0}}});
        exec("INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, NUMERO_RE, DATA_RE, "
             "NUMERO_DECLARACAO_EXP, DATA_DECLARACAO_EXP, DATA_AVERBACAO_SD) VALUES (1, " +
             std::to_string(sp) +
             ", '24/1234567-001', TO_DATE('11/11/2024', 'DD/MM/YYYY'), '2241234567', "
             "TO_DATE('11/11/2024', 'DD/MM/YYYY'), TO_DATE('14/11/2024', 'DD/MM/YYYY'))");
        exec("INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_NOTA_SAIDA) VALUES (1, "
             "1, " +
             std::to_string(saida(exp)) + ")");
    }
    // The sum of a column over the items of the note numbered `documento`, in plain SQL.
    double somaItens(const std::string& documento, const char* coluna) {
        return f.connection()
            .selectValue(
                fmt::format("SELECT SUM(I.{}) FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N "
                            "ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE N.DOCUMENTO = '{}'",
                            coluna, documento))
            .asFloat();
    }
    TF_ExportacaoSintegra* janela(int empresa, const std::string& uf = "SP") {
        auto* w = Form::create<TF_ExportacaoSintegra>();
        abertas.push_back(w);
        w->v_empresa = empresa;
        w->v_data_inicial = DateTime::fromCivil(2024, 11, 1);
        w->v_data_final = DateTime::fromCivil(2024, 11, 30);
        w->v_arquivo = arq.string();
        w->v_uf_empresa = uf;
        return w;
    }
    std::string erroDe(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    erpdb::Fixture f;
    std::unique_ptr<platform::db::Database> dataBase;
    ScopedScriptedDialogs dialogs_;
    fs::path dir, arq;
    int sp = 0;
    std::int64_t rj = 0, pessoa = 0, exterior = 0, nf1 = 0, cte = 0;
    std::vector<Form*> abertas;
};

TEST_F(Sintegra, EveryStatementTranslates) {
    obxtest::expectCatalogTranslates(sintegraSql(), f.connection());
    obxtest::expectPeriodBoundsOneWay(sintegraSql());
}

// Record 51 holds the notes of a category that belongs in it and bears IPI, an exempt one too; a
// category that bears no IPI or stays out of record 51 keeps its notes out, and one that does not
// say counts a note with IPI on an item. Each line's total and IPI are the note's, summed in SQL.
TEST_F(Sintegra, Record51FollowsTheCategorysRecordAndIpiFlags) {
    Mes();
    // The category's table and key, of the exits (order categories) or of the entries.
    const auto tabela = [](bool saida) {
        return saida ? "OBRIX_VEN.CATEGORIA_PEDIDO" : "OBRIX_MAT.CATEGORIA_NOTA_ENTRADA";
    };
    const auto chave = [](bool saida) {
        return saida ? "SEQUENCIAL_CATEGORIA_PEDIDO" : "SEQUENCIAL_CATEGORIA_ENTRADA";
    };
    struct Caso {
        const char* documento;
        bool saida;
        const char* registro51;
        const char* incideIpi; // NULL: the category does not say
        bool comIpi;           // an item with IPI
        bool noRegistro51;
    };
    const std::vector<Caso> casos = {
        {"2001", true, "1", "1", false, true},     // exempt exit of an IPI category
        {"2002", true, "1", "0", true, false},     // a category that bears no IPI
        {"2003", true, "0", "1", true, false},     // a category outside record 51
        {"2004", true, "1", "NULL", false, false}, // not said, no IPI on the note
        {"2005", true, "1", "NULL", true, true},   // not said, IPI on an item
        {"301", false, "1", "1", false, true},     // exempt purchase of an IPI category
        {"302", false, "1", "0", true, false},
    };
    int id = 80;
    for (const auto& c : casos) {
        ++id;
        exec(fmt::format(
            "INSERT INTO {} ({}, DESCRICAO, REGISTRO_51, INCIDE_IPI) VALUES ({}, 'Categoria {}', {}, {})",
            tabela(c.saida), chave(c.saida), id, id, c.registro51, c.incideIpi));
        erpdb::DocumentItemSpec item{.produto = "P-9",
                                     .quantidade = 2,
                                     .valorUnitario = 150,
                                     .cfop = c.saida ? 6101 : 2101,
                                     .aliquotaIcms = 12};
        if (c.comIpi) {
            item.cstIpi = c.saida ? "50" : "00";
            item.aliquotaIpi = 10;
        } else {
            item.cstIpi = c.saida ? "52" : "02";
        }
        const auto nf = f.document({.empresa = sp,
                                    .saida = c.saida,
                                    .participante = rj,
                                    .documento = c.documento,
                                    .emissao = DateTime::fromCivil(2024, 11, 14),
                                    .itens = {item}});
        exec(fmt::format("UPDATE {} SET {} = {} WHERE ID_NOTA_FISCAL = {}",
                         c.saida ? "OBRIX_MAT.NOTA_SAIDA" : "OBRIX_MAT.NOTA_ENTRADA", chave(c.saida), id,
                         nf));
    }
    auto* w = janela(sp);
    w->B_VisualizaClick();
    std::map<std::string, std::string> r51;
    for (const auto& x : Do(Linhas(arq), "51"))
        r51[C(x, "Numero")] = x;
    for (const auto& c : casos) {
        const std::string numero = fmt::format("{:06}", std::stoi(c.documento));
        ASSERT_EQ(r51.count(numero), c.noRegistro51 ? 1u : 0u) << c.documento;
        if (!c.noRegistro51) continue;
        EXPECT_EQ(C(r51[numero], "Valor"), V(somaItens(c.documento, "VALOR_CONTABIL"))) << c.documento;
        EXPECT_EQ(C(r51[numero], "IPI"), V(somaItens(c.documento, "VLR_IPI_ITEM"))) << c.documento;
    }
    // The note without a category and with IPI on an item keeps its line.
    EXPECT_EQ(r51.count("001001"), 1u);
}

// Record 54 gives each amount a note charges beside its goods one line per CFOP, numbered as the
// published layout numbers it (991 freight, 992 insurance, 999 other accessory expenses), with the
// amount in the discount / expense field, blank CST and product; an exit's freight and insurance
// as an entry's. Each amount is the items' sum in SQL.
TEST_F(Sintegra, Record54ListsFreightInsuranceAndExpensesAsTheirOwnLines) {
    Mes();
    struct Caso {
        const char* documento;
        bool saida;
        double frete, seguro, despesas;
    };
    const std::vector<Caso> casos = {
        {"2101", true, 35.5, 0, 0},
        {"2102", true, 20, 12.25, 7},
        {"401", false, 48, 9.9, 0},
        {"402", false, 0, 0, 15},
    };
    for (const auto& c : casos) {
        const int cfop = c.saida ? 6101 : 2101;
        f.document(
            {.empresa = sp,
             .saida = c.saida,
             .participante = rj,
             .documento = c.documento,
             .emissao = DateTime::fromCivil(2024, 11, 15),
             .itens = {
                 {.produto = "P-1", .quantidade = 1, .valorUnitario = 100, .cfop = cfop, .aliquotaIcms = 12},
                 {.produto = "P-2",
                  .quantidade = 2,
                  .valorUnitario = 40,
                  .cfop = cfop,
                  .aliquotaIcms = 12}}});
        // The amounts split over the two items, as the note apportions them.
        exec(fmt::format("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_FRETE = {0} / 2, VALOR_SEGURO = {1} / 2, "
                         "VALOR_OUTRAS_DESPESAS = {2} / 2 WHERE ID_NOTA_FISCAL = (SELECT ID_NOTA_FISCAL FROM "
                         "OBRIX_NFE.NOTA_FISCAL WHERE DOCUMENTO = '{3}')",
                         c.frete, c.seguro, c.despesas, c.documento));
    }
    auto* w = janela(sp);
    w->CheckBox1->setChecked(true);
    w->B_VisualizaClick();
    const auto l = Linhas(arq);
    for (const auto& c : casos) {
        const std::string numero = fmt::format("{:06}", std::stoi(c.documento));
        std::map<std::string, std::string> linhas;
        for (const auto& x : Do(l, "54"))
            if (C(x, "Numero") == numero) linhas[C(x, "Item")] = x;
        const std::vector<std::pair<std::string, const char*>> kinds = {
            {"991", "VALOR_FRETE"}, {"992", "VALOR_SEGURO"}, {"999", "VALOR_OUTRAS_DESPESAS"}};
        std::set<std::string> esperados = {"001", "002"};
        for (const auto& [item, coluna] : kinds) {
            const double valor = somaItens(c.documento, coluna);
            if (valor <= 0) continue;
            esperados.insert(item);
            ASSERT_EQ(linhas.count(item), 1u) << c.documento << " " << item;
            const std::string& x = linhas[item];
            EXPECT_EQ(C(x, "Desconto"), V(valor, 12)) << c.documento << " " << item;
            EXPECT_EQ(C(x, "CST"), "   ");
            EXPECT_EQ(C(x, "Produto"), std::string(14, ' '));
            EXPECT_EQ(C(x, "CFOP"), c.saida ? "6101" : "2101");
            EXPECT_EQ(C(x, "Valor"), V(0, 12));
        }
        std::set<std::string> escritos;
        for (const auto& [item, x] : linhas)
            escritos.insert(item);
        EXPECT_EQ(escritos, esperados) << c.documento;
    }
}

TEST_F(Sintegra, EveryRecordAtItsPositionsAndRecord90CountsTheLinesWritten) {
    Mes();
    auto* w = janela(sp);
    w->CheckBox1->setChecked(true);
    w->B_VisualizaClick();
    EXPECT_TRUE(w->ArquivoGerado);
    const auto l = Linhas(arq);
    ASSERT_FALSE(l.empty());
    std::map<std::string, int> porTipo;
    std::string anterior;
    for (const auto& x : l) {
        EXPECT_EQ(x.size(), 126u) << x;
        EXPECT_GE(x.substr(0, 2), anterior) << "records out of order";
        anterior = x.substr(0, 2);
        ++porTipo[anterior];
    }
    const std::string r10 = Do(l, "10").at(0);
    EXPECT_EQ(C(r10, "CNPJ"), "11222333000181");
    EXPECT_EQ(C(r10, "IE"), "0012345       "); // the registration keeps its leading zeros
    EXPECT_EQ(C(r10, "Nome").substr(0, 18), "Alfa Paulista Ltda");
    EXPECT_EQ(C(r10, "Fax"), "1130000001");
    EXPECT_EQ(C(r10, "DataInicial") + C(r10, "DataFinal"), "2024110120241130");
    EXPECT_EQ(C(r10, "Convenio") + C(r10, "Natureza") + C(r10, "Finalidade"), "331");
    const std::string r11 = Do(l, "11").at(0);
    EXPECT_EQ(C(r11, "Numero"), "01000");
    EXPECT_EQ(C(r11, "Complemento").substr(0, 6), "Sala 5");
    EXPECT_EQ(C(r11, "CEP"), "01310100");
    EXPECT_EQ(C(r11, "Contato").substr(0, 13), "Ricardo Prado");
    EXPECT_EQ(C(r11, "Telefone"), "001130000000");

    // Record 50: the sale's two rates apart, the partner's purchase issued by the partner, the
    // cancelled sale with situation S, the person's CPF with three zeros and "ISENTO".
    const auto r50 = Do(l, "50");
    ASSERT_EQ(r50.size(), 6u); // the export too
    std::map<std::string, std::string> porNumero;
    for (const auto& x : r50)
        porNumero[C(x, "Numero") + "/" + C(x, "Aliquota")] = x;
    const std::string a12 = porNumero.at("001001/1200"), a07 = porNumero.at("001001/0700");
    EXPECT_EQ(C(a12, "CNPJ"), "33000167000101");
    EXPECT_EQ(C(a12, "IE"), "81234567      ");
    EXPECT_EQ(C(a12, "Data"), "20241110");
    EXPECT_EQ(C(a12, "UF"), "RJ");
    EXPECT_EQ(C(a12, "Modelo"), "55");
    EXPECT_EQ(C(a12, "Serie"), "1  ");
    EXPECT_EQ(C(a12, "CFOP"), "6101");
    EXPECT_EQ(C(a12, "Emitente"), "P");
    EXPECT_EQ(C(a12, "Valor"), V(1100));
    EXPECT_EQ(C(a12, "Base"), V(1000));
    EXPECT_EQ(C(a12, "ICMS"), V(120));
    EXPECT_EQ(C(a12, "Situacao"), "N");
    EXPECT_EQ(C(a07, "Valor"), V(50));
    EXPECT_EQ(C(porNumero.at("000088/1200"), "Emitente"), "T");
    EXPECT_EQ(C(porNumero.at("001003/0000"), "Situacao"), "S");
    const std::string pf = porNumero.at("001002/1800");
    EXPECT_EQ(C(pf, "CNPJ"), "00011144477735");
    EXPECT_EQ(C(pf, "IE"), "ISENTO        ");

    const auto r51 = Do(l, "51");
    ASSERT_EQ(r51.size(), 1u);
    EXPECT_EQ(C(r51[0], "IPI"), V(100));
    EXPECT_EQ(C(r51[0], "Brancos"), std::string(20, ' '));
    const auto r53 = Do(l, "53");
    ASSERT_EQ(r53.size(), 1u);
    EXPECT_EQ(C(r53[0], "Numero"), "001002");
    EXPECT_EQ(C(r53[0], "Emitente"), "P");
    EXPECT_NE(C(r53[0], "BaseST"), V(0));

    // Record 54: the items, the cancelled note out.
    const auto r54 = Do(l, "54");
    for (const auto& x : r54)
        EXPECT_NE(C(x, "Numero"), "001003");
    const std::string i1 = r54.at(0);
    EXPECT_EQ(C(i1, "Produto"), "P-1           ");
    EXPECT_EQ(C(i1, "CST"), "000");
    EXPECT_EQ(C(i1, "Quantidade"), "00000010000");

    const auto r61 = Do(l, "61");
    ASSERT_EQ(r61.size(), 1u);
    EXPECT_EQ(C(r61[0], "Inicial") + C(r61[0], "Final"), "000501000502");
    EXPECT_EQ(C(r61[0], "Valor"), V(20));

    // Record 70: the two transport documents and the two voided numbers.
    const auto r70 = Do(l, "70");
    ASSERT_EQ(r70.size(), 4u);
    EXPECT_EQ(C(r70[0], "Modelo"), "57");
    EXPECT_EQ(C(r70[0], "Frete"), "1"); // freight paid by the issuer (CIF)
    int inutilizados = 0;
    for (const auto& x : r70)
        if (C(x, "Situacao") == "4") {
            ++inutilizados;
            EXPECT_EQ(C(x, "Modelo"), "08");
            EXPECT_EQ(C(x, "CNPJ"), std::string(14, '0'));
        }
    EXPECT_EQ(inutilizados, 2);
    // Record 71: the cargo note of the first; the second without a note is listed.
    const auto r71 = Do(l, "71");
    ASSERT_EQ(r71.size(), 2u);
    EXPECT_EQ(C(r71[0], "NumeroNota"), "001001");
    EXPECT_EQ(C(r71[0], "CNPJNota"), "33000167000101");
    EXPECT_EQ(C(r71[0], "ValorNota"), V(1150, 14));
    std::ifstream l71(dir / "Inconsistência Registro71.txt", std::ios::binary);
    const std::string listagem((std::istreambuf_iterator<char>(l71)), {});
    EXPECT_EQ(listagem,
              platform::utf8ToCp1252(
                  "CTRC SEM NOTA FISCAL(SAIDA) QUE ACOBERTA A CARGA TRANSPORTADA NÚMERO CTRC: 007002\r\n"));
    EXPECT_FALSE(w->b_Inconsistencia->isHidden());

    const auto r75 = Do(l, "75");
    ASSERT_FALSE(r75.empty());
    EXPECT_EQ(C(r75[0], "Produto"), "P-1           ");
    const auto r85 = Do(l, "85");
    ASSERT_EQ(r85.size(), 1u);
    EXPECT_EQ(C(r85[0], "Natureza"), "1");
    EXPECT_EQ(C(r85[0], "RE"), "241234567001");
    EXPECT_EQ(C(r85[0], "NF"), "001004");

    // Record 90: the establishment's CNPJ and registration as in record 10, the counts of
    // every type written and the total of the whole file.
    const auto r90 = Do(l, "90");
    ASSERT_EQ(r90.size(), 2u);
    EXPECT_EQ(C(r90[0], "CNPJ"), C(r10, "CNPJ"));
    EXPECT_EQ(C(r90[0], "IE"), C(r10, "IE"));
    auto conta = [&](const std::string& linha, const std::string& tipo) {
        for (std::size_t p = 30; p + 10 <= 120; p += 10)
            if (linha.substr(p, 2) == tipo) return std::stoi(linha.substr(p + 2, 8));
        return -1;
    };
    for (const char* t : {"50", "51", "53", "54", "61", "70", "71"})
        EXPECT_EQ(conta(r90[0], t), porTipo[t]) << t;
    EXPECT_EQ(conta(r90[0], "60"), 0);
    for (const char* t : {"75", "76", "77", "85", "86", "88"})
        EXPECT_EQ(conta(r90[1], t), porTipo[t]) << t;
    EXPECT_EQ(conta(r90[1], "99"), static_cast<int>(l.size()));
    EXPECT_EQ(r90[0].substr(120), "     2");
    EXPECT_EQ(r90[1].substr(100), std::string(25, ' ') + "2");
}

TEST_F(Sintegra, RefusalsNameTheRecordAndLeaveTheEarlierFile) {
    Mes();
    std::ofstream(arq) << "arquivo anterior";
    auto* w = janela(sp);
    exec("UPDATE OBRIX_NFE.ITEM_NOTA SET BASE_CALCULO_ICMS = -10 WHERE CFOP = 2101");
    const std::string erro = erroDe([&] { w->B_VisualizaClick(); });
    EXPECT_NE(erro.find("Registro 50, campo \"Base de Cálculo do ICMS\" (NF 88 série 1)"), std::string::npos)
        << erro;
    EXPECT_FALSE(w->ArquivoGerado);
    // "Tipo 74" without its base date refuses before anything is written.
    exec("UPDATE OBRIX_NFE.ITEM_NOTA SET BASE_CALCULO_ICMS = 0 WHERE CFOP = 2101");
    w->CheckBox2->setChecked(true);
    EXPECT_THROW(w->B_VisualizaClick(), platform::Abort);
    EXPECT_EQ(dialogs_->last()->text, "Informe a Data Base do inventário (Tipo 74).");
    std::ifstream in(arq);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "arquivo anterior");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "a temporary file was left";
}

// A cancelled or denied document and a voided number keep their identification and their
// situation code ("S", "2", "4"); they report no operation, so every amount is zero.
TEST_F(Sintegra, CancelledDeniedAndVoidedDocumentsWriteTheirSituationWithoutAmounts) {
    Mes();
    const auto dia = DateTime::fromCivil(2024, 11, 12);
    const struct {
        const char* situacao;
        const char* documento;
        const char* modelo;
        const char* codigo;
    } casos[] = {
        {"C", "2001", "55", "S"}, {"G", "2002", "55", "2"}, {"I", "2003", "55", "4"},
        {"A", "2004", "55", "N"}, {"C", "7003", "57", "S"}, {"G", "7004", "57", "2"},
    };
    for (const auto& c : casos)
        f.document({.empresa = sp,
                    .participante = rj,
                    .modelo = c.modelo,
                    .documento = c.documento,
                    .emissao = dia,
                    .situacaoNfe = c.situacao,
                    .itens = {{.produto = "P-1",
                               .quantidade = 2,
                               .valorUnitario = 150,
                               .cfop = std::string(c.modelo) == "57" ? 6353 : 6101,
                               .aliquotaIcms = 12,
                               .cstIpi = "50",
                               .aliquotaIpi = 10}}});
    auto* w = janela(sp);
    w->B_VisualizaClick();
    const auto l = Linhas(arq);
    for (const auto& c : casos) {
        const std::string numero = std::string("00") + c.documento;
        const bool normal = std::string(c.situacao) == "A";
        int vistos = 0;
        for (const std::string tipo : {"50", "51", "70"}) {
            for (const auto& x : Do(l, tipo)) {
                if (C(x, "Numero") != numero) continue;
                ++vistos;
                EXPECT_EQ(C(x, "Situacao"), c.codigo) << tipo << " " << c.documento;
                const std::string valor = C(x, "Valor");
                EXPECT_EQ(valor == std::string(valor.size(), '0'), !normal) << tipo << " " << c.documento;
                if (tipo == "50") {
                    EXPECT_EQ(C(x, "ICMS") == V(0), !normal) << c.documento;
                    EXPECT_EQ(C(x, "Aliquota") == "0000", !normal) << c.documento;
                }
                if (tipo == "51") {
                    EXPECT_EQ(C(x, "IPI") == V(0), !normal) << c.documento;
                }
            }
        }
        EXPECT_GT(vistos, 0) << c.documento;
    }
    // The normal note is written at its amounts: 300,00 of goods, 36,00 of ICMS.
    for (const auto& x : Do(l, "50"))
        if (C(x, "Numero") == "002004") {
            EXPECT_EQ(C(x, "Base"), V(300));
            EXPECT_EQ(C(x, "ICMS"), V(36));
        }
}

// A run the data cannot support writes nothing: the earlier file stays, no temporary file is
// left, and the message names what is missing.
TEST_F(Sintegra, ARunWithoutWhatTheLayoutRequiresIsRefusedNamingIt) {
    const struct {
        const char* caso;
        const char* prepara;
        const char* mensagem;
        const char* desfaz;
    } casos[] = {
        {"the establishment's only company is listed as a branch",
         "INSERT INTO OBRIX_FIS.FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) "
         "SELECT 1, CODIGO_EMPRESA, CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA",
         "Registros 10, 11 e 90", "DELETE FROM OBRIX_FIS.FILIAL"},
        {"no state registration", "UPDATE OBRIX_FIS.EMPRESA SET INSCRICAO_ESTADUAL = NULL",
         "Registro 10, campo \"Inscrição Estadual\"",
         "UPDATE OBRIX_FIS.EMPRESA SET INSCRICAO_ESTADUAL = '0012345'"},
        {"an export without its declaration date", "UPDATE OBRIX_VEN.INVOICE SET DATA_DECLARACAO_EXP = NULL",
         "Registro 85, campo \"Data da Declaração\" (NF 1004)",
         "UPDATE OBRIX_VEN.INVOICE SET DATA_DECLARACAO_EXP = DATA_RE"},
        {"an export without its endorsement date", "UPDATE OBRIX_VEN.INVOICE SET DATA_AVERBACAO_SD = NULL",
         "Registro 85, campo \"Data da Averbação\" (NF 1004)",
         "UPDATE OBRIX_VEN.INVOICE SET DATA_AVERBACAO_SD = DATA_RE"},
        {"a document number of seven digits",
         "UPDATE OBRIX_NFE.NOTA_FISCAL SET DOCUMENTO = '1234567' WHERE DOCUMENTO = '1002'",
         "Registro 50, campo \"Número\" (NF 1234567 série 1)",
         "UPDATE OBRIX_NFE.NOTA_FISCAL SET DOCUMENTO = '1002' WHERE DOCUMENTO = '1234567'"},
    };
    Mes();
    for (const auto& c : casos) {
        exec(c.prepara);
        std::ofstream(arq) << "arquivo anterior";
        auto* w = janela(sp);
        const std::string erro = erroDe([&] { w->B_VisualizaClick(); });
        EXPECT_NE(erro.find(c.mensagem), std::string::npos) << c.caso << ": " << erro;
        EXPECT_FALSE(w->ArquivoGerado) << c.caso;
        std::ifstream in(arq);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "arquivo anterior") << c.caso;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << c.caso;
        exec(c.desfaz);
    }
    // Put back, the data give the file.
    auto* w = janela(sp);
    w->B_VisualizaClick();
    EXPECT_TRUE(w->ArquivoGerado);
}

TEST_F(Sintegra, StateFilterAndDirection) {
    Mes();
    const auto semUf = f.participant({.nome = "Sem Estado", .tipo = "F", .cpfCnpj = "529.982.247-25"});
    exec("UPDATE OBRIX_VEN.ENTIDADE SET UF = NULL WHERE ID_ENTIDADE = " + std::to_string(semUf));
    f.document({.empresa = sp,
                .participante = semUf,
                .documento = "1010",
                .emissao = DateTime::fromCivil(2024, 11, 3),
                .itens = {{.quantidade = 1, .valorUnitario = 10, .cfop = 5102}}});
    struct Caso {
        std::string uf;
        int direcao;
        std::vector<std::string> numeros50;
    };
    for (const Caso& c : {Caso{"", 2, {"001010", "001002", "001001", "001001", "000088", "001003", "001004"}},
                          Caso{"RJ", 2, {"001001", "001001", "000088", "001003"}}, Caso{"", 0, {"000088"}},
                          Caso{"RJ", 1, {"001001", "001001", "001003"}}}) {
        SCOPED_TRACE(c.uf + "/" + std::to_string(c.direcao));
        auto* w = janela(sp);
        w->Edit1->setText(c.uf);
        w->tpArquivo->setItemIndex(c.direcao);
        w->B_VisualizaClick();
        std::multiset<std::string> numeros;
        for (const auto& x : Do(Linhas(arq), "50"))
            numeros.insert(C(x, "Numero"));
        EXPECT_EQ(numeros, std::multiset<std::string>(c.numeros50.begin(), c.numeros50.end()));
    }
}

// Record 54 itemises the goods of an exit under its order category: a complement of value or tax
// gives each of its rows once, numbered 997, without product, discount, substitution base or IPI,
// and a category that itemises nothing gives no line; the other notes keep their items.
TEST_F(Sintegra, Record54WritesAComplementAsItem997AndLeavesOutACategoryWithoutItems) {
    Mes();
    exec("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL, "
         "REGISTRO_54, TIPO_REGISTRO_54) VALUES (71, 'Complemento de preço', 1, 1, 'C')");
    exec("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL, "
         "REGISTRO_54, TIPO_REGISTRO_54) VALUES (72, 'Remessa sem itens', 1, 0, 'I')");
    const auto complemento = f.document({.empresa = sp,
                                         .participante = rj,
                                         .documento = "1020",
                                         .emissao = DateTime::fromCivil(2024, 11, 12),
                                         .itens = {{.produto = "P-1",
                                                    .quantidade = 1,
                                                    .valorUnitario = 80,
                                                    .cfop = 6101,
                                                    .aliquotaIcms = 12,
                                                    .cstIpi = "50",
                                                    .aliquotaIpi = 10}}});
    const auto semItens = f.document(
        {.empresa = sp,
         .participante = rj,
         .documento = "1021",
         .emissao = DateTime::fromCivil(2024, 11, 12),
         .itens = {
             {.produto = "P-2", .quantidade = 3, .valorUnitario = 10, .cfop = 6101, .aliquotaIcms = 12}}});
    exec("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 71 WHERE ID_NOTA_FISCAL = " +
         std::to_string(complemento));
    exec("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 72 WHERE ID_NOTA_FISCAL = " +
         std::to_string(semItens));
    auto* w = janela(sp);
    w->CheckBox1->setChecked(true); // the items of record 54
    w->B_VisualizaClick();
    const auto l = Linhas(arq);
    std::vector<std::string> linhas1020;
    std::set<std::string> numeros;
    for (const auto& x : Do(l, "54")) {
        numeros.insert(C(x, "Numero"));
        if (C(x, "Numero") == "001020") linhas1020.push_back(x);
    }
    EXPECT_EQ(numeros.count("001021"), 0u);
    EXPECT_EQ(numeros.count("001001"), 1u);
    ASSERT_EQ(linhas1020.size(), 1u);
    const std::string& x = linhas1020[0];
    EXPECT_EQ(C(x, "Item"), "997");
    EXPECT_EQ(C(x, "CST"), "   ");
    EXPECT_EQ(C(x, "Produto"), std::string(14, ' '));
    EXPECT_EQ(C(x, "CFOP"), "6101");
    EXPECT_EQ(C(x, "Quantidade"), "00000001000");
    EXPECT_EQ(C(x, "Valor"), V(80, 12));
    EXPECT_EQ(C(x, "Desconto"), V(0, 12));
    EXPECT_EQ(C(x, "Base"), V(80, 12));
    EXPECT_EQ(x.substr(98, 12), V(0, 12));  // substitution base
    EXPECT_EQ(x.substr(110, 12), V(0, 12)); // IPI
    EXPECT_EQ(C(x, "Aliquota"), "1200");
    // Both notes stay in record 50.
    std::set<std::string> numeros50;
    for (const auto& y : Do(l, "50"))
        numeros50.insert(C(y, "Numero"));
    EXPECT_EQ(numeros50.count("001020") + numeros50.count("001021"), 2u);
}

TEST_F(Sintegra, WindowInterlocksAndListingButton) {
    Mes();
    auto* w = janela(sp);
    EXPECT_EQ(w->caption(), "Sintegra");
    EXPECT_EQ(w->B_Visualiza->caption(), "&Gerar Arquivo");
    EXPECT_FALSE(w->CheckBox3->isVisible()); // no GRF category
    EXPECT_EQ(w->tpArquivo->items()[static_cast<std::size_t>(w->tpArquivo->itemIndex())], "Ambos");
    EXPECT_EQ(w->rdgCodigoOperacao->itemIndex(), 2);
    EXPECT_EQ(w->ComboBox1->text(), "1 - Normal");
    w->CheckBox2->setChecked(true);
    EXPECT_FALSE(w->Edit_Data_Base->isHidden());
    w->CheckBox2->setChecked(false);
    EXPECT_TRUE(w->Edit_Data_Base->isHidden());

    exec("UPDATE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA SET REGISTRO_88_GRF = 1");
    exec("INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
         "REGISTRO_88_GRF) "
         "VALUES (9001, 'Compras GRF', 1)");
    auto* g = janela(sp);
    whenModalShown([&](Form&) {
        EXPECT_TRUE(g->CheckBox3->isVisible());
        g->CheckBox3->setChecked(true);
        EXPECT_TRUE(g->CheckBox1->checked());
        EXPECT_FALSE(g->CheckBox1->isEnabled());
        EXPECT_FALSE(g->CheckBox2->isEnabled());
        EXPECT_EQ(g->tpArquivo->itemIndex(), 0);
        EXPECT_FALSE(g->tpArquivo->isEnabled());
        // GRF for SP without flagged entries: the no-movement line, nothing outside the GRF set.
        g->B_Visualiza->click();
        const auto l = Linhas(arq);
        const auto r88 = Do(l, "88");
        ASSERT_EQ(r88.size(), 1u);
        EXPECT_EQ(r88[0].substr(2, 1), "M");
        EXPECT_EQ(r88[0].size(), 126u);
        EXPECT_TRUE(Do(l, "53").empty());
        EXPECT_TRUE(Do(l, "71").empty());
        g->CheckBox3->setChecked(false);
        EXPECT_TRUE(g->CheckBox1->isEnabled());
        EXPECT_TRUE(g->tpArquivo->isEnabled());
        g->B_Sair->click();
    });
    g->showModal();

    // Both listings missing: two messages, record 54's first; a present one is opened.
    fs::remove(dir / "Inconsistência Registro71.txt");
    std::vector<std::string> abertos;
    platform::office::setFileOpener([&](const std::string& p) {
        abertos.push_back(p);
        return true;
    });
    const auto antes = dialogs_->shown().size();
    w->b_InconsistenciaClick();
    ASSERT_EQ(dialogs_->shown().size(), antes + 2);
    EXPECT_EQ(dialogs_->shown()[antes].text, "Arquivo de Inconsistência do Registro54 não encontrado!");
    EXPECT_EQ(dialogs_->shown()[antes + 1].text, "Arquivo de Inconsistência do Registro71 não encontrado!");
    std::ofstream(dir / "Inconsistência Registro54.txt") << "x";
    w->b_InconsistenciaClick();
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(fs::path(abertos[0]).filename(), "Inconsistência Registro54.txt");
}

TEST_F(Sintegra, MatoGrossoDoSulNoMovementLinesOnlyWhenThereWasNone) {
    const int ms = f.company(decltest::EmpresaPantanalCarnes("283456789"));
    exec("INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, "
         "DATA_INICIO, DATA_FINAL, "
         "CONTADOR_NOME, CONTADOR_CRC, CONTADOR_CPF, CONTADOR_FONE, CONTADOR_EMAIL) VALUES (1, " +
         std::to_string(ms) +
         ", TO_DATE('01/01/2024', 'DD/MM/YYYY'), TO_DATE('31/12/2024', 'DD/MM/YYYY'), 'Contador MS', "
         "'MS-1234/O', "
         "'258.369.147-50', '(67) 3321-0000', 'contador@ms.com.br')");
    const auto cli = f.participant({.nome = "Cliente",
                                    .uf = "MS",
                                    .cep = "79002-000",
                                    .cidade = "Campo Grande",
                                    .codigoMunicipioIbge = "5002704"});
    f.document({.empresa = ms,
                .participante = cli,
                .documento = "1",
                .emissao = DateTime::fromCivil(2024, 11, 4),
                .itens = {{.quantidade = 1, .valorUnitario = 10, .cfop = 5102}}});
    auto* w = janela(ms, "MS");
    w->tpArquivo->setItemIndex(0); // "Entrada" only
    // Without the software house the set would name nobody: the run refuses, nothing written.
    const std::string erro = erroDe([&] { w->B_VisualizaClick(); });
    EXPECT_EQ(
        erro,
        "Registro 88, subtipo SF: a configuração do sistema (OBRIX.CONFIG_OBRIX) não informa nome, CNPJ, "
        "CPF do técnico, telefone e e-mail da software house.");
    EXPECT_FALSE(w->ArquivoGerado);
    EXPECT_FALSE(fs::exists(arq));
    softwareHouse();
    w->B_VisualizaClick();
    const auto r88 = Do(Linhas(arq), "88");
    std::vector<std::string> sub;
    for (const auto& x : r88)
        sub.push_back(x.substr(2, x.substr(2, 2) == "SM" ? 3 : 2));
    // Exits existed: no "Sem movimento de saidas" although the file holds none.
    EXPECT_EQ(sub, (std::vector<std::string>{"SME", "EC", "SF"}));
    EXPECT_EQ(C(r88[0], "Mensagem"), "Sem movimento de entradas         ");
    EXPECT_EQ(r88[1].substr(4, 11), "Contador MS");
    // The accountant's CPF, phone and e-mail as the accounting year keeps them.
    EXPECT_EQ(r88[1].substr(43, 11) + r88[1].substr(64, 11), "2583691475006733210000");
    EXPECT_EQ(r88[1].substr(75, 18), "contador@ms.com.br");
}

// Positions of the record-88 subtypes' fields the tests read, from their layout tables.
struct Campo88 {
    std::string subtipo, campo;
    int inicio, largura;
};
const std::vector<Campo88> kLayout88 = {
    {"01", "AnoMes", 5, 6},       {"01", "ES", 11, 1},          {"01", "Descricao", 12, 49},
    {"01", "CFOP", 61, 4},        {"01", "UF", 65, 2},          {"01", "Unidade", 67, 6},
    {"01", "Quantidade", 73, 11}, {"01", "Valor", 84, 13},      {"01", "Base", 97, 13},
    {"01", "ICMS", 110, 13},      {"01", "Aliquota", 123, 4},   {"02", "AnoMes", 5, 6},
    {"02", "ES", 11, 1},          {"02", "Descricao", 12, 50},  {"02", "CFOP", 62, 4},
    {"02", "Unidade", 66, 6},     {"02", "Quantidade", 72, 11}, {"02", "Incentivo", 83, 1},
    {"02", "Valor", 84, 13},      {"02", "ICMS", 110, 13},      {"02", "Aliquota", 123, 4},
    {"ST", "Numero", 5, 6},       {"ST", "Data", 11, 8},        {"ST", "NotaProdutor", 19, 7},
    {"ST", "Inscricao", 26, 9},   {"ST", "Produto", 35, 5},     {"ST", "Descricao", 40, 25},
    {"ST", "Quantidade", 65, 8},  {"ST", "Valor", 73, 9},       {"ST", "Unidade", 82, 2},
    {"ST", "Peso", 84, 10},       {"ST", "Zeros", 94, 16},      {"ST", "ICMS", 110, 9},
    {"ST", "ICMS2", 119, 8},      {"T", "CNPJ", 4, 14},         {"T", "Data", 18, 8},
    {"T", "UF", 26, 2},           {"T", "Modelo", 28, 2},       {"T", "Serie", 30, 3},
    {"T", "Numero", 33, 6},       {"T", "Emitente", 39, 1},     {"T", "CifFob", 40, 1},
    {"T", "CNPJFrete", 41, 14},   {"T", "UFFrete", 55, 2},      {"T", "IEFrete", 57, 14},
    {"T", "Modal", 71, 1},        {"T", "Placa1", 72, 7},       {"T", "UF1", 79, 2},
    {"T", "Brancos", 81, 46},
};

std::string C88(const std::string& linha, const std::string& campo) {
    const std::string sub = linha.substr(2, 1) == "T" ? "T" : linha.substr(2, 2);
    for (const auto& c : kLayout88)
        if (c.subtipo == sub && c.campo == campo)
            return linha.substr(static_cast<std::size_t>(c.inicio - 1), static_cast<std::size_t>(c.largura));
    ADD_FAILURE() << "campo desconhecido 88" << sub << "/" << campo;
    return {};
}

std::vector<std::string> Subtipo(const std::vector<std::string>& l, const std::string& sub) {
    std::vector<std::string> out;
    for (const auto& x : Do(l, "88"))
        if (x.compare(2, sub.size(), sub) == 0) out.push_back(x);
    return out;
}

// The Mato Grosso do Sul items and cattle purchases: the entry and exit items of the goods
// documents (the cancelled one out), the cattle bought from a rural producer with the number
// of the producer's note and the producer's registration; none of them in GRF mode.
TEST_F(Sintegra, MatoGrossoDoSulItemsAndCattlePurchases) {
    const int ms = f.company(decltest::EmpresaPantanalCarnes("283456789"));
    const auto cli = f.participant({.nome = "Cliente",
                                    .uf = "MS",
                                    .cep = "79002-000",
                                    .cidade = "Campo Grande",
                                    .codigoMunicipioIbge = "5002704"});
    const auto produtor = f.participant({.nome = "Joaquim Pecuarista",
                                         .tipo = "F",
                                         .cpfCnpj = "111.444.777-35",
                                         .uf = "MS",
                                         .cep = "79002-000",
                                         .cidade = "Campo Grande",
                                         .codigoMunicipioIbge = "5002704"});
    const auto dia = DateTime::fromCivil(2024, 11, 6);
    f.document({.empresa = ms,
                .saida = false,
                .participante = cli,
                .documento = "310",
                .emissao = dia,
                .itens = {{.produto = "00417",
                           .descricao = "Sal mineral",
                           .unidade = "SC",
                           .quantidade = 40,
                           .valorUnitario = 55.5,
                           .cfop = 1102,
                           .aliquotaIcms = 17}}});
    f.document({.empresa = ms,
                .participante = cli,
                .documento = "911",
                .emissao = dia,
                .itens = {{.produto = "00012",
                           .descricao = "Carne bovina resfriada",
                           .unidade = "KG",
                           .quantidade = 250.5,
                           .valorUnitario = 20,
                           .cfop = 5101,
                           .aliquotaIcms = 12}}});
    f.document({.empresa = ms,
                .participante = cli,
                .documento = "912",
                .emissao = dia,
                .situacaoNfe = "C",
                .itens = {{.descricao = "Cancelada", .cfop = 5101}}});
    const auto gado = f.document({.empresa = ms,
                                  .saida = false,
                                  .participante = produtor,
                                  .documento = "234567",
                                  .emissao = dia,
                                  .itens = {{.produto = "00031",
                                             .descricao = "Boi gordo para abate",
                                             .unidade = "CB",
                                             .quantidade = 18,
                                             .valorUnitario = 3100,
                                             .cfop = 1101,
                                             .cstIcms = "090",
                                             .aliquotaIcms = 0}}});
    exec("INSERT INTO OBRIX_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, NOME, "
         "INSCRICAO_PRODUTOR, UF) "
         "VALUES (7, " +
         std::to_string(produtor) + ", 'Fazenda Aguapé', '28.345.671-2', 'MS')");
    exec("INSERT INTO OBRIX_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_ENTIDADE, "
         "ID_PROPRIEDADE_RURAL) VALUES (5, " +
         std::to_string(ms) + ", " + std::to_string(produtor) + ", 7)");
    exec("INSERT INTO OBRIX_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO) VALUES (3, 5)");
    exec("INSERT INTO OBRIX_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ACERTO, ID_ENTIDADE, "
         "ID_PROPRIEDADE_RURAL, NUMERO_NOTA_FISCAL_PRODUTOR) VALUES (1, 3, " +
         std::to_string(produtor) + ", 7, '4521')");
    exec("UPDATE OBRIX_MAT.NOTA_ENTRADA SET ID_ACERTO = 3, ID_PROPRIEDADE_RURAL = 7 WHERE ID_NOTA_FISCAL = " +
         std::to_string(gado));

    softwareHouse();
    auto* w = janela(ms, "MS");
    w->B_VisualizaClick();
    const auto l = Linhas(arq);
    for (const auto& x : Do(l, "88"))
        EXPECT_EQ(x.size(), 126u) << x;
    const auto sf = Subtipo(l, "SF");
    ASSERT_EQ(sf.size(), 1u);
    EXPECT_EQ(sf[0].substr(4, 35), "Sistemas Fiscais Ltda" + std::string(14, ' '));
    EXPECT_EQ(sf[0].substr(39, 36), "114447770001615299822472501140041234");
    EXPECT_EQ(sf[0].substr(75, 30) + sf[0].substr(125), "suporte@sistemasfiscais.com.br1");
    const auto e01 = Subtipo(l, "01");
    ASSERT_EQ(e01.size(), 2u); // the cattle and the salt, by description
    const std::string sal = e01[1];
    EXPECT_EQ(C88(sal, "AnoMes") + C88(sal, "ES"), "202411E");
    EXPECT_EQ(C88(sal, "Descricao"), "Sal mineral" + std::string(38, ' '));
    EXPECT_EQ(C88(sal, "CFOP") + C88(sal, "UF") + C88(sal, "Unidade"), "1102MSSC    ");
    EXPECT_EQ(C88(sal, "Quantidade"), "00000040000");
    EXPECT_EQ(C88(sal, "Valor"), V(2220));
    EXPECT_EQ(C88(sal, "Base"), V(2220));
    EXPECT_EQ(C88(sal, "ICMS"), V(377.4));
    EXPECT_EQ(C88(sal, "Aliquota"), "1700");
    const auto s02 = Subtipo(l, "02");
    ASSERT_EQ(s02.size(), 1u) << "the cancelled exit stays out";
    EXPECT_EQ(C88(s02[0], "ES"), "S");
    EXPECT_EQ(C88(s02[0], "Descricao").substr(0, 22), "Carne bovina resfriada");
    EXPECT_EQ(C88(s02[0], "CFOP") + C88(s02[0], "Unidade"), "5101KG    ");
    EXPECT_EQ(C88(s02[0], "Quantidade"), "00000250500");
    EXPECT_EQ(C88(s02[0], "Incentivo"), "S");
    EXPECT_EQ(C88(s02[0], "Valor"), V(5010));
    EXPECT_EQ(C88(s02[0], "Aliquota"), "1200");
    const auto st = Subtipo(l, "ST");
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(C88(st[0], "Numero"), "234567");
    EXPECT_EQ(C88(st[0], "Data"), "20241106");
    EXPECT_EQ(C88(st[0], "NotaProdutor"), "0004521");
    EXPECT_EQ(C88(st[0], "Inscricao"), "283456712");
    EXPECT_EQ(C88(st[0], "Produto"), "00031");
    EXPECT_EQ(C88(st[0], "Descricao"), "Boi gordo para abate     ");
    EXPECT_EQ(C88(st[0], "Quantidade"), "00000018");
    EXPECT_EQ(C88(st[0], "Valor"), V(55800, 9));
    EXPECT_EQ(C88(st[0], "Unidade"), "CB");
    EXPECT_EQ(C88(st[0], "Peso"), "0000018000");
    EXPECT_EQ(C88(st[0], "Zeros"), std::string(16, '0'));
    // The set keeps its order: 01, 02, ST, then the accountant's and software house's lines.
    std::vector<std::string> ordem;
    for (const auto& x : Do(l, "88"))
        if (ordem.empty() || ordem.back() != x.substr(2, 2)) ordem.push_back(x.substr(2, 2));
    EXPECT_EQ(ordem, (std::vector<std::string>{"01", "02", "ST", "SF"}));

    // In GRF mode the items and cattle lines are left out; the set's other lines stay.
    TOpcoesSintegra o = w->Opcoes();
    o.Grf = true;
    platform::TextFileWriter grf((dir / "grf.txt").string());
    const auto r = GravaSintegra(o, grf);
    grf.commit();
    const auto lg = Linhas(dir / "grf.txt");
    EXPECT_TRUE(Subtipo(lg, "01").empty());
    EXPECT_TRUE(Subtipo(lg, "02").empty());
    EXPECT_TRUE(Subtipo(lg, "ST").empty());
    EXPECT_EQ(Subtipo(lg, "SF").size(), 1u);
    EXPECT_EQ(Subtipo(lg, "M").size(), 1u); // no São Paulo establishment: no GRF movement
    EXPECT_EQ(r.linhas.at("88"), static_cast<long long>(Do(lg, "88").size()))
        << "record 90 counts every 88 line";
}

// GRF subtype T: the carrier's CNPJ, registration and plate, or the note's own plate when it
// differs; a note carried without a carrier and by a mode without plates.
TEST_F(Sintegra, GrfTransportLines) {
    Mes();
    exec("INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
         "REGISTRO_88_GRF, "
         "LIVRO_FISCAL) VALUES (9001, 'Combustíveis - GRF', 1, 1)");
    exec("INSERT INTO OBRIX_MAT.MODALIDADE_TRANSPORTE (CODIGO_MODALIDADE_TRANSPORTE, DESCRICAO, "
         "UTILIZA_PLACA) "
         "VALUES (1, 'Rodoviário', 1)");
    exec("INSERT INTO OBRIX_MAT.MODALIDADE_TRANSPORTE (CODIGO_MODALIDADE_TRANSPORTE, DESCRICAO, "
         "UTILIZA_PLACA) "
         "VALUES (3, 'Dutoviário', 0)");
    exec("INSERT INTO OBRIX_VEN.TRANSPORTADORA (ID_TRANSPORTADORA, NOME, CGC, INSCRICAO_ESTADUAL, UF, "
         "PLACA_VEICULO, "
         "UF_PLACA) VALUES (4, 'Rodovias Ltda', '12.345.678/0001-95', '110.042.490.114', 'SP', 'ABC-1234', "
         "'SP')");
    const auto dia = DateTime::fromCivil(2024, 11, 12);
    const auto a =
        f.document({.empresa = sp,
                    .saida = false,
                    .participante = rj,
                    .documento = "4410",
                    .emissao = dia,
                    .modalidadeFrete = 1,
                    .itens = {{.produto = "D-1", .quantidade = 1000, .valorUnitario = 5, .cfop = 2652}}});
    const auto b =
        f.document({.empresa = sp,
                    .saida = false,
                    .participante = rj,
                    .documento = "4411",
                    .emissao = dia,
                    .itens = {{.produto = "D-1", .quantidade = 500, .valorUnitario = 5, .cfop = 2652}}});
    exec("UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 9001 WHERE ID_NOTA_FISCAL IN (" +
         std::to_string(a) + ", " + std::to_string(b) + ")");
    exec("UPDATE OBRIX_MAT.NOTA_ENTRADA SET ID_TRANSPORTADORA = 4, PLACA_VEICULO = 'XYZ 9876', UF_PLACA = "
         "'PR' "
         "WHERE ID_NOTA_FISCAL = " +
         std::to_string(a));
    exec("UPDATE OBRIX_MAT.NOTA_ENTRADA SET CODIGO_MODALIDADE_TRANSPORTE = 3 WHERE ID_NOTA_FISCAL = " +
         std::to_string(b));
    TOpcoesSintegra o = janela(sp)->Opcoes();
    o.Grf = true;
    {
        platform::TextFileWriter arquivo(arq.string());
        GravaSintegra(o, arquivo);
        arquivo.commit();
    }
    const auto l = Linhas(arq);
    const auto t = Subtipo(l, "T");
    ASSERT_EQ(t.size(), 2u);
    for (const auto& x : t) {
        EXPECT_EQ(x.size(), 126u);
        EXPECT_EQ(C88(x, "CNPJ"), "33000167000101");
        EXPECT_EQ(C88(x, "Data") + C88(x, "UF") + C88(x, "Modelo") + C88(x, "Serie"), "20241112RJ551  ");
        EXPECT_EQ(C88(x, "Emitente"), "T"); // issued by the supplier
        EXPECT_EQ(C88(x, "Brancos"), std::string(46, ' '));
    }
    EXPECT_EQ(C88(t[0], "Numero"), "004410");
    EXPECT_EQ(C88(t[0], "CifFob"), "2");
    EXPECT_EQ(C88(t[0], "CNPJFrete") + C88(t[0], "UFFrete"), "12345678000195SP");
    EXPECT_EQ(C88(t[0], "IEFrete"), "110042490114  ");
    EXPECT_EQ(C88(t[0], "Modal") + C88(t[0], "Placa1") + C88(t[0], "UF1"), "1XYZ9876PR");
    EXPECT_EQ(C88(t[1], "Numero"), "004411");
    EXPECT_EQ(C88(t[1], "CifFob"), "1");
    EXPECT_EQ(C88(t[1], "CNPJFrete"), std::string(14, '0'));
    EXPECT_EQ(C88(t[1], "UFFrete") + C88(t[1], "IEFrete"), std::string(16, ' '));
    EXPECT_EQ(C88(t[1], "Modal") + C88(t[1], "Placa1") + C88(t[1], "UF1"), "3         ");
    // The GRF set's order: C, D, E, then T.
    const auto r88 = Do(l, "88");
    EXPECT_EQ(r88.back().substr(2, 1), "T");
    EXPECT_EQ(r88.front().substr(2, 1), "C");
}

// Records 76 and 77 of a telecommunication bill (the number's last ten digits) and record 86
// of an indirect export, the establishment as the goods' sender, at their positions.
TEST_F(Sintegra, CommunicationBillAndIndirectExportItems) {
    Mes();
    const auto dia = DateTime::fromCivil(2024, 11, 18);
    f.document({.empresa = sp,
                .saida = false,
                .participante = rj,
                .modelo = "22",
                .serie = "U",
                .documento = "2345678901",
                .emissao = dia,
                .itens = {{.descricao = "Serviço de dados",
                           .unidade = "UN",
                           .valorUnitario = 1890.40,
                           .cfop = 1303,
                           .aliquotaIcms = 25}}});
    const auto exp = f.document({.empresa = sp,
                                 .participante = exterior,
                                 .documento = "1005",
                                 .emissao = dia,
                                 .itens = {{.produto = "P-7",
                                            .quantidade = 4,
                                            .valorUnitario = 250.5,
                                            .cfop = 7101,
                                            .cstIcms = "041",
                                            .aliquotaIcms = 0}}});
    exec("INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, NUMERO_RE, DATA_RE, NAT_EXP, "
         "DATA_DECLARACAO_EXP, DATA_AVERBACAO_SD) VALUES (2, " +
         std::to_string(sp) +
         ", '24/1234567-002', TO_DATE('19/11/2024', 'DD/MM/YYYY'), 2, TO_DATE('19/11/2024', 'DD/MM/YYYY'), "
         "TO_DATE('22/11/2024', 'DD/MM/YYYY'))");
    exec("INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_NOTA_SAIDA) VALUES (2, 2, " +
         std::to_string(saida(exp)) + ")");
    auto* w = janela(sp);
    w->B_VisualizaClick();
    const auto l = Linhas(arq);
    auto campo = [](const std::string& linha, int inicio, int largura) {
        return linha.substr(static_cast<std::size_t>(inicio - 1), static_cast<std::size_t>(largura));
    };
    const auto r76 = Do(l, "76");
    ASSERT_EQ(r76.size(), 1u);
    struct Caso {
        int inicio, largura;
        std::string esperado;
    };
    for (const Caso& c :
         {Caso{3, 14, "33000167000101"}, Caso{17, 14, "81234567      "}, Caso{31, 2, "22"}, Caso{33, 2, "1 "},
          Caso{35, 2, "  "}, Caso{37, 10, "2345678901"}, Caso{47, 4, "1303"}, Caso{51, 1, "1"},
          Caso{52, 8, "20241118"}, Caso{60, 2, "RJ"}, Caso{62, 13, V(1890.40)}, Caso{75, 13, V(1890.40)},
          Caso{88, 12, V(472.60, 12)}, Caso{124, 2, "25"}, Caso{126, 1, "N"}})
        EXPECT_EQ(campo(r76[0], c.inicio, c.largura), c.esperado) << "76, posição " << c.inicio;
    const auto r77 = Do(l, "77");
    ASSERT_EQ(r77.size(), 1u);
    for (const Caso& c :
         {Caso{3, 14, "33000167000101"}, Caso{17, 2, "22"}, Caso{23, 10, "2345678901"}, Caso{33, 4, "1303"},
          Caso{37, 1, "1"}, Caso{38, 3, "001"}, Caso{52, 13, "0000000001000"}, Caso{65, 12, V(1890.40, 12)},
          Caso{77, 12, V(0, 12)}, Caso{89, 12, V(1890.40, 12)}, Caso{101, 2, "25"},
          Caso{103, 24, std::string(24, '0')}})
        EXPECT_EQ(campo(r77[0], c.inicio, c.largura), c.esperado) << "77, posição " << c.inicio;
    const auto r86 = Do(l, "86");
    ASSERT_EQ(r86.size(), 1u);
    for (const Caso& c :
         {Caso{3, 12, "241234567002"}, Caso{15, 8, "20241119"}, Caso{23, 14, "11222333000181"},
          Caso{37, 14, "0012345       "}, Caso{51, 2, "SP"}, Caso{53, 6, "001005"}, Caso{59, 8, "20241118"},
          Caso{67, 2, "55"}, Caso{69, 3, "1  "}, Caso{72, 14, "P-7           "}, Caso{86, 11, "00000004000"},
          Caso{97, 12, "000000250500"}, Caso{109, 12, V(1002, 12)}, Caso{121, 1, "1"}, Caso{122, 5, "     "}})
        EXPECT_EQ(campo(r86[0], c.inicio, c.largura), c.esperado) << "86, posição " << c.inicio;
}

// Record 74: the stock at the base date of a product held by two companies of the
// establishment, one line summed, valued at each company's average cost; record 75 then lists
// the stocked product too.
TEST_F(Sintegra, Record74SumsTheEstablishmentsStockPerProduct) {
    Mes();
    const int filial = f.company(decltest::EmpresaSaoPaulo("Alfa Paulista Ltda - Depósito"));
    const auto material =
        f.item({.codigoProduto = "E-1", .nome = "Farinha de trigo especial", .unidade = "SC"});
    int id = 900;
    auto movimento = [&](int empresa, int dia, const char* operacao, double quantidade, double valor) {
        exec("INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_EMPRESA, "
             "CODIGO_MATERIAL, "
             "DATA_SALDO, OPERACAO, QUANTIDADE, VALOR) VALUES (" +
             std::to_string(++id) + ", " + std::to_string(empresa) + ", " + std::to_string(material) +
             ", TO_DATE('" + std::to_string(dia) + "/11/2024', 'DD/MM/YYYY'), '" + operacao + "', " +
             std::to_string(quantidade) + ", " + std::to_string(valor) + ")");
    };
    movimento(sp, 2, "E", 100, 1500);
    movimento(sp, 20, "S", 30, 450);
    movimento(filial, 5, "E", 10, 200);
    movimento(sp, 30, "S", 5, 75); // after the base date
    auto* w = janela(sp);
    w->CheckBox1->setChecked(true);
    w->CheckBox2->setChecked(true);
    w->Edit_Data_Base->setDate(DateTime::fromCivil(2024, 11, 29));
    w->B_VisualizaClick();
    const auto l = Linhas(arq);
    const auto r74 = Do(l, "74");
    ASSERT_EQ(r74.size(), 1u);
    const std::string& x = r74[0];
    EXPECT_EQ(x.substr(2, 8), "20241129");
    EXPECT_EQ(x.substr(10, 14), "E-1           ");
    EXPECT_EQ(x.substr(24, 13), "0000000080000");
    EXPECT_EQ(x.substr(37, 13), V(1250));
    EXPECT_EQ(x.substr(50, 1), "1");
    EXPECT_EQ(x.substr(51, 14), std::string(14, '0'));
    EXPECT_EQ(x.substr(65), std::string(61, ' '));
    bool em75 = false;
    for (const auto& y : Do(l, "75"))
        em75 = em75 || y.substr(18, 14) == "E-1           ";
    EXPECT_TRUE(em75);
}

// Record 75 carries the item's base reduction as a percentage of the full base.
TEST_F(Sintegra, Record75BaseReduction) {
    Mes();
    f.document({.empresa = sp,
                .participante = rj,
                .documento = "1020",
                .emissao = DateTime::fromCivil(2024, 11, 14),
                .itens = {{.produto = "R-9",
                           .quantidade = 2,
                           .valorUnitario = 500,
                           .cfop = 6101,
                           .cstIcms = "020",
                           .aliquotaIcms = 12,
                           .reducaoBase = 41.67}}});
    auto* w = janela(sp);
    w->CheckBox1->setChecked(true);
    w->B_VisualizaClick();
    std::map<std::string, std::string> reducao;
    for (const auto& x : Do(Linhas(arq), "75"))
        reducao[x.substr(18, 14)] = x.substr(108, 5);
    EXPECT_EQ(reducao.at("R-9           "), "04167");
    EXPECT_EQ(reducao.at("P-3           "), "00000");
}

// Record 75 gives the product's registered unit and every record-54 quantity is in it: a note
// billing the product in another unit is converted by the factor stored for that unit; one in a
// unit without a stored factor keeps its billed quantity and is listed.
TEST_F(Sintegra, Record54QuantitiesAreInTheUnitRecord75Gives) {
    Mes();
    f.writer().unit("SC", "Saco de 50 kg");
    f.writer().unit("FD", "Fardo");
    const auto trigo =
        f.item({.codigoProduto = "T-1", .nome = "Trigo em grao", .unidade = "KG", .ncm = "10019900"});
    exec("INSERT INTO OBRIX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA, FATOR) VALUES (" +
         std::to_string(trigo) + ", 'SC', 50)");
    struct Caso {
        const char* documento;
        const char* unidade;
        double quantidade;
    };
    const std::vector<Caso> casos = {{"4601", "KG", 1250.5}, {"4602", "SC", 20}, {"4603", "FD", 3}};
    for (const auto& c : casos)
        f.document({.empresa = sp,
                    .saida = false,
                    .participante = rj,
                    .documento = c.documento,
                    .emissao = DateTime::fromCivil(2024, 11, 18),
                    .itens = {{.material = trigo,
                               .unidade = c.unidade,
                               .quantidade = c.quantidade,
                               .valorUnitario = 2,
                               .cfop = 2101,
                               .aliquotaIcms = 12}}});
    auto* w = janela(sp);
    w->CheckBox1->setChecked(true);
    w->B_VisualizaClick();
    const auto l = Linhas(arq);
    std::map<std::string, std::string> quantidades;
    for (const auto& x : Do(l, "54"))
        if (C(x, "Produto") == "T-1           ") quantidades[C(x, "Numero")] = C(x, "Quantidade");
    for (const auto& c : casos) {
        // The quantity in the material's unit, over the note's item and the stored factor.
        const double kg = f.connection()
                              .selectValue(fmt::format(
                                  "SELECT SUM(I.QUANTIDADE * NVL(C.FATOR, 1)) FROM OBRIX_NFE.ITEM_NOTA I "
                                  "JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL "
                                  "LEFT JOIN OBRIX_MAT.CONVERSAO_UNIDADE C ON C.CODIGO_MATERIAL = "
                                  "I.CODIGO_MATERIAL AND C.UNIDADE_MEDIDA = I.UNIDADE_MEDIDA "
                                  "WHERE N.DOCUMENTO = '{}'",
                                  c.documento))
                              .asFloat();
        char esperado[16];
        std::snprintf(esperado, sizeof esperado, "%011lld", static_cast<long long>(kg * 1000 + 0.5));
        EXPECT_EQ(quantidades[fmt::format("{:06}", std::stoi(c.documento))], esperado) << c.documento;
    }
    std::string unidade;
    for (const auto& x : Do(l, "75"))
        if (C(x, "Produto") == "T-1           ") unidade = C(x, "Unidade");
    EXPECT_EQ(unidade, "KG    ");
    std::ifstream l54(dir / "Inconsistência Registro54.txt", std::ios::binary);
    const std::string listagem((std::istreambuf_iterator<char>(l54)), {});
    EXPECT_EQ(listagem,
              platform::utf8ToCp1252("REGISTRO: 54 ORIGEM: ENTRADA NOTA: 004603 SERIE: 1   ITEM: 001 "
                                     "PRODUTO: T-1 UNIDADE: FD SEM FATOR DE CONVERSÃO PARA KG\r\n"));
    EXPECT_FALSE(w->b_Inconsistencia->isHidden());
}

TEST_F(Sintegra, LaunchEntryAnswersWhetherTheUserGenerated) {
    Mes();
    LimpaGeradores();
    RegistraGeradoresSintegra();
    TParametrosGeracao p;
    p.CodigoEmpresa = sp;
    p.DataInicial = DateTime::fromCivil(2024, 11, 1);
    p.DataFinal = DateTime::fromCivil(2024, 11, 30);
    p.CaminhoArquivo = arq.string();
    p.UfEmpresa = "SP";
    whenModalShown([](Form& j) { static_cast<TF_ExportacaoSintegra&>(j).B_Sair->click(); });
    EXPECT_EQ((*ProcuraGerador("SINTEGRA"))(p), TResultadoGeracao::NaoGerado);
    EXPECT_FALSE(fs::exists(arq));
    whenModalShown([](Form& j) {
        auto& s = static_cast<TF_ExportacaoSintegra&>(j);
        s.B_Visualiza->click();
        s.B_Sair->click();
    });
    EXPECT_EQ((*ProcuraGerador("SINTEGRA"))(p), TResultadoGeracao::Gerado);
    EXPECT_TRUE(fs::exists(arq));
    EXPECT_EQ(F_ExportacaoSintegra, nullptr);
    // A good run, then a refused one in the same window: the last run wrote nothing, so the
    // launch records nothing.
    whenModalShown([](Form& j) {
        auto& s = static_cast<TF_ExportacaoSintegra&>(j);
        s.B_Visualiza->click();
        EXPECT_TRUE(s.ArquivoGerado);
        s.CheckBox2->setChecked(true); // "Tipo 74" without its base date
        EXPECT_THROW(s.B_VisualizaClick(), platform::Abort);
        s.B_Sair->click();
    });
    EXPECT_EQ((*ProcuraGerador("SINTEGRA"))(p), TResultadoGeracao::NaoGerado);
    LimpaGeradores();
}

} // namespace

namespace {

// The demo month: the São Paulo group's file holds every record type with every option ticked,
// the Mato Grosso do Sul company's its record-88 set.
TEST(SintegraDemo, DemoMonthWritesEveryRecordType) {
    auto conn = testsupport::BancoDemo({.documents = 400});
    platform::db::Database db("Data_Base");
    db.attach(conn.get());
    ScopedScriptedDialogs dialogs;
    dialogs->autoConfirmOk();
    const fs::path dir = fs::temp_directory_path() / ("sintegra_demo_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto tipos = [&](int empresa, const std::string& uf, bool tudo) {
        auto* w = Form::create<TF_ExportacaoSintegra>();
        w->v_empresa = empresa;
        w->v_data_inicial = DateTime::fromCivil(2024, 11, 1);
        w->v_data_final = DateTime::fromCivil(2024, 11, 30);
        w->v_arquivo = (dir / ("s" + uf + ".txt")).string();
        w->v_uf_empresa = uf;
        if (tudo) {
            w->CheckBox1->setChecked(true);
            w->CheckBox2->setChecked(true);
            w->Edit_Data_Base->setDate(DateTime::fromCivil(2024, 11, 30));
        }
        w->B_VisualizaClick();
        std::set<std::string> t;
        for (const auto& l : Linhas(dir / ("s" + uf + ".txt")))
            t.insert(l.substr(0, 2));
        w->free();
        return t;
    };
    EXPECT_EQ(tipos(1, "SP", true), (std::set<std::string>{"10", "11", "50", "51", "53", "54", "61", "70",
                                                           "71", "74", "75", "76", "77", "85", "86", "90"}));
    EXPECT_TRUE(tipos(3, "MS", false).count("88"));
    // The group's GRF entries: the whole GRF set, with the carrier's line.
    {
        auto* w = Form::create<TF_ExportacaoSintegra>();
        w->v_empresa = 1;
        w->v_data_inicial = DateTime::fromCivil(2024, 11, 1);
        w->v_data_final = DateTime::fromCivil(2024, 11, 30);
        w->v_uf_empresa = "SP";
        TOpcoesSintegra o = w->Opcoes();
        o.Grf = true;
        o.Registros5475 = true;
        o.Saida = false;
        w->free();
        platform::TextFileWriter arquivo((dir / "grf.txt").string());
        GravaSintegra(o, arquivo);
        arquivo.commit();
        std::set<std::string> subtipos;
        for (const auto& l : Linhas(dir / "grf.txt"))
            if (l.substr(0, 2) == "88") subtipos.insert(l.substr(2, 1));
        EXPECT_EQ(subtipos, (std::set<std::string>{"C", "D", "E", "T"}));
    }
    // The Mato Grosso do Sul company's cattle bought from a rural producer: the purchase's line is
    // on a material of live cattle for slaughter counted in head, the unit of the note, so records
    // 54 and 75 carry the cattle and the run lists no unit without a conversion factor.
    {
        auto gado = conn->openCursor(
            "SELECT M.CODIGO_MATERIAL, M.NCM, M.UNIDADE_MEDIDA, I.UNIDADE_MEDIDA FROM OBRIX_NFE.ITEM_NOTA I "
            "JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
            "WHERE I.DESCRICAO = 'Boi gordo para abate'");
        ASSERT_TRUE(gado.next()) << "a compra de gado não tem material";
        const std::string codigo = std::to_string(gado.value(0).asInt64());
        EXPECT_EQ(gado.value(1).asString(), "01022990");
        EXPECT_EQ(gado.value(2).asString(), "CB");
        EXPECT_EQ(gado.value(3).asString(), "CB");
        const fs::path pasta = dir / "ms";
        fs::create_directories(pasta);
        auto* w = Form::create<TF_ExportacaoSintegra>();
        w->v_empresa = 3;
        w->v_data_inicial = DateTime::fromCivil(2024, 11, 1);
        w->v_data_final = DateTime::fromCivil(2024, 11, 30);
        w->v_arquivo = (pasta / "sMS.txt").string();
        w->v_uf_empresa = "MS";
        w->CheckBox1->setChecked(true);
        w->B_VisualizaClick();
        const auto l = Linhas(pasta / "sMS.txt");
        const std::string produto = codigo + std::string(14 - codigo.size(), ' ');
        int linhas54 = 0;
        for (const auto& x : Do(l, "54"))
            if (C(x, "Produto") == produto) {
                ++linhas54;
                EXPECT_EQ(C(x, "CFOP"), "1101");
                EXPECT_EQ(C(x, "CST"), "051");
                EXPECT_EQ(C(x, "Quantidade"), "00000048000");
            }
        EXPECT_EQ(linhas54, 1);
        std::vector<std::string> r75;
        for (const auto& x : Do(l, "75"))
            if (C(x, "Produto") == produto) r75.push_back(C(x, "NCM") + "|" + C(x, "Unidade"));
        EXPECT_EQ(r75, std::vector<std::string>{"01022990|CB    "});
        EXPECT_FALSE(fs::exists(pasta / "Inconsistência Registro54.txt"));
        EXPECT_TRUE(w->b_Inconsistencia->isHidden());
        w->free();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace

namespace {

// The Sintegra file of one moment: another user moves the group's notes of one participant to
// another participant (one UPDATE of the notes, committed by a second session) between two
// statements of the run, after records 50 and before records 54 are read. The run reads the
// database as it was when it began: the file is that of a run without the commit, each record 54
// under the CNPJ of its record 50; the other session's commit lands at once, without waiting; a run
// after it writes the notes under their new participant.
TEST(SintegraUmInstante, AnotherUsersCommitBetweenTwoStatementsOfTheRunLandsAfterTheFile) {
    const fs::path dir = fs::temp_directory_path() / ("sintegra_instante_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto conn = erpdb::openDatabase((dir / "db").string());
    testsupport::GeraDemo(*conn, {.documents = 300});
    auto outra = erpdb::openDatabase((dir / "db").string());
    sqlite3_busy_timeout(outra->sqliteHandle(), 0); // where the other session would wait, it fails
    platform::db::Database db("Data_Base");
    db.attach(conn.get());

    TOpcoesSintegra o;
    o.Empresa = 1;
    o.DataInicial = DateTime::fromCivil(2024, 11, 1);
    o.DataFinal = DateTime::fromCivil(2024, 11, 30);
    o.UfEmpresa = "SP";
    o.Registros5475 = true;
    auto gera = [&](const std::string& nome) {
        platform::TextFileWriter arquivo((dir / nome).string());
        GravaSintegra(o, arquivo);
        arquivo.commit();
        return Linhas(dir / nome);
    };
    // Each record 54's document (CNPJ, model, series, number) has its record 50.
    auto cada54TemSeu50 = [](const std::vector<std::string>& linhas) {
        std::set<std::string> de50;
        for (const auto& l : linhas)
            if (l.substr(0, 2) == "50") de50.insert(l.substr(2, 14) + l.substr(40, 11));
        int n54 = 0;
        for (const auto& l : linhas)
            if (l.substr(0, 2) == "54" && ++n54 && !de50.count(l.substr(2, 14) + l.substr(16, 11)))
                return false;
        return n54 > 0;
    };

    const auto antes = gera("antes.txt");
    ASSERT_TRUE(cada54TemSeu50(antes));
    platform::db::Params mudanca;
    mudanca.set("de",
                conn->selectValue("SELECT MIN(ID_ENTIDADE) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA "
                                  "= 1 AND ID_ENTIDADE IS NOT NULL AND DATA_EMISSAO >= TO_DATE('01/11/2024', "
                                  "'DD/MM/YYYY') AND DATA_EMISSAO < TO_DATE('01/12/2024', 'DD/MM/YYYY')"));
    mudanca.set("para",
                conn->selectValue("SELECT MAX(E.ID_ENTIDADE) FROM OBRIX_VEN.ENTIDADE E WHERE E.CPF_CNPJ "
                                  "IS NOT NULL AND NOT EXISTS (SELECT 1 FROM OBRIX_NFE.NOTA_FISCAL N "
                                  "WHERE N.ID_ENTIDADE = E.ID_ENTIDADE)"));

    // The hook: the moment the run opens its statement of records 54.
    platform::db::StatementTrace trace;
    std::int64_t movidas = -1;
    trace.onRecord = [&](const platform::db::TracedStatement& s) {
        if (movidas >= 0 || !s.sql || *s.sql != sintegraSql().text("r54")) return;
        EXPECT_NO_THROW(
            movidas = outra->execute(
                "UPDATE OBRIX_NFE.NOTA_FISCAL SET ID_ENTIDADE = :para WHERE ID_ENTIDADE = :de", mudanca))
            << "the other user's save waited for the run";
    };
    conn->setTrace(&trace);
    const auto durante = gera("durante.txt");
    conn->setTrace(nullptr);
    ASSERT_GT(movidas, 0) << "the hook ran and moved the notes";
    EXPECT_EQ(durante, antes);
    EXPECT_TRUE(cada54TemSeu50(durante));

    const auto depois = gera("depois.txt");
    EXPECT_NE(depois, antes);
    EXPECT_TRUE(cada54TemSeu50(depois));
    db.detach();
    fs::remove_all(dir);
}

} // namespace
