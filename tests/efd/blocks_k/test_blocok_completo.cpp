// Block K of layout "018" in the complete layout: the reclassifications of the period, the
// production orders each followed by what they consumed (deboning, carcass quarters, offal,
// inputs), third-party industrialisation with the inputs applied, reprocessing and repair with
// what it consumed, and what block 0 lists for them.
#include <gtest/gtest.h>

#include <algorithm>

#include "fabrica.h"

namespace {

using namespace efdtest;
using platform::Variant;
using Texto = std::vector<std::string>;

bool Contem(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// The cuts of a deboning plant: beef (group 10) made from forequarters and hindquarters, from
// carcass quarters and from the cattle received, with salt requisitioned for it.
struct Desossadora : Fabrica {
    Item carne, dianteiro, traseiro, carcaca, boi, sal;
    Desossadora() {
        Insere("OBRIX_PCP.GRUPO", {{"CODIGO_GRUPO", 10},
                                   {"CODIGO_FAMILIA", 77},
                                   {"DESCRICAO", "Carnes"},
                                   {"APURACAO_RENDIMENTO", "P"}});
        carne = Produto("CARNE", 10);
        dianteiro = Produto("DIANT");
        traseiro = Produto("TRAS");
        carcaca = Produto("CARC");
        boi = Produto("BOI", 0, "UN");
        sal = Material("Sal");
        int id = 0;
        for (const Item* i : {&dianteiro, &traseiro, &boi})
            Insere(
                "OBRIX_PCP.GRUPO_MATERIA_PRIMA",
                {{"ID_GRUPO_MATERIA_PRIMA", ++id}, {"CODIGO_GRUPO", 10}, {"SEQUENCIAL_PRODUTO", i->produto}});
        Insere("OBRIX_PCP.PARAMETRO_LOTE",
               {{"ID_PARAMETRO_LOTE", 1}, {"ORIGEM", "M"}, {"RENDIMENTO", 1}, {"SOBRA_PRODUCAO", 0}});
        Insere("OBRIX_PCP.PARAMETRO_LOTE",
               {{"ID_PARAMETRO_LOTE", 2}, {"ORIGEM", "P"}, {"RENDIMENTO", 1}, {"SOBRA_PRODUCAO", 1}});

        // Order 601 makes 160 kg of beef, 10 of them a leftover of its deboning.
        Ordem(601, Dia(4), Dia(12));
        Insere("OBRIX_PCP.ORDEM_PRODUCAO",
               {{"ORDEM_PRODUCAO", 6011}, {"ID_TABELA_PCP", 601}, {"SEQUENCIAL_PRODUTO", carne.produto}});
        Lote(1, 601, carne, Dia(5), 100, "PRD", 1);
        Lote(2, 601, carne, Dia(8), 50, "PRD", 1);
        Lote(3, 601, carne, Dia(9), 10, "PRD", 2);
        // Deboned: 60 kg of forequarter and 40 of hindquarter; the leftover lot's weighing and the
        // beef's own are no consumption.
        Desossa(1, 6011, dianteiro, Dia(6), 60);
        Desossa(2, 6011, traseiro, Dia(7), 40);
        Desossa(3, 6011, dianteiro, Dia(9), 999, 3);
        Desossa(4, 6011, carne, Dia(6), 500);
        Requisicao(1, 601, sal, Dia(6), 2.5);

        // Three head of cattle slaughtered on the 5th, on order 602 of that day; lots 1 and 2
        // were cut from their carcasses (lot 1 from two quarters: counted once).
        Insere("OBRIX_PEC.ESPECIE_GADO", {{"ID_ESPECIE_GADO", 1},
                                          {"DESCRICAO", "Bovino"},
                                          {"CODIGO_MATERIAL_RECEBIMENTO", boi.material},
                                          {"SEQUENCIAL_PRODUTO", carcaca.produto}});
        Ordem(602, Dia(5), Variant(), "P", 1, "M");
        Insere("OBRIX_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", 1},
                                               {"CODIGO_EMPRESA", empresa},
                                               {"ID_LINHA_PRODUCAO", 1},
                                               {"DATA", Dia(5)}});
        Insere("OBRIX_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 1},
                                        {"CODIGO_EMPRESA", empresa},
                                        {"ID_ORDEM_COMPRA_GADO", 1},
                                        {"DATA", Dia(5)},
                                        {"DATA_ENCERRAMENTO", Dia(5)},
                                        {"USUARIO_ENCERRAMENTO", "ABATE"}});
        for (int c = 1; c <= 3; ++c)
            Insere("OBRIX_PEC.CARCACA_PESAGEM", {{"ID_CARCACA_PESAGEM", c},
                                                 {"ID_LOTE_ABATE", 1},
                                                 {"ID_ESPECIE_GADO", 1},
                                                 {"PESO1", 100},
                                                 {"PESO2", 110}});
        const int quartos[][3] = {{1, 1, 1}, {2, 1, 1}, {3, 2, 2}}; // quarter, carcass, lot
        for (const auto& q : quartos)
            Insere("OBRIX_PCP.QUARTEIO", {{"ID_QUARTEIO", q[0]},
                                          {"ID_CARCACA_PESAGEM", q[1]},
                                          {"LOTE_ENTRADA", q[2]},
                                          {"SEQUENCIAL_PRODUTO", carne.produto}});
    }
};

TEST(EfdBlocoK_Completo, ProductionOrdersWithEveryKindOfConsumption) {
    Desossadora d;
    const std::string sal = d.sal.codigo;
    // After each K230 line its deboning (the 150 kg produced spread 60/40), quarters, offal (3
    // head for the group's 150 kg of yield) and inputs. The slaughter's order consumes nothing.
    const Texto consumo = {"|K235|06112024|DIANT|90,000||", "|K235|07112024|TRAS|60,000||",
                           "|K235|08112024|CARC|150,000||", "|K235|08112024|BOI|3,000||",
                           "|K235|06112024|" + sal + "|2,500||"};
    struct Caso {
        int tipoDoc;
        std::string abate, ordem;
    };
    for (const Caso& c :
         {Caso{0, "|K230|05112024||1-202411|CARC|630,000|",
               "|K230|04112024|12112024|2-202411|CARNE|150,000|"},
          Caso{2, "|K230|05112024||1-602|CARC|630,000|", "|K230|04112024|12112024|2-601|CARNE|150,000|"}}) {
        SCOPED_TRACE(c.tipoDoc);
        d.Chaves(c.tipoDoc);
        const ArquivoEFD a = d.Gera();
        Texto esperado = {c.abate, c.ordem};
        esperado.insert(esperado.end(), consumo.begin(), consumo.end());
        EXPECT_EQ(Linhas(a, {"K230", "K235"}), esperado);
        // Block 0 lists every item the lines name, with its unit.
        const auto itens = a.Valores("0200", 1);
        for (const std::string& i : Texto{"CARNE", "DIANT", "TRAS", "CARC", "BOI", sal})
            EXPECT_TRUE(Contem(itens, i)) << i;
        EXPECT_TRUE(Contem(a.Valores("0190", 1), "UN"));
        EXPECT_TRUE(Contem(a.Texto(), "|9900|K235|5|"));
        // The key list of the materials block 0 lists: the input by its material.
        EXPECT_TRUE(Contem(Chave(d.f.connection(), 6), sal));
    }
}

TEST(EfdBlocoK_Completo, ConsumptionWithoutWeightWritesNoShare) {
    struct Caso {
        const char* nome;
        const char* sql;
        Texto k235;
    };
    const Caso casos[] = {
        {"deboning weighed nothing",
         "UPDATE OBRIX_PEC.PESAGEM_DESOSSA SET PESO = 0",
         {"|K235|08112024|CARC|150,000||", "|K235|08112024|BOI|3,000||"}},
        {"the group yielded nothing",
         "UPDATE OBRIX_PCP.LOTE_ENTRADA SET ID_PARAMETRO_LOTE = NULL WHERE LOTE_ENTRADA < 3",
         {"|K235|06112024|DIANT|90,000||", "|K235|07112024|TRAS|60,000||", "|K235|08112024|CARC|150,000||"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Desossadora d;
        d.Sql("DELETE FROM OBRIX_MAT.REQUISICAO"); // no inputs either
        d.Sql(c.sql);
        d.Chaves(2);
        const ArquivoEFD a = d.Gera();
        EXPECT_EQ(Linhas(a, {"K235"}), c.k235);
        EXPECT_TRUE(Contem(a.Texto(), "|K230|04112024|12112024|2-601|CARNE|150,000|"));
    }
}

// An order that made two products gives its requisitions to its first product only.
TEST(EfdBlocoK_Completo, InputsOfAnOrderOfTwoProductsOnce) {
    Desossadora d;
    d.Lote(4, 601, d.traseiro, Dia(10), 30);
    d.Chaves(2);
    const ArquivoEFD a = d.Gera();
    const Texto linhas = Linhas(a, {"K230", "K235"});
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(),
                            [&](const std::string& l) {
                                return l.find("|" + d.sal.codigo + "|") != std::string::npos;
                            }),
              1);
    EXPECT_EQ(linhas.back(), "|K230|04112024|12112024|2-601|TRAS|30,000|");
}

TEST(EfdBlocoK_Completo, ReclassificationsFromEverySource) {
    Fabrica p;
    const Fabrica::Item origem = p.Produto("ORIG"), destino = p.Produto("DEST"), x = p.Produto("X"),
                        y = p.Produto("Y"), carne = p.Produto("CARNE"), dianteiro = p.Produto("DIANT"),
                        traseiro = p.Produto("TRAS"), carcaca = p.Produto("CARC");
    const Fabrica::Item a = p.Material("Sebo"), b = p.Material("Sebo refinado");
    // A composed item: the note brought ORIG, 8.5 of it entered the stock as DEST.
    const auto nota = p.f.document({.empresa = p.empresa,
                                    .saida = false,
                                    .participante = p.f.participant({}),
                                    .itens = {{.material = origem.material, .quantidade = 10}}});
    const auto item = p.f.connection()
                          .selectValue("SELECT I.SEQUENCIAL_ITEM_ENTRADA FROM OBRIX_MAT.ITEM_ENTRADA I JOIN "
                                       "OBRIX_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = "
                                       "I.SEQUENCIAL_NOTA_ENTRADA WHERE N.ID_NOTA_FISCAL = " +
                                       std::to_string(nota))
                          .asInt64();
    p.Insere("OBRIX_MAT.ITEM_ENTRADA_COMPOSTO", {{"ID_ITEM_ENTRADA_COMPOSTO", 1},
                                                 {"SEQUENCIAL_ITEM_ENTRADA", item},
                                                 {"CODIGO_MATERIAL", destino.material},
                                                 {"QUANTIDADE", 10}});
    const auto movimento = [&](int id, const Fabrica::Item& m, platform::DateTime dia, const char* op,
                               double qtd, Variant itemEntrada, Variant acerto) {
        p.Insere("OBRIX_MAT.CONTA_CORRENTE_ESTOQUE",
                 {{"ID_CONTA_CORRENTE_ESTOQUE", 7770000 + id},
                  {"CODIGO_EMPRESA", p.empresa},
                  {"CODIGO_ALMOXARIFADO", p.almoxarifado},
                  {"CODIGO_MATERIAL", m.material},
                  {"DATA_SALDO", dia},
                  {"OPERACAO", op},
                  {"QUANTIDADE", qtd},
                  {"SEQUENCIAL_ITEM_ENTRADA", itemEntrada},
                  {"ID_ACERTO", acerto},
                  {"ID_LOTE_ABATE_PRECO", acerto.isNull() ? Variant() : Variant(5)}});
    };
    movimento(1, destino, Dia(5), "E", 8.5, item, Variant());
    // A settlement of a slaughter price lot moved 20 of tallow out and 19 of refined tallow in.
    movimento(2, a, Dia(12), "S", 20, Variant(), 1);
    movimento(3, b, Dia(12), "E", 19, Variant(), 1);
    // A shipment: 30 kg of lots of X left under an order item that entered as Y.
    p.Insere("OBRIX_VEN.CONTA_CORRENTE_PRODUTO", {{"ID_CONTA_CORRENTE_PRODUTO", 50},
                                                  {"CODIGO_EMPRESA", p.empresa},
                                                  {"SEQUENCIAL_PRODUTO", y.produto},
                                                  {"CODIGO_ALMOXARIFADO", p.almoxarifado},
                                                  {"DATA_SALDO", Dia(15)},
                                                  {"OPERACAO", "E"},
                                                  {"QUANTIDADE", 3}});
    p.Insere("OBRIX_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 1},
                                       {"SEQUENCIAL_PEDIDO", 1},
                                       {"SEQUENCIAL_PRODUTO", y.produto},
                                       {"SEQ_CONTA_CORRENTE_ENTRADA", 50}});
    p.Insere("OBRIX_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", 1},
                                            {"SEQUENCIAL_ITEM_PEDIDO", 1},
                                            {"SEQUENCIAL_PRODUTO", x.produto},
                                            {"PESO", 30}});
    // A reclassification order: beef into 25 kg of forequarter lots.
    p.Ordem(901, Dia(18), Dia(18), "C");
    p.Insere("OBRIX_PCP.ORDEM_PRODUCAO",
             {{"ORDEM_PRODUCAO", 9011}, {"ID_TABELA_PCP", 901}, {"SEQUENCIAL_PRODUTO", carne.produto}});
    p.Insere(
        "OBRIX_PCP.ITEM_TABELA_PCP",
        {{"ID_ITEM_TABELA_PCP", 9012}, {"ID_TABELA_PCP", 901}, {"SEQUENCIAL_PRODUTO", dianteiro.produto}});
    p.Lote(11, 901, dianteiro, Dia(18), 25);
    // Transformations: one closed on the 21st (two lots), one into the same item, one still
    // open, one of another company.
    const int outra = p.f.company({.razaoSocial = "Outra Ltda"});
    struct Transformacao {
        int id, empresa;
        const Fabrica::Item &ori, &dest;
        Variant fim;
    };
    for (const Transformacao& t : {Transformacao{1, p.empresa, traseiro, carcaca, Dia(21)},
                                   Transformacao{2, p.empresa, traseiro, traseiro, Dia(22)},
                                   Transformacao{3, p.empresa, traseiro, carcaca, Variant()},
                                   Transformacao{4, outra, traseiro, carcaca, Dia(23)}}) {
        p.Insere("OBRIX_PCP.TRANSFORMACAO_PRODUTO", {{"ID_TRANSFORMACAO_PRODUTO", t.id},
                                                     {"CODIGO_EMPRESA", t.empresa},
                                                     {"DATA", Dia(20)},
                                                     {"SEQUENCIAL_PRODUTO_ORI", t.ori.produto},
                                                     {"SEQUENCIAL_PRODUTO_DEST", t.dest.produto},
                                                     {"DATA_ENCERRAMENTO", t.fim}});
        p.Insere("OBRIX_PCP.TRANSFORMACAO_PRODUTO_ITEM", {{"ID_TRANSFORMACAO_PRODUTO_ITEM", t.id * 10 + 1},
                                                          {"ID_TRANSFORMACAO_PRODUTO", t.id},
                                                          {"PESO", 12.5}});
        p.Insere("OBRIX_PCP.TRANSFORMACAO_PRODUTO_ITEM", {{"ID_TRANSFORMACAO_PRODUTO_ITEM", t.id * 10 + 2},
                                                          {"ID_TRANSFORMACAO_PRODUTO", t.id},
                                                          {"PESO", 7.5}});
    }

    const ArquivoEFD arq = p.Gera();
    EXPECT_EQ(Linhas(arq, {"K220"}),
              (Texto{"|K220|05112024|ORIG|DEST|8,500|8,500|",
                     "|K220|12112024|" + a.codigo + "|" + b.codigo + "|19,000|19,000|",
                     "|K220|15112024|X|Y|30,000|30,000|", "|K220|18112024|CARNE|DIANT|25,000|25,000|",
                     "|K220|21112024|TRAS|CARC|20,000|20,000|"}));
    const auto itens = arq.Valores("0200", 1);
    for (const std::string& i :
         Texto{"ORIG", "DEST", "X", "Y", "CARNE", "DIANT", "TRAS", "CARC", a.codigo, b.codigo})
        EXPECT_TRUE(Contem(itens, i)) << i;
    // The reclassification order's lots are no production.
    EXPECT_TRUE(arq.Registros("K230").empty());

    // The simplified layout writes the reclassifications too.
    p.Sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET BLOCO_K_COMPLETO = 2");
    const ArquivoEFD simplificado = p.Gera();
    EXPECT_EQ(Linhas(simplificado, {"K220"}), Linhas(arq, {"K220"}));
    EXPECT_TRUE(Contem(simplificado.Valores("0200", 1), a.codigo));
    // The layout of stock balances writes nothing of it nor counts it.
    p.Sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET BLOCO_K_COMPLETO = 1");
    const ArquivoEFD restrito = p.Gera();
    EXPECT_TRUE(restrito.Registros("K220").empty());
    for (const char* reg : {"K220", "K230", "K235", "K250", "K255", "K260", "K265"})
        EXPECT_FALSE(Contem(restrito.Valores("9900", 1), reg)) << reg;
    // Nor does block 0 list the materials only the reclassification named.
    EXPECT_FALSE(Contem(restrito.Valores("0200", 1), a.codigo));
    EXPECT_FALSE(Contem(restrito.Valores("0200", 1), b.codigo));
}

TEST(EfdBlocoK_Completo, ThirdPartyIndustrialisationWithTheInputsAppliedOnce) {
    Fabrica p;
    p.Insere("OBRIX_PCP.LINHA_PRODUCAO",
             {{"ID_LINHA_PRODUCAO", 2}, {"CODIGO_EMPRESA", p.empresa}, {"TIPO_PROCESSO", "B"}});
    const Fabrica::Item racao = p.Produto("RACAO", 0, "KG", "M"), premix = p.Produto("PREMIX", 0, "KG", "M");
    const Fabrica::Item milho = p.Material("Milho"), soja = p.Material("Soja"), farelo = p.Material("Farelo"),
                        oleo = p.Material("Óleo"), escritorio = p.Material("Papel", "07");
    // Order 701, closed on the 20th by the industrialiser: 500 kg of feed and 20 of premix.
    p.Ordem(701, Dia(1), Dia(20), "P", 2);
    p.Ordem(702, Dia(1), Dia(2, 12), "P", 2); // closed in December
    p.Insere("OBRIX_PCP.ITEM_TABELA_PCP", {{"ID_ITEM_TABELA_PCP", 7011},
                                           {"ID_TABELA_PCP", 701},
                                           {"SEQUENCIAL_PRODUTO", racao.produto},
                                           {"QUANTIDADE_PRODUZIDA", 500}});
    p.Insere("OBRIX_PCP.ITEM_TABELA_PCP", {{"ID_TABELA_PCP", 701},
                                           {"ID_ITEM_TABELA_PCP", 7012},
                                           {"SEQUENCIAL_PRODUTO", premix.produto},
                                           {"QUANTIDADE_PRODUZIDA", 20}});
    p.Insere("OBRIX_PCP.ITEM_TABELA_PCP", {{"ID_ITEM_TABELA_PCP", 7021},
                                           {"ID_TABELA_PCP", 702},
                                           {"SEQUENCIAL_PRODUTO", racao.produto},
                                           {"QUANTIDADE_PRODUZIDA", 80}});
    // The return note: corn and soy applied; oil of direct application and office paper are not
    // production inputs.
    const auto nota = p.f.document({.empresa = p.empresa,
                                    .saida = false,
                                    .participante = p.f.participant({.nome = "Industrializadora Ltda"}),
                                    .itens = {{.material = milho.material, .quantidade = 300},
                                              {.material = soja.material, .quantidade = 100},
                                              {.material = oleo.material, .quantidade = 5},
                                              {.material = escritorio.material, .quantidade = 1}}});
    p.Sql("UPDATE OBRIX_MAT.ITEM_ENTRADA SET APLICACAO_DIRETA = 1 WHERE CODIGO_MATERIAL = " +
          std::to_string(oleo.material));
    p.Sql("INSERT INTO OBRIX_PCP.TABELA_PCP_RET_BENEFICIAMENTO (ID_TABELA_PCP_RET, ID_TABELA_PCP, "
          "SEQUENCIAL_ITEM_ENTRADA, TIPO_RETORNO) SELECT I.SEQUENCIAL_ITEM_ENTRADA, 701, "
          "I.SEQUENCIAL_ITEM_ENTRADA, 'A' "
          "FROM OBRIX_MAT.ITEM_ENTRADA I JOIN OBRIX_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = "
          "I.SEQUENCIAL_NOTA_ENTRADA WHERE N.ID_NOTA_FISCAL = " +
          std::to_string(nota));
    // Soy stands in for the bran of the feed's technical sheet.
    p.Insere("OBRIX_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 1},
                                              {"SEQUENCIAL_PRODUTO", racao.produto},
                                              {"CODIGO_MATERIAL", farelo.material}});
    p.Insere(
        "OBRIX_PCP.FICHA_TECNICA_ITEM_SUB",
        {{"ID_FICHA_TECNICA_ITEM_SUB", 1}, {"ID_FICHA_TECNICA_ITEM", 1}, {"CODIGO_MATERIAL", soja.material}});

    const ArquivoEFD a = p.Gera();
    // The order's inputs follow its first product only (the feed), not the premix as well.
    EXPECT_EQ(Linhas(a, {"K250", "K255"}),
              (Texto{"|K250|20112024|PREMIX|20,000|", "|K250|20112024|RACAO|500,000|",
                     "|K255|20112024|" + milho.codigo + "|300,000||",
                     "|K255|20112024|" + soja.codigo + "|100,000|" + farelo.codigo + "|"}));
    const auto itens = a.Valores("0200", 1);
    for (const std::string& i : Texto{"RACAO", "PREMIX", milho.codigo, soja.codigo, farelo.codigo})
        EXPECT_TRUE(Contem(itens, i)) << i;
}

TEST(EfdBlocoK_Completo, ReprocessingOrdersWithWhatTheyConsumed) {
    Fabrica p;
    p.Insere("OBRIX_PCP.GRUPO", {{"CODIGO_GRUPO", 10}, {"CODIGO_FAMILIA", 77}, {"DESCRICAO", "Carnes"}});
    const Fabrica::Item carne = p.Produto("CARNE", 10), dianteiro = p.Produto("DIANT"),
                        sal = p.Material("Sal");
    p.Insere(
        "OBRIX_PCP.GRUPO_MATERIA_PRIMA",
        {{"ID_GRUPO_MATERIA_PRIMA", 1}, {"CODIGO_GRUPO", 10}, {"SEQUENCIAL_PRODUTO", dianteiro.produto}});
    // Order 801 took 45 kg of beef out on the 10th and returned 40 on the 15th, deboning 30 kg of
    // forequarter and using salt; order 802, from October, is still open.
    p.Ordem(801, Dia(10), Dia(15), "R");
    p.Insere("OBRIX_PCP.ORDEM_PRODUCAO",
             {{"ORDEM_PRODUCAO", 8011}, {"ID_TABELA_PCP", 801}, {"SEQUENCIAL_PRODUTO", carne.produto}});
    p.Lote(21, 801, carne, Dia(14), 40, "REP");
    p.Desossa(21, 8011, carne, Dia(10), 45);
    p.Desossa(22, 8011, dianteiro, Dia(11), 30);
    p.Requisicao(21, 801, sal, Dia(12), 1.25);
    p.Ordem(802, Dia(25, 10), Variant(), "R");
    p.Lote(22, 802, carne, Dia(20), 8, "REP");
    p.Lote(23, 802, carne, Dia(21), 99, "PRD"); // production, not reprocessing

    for (int tipoDoc : {0, 2}) {
        SCOPED_TRACE(tipoDoc);
        p.Chaves(tipoDoc);
        const ArquivoEFD a = p.Gera();
        EXPECT_EQ(Linhas(a, {"K260", "K265"}),
                  (Texto{"|K260|801|CARNE|10112024|45,000|15112024|40,000|", "|K265|DIANT|40,000|0|",
                         "|K265|" + sal.codigo + "|1,250|0|", "|K260|802|CARNE|25102024|8,000||8,000|"}));
        EXPECT_TRUE(Contem(a.Valores("0200", 1), sal.codigo));
        EXPECT_TRUE(Contem(a.Valores("0200", 1), "DIANT"));
        EXPECT_TRUE(Contem(a.Texto(), "|9900|K265|2|"));
    }
}

} // namespace

// The demo month of the São Paulo group writes one line of each movement the demo gives it.
TEST(EfdBlocoK_Completo, DemoMonthHoldsItsMovements) {
    MesDemo demo;
    auto& c = demo.c;
    const auto codigo = [&](const char* nome) {
        return c
            ->selectValue(
                "SELECT NVL(P.CODIGO_PRODUTO, 'M' || TO_CHAR(M.CODIGO_MATERIAL)) FROM OBRIX_MAT.MATERIAL M "
                "LEFT JOIN OBRIX_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL WHERE M.NOME = '" +
                std::string(nome) + "'")
            .asString();
    };
    const ArquivoEFD a = demo.Gera();
    const Texto linhas = Linhas(a, {"K220", "K250", "K255", "K260", "K265"});
    ASSERT_EQ(linhas.size(), 5u);
    EXPECT_EQ(linhas[0], "|K220|12112024|" + codigo("Farinha de trigo tipo 1 5 kg") + "|" +
                             codigo("Macarrão espaguete 500 g") + "|12,000|12,000|");
    EXPECT_EQ(linhas[1], "|K250|20112024|" + codigo("Macarrão espaguete 500 g") + "|400,000|");
    EXPECT_EQ(linhas[2].rfind("|K255|20112024|" + codigo("Trigo em grão") + "|", 0), 0u) << linhas[2];
    EXPECT_EQ(linhas[3].substr(linhas[3].find("|", 6)),
              "|" + codigo("Molho de tomate tradicional 340 g") + "|08112024|60,000|14112024|60,000|");
    EXPECT_EQ(linhas[4], "|K265|" + codigo("Embalagem plástica laminada") + "|120,000|0|");
}
