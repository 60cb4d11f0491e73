// The special debit of a period (DEBITO_ESPECIAL, E110 DEB_ESP): the start leaves every closed
// period's figures as its closing stored them, the closing stores the figure of the companies the
// period's EFD file counts, as the window shows it, and each partial closed with the period keeps its
// own.
#include "tests/assessment_launch/janela.h"

#include <map>
#include <set>

#include "assessment/apuracao_dados.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/core/decimal.h"
#include "taxcalc/registro_geradores.h"
#include "tests/efd/efd_fixture.h"
#include "tests/support/banco_demo.h"

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;

namespace {

using obxtest::clica;

// Every row of the assessments as text, column by column, by key.
std::vector<std::string> colunas;

std::map<std::int64_t, std::vector<std::string>> Linhas(platform::db::Connection& c) {
    std::map<std::int64_t, std::vector<std::string>> linhas;
    auto cur = c.openCursor("SELECT * FROM OBRIX_FIS.APURACAO_ICMS ORDER BY ID_APURACAO_ICMS");
    colunas.clear();
    for (int i = 0; i < cur.columnCount(); ++i)
        colunas.push_back(cur.columnName(i));
    while (cur.next()) {
        std::vector<std::string> v;
        for (int i = 0; i < cur.columnCount(); ++i)
            v.push_back(cur.value(i).isNull() ? "<null>" : cur.value(i).asString());
        linhas[cur.value("ID_APURACAO_ICMS").asInt64()] = v;
    }
    return linhas;
}

// The demo database, whose older months were closed as each layout's file reads them: their
// special debits lost (a database of an older program), a start stores them again as their
// closings stored them, and changes nothing else.
TEST(DebitoEspecialInicio, AStartLeavesEveryClosedPeriodAsItsClosingStoredIt) {
    auto c = testsupport::BancoDemo({.documents = 300});
    LimpaGeradores();
    RegistraGeradoresTaxcalc();
    const auto fechadas = Linhas(*c);
    const std::int64_t perdidos =
        c->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE DATA_FECHAMENTO IS NOT NULL")
            .asInt64();
    ASSERT_GT(perdidos, 10);
    // A month the demo closed without the figure, as an older program did: it gets its summary's.
    std::set<std::int64_t> semFigura;
    {
        auto cur = c->openCursor("SELECT ID_APURACAO_ICMS FROM OBRIX_FIS.APURACAO_ICMS WHERE DATA_FECHAMENTO "
                                 "IS NOT NULL AND DEBITO_ESPECIAL IS NULL");
        while (cur.next())
            semFigura.insert(cur.value(0).asInt64());
    }
    // Special debits of documents in months of company-scope layouts, of group-scope ones.
    EXPECT_GT(c->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE DATA_FECHAMENTO IS NOT NULL "
                             "AND DEBITO_ESPECIAL > 0 AND DATA_INICIAL < DATE '2022-01-01'")
                  .asInt64(),
              0);
    c->execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET DEBITO_ESPECIAL = NULL WHERE DATA_FECHAMENTO IS NOT NULL");

    EXPECT_EQ(assessment::GravaDebitosEspeciaisNaoGravados(*c), perdidos);
    const auto depois = Linhas(*c);
    ASSERT_EQ(depois.size(), fechadas.size());
    for (const auto& [id, linha] : fechadas)
        for (std::size_t i = 0; i < linha.size(); ++i)
            if (semFigura.count(id) && colunas.at(i) == "DEBITO_ESPECIAL")
                EXPECT_NE(depois.at(id).at(i), "<null>") << "assessment " << id;
            else
                EXPECT_EQ(depois.at(id).at(i), linha[i])
                    << "assessment " << id << ", column " << colunas.at(i);
    // A second start has nothing to store.
    EXPECT_EQ(assessment::GravaDebitosEspeciaisNaoGravados(*c), 0);
    LimpaGeradores();
}

class DebitoEspecialFechamento : public obxtest::JanelaDetalhe {
protected:
    void SetUp() override {
        JanelaDetalhe::SetUp();
        RegistraGeradoresTaxcalc();
        // A line paid outside the assessment.
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, EFD_GIA,"
            " EXTRA_APURACAO) VALUES (9, 'Recolhido fora da apuração', 'D', 0, 1, 1)");
    }
    // A purchase for use and consumption with the rate differential (a special debit of 7 %).
    void diferencial(int empresa, int ano, double valor) {
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = f.participant({.nome = "Fornecedor Ltda"}),
                    .modelo = "01",
                    .emissao = DateTime::fromCivil(ano, 11, 5),
                    .observacoesLivro = {"Uso e consumo"},
                    .itens = {{.material = f.item({.nome = "Luvas"}),
                               .valorUnitario = valor,
                               .cfop = 1556,
                               .aliquotaIcms = 0,
                               .diferencialAliquota = 7,
                               .codigoAjusteDifal = "SP70000008"}}});
    }
    Variant debitoEspecial(std::int64_t id) {
        return f.connection().selectValue(
            "SELECT DEBITO_ESPECIAL FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
            std::to_string(id));
    }
};

// Per layout scope: the run company (100,00), another of its establishment group (200,00) and one
// of its CNPJ with another state registration (400,00) each buy with the differential; the closing
// stores 7 % of what the period's file counts, as the window shows it.
TEST_F(DebitoEspecialFechamento, TheClosingStoresTheSpecialDebitOfTheCompaniesTheFileCounts) {
    struct Caso {
        int ano;
        const char* leiaute;
        const char* escopo;
        double esperado;
        const char* mostrado;
    };
    const Caso casos[] = {{2015, "009", "CNPJ_INSCRICAO", 21, "21,00"},
                          {2022, "016", "CNPJ", 49, "49,00"},
                          {2024, "018", "CNPJ_INSCRICAO", 21, "21,00"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.leiaute);
        EXPECT_EQ(EscopoEFD(caso.leiaute), caso.escopo);
        const int a = f.company({.razaoSocial = std::string("Alfa ") + caso.leiaute, .gerarRegistroC197 = 1});
        const std::string cgc =
            valor("SELECT CGC FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = " + std::to_string(a));
        const std::string ie = valor(
            "SELECT INSCRICAO_ESTADUAL FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = " + std::to_string(a));
        const int b = f.company({.razaoSocial = std::string("Beta ") + caso.leiaute,
                                 .cnpj = cgc,
                                 .inscricaoEstadual = ie,
                                 .gerarRegistroC197 = 1});
        const int g = f.company({.razaoSocial = std::string("Gama ") + caso.leiaute,
                                 .cnpj = cgc,
                                 .inscricaoEstadual = "110042490114",
                                 .gerarRegistroC197 = 1});
        diferencial(a, caso.ano, 100);
        diferencial(b, caso.ano, 200);
        diferencial(g, caso.ano, 400);
        const auto id = periodo({.empresa = a, .ano = caso.ano, .mes = 11});
        EXPECT_EQ(assessment::EscopoEmpresasResumo(f.connection(), DateTime::fromCivil(caso.ano, 11, 1)),
                  caso.escopo);
        naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            auto* mostrado = d.findChild<DBEdit*>("edtDEBITOS_EXTRA_APURACAO");
            ASSERT_NE(mostrado, nullptr);
            const std::string antes = mostrado->text();
            const auto n = erros.size();
            clica(d.btnReabrir);
            ASSERT_EQ(erros.size(), n) << erros.back();
            EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
            EXPECT_EQ(mostrado->text(), antes);
            EXPECT_EQ(antes, caso.mostrado);
        });
        EXPECT_NEAR(debitoEspecial(id).asFloat(), caso.esperado, 0.001);

        // The period's file carries the same figure in E110 DEB_ESP, and E116 owes what E110 leaves
        // to pay plus it.
        testsupport::TempDir saida("obx-debito-especial");
        efd::TOpcoesEFD o = efdtest::Opcoes(a, id, (saida.path() / "efd.txt").string(), caso.ano, 11);
        o.Empresas = {a};
        efdtest::Gera(f.connection(), o, efd::PerfilEFD(caso.leiaute));
        const efdtest::ArquivoEFD arquivo = efdtest::LeArquivoEFD(saida.path() / "efd.txt", caso.leiaute);
        const auto e110 = arquivo.Registros("E110");
        ASSERT_EQ(e110.size(), 1u);
        EXPECT_EQ(e110[0].Campo("DEB_ESP"), caso.mostrado);
        double devido = 0;
        for (const auto& v : arquivo.Valores("E116", "VL_OR"))
            devido += platform::textToFloat(v, ',').value_or(0);
        EXPECT_NEAR(devido,
                    platform::textToFloat(e110[0].Campo("VL_ICMS_RECOLHER"), ',').value_or(0) +
                        platform::textToFloat(e110[0].Campo("DEB_ESP"), ',').value_or(0),
                    0.001);
    }
}

// A period closed with a partial assessment: the partial's special debit (its line paid outside
// the assessment, 5,00) is stored with the closing, and the period's counts it with its own.
TEST_F(DebitoEspecialFechamento, TheClosingStoresEachPartialsSpecialDebit) {
    const int a = f.company({.razaoSocial = "Alfa Ltda", .gerarRegistroC197 = 1});
    diferencial(a, 2024, 100);
    const auto id = periodo({.empresa = a, .ano = 2024, .mes = 11});
    // The partial in another year: the list's save refuses a month another row touches.
    const auto parcial = periodo({.empresa = a, .ano = 2023, .mes = 11});
    auto& c = f.connection();
    c.execute("INSERT INTO OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS (ID_RELACIONAMENTO_APURACAO,"
              " ID_APURACAO_ICMS_PRINCIPAL, ID_APURACAO_ICMS_PARCIAL) VALUES (" +
              std::to_string(parcial) + ", " + std::to_string(id) + ", " + std::to_string(parcial) + ")");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS,"
              " ID_HISTORICO_ICMS, VALOR, ORIGEM) VALUES (OBRIX_FIS.SQ_APURACAO_ICMS_ITEM.NEXTVAL, " +
              std::to_string(parcial) + ", 9, 5, 'M')");
    EXPECT_TRUE(debitoEspecial(parcial).isNull());
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        const auto n = erros.size();
        clica(d.btnReabrir);
        ASSERT_EQ(erros.size(), n) << erros.back();
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
    });
    EXPECT_NEAR(debitoEspecial(parcial).asFloat(), 5, 0.001);
    EXPECT_NEAR(debitoEspecial(id).asFloat(), 12, 0.001);
    // The next start finds nothing to store.
    EXPECT_EQ(assessment::GravaDebitosEspeciaisNaoGravados(c), 0);
}

} // namespace
