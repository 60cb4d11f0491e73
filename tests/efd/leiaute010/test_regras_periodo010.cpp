// Rules of the period that layouts "010" to "013" share with the later codes (their "018"
// statements), each as the published guide of 2016 (Guia Prático 2.0.19) gives it: the ST and
// DIFAL/FCP assessments E200 and E300 for every state 0015 lists, and an incoming note booked in
// the month of its entry, its DT_E_S never before its issue nor after the period.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efd/layouts/blocos.h"
#include "efd_fixture.h"
#include "mes_de_teste.h"

namespace {

using namespace efdtest;
using platform::DateTime;

ArquivoEFD GeraCodigo(platform::db::Connection& c, const std::string& leiaute, int empresa,
                      long long apuracao, int ano, int mes) {
    TempDir dir;
    Gera(c, Opcoes(empresa, apuracao, (dir / "efd.txt").string(), ano, mes), efd::PerfilEFD(leiaute));
    ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", leiaute);
    EXPECT_EQ(VerificaArquivoEFD(a, leiaute), std::vector<std::string>{});
    return a;
}

// The guide of 2016 makes E200 and E300 mandatory for a state with a 0015 registration ("ou se
// existir registro 0015 ... para a UF", "ou ainda se houver um registro 0015 para a UF"),
// movement or not: a company of São Paulo, substitute in Rio de Janeiro, without any ST or DIFAL
// assessment, has E200 for Rio de Janeiro with an E210 without ST operations (IND_MOV_ST 0), and
// E300 for its own state and for Rio de Janeiro, each with an E310 without movement, in every
// code from "010" on.
TEST(EfdRegrasPeriodo010, EachStateOf0015HasItsE200AndE300) {
    erpdb::Fixture f;
    const int empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110042490114"});
    const auto apuracao = f.assessment({.empresa = empresa, .ano = 2016, .mes = 11});
    EscreveMesDeTeste(f, empresa, 2016);
    platform::db::Params p;
    p.set("e", empresa);
    f.connection().execute("INSERT INTO OBRIX_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, "
                           "CODIGO_EMPRESA, UF, INSCRICAO_ESTADUAL) VALUES (1, :e, 'RJ', '12.345.678')",
                           p);
    const std::string uf = f.connection()
                               .selectValue("SELECT UF FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e", p)
                               .asString();
    ASSERT_EQ(uf, "SP");
    for (const char* leiaute : {"010", "011", "012", "013"}) {
        SCOPED_TRACE(leiaute);
        const ArquivoEFD a = GeraCodigo(f.connection(), leiaute, empresa, apuracao, 2016, 11);
        EXPECT_EQ(a.Valores("0015", "UF_ST"), std::vector<std::string>{"RJ"});
        EXPECT_EQ(a.Valores("E200", "UF"), std::vector<std::string>{"RJ"});
        EXPECT_EQ(a.Valores("E210", "IND_MOV_ST"), std::vector<std::string>{"0"});
        EXPECT_EQ(a.Valores("E300", "UF"), (std::vector<std::string>{"RJ", "SP"}));
        const std::string indicador = std::string(leiaute) == "010" ? "IND_MOV_DIFAL" : "IND_MOV_FCP_DIFAL";
        EXPECT_EQ(a.Valores("E310", indicador), (std::vector<std::string>{"0", "0"}));
        EXPECT_TRUE(a.Registros("E316").empty());
    }
}

// An incoming note belongs to the month of its entry, DT_E_S its entry date (the guide: DT_E_S
// not after DT_FIN and not before DT_DOC). A note issued on 28 October and received on
// 2 November is November's; a note whose entry was keyed on 31 October, a day before its issue on
// 1 November, is November's too, dated by its issue, so no file carries an entry before its
// document or past its period.
TEST(EfdRegrasPeriodo010, AnIncomingNoteIsBookedInTheMonthOfItsEntry) {
    erpdb::Fixture f;
    const int empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110042490114"});
    const auto outubro = f.assessment({.empresa = empresa, .ano = 2016, .mes = 10});
    const auto novembro = f.assessment({.empresa = empresa, .ano = 2016, .mes = 11});
    EscreveMesDeTeste(f, empresa, 2016);
    const auto fornecedor = f.participant({.nome = "Distribuidora Ltda", .uf = "MG"});
    const auto material = f.item({.nome = "Arruela"});
    const auto entrada = [&](const std::string& numero, const DateTime& emissao, const DateTime& chegada) {
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = fornecedor,
                    .modelo = "01",
                    .documento = numero,
                    .emissao = emissao,
                    .entradaSaida = chegada,
                    .itens = {{.material = material, .quantidade = 4, .valorUnitario = 5, .cfop = 2102}}});
    };
    entrada("7001", DateTime::fromCivil(2016, 10, 28), DateTime::fromCivil(2016, 11, 2));
    entrada("7002", DateTime::fromCivil(2016, 11, 1), DateTime::fromCivil(2016, 10, 31));
    struct Caso {
        const char* leiaute;
        long long apuracao;
        int mes;
        std::vector<std::string> linhas; // NUM_DOC DT_DOC DT_E_S of the two notes
    };
    const std::vector<std::string> emNovembro = {"7001 28102016 02112016", "7002 01112016 01112016"};
    const Caso casos[] = {{"010", outubro, 10, {}},
                          {"010", novembro, 11, emNovembro},
                          {"013", outubro, 10, {}},
                          {"013", novembro, 11, emNovembro}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.leiaute) + " " + std::to_string(c.mes));
        const ArquivoEFD a = GeraCodigo(f.connection(), c.leiaute, empresa, c.apuracao, 2016, c.mes);
        std::vector<std::string> linhas;
        for (const auto& l : a.Registros("C100"))
            if (l.Campo("NUM_DOC") == "7001" || l.Campo("NUM_DOC") == "7002")
                linhas.push_back(l.Campo("NUM_DOC") + " " + l.Campo("DT_DOC") + " " + l.Campo("DT_E_S"));
        EXPECT_EQ(linhas, c.linhas);
    }
}

} // namespace
