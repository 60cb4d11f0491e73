// The CIAP of every view-based code ("005" to "018"), one month of each code's year over one small
// fixture: the exits of G125 as the guide of each year gives them (Guia Prático 2.0.9 to 3.1.8,
// G125 field 04 items 1.5 and 1.6, fields 05 to 08 item 4), the documents G130 and G140 name, and
// the exports of G110's sales ratio (field 06).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "efd_fixture.h"
#include "erpdb/demo.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using platform::Variant;

struct Codigo {
    std::string leiaute, guia;
    int ano, mes;
};
// Each code in a month of its own period, with the guide in force for it.
const Codigo kCodigos[] = {
    {"005", "2.0.9", 2012, 5},   {"006", "2.0.10", 2012, 11}, {"007", "2.0.13", 2013, 11},
    {"008", "2.0.15", 2014, 11}, {"009", "2.0.17", 2015, 11}, {"010", "2.0.19", 2016, 11},
    {"011", "2.0.20", 2017, 11}, {"012", "2.0.22", 2018, 11}, {"013", "3.0.3", 2019, 11},
    {"014", "3.0.6", 2020, 11},  {"015", "3.0.8", 2021, 11},  {"016", "3.1.2", 2022, 11},
    {"017", "3.1.6", 2023, 11},  {"018", "3.1.8", 2024, 11}};

// The lines of some registers as text, in file order.
std::vector<std::string> Linhas(const ArquivoEFD& a, std::initializer_list<const char*> regs) {
    std::vector<std::string> v;
    for (const auto& l : a.Linhas)
        for (const char* r : regs)
            if (l.Reg() == r) {
                std::string t = "|";
                for (const auto& c : l.Campos)
                    t += c + "|";
                v.push_back(t);
            }
    return v;
}

std::string Ddmmaaaa(DateTime d) {
    return platform::formatDate(d, "DDMMYYYY");
}

std::string Valor(platform::db::Connection& c, const std::string& sql, const platform::db::Params& p) {
    auto cur = c.openCursor(sql, p);
    return cur.next() ? cur.value(0).asString() : std::string();
}

// Four assets of the month, each at 18,00 an installment of 864,00: IMB-48 at its forty-eighth and
// last installment, still held; IMB-10 at its tenth; IMB-VD sold in the month (an own NF-e, CFOP
// 5551, outside the ICMS as the sale of an asset held for years); IMB-OT written off on the 20th
// with no document. The month's sales: a taxed sale, an export (CFOP 7101) and an exempt sale.
// - "BA" at the last installment beside its "SI", and "AT" (the document's operation) or "OT" (no
//   document) at a write-off beside its "SI": never "BA" and an exit together;
// - the exit lines leave fields 05 to 10 empty;
// - G130/G140 under "AT" name the sale of the asset (own issue, the purchaser), nothing under
//   "BA" and "OT";
// - VL_TRIB_EXP the taxed sale's value and the export's, VL_TOTAL every sale, both by plain SQL.
TEST(EfdCiapDoAno, ExitsDocumentsAndExportsOfEveryCode) {
    for (const Codigo& k : kCodigos) {
        SCOPED_TRACE(k.leiaute + " (guia " + k.guia + ")");
        erpdb::Fixture f;
        auto& con = f.connection();
        const int empresa =
            f.company({.razaoSocial = "Alfa Máquinas Ltda", .inscricaoEstadual = "110.042.490.114"});
        Contador(f);
        const auto apuracao = f.assessment({.empresa = empresa, .ano = k.ano, .mes = k.mes});
        const auto dia = [&](int d) { return DateTime::fromCivil(k.ano, k.mes, d); };
        const auto cliente =
            f.participant({.nome = "Comércio Beta Ltda", .inscricaoEstadual = "206.013.570.117"});
        const auto exterior =
            f.participant({.nome = "Gamma Trading LLC", .tipo = "E", .uf = "EX", .codigoPais = "2496"});
        const auto torno = f.item({.nome = "Torno mecânico", .tipoEfd = "08"});
        const auto peca = f.item({.nome = "Peça usinada", .tipoEfd = "04"});
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .emissao = dia(5),
                    .itens = {{.material = peca, .quantidade = 10, .valorUnitario = 100, .cfop = 5101}}});
        f.document({.empresa = empresa,
                    .participante = exterior,
                    .emissao = dia(6),
                    .itens = {{.material = peca,
                               .quantidade = 5,
                               .valorUnitario = 100,
                               .cfop = 7101,
                               .cstIcms = "041",
                               .aliquotaIcms = 0}}});
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .emissao = dia(7),
                    .itens = {{.material = peca,
                               .quantidade = 2,
                               .valorUnitario = 100,
                               .cfop = 5102,
                               .cstIcms = "040",
                               .aliquotaIcms = 0}}});
        const auto venda = f.document({.empresa = empresa,
                                       .participante = cliente,
                                       .documento = "900",
                                       .emissao = dia(12),
                                       .itens = {{.material = torno,
                                                  .valorUnitario = 2500,
                                                  .cfop = 5551,
                                                  .cstIcms = "041",
                                                  .aliquotaIcms = 0}}});
        platform::db::Params p;
        p.set("e", empresa);
        p.set("d", dia(28));
        p.set("aquisicao", DateTime::fromCivil(k.ano - 4, 12, 10));
        p.set("venda", venda);
        const std::string itemVenda = Valor(con,
                                            "SELECT MAX(SEQUENCIAL_ITEM_SAIDA) FROM "
                                            "OBRIX_FIS.V_NOTA_SAIDA_ICMS WHERE ID_NOTA_FISCAL = :venda",
                                            p);
        ASSERT_FALSE(itemVenda.empty());
        struct Bem {
            int id;
            const char* codigo;
            int parcela;
            int baixa; // day of the write-off, 0 none
            bool vendido;
        };
        for (const Bem& b : {Bem{1, "IMB-48", 48, 0, false}, Bem{2, "IMB-10", 10, 0, false},
                             Bem{3, "IMB-VD", 30, 12, true}, Bem{4, "IMB-OT", 20, 20, false}}) {
            p.set("id", b.id);
            p.set("codigo", b.codigo);
            p.set("parcela", b.parcela);
            p.set("baixa", b.baixa ? Variant(dia(b.baixa)) : Variant());
            p.set("saida", b.vendido ? Variant(std::stoll(itemVenda)) : Variant());
            con.execute(
                "INSERT INTO OBRIX_FIS.BEM (ID_BEM, CODIGO_EMPRESA, CODIGO_BEM, DESCRICAO, DATA_AQUISICAO, "
                "DATA_BAIXA, VALOR, SEQUENCIAL_ITEM_SAIDA) VALUES (:id, :e, :codigo, 'Torno', :aquisicao, "
                ":baixa, 4800, :saida)",
                p);
            con.execute(
                "INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA, "
                "NUMERO_PARCELA, VALOR, VALOR_ORIGINAL_CIAP, ATIVO) VALUES (:id, :id, :d, :parcela, 18, 864, "
                "1)",
                p);
        }

        TempDir dir;
        const auto caminho = dir / "efd.txt";
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, caminho.string(), k.ano, k.mes);
        o.Empresas = {empresa};
        Gera(con, o, efd::PerfilEFD(k.leiaute));
        const ArquivoEFD a = LeArquivoEFD(caminho, k.leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, k.leiaute), std::vector<std::string>{});

        const std::string inicio = Ddmmaaaa(DateTime::fromCivil(k.ano, k.mes, 1));
        const std::string fim = Ddmmaaaa(dia(28));
        const auto si = [&](const char* bem, const char* parcela) {
            return std::string("|G125|") + bem + "|" + inicio + "|SI|864,00|0,00|0,00|0,00|" + parcela +
                   "|18,00|";
        };
        const auto saida = [&](const char* bem, const std::string& data, const char* tipo) {
            return std::string("|G125|") + bem + "|" + data + "|" + tipo + "|||||||";
        };
        const std::vector<std::string> g125 = {si("IMB-10", "010"),
                                               si("IMB-48", "048"),
                                               saida("IMB-48", fim, "BA"),
                                               si("IMB-OT", "020"),
                                               saida("IMB-OT", Ddmmaaaa(dia(20)), "OT"),
                                               si("IMB-VD", "030"),
                                               saida("IMB-VD", Ddmmaaaa(dia(12)), "AT")};
        EXPECT_EQ(Linhas(a, {"G125"}), g125);

        // Under "AT" alone: the sale of the asset, own issue, the purchaser as participant.
        const auto g130 = a.Registros("G130");
        ASSERT_EQ(g130.size(), 1u);
        EXPECT_EQ(g130[0].Campo("IND_EMIT"), "0");
        EXPECT_EQ(g130[0].Campo("COD_PART"), std::to_string(cliente));
        EXPECT_EQ(g130[0].Campo("NUM_DOC"), "900");
        EXPECT_EQ(g130[0].Campo("DT_DOC"), Ddmmaaaa(dia(12)));
        EXPECT_EQ(
            g130[0].Campo("CHV_NFE_CTE"),
            Valor(con, "SELECT CHAVE_ACESSO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :venda", p));
        const auto g140 = a.Registros("G140");
        ASSERT_EQ(g140.size(), 1u);
        EXPECT_EQ(g140[0].Campo("COD_ITEM"), "M" + std::to_string(torno));
        // The item and the purchaser are in block 0.
        const auto itens = a.Valores("0200", "COD_ITEM");
        EXPECT_NE(std::find(itens.begin(), itens.end(), "M" + std::to_string(torno)), itens.end());
        const auto participantes = a.Valores("0150", "COD_PART");
        EXPECT_NE(std::find(participantes.begin(), participantes.end(), std::to_string(cliente)),
                  participantes.end());

        // The sales ratio by plain SQL over the month's sales: the taxed value of what is not an
        // export, the whole value of the export; every sale's value.
        p.set("ini", DateTime::fromCivil(k.ano, k.mes, 1));
        p.set("fim", platform::lastDayOfMonth(DateTime::fromCivil(k.ano, k.mes, 1)));
        const std::string tributadas =
            Valor(con,
                  "SELECT REPLACE(TO_CHAR(SUM(I.VALOR_CONTABIL), 'FM999999990.00'), '.', ',') "
                  "FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N ON "
                  "N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE N.CODIGO_EMPRESA = :e AND "
                  "N.TIPO_DOCUMENTO = 1 AND I.VALOR_ICMS > 0 AND I.CFOP < 7000",
                  p);
        const std::string exportacoes =
            Valor(con,
                  "SELECT SUM(N.VALOR_TOTAL) FROM OBRIX_NFE.NOTA_FISCAL N WHERE "
                  "N.CODIGO_EMPRESA = :e AND N.TIPO_DOCUMENTO = 1 AND EXISTS (SELECT 1 "
                  "FROM OBRIX_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
                  "AND I.CFOP BETWEEN 7000 AND 7999)",
                  p);
        const std::string total =
            Valor(con,
                  "SELECT REPLACE(TO_CHAR(SUM(N.VALOR_TOTAL), 'FM999999990.00'), '.', ',') "
                  "FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.CODIGO_EMPRESA = :e AND "
                  "N.TIPO_DOCUMENTO = 1 AND N.COD_SIT = '00'",
                  p);
        EXPECT_EQ(tributadas, "1000,00");
        EXPECT_EQ(exportacoes, "500");
        EXPECT_EQ(total, "4200,00");
        EXPECT_EQ(a.Valores("G110", "VL_TRIB_EXP"), std::vector<std::string>{"1500,00"});
        EXPECT_EQ(a.Valores("G110", "VL_TOTAL"), std::vector<std::string>{total});
        EXPECT_EQ(a.Valores("G110", "IND_PER_SAI"), std::vector<std::string>{"0,3571"});
        // Four installments of 18,00 appropriated at 1500/4200.
        EXPECT_EQ(a.Valores("G110", "SOM_PARC"), std::vector<std::string>{"72,00"});
        EXPECT_EQ(a.Valores("G110", "ICMS_APROP"), std::vector<std::string>{"25,71"});
    }
}

// G110's sales ratio sums the operations' value of every register of exits (guides 2.0.7 to 3.1.8,
// G110 field 06 "o somatório do valor das operações e/ou prestações tributadas pelo ICMS ...",
// field 07 "o valor total das operações e/ou prestações"), in the first generation's "004" and in
// every view-based code. The month's sales: a taxed sale of 1.000,00 with 10 % IPI (an operation
// of 1.100,00 on an ICMS base of 1.000,00), an exempt sale of 200,00 and, from 2015, a CF-e SAT
// receipt of 50,00 (C800). By hand: VL_TRIB_EXP 1.100,00 (+ 50,00), VL_TOTAL 1.300,00 (+ 50,00);
// plain SQL gives the same from the items' accounting value and the documents' totals.
TEST(EfdCiapDoAno, TheSalesRatioSumsTheOperationsValueOfEveryRegisterOfExits) {
    struct Caso {
        std::string leiaute;
        int ano;
        bool cupom;
        const char *tributado, *total, *indice;
    };
    std::vector<Caso> casos = {{"004", 2011, false, "1100,00", "1300,00", "0,8462"}};
    for (const Codigo& k : kCodigos)
        casos.push_back(k.ano >= 2015 ? Caso{k.leiaute, k.ano, true, "1150,00", "1350,00", "0,8519"}
                                      : Caso{k.leiaute, k.ano, false, "1100,00", "1300,00", "0,8462"});
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.leiaute);
        erpdb::Fixture f;
        auto& con = f.connection();
        const int empresa =
            f.company({.razaoSocial = "Alfa Máquinas Ltda", .inscricaoEstadual = "110.042.490.114"});
        Contador(f);
        const bool primeira = k.leiaute == "004";
        const auto apuracao =
            f.assessment({.empresa = empresa, .ano = k.ano, .mes = 11, .fechada = primeira});
        const auto dia = [&](int d) { return DateTime::fromCivil(k.ano, 11, d, 10, 0); };
        const auto cliente =
            f.participant({.nome = "Comércio Beta Ltda", .inscricaoEstadual = "206.013.570.117"});
        const auto peca = f.item({.nome = "Peça usinada", .tipoEfd = "04"});
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .emissao = dia(5),
                    .itens = {{.material = peca,
                               .quantidade = 10,
                               .valorUnitario = 100,
                               .cfop = 5101,
                               .cstIpi = "50",
                               .aliquotaIpi = 10}}});
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .emissao = dia(7),
                    .itens = {{.material = peca,
                               .quantidade = 2,
                               .valorUnitario = 100,
                               .cfop = 5102,
                               .cstIcms = "040",
                               .aliquotaIcms = 0}}});
        platform::db::Params p;
        p.set("e", empresa);
        if (k.cupom) {
            const auto nf = f.document({.empresa = empresa,
                                        .modelo = "59",
                                        .documento = "99",
                                        .emissao = dia(9),
                                        .itens = {{.material = peca, .valorUnitario = 50, .cfop = 5102}}});
            p.set("nf", nf);
            con.execute("INSERT INTO OBRIX_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, "
                        "SAT_NUMERO_SERIE_EQUIPAMENTO) VALUES (1, :e, '001', '900001234')",
                        p);
            con.execute(
                "INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV) VALUES (1, :e, 1)",
                p);
            con.execute("UPDATE OBRIX_MAT.NOTA_SAIDA SET ID_CUPOM = 1 WHERE ID_NOTA_FISCAL = :nf", p);
        }
        p.set("d", dia(3));
        p.set("aquisicao", DateTime::fromCivil(k.ano - 2, 12, 10));
        con.execute(
            "INSERT INTO OBRIX_FIS.BEM (ID_BEM, CODIGO_EMPRESA, CODIGO_BEM, DESCRICAO, DATA_AQUISICAO, "
            "VALOR) VALUES (1, :e, 'IMB-20', 'Torno', :aquisicao, 4800)",
            p);
        con.execute(
            "INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA, "
            "NUMERO_PARCELA, VALOR, VALOR_ORIGINAL_CIAP, ATIVO) VALUES (1, 1, :d, 20, 18, 864, 1)",
            p);
        if (primeira) erpdb::demoEfdPrimeiraGeracao(con, k.ano, 11);

        TempDir dir;
        const auto caminho = dir / "efd.txt";
        efd::TOpcoesEFD o = Opcoes(empresa, primeira ? 0 : apuracao, caminho.string(), k.ano, 11);
        o.Empresas = {empresa};
        Gera(con, o, efd::PerfilEFD(k.leiaute));
        const ArquivoEFD a = LeArquivoEFD(caminho, k.leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, k.leiaute), std::vector<std::string>{});
        EXPECT_EQ(a.Registros("C800").size(), k.cupom ? 1u : 0u);

        const std::string tributado = Valor(
            con,
            "SELECT REPLACE(TO_CHAR(SUM(I.VALOR_CONTABIL), 'FM999999990.00'), '.', ',') "
            "FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
            "I.ID_NOTA_FISCAL WHERE N.CODIGO_EMPRESA = :e AND N.TIPO_DOCUMENTO = 1 AND I.VALOR_ICMS > 0",
            p);
        const std::string total =
            Valor(con,
                  "SELECT REPLACE(TO_CHAR(SUM(N.VALOR_TOTAL), 'FM999999990.00'), '.', ',') "
                  "FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.CODIGO_EMPRESA = :e AND "
                  "N.TIPO_DOCUMENTO = 1",
                  p);
        EXPECT_EQ(tributado, k.tributado);
        EXPECT_EQ(total, k.total);
        ASSERT_EQ(a.Registros("G110").size(), 1u);
        const LinhaEFD g110 = a.Registros("G110")[0];
        EXPECT_EQ(g110.Campo("VL_TRIB_EXP"), k.tributado);
        EXPECT_EQ(g110.Campo("VL_TOTAL"), k.total);
        EXPECT_EQ(g110.Campo("IND_PER_SAI"), k.indice);
        EXPECT_EQ(g110.Campo("SOM_PARC"), "18,00");
    }
}

} // namespace
