// Fields whose rule changed between the years, each written by the rule of the code's own year
// (Guia Prático of the version in force for the period): D100 IND_FRT (C100's freight codes from
// 01/07/2012, guide 2.0.10 on, field 17; the earlier table in 2.0.0 to 2.0.9), C170 IND_MOV (the
// item's own physical movement, field 09 of every guide), C170 ALIQ_PIS and ALIQ_COFINS (two
// decimals up to 2011, guides 2.0.0 to 2.0.5, fields 27 and 33; four from January 2012), C170
// COD_NAT (the nature 0400 lists: guide 0400 field 02, "deve existir em pelo menos um registro dos
// demais blocos"), and E310's credits by entries with a customer's return of a DIFAL sale (guide
// 3.1.8, E310 of 2017 fields 06, 08, 16 and 18; the table of 2016, fields 07, 08 and 10).
// One small month per code, in that code's year: a supplier's purchase of oil for industrialisation
// (its items stated moved, one item never stated), a simple billing for a future delivery (stated
// not moved) and four incoming CT-e, one per stored freight mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "platform/db/params.h"
#include "venda_difal.h"

namespace {

using namespace efdtest;
using platform::DateTime;

struct Periodo {
    std::string codigo;
    int ano, mes;
};
bool PrimeiraGeracao(const std::string& codigo) {
    return codigo <= "004";
}

// The stored freight modes of the four CT-e (NF-e's modFrete: 0 issuer, 1 addressee, 2 third
// parties, 9 none), by their numbers.
const std::map<std::string, int> kModoDoCte = {{"5001", 0}, {"5002", 1}, {"5003", 2}, {"5004", 9}};

// What the tests read of one code's month: its file and the plain-SQL facts of its documents.
struct Resultado {
    ArquivoEFD arquivo;
    std::string oleo, embalagem;         // COD_ITEM of the two materials
    std::set<std::string> cfopsDosItens; // of the two incoming notes, by plain SQL
};

Resultado GeraMes(const Periodo& p) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const bool primeira = PrimeiraGeracao(p.codigo);
    const int empresa = f.company(
        {.razaoSocial = "Alfa Lubrificantes Industriais Ltda", .inscricaoEstadual = "110.042.490.114"});
    Contador(f);
    const auto fornecedor =
        f.participant({.nome = "Distribuidora de Óleos Ltda", .inscricaoEstadual = "206.013.570.117"});
    const auto transportadora =
        f.participant({.nome = "Transportes Rápidos Ltda", .inscricaoEstadual = "244.110.998.116"});
    const auto oleo =
        f.item({.nome = "Óleo mineral básico", .unidade = "L", .ncm = "27101932", .tipoEfd = "01"});
    const auto embalagem =
        f.item({.nome = "Balde plástico 20 L", .unidade = "UN", .ncm = "39233000", .tipoEfd = "02"});
    const auto dia = [&](int d) { return DateTime::fromCivil(p.ano, p.mes, d); };
    // The purchase for industrialisation, received in the month: both items move; the bucket's
    // movement was never stated.
    const auto compra = f.document({.empresa = empresa,
                                    .saida = false,
                                    .participante = fornecedor,
                                    .documento = "7101",
                                    .emissao = dia(3),
                                    .entradaSaida = dia(4),
                                    .itens = {{.material = oleo,
                                               .quantidade = 200,
                                               .valorUnitario = 8.5,
                                               .cfop = 1101,
                                               .cstPis = "50",
                                               .cstCofins = "50"},
                                              {.material = embalagem,
                                               .quantidade = 10,
                                               .valorUnitario = 12,
                                               .cfop = 1101,
                                               .cstPis = "50",
                                               .cstCofins = "50"}}});
    // The billing of oil to be delivered later: no goods move.
    const auto faturamento = f.document({.empresa = empresa,
                                         .saida = false,
                                         .participante = fornecedor,
                                         .documento = "7102",
                                         .emissao = dia(6),
                                         .itens = {{.material = oleo,
                                                    .quantidade = 500,
                                                    .valorUnitario = 8.5,
                                                    .cfop = 1922,
                                                    .cstIcms = "090",
                                                    .aliquotaIcms = 0,
                                                    .cstPis = "98",
                                                    .aliquotaPis = 0,
                                                    .cstCofins = "98",
                                                    .aliquotaCofins = 0}}});
    platform::db::Params m;
    m.set("compra", compra);
    m.set("faturamento", faturamento);
    m.set("oleo", oleo);
    c.execute("UPDATE OBRIX_NFE.ITEM_NOTA SET IND_MOV = 0 WHERE ID_NOTA_FISCAL = :compra "
              "AND CODIGO_MATERIAL = :oleo",
              m);
    c.execute("UPDATE OBRIX_NFE.ITEM_NOTA SET IND_MOV = 1 WHERE ID_NOTA_FISCAL = :faturamento", m);
    for (const auto& [numero, modo] : kModoDoCte)
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = transportadora,
                    .modelo = "57",
                    .documento = numero,
                    .emissao = dia(4),
                    .modalidadeFrete = modo,
                    .itens = {{.descricao = "Frete sobre compras",
                               .valorUnitario = 150,
                               .cfop = 1352,
                               .aliquotaIcms = 12}}});
    const auto apuracao = f.assessment({.empresa = empresa, .ano = p.ano, .mes = p.mes, .fechada = primeira});
    if (primeira) erpdb::demoEfdPrimeiraGeracao(c, p.ano, p.mes);

    TempDir dir;
    const auto caminho = dir / ("efd-" + p.codigo + ".txt");
    efd::TOpcoesEFD o = Opcoes(empresa, primeira ? 0 : apuracao, caminho.string(), p.ano, p.mes);
    o.Empresas = {empresa};
    Gera(c, o, efd::PerfilEFD(p.codigo));
    Resultado r{
        LeArquivoEFD(caminho, p.codigo), "M" + std::to_string(oleo), "M" + std::to_string(embalagem), {}};
    for (auto cur = c.openCursor("SELECT DISTINCT LPAD(TO_CHAR(CFOP), 4, '0') FROM OBRIX_NFE.ITEM_NOTA WHERE "
                                 "ID_NOTA_FISCAL IN (:compra, :faturamento)",
                                 m);
         cur.next();)
        r.cfopsDosItens.insert(cur.value(0).asString());
    return r;
}

// "NUM_DOC COD_ITEM value" of every C170 line, sorted, the value of the first field of that name.
std::vector<std::string> Itens(const Resultado& r, std::string_view campo) {
    std::vector<std::string> v;
    std::string numDoc;
    for (const auto& l : r.arquivo.Linhas) {
        if (l.Reg() == "C100") numDoc = l.Campo("NUM_DOC");
        if (l.Reg() != "C170") continue;
        const std::string item = l.Campo("COD_ITEM") == r.oleo        ? "oleo"
                                 : l.Campo("COD_ITEM") == r.embalagem ? "balde"
                                                                      : l.Campo("COD_ITEM");
        v.push_back(numDoc + " " + item + " " + l.Campo(campo));
    }
    std::sort(v.begin(), v.end());
    return v;
}

// One row per code, its month's file read back against its table and each rule of its year:
// - D100 IND_FRT of the CT-e of stored modes 0, 1, 2 and 9: up to June 2012 the table of guides
//   2.0.0 to 2.0.9 (0 third parties, 1 issuer, 2 addressee, 9 none), so the issuer's freight is
//   "1"; from July 2012 C100's codes (guide 2.0.10 on: 0 issuer, 1 addressee/sender, 2 third
//   parties, 9 none), the stored mode itself;
// - C170 IND_MOV the item's own in every code: the oil received "0", the oil only billed "1"; the
//   bucket, whose movement was never stated, as each generation wrote an unstated item before ("0"
//   in the first generation, "1" from "005");
// - C170 ALIQ_PIS and ALIQ_COFINS in percent (fields 27 and 33) of the oil bought with credit,
//   1,65 % and 7,60 %: two decimals in 2009 to 2011, four from 2012;
// - every C170 line names its nature (COD_NAT, the CFOP) and every nature 0400 lists is named by a
//   C170 line: both are the CFOPs of the month's items, read by plain SQL.
TEST(EfdRegrasDoAno, EachCodeWritesTheRulesOfItsYear) {
    const std::vector<std::string> ate2012 = {"1", "2", "0", "9"}, depois = {"0", "1", "2", "9"};
    struct Caso {
        Periodo periodo;
        std::vector<std::string> indFrt; // of the CT-e of modes 0, 1, 2, 9
        std::string semMarca;            // IND_MOV of the item never stated
        std::string aliqPis, aliqCofins;
    };
    const Caso casos[] = {{{"002", 2009, 11}, ate2012, "0", "1,65", "7,60"},
                          {{"003", 2010, 11}, ate2012, "0", "1,65", "7,60"},
                          {{"004", 2011, 11}, ate2012, "0", "1,65", "7,60"},
                          // The first half of 2012.
                          {{"005", 2012, 5}, ate2012, "1", "1,6500", "7,6000"},
                          {{"006", 2012, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"007", 2013, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"008", 2014, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"009", 2015, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"010", 2016, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"011", 2017, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"012", 2018, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"013", 2019, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"014", 2020, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"015", 2021, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"016", 2022, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"017", 2023, 11}, depois, "1", "1,6500", "7,6000"},
                          {{"018", 2024, 11}, depois, "1", "1,6500", "7,6000"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo.codigo);
        const Resultado r = GeraMes(c.periodo);
        const ArquivoEFD& a = r.arquivo;
        EXPECT_EQ(VerificaArquivoEFD(a, c.periodo.codigo), std::vector<std::string>{});
        ASSERT_EQ(a.Registros("D100").size(), 4u);
        ASSERT_EQ(a.Registros("C170").size(), 3u);

        std::map<std::string, std::string> frete;
        for (const auto& l : a.Registros("D100"))
            frete[l.Campo("NUM_DOC")] = l.Campo("IND_FRT");
        std::vector<std::string> indFrt;
        for (const auto& [numero, modo] : kModoDoCte)
            indFrt.push_back(frete[numero]);
        EXPECT_EQ(indFrt, c.indFrt) << "D100 IND_FRT";

        EXPECT_EQ(Itens(r, "IND_MOV"),
                  (std::vector<std::string>{"7101 balde " + c.semMarca, "7101 oleo 0", "7102 oleo 1"}));

        const auto pis = Itens(r, "ALIQ_PIS"), cofins = Itens(r, "ALIQ_COFINS");
        EXPECT_EQ(pis.at(1), "7101 oleo " + c.aliqPis);
        EXPECT_EQ(cofins.at(1), "7101 oleo " + c.aliqCofins);

        ASSERT_EQ(r.cfopsDosItens, (std::set<std::string>{"1101", "1922"}));
        const auto naturezas = a.Valores("0400", "COD_NAT");
        const auto nomeadas = a.Valores("C170", "COD_NAT");
        EXPECT_EQ(std::set<std::string>(naturezas.begin(), naturezas.end()), r.cfopsDosItens);
        EXPECT_EQ(std::set<std::string>(nomeadas.begin(), nomeadas.end()), r.cfopsDosItens);
        EXPECT_EQ(nomeadas, a.Valores("C170", "CFOP"));
    }
}

// E310 of a month with a DIFAL sale to a consumer of Rio de Janeiro and the consumer's return of
// part of it. By hand: 10 units of 100,00 sold from São Paulo at the interstate 12 % against Rio's
// internal 18 % and its fund's 2 %: DIFAL 1.000,00 × 6 % = 60,00, fund 20,00; 3 units come back:
// 300,00 × 6 % = 18,00 and 6,00 credited. Each balance is its debits less its credits: DIFAL
// 60,00 - 18,00 = 42,00 and fund 20,00 - 6,00 = 14,00 to pay (in 2016 one balance, 80,00 - 24,00 =
// 56,00), no credit carried. From 2016 to 2018 the difference is shared with the origin (EC 87/2015,
// ADCT art. 99: 40 %, 60 %, 80 % to the destination), and so is the return: Rio debits 24,00,
// 36,00, 48,00 and is credited 7,20, 10,80, 14,40; São Paulo, the company's own state, debits the
// rest, 36,00, 24,00, 12,00, and is credited 10,80, 7,20, 3,60 (guide 2.0.19 and 2.0.20, E310 fields
// 04 and 07 / 06: the state of register 0000 the VL_ICMS_UF_REM of the sales and the VL_ICMS_UF_DEST
// of the returns); the fund is Rio's alone.
TEST(EfdRegrasDoAnoE310, ACustomersReturnOfADifalSaleIsTheStatesCreditByEntries) {
    struct Caso {
        std::string codigo;
        int ano;
        std::vector<std::string> e310;   // Rio's whole line
        std::vector<std::string> e310Sp; // São Paulo's whole line; empty: no E300 of São Paulo
    };
    // From 2017 (22 fields): 02 IND_MOV_FCP_DIFAL, 03 to 12 the DIFAL (credit brought, debits,
    // other debits, credits by entries, other credits, balance, deductions, to pay, credit
    // carried, special debits), 13 to 22 the fund in the same order.
    const auto linha2017 = [](const std::string& deb, const std::string& cred, const std::string& saldo,
                              const std::string& fdeb, const std::string& fcred, const std::string& fsaldo) {
        return std::vector<std::string>{"E310", "1",    "0,00", deb,    "0,00", cred,  "0,00", saldo,
                                        "0,00", saldo,  "0,00", "0,00", "0,00", fdeb,  "0,00", fcred,
                                        "0,00", fsaldo, "0,00", fsaldo, "0,00", "0,00"};
    };
    const std::vector<std::string> de2017 = linha2017("60,00", "18,00", "42,00", "20,00", "6,00", "14,00");
    const Caso casos[] = {// 2016 (14 fields): 04 DIFAL debits, 06 fund debits, 07 DIFAL credits, 08 fund
                          // credits, 10 the one balance, 12 to pay.
                          {"010",
                           2016,
                           {"E310", "1", "0,00", "24,00", "0,00", "20,00", "7,20", "6,00", "0,00", "30,80",
                            "0,00", "30,80", "0,00", "0,00"},
                           {"E310", "1", "0,00", "36,00", "0,00", "0,00", "10,80", "0,00", "0,00", "25,20",
                            "0,00", "25,20", "0,00", "0,00"}},
                          {"011", 2017, linha2017("36,00", "10,80", "25,20", "20,00", "6,00", "14,00"),
                           linha2017("24,00", "7,20", "16,80", "0,00", "0,00", "0,00")},
                          {"012", 2018, linha2017("48,00", "14,40", "33,60", "20,00", "6,00", "14,00"),
                           linha2017("12,00", "3,60", "8,40", "0,00", "0,00", "0,00")},
                          {"013", 2019, de2017, {}},
                          {"014", 2020, de2017, {}},
                          {"015", 2021, de2017, {}},
                          {"016", 2022, de2017, {}},
                          {"017", 2023, de2017, {}},
                          {"018", 2024, de2017, {}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        erpdb::Fixture f;
        auto& c = f.connection();
        const auto [empresa, consumidor, cafeteira, venda] = VendeAoConsumidorDoRio(f, caso.ano);
        const auto dia = [&](int d) { return DateTime::fromCivil(caso.ano, 11, d); };
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = consumidor,
                    .emitente = 0,
                    .emissao = dia(18),
                    .origem = "DS",
                    .devolveNota = venda,
                    .itens = {{.material = cafeteira,
                               .quantidade = 3,
                               .valorUnitario = 100,
                               .cfop = 2202,
                               .aliquotaIcms = 12,
                               .aliquotaDifalDestino = 18,
                               .aliquotaFcp = 2}}});
        const auto apuracao = f.assessment({.empresa = empresa, .ano = caso.ano, .mes = 11});
        platform::db::Params a;
        a.set("id", apuracao);
        c.execute("BEGIN OBRIX_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL(p_id_apuracao_icms => :id); END;", a);

        TempDir dir;
        const auto caminho = dir / "efd.txt";
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, caminho.string(), caso.ano, 11);
        Gera(c, o, efd::PerfilEFD(caso.codigo));
        const ArquivoEFD arq = LeArquivoEFD(caminho, caso.codigo);
        EXPECT_EQ(VerificaArquivoEFD(arq, caso.codigo), std::vector<std::string>{});
        const LinhaEFD *e310 = nullptr, *e310Sp = nullptr;
        for (std::size_t i = 0; i + 1 < arq.Linhas.size(); ++i) {
            if (arq.Linhas[i].Reg() == "E300" && arq.Linhas[i].Campo("UF") == "RJ") e310 = &arq.Linhas[i + 1];
            if (arq.Linhas[i].Reg() == "E300" && arq.Linhas[i].Campo("UF") == "SP")
                e310Sp = &arq.Linhas[i + 1];
        }
        ASSERT_NE(e310, nullptr);
        ASSERT_EQ(e310->Reg(), "E310");
        EXPECT_EQ(e310->Campos, caso.e310);
        EXPECT_EQ(e310Sp ? e310Sp->Campos : std::vector<std::string>{}, caso.e310Sp);
    }
}

} // namespace
