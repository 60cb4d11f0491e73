// Block 1 of layout "018": the exports of the period with the notes of their containers and the
// purchases for indirect export, the NF-e issued on contingency with the cancelled and voided
// numbers inside each run, and a period with none of them.
#include <gtest/gtest.h>

#include "efd_fixture.h"

namespace {

using namespace efdtest;
using Linhas = std::vector<std::vector<std::string>>;

Linhas Campos(const ArquivoEFD& a, const std::string& reg) {
    Linhas v;
    for (const auto& l : a.Registros(reg))
        v.push_back(l.Campos);
    return v;
}

struct Exportacao {
    erpdb::Fixture f;
    int empresa = 0;
    std::int64_t apuracao = 0, cliente = 0, fornecedor = 0, produto = 0;
    std::string codigo;
    std::int64_t proximo = 1;

    Exportacao() {
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        apuracao = f.assessment({.empresa = empresa});
        cliente = f.participant({.nome = "Importer Inc"});
        fornecedor = f.participant({.nome = "Comercial Exportadora Ltda"});
        produto =
            f.item({.codigoProduto = "auto", .nome = "Café em grão", .unidade = "KG", .tipoMaterial = "P"});
        codigo = Texto("SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                       std::to_string(produto));
        f.connection().execute("INSERT INTO OBRIX_FIS.PAIS (ID_PAIS, NOME, CODIGO_BACEN, CODIGO_SISCOMEX) "
                               "VALUES (9001, 'ESTADOS UNIDOS', '02496', '249')");
    }
    std::string Texto(const std::string& sql) { return f.connection().selectValue(sql).asString(); }
    void Sql(const std::string& sql) { f.connection().execute(sql); }

    std::int64_t NotaSaida(const std::string& numero, const std::string& situacao = "A") {
        const auto nota = f.document({.empresa = empresa,
                                      .participante = cliente,
                                      .documento = numero,
                                      .situacaoNfe = situacao,
                                      .itens = {{.material = produto, .quantidade = 1000, .cfop = 7101}}});
        return f.connection()
            .selectValue("SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                         std::to_string(nota))
            .asInt64();
    }
    // An invoice shipped on `bl` (day of November 2024) with one container per outgoing note.
    std::int64_t Invoice(int bl, const std::vector<std::int64_t>& notas, bool indireta) {
        const std::int64_t id = proximo++;
        const std::string n = std::to_string(id);
        Sql("INSERT INTO OBRIX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO) VALUES (" + n + ", " +
            std::to_string(empresa) + ", 'F')");
        Sql("INSERT INTO OBRIX_VEN.ORDEM_VENDA (SEQUENCIAL_ORDEM_VENDA, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO, "
            "ID_PAIS) "
            "VALUES (" +
            n + ", " + std::to_string(empresa) + ", " + n + ", 9001)");
        Sql("INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, SEQUENCIAL_ORDEM_VENDA, DATA_BL, "
            "NUMERO_BL, "
            "TIPO_DECLARACAO_EXP, NUMERO_DECLARACAO_EXP, DATA_DECLARACAO_EXP, NUMERO_RE, DATA_AVERBACAO_SD) "
            "VALUES (" +
            n + ", " + std::to_string(empresa) + ", " + n + ", TO_DATE('" + std::to_string(bl) +
            "/11/2024', 'DD/MM/YYYY'), 'BL-" + n + "', '0', 'DE" + n +
            "', TO_DATE('01/11/2024', 'DD/MM/YYYY'), " +
            "'24/123.456-789', TO_DATE('28/11/2024', 'DD/MM/YYYY'))");
        for (std::size_t i = 0; i < notas.size(); ++i) {
            const std::string c = std::to_string(id * 10 + static_cast<std::int64_t>(i));
            Sql("INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_PEDIDO, "
                "SEQUENCIAL_NOTA_SAIDA, "
                "EXPORTACAO_INDIRETA) VALUES (" +
                c + ", " + n + ", " + n + ", " + std::to_string(notas[i]) + ", " + (indireta ? "1" : "0") +
                ")");
        }
        return id;
    }
    // A purchase for indirect export registered on a container.
    void CompraIndireta(std::int64_t container, const std::string& numero) {
        const auto nota = f.document({.empresa = empresa,
                                      .saida = false,
                                      .participante = fornecedor,
                                      .documento = numero,
                                      .itens = {{.material = produto, .quantidade = 250.5, .cfop = 1501}}});
        const auto seq =
            f.connection()
                .selectValue(
                    "SELECT SEQUENCIAL_NOTA_ENTRADA FROM OBRIX_MAT.NOTA_ENTRADA WHERE ID_NOTA_FISCAL = " +
                    std::to_string(nota))
                .asInt64();
        Sql("INSERT INTO OBRIX_VEN.CONTAINER_EXPORT_INDIRETA (ID_CONTAINER_EXPORT_INDIRETA, ID_CONTAINER, "
            "SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR_IND) VALUES (" +
            std::to_string(container) + ", " + std::to_string(container) + ", " + std::to_string(seq) + ", " +
            std::to_string(fornecedor) + ")");
    }
    ArquivoEFD Gera() {
        TempDir dir;
        efdtest::Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
        EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
        return a;
    }
};

TEST(EfdBloco1_018, PeriodWithoutExportsOrContingency) {
    Exportacao e;
    const ArquivoEFD a = e.Gera();
    EXPECT_EQ(a.Registros("1001").at(0).Campo(1), "0");
    EXPECT_EQ(Campos(a, "1010"),
              (Linhas{{"1010", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N"}}));
    EXPECT_EQ(a.Registros("1990").at(0).Campo(1), "3");
    for (const char* reg : {"1100", "1105", "1110", "1700", "1710"})
        EXPECT_TRUE(a.Registros(reg).empty()) << reg;
}

TEST(EfdBloco1_018, ExportsWithTheirNotesAndIndirectPurchases) {
    Exportacao e;
    const auto direta = e.NotaSaida("101");
    const auto cancelada = e.NotaSaida("102", "C");
    const auto indireta = e.NotaSaida("103");
    e.Invoice(10, {direta, cancelada}, false);
    const auto inv = e.Invoice(20, {indireta}, true);
    e.CompraIndireta(inv * 10, "5001");
    e.Invoice(5, {cancelada}, false); // only a cancelled note: no export
    const std::string chave =
        e.Texto("SELECT CHAVE_ACESSO FROM OBRIX_NFE.NOTA_FISCAL WHERE DOCUMENTO = '101'");

    const ArquivoEFD a = e.Gera();
    EXPECT_EQ(a.Registros("1010").at(0).Campo(1), "S");
    EXPECT_EQ(Campos(a, "1100"), (Linhas{{"1100", "0", "DE1", "01112024", "0", "24123456789", "10112024",
                                          "BL-1", "10112024", "28112024", "10", "249"},
                                         {"1100", "0", "DE2", "01112024", "1", "24123456789", "20112024",
                                          "BL-2", "20112024", "28112024", "10", "249"}}));
    // The cancelled note of the first invoice is left out; the indirect export carries its purchase.
    const auto l1105 = Campos(a, "1105");
    ASSERT_EQ(l1105.size(), 2u);
    EXPECT_EQ(l1105[0], (std::vector<std::string>{"1105", "55", "1", "101", chave, "05112024", e.codigo}));
    EXPECT_EQ(l1105[1][3], "103");
    const auto l1110 = Campos(a, "1110");
    ASSERT_EQ(l1110.size(), 1u);
    EXPECT_EQ(l1110[0][1], std::to_string(e.fornecedor));
    EXPECT_EQ(l1110[0][4], "5001");
    EXPECT_EQ(l1110[0][8], "250,5");
    EXPECT_EQ(l1110[0][9], "KG");
    // Block 0 lists the supplier of the purchase and the exported item (an own NF-e has no C170).
    const auto part = a.Valores("0150", 1);
    EXPECT_NE(std::find(part.begin(), part.end(), std::to_string(e.fornecedor)), part.end());
    EXPECT_EQ(a.Valores("0200", 1), std::vector<std::string>{e.codigo});

    // Counting cancelled notes, by the clearance date: all three invoices, the cancelled note twice.
    e.Sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET CONSIDERA_NOTA_CANCELADA_1100 = 1, UTILIZA_DATA_AVERBACAO_1100 "
          "= 1");
    const ArquivoEFD b = e.Gera();
    EXPECT_EQ(b.Registros("1100").size(), 2u); // the third invoice has no valid note
    std::vector<std::string> docs = b.Valores("1105", 3);
    EXPECT_EQ(docs, (std::vector<std::string>{"101", "102", "103"}));
}

TEST(EfdBloco1_018, ContingencyRunsWithCancelledAndVoidedNumbers) {
    Exportacao e;
    for (const char* n : {"10", "11", "12", "13"})
        e.f.document({.empresa = e.empresa, .participante = e.cliente, .documento = n, .formaEmissao = 2});
    e.f.document({.empresa = e.empresa,
                  .participante = e.cliente,
                  .documento = "14",
                  .situacaoNfe = "C",
                  .formaEmissao = 2});
    e.f.document({.empresa = e.empresa, .participante = e.cliente, .documento = "30", .formaEmissao = 5});
    e.f.document({.empresa = e.empresa, .participante = e.cliente, .documento = "40"}); // normal issue
    e.Sql("INSERT INTO OBRIX_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, CODIGO_EMPRESA, MODELO, SERIE, "
          "NUMERO_INICIAL, NUMERO_FINAL, DATA) VALUES (1, " +
          std::to_string(e.empresa) + ", '55', '1', 50, 52, TO_DATE('12/11/2024', 'DD/MM/YYYY'))");
    const ArquivoEFD a = e.Gera();
    EXPECT_EQ(a.Registros("1010").at(0).Campo(8), "S");
    const auto l1700 = Campos(a, "1700");
    ASSERT_EQ(l1700.size(), 2u);
    EXPECT_EQ(l1700[0][1], "01");
    EXPECT_EQ(l1700[0][5], "30");
    EXPECT_EQ(l1700[1][1], "02");
    EXPECT_EQ(l1700[1][5], "10");
    EXPECT_EQ(l1700[1][6], "14");
    EXPECT_EQ(l1700[1][7], "0");
    // The cancelled number lies inside the run of device 02; the voided range lies outside both.
    EXPECT_EQ(Campos(a, "1710"), (Linhas{{"1710", "14", "14"}}));
}

} // namespace
