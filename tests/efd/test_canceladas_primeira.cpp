// What a note of the company's own issue, a cancelled or denied note and a voided number carry in
// the files of 2009 to 2012 (layout codes "002" to "006"), read against the guide of each year:
// below an own NF-e only its analytic lines until June 2012 (C100 "Exceção 2"; C110 and C120
// admitted from July 2012, guide 2.0.10), a cancelled or denied document REG to NUM_DOC only with
// the key of an own cancelled NF-e or CT-e from January 2011 (C100 and D100 "Exceção 1", guides
// 2.0.3 to 2.0.7), and in "004" one C100 or D100 line of situation 05 per voided NF-e or CT-e number
// of the period.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "platform/db/params.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using platform::db::Params;

std::vector<std::string> Vazios(std::size_t n) {
    return std::vector<std::string>(n, "");
}

std::vector<std::string> Junta(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The stores of voided NF-e and CT-e ranges, their columns in the order Mes::Inutiliza binds them.
constexpr const char* kNfe =
    "OBRIX_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, CODIGO_EMPRESA, MODELO, SERIE, NUMERO_INICIAL, "
    "NUMERO_FINAL, DATA)";
constexpr const char* kCte =
    "OBRIX_FIS.CTE_INUTILIZACAO (ID_CTE_INUTILIZACAO, CODIGO_EMPRESA, MODELO, SERIE, NUM_DOC_INI, "
    "NUM_DOC_FIM, DATA)";

bool PrimeiraGeracao(const std::string& codigo) {
    return codigo <= "004";
}

// One month of one company: an own NF-e sold with a text, the own entry NF-e by which the company
// takes back part of it (naming the sale), a supplier's NF-e with a text, the customer's return on
// its own NF-e (naming the sale), an own NF-e cancelled and one denied, an own CT-e cancelled, and
// the NF-e numbers 10 and 11 and the CT-e numbers 3 and 4 voided in the month (and one NF-e number
// of the month before, and one of another company).
struct Mes {
    std::string codigo;
    int ano, mes;
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Alfa Cereais Ltda",
                             .cnpj = "11.222.333/0001-81",
                             .inscricaoEstadual = "110.042.490.114"});
    int outra = f.company({.razaoSocial = "Beta Cereais Ltda", .inscricaoEstadual = "114.863.441.110"});
    std::int64_t contador = Contador(f);
    std::int64_t cliente =
        f.participant({.nome = "Atacadão Central de Cereais Ltda", .inscricaoEstadual = "206.013.570.117"});
    std::int64_t fornecedor =
        f.participant({.nome = "Cooperativa Agrícola do Vale", .inscricaoEstadual = "244.110.998.116"});
    std::int64_t milho = f.item({.nome = "Milho em grãos", .unidade = "SC", .ncm = "10059010"});
    std::int64_t venda = 0, retorno = 0, compra = 0, devolucao = 0, cancelada = 0, denegada = 0, cte = 0;
    std::int64_t apuracao = 0;

    Mes(std::string c, int a, int m) : codigo(std::move(c)), ano(a), mes(m) {
        const DateTime dia = DateTime::fromCivil(ano, mes, 5);
        const auto item = [&](int cfop, double quantidade) {
            return erpdb::DocumentItemSpec{.material = milho,
                                           .quantidade = quantidade,
                                           .valorUnitario = 40,
                                           .cfop = cfop,
                                           .aliquotaIcms = 12};
        };
        venda = f.document({.empresa = empresa,
                            .participante = cliente,
                            .documento = "101",
                            .emissao = dia,
                            .observacoes = "Pedido 4471, entrega parcelada",
                            .itens = {item(6102, 100)}});
        retorno = f.document({.empresa = empresa,
                              .saida = false,
                              .participante = cliente,
                              .emitente = 0,
                              .documento = "102",
                              .emissao = DateTime::fromCivil(ano, mes, 12),
                              .observacoes = "Retorno de 10 sacas da NF-e 101 recusadas na entrega",
                              .devolveNota = venda,
                              .itens = {item(2202, 10)}});
        compra = f.document({.empresa = empresa,
                             .saida = false,
                             .participante = fornecedor,
                             .documento = "5501",
                             .emissao = DateTime::fromCivil(ano, mes, 3),
                             .observacoes = "Safra de verão, lote 12",
                             .itens = {item(1102, 300)}});
        devolucao = f.document({.empresa = empresa,
                                .saida = false,
                                .participante = cliente,
                                .documento = "8801",
                                .emissao = DateTime::fromCivil(ano, mes, 14),
                                .origem = "DS",
                                .observacoes = "Devolução parcial da NF-e 101: umidade acima da contratada",
                                .devolveNota = venda,
                                .itens = {item(2202, 5)}});
        cancelada = f.document({.empresa = empresa,
                                .participante = cliente,
                                .documento = "103",
                                .emissao = DateTime::fromCivil(ano, mes, 20),
                                .situacaoNfe = "C",
                                .itens = {item(6102, 50)}});
        denegada = f.document({.empresa = empresa,
                               .participante = fornecedor,
                               .documento = "104",
                               .emissao = DateTime::fromCivil(ano, mes, 21),
                               .situacaoNfe = "G",
                               .itens = {item(5102, 20)}});
        cte = f.document({.empresa = empresa,
                          .participante = cliente,
                          .modelo = "57",
                          .documento = "31",
                          .emissao = DateTime::fromCivil(ano, mes, 6),
                          .situacaoNfe = "C",
                          .itens = {{.descricao = "Frete de milho", .valorUnitario = 300, .cfop = 6352}}});
        Inutiliza(kNfe, 1, empresa, "55", 10, 11, DateTime::fromCivil(ano, mes, 25, 16, 30));
        Inutiliza(kNfe, 2, empresa, "55", 90, 90, DateTime::fromCivil(ano, mes - 1, 28));
        Inutiliza(kNfe, 3, outra, "55", 40, 40, DateTime::fromCivil(ano, mes, 8));
        Inutiliza(kCte, 4, empresa, "57", 3, 4, DateTime::fromCivil(ano, mes, 9));
        // The sale's loading, billed on the note with the municipality's service tax withheld (C130
        // where an own NF-e has it).
        f.connection().execute("INSERT INTO OBRIX_FIS.TRIBUTACAO_SAIDA (ID_TRIBUTACAO_SAIDA, ID_NOTA_FISCAL, "
                               "TIPO_IMPOSTO, BASE_CALCULO, ALIQUOTA, VALOR) VALUES (1, " +
                               std::to_string(venda) + ", 11, 200, 5, 10)");
        apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = mes, .fechada = true});
        if (PrimeiraGeracao(codigo)) {
            erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, mes);
            f.connection().execute("UPDATE OBRIX_VEN.CATEGORIA_PEDIDO SET EFD_REGISTROC110 = 1, "
                                   "EFD_REGISTROC113 = 1, EFD_REGISTROC130 = 1");
            f.connection().execute(
                "UPDATE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA SET EFD_REGISTROC110 = 1, EFD_REGISTROC113 = 1");
        }
    }

    void Inutiliza(const std::string& tabela, int id, int daEmpresa, const char* modelo, int de, int ate,
                   DateTime data) {
        Params p;
        p.set("id", id);
        p.set("empresa", daEmpresa);
        p.set("modelo", std::string(modelo));
        p.set("de", de);
        p.set("ate", ate);
        p.set("data", data);
        f.connection().execute(
            "INSERT INTO " + tabela + " VALUES (:id, :empresa, :modelo, '1', :de, :ate, :data)", p);
    }

    std::string Chave(std::int64_t nota) {
        Params p;
        p.set("n", nota);
        return f.connection()
            .selectValue("SELECT CHAVE_ACESSO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :n", p)
            .asString();
    }
    std::string CodInf(std::int64_t nota) const {
        const std::string c = std::to_string(nota % 1000000);
        return std::string(6 - c.size(), '0') + c;
    }

    ArquivoEFD Gera(const TempDir& dir) {
        const auto caminho = dir / ("efd-" + codigo + ".txt");
        efd::TOpcoesEFD o =
            Opcoes(empresa, PrimeiraGeracao(codigo) ? 0 : apuracao, caminho.string(), ano, mes);
        if (PrimeiraGeracao(codigo)) o.Empresas = {empresa};
        efdtest::Gera(f.connection(), o, efd::PerfilEFD(codigo));
        return LeArquivoEFD(caminho, codigo);
    }
};

// The index of the C100 line of a note (direction, issuer, number), -1 when there is none.
long Linha(const ArquivoEFD& a, const std::string& reg, const std::string& indOper,
           const std::string& indEmit, const std::string& numDoc) {
    for (std::size_t i = 0; i < a.Linhas.size(); ++i) {
        const auto& l = a.Linhas[i];
        if (l.Reg() == reg && l.Campo(1) == indOper && l.Campo(2) == indEmit && l.Campo("NUM_DOC") == numDoc)
            return static_cast<long>(i);
    }
    return -1;
}

// The registers of the lines under the leading line `i` of its group ("C1": C101 to C197), in order.
std::vector<std::string> Filhos(const ArquivoEFD& a, long i, const std::string& grupo) {
    std::vector<std::string> v;
    const std::string lider = a.Linhas.at(static_cast<std::size_t>(i)).Reg();
    for (auto j = static_cast<std::size_t>(i) + 1; j < a.Linhas.size(); ++j) {
        const std::string& reg = a.Linhas[j].Reg();
        if (reg == lider || reg.rfind(grupo, 0) != 0) break;
        v.push_back(reg);
    }
    return v;
}

// Guide 2.0.0 to 2.0.9, C100 "Exceção 2": below an NF-e of the company's own issue only C100 and
// C190 (with C195/C197, which this month has none of); from July 2012 (guide 2.0.10, "006") C110
// too, with the document it names. A third party's NF-e keeps its text and the document it returns
// in every code, and 0450 lists exactly the texts C110 names.
TEST(EfdCanceladasPrimeira, AnOwnNfeHasOnlyItsAnalyticLinesUntilJune2012) {
    struct Caso {
        std::string codigo;
        int ano, mes;
        std::vector<std::string> sobVenda, sobRetorno; // the lines under the own sale and own return
    };
    const std::vector<std::string> soAnalitico = {"C190"};
    const Caso casos[] = {
        {"002", 2009, 11, soAnalitico, soAnalitico},
        {"003", 2010, 11, soAnalitico, soAnalitico},
        {"004", 2011, 11, soAnalitico, soAnalitico},
        {"005", 2012, 3, soAnalitico, soAnalitico},
        {"006", 2012, 9, {"C110", "C130", "C190"}, {"C110", "C113", "C190"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.codigo, c.ano, c.mes);
        TempDir dir;
        const ArquivoEFD a = m.Gera(dir);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});

        const long venda = Linha(a, "C100", "1", "0", "101"), retorno = Linha(a, "C100", "0", "0", "102");
        ASSERT_GE(venda, 0);
        ASSERT_GE(retorno, 0);
        EXPECT_EQ(Filhos(a, venda, "C1"), c.sobVenda);
        EXPECT_EQ(Filhos(a, retorno, "C1"), c.sobRetorno);
        // The customer's return on its own NF-e: its text, then the sale it returns.
        const long devolucao = Linha(a, "C100", "0", "1", "8801");
        ASSERT_GE(devolucao, 0);
        const auto sob = Filhos(a, devolucao, "C1");
        ASSERT_GE(sob.size(), 2u);
        EXPECT_EQ(sob[0], "C110");
        EXPECT_EQ(sob[1], "C113");
        EXPECT_EQ(a.Linhas.at(static_cast<std::size_t>(devolucao) + 2).Campo("NUM_DOC"), "101");

        // 0450 lists the texts C110 names, no other: two notes of third parties, four from July 2012.
        const auto c110 = a.Valores("C110", "COD_INF");
        const auto t0450 = a.Valores("0450", "COD_INF");
        std::set<std::string> esperados = {m.CodInf(m.compra), m.CodInf(m.devolucao)};
        if (c.codigo == "006") esperados.insert({m.CodInf(m.venda), m.CodInf(m.retorno)});
        EXPECT_EQ(std::set<std::string>(c110.begin(), c110.end()), esperados);
        EXPECT_EQ(std::set<std::string>(t0450.begin(), t0450.end()), esperados);
        EXPECT_EQ(c110.size(), esperados.size());
        EXPECT_EQ(a.Registros("C113").size(), c.codigo == "006" ? 2u : 1u);
    }
}

// Guides 2.0.0 to 2.0.7, C100 and D100 "Exceção 1": a cancelled, denied or voided document gives
// REG, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER (SUB) and NUM_DOC, the other fields empty and no
// child line; "a partir de janeiro de 2011" (guides 2.0.3 to 2.0.7) an own cancelled NF-e or CT-e
// also its key, a denied one never. Every code lists each NF-e number voided in the period
// (situation 05, C100 field 06 of guides 2.0.0, 2.0.3 and 2.0.7); none lists a voided CT-e, a
// situation D100 field 06 of the same guides does not admit. "002" (guide 2.0.0) writes no key of
// a third party's NF-e.
TEST(EfdCanceladasPrimeira, CancelledDeniedAndVoidedNumbersCarryWhatTheGuideOfTheYearGives) {
    struct Caso {
        std::string codigo;
        int ano;
        bool chaveDaCancelada, inutilizadas, chaveDeTerceiro;
        std::size_t c100, d100; // lines by hand: the six notes and the two voided numbers; the CT-e
    };
    const Caso casos[] = {
        {"002", 2009, false, true, false, 8, 1},
        {"003", 2010, false, true, true, 8, 1},
        {"004", 2011, true, true, true, 8, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.codigo, c.ano, 11);
        TempDir dir;
        const ArquivoEFD a = m.Gera(dir);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});

        std::vector<std::vector<std::string>> anuladas;
        for (const auto& l : a.Registros("C100"))
            if (l.Campo("COD_SIT") != "00") anuladas.push_back(l.Campos);
        std::sort(anuladas.begin(), anuladas.end());
        const std::string chave = c.chaveDaCancelada ? m.Chave(m.cancelada) : "";
        if (c.chaveDaCancelada) {
            ASSERT_EQ(chave.size(), 44u);
        }
        std::vector<std::vector<std::string>> esperadas = {
            Junta({"C100", "1", "0", "", "55", "02", "1", "103", chave}, Vazios(20)),
            Junta({"C100", "1", "0", "", "55", "04", "1", "104", ""}, Vazios(20)),
        };
        if (c.inutilizadas)
            for (const char* numero : {"10", "11"})
                esperadas.push_back(Junta({"C100", "1", "0", "", "55", "05", "1", numero, ""}, Vazios(20)));
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(anuladas, esperadas);
        EXPECT_EQ(a.Registros("C100").size(), c.c100);
        // A live NF-e keeps its key, a third party's only from guide 2.0.2 (2.0.0, field 09: "não pode ser
        // informada").
        const long venda = Linha(a, "C100", "1", "0", "101"), compra = Linha(a, "C100", "0", "1", "5501");
        ASSERT_GE(venda, 0);
        ASSERT_GE(compra, 0);
        EXPECT_EQ(a.Linhas[static_cast<std::size_t>(venda)].Campo("CHV_NFE"), m.Chave(m.venda));
        EXPECT_EQ(a.Linhas[static_cast<std::size_t>(compra)].Campo("CHV_NFE"),
                  c.chaveDeTerceiro ? m.Chave(m.compra) : "");

        // D100 of 2.0.x: 23 fields; SUB empty, then CHV_CTE and 13 empty fields.
        std::vector<std::vector<std::string>> d100;
        for (const auto& l : a.Registros("D100"))
            d100.push_back(l.Campos);
        std::sort(d100.begin(), d100.end());
        std::vector<std::vector<std::string>> ctes = {
            Junta({"D100", "1", "0", "", "57", "02", "1", "", "31", c.chaveDaCancelada ? m.Chave(m.cte) : ""},
                  Vazios(13))};
        std::sort(ctes.begin(), ctes.end());
        EXPECT_EQ(d100, ctes);
        EXPECT_EQ(d100.size(), c.d100);

        // No child line under any of them; block 9 counts what the file holds.
        for (std::size_t i = 0; i < a.Linhas.size(); ++i) {
            const auto& l = a.Linhas[i];
            if ((l.Reg() == "C100" || l.Reg() == "D100") && l.Campo("COD_SIT") != "00") {
                const std::string grupo = l.Reg().substr(0, 2);
                EXPECT_TRUE(Filhos(a, static_cast<long>(i), grupo).empty()) << "line " << l.Numero;
            }
        }
        for (const auto& l : a.Registros("9900")) {
            if (l.Campo(1) == "C100" || l.Campo(1) == "D100") {
                EXPECT_EQ(l.Campo(2), std::to_string(l.Campo(1) == "C100" ? c.c100 : c.d100));
            }
        }
        EXPECT_EQ(a.Registros("C001").at(0).Campo(1), "0");
        EXPECT_EQ(a.Registros("D001").at(0).Campo(1), "0");
    }
}

} // namespace
