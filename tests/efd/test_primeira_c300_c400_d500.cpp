// The first generation's consumer-sale notes (C300 to C390), fiscal printers (C400 to C490) and
// communication documents (D500 to D590): a month of one company without any note of C100, each
// family from its own statement, its figures against plain SQL over the documents, and the rules
// that change between the codes "002", "003" and "004".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "efd/layouts/primeira_blocos.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"

namespace {

using namespace efdtest;
using platform::DateTime;

long long Centavos(std::string valor) {
    if (valor.empty()) return 0;
    std::replace(valor.begin(), valor.end(), ',', '.');
    return std::llround(std::stod(valor) * 100);
}

struct MesConsumidor {
    int ano;
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Beta Alimentos Ltda", .inscricaoEstadual = "110.042.490.114"});
    std::int64_t biscoito =
        f.item({.codigoProduto = "auto", .nome = "Biscoito", .unidade = "CX", .ncm = "19053100"});
    std::int64_t molho =
        f.item({.codigoProduto = "auto", .nome = "Molho de tomate", .unidade = "UN", .ncm = "21032010"});
    std::int64_t operadora =
        f.participant({.nome = "Operadora de Telefonia S.A.", .inscricaoEstadual = "108.383.949.112"});
    std::int64_t d1, d2, cancelada, outraSerie, outraSerieCancelada, cupom, cupomCancelado, conta;

    DateTime Dia(int d) const { return DateTime::fromCivil(ano, 11, d); }
    std::int64_t Venda(const std::string& modelo, const std::string& serie, int dia, std::int64_t item,
                       double qtd, bool cancelada_ = false) {
        return f.document(
            {.empresa = empresa,
             .modelo = modelo,
             .serie = serie,
             .emissao = Dia(dia),
             .situacaoNfe = cancelada_ ? "C" : "A",
             .itens = {{.material = item, .quantidade = qtd, .valorUnitario = 10, .cfop = 5101}}});
    }
    void Categoria(std::int64_t nota, int c300, int c350, int c400, long long pdv = 0) {
        auto& c = f.connection();
        c.execute(
            "INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL, "
            "EFD_REGISTROC300, EFD_REGISTROC310, EFD_REGISTROC320, EFD_REGISTROC321, EFD_REGISTROC350, "
            "EFD_REGISTROC370, EFD_REGISTROC390, EFD_REGISTROC400) SELECT "
            "NVL(MAX(SEQUENCIAL_CATEGORIA_PEDIDO), "
            "0) + 1, 'Consumidor', 1, " +
            std::to_string(c300) + ", 1, 1, 1, " + std::to_string(c350) + ", 1, 1, " + std::to_string(c400) +
            " FROM OBRIX_VEN.CATEGORIA_PEDIDO");
        c.execute("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = (SELECT "
                  "MAX(SEQUENCIAL_CATEGORIA_PEDIDO) "
                  "FROM OBRIX_VEN.CATEGORIA_PEDIDO), SEQUENCIAL_PDV = " +
                  (pdv ? std::to_string(pdv) : std::string("NULL")) +
                  " WHERE ID_NOTA_FISCAL = " + std::to_string(nota));
    }

    explicit MesConsumidor(int a) : ano(a) {
        // Series D on the 9th (one cancelled), series E on the same day (one cancelled).
        d1 = Venda("02", "D", 9, biscoito, 2);
        cancelada = Venda("02", "D", 9, molho, 5, true);
        d2 = Venda("02", "D", 9, molho, 3);
        outraSerie = Venda("02", "E", 9, biscoito, 1);
        outraSerieCancelada = Venda("02", "E", 9, biscoito, 7, true);
        for (auto n : {d1, cancelada, d2, outraSerie, outraSerieCancelada})
            Categoria(n, 1, 0, 0);
        // A fiscal printer, two coupons of the 10th (one cancelled) and their Z reduction.
        auto& c = f.connection();
        c.execute(
            "INSERT INTO OBRIX_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, SERIE_NOTA, MODELO, "
            "NUMERO_SERIE) VALUES (71, " +
            std::to_string(empresa) + ", '001', 'ECF', 'IF ST120', 'BE0509756100')");
        cupom = Venda("2D", "ECF", 10, biscoito, 4);
        cupomCancelado = Venda("2D", "ECF", 10, molho, 1, true);
        Categoria(cupom, 0, 0, 1, 71);
        Categoria(cupomCancelado, 0, 0, 1, 71);
        c.execute("INSERT INTO OBRIX_FIS.REDUCAO_Z (ID_REDUCAO_Z, SEQUENCIAL_PDV, CODIGO_EMPRESA, DATA, "
                  "CONTADOR_REINICIO, CONTADOR_REDUCAO_Z, NUMERO_COO, VALOR_GRANDE_TOTAL, VALOR_VENDA_BRUTA) "
                  "VALUES (5, 71, " +
                  std::to_string(empresa) + ", TO_DATE('10/11/" + std::to_string(ano) +
                  "', 'DD/MM/YYYY'), 1, 12, 999999, 1050, 50)");
        // A telephone bill with a text of additional information.
        conta = f.document({.empresa = empresa,
                            .saida = false,
                            .participante = operadora,
                            .modelo = "22",
                            .serie = "U",
                            .emissao = Dia(4),
                            .observacoes = "Fatura de novembro",
                            .itens = {{.descricao = "Telefonia fixa",
                                       .valorUnitario = 300,
                                       .cfop = 1302,
                                       .cstIcms = "090",
                                       .aliquotaIcms = 0}}});
        c.execute("INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
                  "LIVRO_FISCAL, EFD_REGISTROD500, EFD_REGISTROD590, EFD_REGISTRO0450) VALUES (91, "
                  "'Telefone', 1, 1, 1, 0)");
        c.execute(
            "UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 91 WHERE ID_NOTA_FISCAL = " +
            std::to_string(conta));
        f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
    }
    ArquivoEFD Arquivo(const std::string& codigo, const TempDir& dir) {
        const auto caminho = dir / ("efd-" + codigo + ".txt");
        efd::TOpcoesEFD o = efdtest::Opcoes(empresa, 0, caminho.string(), ano, 11);
        o.Empresas = {empresa};
        Gera(f.connection(), o, efd::PerfilEFD(codigo));
        return LeArquivoEFD(caminho, codigo);
    }
    std::string Numero(std::int64_t nota) {
        return f.connection()
            .selectValue(
                "SELECT TO_CHAR(TO_NUMBER(DOCUMENTO)) FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                std::to_string(nota))
            .asString();
    }
    std::string Soma(const std::string& coluna, const std::string& notas) {
        return f.connection()
            .selectValue(
                "SELECT REPLACE(TO_CHAR(SUM(" + coluna +
                "), 'FM9999999990.00'), '.', ',') FROM OBRIX_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL IN (" +
                notas + ")")
            .asString();
    }
};

// Without any note of C100 the consumer-sale summaries, the printer and the telephone bill are
// written; each C300 line has only its own series' cancelled numbers and sums its valid notes.
TEST(EfdPrimeiraConsumidor, EachFamilyFromItsOwnStatementBySeriesAndDay) {
    MesConsumidor m(2011);
    TempDir dir;
    const ArquivoEFD a = m.Arquivo("004", dir);
    EXPECT_EQ(VerificaArquivoEFD(a, "004"), std::vector<std::string>{});
    EXPECT_TRUE(a.Registros("C100").empty());

    const auto c300 = a.Registros("C300");
    ASSERT_EQ(c300.size(), 2u);
    const LinhaEFD& d = c300[0].Campo("SER") == "D" ? c300[0] : c300[1];
    const LinhaEFD& e = c300[0].Campo("SER") == "D" ? c300[1] : c300[0];
    const std::string validasD = std::to_string(m.d1) + ", " + std::to_string(m.d2);
    EXPECT_EQ(d.Campo("VL_DOC"), m.Soma("VALOR_CONTABIL", validasD));
    EXPECT_EQ(d.Campo("DT_DOC"), "09112011");
    // C310 lines follow their C300 line: series D lists its cancelled note only.
    std::vector<std::string> canceladasD, canceladasE;
    const LinhaEFD* atual = nullptr;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "C300") atual = &l;
        if (l.Reg() == "C310")
            (atual->Campo("SER") == "D" ? canceladasD : canceladasE).push_back(l.Campo("NUM_DOC_CANC"));
    }
    EXPECT_EQ(canceladasD, std::vector<std::string>{m.Numero(m.cancelada)});
    EXPECT_EQ(canceladasE, std::vector<std::string>{m.Numero(m.outraSerieCancelada)});
    EXPECT_EQ(e.Campo("VL_DOC"), m.Soma("VALOR_CONTABIL", std::to_string(m.outraSerie)));
    // The analytic lines and items leave the cancelled notes out of their sums.
    long long icms320 = 0, icms321 = 0;
    for (const auto& l : a.Registros("C320"))
        icms320 += Centavos(l.Campo("VL_ICMS"));
    for (const auto& l : a.Registros("C321"))
        icms321 += Centavos(l.Campo("VL_ICMS"));
    const std::string validas = validasD + ", " + std::to_string(m.outraSerie);
    EXPECT_EQ(icms320, Centavos(m.Soma("VALOR_ICMS", validas)));
    EXPECT_EQ(icms321, icms320);

    // The printer: its reduction, one C410, the valid coupon with its item, the cancelled one
    // short and without items, C490 from the valid coupon only.
    ASSERT_EQ(a.Registros("C400").size(), 1u);
    EXPECT_EQ(a.Registros("C400")[0].Campo("COD_MOD"), "2D");
    ASSERT_EQ(a.Registros("C405").size(), 1u);
    EXPECT_EQ(a.Registros("C410").size(), 1u);
    const auto c460 = a.Registros("C460");
    ASSERT_EQ(c460.size(), 2u);
    for (const auto& l : c460)
        if (l.Campo("COD_SIT") == "02") {
            EXPECT_EQ(l.Campo("NUM_DOC"), m.Numero(m.cupomCancelado));
            EXPECT_EQ(l.Campo("VL_DOC"), "");
        }
    EXPECT_EQ(a.Registros("C470").size(), 1u);
    ASSERT_EQ(a.Registros("C490").size(), 1u);
    EXPECT_EQ(a.Registros("C490")[0].Campo("VL_ICMS"), m.Soma("VALOR_ICMS", std::to_string(m.cupom)));

    // The telephone bill and its participant in 0150; its items are no goods of 0200.
    ASSERT_EQ(a.Registros("D500").size(), 1u);
    EXPECT_EQ(a.Registros("D500")[0].Campo("COD_PART"), std::to_string(m.operadora));
    EXPECT_EQ(a.Registros("D590").size(), 1u);
    const auto participantes = a.Valores("0150", "COD_PART");
    EXPECT_NE(std::find(participantes.begin(), participantes.end(), std::to_string(m.operadora)),
              participantes.end());
    const auto itens = a.Valores("0200", "COD_ITEM");
    for (const auto& l : a.Registros("C321"))
        EXPECT_NE(std::find(itens.begin(), itens.end(), l.Campo("COD_ITEM")), itens.end())
            << l.Campo("COD_ITEM");
}

// Each partial totaliser of the reduction with items is followed by the items it totals (C425,
// Guia Prático 2.0.7: required for "Tnnnn", "xxTnnnn", "Fn", "In", "Nn"): the taxed coupon's
// biscuits under "01T1800", a coupon of sauce under ST under "F1"; the cancellations ("Can-T")
// have none, nor the cancelled coupon. Figures by hand: 4 boxes at 10,00 and 2 units at 10,00.
TEST(EfdPrimeiraConsumidor, TotalisersOfTheReductionListTheirItems) {
    MesConsumidor m(2011);
    const std::int64_t st = m.f.document({.empresa = m.empresa,
                                          .modelo = "2D",
                                          .serie = "ECF",
                                          .emissao = m.Dia(10),
                                          .itens = {{.material = m.molho,
                                                     .quantidade = 2,
                                                     .valorUnitario = 10,
                                                     .cfop = 5405,
                                                     .cstIcms = "060",
                                                     .aliquotaIcms = 0}}});
    m.Categoria(st, 0, 0, 1, 71);
    m.f.connection().execute(
        "INSERT INTO OBRIX_FIS.REDUCAO_Z_ITEM (ID_REDUCAO_Z_ITEM, ID_REDUCAO_Z, CODIGO_TOTALIZADOR, "
        "VALOR_ACUMULADO) VALUES (51, 5, '01T1800', 40), (52, 5, 'F1', 20), (53, 5, 'Can-T', 10)");
    TempDir dir;
    const ArquivoEFD a = m.Arquivo("004", dir);
    EXPECT_EQ(VerificaArquivoEFD(a, "004"), std::vector<std::string>{});

    auto produto = [&](std::int64_t material) {
        return m.f.connection()
            .selectValue("SELECT MIN(CODIGO_PRODUTO) FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                         std::to_string(material))
            .asString();
    };
    std::vector<std::string> linhas;
    std::string totalizador;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "C420") totalizador = l.Campo("COD_TOT_PAR");
        if (l.Reg() == "C425")
            linhas.push_back(totalizador + ">" + l.Campo("COD_ITEM") + "|" + l.Campo("QTD") + "|" +
                             l.Campo("UNID") + "|" + l.Campo("VL_ITEM"));
    }
    EXPECT_EQ(linhas, (std::vector<std::string>{"01T1800>" + produto(m.biscoito) + "|4,000|CX|40,00",
                                                "F1>" + produto(m.molho) + "|2,000|UN|20,00"}));
    // Each C425 right under its own C420 (the totalisers in code order: 01T1800, Can-T, F1).
    std::vector<std::string> ordem;
    for (const auto& l : a.Linhas)
        if (l.Reg() == "C420" || l.Reg() == "C425") ordem.push_back(l.Reg());
    EXPECT_EQ(ordem, (std::vector<std::string>{"C420", "C425", "C420", "C420", "C425"}));
}

// The observation codes by layout code: the bill's text gives D590 the code 0450/0460 list, zero
// padded, in "002" and "003"; "004" names it only through COD_INF of a category that takes 0450.
TEST(EfdPrimeiraConsumidor, ObservationCodesPerLayoutCode) {
    struct Caso {
        std::string codigo;
        int ano;
        bool codObs, codInf;
    };
    for (const Caso& c :
         {Caso{"002", 2009, true, true}, Caso{"003", 2010, true, true}, Caso{"004", 2011, false, false}}) {
        SCOPED_TRACE(c.codigo);
        MesConsumidor m(c.ano);
        TempDir dir;
        const ArquivoEFD a = m.Arquivo(c.codigo, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});
        char codigo[16];
        std::snprintf(codigo, sizeof codigo, "%06lld", static_cast<long long>(m.conta % 1000000));
        ASSERT_EQ(a.Registros("D590").size(), 1u);
        EXPECT_EQ(a.Registros("D590")[0].Campo("COD_OBS"), c.codObs ? codigo : "");
        EXPECT_EQ(a.Registros("D500")[0].Campo("COD_INF"), c.codInf ? codigo : "");
        // "002" has no TP_ASSINANTE; the later codes write the subscriber class.
        EXPECT_EQ(a.Registros("D500")[0].Campos.size(), c.codigo == "002" ? 23u : 24u);
    }
}

} // namespace
