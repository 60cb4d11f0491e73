// The municipal values of Mato Grosso (1400, layout "004") of a Cuiabá dealer that buys cattle and
// soybeans from exempt producers and carries freight, with the items and units block 0 lists for
// them.
#include <gtest/gtest.h>

#include <algorithm>

#include "efd/layouts/primeira_blocos.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "platform/db/params.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using platform::db::Params;

bool Contem(const std::vector<std::string>& v, const std::string& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// November of a Cuiabá cattle and grain dealer: purchases from producers (the dealer's own entry
// NF-e, origin "FE", which carry no item lines) of exempt producers of Sinop and Sorriso, of a producer of
// Sinop with a state registration and of an exempt producer of Goiás, one of them cancelled; freight notes
// collected in Cuiabá, Rondonópolis and São Paulo.
struct MesMatoGrosso {
    int ano;
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Pantanal Cereais e Bovinos Ltda",
                             .cnpj = "11.222.333/0001-81",
                             .inscricaoEstadual = "0013.123.456-0",
                             .uf = "MT",
                             .cep = "78005-000",
                             .cidade = "Cuiabá",
                             .codigoMunicipioIbge = "5103403"});
    std::int64_t sinop = f.participant({.nome = "Fazenda Boa Vista",
                                        .uf = "MT",
                                        .cep = "78550-000",
                                        .cidade = "Sinop",
                                        .codigoMunicipioIbge = "5107909"});
    std::int64_t sorriso = f.participant({.nome = "Sítio Santa Luzia",
                                          .uf = "MT",
                                          .cep = "78890-000",
                                          .cidade = "Sorriso",
                                          .codigoMunicipioIbge = "5107925"});
    std::int64_t inscrito = f.participant({.nome = "Agropecuária Teles Pires Ltda",
                                           .inscricaoEstadual = "13.765.432-1",
                                           .uf = "MT",
                                           .cep = "78550-000",
                                           .cidade = "Sinop",
                                           .codigoMunicipioIbge = "5107909"});
    std::int64_t goias = f.participant({.nome = "Fazenda Rio Verde",
                                        .uf = "GO",
                                        .cep = "75901-000",
                                        .cidade = "Rio Verde",
                                        .codigoMunicipioIbge = "5218805"});
    std::int64_t cliente = f.participant({.nome = "Frigorífico Centro-Oeste Ltda",
                                          .inscricaoEstadual = "13.222.111-0",
                                          .uf = "MT",
                                          .cep = "78005-000",
                                          .cidade = "Cuiabá",
                                          .codigoMunicipioIbge = "5103403"});
    std::int64_t boi = f.item({.nome = "Bovino macho para abate", .unidade = "CB", .ncm = "01022990"});
    std::int64_t soja = f.item({.nome = "Soja em grão", .unidade = "SC", .ncm = "12019000"});
    std::int64_t frete = f.item({.nome = "Frete rodoviário", .unidade = "UN", .ncm = "", .tipoEfd = "09"});

    std::int64_t Compra(std::int64_t produtor, int dia, std::int64_t item, double quantidade, double preco,
                        const std::string& situacao = "A") {
        return f.document({.empresa = empresa,
                           .saida = false,
                           .participante = produtor,
                           .emitente = 0,
                           .emissao = DateTime::fromCivil(ano, 11, dia),
                           .situacaoNfe = situacao,
                           .itens = {{.material = item,
                                      .quantidade = quantidade,
                                      .valorUnitario = preco,
                                      .cfop = 1101,
                                      .cstIcms = "040",
                                      .aliquotaIcms = 0}}});
    }
    // A freight note of the dealer's trucks, collected in the city of `ibge`.
    void Frete(int dia, double valor, const std::string& ibge, int id) {
        const auto nota = f.document({.empresa = empresa,
                                      .participante = cliente,
                                      .modelo = "07",
                                      .emissao = DateTime::fromCivil(ano, 11, dia),
                                      .itens = {{.material = frete,
                                                 .quantidade = 1,
                                                 .valorUnitario = valor,
                                                 .cfop = 5353,
                                                 .aliquotaIcms = 0}}});
        Params p = Valores({{"id", id}, {"ibge", ibge}, {"v", valor}, {"n", nota}});
        f.connection().execute(
            "INSERT INTO OBRIX_PEC.FRETE_CTRC (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA_FRETE, ID_CIDADE_COLETA, "
            "ID_CIDADE_ENTREGA, VALOR_TOTAL) SELECT :id, S.SEQUENCIAL_NOTA_SAIDA, "
            "(SELECT MIN(ID_CIDADE) FROM OBRIX_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = :ibge), "
            "(SELECT MIN(ID_CIDADE) FROM OBRIX_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = '5103403'), :v "
            "FROM OBRIX_MAT.NOTA_SAIDA S WHERE S.ID_NOTA_FISCAL = :n",
            p);
    }

    explicit MesMatoGrosso(int a) : ano(a) {
        f.writer().city("78700-000", "Rondonópolis", "MT", "5107602");
        Compra(sinop, 3, boi, 10, 2450);        // 24,500.00
        Compra(sinop, 9, soja, 600, 85.30);     // 51,180.00
        Compra(sorriso, 12, soja, 200, 84.90);  // 16,980.00
        Compra(inscrito, 14, soja, 100, 86);    // a registered producer: no 1400
        Compra(goias, 16, boi, 5, 2300);        // an exempt producer of another state: no 1400
        Compra(sorriso, 18, boi, 4, 2400, "C"); // cancelled: no 1400
        Frete(20, 1250, "5103403", 801);        // collected in Cuiabá
        Frete(22, 830.55, "5107602", 802);      // collected in Rondonópolis
        Frete(24, 990, "3550308", 803);         // collected in São Paulo: no 1400
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .emissao = DateTime::fromCivil(ano, 11, 25),
                    .itens = {{.material = boi, .quantidade = 10, .valorUnitario = 3100, .cfop = 5101}}});
        f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
        f.connection().execute("UPDATE OBRIX_VEN.CATEGORIA_PEDIDO SET EFD_REGISTRO1400 = 1");
        f.connection().execute("UPDATE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA SET EFD_REGISTRO1400 = 1");
    }
    std::string Codigo(std::int64_t material) { return "M" + std::to_string(material); }
};

// "004": one 1400 line per item and municipality, ordered by item, each the sum of its notes
// (by hand: the cattle of Sinop 24,500.00; the soybeans of Sinop 51,180.00 and of Sorriso
// 16,980.00; the freight collected in Cuiabá 1,250.00 and in Rondonópolis 830.55); 0200 lists
// every item they name, the freight service with unit "UN" and type "09"; block 1 moves.
TEST(EfdPrimeira1400, MunicipalValuesOfMatoGrossoWithTheirItems) {
    MesMatoGrosso m(2011);
    TempDir dir;
    const ArquivoEFD a = GeraNovembro(m.f.connection(), m.empresa, "004", 2011, dir);
    EXPECT_EQ(VerificaArquivoEFD(a, "004"), std::vector<std::string>{});

    std::vector<std::string> linhas;
    for (const auto& l : a.Registros("1400"))
        linhas.push_back(l.Campo("COD_ITEM") + "|" + l.Campo("MUN") + "|" + l.Campo("VALOR"));
    const std::string boi = m.Codigo(m.boi), soja = m.Codigo(m.soja);
    EXPECT_EQ(linhas, (std::vector<std::string>{
                          boi + "|5107909|24500,00", soja + "|5107909|51180,00", soja + "|5107925|16980,00",
                          "SERVICO TRANSPORTE|5103403|1250,00", "SERVICO TRANSPORTE|5107602|830,55"}));
    EXPECT_EQ(a.Registros("1001")[0].Campo("IND_MOV"), "0");

    const auto itens = a.Valores("0200", "COD_ITEM");
    for (const auto& codigo : {boi, soja, std::string("SERVICO TRANSPORTE")})
        EXPECT_TRUE(Contem(itens, codigo)) << codigo;
    for (const auto& l : a.Registros("0200")) {
        if (l.Campo("COD_ITEM") != "SERVICO TRANSPORTE") continue;
        EXPECT_EQ(l.Campo("DESCR_ITEM"), "SERVICO TRANSPORTE");
        EXPECT_EQ(l.Campo("UNID_INV"), "UN");
        EXPECT_EQ(l.Campo("TIPO_ITEM"), "09");
        EXPECT_EQ(l.Campo("COD_NCM"), "");
        EXPECT_EQ(l.Campo("COD_GEN"), "00");
    }
    const auto unidades = a.Valores("0190", "UNID");
    for (const char* u : {"UN", "CB", "SC"})
        EXPECT_TRUE(Contem(unidades, u)) << u;
    // Block 9 counts what was written.
    for (const auto& l : a.Registros("9900")) {
        if (l.Campo("REG_BLC") == "1400") {
            EXPECT_EQ(l.Campo("QTD_REG_BLC"), "5");
        }
    }
}

// "003" (2010) has no 1400: the same month writes none, and block 0 names neither the freight
// service nor the cattle that only 1400 would have named.
TEST(EfdPrimeira1400, EarlierLayoutsWriteNoMunicipalValues) {
    MesMatoGrosso m(2010);
    TempDir dir;
    const ArquivoEFD a = GeraNovembro(m.f.connection(), m.empresa, "003", 2010, dir);
    EXPECT_EQ(VerificaArquivoEFD(a, "003"), std::vector<std::string>{});
    EXPECT_TRUE(a.Registros("1400").empty());
    EXPECT_FALSE(Contem(a.Valores("0200", "COD_ITEM"), "SERVICO TRANSPORTE"));
    EXPECT_FALSE(Contem(a.Valores("0200", "COD_ITEM"), m.Codigo(m.boi)));
    EXPECT_EQ(a.Registros("1001")[0].Campo("IND_MOV"), "1");
}

} // namespace
