// Block 0 of layout "018": the participants, units and items of 0150, 0190 and 0200 are those the
// period's documents use, each once; the state-registration rule of 0150; texts that never split
// a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "efd_fixture.h"

namespace {

using namespace efdtest;
using platform::DateTime;

std::multiset<std::string> Conjunto(const std::vector<std::string>& v) {
    return {v.begin(), v.end()};
}

struct MesComDocumentos {
    erpdb::Fixture f;
    // Two codes of one establishment (same CNPJ and registration) and an unrelated company.
    int a = f.company(
        {.razaoSocial = "Alfa Ltda", .cnpj = "11.222.333/0001-81", .inscricaoEstadual = "110.042.490.114"});
    int a2 = f.company({.razaoSocial = "Alfa Filial Ltda",
                        .cnpj = "11.222.333/0001-81",
                        .inscricaoEstadual = "110.042.490.114"});
    int b = f.company({.razaoSocial = "Beta Ltda"});
    long long apuracao = f.assessment({.empresa = a});

    std::int64_t cliente = f.participant({.nome = "Cliente Juridico Ltda", .uf = "RJ"});
    std::int64_t pessoa = f.participant({.nome = "Maria da Silva", .tipo = "F"});
    std::int64_t estrangeiro =
        f.participant({.nome = "Foreign Buyer Inc", .tipo = "E", .uf = "EX", .codigoPais = "249"});
    std::int64_t soCancelada = f.participant({.nome = "So Cancelada"});
    std::int64_t soOutubro = f.participant({.nome = "So Outubro"});
    std::int64_t soBeta = f.participant({.nome = "So Beta"});
    std::int64_t soNfce = f.participant({.nome = "So NFCe", .tipo = "F"});

    std::int64_t parafuso = f.item({.nome = "Parafuso", .unidade = "UN"});
    std::int64_t porca = f.item({.codigoProduto = "auto", .nome = "Porca sextavada", .unidade = "KG"});
    std::int64_t soNaCancelada = f.item({.nome = "Arruela", .unidade = "PC"});
    std::int64_t semRegistro = f.item({.nome = "Frete", .unidade = "SV"});

    MesComDocumentos() {
        f.writer().unit("CX", "Caixa com 12");
        f.connection().execute(
            "INSERT INTO OBRIX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA, FATOR) VALUES (" +
            std::to_string(parafuso) + ", 'CX', 12)");
        // Outgoing documents of model 01, whose items the file writes (an own NF-e has no item lines).
        f.document({.empresa = a,
                    .participante = cliente,
                    .modelo = "01",
                    .observacoes = "Pedido 12 | entrega\r\nparcial",
                    .observacoesLivro = {"Base reduzida\nconforme RICMS"},
                    .itens = {{.material = parafuso, .unidade = "CX", .quantidade = 2, .cfop = 6102},
                              {.material = porca, .cfop = 6102}}});
        f.document({.empresa = a2,
                    .saida = false,
                    .participante = pessoa,
                    .itens = {{.material = parafuso, .cfop = 1102}}});
        f.document({.empresa = a,
                    .participante = cliente,
                    .modelo = "01",
                    .itens = {{.material = porca, .cfop = 5102}}});
        f.document({.empresa = a,
                    .participante = estrangeiro,
                    .modelo = "01",
                    .itens = {{.material = parafuso, .cfop = 7101}}});
        f.document({.empresa = a,
                    .participante = soCancelada,
                    .situacaoNfe = "C",
                    .itens = {{.material = soNaCancelada, .cfop = 5949}}});
        f.document({.empresa = a,
                    .participante = soOutubro,
                    .emissao = DateTime::fromCivil(2024, 10, 31),
                    .itens = {{.material = soNaCancelada, .cfop = 5949}}});
        f.document(
            {.empresa = b, .participante = soBeta, .itens = {{.material = soNaCancelada, .cfop = 5949}}});
        f.document({.empresa = a,
                    .participante = soNfce,
                    .modelo = "65",
                    .itens = {{.material = soNaCancelada, .cfop = 5949}}});
        f.document({.empresa = a,
                    .participante = cliente,
                    .itens = {{.material = semRegistro, .cfop = 5933, .geraRegistroItem = 0}}});
    }
    std::string Produto(std::int64_t material) {
        return f.connection()
            .selectValue("SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                         std::to_string(material))
            .asString();
    }
};

TEST(EfdBloco0_018, ListsExactlyTheParticipantsUnitsAndItemsOfThePeriodsDocuments) {
    MesComDocumentos m;
    TempDir dir;
    Gera(m.f.connection(), Opcoes(m.a, m.apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});

    auto id = [](std::int64_t v) { return std::to_string(v); };
    EXPECT_EQ(Conjunto(a.Valores("0150", 1)), Conjunto({id(m.cliente), id(m.pessoa), id(m.estrangeiro)}));
    EXPECT_EQ(Conjunto(a.Valores("0200", 1)), Conjunto({"M" + id(m.parafuso), m.Produto(m.porca)}));
    EXPECT_EQ(Conjunto(a.Valores("0190", 1)), Conjunto({"CX", "KG", "UN"}));
    EXPECT_EQ(Conjunto(a.Valores("0400", 1)), Conjunto({"1102", "5102", "6102", "7101"}));

    // 0150 in participant order, with the fields of each kind of participant.
    const auto p = a.Registros("0150");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end(), [](const LinhaEFD& x, const LinhaEFD& y) {
        return std::stoll(x.Campo(1)) < std::stoll(y.Campo(1));
    }));
    for (const auto& l : p) {
        if (l.Campo(1) == id(m.cliente)) {
            EXPECT_EQ(l.Campo(2), "Cliente Juridico Ltda");
            EXPECT_EQ(l.Campo(3), "01058");
            EXPECT_EQ(l.Campo(4).size(), 14u); // CNPJ
            EXPECT_EQ(l.Campo(5), "");
            EXPECT_EQ(l.Campo(6), ""); // "ISENTO" is written empty
            EXPECT_EQ(l.Campo(7), "3550308");
        } else if (l.Campo(1) == id(m.pessoa)) {
            EXPECT_EQ(l.Campo(4), "");
            EXPECT_EQ(l.Campo(5).size(), 11u); // CPF
        } else {
            EXPECT_EQ(l.Campo(3), "00249");
            EXPECT_EQ(l.Campo(4), "");
            EXPECT_EQ(l.Campo(7), ""); // no municipality for a foreign participant
        }
    }
    // The item sold in boxes has its conversion to the inventory unit under it.
    const auto itens = a.Registros("0200");
    const auto& lParafuso = itens[0].Campo(1) == "M" + id(m.parafuso) ? itens[0] : itens[1];
    EXPECT_EQ(lParafuso.Campo(2), "Parafuso");
    EXPECT_EQ(lParafuso.Campo(5), "UN");
    EXPECT_EQ(lParafuso.Campo(7), "84719012");
    const auto conv = a.Registros("0220");
    ASSERT_EQ(conv.size(), 1u);
    EXPECT_EQ(conv[0].Campo(1), "CX");
    EXPECT_EQ(conv[0].Campo(2), "12,000000");
    EXPECT_EQ(a.Linhas[static_cast<std::size_t>(conv[0].Numero - 2)].Campo(1),
              lParafuso.Campo(1)); // right after its item

    // Observations with a pipe, CR and LF inside stay on one line.
    const auto inf = a.Registros("0450");
    ASSERT_EQ(inf.size(), 1u);
    EXPECT_EQ(inf[0].Campo(1).size(), 6u);
    EXPECT_EQ(inf[0].Campo(2), "Pedido 12   entrega  parcial");
    const auto obs = a.Registros("0460");
    ASSERT_EQ(obs.size(), 1u);
    EXPECT_EQ(obs[0].Campo(2), "Base reduzida conforme RICMS");
}

TEST(EfdBloco0_018, FormerDescriptionOfAnItemChangedInThePeriod) {
    MesComDocumentos m;
    const std::string produto = m.Produto(m.porca);
    m.f.connection().execute(
        "INSERT INTO OBRIX.PARAMETRO_LOG (ID_PARAMETRO_LOG, TABELA, CAMPO, CHAVE, VALOR_ANTERIOR, "
        "VALOR_NOVO, DATA) "
        "VALUES (1, 'OBRIX_VEN.PRODUTO', 'DESCRICAO', '" +
        produto + "', 'Porca antiga', 'Porca sextavada', TO_DATE('20/11/2024 10:30', 'DD/MM/YYYY HH24:MI'))");
    TempDir dir;
    Gera(m.f.connection(), Opcoes(m.a, m.apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    const auto l = a.Registros("0205");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(a.Linhas[static_cast<std::size_t>(l[0].Numero - 2)].Campo(1), produto);
    EXPECT_EQ(l[0].Campo(1), "Porca antiga");
    EXPECT_EQ(l[0].Campo(3), "20112024");
}

// The registration a legal-person participant of an outgoing note is written with, when the
// installation checks registrations: the participant's own when valid, else the entity's; an
// entity whose registration fails too is listed for the inconsistency report (key 7).
TEST(EfdBloco0_018, StateRegistrationRule) {
    MesComDocumentos m;
    auto& c = m.f.connection();
    c.execute("INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, VALIDAR_INSCRICAO_ESTADUAL) VALUES (1, 1)");
    const auto valida = m.f.participant({.nome = "IE Valida Ltda", .inscricaoEstadual = "110.042.490.114"});
    const auto invalida =
        m.f.participant({.nome = "IE Invalida Ltda", .inscricaoEstadual = "110.042.490.115"});
    for (auto p : {valida, invalida})
        m.f.document({.empresa = m.a, .participante = p, .itens = {{.material = m.parafuso}}});
    TempDir dir;
    Gera(c, Opcoes(m.a, m.apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    for (const auto& l : a.Registros("0150")) {
        if (l.Campo(1) == std::to_string(valida)) {
            EXPECT_EQ(l.Campo(6), "110042490114");
        }
        if (l.Campo(1) == std::to_string(invalida)) {
            EXPECT_EQ(l.Campo(6), "110042490115");
        }
    }
    EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 7").asInt64(), 1);
    EXPECT_EQ(c.selectValue("SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 7").asInt64(), invalida);

    // Without the configuration value no registration goes through the check.
    c.execute("UPDATE OBRIX.CONFIG_OBRIX SET VALIDAR_INSCRICAO_ESTADUAL = 0");
    Gera(c, Opcoes(m.a, m.apuracao, (dir / "efd2.txt").string()));
    EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 7").asInt64(), 0);
}

TEST(EfdBloco0_018, SubstituteRegistrationsOnePerStateAndPreponderantActivity) {
    MesComDocumentos m;
    auto& c = m.f.connection();
    c.execute("INSERT INTO OBRIX_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA, UF, "
              "INSCRICAO_ESTADUAL) VALUES (1, " +
              std::to_string(m.a) + ", 'RJ', '12.345.678')");
    c.execute("INSERT INTO OBRIX_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA, UF, "
              "INSCRICAO_ESTADUAL) VALUES (2, " +
              std::to_string(m.a) + ", 'MG', '0620000000000')");
    for (int i = 0; i < 2; ++i)
        m.f.document({.empresa = m.a,
                      .participante = m.cliente,
                      .itens = {{.material = m.parafuso, .cfop = 6403, .cstIcms = "010", .mvaSt = 40}}});
    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ATIVIDADE_PREPONDERANTE = 1");
    TempDir dir;
    Gera(c, Opcoes(m.a, m.apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    EXPECT_EQ(a.Texto()[1], "|0001|0|");
    EXPECT_EQ(a.Registros("0002").size(), 0u);
    EXPECT_EQ(a.Linhas.front().Campo(14), "1");
    // Every substitute registration, also of a state without operations in the month (MG), once.
    EXPECT_EQ(a.Texto()[3], "|0015|MG|0620000000000|");
    EXPECT_EQ(a.Texto()[4], "|0015|RJ|12345678|");
    EXPECT_EQ(a.Registros("0015").size(), 2u);
}

} // namespace

namespace {

// The file does not depend on the session's number settings: a session with the decimal point
// and one with the decimal comma write the same bytes (amounts, conversion factors, rates).
TEST(EfdBloco0_018, SessionNumberSettingsDoNotChangeTheFile) {
    MesComDocumentos m;
    TempDir dir;
    auto& nls = m.f.connection().nls();
    std::vector<std::string> arquivos;
    for (char decimal : {',', '.'}) {
        nls.decimalSep = decimal;
        nls.groupSep = decimal == ',' ? '.' : ',';
        const auto caminho = dir / (std::string("efd") + (decimal == ',' ? "-virgula" : "-ponto") + ".txt");
        Gera(m.f.connection(), Opcoes(m.a, m.apuracao, caminho.string()));
        arquivos.push_back(Conteudo(caminho));
    }
    EXPECT_EQ(arquivos[0], arquivos[1]);
    EXPECT_NE(arquivos[0].find("|0220|CX|12,000000|"), std::string::npos);
}

} // namespace
