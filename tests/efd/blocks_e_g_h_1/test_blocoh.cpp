// Block H of layout "018": the inventory at the base date from the system's stock (own stock, own
// stock held by a third party, a product and a bought material), from the lines stored by the
// inventory editor, and the cases that write no inventory.
#include <gtest/gtest.h>

#include "efd_fixture.h"
#include "support/anteriores.h"
#include "support/estoque.h"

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

} // namespace
