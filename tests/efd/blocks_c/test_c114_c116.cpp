// The receipts and places a C100 document names under its complementary information: the
// fiscal-printer receipt (C114), the place of collection and delivery (C115) and the CF-e SAT
// (C116), each only for the terminal or document it belongs to.
#include <gtest/gtest.h>

#include "blocks_c/linhas_c.h"
#include "efd_fixture.h"

namespace {

using namespace efdtest;
using platform::DateTime;

std::string Numero(platform::db::Connection& c, std::int64_t id, const std::string& coluna = "DOCUMENTO") {
    platform::db::Params p;
    p.set("id", id);
    return c.selectValue("SELECT " + coluna + " FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", p)
        .asString();
}

TEST(EfdBlocoC114C116_018, ReceiptsAndDeliveryPlaceOfEachKindOfTerminalAndOrder) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int a = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110.042.490.114"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto cliente = f.participant({.nome = "Cliente Ltda", .inscricaoEstadual = "123.456.789.110"});
    const auto obra = f.participant({.nome = "Obra Ltda",
                                     .inscricaoEstadual = "ISENTO",
                                     .uf = "RJ",
                                     .cep = "20040-020",
                                     .cidade = "Rio de Janeiro",
                                     .codigoMunicipioIbge = "3304557"});
    const std::vector<erpdb::DocumentItemSpec> itens = {{.material = f.item({}), .cfop = 5102}};
    const std::string emp = std::to_string(a);
    c.execute(
        "INSERT INTO OBRIX_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO, DESCRICAO) VALUES "
        "(1, '2D', 'Cupom fiscal'), (2, '65', 'NFC-e'), (3, '59', 'CF-e SAT')");
    c.execute("INSERT INTO OBRIX_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, NUMERO_SERIE, "
              "ID_MODELO_DOCUMENTO_EFD, SAT_NUMERO_SERIE_EQUIPAMENTO) VALUES "
              "(1, " +
              emp + ", '0012', 'BE0912345678901234567', 1, NULL), (2, " + emp +
              ", '02', NULL, 2, NULL), (3, " + emp + ", '03', NULL, 3, '900012345'), (4, " + emp +
              ", '04', 'SEM MODELO', NULL, NULL)");
    c.execute(
        "INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_CUPOM, DATA) VALUES "
        "(1, " +
        emp + ", 1, '1234567', TO_DATE('04/11/2024', 'DD/MM/YYYY')), (2, " + emp +
        ", 4, '55', TO_DATE('04/11/2024', 'DD/MM/YYYY'))");
    // A CF-e of October that a November NF-e replaces (not itself of the month).
    const auto cfe = f.document({.empresa = a,
                                 .modelo = "59",
                                 .documento = "1234567",
                                 .emissao = DateTime::fromCivil(2024, 10, 30),
                                 .itens = itens});
    // One NF-e per terminal, each with complementary information, and one without it; every
    // document of the test has a number of its own.
    int numero = 100;
    auto naTerminal = [&](int pdv, int cupom, std::int64_t referencia, const std::string& obs) {
        const auto nf = f.document({.empresa = a,
                                    .participante = cliente,
                                    .documento = std::to_string(++numero),
                                    .origem = "M",
                                    .observacoes = obs,
                                    .itens = itens});
        c.execute("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_PDV = " + std::to_string(pdv) +
                  ", ID_CUPOM = " + (cupom ? std::to_string(cupom) : std::string("NULL")) +
                  ", ID_NOTA_FISCAL_REFERENCIA = " +
                  (referencia ? std::to_string(referencia) : std::string("NULL")) +
                  " WHERE ID_NOTA_FISCAL = " + std::to_string(nf));
        return nf;
    };
    const auto doCupom = naTerminal(1, 1, 0, "Referente ao cupom fiscal 1234567");
    const auto daNfce = naTerminal(2, 0, 0, "Referente à NFC-e");
    const auto doSat = naTerminal(3, 0, cfe, "Referente ao CF-e 1234567");
    const auto semModelo = naTerminal(4, 2, 0, "Terminal sem modelo");
    const auto semObservacao = naTerminal(1, 1, 0, "");
    // A paper invoice of a sales order with a delivery place, and one of an order without.
    c.execute("INSERT INTO OBRIX_FIN.LOCAL_ENTREGA (ID_LOCAL_ENTREGA, ID_ENTIDADE, CEP) VALUES (1, " +
              std::to_string(obra) + ", '20040-020')");
    c.execute(
        "INSERT INTO OBRIX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, ID_ENTIDADE, ID_LOCAL_ENTREGA) "
        "VALUES (1, " +
        emp + ", " + std::to_string(cliente) + ", 1), (2, " + emp + ", " + std::to_string(cliente) +
        ", NULL)");
    auto doPedido = [&](int pedido, const std::string& modelo) {
        const auto nf = f.document({.empresa = a,
                                    .participante = cliente,
                                    .modelo = modelo,
                                    .documento = std::to_string(++numero),
                                    .observacoes = "Entregar na obra",
                                    .itens = itens});
        c.execute("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = " + std::to_string(pedido) +
                  " WHERE ID_NOTA_FISCAL = " + std::to_string(nf));
        return nf;
    };
    const auto entrega = doPedido(1, "01");
    const auto semLocal = doPedido(2, "01");
    const auto nfeEntrega = doPedido(1, "55"); // C115 is for models 01, 1B and 04 only

    TempDir dir;
    Gera(c, Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});

    const std::vector<std::string> regs = {"C113", "C114", "C115", "C116"};
    const std::string cnpjEmpresa = c.selectValue("SELECT OBRIX.SO_NUMERO(CGC) FROM OBRIX_FIS.EMPRESA WHERE "
                                                  "CODIGO_EMPRESA = " +
                                                  emp)
                                        .asString();
    const std::string cnpjObra =
        c.selectValue("SELECT CPF_CNPJ FROM OBRIX_VEN.ENTIDADE WHERE ID_ENTIDADE = " + std::to_string(obra))
            .asString();
    struct Caso {
        std::int64_t Nota;
        std::vector<std::string> Linhas;
    };
    const std::vector<Caso> casos = {
        // The receipt of a fiscal printer: cash register cut to 3 characters, number to 6.
        {doCupom, {"C114|2D|BE0912345678901234567|001|123456|04112024"}},
        // An NFC-e terminal refers to its NFC-e in C113 (none here), never in C114.
        {daNfce, {}},
        {doSat, {"C116|59|900012345|" + Numero(c, cfe, "CHAVE_ACESSO") + "|123456|30102024"}},
        // A terminal without a model has no receipt model for C114.
        {semModelo, {}},
        {semObservacao, {}},
        {entrega, {"C115|0|" + cnpjEmpresa + "|110042490114||3550308|" + cnpjObra + "|||3304557"}},
        {semLocal, {}},
        {nfeEntrega, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nota);
        EXPECT_EQ(LinhasSob(arq, Numero(c, caso.Nota), 1, regs), caso.Linhas);
    }
}

} // namespace
