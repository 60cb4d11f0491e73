// Blocks 0 and C of layouts "010" to "013" where their statements are not those of "017": the
// complementary information and the referred documents of "018" (no related documents of an
// incoming note), the book observations of C100 and D100 alone (no C855, so a CF-e's observation
// is named by nothing), and the freight mode of C100 as the published table of these years reads
// it (the NF-e's own code).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "efd/layouts/blocos.h"
#include "efd/layouts/blocos_010_013.h"
#include "efd_fixture.h"
#include "mes_de_teste.h"
#include "platform/core/errors.h"
#include "platform/db/sqlfiles.h"
#include "support/comparacao_efd.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using Texto = std::vector<std::string>;

const char* const kInscricao = "110042490114";

struct Mes2016 {
    erpdb::Fixture f;
    int empresa = 0;
    long long apuracao = 0;
    std::int64_t suprimento = 0, recibo = 0, entrada = 0, venda = 0, devolucao = 0;

    Mes2016() {
        empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = kInscricao});
        apuracao = f.assessment({.empresa = empresa, .ano = 2016, .mes = 11});
        const MesDeTeste m = EscreveMesDeTeste(f, empresa, 2016);
        const auto fornecedor = f.participant({.nome = "Fornecedor de Suprimentos Ltda"});
        // An incoming note without observations that names a related document.
        suprimento = f.document({.empresa = empresa,
                                 .saida = false,
                                 .participante = fornecedor,
                                 .documento = "7001",
                                 .emissao = DateTime::fromCivil(2016, 11, 10)});
        const auto relacionada = f.document({.empresa = empresa,
                                             .saida = false,
                                             .participante = fornecedor,
                                             .documento = "7002",
                                             .emissao = DateTime::fromCivil(2016, 11, 10)});
        f.connection().execute(
            "INSERT INTO OBRIX_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
            "SEQUENCIAL_NOTA_ENTRADA, "
            "SEQUENCIAL_NOTA_ENTRADA_RELAC) SELECT 1, A.SEQUENCIAL_NOTA_ENTRADA, B.SEQUENCIAL_NOTA_ENTRADA "
            "FROM "
            "OBRIX_MAT.NOTA_ENTRADA A, OBRIX_MAT.NOTA_ENTRADA B WHERE A.ID_NOTA_FISCAL = " +
            std::to_string(suprimento) + " AND B.ID_NOTA_FISCAL = " + std::to_string(relacionada));
        // A CF-e of the point of sale with a book observation (profile A: C800 and C850).
        f.connection().execute("INSERT INTO OBRIX_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, "
                               "SAT_NUMERO_SERIE_EQUIPAMENTO) VALUES (1, " +
                               std::to_string(empresa) + ", '001', '900001234')");
        recibo = f.document({.empresa = empresa,
                             .modelo = "59",
                             .documento = "100",
                             .emissao = DateTime::fromCivil(2016, 11, 12, 12, 0),
                             .observacoesLivro = {"Troco em vale"},
                             .itens = {{.material = m.material, .valorUnitario = 40, .cfop = 5102}}});
        f.connection().execute(
            "INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV) VALUES (2, " +
            std::to_string(empresa) + ", 1)");
        f.connection().execute("UPDATE OBRIX_MAT.NOTA_SAIDA SET ID_CUPOM = 2 WHERE ID_NOTA_FISCAL = " +
                               std::to_string(recibo));
        // Notes whose freight is the addressee's (NF-e code 1) and the issuer's (code 0), with
        // a book observation each; the incoming one with complementary information.
        entrada = f.document({.empresa = empresa,
                              .saida = false,
                              .participante = fornecedor,
                              .documento = "7003",
                              .emissao = DateTime::fromCivil(2016, 11, 14),
                              .observacoes = "Pedido 123",
                              .observacoesLivro = {"Frete pago pelo destinatario"},
                              .modalidadeFrete = 1});
        venda = f.document({.empresa = empresa,
                            .participante = m.cliente,
                            .documento = "8001",
                            .emissao = DateTime::fromCivil(2016, 11, 15),
                            .observacoesLivro = {"Entrega por conta do emitente"},
                            .modalidadeFrete = 0,
                            .itens = {{.material = m.material,
                                       .quantidade = 1,
                                       .valorUnitario = 80,
                                       .cfop = 6102,
                                       .aliquotaIcms = 12}}});
        // The client's return of part of the sale, which names the sale (C113 under its C110).
        devolucao = f.document({.empresa = empresa,
                                .saida = false,
                                .participante = m.cliente,
                                .documento = "9001",
                                .emissao = DateTime::fromCivil(2016, 11, 20),
                                .observacoes = "Devolucao parcial da NF 8001",
                                .devolveNota = venda,
                                .itens = {{.material = m.material,
                                           .quantidade = 1,
                                           .valorUnitario = 80,
                                           .cfop = 2202,
                                           .aliquotaIcms = 12}}});
    }

    // The COD_OBS of a note's (single) book observation.
    std::string Observacao(std::int64_t nota) {
        return Codigo6(f.connection()
                           .selectValue("SELECT MIN(ID_OBSERVACAO_LIVRO) FROM OBRIX_FIS.OBSERVACAO_LIVRO "
                                        "WHERE ID_NOTA_FISCAL = " +
                                        std::to_string(nota))
                           .asInt64());
    }

    ArquivoEFD Gera(const efd::TPerfilEFD& perfil) {
        TempDir dir;
        efdtest::Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string(), 2016, 11),
                      perfil);
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", perfil.Leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, perfil.Leiaute), std::vector<std::string>{});
        return a;
    }
};

std::string IndFrete(const ArquivoEFD& a, std::int64_t nota, const std::string& numero) {
    for (const auto& l : a.Registros("C100"))
        if (l.Campo("NUM_DOC") == numero) return l.Campo("IND_FRT");
    ADD_FAILURE() << "C100 " << numero << " (" << nota << ") ausente";
    return {};
}

TEST(EfdLeiautes010a013Blocos0C, ComplementaryInformationObservationsAndFreightOfTheirYears) {
    Mes2016 m;
    const ArquivoEFD a017 = m.Gera(efd::Perfil017());
    const ArquivoEFD a018 = m.Gera(efd::Perfil018());
    const std::string suprimento = Codigo6(m.suprimento), recibo = Codigo6(m.recibo);
    // The newer layouts: the supplies note's related document under a C110 of its own ("017"
    // only), the CF-e's observation in 0460 under C855 ("017" and "018").
    auto r017 = LinhasPorRegistro(a017), r018 = LinhasPorRegistro(a018);
    EXPECT_EQ(r018["0450"], (Texto{"0450|" + Codigo6(m.entrada) + "|Pedido 123",
                                   "0450|" + Codigo6(m.devolucao) + "|Devolucao parcial da NF 8001"}));
    EXPECT_EQ(LinhasSoEm(r017["0450"], r018["0450"]),
              Texto{"0450|" + suprimento + "|NOTA SUPRIMENTOS REFERENCIADA"});
    EXPECT_EQ(a018.Valores("C855", "COD_OBS").size(), 1u);
    const auto obs018 = a018.Valores("0460", "COD_OBS");
    EXPECT_EQ(obs018.size(), 3u);

    for (const char* leiaute : {"010", "011", "012", "013"}) {
        SCOPED_TRACE(leiaute);
        const ArquivoEFD a = m.Gera(efd::PerfilEFD(leiaute));
        auto r = LinhasPorRegistro(a);
        // 0450 and C110 as "018": only the notes that carry observations; no C113 for the
        // related document.
        EXPECT_EQ(r["0450"], r018["0450"]);
        EXPECT_EQ(a.Valores("C110", "COD_INF"), (Texto{Codigo6(m.entrada), Codigo6(m.devolucao)}));
        EXPECT_EQ(a.Valores("C113", "NUM_DOC"), Texto{"8001"});
        // 0460 lists the observations C195 names, the CF-e's none (the layout has no C855).
        const auto obs = a.Valores("0460", "COD_OBS");
        EXPECT_EQ(std::set<std::string>(obs.begin(), obs.end()),
                  (std::set<std::string>{m.Observacao(m.entrada), m.Observacao(m.venda)}));
        const auto c195 = a.Valores("C195", "COD_OBS");
        EXPECT_EQ(std::set<std::string>(c195.begin(), c195.end()),
                  std::set<std::string>(obs.begin(), obs.end()));
        EXPECT_EQ(a.Valores("C800", "NUM_CFE"), Texto{"100"});
        EXPECT_EQ(std::find(obs.begin(), obs.end(), recibo), obs.end());
        // IND_FRT is the NF-e's freight code, which the table of these years shares (0 the
        // issuer's, 1 the addressee's), in both directions.
        EXPECT_EQ(IndFrete(a, m.entrada, "7003"), "1");
        EXPECT_EQ(IndFrete(a, m.venda, "8001"), "0");
    }
}

// A statement routed to a folder is read from it, before or past the chain; a routed name that
// folder lacks is missing, never taken from the chain. "017" and "018" route nothing.
TEST(EfdLeiautes010a013Blocos0C, ARoutedStatementIsReadFromItsFolderOnly) {
    static const platform::db::SqlCatalog sql("teste", {{"novo/X", "SELECT 1 A FROM DUAL"},
                                                        {"velho/X", "SELECT 2 A FROM DUAL"},
                                                        {"velho/Y", "SELECT 3 A FROM DUAL"},
                                                        {"novo/Z", "SELECT 4 A FROM DUAL"}});
    const efd::TCatalogoEFD cadeia(sql, {"novo", "velho"}, {{"X", "velho"}, {"Z", "velho"}});
    EXPECT_EQ(cadeia.Arquivo("X"), "velho/X");
    EXPECT_EQ(cadeia.Arquivo("Y"), "velho/Y");
    EXPECT_FALSE(cadeia.Tem("Z"));
    EXPECT_THROW(cadeia.Arquivo("Z"), platform::Error);
    EXPECT_TRUE(efd::Perfil017().PastaPorInstrucao.empty());
    EXPECT_TRUE(efd::Perfil018().PastaPorInstrucao.empty());
    // "010" to "013" route only the observations of C100 and D100; their 0450, C110 and C113 are
    // the shared statements without the related documents (DocumentosRelacionados false).
    for (const char* leiaute : {"010", "011", "012", "013"}) {
        EXPECT_EQ(efd::PerfilEFD(leiaute).PastaPorInstrucao, (efd::TPastaPorInstrucao{{"0460", "007"}}))
            << leiaute;
        EXPECT_FALSE(efd::PerfilEFD(leiaute).DocumentosRelacionados) << leiaute;
    }
}

} // namespace
