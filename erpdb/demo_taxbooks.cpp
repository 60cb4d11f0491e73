// The fiscal-book parameter rows of the demo: for each company's header row its register 1400
// categories (the companies that keep record 1400), the own-consumption reversal with its
// adjustment code, history, ICMS group items (the own consumption and the sales of the São Paulo
// company as effective billing), an input category and a return category each with a material
// exception, a technical note, and the DIEF expense and stock lines of the Pará company tied
// to its header row. The keys come from the tables' sequences, moved past the keys that rows
// written with keys of their own already hold. The statements are the demo_taxbooks_* files of
// erpdb/sql/calculo.
#include <string>
#include <vector>

#include "erpdb/demo.h"
#include "erpdb/demo_declaracoes.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::Params;

namespace {

std::string sql(const std::string& nome) {
    return erpdbSql().text("calculo/demo_taxbooks_" + nome);
}

std::int64_t chave(Connection& c, const std::string& sequencia, const std::string& tabela,
                   const std::string& coluna) {
    return demo_declaracoes::proximaChave(c, sequencia, tabela, coluna);
}

Variant categoriaPedido(Connection& c, const std::string& descricao, const Variant& operacao) {
    Params p;
    p.set("descricao", descricao);
    p.set("operacao", operacao);
    c.execute(sql("categoria_pedido_insere"), p);
    return c.selectValue(sql("categoria_pedido_ultima"));
}

Variant grupoIcms(Connection& c, int codigo, const std::string& descricao) {
    Params p;
    p.set("codigo", codigo);
    p.set("descricao", descricao);
    c.execute(sql("grupo_insere"), p);
    return c.selectValue(sql("grupo_ultimo"));
}

Variant itemGrupo(Connection& c, const Variant& grupo, const Variant& destino, const Variant& categoria,
                  const Variant& cfop, const std::string& cst, const Variant& aliquota) {
    Params p;
    p.set("grupo", grupo);
    p.set("destino", destino);
    p.set("categoria", categoria);
    p.set("cfop", cfop);
    p.set("cst", cst);
    p.set("aliquota", aliquota);
    c.execute(sql("item_grupo_insere"), p);
    return c.selectValue(sql("item_grupo_ultimo"));
}

// The own-consumption reversal's code in the table of assessment adjustments of the company's
// state (UF, 0 for the own operations, 1 for a credit reversal, the occurrence): São Paulo's
// reversal of the credit of goods used or consumed by the establishment; elsewhere the state's
// code of a credit reversal without a code of its own.
std::string codigoEstornoCredito(const std::string& uf) {
    if (uf == "SP") return "SP010301";
    if (uf == "MT") return "MT010001";
    return uf + "019999";
}

// The next key of a reversal list, a table the demo fills first: its sequence as it stands.
std::int64_t proximo(Connection& c, const std::string& sequencia) {
    return c.selectValue(erpdbSql().text("sequencia/" + sequencia)).asInt64();
}

// A detail row of a header row: its key from the sequence, the header and one value.
std::int64_t detalhe(Connection& c, const std::string& insere, const std::string& sequencia,
                     std::int64_t cabecalho, const Variant& valor) {
    Params p;
    const std::int64_t k = proximo(c, sequencia);
    p.set("k", k);
    p.set("id", cabecalho);
    p.set("v", valor);
    c.execute(sql(insere), p);
    return k;
}

void excecao(Connection& c, const std::string& insere, const std::string& sequencia, std::int64_t linha,
             const Variant& material) {
    if (material.isNull()) return;
    Params m;
    m.set("k", proximo(c, sequencia));
    m.set("l", linha);
    m.set("m", material);
    c.execute(sql(insere), m);
}

} // namespace

void generateDemoTaxbooks(Connection& conn, const DemoOptions& o) {
    // The header rows the base demo wrote with keys of their own: the sequence goes past them.
    chave(conn, "OBRIX_FIS.SQ_PARAMETRO_LIVROS", "OBRIX_FIS.PARAMETRO_LIVROS", "ID_PARAMETRO_LIVRO");

    // Register 1400: the first sales and entry categories.
    const auto venda = conn.selectValue(sql("categoria_pedido_primeira"));
    const auto entrada = conn.selectValue(sql("categoria_entrada_primeira"));

    // The reference rows of the reversals: a return category, the categories of own consumption,
    // of the sales and of the production inputs, the ICMS groups of the sales and of own
    // consumption.
    const auto devolucao = categoriaPedido(conn, "Devolução de compra para industrialização", Variant("D"));
    const auto consumo = categoriaPedido(conn, "Consumo próprio", Variant());
    const auto vendaProducao = categoriaPedido(conn, "Venda de produção do estabelecimento", Variant());
    Variant insumos;
    {
        Params p;
        p.set("descricao", std::string("Compras de insumos para industrialização"));
        conn.execute(sql("categoria_entrada_insere"), p);
        insumos = conn.selectValue(sql("categoria_entrada_ultima"));
    }
    for (const auto& [cst, descricao] :
         {std::pair{"000", "Tributada integralmente"}, std::pair{"041", "Não tributada"}}) {
        Params p;
        p.set("cst", std::string(cst));
        p.set("descricao", std::string(descricao));
        conn.execute(sql("situacao_insere"), p);
    }
    const auto grupoVendas = grupoIcms(conn, 100, "Vendas tributadas");
    const auto grupoConsumo = grupoIcms(conn, 200, "Consumo próprio");
    // Effective billing: the São Paulo company's sales, one item per CFOP and destination.
    std::vector<Variant> efetivos;
    {
        Params p;
        p.set("empresa", kDemoCompanies[0]);
        std::vector<std::vector<Variant>> vendas;
        {
            auto cur = conn.openCursor(sql("vendas"), p);
            while (cur.next())
                vendas.push_back({cur.value(0), cur.value(1), cur.value(2)});
        }
        for (const auto& v : vendas)
            efetivos.push_back(itemGrupo(conn, grupoVendas, v[1], vendaProducao, v[0], "000", v[2]));
    }
    // Own consumption: outputs of the production for the establishment's own use, no ICMS.
    const auto itemConsumo =
        itemGrupo(conn, grupoConsumo, Variant("SP"), consumo, Variant(5949), "041", Variant(0.0));

    // The own-consumption reversal history: a credit reversal ("Estorno de Créditos").
    const auto historico =
        chave(conn, "OBRIX_FIS.SQ_HISTORICO_ICMS", "OBRIX_FIS.HISTORICO_ICMS", "ID_HISTORICO_ICMS");
    {
        Params p;
        p.set("h", historico);
        conn.execute(sql("historico_insere"), p);
    }

    struct Cabecalho {
        std::int64_t id;
        int empresa;
        std::string uf;
    };
    std::vector<Cabecalho> cabecalhos;
    {
        auto cur = conn.openCursor(sql("cabecalhos"));
        while (cur.next())
            cabecalhos.push_back({cur.value(0).asInt64(), cur.value(1).asInteger(), cur.value(2).asString()});
    }
    const auto material = conn.selectValue(sql("material"));
    const auto materialInsumo = conn.selectValue(sql("material_ultimo"));
    const auto modelo = conn.selectValue(sql("modelo"));
    for (const auto& [id, empresa, uf] : cabecalhos) {
        Params p;
        p.set("id", id);
        p.set("e", empresa);
        // Register 1400 of the companies that keep it: the IPM code of the sales and of the purchases.
        if (conn.selectValue(sql("gera_1400"), p).asInteger() == 1) {
            Params q = p;
            q.set("k", chave(conn, "OBRIX_FIS.SQ_PARAMETRO_DIPAM", "OBRIX_FIS.PARAMETRO_DIPAM",
                             "ID_PARAMETRO_DIPAM"));
            q.set("c", venda);
            conn.execute(sql("dipam_venda_insere"), q);
            if (!entrada.isNull()) {
                q.set("k", chave(conn, "OBRIX_FIS.SQ_PARAMETRO_DIPAM", "OBRIX_FIS.PARAMETRO_DIPAM",
                                 "ID_PARAMETRO_DIPAM"));
                q.set("c", entrada);
                conn.execute(sql("dipam_entrada_insere"), q);
            }
        }
        // The own-consumption reversal: switch, adjustment code, history, the group items of
        // the own consumption and of the effective billing, the input and return categories.
        {
            Params q;
            q.set("id", id);
            q.set("h", historico);
            q.set("codigo", codigoEstornoCredito(uf));
            conn.execute(sql("estorno_parametros"), q);
        }
        detalhe(conn, "consumo_insere", "estorno_consumo_proprio", id, itemConsumo);
        for (const auto& item : efetivos)
            detalhe(conn, "efetivo_insere", "estorno_faturamento_efetivo", id, item);
        excecao(conn, "material_esc_insere", "est_proprio_material_esc",
                detalhe(conn, "escriturada_insere", "estorno_cat_escriturada", id, insumos), materialInsumo);
        excecao(conn, "material_dev_insere", "est_proprio_material_dev",
                detalhe(conn, "devolucao_insere", "estorno_categoria_devolucao", id, devolucao), material);
        // A technical note of the electronic invoice.
        if (!modelo.isNull()) {
            Params q = p;
            q.set("k", chave(conn, "OBRIX_FIS.SQ_PARAMETRO_NOTA_TECNICA", "OBRIX_FIS.PARAMETRO_NOTA_TECNICA",
                             "ID_PARAMETRO"));
            q.set("m", modelo);
            q.set("hom", DateTime::fromCivil(o.year, 1, 6));
            q.set("prod", DateTime::fromCivil(o.year, 4, 1));
            conn.execute(sql("nota_tecnica_insere"), q);
        }
        // The DIEF lines written for the company belong to its header row.
        conn.execute(sql("dief_despesas"), p);
        conn.execute(sql("dief_estoque"), p);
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
    // The accounts the DIEF lines name carry their code and the company of those lines, as the
    // chart of an ERP company does (the parameter window lists and checks them by both).
    conn.execute(sql("dief_contas"));
}

} // namespace erpdb
