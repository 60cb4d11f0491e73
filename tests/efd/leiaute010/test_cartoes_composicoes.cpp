// What the layouts "010" to "015" share with "014" and "015": the card sales in 1600 per operator,
// split into the sales by credit card and by debit card, and the compositions of the produced
// items in 0210 under their 0200 when the period writes the complete block K. "016" has neither
// register.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "blocks_k/fabrica.h"
#include "efd/layouts/blocos.h"
#include "efd_fixture.h"
#include "mes_de_teste.h"

namespace {

using namespace efdtest;
using platform::DateTime;

ArquivoEFD GeraCodigo(platform::db::Connection& c, const std::string& leiaute, int empresa,
                      long long apuracao, int ano) {
    TempDir dir;
    Gera(c, Opcoes(empresa, apuracao, (dir / "efd.txt").string(), ano, 11), efd::PerfilEFD(leiaute));
    ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", leiaute);
    EXPECT_EQ(VerificaArquivoEFD(a, leiaute), std::vector<std::string>{});
    return a;
}

// The month of the shared fixture: a card sale of 150.00 without the card's mark (a credit
// sale), one of 40.00 by debit card and one of 99.00 by credit card on a cancelled coupon, all of
// the same operator. By hand: credit 150.00, debit 40.00.
TEST(EfdCartoes1600, EachCodeWith1600SplitsTheCardSalesIntoCreditAndDebit) {
    erpdb::Fixture f;
    const int empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110042490114"});
    const auto apuracao = f.assessment({.empresa = empresa, .ano = 2019, .mes = 11});
    const std::string operadora = std::to_string(EscreveMesDeTeste(f, empresa, 2019).operadora);
    platform::db::Params p;
    p.set("e", empresa);
    p.set("o", operadora);
    p.set("d", DateTime::fromCivil(2019, 11, 20));
    f.connection().execute(
        "INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, NUMERO_CUPOM, DATA, VALOR, "
        "SITUACAO) VALUES (2, :e, '2', :d, 40, 'A')",
        p);
    f.connection().execute(
        "INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, NUMERO_CUPOM, DATA, VALOR, "
        "SITUACAO) VALUES (3, :e, '3', :d, 99, 'C')",
        p);
    f.connection().execute(
        "INSERT INTO OBRIX_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
        "CARTAO_OPERADORA, CARTAO_TARIFA, VALOR, CARTAO_TIPO) VALUES (2, 2, :o, 0.48, 40, 'D')",
        p);
    f.connection().execute(
        "INSERT INTO OBRIX_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
        "CARTAO_OPERADORA, CARTAO_TARIFA, VALOR, CARTAO_TIPO) VALUES (3, 3, :o, 2.48, 99, 'C')",
        p);

    struct Caso {
        const char* leiaute;
        std::vector<std::vector<std::string>> linhas1600;
        const char* indCart;
    };
    const std::vector<std::vector<std::string>> credito150debito40 = {{"1600", operadora, "150,00", "40,00"}};
    const Caso casos[] = {
        {"010", credito150debito40, "S"},
        {"011", credito150debito40, "S"},
        {"012", credito150debito40, "S"},
        {"013", credito150debito40, "S"},
        {"014", credito150debito40, "S"},
        {"015", credito150debito40, "S"},
        {"016", {}, "N"}, // 1601 in its place, which the company does not keep
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.leiaute);
        const ArquivoEFD a = GeraCodigo(f.connection(), c.leiaute, empresa, apuracao, 2019);
        std::vector<std::vector<std::string>> linhas;
        for (const auto& l : a.Registros("1600"))
            linhas.push_back(l.Campos);
        EXPECT_EQ(linhas, c.linhas1600);
        EXPECT_EQ(a.Registros("1010").at(0).Campo("IND_CART"), c.indCart);
        // The operator is a participant of 0150 exactly when 1600 names it.
        const auto participantes = a.Valores("0150", "COD_PART");
        EXPECT_EQ(std::count(participantes.begin(), participantes.end(), operadora),
                  c.linhas1600.empty() ? 0 : 1);
    }
}

// Over the demo month with the complete block K: a product of type 04 with a technical sheet of
// two materials has its two 0210 lines right under its 0200 in "014" and "015", and each material
// is listed in 0200; "016" has no 0210 (its table ends the register with 2021).
TEST(EfdCartoes1600, TheCompositionsOf014And015AreWrittenUnderTheirProducts) {
    MesDemo demo;
    demo.c->execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_K = 1, BLOCO_K_COMPLETO = 0");
    std::string composto;
    for (const auto& l : GeraCodigo(*demo.c, "015", demo.empresa, demo.apuracao, 2024).Registros("0200"))
        if (l.Campo("TIPO_ITEM") == "04" && l.Campo("COD_ITEM")[0] != 'M' &&
            SemFicha(*demo.c, l.Campo("COD_ITEM")))
            composto = l.Campo("COD_ITEM");
    ASSERT_FALSE(composto.empty());
    FichaDePrimeiroEUltimoMaterial(*demo.c, composto);
    // The components named as 0200 names them (a material of type "P" by its product).
    const std::string primeiro = ItemDoMaterial(*demo.c, "MIN");
    const std::string ultimo = ItemDoMaterial(*demo.c, "MAX");
    for (const char* leiaute : {"014", "015", "016"}) {
        SCOPED_TRACE(leiaute);
        const ArquivoEFD a = GeraCodigo(*demo.c, leiaute, demo.empresa, demo.apuracao, 2024);
        const auto itens = a.Valores("0200", "COD_ITEM");
        const std::set<std::string> listados(itens.begin(), itens.end());
        if (std::string(leiaute) == "016") {
            EXPECT_TRUE(a.Registros("0210").empty());
            continue;
        }
        const auto texto = a.Texto();
        const auto linha0200 = std::find_if(texto.begin(), texto.end(), [&](const std::string& l) {
            return l.rfind("|0200|" + composto + "|", 0) == 0;
        });
        ASSERT_NE(linha0200, texto.end());
        ASSERT_LT(std::distance(texto.begin(), linha0200) + 2, std::distance(texto.begin(), texto.end()));
        const auto componente = [](const std::string& linha) {
            return linha.rfind("|0210|", 0) == 0 ? linha.substr(6, linha.find('|', 6) - 6) : std::string();
        };
        // Its two lines alone (the demo's own sheets give their products theirs), but for the
        // product itself when it is one of the two: no component is its own product (guide 3.0.6,
        // 0210 field 02, validation b).
        std::set<std::string> esperados{primeiro, ultimo};
        esperados.erase(composto);
        std::set<std::string> doProduto;
        for (auto l = linha0200 + 1; l != texto.end() && l->rfind("|0210|", 0) == 0; ++l)
            doProduto.insert(componente(*l));
        EXPECT_EQ(doProduto, esperados);
        for (const auto& comp : a.Valores("0210", "COD_ITEM_COMP"))
            EXPECT_EQ(listados.count(comp), 1u) << comp;
    }
}

} // namespace
