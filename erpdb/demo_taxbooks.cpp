// The fiscal-book parameter rows of the demo: for each company's header row its register 1400
// categories (the companies that keep record 1400), the own-consumption reversal with its
// adjustment code, history, ICMS group items and a return category with a material
// exception, a technical note, and the DIEF expense and stock lines of the Pará company tied
// to its header row. The keys come from the tables' sequences, moved past the keys that rows
// written with keys of their own already hold.
#include <string>
#include <vector>

#include "erpdb/demo.h"
#include "erpdb/demo_declaracoes.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"

namespace erpdb {

using platform::DateTime;
using platform::db::Connection;
using platform::db::Params;

namespace {

std::int64_t chave(Connection& c, const std::string& sequencia, const std::string& tabela,
                   const std::string& coluna) {
    return demo_declaracoes::proximaChave(c, sequencia, tabela, coluna);
}

} // namespace

void generateDemoTaxbooks(Connection& conn, const DemoOptions& o) {
    // The header rows the base demo wrote with keys of their own: the sequence goes past them.
    chave(conn, "OBRIX_FIS.SQ_PARAMETRO_LIVROS", "OBRIX_FIS.PARAMETRO_LIVROS", "ID_PARAMETRO_LIVRO");

    // The reference rows of the reversals: a return category, the ICMS group of the sales.
    const auto devolucao = conn.selectValue(
        "SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_PEDIDO), 0) + 1 FROM OBRIX_VEN.CATEGORIA_PEDIDO");
    {
        Params p;
        p.set("c", devolucao);
        conn.execute("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
                     "OPERACAO) "
                     "VALUES (:c, 'Devolução de compra para industrialização', 1, 'D')",
                     p);
    }
    conn.execute("INSERT INTO OBRIX_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO) "
                 "SELECT '000', 'Tributada integralmente' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
                 "OBRIX_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = '000')");
    conn.execute(
        "INSERT INTO OBRIX_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, DESCRICAO) "
        "SELECT NVL(MAX(SEQUENCIAL_GRUPO_ICMS), 0) + 1, 100, 'Vendas tributadas' FROM OBRIX_VEN.GRUPO_ICMS");
    const auto grupo = conn.selectValue("SELECT MAX(SEQUENCIAL_GRUPO_ICMS) FROM OBRIX_VEN.GRUPO_ICMS");
    const auto venda =
        conn.selectValue("SELECT MIN(SEQUENCIAL_CATEGORIA_PEDIDO) FROM OBRIX_VEN.CATEGORIA_PEDIDO");
    struct Item {
        const char* destino;
        int cfop;
        double aliquota;
    };
    for (const Item& i : {Item{"SP", 5101, 18}, Item{"MG", 6101, 12}, Item{"BA", 6101, 7}}) {
        Params p;
        p.set("g", grupo);
        p.set("d", std::string(i.destino));
        p.set("c", venda);
        p.set("f", i.cfop);
        p.set("a", i.aliquota);
        conn.execute("INSERT INTO OBRIX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
                     "SEQUENCIAL_GRUPO_ICMS, DESTINO, "
                     "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, "
                     "ALIQUOTA, REDUCAO) "
                     "SELECT NVL(MAX(SEQUENCIAL_ITEM_GRUPO_ICMS), 0) + 1, :g, :d, :c, :f, '000', :a, 0 FROM "
                     "OBRIX_VEN.ITEM_GRUPO_ICMS",
                     p);
    }
    // The own-consumption reversal history: a credit reversal ("Estorno de Créditos").
    const auto historico =
        chave(conn, "OBRIX_FIS.SQ_HISTORICO_ICMS", "OBRIX_FIS.HISTORICO_ICMS", "ID_HISTORICO_ICMS");
    {
        Params p;
        p.set("h", historico);
        conn.execute(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, TIPO, "
            "ESTORNO, "
            "DESCRICAO_FUNDAMENTACAO_LEGAL) VALUES (:h, 'Estorno de crédito - consumo próprio', 2, 'C', 1, "
            "'RICMS/SP, art. 67')",
            p);
    }

    std::vector<std::pair<std::int64_t, int>> cabecalhos;
    {
        auto cur =
            conn.openCursor("SELECT P.ID_PARAMETRO_LIVRO, P.CODIGO_EMPRESA FROM OBRIX_FIS.PARAMETRO_LIVROS P "
                            "ORDER BY P.CODIGO_EMPRESA");
        while (cur.next())
            cabecalhos.emplace_back(cur.value(0).asInt64(), cur.value(1).asInteger());
    }
    const auto material = conn.selectValue("SELECT MIN(CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL");
    const auto entrada =
        conn.selectValue("SELECT MIN(SEQUENCIAL_CATEGORIA_ENTRADA) FROM OBRIX_MAT.CATEGORIA_NOTA_ENTRADA");
    const auto modelo = conn.selectValue(
        "SELECT MIN(ID_MODELO_DOCUMENTO_EFD) FROM OBRIX_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO = '55'");
    for (const auto& [id, empresa] : cabecalhos) {
        Params p;
        p.set("id", id);
        p.set("e", empresa);
        // Register 1400 of the companies that keep it: the IPM code of the sales and of the purchases.
        if (conn.selectValue(
                    "SELECT NVL(MAX(GERA_BLOCO_1400), 0) FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e", p)
                .asInteger() == 1) {
            Params q = p;
            q.set("k", chave(conn, "OBRIX_FIS.SQ_PARAMETRO_DIPAM", "OBRIX_FIS.PARAMETRO_DIPAM",
                             "ID_PARAMETRO_DIPAM"));
            q.set("c", venda);
            conn.execute("INSERT INTO OBRIX_FIS.PARAMETRO_DIPAM (ID_PARAMETRO_DIPAM, ID_PARAMETRO_LIVRO, "
                         "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_IPM) VALUES (:k, :id, :c, 'SPDIPAM22')",
                         q);
            if (!entrada.isNull()) {
                q.set("k", chave(conn, "OBRIX_FIS.SQ_PARAMETRO_DIPAM", "OBRIX_FIS.PARAMETRO_DIPAM",
                                 "ID_PARAMETRO_DIPAM"));
                q.set("c", entrada);
                conn.execute("INSERT INTO OBRIX_FIS.PARAMETRO_DIPAM (ID_PARAMETRO_DIPAM, ID_PARAMETRO_LIVRO, "
                             "SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_IPM) VALUES (:k, :id, :c, 'SPDIPAM13')",
                             q);
            }
        }
        // The own-consumption reversal: switch, adjustment code, history, the group items.
        p.set("h", historico);
        conn.execute("UPDATE OBRIX_FIS.PARAMETRO_LIVROS SET GERA_ESTORNO_CONSUMO_PROPRIO = 1, "
                     "CODIGO_AJUSTE_CONSUMO_PROPRIO = 'SP010301', ID_HISTORICO_CONSUMO_PROPRIO = :h "
                     "WHERE ID_PARAMETRO_LIVRO = :id",
                     p);
        {
            auto cur =
                conn.openCursor("SELECT SEQUENCIAL_ITEM_GRUPO_ICMS FROM OBRIX_VEN.ITEM_GRUPO_ICMS WHERE "
                                "SEQUENCIAL_GRUPO_ICMS = :g AND CODIGO_NATUREZA_OPERACAO = 5101",
                                [&] {
                                    Params g;
                                    g.set("g", grupo);
                                    return g;
                                }());
            std::vector<platform::Variant> itens;
            while (cur.next())
                itens.push_back(cur.value(0));
            for (const auto& item : itens) {
                Params q = p;
                q.set("k", chave(conn, "OBRIX_FIS.SQ_ESTORNO_CONSUMO_PROPRIO",
                                 "OBRIX_FIS.ESTORNO_CONSUMO_PROPRIO", "ID_ESTORNO_CONSUMO_PROPRIO"));
                q.set("i", item);
                conn.execute("INSERT INTO OBRIX_FIS.ESTORNO_CONSUMO_PROPRIO (ID_ESTORNO_CONSUMO_PROPRIO, "
                             "ID_PARAMETRO_LIVRO, "
                             "SEQUENCIAL_ITEM_GRUPO_ICMS) VALUES (:k, :id, :i)",
                             q);
            }
        }
        {
            Params q = p;
            const auto linha = chave(conn, "OBRIX_FIS.SQ_ESTORNO_CATEGORIA_DEVOLUCAO",
                                     "OBRIX_FIS.ESTORNO_CATEGORIA_DEVOLUCAO", "ID_ESTORNO_CAT_DEVOLUCAO");
            q.set("k", linha);
            q.set("c", devolucao);
            conn.execute("INSERT INTO OBRIX_FIS.ESTORNO_CATEGORIA_DEVOLUCAO (ID_ESTORNO_CAT_DEVOLUCAO, "
                         "ID_PARAMETRO_LIVRO, "
                         "SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (:k, :id, :c)",
                         q);
            if (!material.isNull()) {
                Params m;
                m.set("k", chave(conn, "OBRIX_FIS.SQ_EST_PROPRIO_MATERIAL_DEV",
                                 "OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_DEV", "ID_EST_PROPRIO_MATERIAL_DEV"));
                m.set("l", linha);
                m.set("m", material);
                conn.execute(
                    "INSERT INTO OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_DEV (ID_EST_PROPRIO_MATERIAL_DEV, "
                    "ID_ESTORNO_CAT_DEVOLUCAO, CODIGO_MATERIAL) VALUES (:k, :l, :m)",
                    m);
            }
        }
        // A technical note of the electronic invoice.
        if (!modelo.isNull()) {
            Params q = p;
            q.set("k", chave(conn, "OBRIX_FIS.SQ_PARAMETRO_NOTA_TECNICA", "OBRIX_FIS.PARAMETRO_NOTA_TECNICA",
                             "ID_PARAMETRO"));
            q.set("m", modelo);
            q.set("hom", DateTime::fromCivil(o.year, 1, 6));
            q.set("prod", DateTime::fromCivil(o.year, 4, 1));
            conn.execute(
                "INSERT INTO OBRIX_FIS.PARAMETRO_NOTA_TECNICA (ID_PARAMETRO, ID_PARAMETRO_LIVRO, "
                "CODIGO_EMPRESA, "
                "CODIGO, NOME, VERSAO, MODELO_DOC, DATA_HOMOLOGACAO, DATA_PRODUCAO) VALUES (:k, :id, :e, "
                "'2023.004', 'Reforma tributária do consumo - grupos IBS/CBS', 1.10, :m, :hom, :prod)",
                q);
        }
        // The DIEF lines written for the company belong to its header row.
        conn.execute(
            "UPDATE OBRIX_FIS.PARAMETROS_DESPESAS_DIEF SET ID_PARAMETROS = :id WHERE CODIGO_EMPRESA = :e", p);
        conn.execute(
            "UPDATE OBRIX_FIS.PARAMETROS_ESTOQUE_DIEF SET ID_PARAMETROS = :id WHERE CODIGO_EMPRESA = :e", p);
    }
    // The DIEF keys written with keys of their own: the sequences go past them.
    chave(conn, "OBRIX_FIS.SQ_PARAMETROS_DESPESAS_DIEF", "OBRIX_FIS.PARAMETROS_DESPESAS_DIEF",
          "ID_PARAMETROS_DESPESAS_DIEF");
    chave(conn, "OBRIX_FIS.SQ_PARAMETROS_ESTOQUE_DIEF", "OBRIX_FIS.PARAMETROS_ESTOQUE_DIEF",
          "ID_PARAMETROS_ESTOQUE_DIEF");
    chave(conn, "OBRIX_FIS.SQ_DESPESAS_CONTAS_DIEF", "OBRIX_FIS.DESPESAS_CONTAS_DIEF",
          "ID_DESPESAS_CONTAS_DIEF");
    chave(conn, "OBRIX_FIS.SQ_ESTOQUE_CONTAS_DIEF", "OBRIX_FIS.ESTOQUE_CONTAS_DIEF",
          "ID_ESTOQUE_CONTAS_DIEF");
}

} // namespace erpdb
