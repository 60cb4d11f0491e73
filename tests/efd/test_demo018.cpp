// The demo month's "018" file of every demo company, checked line by line against the published
// register table and against its own counts.
#include <gtest/gtest.h>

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
        const auto apuracao = c->selectValue("SELECT MIN(ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS WHERE "
                                             "CODIGO_EMPRESA = " + std::to_string(empresa)).asInt64();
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
            ASSERT_EQ(a.Registros("0205").size(), 1u);
            EXPECT_EQ(a.Registros("0205")[0].Campo(1), "Biscoito recheado de chocolate 130 g");
        }
        // Each participant, unit and item once.
        for (const auto& [reg, campo] : {std::pair<const char*, int>{"0150", 1}, {"0190", 1}, {"0200", 1}, {"0400", 1}}) {
            auto v = a.Valores(reg, campo);
            std::sort(v.begin(), v.end());
            EXPECT_EQ(std::adjacent_find(v.begin(), v.end()), v.end()) << reg;
        }
    }
}

}  // namespace
