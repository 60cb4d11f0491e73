// The rules of the published layout that the "018" and "017" files keep so that the tax
// authority's validation accepts them: a run the data cannot support is refused naming what is
// missing; what the file cannot carry is listed for the user; situations, registers and items
// follow the rules of the period's guide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "efd/layouts/inconsistencias.h"
#include "efd_fixture.h"

namespace {

using namespace efdtest;
using platform::DateTime;

// The rows of one section of the run's inconsistency listing: the code column of each.
std::vector<std::string> Secao(platform::db::Connection& c, const efd::TOpcoesEFD& o,
                               const std::string& titulo) {
    efd::TListagemInconsistencias listagem(c, o.DataInicial, o.DataFinal);
    std::vector<std::string> v;
    auto& q = listagem.Q_Inscricao;
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName("RELATORIO").asString() == titulo) v.push_back(q.fieldByName("CODIGO").asString());
    std::sort(v.begin(), v.end());
    return v;
}

double Soma(const std::vector<std::string>& valores) {
    double s = 0;
    for (std::string v : valores) {
        std::replace(v.begin(), v.end(), ',', '.');
        s += std::stod(v);
    }
    return std::round(s * 100) / 100;
}

TEST(EfdValidacoes018, ACompanyWithoutStateRegistrationIsRefusedNamingIt) {
    for (const char* inscricao : {" ", "0", "000.000.000.000"}) {
        SCOPED_TRACE(std::string("registration '") + inscricao + "'");
        erpdb::Fixture f;
        const int empresa = f.company({.razaoSocial = "Sem Inscricao Ltda", .inscricaoEstadual = inscricao});
        const auto apuracao = f.assessment({.empresa = empresa});
        f.document(
            {.empresa = empresa, .participante = f.participant({}), .itens = {{.material = f.item({})}}});
        TempDir dir;
        try {
            Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
            ADD_FAILURE() << "the run wrote a file with an empty registration";
        } catch (const efd::TGeracaoRecusada& e) {
            const std::string texto = e.what();
            EXPECT_NE(texto.find("não tem Inscrição Estadual cadastrada"), std::string::npos) << texto;
            EXPECT_NE(texto.find(std::to_string(empresa) + " - Sem Inscricao Ltda"), std::string::npos)
                << texto;
        }
        EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
    }
}

TEST(EfdValidacoes018, TheAccountantsMissingEmailIsListedAndAnEmailIsWritten) {
    erpdb::Fixture f;
    const int empresa = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = empresa});
    TempDir dir;
    const auto o = Opcoes(empresa, apuracao, (dir / "efd.txt").string());
    const std::string titulo = "Contabilista sem E-mail Cadastrado (registro 0100)";
    Gera(f.connection(), o);
    EXPECT_EQ(LeArquivoEFD(dir / "efd.txt").Registros("0100").at(0).Campo(12), "");
    EXPECT_EQ(Secao(f.connection(), o, titulo), std::vector<std::string>{"12345678909"});
    // The accountant's own entity (by CPF) gives the e-mail; nothing is listed then.
    f.participant({.nome = "Contador de Teste",
                   .tipo = "F",
                   .cpfCnpj = "123.456.789-09",
                   .email = "contador@escritorio.com.br"});
    Gera(f.connection(), o);
    EXPECT_EQ(LeArquivoEFD(dir / "efd.txt").Registros("0100").at(0).Campo(12), "contador@escritorio.com.br");
    EXPECT_EQ(Secao(f.connection(), o, titulo), std::vector<std::string>{});
}

// A fiscal-printer sale that no Z reduction counts and a document of a register the file never
// writes are counted by the assessment but carried by no line: the run lists them, so that the
// month's debits are the file's analytic lines plus the listed documents.
TEST(EfdValidacoes018, DocumentsNoRegisterCarriesAreListedNotLost) {
    erpdb::Fixture f;
    const int empresa = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = empresa});
    const auto cliente = f.participant({.nome = "Cliente Ltda"});
    const auto item = f.item({.nome = "Parafuso"});
    f.document({.empresa = empresa,
                .participante = cliente,
                .modelo = "01",
                .documento = "100",
                .itens = {{.material = item, .cfop = 5102}}});
    const auto soNoCupom = f.item({.nome = "Biscoito", .unidade = "PCT"});
    for (const char* numero : {"7001", "7002"})
        f.document({.empresa = empresa,
                    .modelo = "02",
                    .serie = "D1",
                    .documento = numero,
                    .registroEfd = "C400",
                    .itens = {{.material = soNoCupom, .cfop = 5102}}});
    f.document({.empresa = empresa,
                .participante = cliente,
                .modelo = "01",
                .documento = "8001",
                .registroEfd = "C600",
                .itens = {{.material = item, .cfop = 5102}}});
    TempDir dir;
    const auto o = Opcoes(empresa, apuracao, (dir / "efd.txt").string());
    Gera(f.connection(), o);
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    EXPECT_EQ(a.Valores("C100", 7), std::vector<std::string>{"100"});
    EXPECT_EQ(a.Registros("C405").size(), 0u);
    // Nor does block 0 list what only those documents name.
    EXPECT_EQ(a.Valores("0200", 1), std::vector<std::string>{"M" + std::to_string(item)});
    EXPECT_EQ(a.Valores("0190", 1), std::vector<std::string>{"UN"});
    EXPECT_EQ(
        Secao(f.connection(), o, "Documentos do Período sem Registro no Arquivo EFD (não escriturados)"),
        (std::vector<std::string>{"7001", "7002", "8001"}));
    // 100,00 at 18 % each: the file carries 18,00 and the three listed documents 54,00 by hand;
    // together they are every debit of the month's outgoing documents.
    EXPECT_DOUBLE_EQ(Soma(a.Valores("C190", 6)), 18.00);
    EXPECT_DOUBLE_EQ(
        f.connection()
            .selectValue("SELECT SUM(VALOR_ICMS) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS WHERE CODIGO_EMPRESA = " +
                         std::to_string(empresa))
            .asFloat(),
        18.00 + 54.00);
}

// Situations 04 (denied) and 05 (voided numbers) of C100 and D100 are admitted up to December
// 2022 only (Guia Prático 3.1.6 and 3.1.8, C100 field 06): the rule is the profile's, by period.
TEST(EfdValidacoes018, DeniedAndVoidedSituationsOnlyWhereThePeriodAdmitsThem) {
    struct Caso {
        const efd::TPerfilEFD& perfil;
        const char* leiaute;
        int ano, mes;
        bool admite;
    };
    const Caso casos[] = {
        {efd::Perfil018(), "018", 2022, 12, true},
        {efd::Perfil018(), "018", 2023, 1, false},
        {efd::Perfil017(), "017", 2023, 12, false},
        {efd::Perfil018(), "018", 2024, 11, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.leiaute) + " " + std::to_string(c.mes) + "/" + std::to_string(c.ano));
        erpdb::Fixture f;
        const int empresa = f.company({.razaoSocial = "Alfa Ltda"});
        const auto apuracao = f.assessment({.empresa = empresa, .ano = c.ano, .mes = c.mes});
        const auto cliente = f.participant({.nome = "Cliente Ltda"});
        const DateTime dia = DateTime::fromCivil(c.ano, c.mes, 5);
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .emissao = dia,
                    .itens = {{.material = f.item({}), .cfop = 5102}}});
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .documento = "777",
                    .emissao = dia,
                    .situacaoNfe = "G",
                    .itens = {{.material = f.item({}), .cfop = 5102}}});
        platform::db::Params p;
        p.set("empresa", empresa);
        p.set("data", dia);
        f.connection().execute(
            "INSERT INTO OBRIX_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, CODIGO_EMPRESA, MODELO, "
            "SERIE, NUMERO_INICIAL, NUMERO_FINAL, DATA) VALUES (1, :empresa, '55', '1', 50, 51, "
            ":data)",
            p);
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.CTE_INUTILIZACAO (ID_CTE_INUTILIZACAO, CODIGO_EMPRESA, MODELO, "
            "SERIE, NUM_DOC_INI, NUM_DOC_FIM, DATA) VALUES (1, :empresa, '57', '1', 3, 3, :data)",
            p);
        TempDir dir;
        Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string(), c.ano, c.mes), c.perfil);
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
        EXPECT_EQ(VerificaArquivoEFD(a, c.leiaute), std::vector<std::string>{});
        std::multiset<std::string> c100, d100;
        for (const auto& s : a.Valores("C100", 5))
            c100.insert(s);
        for (const auto& s : a.Valores("D100", 5))
            d100.insert(s);
        EXPECT_EQ(c100.count("00"), 1u);
        EXPECT_EQ(c100.count("04"), c.admite ? 1u : 0u);
        EXPECT_EQ(c100.count("05"), c.admite ? 2u : 0u);
        EXPECT_EQ(d100.count("05"), c.admite ? 1u : 0u);
        EXPECT_EQ(a.Registros("D001").at(0).Campo(1), c.admite ? "0" : "1");
    }
}

// Every state 0015 lists has its ICMS-ST period E200 with its E210, also without an ST
// assessment of that state (IND_MOV_ST 0 and zero amounts), in both layouts.
TEST(EfdValidacoes018, EachSubstituteStateOf0015HasItsStPeriod) {
    struct Caso {
        const efd::TPerfilEFD& perfil;
        const char* leiaute;
        int ano, mes;
    };
    const Caso casos[] = {{efd::Perfil018(), "018", 2024, 11}, {efd::Perfil017(), "017", 2023, 12}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.leiaute);
        erpdb::Fixture f;
        const int empresa = f.company({.razaoSocial = "Alfa Ltda"});
        const auto apuracao = f.assessment({.empresa = empresa, .ano = c.ano, .mes = c.mes});
        platform::db::Params p;
        p.set("empresa", empresa);
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA, "
            "UF, INSCRICAO_ESTADUAL) VALUES (1, :empresa, 'RJ', '12.345.678')",
            p);
        TempDir dir;
        Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string(), c.ano, c.mes), c.perfil);
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
        EXPECT_EQ(VerificaArquivoEFD(a, c.leiaute), std::vector<std::string>{});
        ASSERT_EQ(a.Valores("0015", 1), std::vector<std::string>{"RJ"});
        EXPECT_EQ(a.Valores("E200", 1), std::vector<std::string>{"RJ"});
        const auto e210 = a.Registros("E210");
        ASSERT_EQ(e210.size(), 1u);
        EXPECT_EQ(e210[0].Campos,
                  (std::vector<std::string>{"E210", "0", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                                            "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}));
        EXPECT_EQ(a.Registros("E250").size(), 0u);
    }
}

// An item line of quantity zero is not written: the lines are numbered without a gap and block
// 0 lists neither its item nor its unit, which no line would use.
TEST(EfdValidacoes018, ItemLinesAreNumberedWithoutGapAndBlock0ListsOnlyWhatTheyUse) {
    erpdb::Fixture f;
    const int empresa = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = empresa});
    const auto parafuso = f.item({.nome = "Parafuso", .unidade = "UN"});
    const auto brinde = f.item({.nome = "Brinde", .unidade = "PC"});
    const auto porca = f.item({.nome = "Porca", .unidade = "KG"});
    f.document({.empresa = empresa,
                .participante = f.participant({}),
                .modelo = "01",
                .itens = {{.material = parafuso, .quantidade = 2, .cfop = 5102},
                          {.material = brinde, .quantidade = 0, .cfop = 5910},
                          {.material = porca, .quantidade = 1.5, .cfop = 5102}}});
    TempDir dir;
    Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    EXPECT_EQ(a.Valores("C170", 1), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(a.Valores("C170", 2),
              (std::vector<std::string>{"M" + std::to_string(parafuso), "M" + std::to_string(porca)}));
    EXPECT_EQ(a.Valores("0200", 1),
              (std::vector<std::string>{"M" + std::to_string(parafuso), "M" + std::to_string(porca)}));
    EXPECT_EQ(a.Valores("0190", 1), (std::vector<std::string>{"KG", "UN"}));
    EXPECT_EQ(a.Valores("0400", 1), std::vector<std::string>{"5102"});
}

// D190 of a transport document: the CST keeps its last two digits after origin 0 (CST 190 and
// 090 are one line), for the models the published layout gives D190; an own CT-e carries the
// destination municipality on exits, here the taker's city as nothing closer is known.
TEST(EfdValidacoes018, TransportAnalyticLinesAndTheDestinationOfAnOwnCte) {
    erpdb::Fixture f;
    const int empresa = f.company({.razaoSocial = "Transportes Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = empresa});
    const auto tomador = f.participant({.nome = "Tomador Ltda",
                                        .uf = "RJ",
                                        .cep = "20010-000",
                                        .cidade = "Rio de Janeiro",
                                        .codigoMunicipioIbge = "3304557"});
    const auto frete = f.item({.nome = "Frete", .unidade = "SV"});
    f.document({.empresa = empresa,
                .participante = tomador,
                .modelo = "57",
                .documento = "300",
                .itens = {{.material = frete, .cfop = 6353, .cstIcms = "190", .aliquotaIcms = 12},
                          {.material = frete, .cfop = 6353, .cstIcms = "090", .aliquotaIcms = 12}}});
    f.document({.empresa = empresa,
                .participante = tomador,
                .modelo = "55",
                .documento = "301",
                .registroEfd = "D100",
                .itens = {{.material = frete, .cfop = 6353}}});
    TempDir dir;
    Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    std::map<std::string, std::vector<std::vector<std::string>>> d190;
    std::map<std::string, std::string> destino;
    std::string documento;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "D100") {
            documento = l.Campo(8);
            destino[documento] = l.Campo(24);
        }
        if (l.Reg() == "D190") d190[documento].push_back(l.Campos);
    }
    ASSERT_EQ(d190["300"].size(), 1u);
    EXPECT_EQ(d190["300"][0][1], "090");
    EXPECT_EQ(d190["300"][0][4], "200,00");
    EXPECT_EQ(d190["300"][0][5], "0,00"); // CST 090 has no base
    EXPECT_EQ(d190.count("301"), 0u);
    EXPECT_EQ(destino["300"], "3304557");
}

// The state registration of a farmer participant (a natural person) is the rural producer
// registration of the farm of its own CPF, without punctuation.
TEST(EfdValidacoes018, AFarmerParticipantCarriesItsRuralProducerRegistration) {
    erpdb::Fixture f;
    const int empresa = f.company({.razaoSocial = "Frigorifico Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = empresa});
    const auto produtor =
        f.participant({.nome = "Joao Pecuarista", .tipo = "F", .cpfCnpj = "529.982.247-25"});
    const auto outro = f.participant({.nome = "Maria Sem Fazenda", .tipo = "F"});
    platform::db::Params p;
    p.set("e", produtor);
    f.connection().execute(
        "INSERT INTO OBRIX_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, NOME, CNPJ, "
        "INSCRICAO_PRODUTOR, UF) VALUES (1, :e, 'Fazenda Outra', '11222333000181', '999.999-9', "
        "'SP'), (2, :e, 'Fazenda Boa Vista', '52998224725', '123.456.789-0', 'SP')",
        p);
    for (auto participante : {produtor, outro})
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = participante,
                    .itens = {{.material = f.item({}), .cfop = 1101}}});
    TempDir dir;
    Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    std::map<std::string, std::string> ie;
    for (const auto& l : a.Registros("0150"))
        ie[l.Campo(1)] = l.Campo(6);
    EXPECT_EQ(ie[std::to_string(produtor)], "1234567890");
    EXPECT_EQ(ie[std::to_string(outro)], "");
}

// A bought head of cattle is registered by the product of its species: its 0200 line takes the
// species' receiving material (unit and EFD type), the code stays the product's as C170 writes it.
TEST(EfdValidacoes018, ACattleSpeciesItemIsCompletedFromItsReceivingMaterial) {
    erpdb::Fixture f;
    const int empresa = f.company({.razaoSocial = "Frigorifico Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = empresa});
    const auto boi =
        f.item({.codigoProduto = "auto", .nome = "Boi gordo", .unidade = "UN", .tipoMaterial = "P"});
    const auto recebimento = f.item({.nome = "Bovino para abate", .unidade = "CB", .tipoEfd = "01"});
    platform::db::Params p;
    p.set("boi", boi);
    p.set("recebimento", recebimento);
    f.connection().execute(
        "INSERT INTO OBRIX_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO, CODIGO_MATERIAL_RECEBIMENTO, "
        "SEQUENCIAL_PRODUTO) SELECT 1, 'Bovino', :recebimento, SEQUENCIAL_PRODUTO FROM "
        "OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = :boi",
        p);
    f.document({.empresa = empresa,
                .saida = false,
                .participante = f.participant({}),
                .modelo = "01",
                .itens = {{.material = boi, .quantidade = 3, .cfop = 1101}}});
    TempDir dir;
    Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    const auto linhas = a.Registros("0200");
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].Campo(1), a.Registros("C170").at(0).Campo(2));
    EXPECT_EQ(linhas[0].Campo(5), "CB");
    EXPECT_EQ(linhas[0].Campo(6), "01");
    const auto unidades = a.Valores("0190", 1);
    EXPECT_NE(std::find(unidades.begin(), unidades.end(), "CB"), unidades.end());
}

} // namespace
