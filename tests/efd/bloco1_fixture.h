#pragma once
// A company of São Paulo for block 1's tests: the purchases, transport documents and DIPAM
// parameters of record 1400, and the bank agencies, movements and receipts of record 1601.
#include <algorithm>
#include <string>
#include <vector>

#include "efd_fixture.h"

namespace efdtest {

using Linhas = std::vector<std::vector<std::string>>;

inline Linhas Campos(const ArquivoEFD& a, const std::string& reg) {
    Linhas v;
    for (const auto& l : a.Registros(reg))
        v.push_back(l.Campos);
    return v;
}

inline const LinhaEFD* Linha(const ArquivoEFD& a, const std::string& reg, const std::string& campo1) {
    for (const auto& l : a.Linhas)
        if (l.Reg() == reg && l.Campo(1) == campo1) return &l;
    return nullptr;
}

// A company of São Paulo with its November 2024 assessment; Gera writes the file of a layout and
// checks it against that layout's register table.
struct Bloco1 {
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Alfa Ltda"});
    std::int64_t apuracao = f.assessment({.empresa = empresa});
    std::string emp = std::to_string(empresa);

    void Sql(const std::string& sql) { f.connection().execute(sql); }
    std::string Texto(const std::string& sql) { return f.connection().selectValue(sql).asString(); }
    ArquivoEFD Gera(const efd::TPerfilEFD& perfil = efd::Perfil018()) {
        TempDir dir;
        efdtest::Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string()), perfil);
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
        EXPECT_EQ(VerificaArquivoEFD(a, perfil.Leiaute), std::vector<std::string>{});
        return a;
    }
};

// Purchases from producers and supply notes, transport documents through their CT-e and freight
// bills, in and out of the state; DIPAM parameters of the company's book for some categories.
struct ValorAdicionado {
    Bloco1& e;
    erpdb::Fixture& f = e.f;
    int empresa = e.empresa;
    std::string emp = e.emp;
    std::int64_t produtor = f.participant({.nome = "Joao Produtor", .tipo = "F", .cpfCnpj = "39053344705"});
    std::int64_t cliente = f.participant({.nome = "Cliente Ltda"});
    std::int64_t cafe = f.item({.codigoProduto = "auto", .nome = "Café em coco", .unidade = "SC"});
    std::int64_t leite = f.item({.codigoProduto = "auto", .nome = "Leite cru", .unidade = "LT"});
    std::int64_t frete = f.item({.codigoProduto = "auto", .nome = "Serviço de frete", .unidade = "UN"});
    std::int64_t campinas = f.writer().city("13010-000", "Campinas", "SP", "3509502");
    std::int64_t uberaba = f.writer().city("38010-000", "Uberaba", "MG", "3170107");
    std::int64_t saoPaulo = 0;

    explicit ValorAdicionado(Bloco1& empresaEFD) : e(empresaEFD) {
        saoPaulo =
            f.connection()
                .selectValue("SELECT ID_CIDADE FROM OBRIX_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = '3550308'")
                .asInt64();
        Sql("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '1000' WHERE CODIGO_MUNICIPIO_IBGE = '3550308'");
        Sql("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '2440' WHERE CODIGO_MUNICIPIO_IBGE = '3509502'");
        Sql("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '5050' WHERE CODIGO_MUNICIPIO_IBGE = '3170107'");
        for (const char* c : {"501, 'Compra de produtor'", "502, 'Compra de uso'", "503, 'Suprimento'"})
            Sql(std::string("INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, "
                            "DESCRICAO) VALUES (") +
                c + ")");
        for (const char* c : {"601, 'Frete DIPAM'", "602, 'Frete comum'"})
            Sql(std::string("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) "
                            "VALUES (") +
                c + ")");
        Sql("INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA) VALUES (70, " + emp +
            ")");
        Sql("INSERT INTO OBRIX_FIS.PARAMETRO_DIPAM (ID_PARAMETRO_DIPAM, ID_PARAMETRO_LIVRO, "
            "SEQUENCIAL_CATEGORIA_ENTRADA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_IPM, DESCRICAO_IPM) VALUES "
            "(1, 70, 501, NULL, 'SPDIPAMB11', 'Compras de produtor rural')");
        Sql("INSERT INTO OBRIX_FIS.PARAMETRO_DIPAM (ID_PARAMETRO_DIPAM, ID_PARAMETRO_LIVRO, "
            "SEQUENCIAL_CATEGORIA_ENTRADA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_IPM) VALUES "
            "(2, 70, 503, NULL, NULL)");
        Sql("INSERT INTO OBRIX_FIS.PARAMETRO_DIPAM (ID_PARAMETRO_DIPAM, ID_PARAMETRO_LIVRO, "
            "SEQUENCIAL_CATEGORIA_ENTRADA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_IPM, DESCRICAO_IPM) VALUES "
            "(3, 70, NULL, 601, 'SPDIPAMB22', 'Prestacoes de servico de transporte')");
        Sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_1400 = 1");
    }
    void Sql(const std::string& sql) { e.Sql(sql); }
    std::string Texto(const std::string& sql) { return e.Texto(sql); }
    std::string Codigo(std::int64_t material) {
        return Texto("SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                     std::to_string(material));
    }
    // An incoming note of the origin and category, its municipality, one item of `valor`.
    std::int64_t Compra(const std::string& origem, int categoria, const std::string& municipio, double valor,
                        std::int64_t material, const std::string& situacao = "A", std::int64_t parte = 0) {
        const auto nota =
            f.document({.empresa = empresa,
                        .saida = false,
                        .participante = parte ? parte : produtor,
                        .situacaoNfe = situacao,
                        .origem = origem,
                        .itens = {{.material = material, .valorUnitario = valor, .cfop = 1101}}});
        Sql("UPDATE OBRIX_NFE.NOTA_FISCAL SET CODIGO_MUNICIPIO = '" + municipio +
            "' WHERE ID_NOTA_FISCAL = " + std::to_string(nota));
        Sql("UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = " + std::to_string(categoria) +
            " WHERE ID_NOTA_FISCAL = " + std::to_string(nota));
        return nota;
    }
    // An outgoing transport document of the order category, two items; its business key.
    std::int64_t Transporte(const std::string& modelo, int categoria) {
        const auto nota = f.document({.empresa = empresa,
                                      .participante = cliente,
                                      .modelo = modelo,
                                      .itens = {{.material = frete, .valorUnitario = 120, .cfop = 5353},
                                                {.material = frete, .valorUnitario = 80, .cfop = 5353}}});
        Sql("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = " + std::to_string(categoria) +
            " WHERE ID_NOTA_FISCAL = " + std::to_string(nota));
        return f.connection()
            .selectValue("SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                         std::to_string(nota))
            .asInt64();
    }
    void Cte(std::int64_t id, std::int64_t nota, std::int64_t cidadeInicio, const char* valor,
             const char* situacao = "A") {
        Sql("INSERT INTO OBRIX_FIS.CTE (ID_CTE, SEQUENCIAL_NOTA_SAIDA, ID_CIDADE_INICIO_PRESTACAO, "
            "ID_CIDADE_FIM_PRESTACAO, VALOR_TOTAL, SITUACAO) VALUES (" +
            std::to_string(id) + ", " + std::to_string(nota) + ", " + std::to_string(cidadeInicio) + ", " +
            std::to_string(uberaba) + ", " + valor + ", '" + situacao + "')");
    }
    void Ctrc(std::int64_t id, std::int64_t nota, std::int64_t cidadeColeta, const char* valor) {
        Sql("INSERT INTO OBRIX_PEC.FRETE_CTRC (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA_FRETE, ID_CIDADE_COLETA, "
            "ID_CIDADE_ENTREGA, VALOR_TOTAL) VALUES (" +
            std::to_string(id) + ", " + std::to_string(nota) + ", " + std::to_string(cidadeColeta) + ", " +
            std::to_string(uberaba) + ", " + valor + ")");
    }
    void Propriedade(int id, std::int64_t nota, const std::string& cep, std::int64_t cidade) {
        Sql("INSERT INTO OBRIX_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, NOME, CEP, UF, "
            "ID_CIDADE) VALUES (" +
            std::to_string(id) + ", " + std::to_string(produtor) + ", 'Sitio', '" + cep + "', 'SP', " +
            std::to_string(cidade) + ")");
        Sql("UPDATE OBRIX_MAT.NOTA_ENTRADA SET ID_PROPRIEDADE_RURAL = " + std::to_string(id) +
            " WHERE ID_NOTA_FISCAL = " + std::to_string(nota));
    }
    // The month of the fixture: what counts and what does not.
    void Mes() {
        Compra("FE", 501, "3509502", 1000, cafe);
        Compra("FE", 501, "3509502", 150.25, cafe);
        Compra("FE", 501, "3170107", 400, cafe);      // a municipality of another state
        Compra("FE", 501, "3509502", 500, cafe, "C"); // cancelled
        Compra("FE", 502, "3509502", 600, cafe);      // a category without DIPAM parameter
        Compra("ES", 503, "3550308", 75, leite);      // DIPAM parameter without code: the product
        // The producer's rural property decides the GIA city: one without a GIA code leaves the
        // purchase out, one with it keeps it.
        const auto itu = f.writer().city("13300-000", "Itu", "SP", "3523909");
        Propriedade(1, Compra("FE", 501, "3509502", 333, cafe), "13300-000", itu);
        Propriedade(2, Compra("FE", 501, "3509502", 10, cafe), "13010-000", campinas);
        const auto pj = f.participant({.nome = "Cooperativa de Produtores"});
        Sql("UPDATE OBRIX_VEN.ENTIDADE SET TIPO = 'C' WHERE ID_ENTIDADE = " + std::to_string(pj));
        Compra("FE", 501, "3509502", 800, cafe, "A", pj); // a supplier of person type "C"
        Cte(1, Transporte("57", 601), campinas, "300");   // counted once, whatever its items
        Cte(2, Transporte("57", 601), uberaba, "900");    // the service starts in another state
        Cte(3, Transporte("57", 601), campinas, "50", "C");
        Cte(4, Transporte("57", 602), campinas, "45"); // a category without DIPAM parameter
        const auto bill = Transporte("08", 601);
        Ctrc(1, bill, saoPaulo, "80");
        Ctrc(2, bill, saoPaulo, "20.5");
    }
};

// Bank agencies, credit movements of every origin and the receipts of titles and cheques.
struct Banco {
    Bloco1& e;
    std::string emp = e.emp;
    explicit Banco(Bloco1& empresaEFD) : e(empresaEFD) {
        Sql("UPDATE OBRIX_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1, MOV_MANUAIS_1601 = 1, MOV_RECEBER_1601 = "
            "1, "
            "MOV_CONTRA_PARTIDA_1601 = 0, MOV_EXTRATO_1601 = 1");
        Sql("INSERT INTO OBRIX_FIN.ESPECIE_MOVIMENTO (ID_ESPECIE_MOVIMENTO, DESCRICAO, TIPO) VALUES (1, "
            "'Crédito', 'C')");
        Sql("INSERT INTO OBRIX_FIN.ESPECIE_MOVIMENTO (ID_ESPECIE_MOVIMENTO, DESCRICAO, TIPO) VALUES (2, "
            "'Débito', 'D')");
        Sql("INSERT INTO OBRIX_FIS.EMPRESA_HISTORICO_BANCARIO_EFD (ID_EMPRESA_HISTORICO_BANCARIO, "
            "CODIGO_EMPRESA, CODIGO_HISTORICO) VALUES (1, " +
            emp + ", 10)");
        const std::string sp =
            Texto("SELECT ID_CIDADE FROM OBRIX_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = '3550308'");
        Agencia(1, "0001", "Banco do Brasil Agencia Centro", "'00000000000191'", sp);
        Agencia(2, "0237", "Banco Bradesco Agencia Paulista", "'60746948000112'", sp);
        Agencia(3, "0999", "Banco sem CNPJ", "NULL", sp);
        Agencia(4, "0341", "Banco Itau Agencia Se", "'60701190000104'", sp);
    }
    void Sql(const std::string& sql) { e.Sql(sql); }
    std::string Texto(const std::string& sql) { return e.Texto(sql); }
    void Agencia(int id, const char* codigo, const char* nome, const char* cnpj, const std::string& cidade) {
        Sql("INSERT INTO OBRIX_FIN.AGENCIA (ID_AGENCIA, CODIGO_AGENCIA, NOME, CNPJ, UF, ID_CIDADE, "
            "LOGRADOURO, "
            "NUMERO, BAIRRO) VALUES (" +
            std::to_string(id) + ", '" + codigo + "', '" + nome + "', " + cnpj + ", 'SP', " + cidade +
            ", 'Rua XV de Novembro', '10', 'Centro')");
    }
    void Movimento(int id, int agencia, int especie, int historico, const std::string& data,
                   const char* origem, const char* valor) {
        Sql("INSERT INTO OBRIX_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, CODIGO_EMPRESA, ID_AGENCIA, "
            "ID_ESPECIE_MOVIMENTO, CODIGO_HISTORICO, DATA, ORIGEM, VALOR) VALUES (" +
            std::to_string(id) + ", " + emp + ", " + std::to_string(agencia) + ", " +
            std::to_string(especie) + ", " + std::to_string(historico) + ", TO_DATE('" + data +
            "', 'DD/MM/YYYY HH24:MI'), '" + origem + "', " + valor + ")");
    }
    void Titulo(int id, int movimento, const char* bruto) {
        Sql("INSERT INTO OBRIX_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, CODIGO_EMPRESA, "
            "ID_MOVIMENTO_BANCARIO, VALOR, VALOR_BRUTO) VALUES (" +
            std::to_string(id) + ", " + emp + ", " + std::to_string(movimento) + ", 1, " + bruto + ")");
    }
    void Cheque(int id, int movimento, const char* bruto) {
        Sql("INSERT INTO OBRIX_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE, "
            "ID_MOVIMENTO_BANCARIO, VALOR_BRUTO) VALUES (" +
            std::to_string(id) + ", " + std::to_string(movimento) + ", " + bruto + ")");
    }
    // The month of the fixture: what counts and what does not.
    void Mes() {
        Movimento(1, 1, 1, 10, "05/11/2024 10:00", "B", "500");
        Movimento(2, 1, 1, 10, "06/11/2024 10:00", "R", "999"); // receivables: the receipts, not the movement
        Titulo(1, 2, "200");
        Titulo(2, 2, "100.5");
        Cheque(1, 2, "50");
        Movimento(3, 1, 1, 10, "07/11/2024 10:00", "O", "700");   // counterpart: not enabled
        Movimento(4, 1, 1, 20, "08/11/2024 10:00", "B", "800");   // a history the company does not list
        Movimento(5, 1, 2, 10, "09/11/2024 10:00", "B", "900");   // a debit
        Movimento(6, 1, 1, 10, "01/12/2024 00:10", "B", "1000");  // next month
        Movimento(7, 2, 1, 10, "30/11/2024 23:00", "C", "75.25"); // the last day counts to its end
        Movimento(8, 3, 1, 10, "10/11/2024 10:00", "B", "60");    // an agency without CNPJ
        Movimento(9, 4, 1, 10, "11/11/2024 10:00", "R", "0");     // nothing received: no line
        Movimento(10, 4, 1, 10, "12/11/2024 10:00", "B", "-15");
    }
};

} // namespace efdtest
