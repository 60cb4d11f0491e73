// Block H of layout "018": the inventory at the base date from the system's stock (own stock, own
// stock held by a third party, a product and a bought material), from the lines stored by the
// inventory editor, and the cases that write no inventory; the warehouses of the establishment's
// companies, each at its own company's cost; the lines the file cannot carry, listed.
#include <gtest/gtest.h>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "support/anteriores.h"
#include "support/estoque.h"
#include "support/listagem.h"

namespace {

using namespace efdtest;

struct Inventario {
    erpdb::Fixture f;
    int empresa = 0;
    std::int64_t apuracao = 0, deposito = 0;
    std::int64_t produto = 0, material = 0, foraDoInventario = 0;
    Inventario() {
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        apuracao = f.assessment({.empresa = empresa});
        deposito = f.participant({.nome = "Armazém Geral Ltda"});
        produto = f.item({.codigoProduto = "auto", .nome = "Cadeira", .tipoMaterial = "P"});
        material = f.item({.nome = "Parafuso", .unidade = "KG"});
        foraDoInventario = f.item({.nome = "Material de escritório"});
        Estoque e(f.connection());
        e.familia(produto);
        e.familia(material);
        e.familia(foraDoInventario, 9902);
        e.comTerceiro(empresa, deposito, produto, material, foraDoInventario);
    }
    efd::TOpcoesEFD opcoes(const std::string& caminho) {
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, caminho);
        o.GeraBlocoH = true;
        o.DataBase = platform::DateTime::fromCivil(2024, 11, 30);
        o.ValorUnitario = 1; // "Custo Médio Ponderado"
        return o;
    }
};

TEST(EfdBlocoH_018, InventoryFromTheSystemsStock) {
    Inventario inv;
    TempDir dir;
    Gera(inv.f.connection(), inv.opcoes((dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    ComparaAnteriores(inv.f.connection(), inv.opcoes(""), arq);
    EXPECT_EQ(arq.Registros("H001").at(0).Campo(1), "0");
    EXPECT_EQ(arq.Registros("H005").at(0).Campos,
              (std::vector<std::string>{"H005", "30112024", "42,00", "01"}));
    const std::string p =
        inv.f.connection()
            .selectValue("SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                         std::to_string(inv.produto))
            .asString();
    const std::string m = "M" + std::to_string(inv.material);
    std::vector<std::vector<std::string>> h010;
    for (const auto& l : arq.Registros("H010"))
        h010.push_back(l.Campos);
    EXPECT_EQ(h010, (std::vector<std::vector<std::string>>{
                        {"H010", m, "KG", "3,500", "2,000000", "7,00", "0", "", "", "", "7,00"},
                        {"H010", p, "UN", "10,000", "2,500000", "25,00", "0", "", "", "", "25,00"},
                        {"H010", p, "UN", "4,000", "2,500000", "10,00", "1", std::to_string(inv.deposito), "",
                         "", "10,00"},
                    }));
    // Block 0 lists the holder of the stock and both items.
    EXPECT_EQ(arq.Valores("0150", 1), std::vector<std::string>{std::to_string(inv.deposito)});
    std::vector<std::string> itens = arq.Valores("0200", 1);
    std::sort(itens.begin(), itens.end());
    EXPECT_EQ(itens, (std::vector<std::string>{m, p}));
    EXPECT_EQ(arq.Registros("H990").at(0).Campo(1), "6");
}

TEST(EfdBlocoH_018, StoredLinesAndNoInventory) {
    struct Caso {
        const char* nome;
        bool geraBlocoH;
        bool linhasGravadas; // the window's grid shows the stored lines
        bool comLinhaGravada;
        std::vector<std::string> h005; // empty: H001 "1" and H990 "2"
    };
    const Caso casos[] = {
        {"box not ticked", false, false, true, {}},
        {"stored lines", true, true, true, {"H005", "30112024", "12,35", "01"}},
        // An inventory asked for and worth nothing: H005 with 0 and no H010 (no stock).
        {"empty, nothing typed", true, true, false, {"H005", "30112024", "0,00", "01"}},
        {"system values despite stored lines", true, false, true, {"H005", "30112024", "42,00", "01"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Inventario inv;
        if (k.comLinhaGravada) {
            platform::db::Params p;
            p.set("e", std::to_string(inv.empresa));
            p.set("i", platform::DateTime::fromCivil(2024, 11, 1));
            p.set("f", platform::DateTime::fromCivil(2024, 11, 30));
            p.set("c", "M" + std::to_string(inv.material));
            inv.f.connection().execute("INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, "
                                       "DATA_INICIAL, DATA_FINAL, DATA_BASE,"
                                       " COD_ITEM, DESCRICAO, UNID, QTD, VL_UNIT, VL_ITEM) VALUES (1, :e, "
                                       ":i, :f, :f, :c, 'Parafuso', 'KG',"
                                       " 1.235, 10, 12.35)",
                                       p);
        }
        TempDir dir;
        efd::TOpcoesEFD o = inv.opcoes((dir / "efd.txt").string());
        o.GeraBlocoH = k.geraBlocoH;
        o.LinhasGravadas = k.linhasGravadas;
        Gera(inv.f.connection(), o);
        const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
        EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
        ComparaAnteriores(inv.f.connection(), o, arq);
        if (k.h005.empty()) {
            EXPECT_EQ(arq.Registros("H001").at(0).Campo(1), "1");
            EXPECT_EQ(arq.Registros("H990").at(0).Campo(1), "2");
            EXPECT_TRUE(arq.Registros("H010").empty());
        } else {
            EXPECT_EQ(arq.Registros("H005").at(0).Campos, k.h005);
        }
        if (std::string(k.nome) == "stored lines") {
            EXPECT_EQ(arq.Registros("H010").at(0).Campos,
                      (std::vector<std::string>{"H010", "M" + std::to_string(inv.material), "KG", "1,235",
                                                "10,000000", "12,35", "0", "", "", "", "12,35"}));
        }
    }
}

// The establishment's two companies each hold a material in a warehouse of their own, each at its
// own company's average cost: the line's value is the sum of the warehouses' values (plain SQL over
// the balance times the company's cost, warehouse by warehouse), its unit value that sum over the
// quantity, and H005 the sum of the lines. A material both hold at one cost keeps that unit value.
TEST(EfdBlocoH_018, ALineIsTheSumOfItsWarehousesEachAtItsOwnCompanysCost) {
    erpdb::Fixture f;
    const int a = f.company(
        {.razaoSocial = "Alfa Ltda", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
    const int b = f.company({.razaoSocial = "Alfa Ltda - Depósito",
                             .cnpj = "11222333000181",
                             .inscricaoEstadual = "110042490114"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto dois = f.item({.nome = "Parafuso", .unidade = "KG"});
    const auto um = f.item({.nome = "Arruela", .unidade = "KG"});
    Estoque e(f.connection());
    e.familia(dois);
    e.familia(um);
    const int wa = e.almoxarifado(a), wb = e.almoxarifado(b);
    e.entrada(a, wa, dois, 10, 20); // 2.00 each at company a
    e.entrada(b, wb, dois, 5, 15);  // 3.00 each at company b
    e.entrada(a, wa, um, 4, 10);    // 2.50 each at both
    e.entrada(b, wb, um, 2, 5);
    TempDir dir;
    efd::TOpcoesEFD o = Opcoes(a, apuracao, (dir / "efd.txt").string());
    o.GeraBlocoH = true;
    o.DataBase = platform::DateTime::fromCivil(2024, 11, 30);
    o.ValorUnitario = 1; // "Custo Médio Ponderado"
    Gera(f.connection(), o);
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});

    const auto porSql = [&](std::int64_t material) {
        platform::db::Params p;
        p.set("m", material);
        p.set("d", *o.DataBase);
        return f.connection()
            .selectValue("SELECT SUM(TRUNC(OBRIX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(E.CODIGO_MATERIAL,"
                         " E.CODIGO_ALMOXARIFADO, :d) * OBRIX_MAT.CUSTO_MEDIO(E.CODIGO_MATERIAL, :d,"
                         " AL.CODIGO_EMPRESA), 2))"
                         " FROM OBRIX_MAT.ESTOQUE E"
                         " JOIN OBRIX_MAT.ALMOXARIFADO AL ON AL.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
                         " WHERE E.CODIGO_MATERIAL = :m",
                         p)
            .asFloat();
    };
    EXPECT_DOUBLE_EQ(porSql(dois), 35);
    EXPECT_DOUBLE_EQ(porSql(um), 15);
    std::vector<std::vector<std::string>> h010;
    for (const auto& l : arq.Registros("H010"))
        h010.push_back(l.Campos);
    const std::string md = "M" + std::to_string(dois), mu = "M" + std::to_string(um);
    EXPECT_EQ(h010, (std::vector<std::vector<std::string>>{
                        {"H010", md, "KG", "15,000", "2,333333", "35,00", "0", "", "", "", "35,00"},
                        {"H010", mu, "KG", "6,000", "2,500000", "15,00", "0", "", "", "", "15,00"},
                    }));
    EXPECT_EQ(arq.Registros("H005").at(0).Campos,
              (std::vector<std::string>{"H005", "30112024", "50,00", "01"}));
}

// What H010 cannot carry, in the first generation, the view-based codes before block K and the
// last: a balance below zero at the base date (H010 QTD counts what is in stock) and a material of
// the fixed assets (item type "08": the inventory lists the items in stock; the asset goes through
// CIAP). Neither reaches H010 nor H005; each is listed with the run's inconsistencies, with its
// quantity and value, instead of vanishing, also when the file takes the lines the inventory editor
// stored (which hold neither). The account H010 names is in 0500 in every code.
TEST(EfdBlocoH, WhatTheInventoryCannotCarryIsListedNotDropped) {
    struct Caso {
        std::string codigo;
        int ano;
        bool gravadas = false; // the file takes the lines the editor stored (without those two)
    };
    for (const Caso& k : {Caso{"004", 2011}, Caso{"009", 2015}, Caso{"018", 2024}, Caso{"004", 2011, true},
                          Caso{"018", 2024, true}}) {
        SCOPED_TRACE(k.codigo + (k.gravadas ? " (stored lines)" : ""));
        erpdb::Fixture f;
        const int empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110.042.490.114"});
        const auto bom = f.item({.nome = "Parafuso", .unidade = "KG"});
        const auto negativo = f.item({.nome = "Porca", .unidade = "KG"});
        const auto ativo = f.item({.nome = "Empilhadeira", .tipoEfd = "08"});
        f.document({.empresa = empresa,
                    .participante = f.participant({}),
                    .emissao = platform::DateTime::fromCivil(k.ano, 11, 5),
                    .itens = {{.material = bom}}});
        const auto apuracao = f.assessment({.empresa = empresa, .ano = k.ano, .mes = 11, .fechada = true});
        if (k.codigo <= "004") erpdb::demoEfdPrimeiraGeracao(f.connection(), k.ano, 11);
        Estoque e(f.connection());
        const int w = e.almoxarifado(empresa);
        const auto dia = [&](int d) { return platform::DateTime::fromCivil(k.ano, 11, d); };
        for (auto m : {bom, negativo, ativo})
            e.familia(m);
        e.entrada(empresa, w, bom, 10, 20, dia(3));
        e.entrada(empresa, w, negativo, 2, 4, dia(3));
        e.saida(empresa, w, negativo, 5, dia(20));
        e.entrada(empresa, w, ativo, 1, 128000, dia(3));
        TempDir dir;
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, (dir / "efd.txt").string(), k.ano, 11);
        o.Empresas = {empresa};
        o.GeraBlocoH = true;
        o.DataBase = dia(30);
        o.ValorUnitario = 1;
        f.connection().execute("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CLASSIFICACAO, "
                               "DESCRICAO, GRUPO_CONTAS) VALUES (9001, '1.1.4.01', 'Estoques', '01')");
        o.ContaContabil = 9001;
        if (k.gravadas) {
            platform::db::Params p;
            p.set("e", std::to_string(empresa));
            p.set("i", dia(1));
            p.set("f", dia(30));
            p.set("c", "M" + std::to_string(bom));
            f.connection().execute(
                "INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL,"
                " DATA_FINAL, DATA_BASE, COD_ITEM, DESCRICAO, UNID, QTD, VL_UNIT, VL_ITEM)"
                " VALUES (1, :e, :i, :f, :f, :c, 'Parafuso', 'KG', 10, 2, 20)",
                p);
            o.LinhasGravadas = true;
        }
        Gera(f.connection(), o, efd::PerfilEFD(k.codigo));
        const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt", k.codigo);
        EXPECT_EQ(VerificaArquivoEFD(arq, k.codigo), std::vector<std::string>{});
        EXPECT_EQ(arq.Valores("H010", 1), std::vector<std::string>{"M" + std::to_string(bom)});
        EXPECT_EQ(arq.Registros("H005").at(0).Campo(2), "20,00");
        // The account H010 names is in 0500, as every account a record names (Guia Prático 2.0.0,
        // 0500: the accounts of 0300 ... H010), in the first generation too.
        EXPECT_EQ(arq.Valores("H010", "COD_CTA"), std::vector<std::string>{"1.1.4.01"});
        EXPECT_EQ(arq.Valores("0500", "COD_CTA"), std::vector<std::string>{"1.1.4.01"});
        EXPECT_EQ(
            LinhasDaSecao(f.connection(), efd::PerfilEFD(k.codigo), dia(1), dia(30),
                          "Itens do Inventário não Escritos (registro H010)", "RG_INSCRICAO"),
            (std::vector<std::string>{std::to_string(ativo) + ": Ativo imobilizado 1,000 UN, valor 128000,00",
                                      std::to_string(negativo) + ": Saldo negativo -3,000 KG, valor -6,00"}));
    }
}

} // namespace
