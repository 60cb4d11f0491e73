// The demo month's "018" file of every demo company, checked line by line against the published
// register table and against its own counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "framework/u_obrix.h"

namespace {

using namespace efdtest;

TEST(EfdDemo018, EveryCompanysFileIsConsistentWithTheLayout) {
    auto c = erpdb::openMemoryDatabase();
    erpdb::generateDemo(*c, {.documents = 700});
    TempDir dir;
    for (int empresa : erpdb::kDemoCompanies) {
        SCOPED_TRACE("empresa " + std::to_string(empresa));
        const auto apuracao =
            c->selectValue("SELECT MIN(ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS WHERE "
                           "CODIGO_EMPRESA = " +
                           std::to_string(empresa))
                .asInt64();
        const auto caminho = dir / ("efd-" + std::to_string(empresa) + ".txt");
        Gera(*c, Opcoes(empresa, apuracao, caminho.string()));
        const ArquivoEFD a = LeArquivoEFD(caminho);
        EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
        EXPECT_GT(a.Registros("0150").size(), 0u);
        EXPECT_GT(a.Registros("0200").size(), 0u);
        if (empresa == 1) {
            // The forklift of the CIAP with its use, account and cost centre; the product renamed
            // in the month with its former description.
            ASSERT_EQ(a.Registros("0300").size(), 1u);
            EXPECT_EQ(a.Registros("0300")[0].Campos,
                      (std::vector<std::string>{"0300", "IMB-000157", "1", "Empilhadeira eletrica 2,5 t", "",
                                                a.Registros("0500").at(0).Campo(5), "48"}));
            EXPECT_EQ(a.Registros("0305").at(0).Campos,
                      (std::vector<std::string>{"0305", "1.02.003", "Galpão de expedição", "120"}));
            EXPECT_EQ(a.Registros("0600").at(0).Campos,
                      (std::vector<std::string>{"0600", "02012009", "1.02.003", "Expedição e armazenagem"}));
            // The analytic lines sum up to the items of the month's documents of register C100.
            auto soma = [&](std::size_t campo) {
                double t = 0;
                for (const auto& v : a.Valores("C190", campo)) {
                    std::string x = v;
                    std::replace(x.begin(), x.end(), ',', '.');
                    t += std::stod(x);
                }
                return std::round(t * 100) / 100;
            };
            auto total = [&](const char* coluna) {
                return std::round(
                           c->selectValue(
                                std::string("SELECT SUM(T.") + coluna + ") FROM (SELECT " + coluna +
                                ", CODIGO_EMPRESA, REGISTRO_EFD, COD_SIT, "
                                "GREATEST(DATA_SAIDA_ENTRADA, DATA_EMISSAO) D FROM "
                                "OBRIX_FIS.V_NOTA_ENTRADA_ICMS UNION ALL SELECT " +
                                coluna +
                                ", CODIGO_EMPRESA, REGISTRO_EFD, COD_SIT, DATA_EMISSAO FROM "
                                "OBRIX_FIS.V_NOTA_SAIDA_ICMS) T WHERE T.CODIGO_EMPRESA IN (1, 2) AND "
                                "T.REGISTRO_EFD = 'C100' AND T.COD_SIT NOT IN ('02', '03', '04', '05') "
                                "AND T.D BETWEEN TO_DATE('01/11/2024', 'DD/MM/YYYY') AND "
                                "TO_DATE('30/11/2024', 'DD/MM/YYYY')")
                               .asFloat() *
                           100) /
                       100;
            };
            EXPECT_GT(a.Registros("C190").size(), 10u);
            // The electricity bills of the month, each with its analytic line.
            EXPECT_GT(a.Registros("C500").size(), 0u);
            EXPECT_GE(a.Registros("C590").size(), a.Registros("C500").size());
            // Every kind of line of blocks C and D the demo month's documents give.
            for (const char* reg : {"C100", "C101", "C170", "C190", "C195", "C197", "C500", "C590", "C800",
                                    "C850", "D100", "D190", "D500", "D590"})
                EXPECT_GT(a.Registros(reg).size(), 0u) << reg;
            const auto situacoes = a.Valores("C100", 5);
            EXPECT_EQ(std::count(situacoes.begin(), situacoes.end(), "05"), 3); // the voided numbers
            const auto situacoesD = a.Valores("D100", 5);
            EXPECT_EQ(std::count(situacoesD.begin(), situacoesD.end(), "05"), 2);
            EXPECT_DOUBLE_EQ(soma(4), total("VALOR_CONTABIL"));
            EXPECT_DOUBLE_EQ(soma(6), total("VALOR_ICMS"));
            EXPECT_DOUBLE_EQ(soma(5), total("BASE_CALCULO_ICMS"));
        }
        // Each participant, unit and item once.
        for (const auto& [reg, campo] :
             {std::pair<const char*, int>{"0150", 1}, {"0190", 1}, {"0200", 1}, {"0400", 1}}) {
            auto v = a.Valores(reg, static_cast<std::size_t>(campo));
            std::sort(v.begin(), v.end());
            EXPECT_EQ(std::adjacent_find(v.begin(), v.end()), v.end()) << reg;
        }
    }
}

} // namespace
