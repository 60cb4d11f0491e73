// Layout "010" (2016) over small fixtures: its file against its register table and block 9, the
// establishment (the run company and its group's other code), the card sales in 1600
// under the participant 0150 lists, and block K in its 2016 model over the demo month (no K010;
// K200 alone, or with the production and the 0210 compositions when the period asks for the
// complete block).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "blocks_k/fabrica.h"
#include "efd/layouts/blocos_010_013.h"
#include "efd_fixture.h"
#include "mes_de_teste.h"

namespace {

using namespace efdtest;
using platform::DateTime;

const char* const kCnpj = "11222333000181";
const char* const kInscricao = "110042490114";

std::set<std::string> Registros(const ArquivoEFD& a) {
    std::set<std::string> v;
    for (const auto& l : a.Linhas)
        v.insert(l.Reg());
    return v;
}

ArquivoEFD Gera010(platform::db::Connection& c, int empresa, long long apuracao, int ano, int mes) {
    TempDir dir;
    Gera(c, Opcoes(empresa, apuracao, (dir / "efd.txt").string(), ano, mes), efd::Perfil010());
    ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", "010");
    EXPECT_EQ(VerificaArquivoEFD(a, "010"), std::vector<std::string>{});
    // Block 9 names only registers of the "010" table.
    for (const auto& l : a.Registros("9900"))
        EXPECT_NE(efd::TLeiaute::DoCodigo("010").Registro(l.Campo("REG_BLC")), nullptr) << l.Campo("REG_BLC");
    return a;
}

// A month of November 2016: an incoming model-01 note with its items, an own NF-e (C100 and C190
// only), card sales of the point of sale, and a document of the establishment's other company
// code, which the "010" file, as the "018" run, reads (one file holds the whole establishment).
TEST(EfdLeiaute010, FixtureMonthOfOneEstablishment) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Ltda", .cnpj = kCnpj, .inscricaoEstadual = kInscricao});
    const int b = f.company({.razaoSocial = "Alfa Ltda", .cnpj = kCnpj, .inscricaoEstadual = kInscricao});
    const auto apuracao = f.assessment({.empresa = a, .ano = 2016, .mes = 11});
    const MesDeTeste m = EscreveMesDeTeste(f, a, 2016);
    f.document({.empresa = b,
                .participante = m.cliente,
                .emissao = DateTime::fromCivil(2016, 11, 9),
                .itens = {{.material = m.material,
                           .quantidade = 1,
                           .valorUnitario = 99,
                           .cfop = 6102,
                           .aliquotaIcms = 12}}});

    const ArquivoEFD arq = Gera010(f.connection(), a, apuracao, 2016, 11);
    EXPECT_EQ(arq.Linhas.front().Campo("COD_VER"), "010");
    EXPECT_EQ(arq.Linhas.front().Campo("DT_INI"), "01112016");
    // The run company's two documents and the other code's NF-e; the own NF-e without C170.
    EXPECT_EQ(arq.Valores("C100", "VL_DOC"), (std::vector<std::string>{"50,00", "60,00", "99,00"}));
    EXPECT_EQ(arq.Registros("C170").size(), 1u);
    EXPECT_EQ(arq.Registros("C190").size(), 3u);
    // The card sales per operator, under the participant id 0150 lists.
    const std::string idOperadora = std::to_string(m.operadora);
    const auto texto = arq.Texto();
    EXPECT_NE(std::find(texto.begin(), texto.end(), "|1600|" + idOperadora + "|150,00|0,00|"), texto.end());
    EXPECT_EQ(arq.Valores("1600", "COD_PART"), std::vector<std::string>{idOperadora});
    const auto participantes = arq.Valores("0150", "COD_PART");
    EXPECT_NE(std::find(participantes.begin(), participantes.end(), idOperadora), participantes.end());
    EXPECT_EQ(arq.Valores("1010", "IND_CART"), std::vector<std::string>{"S"});
    // Block K off: its frame only.
    EXPECT_EQ(arq.Valores("K001", "IND_MOV"), std::vector<std::string>{"1"});
    const auto regs = Registros(arq);
    for (const char* ausente : {"0002", "1601", "C191", "K010", "K100"})
        EXPECT_EQ(regs.count(ausente), 0u) << ausente;

    // The "018" run of the same month reads both codes of the establishment.
    TempDir dir;
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string(), 2016, 11), efd::Perfil018());
    EXPECT_EQ(LeArquivoEFD(dir / "efd.txt", "018").Registros("C100").size(), 3u);
}

// Block K of "010" over the demo month: with BLOCO_K_COMPLETO 0 the balances and the production
// (K220 to K255) and the compositions of the products 0200 lists (0210); with any other value
// the balances alone. No K010, nothing of the later models (K260 ...), and block 0 lists every
// item the block names.
TEST(EfdLeiaute010, BlockKOfThe2016Model) {
    MesDemo demo;
    const std::set<std::string> permitidos = {"K001", "K100", "K200", "K220", "K230",
                                              "K235", "K250", "K255", "K990"};
    // A product of type 04 with a technical sheet of two materials, for 0210.
    std::string composto;
    for (int completo : {1, 0}) {
        SCOPED_TRACE(completo);
        platform::db::Params p;
        p.set("c", completo);
        demo.c->execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_K = 1, BLOCO_K_COMPLETO = :c", p);
        const ArquivoEFD arq = Gera010(*demo.c, demo.empresa, demo.apuracao, 2024, 11);
        std::set<std::string> k;
        for (const auto& reg : Registros(arq))
            if (reg[0] == 'K') k.insert(reg);
        for (const auto& reg : k)
            EXPECT_EQ(permitidos.count(reg), 1u) << reg;
        const auto itens = arq.Valores("0200", "COD_ITEM");
        const std::set<std::string> listados(itens.begin(), itens.end());
        if (completo == 0) {
            for (const char* reg : {"K200", "K220", "K250", "K255"})
                EXPECT_EQ(k.count(reg), 1u) << reg;
            // The composition under its product, each material listed in 0200 with its unit.
            const auto texto = arq.Texto();
            const auto linha0200 = std::find_if(texto.begin(), texto.end(), [&](const std::string& l) {
                return l.rfind("|0200|" + composto + "|", 0) == 0;
            });
            ASSERT_NE(linha0200, texto.end());
            // Its components named as 0200 names them (a material of type "P" by its product).
            const std::set<std::string> esperados = {"|0210|" + ItemDoMaterial(*demo.c, "MIN") + "|",
                                                     "|0210|" + ItemDoMaterial(*demo.c, "MAX") + "|"};
            for (int i : {1, 2})
                EXPECT_EQ(esperados.count(linha0200[i].substr(0, linha0200[i].find('|', 6) + 1)), 1u)
                    << linha0200[i];
            // Its two lines alone (the demo's own sheets give their products theirs).
            std::size_t doProduto = 0;
            for (auto l = linha0200 + 1; l != texto.end() && l->rfind("|0210|", 0) == 0; ++l)
                ++doProduto;
            EXPECT_EQ(doProduto, 2u);
            for (const auto& comp : arq.Valores("0210", "COD_ITEM_COMP"))
                EXPECT_EQ(listados.count(comp), 1u) << comp;
        } else {
            EXPECT_EQ(k, (std::set<std::string>{"K001", "K100", "K200", "K990"}));
            EXPECT_TRUE(arq.Registros("0210").empty());
            for (const auto& l : arq.Registros("0200"))
                if (l.Campo("TIPO_ITEM") == "04" && l.Campo("COD_ITEM")[0] != 'M' &&
                    SemFicha(*demo.c, l.Campo("COD_ITEM")))
                    composto = l.Campo("COD_ITEM");
            ASSERT_FALSE(composto.empty());
            FichaDePrimeiroEUltimoMaterial(*demo.c, composto);
        }
        for (const char* reg : {"K200", "K230", "K235", "K250", "K255"})
            for (const auto& item : arq.Valores(reg, "COD_ITEM"))
                EXPECT_EQ(listados.count(item), 1u) << reg << " " << item;
    }
}

// Two equal item lines of one incoming note with the rate differential give two C197 lines (the
// statement's parts are never merged as a set), in the layouts that read 017/C197 and in "018".
TEST(EfdLeiaute010, TwoEqualItemsGiveTwoAdjustmentLines) {
    for (const char* leiaute : {"010", "013", "018"}) {
        SCOPED_TRACE(leiaute);
        erpdb::Fixture f;
        const int a =
            f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = kInscricao, .gerarRegistroC197 = 1});
        const auto apuracao = f.assessment({.empresa = a, .ano = 2019, .mes = 11});
        f.participant({.nome = "Contador de Teste",
                       .tipo = "F",
                       .cpfCnpj = "12345678909",
                       .email = "contador@escritorio.com.br"});
        const auto fornecedor = f.participant({.nome = "Fornecedor Ltda"});
        const auto material = f.item({.nome = "Parafuso"});
        const erpdb::DocumentItemSpec item{
            .material = material, .cfop = 1556, .diferencialAliquota = 6, .codigoAjusteDifal = "SP90090104"};
        f.document({.empresa = a,
                    .saida = false,
                    .participante = fornecedor,
                    .modelo = "01",
                    .emissao = DateTime::fromCivil(2019, 11, 5),
                    .observacoesLivro = {"Uso e consumo"},
                    .itens = {item, item}});
        TempDir dir;
        Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string(), 2019, 11),
             efd::PerfilEFD(leiaute));
        const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt", leiaute);
        EXPECT_EQ(VerificaArquivoEFD(arq, leiaute), std::vector<std::string>{});
        EXPECT_EQ(arq.Valores("C197", "VL_ICMS"), (std::vector<std::string>{"6,00", "6,00"}));
    }
}

// An outgoing CT-e of the establishment's other company code, whose postal code names no city,
// keeps its D100 line (the company's city is read by an outer join; only the run company's own
// postal code refuses a run).
TEST(EfdLeiaute010, AnOutgoingTransportDocumentIsWrittenWhateverItsCompanysPostalCode) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Ltda", .cnpj = kCnpj, .inscricaoEstadual = kInscricao});
    const int b = f.company({.razaoSocial = "Alfa Ltda", .cnpj = kCnpj, .inscricaoEstadual = kInscricao});
    const auto apuracao = f.assessment({.empresa = a, .ano = 2019, .mes = 11});
    EscreveMesDeTeste(f, a, 2019);
    const auto tomador = f.participant({.nome = "Tomador Ltda", .uf = "MG"});
    f.document({.empresa = b,
                .participante = tomador,
                .modelo = "57",
                .emissao = DateTime::fromCivil(2019, 11, 6),
                .itens = {{.quantidade = 1, .valorUnitario = 250, .cfop = 6353, .aliquotaIcms = 12}}});
    f.connection().execute("UPDATE OBRIX_FIS.EMPRESA SET CEP = '99999-999' WHERE CODIGO_EMPRESA = " +
                           std::to_string(b));
    TempDir dir;
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string(), 2019, 11), efd::Perfil018());
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt", "018");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    EXPECT_EQ(arq.Valores("D100", "VL_DOC"), std::vector<std::string>{"250,00"});
}

} // namespace
