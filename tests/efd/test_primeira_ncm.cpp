// The NCM check of 0200 in the first generation ("003", "004"): the items it lists, as the
// inconsistency report shows them.
#include <gtest/gtest.h>

#include <map>

#include "efd/layouts/inconsistencias.h"
#include "efd/layouts/primeira_blocos.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "platform/db/params.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using platform::db::Params;

// The NCM check of 0200: a resale material without NCM is written with a blank NCM and listed
// by its material ("I" and the code, key 8); a product without material and without NCM by the
// note's description (key 9); a material of type "07" without NCM is not listed. The report shows
// both in its NCM section ("003", "004"); "002" checks nothing.
TEST(EfdPrimeiraNcm, ItemsWithoutNcmAreListedInTheReport) {
    struct Caso {
        std::string codigo;
        int ano;
        bool verifica;
    };
    for (const Caso& c : {Caso{"002", 2009, false}, Caso{"003", 2010, true}, Caso{"004", 2011, true}}) {
        SCOPED_TRACE(c.codigo);
        erpdb::Fixture f;
        const int empresa = f.company({.razaoSocial = "Comercial Ipiranga Ltda",
                                       .cnpj = "11.222.333/0001-81",
                                       .inscricaoEstadual = "110.042.490.114"});
        const auto cliente = f.participant({.nome = "Cliente Ltda", .inscricaoEstadual = "114.863.441.110"});
        const auto racao = f.item({.nome = "Ração para aves 40 kg", .unidade = "SC", .ncm = ""});
        const auto consumo = f.item({.nome = "Papel toalha", .ncm = "", .tipoEfd = "07"});
        f.connection().execute(
            "INSERT INTO OBRIX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, PRINCIPAL, "
            "DESCRICAO, DESCRICAO_FATURAMENTO, UNIDADE_MEDIDA, SITUACAO) VALUES (9901, 'KIT9', NULL, 1, "
            "'Kit de comedouros', 'Kit de comedouros', 'UN', 'A')");
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .modelo = "01",
                    .emissao = DateTime::fromCivil(c.ano, 11, 10),
                    .itens = {{.material = racao, .quantidade = 20, .valorUnitario = 61.5},
                              {.produto = "KIT9",
                               .descricao = "Kit de comedouros galvanizados",
                               .quantidade = 2,
                               .valorUnitario = 180}}});
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = cliente,
                    .emitente = 1,
                    .emissao = DateTime::fromCivil(c.ano, 11, 4),
                    .itens = {{.material = consumo, .quantidade = 10, .valorUnitario = 8, .cfop = 1556}}});
        f.assessment({.empresa = empresa, .ano = c.ano, .mes = 11, .fechada = true});
        erpdb::demoEfdPrimeiraGeracao(f.connection(), c.ano, 11);
        TempDir dir;
        const ArquivoEFD a = GeraNovembro(f.connection(), empresa, c.codigo, c.ano, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});
        std::map<std::string, std::string> ncm;
        for (const auto& l : a.Registros("0200"))
            ncm[l.Campo("COD_ITEM")] = l.Campo("COD_NCM");
        for (const std::string& codigo :
             {"M" + std::to_string(racao), std::string("KIT9"), "M" + std::to_string(consumo)}) {
            ASSERT_TRUE(ncm.count(codigo)) << codigo;
            EXPECT_EQ(ncm[codigo], "") << codigo;
        }

        auto chave = [&](int k) {
            std::vector<std::string> v;
            for (auto cur = f.connection().openCursor(
                     "SELECT CARACTER, NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :k ORDER BY NUMERO",
                     Valores({{"k", k}}));
                 cur.next();)
                v.push_back(cur.value(0).asString() + ":" + cur.value(1).asString());
            return v;
        };
        if (!c.verifica) {
            EXPECT_TRUE(chave(8).empty());
            EXPECT_TRUE(chave(9).empty());
            continue;
        }
        EXPECT_EQ(chave(8), std::vector<std::string>{"I:" + std::to_string(racao)});
        EXPECT_EQ(chave(9), std::vector<std::string>{"Kit de comedouros galvanizados:"});

        efd::TListagemInconsistencias listagem(f.connection(), efd::PerfilEFD(c.codigo),
                                               DateTime::fromCivil(c.ano, 11, 1),
                                               DateTime::fromCivil(c.ano, 11, 30));
        ASSERT_FALSE(listagem.Vazia());
        const std::string pagina = listagem.RB_Inscricao.generate().pageText(1);
        for (const char* texto :
             {"Inconsistências NCM", "Ração para aves 40 kg", "Kit de comedouros galvanizados", "KIT9"})
            EXPECT_NE(pagina.find(texto), std::string::npos) << texto << "\n" << pagina;
        const std::string rodape = "Numero de inconsistências encontradas:";
        const auto contador = pagina.find(rodape);
        ASSERT_NE(contador, std::string::npos) << pagina;
        EXPECT_EQ(std::stoi(pagina.substr(contador + rodape.size())), 2) << pagina;
        EXPECT_EQ(pagina.find("Papel toalha"), std::string::npos) << pagina;
    }
}

} // namespace
