// The month a run reads once: the view-based codes gather the period's document item lines of
// the run's companies into OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM before the checks (emptied first),
// and block 0 reads them from there; 0220 is one statement for the run, merged with 0200, each
// item followed by the conversions of its own code and material. A row per layout code, each in
// a month of its own year. The run's documents are numbered once in the order of C100
// (OBRIX_FIS.TEMP_EFD_NOTA), every generation.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "efd_fixture.h"
#include "erpdb/demo.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using Texto = std::vector<std::string>;

struct Caso {
    std::string codigo;
    int ano;
    bool primeiraGeracao() const { return codigo <= "004"; }
};

const Caso kCasos[] = {{"004", 2011}, {"007", 2013}, {"010", 2016}, {"016", 2022}, {"018", 2024}};

// November of a company: purchases of screws by the box (12) and the piece (0,5), washers by the
// bag (25), nuts in their own unit, a sale of oil (product "1001") by the case (6); a cancelled
// purchase of screws by the bundle (100) and, outside the run, October's washers by the bale (5)
// and another company's screws by the dozen (12).
struct Meses {
    int ano;
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Alfa Comércio Ltda", .inscricaoEstadual = "110.042.490.114"});
    int outra = f.company({.razaoSocial = "Beta Indústria Ltda", .inscricaoEstadual = "110.042.490.114"});
    std::int64_t fornecedor =
        f.participant({.nome = "Fornecedor Ltda", .inscricaoEstadual = "206.013.570.117"});
    std::int64_t cliente = f.participant({.nome = "Cliente Ltda", .inscricaoEstadual = "206.013.570.117"});
    std::int64_t parafuso = f.item({.nome = "Parafuso sextavado", .unidade = "UN", .ncm = "73181500"});
    std::int64_t arruela = f.item({.nome = "Arruela lisa", .unidade = "KG", .ncm = "73182200"});
    std::int64_t porca = f.item({.nome = "Porca sextavada", .unidade = "UN", .ncm = "73181600"});
    std::int64_t oleo =
        f.item({.codigoProduto = "1001", .nome = "Oleo lubrificante", .unidade = "L", .ncm = "27101932"});
    std::int64_t apuracaoNovembro = 0, apuracaoOutubro = 0;

    explicit Meses(const Caso& c) : ano(c.ano) {
        for (const auto& [u, d] : {std::pair{"CX", "Caixa"},
                                   {"PC", "Peca"},
                                   {"SC", "Saco"},
                                   {"FD", "Fardo"},
                                   {"BD", "Balde"},
                                   {"DZ", "Duzia"}})
            f.writer().unit(u, d);
        Fator(parafuso, "CX", 12);
        Fator(parafuso, "PC", 0.5);
        Fator(parafuso, "FD", 100);
        Fator(parafuso, "DZ", 12);
        Fator(arruela, "SC", 25);
        Fator(arruela, "BD", 5);
        Fator(oleo, "CX", 6);
        const auto compra = [&](int empresaDaNota, int mes, int dia,
                                std::vector<erpdb::DocumentItemSpec> itens,
                                const std::string& situacao = "A") {
            f.document({.empresa = empresaDaNota,
                        .saida = false,
                        .participante = fornecedor,
                        .emissao = DateTime::fromCivil(ano, mes, dia),
                        .situacaoNfe = situacao,
                        .itens = std::move(itens)});
        };
        compra(empresa, 11, 8,
               {{.material = parafuso, .unidade = "CX", .quantidade = 3, .valorUnitario = 24, .cfop = 1102},
                {.material = parafuso, .unidade = "PC", .quantidade = 7, .valorUnitario = 2, .cfop = 1102},
                {.material = arruela, .unidade = "SC", .quantidade = 2, .valorUnitario = 90, .cfop = 1102},
                {.material = porca, .unidade = "UN", .quantidade = 10, .valorUnitario = 1, .cfop = 1102}});
        f.document({.empresa = empresa,
                    .saida = true,
                    .participante = cliente,
                    .modelo = "01",
                    .emissao = DateTime::fromCivil(ano, 11, 12),
                    .itens = {{.material = oleo,
                               .produto = "1001",
                               .unidade = "CX",
                               .quantidade = 4,
                               .valorUnitario = 150,
                               .cfop = 5102}}});
        compra(empresa, 11, 14,
               {{.material = parafuso, .unidade = "FD", .quantidade = 1, .valorUnitario = 200, .cfop = 1102}},
               "C");
        compra(empresa, 10, 20,
               {{.material = arruela, .unidade = "BD", .quantidade = 6, .valorUnitario = 30, .cfop = 1101}});
        compra(outra, 11, 9,
               {{.material = parafuso, .unidade = "DZ", .quantidade = 5, .valorUnitario = 20, .cfop = 1102}});
        apuracaoNovembro = f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        apuracaoOutubro = f.assessment({.empresa = empresa, .ano = ano, .mes = 10, .fechada = true});
        if (c.primeiraGeracao()) erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
    }
    void Fator(std::int64_t material, const std::string& unidade, double fator) {
        platform::db::Params p = Valores({{"m", material}, {"u", unidade}, {"f", fator}});
        f.connection().execute("INSERT INTO OBRIX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA, "
                               "FATOR) VALUES (:m, :u, :f)",
                               p);
    }
    ArquivoEFD Gera(const std::string& codigo, int mes, const TempDir& dir) {
        const auto caminho = dir / ("efd-" + codigo + "-" + std::to_string(mes) + ".txt");
        efd::TOpcoesEFD o =
            Opcoes(empresa, mes == 11 ? apuracaoNovembro : apuracaoOutubro, caminho.string(), ano, mes);
        o.Empresas = {empresa};
        efdtest::Gera(f.connection(), o, efd::PerfilEFD(codigo));
        ArquivoEFD a = LeArquivoEFD(caminho, codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), Texto{});
        return a;
    }
    std::string M(std::int64_t material) const { return "M" + std::to_string(material); }
};

// Each 0200 item with the 0220 lines that follow it ("unit factor"), in file order.
std::map<std::string, Texto> ConversoesPorItem(const ArquivoEFD& a) {
    std::map<std::string, Texto> v;
    std::string item;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "0200") v[item = l.Campo(1)];
        if (l.Reg() == "0220") v[item].push_back(l.Campo(1) + " " + l.Campo(2));
    }
    return v;
}

TEST(EfdMesDaGeracao, EachItemIsFollowedByTheConversionsOfItsOwnLines) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        Meses m(c);
        TempDir dir;
        const ArquivoEFD a = m.Gera(c.codigo, 11, dir);
        // The cancelled bundle, October's bale and the other company's dozen are none of them.
        const std::map<std::string, Texto> esperado{{"1001", {"CX 6,000000"}},
                                                    {m.M(m.parafuso), {"CX 12,000000", "PC 0,500000"}},
                                                    {m.M(m.arruela), {"SC 25,000000"}},
                                                    {m.M(m.porca), {}}};
        EXPECT_EQ(ConversoesPorItem(a), esperado);
        EXPECT_EQ(a.Valores("0400", 1), (Texto{"1102", "5102"}));
    }
}

TEST(EfdMesDaGeracao, ASecondRunOfTheSessionReadsOnlyItsOwnMonth) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        Meses m(c);
        TempDir dir;
        m.Gera(c.codigo, 11, dir);
        // October on the same connection after November: its washers by the bale, nothing of November.
        const ArquivoEFD a = m.Gera(c.codigo, 10, dir);
        EXPECT_EQ(ConversoesPorItem(a), (std::map<std::string, Texto>{{m.M(m.arruela), {"BD 5,000000"}}}));
        EXPECT_EQ(a.Valores("0400", 1), Texto{"1101"});
        EXPECT_EQ(a.Valores("0190", 1), (Texto{"BD", "KG"}));
    }
}

TEST(EfdMesDaGeracao, TheWorkTableHoldsTheRunsLinesOfThePeriod) {
    for (const Caso& c : kCasos) {
        if (c.primeiraGeracao()) continue; // the first generation reads its invoice tables
        SCOPED_TRACE(c.codigo);
        Meses m(c);
        TempDir dir;
        m.Gera(c.codigo, 11, dir);
        // November's five valid lines of the company: 3 + 7 + 2 + 10 boxes, pieces, bags and nuts
        // bought and 4 cases sold; not the cancelled bundle, October's bale nor the other company's dozen.
        auto q = m.f.connection().openCursor("SELECT COUNT(*) N, SUM(QUANTIDADE) Q, COUNT(DISTINCT "
                                             "CODIGO_EMPRESA) E FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value("N").asInt64(), 5);
        EXPECT_DOUBLE_EQ(q.value("Q").asFloat(), 26.0);
        EXPECT_EQ(q.value("E").asInt64(), 1);
    }
}

// The run's documents in the order of C100, which C100's children read for the whole month: the
// company's documents issued or entered in the period, the cancelled one among them (its children
// are passed over), numbered by the generation's order (incoming first, then by date or by issuer
// and number); a second run of the session holds only its own month.
TEST(EfdMesDaGeracao, TheRunsDocumentsAreNumberedInTheOrderOfC100) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        Meses m(c);
        TempDir dir;
        const auto notas = [&] {
            Texto v;
            for (auto q = m.f.connection().openCursor(
                     "SELECT ORDEM || ' ' || TIPO_DOCUMENTO || ' ' || TO_CHAR(DATA_EMISSAO, 'DD/MM') L "
                     "FROM OBRIX_FIS.TEMP_EFD_NOTA ORDER BY ORDEM");
                 q.next();)
                v.push_back(q.value("L").asString());
            return v;
        };
        m.Gera(c.codigo, 11, dir);
        EXPECT_EQ(notas(), (Texto{"1 0 08/11", "2 0 14/11", "3 1 12/11"}));
        m.Gera(c.codigo, 10, dir);
        EXPECT_EQ(notas(), Texto{"1 0 20/10"});
    }
}

// An industrial company of the case's year with one partner and one item, and the file of its
// November (the IPI tests).
struct Industria {
    const Caso& caso;
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Alfa Indústria Ltda", .inscricaoEstadual = "110.042.490.114"});
    std::int64_t parceiro;
    std::int64_t item;
    Industria(const Caso& c, const char* nomeDoParceiro, const char* nomeDoItem, const char* ncm)
        : caso(c), parceiro(f.participant({.nome = nomeDoParceiro, .inscricaoEstadual = "206.013.570.117"})),
          item(f.item({.nome = nomeDoItem, .unidade = "UN", .ncm = ncm})) {}
    ArquivoEFD Novembro() {
        const std::int64_t apuracao =
            f.assessment({.empresa = empresa, .ano = caso.ano, .mes = 11, .fechada = true});
        TempDir dir;
        const auto caminho = dir / ("efd-" + caso.codigo + ".txt");
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, caminho.string(), caso.ano, 11);
        o.Empresas = {empresa};
        efdtest::Gera(f.connection(), o, efd::PerfilEFD(caso.codigo));
        return LeArquivoEFD(caminho, caso.codigo);
    }
};

// An outgoing document belongs to the month of its issue day, at any hour of it, in every register
// as in the assessment's calculation: November's first minute and its last day's evening are C100
// lines, their IPI is E510's and their ICMS C190's; October's last minute and December's first are
// not (by hand: IPI 10% of 100,00 and 200,00, 30,00; ICMS 18%, 18,00 and 36,00).
TEST(EfdMesDaGeracao, AnOutgoingDocumentCountsInTheMonthOfItsIssueDayAtAnyHour) {
    for (const Caso& c : kCasos) {
        if (c.primeiraGeracao()) continue; // the first generation's E510 has a statement of its own
        SCOPED_TRACE(c.codigo);
        Industria d(c, "Cliente Ltda", "Chapa de aco", "72085100");
        for (const auto& [emissao, valor] : {std::pair{DateTime::fromCivil(c.ano, 11, 1, 0, 0), 100.0},
                                             {DateTime::fromCivil(c.ano, 11, 30, 23, 30), 200.0},
                                             {DateTime::fromCivil(c.ano, 12, 1, 0, 0), 400.0},
                                             {DateTime::fromCivil(c.ano, 10, 31, 23, 59), 800.0}})
            d.f.document({.empresa = d.empresa,
                          .saida = true,
                          .participante = d.parceiro,
                          .emissao = emissao,
                          .itens = {{.material = d.item,
                                     .valorUnitario = valor,
                                     .cfop = 5101,
                                     .cstIpi = "50",
                                     .aliquotaIpi = 10}}});
        const ArquivoEFD a = d.Novembro();
        EXPECT_EQ(a.Valores("E510", 1), Texto{"5101"});
        EXPECT_EQ(a.Valores("E510", 5), Texto{"30,00"});
        const std::string ano = std::to_string(c.ano);
        EXPECT_EQ(a.Valores("C100", 9), (Texto{"0111" + ano, "3011" + ano}));
        EXPECT_EQ(a.Valores("C190", 6), (Texto{"18,00", "36,00"}));
    }
}

// A purchase belongs to the month it enters the books (its fiscal entry date), as C100, C190 and
// E520 date it, whatever the date of its stock entry note: issued on 28/10 and entered in the books
// on 29/10, its stock note of 03/11 does not make it November's; entered on 30/11 at 23:59 with a
// stock note of 02/12, it is November's E510 line (by hand: 10% of 700,00, 70,00), and E520's
// credit is E510's (guide 3.1.8, E520 field 04: the sum of E510 VL_IPI of CFOP 1 to 3).
TEST(EfdMesDaGeracao, APurchaseCountsInTheIpiOfTheMonthItEntersTheBooksWhateverItsStockNote) {
    for (const Caso& c : kCasos) {
        if (c.primeiraGeracao()) continue; // the first generation's E510 has a statement of its own
        SCOPED_TRACE(c.codigo);
        Industria d(c, "Siderurgica Ltda", "Bobina de aco", "72083990");
        struct Compra {
            DateTime emissao, entrada, estoque;
            double valor;
        };
        for (const Compra& k :
             {Compra{DateTime::fromCivil(c.ano, 10, 28), DateTime::fromCivil(c.ano, 10, 29),
                     DateTime::fromCivil(c.ano, 11, 3), 500.0},
              Compra{DateTime::fromCivil(c.ano, 11, 28), DateTime::fromCivil(c.ano, 11, 30, 23, 59),
                     DateTime::fromCivil(c.ano, 12, 2), 700.0}}) {
            const std::int64_t nota = d.f.document({.empresa = d.empresa,
                                                    .saida = false,
                                                    .participante = d.parceiro,
                                                    .emissao = k.emissao,
                                                    .entradaSaida = k.entrada,
                                                    .itens = {{.material = d.item,
                                                               .valorUnitario = k.valor,
                                                               .cfop = 1101,
                                                               .cstIpi = "00",
                                                               .aliquotaIpi = 10}}});
            platform::db::Params p = Valores({{"d", k.estoque}, {"n", nota}});
            d.f.connection().execute(
                "UPDATE OBRIX_MAT.NOTA_ENTRADA SET DATA_ENTRADA = :d WHERE ID_NOTA_FISCAL = :n", p);
        }
        const ArquivoEFD a = d.Novembro();
        EXPECT_EQ(a.Valores("E510", 1), Texto{"1101"});
        EXPECT_EQ(a.Valores("E510", 5), Texto{"70,00"});
        EXPECT_EQ(a.Valores("C190", "VL_IPI"), Texto{"70,00"});
    }
}

// E510 gives one line per CFOP and IPI code as the file writes them: a code stored without its
// leading zero is the same code, and an outgoing item without one keeps it empty, as C170 writes
// such an item (E510 groups the item lines; guide E510 and C170 field CST_IPI: "preenchido somente
// se o declarante for contribuinte do IPI"), no "99" made up for it (by hand: IPI 10% of 100,00
// and 200,00, 30,00 on a base of 300,00; none on the 400,00 item).
TEST(EfdMesDaGeracao, E510SumsTheItemsOfOneWrittenIpiCodeOnOneLine) {
    for (const Caso& c : kCasos) {
        if (c.primeiraGeracao()) continue; // the first generation's E510 has a statement of its own
        SCOPED_TRACE(c.codigo);
        Industria d(c, "Cliente Ltda", "Chapa de aco", "72085100");
        for (const auto& [cst, valor] : {std::pair{"0", 100.0}, {"00", 200.0}, {"", 400.0}})
            d.f.document({.empresa = d.empresa,
                          .saida = true,
                          .participante = d.parceiro,
                          .emissao = DateTime::fromCivil(c.ano, 11, 10),
                          .itens = {{.material = d.item,
                                     .valorUnitario = valor,
                                     .cfop = 5101,
                                     .cstIpi = cst,
                                     .aliquotaIpi = *cst ? 10.0 : 0.0}}});
        const ArquivoEFD a = d.Novembro();
        EXPECT_EQ(a.Valores("E510", 1), (Texto{"5101", "5101"}));
        EXPECT_EQ(a.Valores("E510", 2), (Texto{"", "00"}));
        EXPECT_EQ(a.Valores("E510", 4), (Texto{"0,00", "300,00"}));
        EXPECT_EQ(a.Valores("E510", 5), (Texto{"0,00", "30,00"}));
    }
}

} // namespace
