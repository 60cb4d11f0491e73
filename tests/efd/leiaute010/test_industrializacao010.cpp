// Block K of layouts "010" to "013" over small fixtures: the industrialisation by third parties of
// the 2016 model ("010": the orders closed with their returns, K250, and what their remittances
// applied, K255, brought to the product by its yield) and the input of the technical sheet a
// consumed item stands in for (K235 COD_INS_SUBST, "010" to "015").
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "blocks_k/fabrica.h"
#include "efd/layouts/blocos.h"
#include "efd_fixture.h"

namespace {

using namespace efdtest;
using platform::Variant;
using Texto = std::vector<std::string>;

ArquivoEFD GeraCodigo(Fabrica& p, const std::string& codigo) {
    TempDir dir;
    Gera(p.f.connection(), Opcoes(p.empresa, p.apuracao, (dir / "efd.txt").string()), efd::PerfilEFD(codigo));
    ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", codigo);
    EXPECT_EQ(VerificaArquivoEFD(a, codigo), Texto{});
    return a;
}

bool Contem(const Texto& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Pasta made by a third party (line 2, industrialisation) from the wheat and eggs sent to it.
struct Massas : Fabrica {
    Item massa = Produto("MASSA", 5);
    Item trigo = Produto("TRIGO", 0, "KG", "", "01");
    Item ovo = Produto("OVO", 0, "KG", "", "01");
    Item sal = Produto("SAL", 0, "KG", "", "01");           // raw material of the group only
    Item etiqueta = Produto("ETIQUETA", 0, "UN", "", "06"); // intermediate product
    Item kit = Material("Kit montado", "04");               // a finished item that is no product
    std::int64_t industrializadora = f.participant({.nome = "Industrializadora Ltda"});

    Massas() {
        Insere("OBRIX_PCP.GRUPO", {{"CODIGO_GRUPO", 5}, {"CODIGO_FAMILIA", 77}, {"DESCRICAO", "Massas"}});
        Insere("OBRIX_PCP.LINHA_PRODUCAO",
               {{"ID_LINHA_PRODUCAO", 2}, {"CODIGO_EMPRESA", empresa}, {"TIPO_PROCESSO", "B"}});
        for (const Item* i : {&trigo, &ovo, &sal, &etiqueta})
            MateriaPrimaDoGrupo(5, *i);
        for (const Item* i : {&trigo, &ovo, &etiqueta})
            MateriaPrimaDaFamilia(77, *i);
        // 80 % composed over a standard 90 %.
        Rendimento(massa, 90, 80);

        // Order 801 sent wheat, eggs and salt on the 5th, wheat and labels on the 12th; a
        // cancelled remittance counts nothing. Closed on the 20th with 660 kg of pasta returned
        // (and 30 kg of unused wheat, which is no product of the order).
        Ordem(801, Dia(1), Dia(20), "P", 2, "B");
        Fechamento(801, Dia(20));
        Remessa(801, Nota(true, Dia(5), {{trigo, 500}, {ovo, 100}, {sal, 10}}));
        Remessa(801, Nota(true, Dia(12), {{trigo, 250}, {etiqueta, 50}}));
        Remessa(801, Nota(true, Dia(13), {{trigo, 999}}, "C"));
        Retorno(801, Nota(false, Dia(20), {{massa, 660, 1124}, {trigo, 30, 1902}}));
        // Order 802: a kit returned on the 21st, a material without yield: no K255 for it.
        Ordem(802, Dia(1), Dia(21), "P", 2, "B");
        Fechamento(802, Dia(21));
        Remessa(802, Nota(true, Dia(6), {{trigo, 40}}));
        Retorno(802, Nota(false, Dia(21), {{kit, 5, 1124}}));
        // Order 803 closed in December: not this month's production.
        Ordem(803, Dia(1), Variant(), "P", 2, "B");
        Fechamento(803, Dia(2, 12));
        Retorno(803, Nota(false, Dia(25), {{massa, 70, 1124}}));
    }

    struct Linha {
        const Item& item;
        double quantidade;
        int cfop = 5901;
    };
    // A note with the industrialiser, ICMS suspended: a remittance for industrialisation (CFOP
    // 5901), or its return, the product charged for (1124) and what was not applied (1902).
    std::int64_t Nota(bool saida, platform::DateTime dia, std::initializer_list<Linha> linhas,
                      const char* situacao = "A") {
        std::vector<erpdb::DocumentItemSpec> itens;
        for (const Linha& l : linhas)
            itens.push_back({.material = l.item.material,
                             .quantidade = l.quantidade,
                             .valorUnitario = 2,
                             .cfop = l.cfop,
                             .cstIcms = "050",
                             .aliquotaIcms = 0});
        return f.document({.empresa = empresa,
                           .saida = saida,
                           .participante = industrializadora,
                           .emissao = dia,
                           .situacaoNfe = situacao,
                           .itens = itens});
    }
};

// K250 per closing day and item; K255 per remittance day and raw material of the group and the
// family, brought to the pasta by its yield: 05/11 eggs 100 x 80 % = 80 and wheat 500 x 80 % =
// 400, 12/11 wheat 250 x 80 % = 200, together 680; the largest line (05/11 wheat) takes the
// 660 - 680 = -20 the lines exceed the returned pasta by, once, so that the lines of both days
// add up to 660 (80 + 380 + 200). Salt (not of the family), labels (type 06) and the cancelled
// remittance are left out; the kit is a material without yield and has no K255.
TEST(EfdLeiaute010BlocoK, ThirdPartyIndustrialisationOfThe2016Model) {
    Massas p;
    const ArquivoEFD a = GeraCodigo(p, "010");
    EXPECT_EQ(Linhas(a, {"K250", "K255"}),
              (Texto{"|K250|20112024|MASSA|660,000|", "|K255|05112024|OVO|80,000||",
                     "|K255|05112024|TRIGO|380,000||", "|K255|12112024|TRIGO|200,000||",
                     "|K250|21112024|" + p.kit.codigo + "|5,000|"}));
    const Texto itens = a.Valores("0200", "COD_ITEM");
    for (const std::string& i :
         {std::string("MASSA"), std::string("OVO"), std::string("TRIGO"), p.kit.codigo})
        EXPECT_TRUE(Contem(itens, i)) << i;
    EXPECT_FALSE(Contem(itens, "SAL"));
    EXPECT_FALSE(Contem(itens, "ETIQUETA"));
    // The later codes read the orders' production and returns as applied (their own model), of
    // which these orders have none.
    for (const char* codigo : {"011", "012", "013"}) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(Linhas(GeraCodigo(p, codigo), {"K250", "K255"}), Texto{});
    }
}

// Without a composed yield the standard one; a product without any yield has no K255 lines.
TEST(EfdLeiaute010BlocoK, YieldOfTheIndustrialisedProduct) {
    struct Caso {
        Variant padrao, composto;
        Texto k255;
    };
    const Caso casos[] = {
        // 05/11: eggs 90, wheat 450; 12/11: wheat 225; 765 in all, 105 over 660, taken from the
        // largest line: 90 + 345 + 225 = 660.
        {90,
         0,
         {"|K255|05112024|OVO|90,000||", "|K255|05112024|TRIGO|345,000||", "|K255|12112024|TRIGO|225,000||"}},
        {Variant(), Variant(), {}},
    };
    for (const Caso& c : casos) {
        Massas p;
        p.Rendimento(p.massa, c.padrao, c.composto);
        EXPECT_EQ(Linhas(GeraCodigo(p, "010"), {"K255"}), c.k255);
    }
}

// The input of the produced cut's technical sheet a consumed item stands in for: the hindquarter
// weighed for the forequarter, the second film requisitioned for the first (named as 0210 lists
// them: a product by its code, a material "M" and its number); a consumed item that stands in for
// nothing leaves it blank. 0200 lists the forequarter once, by its product code.
TEST(EfdLeiautes010BlocoK, SubstitutedInputOfTheTechnicalSheet) {
    Fabrica p;
    p.Chaves(2);
    p.Insere("OBRIX_PCP.GRUPO", {{"CODIGO_GRUPO", 10}, {"CODIGO_FAMILIA", 77}, {"DESCRICAO", "Carnes"}});
    const auto carne = p.Produto("CARNE", 10);
    const auto dianteiro = p.Produto("DIANT");
    const auto traseiro = p.Produto("TRAS");
    const auto filme = p.Material("Filme");
    const auto filmeLargo = p.Material("Filme largo");
    const auto bandeja = p.Material("Bandeja");
    p.MateriaPrimaDoGrupo(10, dianteiro);
    p.MateriaPrimaDoGrupo(10, traseiro);
    p.Substituto(carne, dianteiro, traseiro);
    p.Substituto(carne, filme, filmeLargo);
    p.Ordem(601, Dia(4), Dia(12));
    p.Insere("OBRIX_PCP.ORDEM_PRODUCAO",
             {{"ORDEM_PRODUCAO", 6011}, {"ID_TABELA_PCP", 601}, {"SEQUENCIAL_PRODUTO", carne.produto}});
    p.Lote(1, 601, carne, Dia(5), 100);
    p.Desossa(1, 6011, dianteiro, Dia(6), 60);
    p.Desossa(2, 6011, traseiro, Dia(7), 40);
    p.Requisicao(1, 601, bandeja, Dia(6), 3);
    p.Requisicao(2, 601, filmeLargo, Dia(8), 2);

    const std::string k230 = "|K230|04112024|12112024|2-601|CARNE|100,000|";
    // The forequarter is a product: the sheet's input and 0210 name it by its product code.
    const std::string insumoDianteiro = dianteiro.codigo;
    const auto consumo = [&](const std::string& dianteiroSubst, const std::string& filmeSubst) {
        return Texto{k230, "|K235|06112024|DIANT|60,000||",
                     "|K235|07112024|TRAS|40,000|" + dianteiroSubst + "|",
                     "|K235|06112024|" + bandeja.codigo + "|3,000||",
                     "|K235|08112024|" + filmeLargo.codigo + "|2,000|" + filmeSubst + "|"};
    };
    // From 2022 ("016" on) the file has no 0210 and the field is blank (guide 3.0.6, K235 field 05:
    // required where an input replaced one 0210 lists, blank only from 01/01/2022): the same lines.
    for (const char* codigo : {"016", "017", "018"}) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(Linhas(GeraCodigo(p, codigo), {"K230", "K235"}), consumo("", ""));
    }
    for (const char* codigo : {"010", "011", "012", "013", "014", "015"}) {
        SCOPED_TRACE(codigo);
        const ArquivoEFD a = GeraCodigo(p, codigo);
        EXPECT_EQ(Linhas(a, {"K230", "K235"}), consumo(insumoDianteiro, filme.codigo));
        // Each substituted input is a component of the cut's 0210 lines.
        const Texto componentes = a.Valores("0210", "COD_ITEM_COMP");
        EXPECT_TRUE(Contem(componentes, insumoDianteiro));
        EXPECT_TRUE(Contem(componentes, filme.codigo));
        const Texto itens = a.Valores("0200", "COD_ITEM");
        EXPECT_TRUE(Contem(itens, dianteiro.codigo));
        EXPECT_FALSE(Contem(itens, "M" + std::to_string(dianteiro.material)));
    }
}

} // namespace
