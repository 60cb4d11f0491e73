// The documents a C100 document refers to (C113), under its complementary information (C110): the
// notes it returns, the livestock settlement's entry notes and producer notes, the NFC-e it
// replaces; their participants listed in 0150 even from another period.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "blocks_c/linhas_c.h"
#include "efd_fixture.h"

namespace {

using namespace efdtest;
using platform::DateTime;

struct Nota {
    std::string Documento, Chave;
};

Nota LeNota(platform::db::Connection& c, std::int64_t id) {
    platform::db::Params p;
    p.set("id", id);
    return {
        c.selectValue("SELECT DOCUMENTO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", p).asString(),
        c.selectValue("SELECT NVL(CHAVE_ACESSO, ' ') FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                      p)
            .asString()};
}

// COD_INF of a document's complementary information: the note id's last six digits.
std::string CodInf(std::int64_t id) {
    const std::string n = std::to_string(id % 1000000);
    return std::string(6 - n.size(), '0') + n;
}

std::int64_t Sequencial(platform::db::Connection& c, std::int64_t id) {
    platform::db::Params p;
    p.set("id", id);
    return c
        .selectValue("SELECT SEQUENCIAL_NOTA_ENTRADA FROM OBRIX_MAT.NOTA_ENTRADA WHERE ID_NOTA_FISCAL = :id",
                     p)
        .asInt64();
}

TEST(EfdBlocoC113_018, EachReferredDocumentOnceUnderTheComplementaryInformation) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto cliente = f.participant({.nome = "Cliente Ltda"});
    const auto antigo = f.participant({.nome = "Fornecedor de Outubro Ltda"});
    const auto produtor = f.participant({.nome = "Produtor Rural", .tipo = "F"});
    const auto mat = f.item({.nome = "Parafuso"});
    const std::vector<erpdb::DocumentItemSpec> itens = {{.material = mat, .cfop = 5202}};

    // A purchase of October returned in November: the return names it (part "ENTRADA"); its
    // supplier has nothing else in the month and still goes to 0150.
    const auto compra = f.document({.empresa = a,
                                    .saida = false,
                                    .participante = antigo,
                                    .emissao = DateTime::fromCivil(2024, 10, 10),
                                    .itens = {{.material = mat, .cfop = 1102}}});
    const auto devolucao = f.document({.empresa = a,
                                       .participante = cliente,
                                       .observacoes = "Devolução parcial da compra",
                                       .devolveNota = compra,
                                       .itens = itens});
    // A paper sale returned by the customer (part "SAIDAS": no key for model 01).
    const auto venda = f.document(
        {.empresa = a, .participante = cliente, .modelo = "01", .documento = "7001", .itens = itens});
    const auto retorno = f.document({.empresa = a,
                                     .saida = false,
                                     .participante = cliente,
                                     .observacoes = "Retorno de mercadoria",
                                     .devolveNota = venda,
                                     .itens = {{.material = mat, .cfop = 1202}}});
    // A return without complementary information names nothing.
    const auto semObservacao =
        f.document({.empresa = a, .participante = cliente, .devolveNota = venda, .itens = itens});
    // An NF-e issued at an NFC-e terminal in place of an NFC-e (part "NFCE": no participant).
    const auto nfce = f.document({.empresa = a, .modelo = "65", .itens = itens});
    const auto substituta = f.document({.empresa = a,
                                        .participante = cliente,
                                        .origem = "M",
                                        .observacoes = "Emitida em substituição à NFC-e",
                                        .itens = itens});
    c.execute("INSERT INTO OBRIX_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO, DESCRICAO) "
              "VALUES (65, '65', 'NFC-e')");
    c.execute(
        "INSERT INTO OBRIX_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, ID_MODELO_DOCUMENTO_EFD) "
        "VALUES (1, " +
        std::to_string(a) + ", '01', 65)");
    c.execute("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_PDV = 1, ID_NOTA_FISCAL_REFERENCIA = " +
              std::to_string(nfce) + " WHERE ID_NOTA_FISCAL = " + std::to_string(substituta));
    // Cattle: the complement of a settlement names the settlement's entry note ("COMPLEMENTO"); the
    // settlement's own entry note names the producer's notes ("PRODUTOR", the producer's model 7
    // note and one without rural property left out).
    const auto entradaGado = f.document({.empresa = a,
                                         .saida = false,
                                         .participante = produtor,
                                         .emissao = DateTime::fromCivil(2024, 11, 2),
                                         .itens = {{.material = mat, .cfop = 1101}}});
    const auto complemento = f.document({.empresa = a,
                                         .saida = false,
                                         .participante = produtor,
                                         .modelo = "01",
                                         .documento = "880",
                                         .observacoes = "Complemento de preço do acerto 1",
                                         .itens = {{.material = mat, .cfop = 1101}}});
    c.execute("INSERT INTO OBRIX_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO_NOTA_FISCAL, ID_ACERTO, "
              "SEQUENCIAL_NOTA_ENTRADA, TIPO, CATEGORIA_COMPLEMENTO) VALUES (1, 1, " +
              std::to_string(Sequencial(c, complemento)) + ", 'C', 3), (2, 1, " +
              std::to_string(Sequencial(c, entradaGado)) + ", 'J', NULL)");
    c.execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET OBSERVACOES = 'Compra de gado' WHERE ID_NOTA_FISCAL = " +
              std::to_string(entradaGado));
    c.execute("INSERT INTO OBRIX_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (1, " +
              std::to_string(a) + ")");
    c.execute(
        "INSERT INTO OBRIX_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, SEQUENCIAL_NOTA_ENTRADA) VALUES "
        "(2, 1, " +
        std::to_string(Sequencial(c, entradaGado)) + ")");
    c.execute("INSERT INTO OBRIX_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE) VALUES (1, " +
              std::to_string(produtor) + ")");
    c.execute(
        "INSERT INTO OBRIX_MAT.NATUREZA_OPERACAO (CFOP, DESCRICAO, OPERACAO) VALUES (5101, 'Venda', 'S')");
    c.execute("INSERT INTO OBRIX_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ACERTO, ID_ENTIDADE, "
              "ID_PROPRIEDADE_RURAL, MODELO, SERIE, NUMERO_NOTA_FISCAL_PRODUTOR, DATA_EMISSAO, CFOP) VALUES "
              "(1, 2, " +
              std::to_string(produtor) +
              ", 1, '4', '1', '777', TO_DATE('01/11/2024', 'DD/MM/YYYY'), 5101), (2, 2, " +
              std::to_string(produtor) +
              ", 1, '7', '1', '778', TO_DATE('01/11/2024', 'DD/MM/YYYY'), 5101), (3, 2, " +
              std::to_string(produtor) + ", 9, '4', '1', '779', TO_DATE('01/11/2024', 'DD/MM/YYYY'), 5101)");
    // The company's own entry NF-e of the settlement (the producer entity of the company's CNPJ): an
    // entry of the company's issue, model 55 with its key.
    const auto propria =
        f.participant({.nome = "Alfa Ltda",
                       .cpfCnpj = c.selectValue("SELECT CGC FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = " +
                                                std::to_string(a))
                                      .asString()});
    const std::string chaveProdutor = "35241100000000000191550010000007801000007806";
    c.execute(
        "INSERT INTO OBRIX_MAT.NATUREZA_OPERACAO (CFOP, DESCRICAO, OPERACAO) VALUES (1101, 'Compra', 'E')");
    c.execute(
        "INSERT INTO OBRIX_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ACERTO, ID_ENTIDADE, "
        "ID_PROPRIEDADE_RURAL, MODELO, SERIE, NUMERO_NOTA_FISCAL_PRODUTOR, CHAVE_ACESSO, DATA_EMISSAO, CFOP) "
        "VALUES (4, 2, " +
        std::to_string(propria) + ", 1, '5', '1', '780', '" + chaveProdutor +
        "', TO_DATE('01/11/2024', 'DD/MM/YYYY'), 1101)");

    TempDir dir;
    Gera(c, Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});

    const Nota nCompra = LeNota(c, compra), nVenda = LeNota(c, venda), nNfce = LeNota(c, nfce),
               nGado = LeNota(c, entradaGado);
    const std::string e = std::to_string(antigo), cli = std::to_string(cliente),
                      prod = std::to_string(produtor);
    const std::vector<std::string> regs = {"C110", "C113"};
    struct Caso {
        std::int64_t Nota;
        int IndOper;
        std::vector<std::string> Linhas;
    };
    const std::vector<Caso> casos = {
        {devolucao,
         1,
         {"C110|" + CodInf(devolucao) + "|Devolução parcial da compra",
          "C113|0|1|" + e + "|55|1||" + nCompra.Documento + "|10102024|" + nCompra.Chave}},
        {retorno,
         0,
         {"C110|" + CodInf(retorno) + "|Retorno de mercadoria", "C113|1|0|" + cli + "|01|1||7001|05112024|"}},
        {semObservacao, 1, {}},
        {substituta,
         1,
         {"C110|" + CodInf(substituta) + "|Emitida em substituição à NFC-e",
          "C113|1|0||65|1||" + nNfce.Documento + "|05112024|" + nNfce.Chave}},
        {complemento,
         0,
         {"C110|" + CodInf(complemento) + "|Complemento de preço do acerto 1",
          "C113|0|1|" + prod + "|55|1||" + nGado.Documento + "|02112024|" + nGado.Chave}},
        {entradaGado,
         0,
         {"C110|" + CodInf(entradaGado) + "|Compra de gado", "C113|1|1|" + prod + "|04|1||777|01112024|",
          "C113|0|0|" + prod + "|55|1||780|01112024|" + chaveProdutor}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nota);
        EXPECT_EQ(LinhasSob(arq, LeNota(c, caso.Nota).Documento, caso.IndOper, regs), caso.Linhas);
    }
    // Every participant C113 names is in 0150, the October supplier included.
    const auto participantes = arq.Valores("0150", 1);
    for (const auto& cod : arq.Valores("C113", 3)) {
        if (cod.empty()) continue;
        EXPECT_NE(std::find(participantes.begin(), participantes.end(), cod), participantes.end()) << cod;
    }
    EXPECT_NE(std::find(participantes.begin(), participantes.end(), e), participantes.end());
}

} // namespace
