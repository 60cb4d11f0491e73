// The codes block 0 lists and the records that name them (guide 0450 field 02: every code listed
// is named by a record of the other blocks, and every COD_INF a record writes is listed), as a
// table over "002" (2009), "003" (2010) and "004" (2011); and D130 of the road bills of lading of
// the later codes: no redelivery is stored, so IND_FRT_RED is "0" whoever pays the freight.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "efd_fixture.h"
#include "erpdb/demo.h"

namespace {

using namespace efdtest;
using platform::DateTime;

std::string Codigo6(std::int64_t id) {
    std::string s = std::to_string(id % 1000000);
    return std::string(6 - s.size(), '0') + s;
}

// The non-empty values of a field over every register that has it.
std::multiset<std::string> Nomeados(const ArquivoEFD& a, const std::string& reg, const std::string& campo) {
    std::multiset<std::string> s;
    for (const auto& v : a.Valores(reg, campo))
        if (!v.empty()) s.insert(v);
    return s;
}

// November of one year of a São Paulo wholesaler: an own sale on paper (model 01) and an own NF-e,
// two purchases by NF-e (one of a category that takes C110, one of a category that does not) and
// two telephone bills taken (one of a category that takes 0450, one that does not) and two
// electricity bills taken (one cancelled), each with a text of its own.
struct Mes {
    int ano;
    erpdb::Fixture f;
    int empresa = f.company(
        {.razaoSocial = "Atacadista Paulista de Ferragens Ltda", .inscricaoEstadual = "110.042.490.114"});
    std::int64_t cliente =
        f.participant({.nome = "Ferragens do Interior Ltda", .inscricaoEstadual = "407.156.231.110"});
    std::int64_t fornecedor =
        f.participant({.nome = "Metalúrgica Fornecedora S.A.", .inscricaoEstadual = "244.198.768.113"});
    std::int64_t operadora =
        f.participant({.nome = "Operadora de Telefonia S.A.", .inscricaoEstadual = "108.383.949.112"});
    std::int64_t parafuso = f.item({.nome = "Parafuso sextavado", .unidade = "CX", .ncm = "73181500"});
    std::int64_t vendaPapel, vendaNfe, compraC110, compraSemC110, compraSoQuebras, telefoneCom0450,
        telefoneSem0450, luz, luzCancelada;

    DateTime Dia(int d) const { return DateTime::fromCivil(ano, 11, d); }
    void Exec(const std::string& sql) { f.connection().execute(sql); }
    std::string Id(std::int64_t nota) const { return std::to_string(nota); }
    // An order category in the fiscal books with the switches named, for one outgoing note.
    void CategoriaPedido(std::int64_t nota, const std::vector<std::string>& registros) {
        std::string colunas, valores;
        for (const auto& r : registros) {
            colunas += ", EFD_REGISTRO" + r;
            valores += ", 1";
        }
        Exec("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL" +
             colunas + ") SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_PEDIDO), 0) + 1, 'Vendas', 1" + valores +
             " FROM OBRIX_VEN.CATEGORIA_PEDIDO");
        Exec("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = (SELECT "
             "MAX(SEQUENCIAL_CATEGORIA_PEDIDO) FROM OBRIX_VEN.CATEGORIA_PEDIDO) WHERE ID_NOTA_FISCAL = " +
             Id(nota));
    }
    // The same for one incoming note.
    void CategoriaEntrada(std::int64_t nota, const std::vector<std::string>& registros) {
        std::string colunas, valores;
        for (const auto& r : registros) {
            colunas += ", EFD_REGISTRO" + r;
            valores += ", 1";
        }
        Exec("INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
             "LIVRO_FISCAL" +
             colunas + ") SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_ENTRADA), 0) + 1, 'Compras', 1" + valores +
             " FROM OBRIX_MAT.CATEGORIA_NOTA_ENTRADA");
        Exec("UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = (SELECT "
             "MAX(SEQUENCIAL_CATEGORIA_ENTRADA) FROM OBRIX_MAT.CATEGORIA_NOTA_ENTRADA) WHERE ID_NOTA_FISCAL "
             "= " +
             Id(nota));
    }
    std::int64_t Telefone(int dia, const std::string& texto) {
        return f.document({.empresa = empresa,
                           .saida = false,
                           .participante = operadora,
                           .modelo = "22",
                           .serie = "U",
                           .emissao = Dia(dia),
                           .observacoes = texto,
                           .itens = {{.descricao = "Telefonia fixa",
                                      .valorUnitario = 250,
                                      .cfop = 1303,
                                      .cstIcms = "090",
                                      .aliquotaIcms = 0}}});
    }

    explicit Mes(int a) : ano(a) {
        const erpdb::DocumentItemSpec item{
            .material = parafuso, .quantidade = 10, .valorUnitario = 45, .cfop = 5102};
        vendaPapel = f.document({.empresa = empresa,
                                 .participante = cliente,
                                 .modelo = "01",
                                 .serie = "1",
                                 .emissao = Dia(5),
                                 .observacoes = "Entrega no deposito da Rua Sete",
                                 .itens = {item}});
        vendaNfe = f.document({.empresa = empresa,
                               .participante = cliente,
                               .emissao = Dia(6),
                               .observacoes = "Pedido 4512 do cliente",
                               .itens = {item}});
        erpdb::DocumentItemSpec entrada = item;
        entrada.cfop = 1102;
        compraC110 = f.document({.empresa = empresa,
                                 .saida = false,
                                 .participante = fornecedor,
                                 .emissao = Dia(3),
                                 .observacoes = "Mercadoria conforme pedido 77",
                                 .itens = {entrada}});
        compraSemC110 = f.document({.empresa = empresa,
                                    .saida = false,
                                    .participante = fornecedor,
                                    .emissao = Dia(4),
                                    .observacoes = "Reposicao de estoque",
                                    .itens = {entrada}});
        // A text of line breaks alone is no text: no C110 names it, 0450 lists none.
        compraSoQuebras = f.document({.empresa = empresa,
                                      .saida = false,
                                      .participante = fornecedor,
                                      .emissao = Dia(4),
                                      .observacoes = "\r\n\r\n",
                                      .itens = {entrada}});
        telefoneCom0450 = Telefone(7, "Fatura de novembro, linha 1");
        telefoneSem0450 = Telefone(8, "Fatura de novembro, linha 2");
        // Two electricity bills taken, with texts: C500 of the first generation names no text.
        for (auto* conta : {&luz, &luzCancelada})
            *conta = f.document({.empresa = empresa,
                                 .saida = false,
                                 .participante = fornecedor,
                                 .modelo = "06",
                                 .serie = "U",
                                 .emissao = Dia(conta == &luz ? 9 : 10),
                                 .situacaoNfe = conta == &luz ? "A" : "C",
                                 .observacoes = "Consumo de outubro",
                                 .itens = {{.descricao = "Energia eletrica",
                                            .valorUnitario = 800,
                                            .cfop = 1253,
                                            .aliquotaIcms = 18}}});
        f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
        // The month's own categories, after the demo's defaults.
        const std::vector<std::string> nota = {"0150", "0200", "C100", "C170", "C190"};
        std::vector<std::string> comC110 = nota;
        comC110.push_back("C110");
        CategoriaPedido(vendaPapel, comC110);
        CategoriaPedido(vendaNfe, comC110);
        CategoriaEntrada(compraC110, comC110);
        CategoriaEntrada(compraSemC110, nota);
        CategoriaEntrada(compraSoQuebras, comC110);
        CategoriaEntrada(telefoneCom0450, {"0150", "D500", "D590", "0450"});
        CategoriaEntrada(telefoneSem0450, {"0150", "D500", "D590"});
        for (auto conta : {luz, luzCancelada})
            CategoriaEntrada(conta, {"0150", "C500"});
    }
    ArquivoEFD Arquivo(const std::string& codigo, const TempDir& dir) {
        return GeraNovembro(f.connection(), empresa, codigo, ano, dir);
    }
};

// Guide 2.0.0 to 2.0.7, 0450 field 02 and the COD_INF of C110 and D500: 0450 lists exactly the codes
// the records name, each once. C110 of "002" and "003" takes a note of any issuer but an own NF-e,
// "004" only the other party's (so not the own sale on paper); no C110 for a category without it;
// D500 of "002" and "003" names any text, "004" only a category that takes 0450.
TEST(EfdCodigosListados, FirstGenerationListsTheTextsItsRecordsName) {
    struct Caso {
        const char* codigo;
        int ano;
        bool vendaPapel, telefoneSem0450;
    };
    for (const Caso& c :
         {Caso{"002", 2009, true, true}, Caso{"003", 2010, true, true}, Caso{"004", 2011, false, false}}) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.ano);
        TempDir dir;
        const ArquivoEFD a = m.Arquivo(c.codigo, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});
        std::multiset<std::string> nomeados;
        for (const char* reg : {"C110", "C500", "D100", "D500"})
            for (const auto& v : Nomeados(a, reg, "COD_INF"))
                nomeados.insert(v);
        const auto listados = Nomeados(a, "0450", "COD_INF");
        // Each code once, and the same set on both sides.
        EXPECT_EQ(std::set<std::string>(listados.begin(), listados.end()).size(), listados.size());
        EXPECT_EQ(std::set<std::string>(listados.begin(), listados.end()),
                  std::set<std::string>(nomeados.begin(), nomeados.end()));
        // The month's own notes, by hand.
        const std::map<std::int64_t, std::pair<bool, std::string>> esperado = {
            {m.vendaPapel, {c.vendaPapel, "Entrega no deposito da Rua Sete"}},
            {m.vendaNfe, {false, ""}},
            {m.compraC110, {true, "Mercadoria conforme pedido 77"}},
            {m.compraSemC110, {false, ""}},
            {m.compraSoQuebras, {false, ""}},
            {m.telefoneCom0450, {true, "Fatura de novembro, linha 1"}},
            {m.telefoneSem0450, {c.telefoneSem0450, "Fatura de novembro, linha 2"}},
            {m.luz, {false, ""}},
            {m.luzCancelada, {false, ""}},
        };
        std::map<std::string, std::string> texto;
        for (const auto& l : a.Registros("0450"))
            texto[l.Campo("COD_INF")] = l.Campo("TXT");
        for (const auto& [nota, e] : esperado) {
            SCOPED_TRACE(nota);
            EXPECT_EQ(texto.count(Codigo6(nota)), e.first ? 1u : 0u);
            if (e.first) {
                EXPECT_EQ(texto[Codigo6(nota)], e.second);
            }
        }
        // The cancelled bill keeps its identification and issue date (guide 2.0.0 to 2.0.7, C500
        // "Exceção 1").
        std::map<std::string, std::string> dtDoc;
        for (const auto& l : a.Registros("C500"))
            dtDoc[l.Campo("COD_SIT")] = l.Campo("DT_DOC");
        EXPECT_EQ(dtDoc, (std::map<std::string, std::string>{{"00", "0911" + std::to_string(c.ano)},
                                                             {"02", "1011" + std::to_string(c.ano)}}));
        // The telephone bills' COD_INF as D500 writes it.
        const auto codInfD500 = a.Valores("D500", "COD_INF");
        const std::set<std::string> d500(codInfD500.begin(), codInfD500.end());
        EXPECT_EQ(d500.count(Codigo6(m.telefoneCom0450)), 1u);
        EXPECT_EQ(d500.count(Codigo6(m.telefoneSem0450)), c.telefoneSem0450 ? 1u : 0u);
    }
}

// The view-based plan's 0450 (guides 2.0.15, 3.0.6 and 3.1.8, 0450 field 02): for an establishment
// of profile B, its outgoing telephone and electricity bills are written in neither D500 nor C500,
// and a bill taken without a value is no C500, so none of their texts is listed; the texts of the
// telephone bill taken (D500) and of the purchase (C110) are, each once, and nothing else.
TEST(EfdCodigosListados, ViewBasedPlanListsOnlyTheTextsOfDocumentsWritten) {
    struct Caso {
        const char* codigo;
        int ano;
    };
    for (const Caso& c : {Caso{"008", 2014}, Caso{"014", 2020}, Caso{"018", 2024}}) {
        SCOPED_TRACE(c.codigo);
        erpdb::Fixture f;
        auto& con = f.connection();
        const int a = f.company({.razaoSocial = "Comercial Paulista de Ferragens Ltda"});
        con.execute("UPDATE OBRIX_FIS.EMPRESA SET PERFIL_EFD = 'B' WHERE CODIGO_EMPRESA = " +
                    std::to_string(a));
        const auto apuracao = f.assessment({.empresa = a, .ano = c.ano, .mes = 11});
        const auto cliente = f.participant({.nome = "Ferragens do Interior Ltda"});
        const auto operadora = f.participant({.nome = "Operadora de Telefonia S.A."});
        const auto dia = [&](int d) { return DateTime::fromCivil(c.ano, 11, d); };
        const auto documento = [&](bool saida, std::int64_t participante, const std::string& modelo, int d,
                                   const std::string& texto, int cfop) {
            return f.document({.empresa = a,
                               .saida = saida,
                               .participante = participante,
                               .modelo = modelo,
                               .serie = modelo == "55" ? "1" : "U",
                               .emissao = dia(d),
                               .observacoes = texto,
                               .itens = {{.material = modelo == "55" ? f.item({}) : 0,
                                          .descricao = "Servico",
                                          .quantidade = 1,
                                          .valorUnitario = 200,
                                          .cfop = cfop,
                                          .cstIcms = "090",
                                          .aliquotaIcms = 0}}});
        };
        const auto compra = documento(false, cliente, "55", 3, "Mercadoria conforme pedido 77", 1102);
        const auto telefoneTomado = documento(false, operadora, "22", 4, "Fatura de novembro", 1303);
        const auto luzSemValor = documento(false, operadora, "06", 5, "Acerto de leitura", 1253);
        // Written by neither D500 nor C500 for profile B.
        documento(true, cliente, "22", 6, "Servico de comunicacao", 5303);
        documento(true, cliente, "06", 7, "Fornecimento de energia", 5253);
        con.execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET VALOR_TOTAL = 0 WHERE ID_NOTA_FISCAL = " +
                    std::to_string(luzSemValor));
        TempDir dir;
        const auto caminho = dir / "efd.txt";
        efd::TOpcoesEFD o = Opcoes(a, apuracao, caminho.string(), c.ano, 11);
        o.Empresas = {a};
        Gera(con, o, efd::PerfilEFD(c.codigo));
        const ArquivoEFD arq = LeArquivoEFD(caminho, c.codigo);
        std::multiset<std::string> nomeados;
        for (const char* reg : {"C110", "C500", "D100", "D500"})
            for (const auto& v : Nomeados(arq, reg, "COD_INF"))
                nomeados.insert(v);
        const auto listados = Nomeados(arq, "0450", "COD_INF");
        EXPECT_EQ(listados, (std::multiset<std::string>{Codigo6(compra), Codigo6(telefoneTomado)}));
        EXPECT_EQ(std::set<std::string>(nomeados.begin(), nomeados.end()),
                  (std::set<std::string>{Codigo6(compra), Codigo6(telefoneTomado)}));
        EXPECT_EQ(arq.Registros("D500").size(), 1u);
        EXPECT_EQ(arq.Registros("C500").size(), 0u);
    }
}

// D130 field 04 (guides 2.0.0 to 3.1.8): 0 no redelivery, 1 by the sender, 2 by the addressee, 9
// other. A freight bill stores no redelivery, so both bills of the road bill of lading, one paid by
// the sender (QUEMPAGA 0) and one by the addressee (1), write "0", in every code that reads the
// view-based plan's D130.
TEST(EfdCodigosListados, RoadBillOfLadingWritesNoRedelivery) {
    struct Caso {
        const char* codigo;
        int ano;
    };
    for (const Caso& c :
         {Caso{"005", 2012}, Caso{"006", 2012}, Caso{"007", 2013}, Caso{"008", 2014}, Caso{"009", 2015},
          Caso{"010", 2016}, Caso{"011", 2017}, Caso{"012", 2018}, Caso{"013", 2019}, Caso{"014", 2020},
          Caso{"015", 2021}, Caso{"016", 2022}, Caso{"017", 2023}, Caso{"018", 2024}}) {
        SCOPED_TRACE(c.codigo);
        erpdb::Fixture f;
        auto& con = f.connection();
        const int a = f.company({.razaoSocial = "Rodoviário Paulista Transportes Ltda"});
        const auto apuracao = f.assessment({.empresa = a, .ano = c.ano, .mes = 11});
        const auto tomador = f.participant({.nome = "Metalúrgica Embarcadora S.A."});
        const auto conhecimento = f.document(
            {.empresa = a,
             .participante = tomador,
             .modelo = "08",
             .documento = "801",
             .emissao = DateTime::fromCivil(c.ano, 11, 8),
             .itens = {{.quantidade = 1, .valorUnitario = 700, .cfop = 5353, .aliquotaIcms = 12}}});
        const std::string seq =
            con.selectValue("SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                            std::to_string(conhecimento))
                .asString();
        const std::string sp =
            con.selectValue(
                   "SELECT MIN(ID_CIDADE) FROM OBRIX_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = '3550308'")
                .asString();
        con.execute(
            "INSERT INTO OBRIX_PEC.FRETE_CTRC (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA_FRETE, "
            "ID_CIDADE_COLETA, ID_CIDADE_ENTREGA, PLACA, UF_PLACA, QUEMPAGA, VALOR_TOTAL, VALOR_SEC_CAT, "
            "VALOR_DESPESAS, VALOR_PEDAGIO, VALOR_OUTROS) VALUES (1, " +
            seq + ", " + sp + ", " + sp + ", 'ABC1D23', 'SP', 0, 400, 0, 0, 0, 0), (2, " + seq + ", " + sp +
            ", " + sp + ", 'ABC1D23', 'SP', 1, 300, 0, 0, 0, 0)");
        TempDir dir;
        const auto caminho = dir / "efd.txt";
        efd::TOpcoesEFD o = Opcoes(a, apuracao, caminho.string(), c.ano, 11);
        o.Empresas = {a};
        Gera(con, o, efd::PerfilEFD(c.codigo));
        const ArquivoEFD arq = LeArquivoEFD(caminho, c.codigo);
        EXPECT_EQ(VerificaArquivoEFD(arq, c.codigo), std::vector<std::string>{});
        // The two bills: 400.00 and 300.00 of freight, neither with a redelivery.
        std::multiset<std::string> d130;
        for (const auto& l : arq.Registros("D130"))
            d130.insert(l.Campo("IND_FRT_RED") + " " + l.Campo("VL_FRT"));
        EXPECT_EQ(d130, (std::multiset<std::string>{"0 300,00", "0 400,00"}));
    }
}

} // namespace
