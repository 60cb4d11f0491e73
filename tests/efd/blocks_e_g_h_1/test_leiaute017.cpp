// Layout "017" against layout "018" on the same period: the files differ in COD_VER of 0000 and
// nowhere else, and each is valid against its own register table.
#include <gtest/gtest.h>

#include "efd_fixture.h"
#include "support/ajustes.h"
#include "support/comparacao_efd.h"

namespace {

using namespace efdtest;

TEST(EfdLeiaute017, SameFileAsLayout018ButItsVersionCode) {
    for (int ano : {2023, 2024}) {
        SCOPED_TRACE(ano);
        erpdb::Fixture f;
        const int a = f.company({.razaoSocial = "Alfa Ltda"});
        const auto apuracao = f.assessment({.empresa = a, .ano = ano, .mes = 12});
        const auto cliente = f.participant({.nome = "Cliente Ltda", .uf = "RJ"});
        f.document({.empresa = a,
                    .participante = cliente,
                    .modelo = "01",
                    .emissao = platform::DateTime::fromCivil(ano, 12, 5),
                    .itens = {{.material = f.item({}),
                               .quantidade = 2,
                               .valorUnitario = 10,
                               .cfop = 6102,
                               .aliquotaIcms = 12}}});
        Ajustes aj(f.connection());
        aj.ajuste({.apuracao = apuracao, .historico = aj.historico({}), .codigo = "SP000099", .valor = 5});
        TempDir dir;
        Gera(f.connection(), Opcoes(a, apuracao, (dir / "017.txt").string(), ano, 12), efd::Perfil017());
        Gera(f.connection(), Opcoes(a, apuracao, (dir / "018.txt").string(), ano, 12), efd::Perfil018());
        const ArquivoEFD a017 = LeArquivoEFD(dir / "017.txt"), a018 = LeArquivoEFD(dir / "018.txt");
        EXPECT_EQ(VerificaArquivoEFD(a017, "017"), std::vector<std::string>{});
        EXPECT_EQ(VerificaArquivoEFD(a018, "018"), std::vector<std::string>{});
        EXPECT_GT(a017.Registros("C100").size(), 0u);
        EXPECT_EQ(a017.Registros("E111").size(), 1u);
        EXPECT_EQ(a017.Linhas.front().Campo(1), "017");
        EXPECT_EQ(a018.Linhas.front().Campo(1), ano < 2024 ? "017" : "018");
        const auto diferencas = DiferencasEFD(a017, a018);
        if (ano < 2024) {
            EXPECT_EQ(diferencas, std::vector<std::string>{});
        } else {
            std::string l018 = TextoLinha(a018.Linhas.front());
            EXPECT_EQ(diferencas,
                      (std::vector<std::string>{"-" + TextoLinha(a017.Linhas.front()), "+" + l018}));
        }
    }
}

} // namespace
