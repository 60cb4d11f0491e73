// The older demo months of the São Paulo group, each in the file of its layout code ("014" for
// November 2020, "015" for 2021, "016" for 2022): every file checked line by line against its
// published register table and its block 9, its documents those of the code's company scope (the
// run company alone for "014" and "015", every company of its CNPJ for "016") and its E110 the
// closed assessment's figures, which are the sums of the file's own analytic lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "efd/layouts/blocos.h"
#include "efd/layouts/perfis.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/db/params.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using platform::db::Params;

std::string Ponto(std::string valor) {
    for (auto& ch : valor)
        if (ch == ',') ch = '.';
    return valor.empty() ? "0" : valor;
}

class EfdDemoAnteriores : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        conexao_ = BancoDemo({.documents = 700});
        pasta_ = std::make_unique<TempDir>();
    }
    static void TearDownTestSuite() {
        pasta_.reset();
        conexao_.reset();
    }
    static platform::db::Connection& c() { return *conexao_; }
    static Params Mes(const erpdb::MesAnteriorDemo& m) {
        Params p;
        p.set("ini", DateTime::fromCivil(m.ano, m.mes, 1));
        p.set("fim", platform::lastDayOfMonth(DateTime::fromCivil(m.ano, m.mes, 1)));
        return p;
    }
    static ArquivoEFD Gera016(const erpdb::MesAnteriorDemo& m) {
        const auto apuracao = ApuracaoDemo(c(), erpdb::kDemoCompanies[0], m.ano, m.mes);
        const auto caminho = *pasta_ / ("efd-" + std::string(m.leiaute) + ".txt");
        Gera(c(), Opcoes(erpdb::kDemoCompanies[0], apuracao, caminho.string(), m.ano, m.mes),
             efd::PerfilEFD(m.leiaute));
        return LeArquivoEFD(caminho, m.leiaute);
    }

private:
    static inline std::unique_ptr<platform::db::Connection> conexao_;
    static inline std::unique_ptr<TempDir> pasta_;
};

TEST_F(EfdDemoAnteriores, EachOlderMonthsFileHoldsItsLayoutScopeAndClosedFigures) {
    int meses = 0;
    for (const auto& m : erpdb::mesesAnterioresDemo()) {
        const std::string codigo = m.leiaute;
        if (codigo != "014" && codigo != "015" && codigo != "016") continue;
        SCOPED_TRACE(codigo);
        ++meses;
        const ArquivoEFD a = Gera016(m);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});
        EXPECT_EQ(a.Linhas.front().Campo("COD_VER"), codigo);
        EXPECT_EQ(a.Linhas.front().Campo("DT_INI"),
                  "01" + std::string(m.mes < 10 ? "0" : "") + std::to_string(m.mes) + std::to_string(m.ano));

        // The documents of the scope, counted over the document table: the valid NF-e and notes of
        // the month (outgoing by issue, incoming by entry) of companies 1 and 2, the establishment.
        Params p = Mes(m);
        p.set("ate", 2);
        const auto notas =
            c().selectValue(
                   "SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.CODIGO_EMPRESA BETWEEN 1 AND :ate "
                   "AND N.REGISTRO_EFD = 'C100' AND DECODE(N.TIPO_DOCUMENTO, 1, N.DATA_EMISSAO, "
                   "GREATEST(NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO), N.DATA_EMISSAO)) BETWEEN :ini AND "
                   ":fim",
                   p)
                .asInt64();
        // And a C100 line for each NF-e number of company 1 voided in the month (COD_SIT 05).
        const auto inutilizadas =
            c().selectValue(
                   "SELECT NVL(SUM(NUMERO_FINAL - NUMERO_INICIAL + 1), 0) FROM OBRIX_MAT.INUTILIZACAO_NFE "
                   "WHERE CODIGO_EMPRESA = 1 AND DATA BETWEEN :ini AND :fim + 1",
                   p)
                .asInt64();
        EXPECT_EQ(static_cast<std::int64_t>(a.Registros("C100").size()), notas + inutilizadas);
        EXPECT_GT(notas, 0);

        // E110 carries the closed assessment's figures.
        auto cur =
            c().openCursor("SELECT VALOR_SAIDA, VALOR_ENTRADA, IMPOSTO_RECOLHER, SALDO_CREDOR_TRANSPORTAR "
                           "FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1 AND TIPO = 'P' "
                           "AND DATA_INICIAL = :ini",
                           p);
        ASSERT_TRUE(cur.next());
        const auto emReais = [](double v) {
            std::string s = std::to_string(std::llround(v * 100));
            while (s.size() < 3)
                s.insert(0, "0");
            return s.substr(0, s.size() - 2) + "," + s.substr(s.size() - 2);
        };
        ASSERT_EQ(a.Registros("E110").size(), 1u);
        const auto e110 = a.Registros("E110").front();
        EXPECT_EQ(e110.Campo("VL_TOT_DEBITOS"), emReais(cur.value(0).asFloat()));
        EXPECT_EQ(e110.Campo("VL_TOT_CREDITOS"), emReais(cur.value(1).asFloat()));
        EXPECT_EQ(e110.Campo("VL_ICMS_RECOLHER"), emReais(cur.value(2).asFloat()));
        EXPECT_EQ(e110.Campo("VL_SLD_CREDOR_TRANSPORTAR"), emReais(cur.value(3).asFloat()));
        // And the file's own documents: the ICMS of the analytic lines of the outgoing documents
        // (C190, C590, D190; the SAT receipts' C850) is the debit by documents, that of the incoming
        // ones the credit.
        double debitos = 0, creditos = 0;
        std::string operacao;
        for (const auto& l : a.Linhas) {
            if (l.Reg() == "C100" || l.Reg() == "C500" || l.Reg() == "D100") operacao = l.Campo("IND_OPER");
            if (l.Reg() == "C800") operacao = "1";
            if (l.Reg() == "C190" || l.Reg() == "C590" || l.Reg() == "D190" || l.Reg() == "C850")
                (operacao == "1" ? debitos : creditos) += std::stod(Ponto(l.Campo("VL_ICMS")));
        }
        EXPECT_EQ(e110.Campo("VL_TOT_DEBITOS"), emReais(debitos));
        EXPECT_EQ(e110.Campo("VL_TOT_CREDITOS"), emReais(creditos));
        // The sales to consumers of other states carry their DIFAL per state.
        EXPECT_GT(a.Registros("E300").size(), 0u);
    }
    EXPECT_EQ(meses, 3);
}

} // namespace
