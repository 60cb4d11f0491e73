// Block K of layout "018", joint production: the documents of joint production orders with the
// co-products and what each document consumed, by month, day or order; the joint production
// industrialised by a third party per day; what block 0 lists for them; the layouts that write
// none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "efd_fixture.h"
#include "support/anteriores.h"
#include "support/estoque.h"

namespace {

using namespace efdtest;
using Linhas = std::vector<std::vector<std::string>>;

// The lines of the given registers, in file order.
Linhas Campos(const ArquivoEFD& a, const std::set<std::string>& regs) {
    Linhas v;
    for (const auto& l : a.Linhas)
        if (regs.count(l.Reg())) v.push_back(l.Campos);
    return v;
}

const std::set<std::string> kConjunta = {"K290", "K291", "K292"};
const std::set<std::string> kTerceiros = {"K300", "K301", "K302"};

// A company with its November 2024 assessment and two joint production orders on its own line:
// 601 (programmed on the 4th, closed on the 12th) produced the hind and fore cuts, consumed
// packaging and had half carcasses weighed into deboning; 602 (programmed on the 4th too, still
// open) produced hind cuts and consumed packaging. 603 is an order that is not joint. Order 701,
// joint on a third party's line, was closed on the 15th with bran and oil from the soybeans the
// industrialiser returned as applied.
struct Conjunta {
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Frigorífico Alfa Ltda"});
    std::int64_t apuracao = f.assessment({.empresa = empresa});
    std::int64_t industrializador = f.participant({.nome = "Esmagadora Beta Ltda"});
    std::int64_t traseiro = Item("Corte traseiro", "KG", "04", true);
    std::int64_t dianteiro = Item("Corte dianteiro", "KG", "04", true);
    std::int64_t carcaca = Item("Meia carcaça", "KG", "03", true);
    std::int64_t embalagem = Item("Caixa de papelão", "UN", "02", false);
    std::int64_t farelo = Item("Farelo de soja", "KG", "04", true);
    std::int64_t oleo = Item("Óleo de soja", "KG", "04", true);
    std::int64_t soja = Item("Soja em grão", "KG", "01", false);
    int almoxarifado = 0;

    std::int64_t Item(const std::string& nome, const std::string& un, const std::string& efd, bool produto) {
        return f.item({.codigoProduto = produto ? "auto" : "",
                       .nome = nome,
                       .unidade = un,
                       .tipoEfd = efd,
                       .tipoMaterial = produto ? "P" : "M"});
    }
    std::string Texto(const std::string& sql) { return f.connection().selectValue(sql).asString(); }
    void Sql(const std::string& sql) { f.connection().execute(sql); }
    std::string Codigo(std::int64_t material) {
        return Texto("SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                     std::to_string(material));
    }
    std::string Seq(std::int64_t material) {
        return Texto("SELECT SEQUENCIAL_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                     std::to_string(material));
    }
    static std::string Data(const std::string& ddmmyyyy) {
        return ddmmyyyy.empty() ? std::string("NULL") : "TO_DATE('" + ddmmyyyy + "', 'DD/MM/YYYY')";
    }
    void Ordem(int id, int linha, const std::string& prog, const std::string& fim, int conjunta,
               const std::string& origem = "M") {
        Sql("INSERT INTO OBRIX_PCP.TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
            "CODIGO_FAMILIA, "
            "DATA_PROGRAMACAO, DATA_ENCERRAMENTO, OPERACAO, ORIGEM, PRODUCAO_CONJUNTA) VALUES (" +
            std::to_string(id) + ", " + std::to_string(empresa) + ", " + std::to_string(linha) + ", 77, " +
            Data(prog) + ", " + Data(fim) + ", 'P', '" + origem + "', " + std::to_string(conjunta) + ")");
    }
    void Lote(int lote, int ordem, std::int64_t material, double peso, const std::string& dia,
              const std::string& parametro = "NULL", const std::string& especie = "PRD") {
        Sql("INSERT INTO OBRIX_PCP.LOTE_ENTRADA (LOTE_ENTRADA, CODIGO_ALMOXARIFADO, ID_TABELA_PCP, "
            "ID_PARAMETRO_LOTE, SEQUENCIAL_PRODUTO, ESPECIE_MOVIMENTO, DATA_PRODUCAO, PESO) VALUES (" +
            std::to_string(lote) + ", " + std::to_string(almoxarifado) + ", " + std::to_string(ordem) + ", " +
            parametro + ", " + Seq(material) + ", '" + especie + "', " + Data(dia) + ", " +
            std::to_string(peso) + ")");
    }
    void Requisicao(int id, int ordem, double qtd, const std::string& dia) {
        Sql("INSERT INTO OBRIX_MAT.REQUISICAO (ID_REQUISICAO, CODIGO_EMPRESA, CODIGO_MATERIAL, "
            "CODIGO_ALMOXARIFADO, DATA_ATENDIMENTO, QUANTIDADE_RETIRADA, ID_TABELA_PCP) VALUES (" +
            std::to_string(id) + ", " + std::to_string(empresa) + ", " + std::to_string(embalagem) + ", " +
            std::to_string(almoxarifado) + ", " + Data(dia) + ", " + std::to_string(qtd) + ", " +
            std::to_string(ordem) + ")");
    }
    void Desossa(int id, int ordemProducao, std::int64_t material, double peso, const std::string& dia,
                 const std::string& lote = "NULL") {
        Sql("INSERT INTO OBRIX_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, CODIGO_EMPRESA, ORDEM_PRODUCAO, "
            "LOTE_ENTRADA, SEQUENCIAL_PRODUTO, DATA_MOVIMENTO, PESO) VALUES (" +
            std::to_string(id) + ", " + std::to_string(empresa) + ", " + std::to_string(ordemProducao) +
            ", " + lote + ", " + Seq(material) + ", " + Data(dia) + ", " + std::to_string(peso) + ")");
    }

    Conjunta() {
        Estoque e(f.connection());
        almoxarifado = e.almoxarifado(empresa);
        e.entrada(empresa, almoxarifado, traseiro, 10, 250);
        const std::string emp = std::to_string(empresa);
        Sql("INSERT INTO OBRIX_PCP.FAMILIA (CODIGO_FAMILIA, DESCRICAO, ORDEM_CUSTO) VALUES (77, 'Cortes', "
            "3)");
        Sql("INSERT INTO OBRIX_PCP.GRUPO (CODIGO_GRUPO, CODIGO_FAMILIA, DESCRICAO) VALUES (10, 77, "
            "'Bovinos')");
        Sql("UPDATE OBRIX_VEN.PRODUTO SET CODIGO_GRUPO = 10 WHERE SEQUENCIAL_PRODUTO IN (" + Seq(traseiro) +
            ", " + Seq(dianteiro) + ")");
        Sql("INSERT INTO OBRIX_PCP.GRUPO_MATERIA_PRIMA (ID_GRUPO_MATERIA_PRIMA, CODIGO_GRUPO, "
            "SEQUENCIAL_PRODUTO) VALUES (1, 10, " +
            Seq(carcaca) + ")");
        Sql("INSERT INTO OBRIX_PCP.FICHA_TECNICA_ITEM (ID_FICHA_TECNICA_ITEM, SEQUENCIAL_PRODUTO, "
            "CODIGO_MATERIAL, QUANTIDADE) VALUES (1, " +
            Seq(traseiro) + ", " + std::to_string(carcaca) + ", 1.1)");
        Sql("INSERT INTO OBRIX_PCP.PARAMETRO_LOTE (ID_PARAMETRO_LOTE, DESCRICAO, ORIGEM, RENDIMENTO, "
            "SOBRA_PRODUCAO) VALUES (5, 'Sobra', 'P', 1, 1)");
        Sql("INSERT INTO OBRIX_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, TIPO_PROCESSO) VALUES "
            "(1, " +
            emp + ", 'P')");
        Sql("INSERT INTO OBRIX_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, TIPO_PROCESSO) VALUES "
            "(2, " +
            emp + ", 'B')");

        Ordem(601, 1, "04/11/2024", "12/11/2024", 1);
        Lote(9101, 601, traseiro, 400, "05/11/2024");
        Lote(9102, 601, dianteiro, 350.5, "06/11/2024");
        Requisicao(1, 601, 40, "05/11/2024");
        Sql("INSERT INTO OBRIX_PCP.ORDEM_PRODUCAO (ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (7001, 601)");
        Desossa(1, 7001, carcaca, 800, "05/11/2024");
        // A leftover lot weighed in deboning is no consumption.
        Lote(9103, 601, carcaca, 12, "05/11/2024", "5", "DES");
        Desossa(2, 7001, carcaca, 12, "05/11/2024", "9103");

        Ordem(602, 1, "04/11/2024", "", 1);
        Lote(9201, 602, traseiro, 100, "21/11/2024");
        Requisicao(2, 602, 10, "21/11/2024");

        Ordem(603, 1, "04/11/2024", "08/11/2024", 0);
        Lote(9301, 603, traseiro, 50, "07/11/2024");

        Ordem(701, 2, "01/11/2024", "15/11/2024", 1, "B");
        const auto item = [&](int id, std::int64_t material, double qtd) {
            Sql("INSERT INTO OBRIX_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, "
                "SEQUENCIAL_PRODUTO, "
                "QUANTIDADE_PRODUZIDA) VALUES (" +
                std::to_string(id) + ", 701, " + Seq(material) + ", " + std::to_string(qtd) + ")");
        };
        item(1, farelo, 700);
        item(2, oleo, 180.25);
        const auto nota = f.document({.empresa = empresa,
                                      .saida = false,
                                      .participante = industrializador,
                                      .itens = {{.material = soja, .quantidade = 1000, .cfop = 1902}}});
        const std::string itemEntrada = Texto(
            "SELECT I.SEQUENCIAL_ITEM_ENTRADA FROM OBRIX_MAT.ITEM_ENTRADA I JOIN OBRIX_MAT.NOTA_ENTRADA N "
            "ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA WHERE N.ID_NOTA_FISCAL = " +
            std::to_string(nota));
        Sql("INSERT INTO OBRIX_PCP.TABELA_PCP_RET_BENEFICIAMENTO (ID_TABELA_PCP_RET, ID_TABELA_PCP, "
            "SEQUENCIAL_ITEM_ENTRADA, TIPO_RETORNO) VALUES (1, 701, " +
            itemEntrada + ", 'A')");
    }
    void Chaves(const std::string& completo, int tipoDoc) {
        Sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_K = 1, BLOCO_K_COMPLETO = " + completo +
            ", TIPO_DOC_BLOCO_K = " + std::to_string(tipoDoc));
    }
    ArquivoEFD Gera() { return GeraComAnteriores(f.connection(), empresa, apuracao); }
};

TEST(EfdBlocoKConjunta_018, DocumentsWithTheirCoProductsAndOwnConsumption) {
    Conjunta c;
    const std::string tr = c.Codigo(c.traseiro), di = c.Codigo(c.dianteiro), ca = c.Codigo(c.carcaca);
    const std::string em = "M" + std::to_string(c.embalagem);
    struct Caso {
        int tipoDoc;
        Linhas linhas;
    };
    const Caso casos[] = {
        // By month: one document for the cost order and month, open while 602 is.
        {0,
         {{"K290", "04112024", "", "3-202411"},
          {"K291", tr, "500"},
          {"K291", di, "350,5"},
          {"K292", ca, "800,000"},
          {"K292", em, "50,000"}}},
        // By day: the same document twice, one line per end date, each with its own orders' rows.
        {1,
         {{"K290", "04112024", "", "3-20241104"},
          {"K291", tr, "100"},
          {"K292", em, "10,000"},
          {"K290", "04112024", "12112024", "3-20241104"},
          {"K291", tr, "400"},
          {"K291", di, "350,5"},
          {"K292", ca, "800,000"},
          {"K292", em, "40,000"}}},
        // By order: 602's range covers 601's consumption, which stays under 601.
        {2,
         {{"K290", "04112024", "12112024", "3-601"},
          {"K291", tr, "400"},
          {"K291", di, "350,5"},
          {"K292", ca, "800,000"},
          {"K292", em, "40,000"},
          {"K290", "04112024", "", "3-602"},
          {"K291", tr, "100"},
          {"K292", em, "10,000"}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipoDoc);
        c.Chaves("0", caso.tipoDoc);
        const ArquivoEFD a = c.Gera();
        EXPECT_EQ(Campos(a, kConjunta), caso.linhas);
        // The order that is not joint is ordinary production only.
        EXPECT_EQ(a.Valores("K230", 3).size(), 1u);
        EXPECT_EQ(a.Registros("K230").at(0).Campo(5), "50,000");
    }
}

// The lines of one K290 document and its children.
Linhas Documento(const ArquivoEFD& a, const std::string& codDocOp) {
    Linhas v;
    bool dentro = false;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "K290") dentro = l.Campo(3) == codDocOp;
        if (dentro && kConjunta.count(l.Reg())) v.push_back(l.Campos);
    }
    return v;
}

TEST(EfdBlocoKConjunta_018, AnOrderFromAnEarlierPeriodConsumesOnlyWithinThisOne) {
    Conjunta c;
    c.Ordem(604, 1, "28/10/2024", "", 1);
    c.Lote(9401, 604, c.dianteiro, 75, "02/11/2024");
    c.Requisicao(3, 604, 6, "30/10/2024"); // October's file holds it
    c.Requisicao(4, 604, 4, "02/11/2024");
    c.Chaves("0", 2);
    EXPECT_EQ(Documento(c.Gera(), "3-604"), (Linhas{{"K290", "28102024", "", "3-604"},
                                                    {"K291", c.Codigo(c.dianteiro), "75"},
                                                    {"K292", "M" + std::to_string(c.embalagem), "4,000"}}));
}

TEST(EfdBlocoKConjunta_018, AnEarlierRunsItemsDoNotReachTheNextOne) {
    Conjunta c;
    c.Chaves("0", 2);
    const std::string ca = c.Codigo(c.carcaca);
    EXPECT_EQ(c.Gera().Registros("K292").at(0).Campo(1), ca);
    // Without the hind cuts the month produced only fore cuts, whose product has no technical sheet: the
    // deboning no longer counts for it, on the same session too.
    c.Sql("DELETE FROM OBRIX_PCP.LOTE_ENTRADA WHERE LOTE_ENTRADA IN (9101, 9201)");
    for (const auto& l : c.Gera().Registros("K292"))
        EXPECT_NE(l.Campo(1), ca);
}

TEST(EfdBlocoKConjunta_018, JointIndustrialisationByThirdPartiesPerDay) {
    Conjunta c;
    c.Chaves("0", 0);
    const ArquivoEFD a = c.Gera();
    EXPECT_EQ(Campos(a, kTerceiros), (Linhas{{"K300", "15112024"},
                                             {"K301", c.Codigo(c.farelo), "700,000"},
                                             {"K301", c.Codigo(c.oleo), "180,250"},
                                             {"K302", "M" + std::to_string(c.soja), "1000,000"}}));
    // K300 to K302 follow the joint production and close the block.
    std::vector<std::string> regs;
    for (const auto& l : a.Linhas)
        if (l.Reg()[0] == 'K') regs.push_back(l.Reg());
    const auto k290 = std::find(regs.begin(), regs.end(), "K290");
    const auto k300 = std::find(regs.begin(), regs.end(), "K300");
    ASSERT_NE(k290, regs.end());
    EXPECT_LT(k290, k300);
    EXPECT_EQ(regs.end() - k300, 5); // K300, K301 x2, K302, K990
}

TEST(EfdBlocoKConjunta_018, BlockZeroListsEveryItemAndUnit) {
    Conjunta c;
    c.Chaves("0", 2);
    const ArquivoEFD a = c.Gera();
    std::set<std::string> itens;
    for (const auto& v : a.Valores("0200", 1))
        itens.insert(v);
    for (const char* reg : {"K291", "K292", "K301", "K302"})
        for (const auto& item : a.Valores(reg, 1))
            EXPECT_TRUE(itens.count(item)) << reg << " " << item;
    std::set<std::string> unidades;
    for (const auto& v : a.Valores("0190", 1))
        unidades.insert(v);
    EXPECT_TRUE(unidades.count("UN"));
    EXPECT_TRUE(unidades.count("KG"));
    // The block counts of block 9 are those of the lines.
    for (const char* reg : {"K290", "K291", "K292", "K300", "K301", "K302"}) {
        std::string n;
        for (const auto& l : a.Registros("9900"))
            if (l.Campo(1) == reg) n = l.Campo(2);
        EXPECT_EQ(n, std::to_string(a.Registros(reg).size())) << reg;
    }
}

TEST(EfdBlocoKConjunta_018, TheSimplifiedLayoutWritesTheDocumentsWithoutTheirConsumption) {
    Conjunta c;
    const std::string tr = c.Codigo(c.traseiro), di = c.Codigo(c.dianteiro);
    c.Chaves("2", 0);
    const ArquivoEFD a = c.Gera();
    EXPECT_EQ(Campos(a, kConjunta),
              (Linhas{{"K290", "04112024", "", "3-202411"}, {"K291", tr, "500"}, {"K291", di, "350,5"}}));
    EXPECT_EQ(Campos(a, kTerceiros), (Linhas{{"K300", "15112024"},
                                             {"K301", c.Codigo(c.farelo), "700,000"},
                                             {"K301", c.Codigo(c.oleo), "180,250"}}));
    // Block 9 counts no consumption, and block 0 lists no item only the consumption named (the
    // half carcasses deboned).
    for (const auto& l : a.Registros("9900"))
        EXPECT_TRUE(l.Campo(1) != "K292" && l.Campo(1) != "K302") << l.Campo(1);
    const auto itens = a.Valores("0200", 1);
    EXPECT_EQ(std::find(itens.begin(), itens.end(), c.Codigo(c.carcaca)), itens.end());
}

TEST(EfdBlocoKConjunta_018, TheLayoutOfStockBalancesWritesNoneOfIt) {
    Conjunta c;
    for (const char* completo : {"1", "NULL"}) {
        SCOPED_TRACE(completo);
        c.Chaves(completo, 0);
        const ArquivoEFD a = c.Gera();
        ASSERT_FALSE(a.Registros("K200").empty());
        EXPECT_EQ(Campos(a, kConjunta), Linhas{});
        EXPECT_EQ(Campos(a, kTerceiros), Linhas{});
        for (const auto& l : a.Registros("9900"))
            EXPECT_TRUE(l.Campo(1) < "K290" || l.Campo(1) > "K302") << l.Campo(1);
    }
}

TEST(EfdBlocoKConjunta_018, PeriodWithoutJointOrders) {
    Conjunta c;
    c.Sql("DELETE FROM OBRIX_PCP.ITEM_TABELA_PCP");
    c.Sql("DELETE FROM OBRIX_PCP.TABELA_PCP WHERE PRODUCAO_CONJUNTA = 1");
    c.Chaves("0", 0);
    const ArquivoEFD a = c.Gera();
    EXPECT_EQ(Campos(a, kConjunta), Linhas{});
    EXPECT_EQ(Campos(a, kTerceiros), Linhas{});
    EXPECT_EQ(a.Registros("K230").size(), 1u);
}

// Slaughter and quartering as joint production, per order: order 801 slaughtered three head of
// cattle on the 6th (its carcasses), order 802 quartered two of those carcasses the same day.
// The cattle received are raw material of both groups: each document consumes its share of the
// heads by its production weight over the group's.
struct Abate : Conjunta {
    std::int64_t boi = Item("Boi gordo", "CB", "01", true);
    std::int64_t quarto = Item("Quarto traseiro", "KG", "04", true);

    Abate() {
        const std::string emp = std::to_string(empresa);
        Sql("INSERT INTO OBRIX_PCP.FAMILIA (CODIGO_FAMILIA, DESCRICAO, ORDEM_CUSTO) VALUES (88, 'Abate', 4)");
        Sql("INSERT INTO OBRIX_PCP.GRUPO (CODIGO_GRUPO, CODIGO_FAMILIA, DESCRICAO) VALUES (20, 88, "
            "'Carcaças')");
        Sql("INSERT INTO OBRIX_PCP.GRUPO (CODIGO_GRUPO, CODIGO_FAMILIA, DESCRICAO) VALUES (30, 88, "
            "'Quartos')");
        Sql("UPDATE OBRIX_VEN.PRODUTO SET CODIGO_GRUPO = 20 WHERE SEQUENCIAL_PRODUTO = " + Seq(carcaca));
        Sql("UPDATE OBRIX_VEN.PRODUTO SET CODIGO_GRUPO = 30 WHERE SEQUENCIAL_PRODUTO = " + Seq(quarto));
        Sql("INSERT INTO OBRIX_PCP.GRUPO_MATERIA_PRIMA (ID_GRUPO_MATERIA_PRIMA, CODIGO_GRUPO, "
            "SEQUENCIAL_PRODUTO) VALUES (2, 20, " +
            Seq(boi) + ")");
        Sql("INSERT INTO OBRIX_PCP.GRUPO_MATERIA_PRIMA (ID_GRUPO_MATERIA_PRIMA, CODIGO_GRUPO, "
            "SEQUENCIAL_PRODUTO) VALUES (3, 30, " +
            Seq(boi) + ")");
        Sql("INSERT INTO OBRIX_PCP.FICHA_TECNICA_ITEM (ID_FICHA_TECNICA_ITEM, SEQUENCIAL_PRODUTO, "
            "CODIGO_MATERIAL, QUANTIDADE) VALUES (2, " +
            Seq(carcaca) + ", " + std::to_string(boi) + ", 1)");
        Sql("INSERT INTO OBRIX_PCP.FICHA_TECNICA_ITEM (ID_FICHA_TECNICA_ITEM, SEQUENCIAL_PRODUTO, "
            "CODIGO_MATERIAL, QUANTIDADE) VALUES (3, " +
            Seq(quarto) + ", " + std::to_string(carcaca) + ", 1)");
        Sql("INSERT INTO OBRIX_PCP.PARAMETRO_LOTE (ID_PARAMETRO_LOTE, DESCRICAO, ORIGEM, RENDIMENTO, "
            "SOBRA_PRODUCAO) VALUES (6, 'Rendimento', 'M', 1, 0)");
        Sql("INSERT INTO OBRIX_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO, CODIGO_MATERIAL_RECEBIMENTO, "
            "SEQUENCIAL_PRODUTO) VALUES (1, 'Bovino', " +
            std::to_string(boi) + ", " + Seq(carcaca) + ")");
        Sql("INSERT INTO OBRIX_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, "
            "ID_LINHA_PRODUCAO, "
            "DATA) VALUES (1, " +
            emp + ", 1, TO_DATE('01/11/2024', 'DD/MM/YYYY'))");
        Sql("INSERT INTO OBRIX_PEC.LOTE_ABATE (ID_LOTE_ABATE, CODIGO_EMPRESA, ID_ORDEM_COMPRA_GADO, DATA, "
            "DATA_ENCERRAMENTO, USUARIO_ENCERRAMENTO) VALUES (1, " +
            emp + ", 1, TO_DATE('06/11/2024', 'DD/MM/YYYY'), TO_DATE('06/11/2024', 'DD/MM/YYYY'), 'FISCAL')");
        for (int i = 1; i <= 3; ++i)
            Sql("INSERT INTO OBRIX_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO, "
                "PESO1, PESO2) VALUES (" +
                std::to_string(i) + ", 1, 1, 130, 125)");
        Sql("UPDATE OBRIX_PCP.TABELA_PCP SET PRODUCAO_CONJUNTA = 0 WHERE ID_TABELA_PCP IN (601, 602, 701)");
        Ordem(801, 1, "06/11/2024", "06/11/2024", 1);
        Ordem(802, 1, "06/11/2024", "06/11/2024", 1);
        Sql("UPDATE OBRIX_PCP.TABELA_PCP SET CODIGO_FAMILIA = 88 WHERE ID_TABELA_PCP IN (801, 802)");
        Lote(9501, 802, quarto, 120, "06/11/2024");
        Lote(9502, 802, quarto, 118, "06/11/2024");
        // Two quarters of the second carcass in one lot: the lot's weight is consumed once.
        const auto quarteio = [&](int id, int carcassa, int lote) {
            Sql("INSERT INTO OBRIX_PCP.QUARTEIO (ID_QUARTEIO, ID_CARCACA_PESAGEM, LOTE_ENTRADA, PESO) VALUES "
                "(" +
                std::to_string(id) + ", " + std::to_string(carcassa) + ", " + std::to_string(lote) + ", 60)");
        };
        quarteio(1, 1, 9501);
        quarteio(2, 2, 9502);
        quarteio(3, 2, 9502);
    }
};

TEST(EfdBlocoKConjunta_018, SlaughterQuartersAndTheOffalShare) {
    Abate c;
    c.Chaves("0", 2);
    const std::string ca = c.Codigo(c.carcaca), qt = c.Codigo(c.quarto), bo = c.Codigo(c.boi);
    const Linhas abate = {
        {"K290", "06112024", "06112024", "4-801"}, {"K291", ca, "765"}, {"K292", bo, "3,000"}};
    const Linhas quartos = {
        {"K290", "06112024", "06112024", "4-802"}, {"K291", qt, "238"}, {"K292", ca, "238,000"}};
    // The quarters' group has no production weight of its own: no share of the heads (and no
    // division by zero).
    Linhas esperado = abate;
    esperado.insert(esperado.end(), quartos.begin(), quartos.end());
    EXPECT_EQ(Campos(c.Gera(), kConjunta), esperado);

    // With the quarters weighed for yield as well (their lots and a product weighing of as much),
    // the document consumed half the heads the group's weight stands for.
    c.Sql("UPDATE OBRIX_PCP.LOTE_ENTRADA SET ID_PARAMETRO_LOTE = 6 WHERE LOTE_ENTRADA IN (9501, 9502)");
    c.Sql("INSERT INTO OBRIX_PCP.PESAGEM_PRODUTO (ID_PESAGEM_PRODUTO, CODIGO_ALMOXARIFADO, ID_TABELA_PCP, "
          "ID_PARAMETRO_LOTE, SEQUENCIAL_PRODUTO, DATA_PRODUCAO, PESO) VALUES (1, " +
          std::to_string(c.almoxarifado) + ", 802, 6, " + c.Seq(c.quarto) +
          ", TO_DATE('06/11/2024', 'DD/MM/YYYY'), 238)");
    esperado.push_back({"K292", bo, "1,500"});
    const ArquivoEFD a = c.Gera();
    EXPECT_EQ(Campos(a, kConjunta), esperado);
    // The cattle received are listed in block 0 with their unit.
    const auto itens = a.Valores("0200", 1);
    EXPECT_NE(std::find(itens.begin(), itens.end(), bo), itens.end());
}

TEST(EfdBlocoKConjunta_018, ASlaughterLotBelongsToTheFirstOrderOfItsLineAndDay) {
    Abate c;
    // An order that is not joint, programmed earlier the same day on the same line, takes the
    // carcasses: they are its production (K230), not the joint order's.
    c.Ordem(800, 1, "06/11/2024", "06/11/2024", 0);
    c.Chaves("0", 2);
    const ArquivoEFD a = c.Gera();
    EXPECT_EQ(a.Valores("K290", 3), std::vector<std::string>{"4-802"});
    bool carcacas = false;
    for (const auto& l : a.Registros("K230"))
        carcacas = carcacas ||
                   (l.Campo(3) == "4-800" && l.Campo(4) == c.Codigo(c.carcaca) && l.Campo(5) == "765,000");
    EXPECT_TRUE(carcacas);
}

TEST(EfdBlocoKConjunta_018, ASlaughterLotOfAJointFirstOrderCountsOnce) {
    Abate c;
    // The joint order 801 is the first of the line and day; a later order that is not joint
    // takes none of its carcasses.
    c.Ordem(805, 1, "06/11/2024", "06/11/2024", 0);
    c.Sql("UPDATE OBRIX_PCP.TABELA_PCP SET CODIGO_FAMILIA = 88 WHERE ID_TABELA_PCP = 805");
    c.Chaves("0", 2);
    const ArquivoEFD a = c.Gera();
    const std::string ca = c.Codigo(c.carcaca);
    EXPECT_EQ(Documento(a, "4-801"), (Linhas{{"K290", "06112024", "06112024", "4-801"},
                                             {"K291", ca, "765"},
                                             {"K292", c.Codigo(c.boi), "3,000"}}));
    for (const auto& l : a.Registros("K230"))
        EXPECT_NE(l.Campo(4), ca) << l.Campo(3);
}

} // namespace
