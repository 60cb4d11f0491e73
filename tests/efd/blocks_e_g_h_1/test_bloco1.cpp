// Block 1 of layout "018": the exports of the period with the notes of their containers and the
// purchases for indirect export, the NF-e issued on contingency with the cancelled and voided
// numbers inside each run, and a period with none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "efd_fixture.h"
#include "support/anteriores.h"
#include "support/estoque.h"

namespace {

using namespace efdtest;
using Linhas = std::vector<std::vector<std::string>>;

Linhas Campos(const ArquivoEFD& a, const std::string& reg) {
    Linhas v;
    for (const auto& l : a.Registros(reg))
        v.push_back(l.Campos);
    return v;
}

// A company with its November 2024 assessment; Gera writes its file and checks it against the layout.
struct EmpresaEFD {
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Alfa Ltda"});
    std::int64_t apuracao = f.assessment({.empresa = empresa});
    std::string Texto(const std::string& sql) { return f.connection().selectValue(sql).asString(); }
    void Sql(const std::string& sql) { f.connection().execute(sql); }
    // The codes before "016" write no card totals yet (their 1600), so the card receipts are
    // compared with "016" alone.
    bool soDe016 = false;
    ArquivoEFD Gera() {
        TempDir dir;
        efdtest::Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
        EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
        ComparaAnteriores(f.connection(), Opcoes(empresa, apuracao, ""), a, soDe016);
        return a;
    }
};

struct Exportacao : EmpresaEFD {
    std::int64_t cliente = 0, fornecedor = 0, produto = 0;
    std::string codigo;
    std::int64_t proximo = 1;

    Exportacao() {
        cliente = f.participant({.nome = "Importer Inc"});
        fornecedor = f.participant({.nome = "Comercial Exportadora Ltda"});
        produto =
            f.item({.codigoProduto = "auto", .nome = "Café em grão", .unidade = "KG", .tipoMaterial = "P"});
        codigo = Texto("SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                       std::to_string(produto));
        f.connection().execute("INSERT INTO OBRIX_FIS.PAIS (ID_PAIS, NOME, CODIGO_BACEN, CODIGO_SISCOMEX) "
                               "VALUES (9001, 'ESTADOS UNIDOS', '02496', '249')");
    }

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

// A container may carry a note of an establishment the file does not cover: 1105 lists only the
// notes of the file's companies.
TEST(EfdBloco1_018, ExportNotesOfOtherCompaniesAreNotListed) {
    Exportacao e;
    const auto propria = e.NotaSaida("201");
    const int outra = e.f.company({.razaoSocial = "Beta Exportadora Ltda"});
    const auto notaOutra = e.f.document({.empresa = outra,
                                         .participante = e.cliente,
                                         .documento = "202",
                                         .itens = {{.material = e.produto, .quantidade = 10, .cfop = 7101}}});
    const auto seqOutra =
        e.f.connection()
            .selectValue("SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                         std::to_string(notaOutra))
            .asInt64();
    e.Invoice(10, {propria, seqOutra}, false);
    const ArquivoEFD a = e.Gera();
    EXPECT_EQ(a.Valores("1105", 3), std::vector<std::string>{"201"});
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
    // The notes name no contingency parameter: each run takes the company's of its series and device.
    for (const auto& [id, disp, aut] :
         {std::tuple{"1", "01", "FS-DA 2024/000301"}, {"2", "02", "2024.0003.02"}})
        e.Sql(
            std::string("INSERT INTO OBRIX_VEN.PARAMETROS_NFE_CONTINGENCIA (ID_PARAMETROS_NFE_CONTINGENCIA, "
                        "CODIGO_EMPRESA, COD_DISP, COD_MOD, SER, NUMERO_AUTORIZACAO) VALUES (") +
            id + ", " + std::to_string(e.empresa) + ", '" + disp + "', '55', '1', '" + aut + "')");
    const ArquivoEFD a = e.Gera();
    EXPECT_EQ(a.Registros("1010").at(0).Campo(8), "S");
    const auto l1700 = Campos(a, "1700");
    ASSERT_EQ(l1700.size(), 2u);
    EXPECT_EQ(l1700[0][1], "01");
    EXPECT_EQ(l1700[0][5], "30");
    EXPECT_EQ(l1700[0][7], "2024000301");
    EXPECT_EQ(l1700[1][1], "02");
    EXPECT_EQ(l1700[1][5], "10");
    EXPECT_EQ(l1700[1][6], "14");
    EXPECT_EQ(l1700[1][7], "2024000302");
    // The cancelled number lies inside the run of device 02; the voided range lies outside both.
    EXPECT_EQ(Campos(a, "1710"), (Linhas{{"1710", "14", "14"}}));
}

TEST(EfdBloco1_018, CardReceiptsPerOperatorAndIntermediary) {
    Exportacao e;
    e.soDe016 = true;
    const auto operadora = e.f.participant({.nome = "Credenciadora de Cartões S.A."});
    const auto intermediador = e.f.participant({.nome = "Marketplace Ltda"});
    const std::string cnpj = e.Texto("SELECT CPF_CNPJ FROM OBRIX_VEN.ENTIDADE WHERE ID_ENTIDADE = " +
                                     std::to_string(intermediador));
    const std::string emp = std::to_string(e.empresa), op = std::to_string(operadora);
    e.Sql("INSERT INTO OBRIX_PDV.CATEGORIA_PEDIDO (ID_CATEGORIA_PEDIDO, DESCRICAO, CNPJ_INTERMEDIADOR) "
          "VALUES (1, 'Balcão', NULL)");
    e.Sql("INSERT INTO OBRIX_PDV.CATEGORIA_PEDIDO (ID_CATEGORIA_PEDIDO, DESCRICAO, CNPJ_INTERMEDIADOR) "
          "VALUES (2, 'Marketplace', '" +
          cnpj + "')");
    // Coupon, category, day, situation, issue mode; one receipt by card and one in cash each.
    const auto cupom = [&](int id, int categoria, const std::string& data, const char* situacao, int emissao,
                           double cartao) {
        const std::string n = std::to_string(id);
        e.Sql("INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, ID_CATEGORIA_PEDIDO, NUMERO_CUPOM, "
              "DATA, VALOR, "
              "SITUACAO, TIPO_EMISSAO_NFCE) VALUES (" +
              n + ", " + emp + ", " + std::to_string(categoria) + ", '" + n + "', TO_DATE('" + data +
              "', 'DD/MM/YYYY HH24:MI'), 100, '" + situacao + "', " + std::to_string(emissao) + ")");
        e.Sql("INSERT INTO OBRIX_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, CARTAO_OPERADORA, "
              "CARTAO_TARIFA, VALOR) VALUES (" +
              n + "1, " + n + ", " + op + ", 1.5, " + std::to_string(cartao) + ")");
        e.Sql("INSERT INTO OBRIX_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, CARTAO_OPERADORA, "
              "CARTAO_TARIFA, VALOR) VALUES (" +
              n + "2, " + n + ", NULL, NULL, 10)");
    };
    cupom(1, 1, "02/11/2024 10:00", "A", 1, 60);
    cupom(2, 1, "30/11/2024 23:30", "A", 1, 30.25); // the last day counts to its end
    cupom(3, 2, "15/11/2024 12:00", "A", 1, 40);
    cupom(4, 1, "16/11/2024 12:00", "D", 9, 5);   // denied, issued in contingency: counts
    cupom(5, 1, "17/11/2024 12:00", "D", 1, 500); // denied in normal mode: left out
    cupom(6, 1, "01/12/2024 00:10", "A", 1, 700); // next month

    const ArquivoEFD sem = e.Gera(); // the company does not declare 1601
    EXPECT_TRUE(sem.Registros("1601").empty());
    EXPECT_EQ(sem.Registros("1010").at(0).Campo(7), "N");

    e.Sql("UPDATE OBRIX_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1");
    const ArquivoEFD a = e.Gera();
    EXPECT_EQ(a.Registros("1010").at(0).Campo(7), "S");
    EXPECT_EQ(Campos(a, "1601"), (Linhas{{"1601", op, std::to_string(intermediador), "40,00", "0,00", "0,00"},
                                         {"1601", op, "", "95,25", "0,00", "0,00"}}));
    std::vector<std::string> part = a.Valores("0150", 1);
    std::sort(part.begin(), part.end());
    std::vector<std::string> esperado = {op, std::to_string(intermediador)};
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(part, esperado);
}

} // namespace

// Block K of layout "018": the stock balances of the period's end and the production orders with
// the inputs they consumed, by month, day or order.

namespace {

using namespace efdtest;

struct Producao : EmpresaEFD {
    std::int64_t deposito = 0, produto = 0, insumo = 0, fora = 0;
    std::string codigo, m;
    Producao() {
        deposito = f.participant({.nome = "Armazém Geral Ltda"});
        produto = f.item({.codigoProduto = "auto", .nome = "Ração", .tipoEfd = "04", .tipoMaterial = "P"});
        insumo = f.item({.nome = "Milho", .unidade = "KG", .tipoEfd = "01"});
        fora = f.item({.nome = "Material de escritório", .tipoEfd = "07"});
        codigo = Texto("SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                       std::to_string(produto));
        m = "M" + std::to_string(insumo);
        Estoque e(f.connection());
        const int proprio = e.comTerceiro(empresa, deposito, produto, insumo, fora);
        const std::string sp =
            Texto("SELECT SEQUENCIAL_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                  std::to_string(produto));
        const std::string emp = std::to_string(empresa), alm = std::to_string(proprio);
        Sql("INSERT INTO OBRIX_PCP.FAMILIA (CODIGO_FAMILIA, DESCRICAO, ORDEM_CUSTO) VALUES (77, 'Rações', "
            "2)");
        Sql("INSERT INTO OBRIX_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, TIPO_PROCESSO) VALUES "
            "(1, " +
            emp + ", 'P')");
        // Order 501 programmed and closed in the month; 502 programmed in October and still open;
        // 503 is joint production (its own block).
        const auto ordem = [&](const std::string& id, const std::string& prog, const std::string& fim,
                               int conjunta, const std::string& lote, double qtd, const std::string& dia) {
            if (Texto("SELECT COUNT(*) FROM OBRIX_PCP.TABELA_PCP WHERE ID_TABELA_PCP = " + id) == "0")
                Sql("INSERT INTO OBRIX_PCP.TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
                    "CODIGO_FAMILIA, "
                    "DATA_PROGRAMACAO, DATA_ENCERRAMENTO, OPERACAO, PRODUCAO_CONJUNTA) VALUES (" +
                    id + ", " + emp + ", 1, 77, TO_DATE('" + prog + "', 'DD/MM/YYYY'), " +
                    (fim.empty() ? std::string("NULL") : "TO_DATE('" + fim + "', 'DD/MM/YYYY')") + ", 'P', " +
                    std::to_string(conjunta) + ")");
            Sql("INSERT INTO OBRIX_PCP.LOTE_ENTRADA (LOTE_ENTRADA, CODIGO_ALMOXARIFADO, ID_TABELA_PCP, "
                "SEQUENCIAL_PRODUTO, ESPECIE_MOVIMENTO, DATA_PRODUCAO, QUANTIDADE) VALUES (" +
                lote + ", " + alm + ", " + id + ", " + sp + ", 'PRD', TO_DATE('" + dia +
                "', 'DD/MM/YYYY'), " + std::to_string(qtd) + ")");
        };
        ordem("501", "03/11/2024", "10/11/2024", 0, "9001", 100, "08/11/2024");
        ordem("501", "03/11/2024", "10/11/2024", 0, "9002", 20, "09/11/2024");
        ordem("502", "28/10/2024", "", 0, "9003", 50, "20/11/2024");
        ordem("503", "05/11/2024", "06/11/2024", 1, "9004", 30, "06/11/2024");
        const auto requisicao = [&](const std::string& id, const std::string& ordemId, double qtd,
                                    const std::string& dia) {
            Sql("INSERT INTO OBRIX_MAT.REQUISICAO (ID_REQUISICAO, CODIGO_EMPRESA, CODIGO_MATERIAL, "
                "CODIGO_ALMOXARIFADO, "
                "DATA_ATENDIMENTO, QUANTIDADE_RETIRADA, ID_TABELA_PCP) VALUES (" +
                id + ", " + emp + ", " + std::to_string(insumo) + ", " + alm + ", TO_DATE('" + dia +
                "', 'DD/MM/YYYY'), " + std::to_string(qtd) + ", " + ordemId + ")");
        };
        requisicao("1", "501", 7.5, "04/11/2024");
        requisicao("2", "501", 1, "07/11/2024");
        requisicao("3", "502", 2.25, "21/11/2024");
        requisicao("4", "503", 9, "05/11/2024");
    }
    void Chaves(const std::string& geraBlocoK, const std::string& completo, int tipoDoc) {
        Sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_K = " + geraBlocoK +
            ", BLOCO_K_COMPLETO = " + completo + ", TIPO_DOC_BLOCO_K = " + std::to_string(tipoDoc));
    }
};

TEST(EfdBlocoK_018, StockBalancesAndTheLayoutSwitches) {
    Producao p;
    const Linhas k200 = {{"K200", "30112024", p.m, "3,500", "0", ""},
                         {"K200", "30112024", p.codigo, "10,000", "0", ""},
                         {"K200", "30112024", p.codigo, "4,000", "1", std::to_string(p.deposito)}};
    struct Caso {
        const char* gera;
        const char* completo;
        std::string k010; // empty: no movement
        bool producao;
    };
    for (const Caso& c :
         {Caso{"0", "0", "", false}, Caso{"NULL", "0", "", false}, Caso{"1", "2", "0", true},
          Caso{"1", "1", "2", false}, Caso{"1", "NULL", "2", false}, Caso{"1", "0", "1", true}}) {
        SCOPED_TRACE(std::string(c.gera) + "/" + c.completo);
        p.Chaves(c.gera, c.completo, 0);
        const ArquivoEFD a = p.Gera();
        if (c.k010.empty()) {
            EXPECT_EQ(Campos(a, "K001"), (Linhas{{"K001", "1"}}));
            EXPECT_EQ(Campos(a, "K990"), (Linhas{{"K990", "2"}}));
            EXPECT_TRUE(a.Registros("K200").empty());
            continue;
        }
        EXPECT_EQ(Campos(a, "K001"), (Linhas{{"K001", "0"}}));
        EXPECT_EQ(Campos(a, "K010"), (Linhas{{"K010", c.k010}}));
        EXPECT_EQ(Campos(a, "K100"), (Linhas{{"K100", "01112024", "30112024"}}));
        EXPECT_EQ(Campos(a, "K200"), k200);
        EXPECT_EQ(a.Registros("K230").empty(), !c.producao);
        // Block 0 lists the holder and every item of the block.
        EXPECT_EQ(a.Valores("0150", 1), std::vector<std::string>{std::to_string(p.deposito)});
        std::vector<std::string> itens = a.Valores("0200", 1);
        std::sort(itens.begin(), itens.end());
        EXPECT_EQ(itens, (std::vector<std::string>{p.m, p.codigo}));
    }
}

// Without any stock balance the production of the period still makes the block (K001 "0"): the
// block's movement is that of every record it writes, not of K200 alone.
TEST(EfdBlocoK_018, NoBalanceStillWritesTheProduction) {
    Producao p;
    p.Chaves("1", "0", 0);
    p.Sql("DELETE FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE");
    const ArquivoEFD a = p.Gera();
    EXPECT_EQ(Campos(a, "K001"), (Linhas{{"K001", "0"}}));
    EXPECT_TRUE(a.Registros("K200").empty());
    EXPECT_FALSE(a.Registros("K230").empty());
    EXPECT_EQ(a.Registros("K100").size(), 1u);
}

TEST(EfdBlocoK_018, ProductionOrdersWithTheirInputsOnce) {
    Producao p;
    struct Caso {
        int tipoDoc;
        Linhas k230_k235;
    };
    const Caso casos[] = {
        // By month: one line per cost order and month of programming; the October order starts at
        // the period's start and, still open, has no end.
        {0,
         {{"K230", "01112024", "", "2-202410", p.codigo, "50,000"},
          {"K235", "21112024", p.m, "2,250", ""},
          {"K230", "03112024", "10112024", "2-202411", p.codigo, "120,000"},
          {"K235", "07112024", p.m, "8,500", ""}}},
        // By order: the order's id.
        {2,
         {{"K230", "03112024", "10112024", "2-501", p.codigo, "120,000"},
          {"K235", "07112024", p.m, "8,500", ""},
          {"K230", "01112024", "", "2-502", p.codigo, "50,000"},
          {"K235", "21112024", p.m, "2,250", ""}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipoDoc);
        p.Chaves("1", "0", c.tipoDoc);
        const ArquivoEFD a = p.Gera();
        Linhas v;
        for (const auto& l : a.Linhas)
            if (l.Reg() == "K230" || l.Reg() == "K235") v.push_back(l.Campos);
        EXPECT_EQ(v, c.k230_k235);
    }
}

} // namespace
