#include <gtest/gtest.h>

#include "framework/mapasjson.h"

namespace {

TEST(MapasJSON, BuiltAtLoadWithTheirSizes) {
    ASSERT_NE(MapaTitulo, nullptr);
    ASSERT_NE(MapaImpressao, nullptr);
    ASSERT_NE(MapaCedente, nullptr);
    ASSERT_NE(MapaConta, nullptr);
    ASSERT_NE(MapaConvenio, nullptr);
    EXPECT_EQ(MapaTitulo->count(), 58);
    EXPECT_EQ(MapaImpressao->count(), 1);
    EXPECT_EQ(MapaCedente->count(), 11);
    EXPECT_EQ(MapaConta->count(), 10);
    EXPECT_EQ(MapaConvenio->count(), 15);
}

struct Entrada {
    TMapaJSON* const* mapa;
    int posicao;
    const char* chave;
    const char* coluna;
    const char* campo;
    TJSONTipoCampo tipo;
};

TEST(MapasJSON, EntriesAsListed) {
    const Entrada casos[] = {
        {&MapaTitulo, 0, "LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
        {&MapaTitulo, 13, "SacadoEnderecoPais", "SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
        {&MapaTitulo, 22, "VALOR", "VALOR", "TituloValor", tpMoney},
        {&MapaTitulo, 25, "", "", "TituloCodDesconto", tpString},
        {&MapaTitulo, 36, "MULTA", "MULTA", "TituloValorMultaTaxa", tpString},
        {&MapaTitulo, 38, "DIAS_PROTESTO", "DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
        {&MapaTitulo, 57, "", "", "TituloTipoCobranca", tpString},
        {&MapaImpressao, 0, "TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao",
         tpInteger},
        {&MapaCedente, 0, "CedenteRazaoSocial", "", "", tpString},
        {&MapaCedente, 10, "CedenteEmail", "", "", tpString},
        {&MapaConta, 7, "ContaCodigoEmpresa", "", "", tpString},
        {&MapaConta, 8, "ContaValidacaoAtiva", "", "", tpBoolean},
        {&MapaConta, 9, "ContaImpressaoAtualizada", "", "", tpBoolean},
        {&MapaConvenio, 5, "ConvenioReiniciarDiariamente", "", "", tpBoolean},
        {&MapaConvenio, 7, "ConvenioUtilizaVan", "", "", tpBoolean},
        {&MapaConvenio, 8, "Conta", "", "", tpInteger},
        {&MapaConvenio, 9, "ConvenioDensidaDeRemessa", "", "", tpInteger},
        {&MapaConvenio, 14, "ConvenioNossoNumeroBanco", "", "", tpBoolean},
    };
    for (const Entrada& e : casos) {
        SCOPED_TRACE(e.chave[0] ? e.chave : e.campo);
        const TMapaJSON& mapa = **e.mapa;
        EXPECT_EQ(mapa.strings(e.posicao), e.chave);
        EXPECT_EQ(mapa.objects(e.posicao).NomeColunaDataSet(), e.coluna);
        EXPECT_EQ(mapa.objects(e.posicao).NomeColunaAPI(), e.campo);
        EXPECT_EQ(mapa.objects(e.posicao).TipoDoCampoJSON(), e.tipo);
    }
}

TEST(MapasJSON, OnlyValorIsMoneyInTheTitleMap) {
    int dinheiro = 0;
    for (int i = 0; i < MapaTitulo->count(); ++i) {
        if (MapaTitulo->objects(i).TipoDoCampoJSON() == tpMoney)
            ++dinheiro;
        else
            EXPECT_EQ(MapaTitulo->objects(i).TipoDoCampoJSON(), tpString) << i;
    }
    EXPECT_EQ(dinheiro, 1);
    EXPECT_EQ(MapaTitulo->indexOf("VALOR"), 22);
}

TEST(MapasJSON, FinalisationFreesAndClearsTheVariables) {
    FinalizaMapasJSON();
    EXPECT_EQ(MapaTitulo, nullptr);
    EXPECT_EQ(MapaConvenio, nullptr);
    FinalizaMapasJSON(); // twice is harmless
    InicializaMapasJSON();
    ASSERT_NE(MapaTitulo, nullptr);
    EXPECT_EQ(MapaTitulo->count(), 58);
}

} // namespace
