// The DIME demo rows: the Santa Catarina company's accountant, its tax-substitution assessment
// and an adjustment line, and its closed demo month; with the helpers the other state
// declarations' demo rows share.
#include "erpdb/demo_declaracoes.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "erpdb/demo_internal.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::db::Connection;
using platform::db::Params;

namespace demo_declaracoes {

int empresaDe(Connection& conn, const std::string& uf) {
    Params p;
    p.set("uf", uf);
    const auto v = conn.selectValue(erpdbSql().text("demo/empresa_da_uf"), p);
    return v.isNull() ? 0 : v.asInteger();
}

std::int64_t apuracaoDe(Connection& conn, int empresa, const DemoOptions& o) {
    Params p;
    p.set("e", empresa);
    p.set("ini", DateTime::fromCivil(o.year, o.month, 1));
    const auto v = conn.selectValue(erpdbSql().text("demo/apuracao_do_mes"), p);
    return v.isNull() ? 0 : v.asInt64();
}

namespace {

// The sequences whose keys the demo draws past the keys already in their tables, each with its
// table and key column. proximaChave composes its two statements from these names only.
struct ChaveSequencia {
    std::string_view sequencia, tabela, coluna;
};
constexpr ChaveSequencia kChavesSequencia[] = {
    {"OBRIX_FIS.SQ_APURACAO_ICMS_ITEM", "OBRIX_FIS.APURACAO_ICMS_ITEM", "ID_APURACAO_ICMS_ITEM"},
    {"OBRIX_FIS.SQ_APURACAO_ICMS_ST", "OBRIX_FIS.APURACAO_ICMS_ST", "ID_APURACAO_ICMS_ST"},
    {"OBRIX_FIS.SQ_DESPESAS_CONTAS_DIEF", "OBRIX_FIS.DESPESAS_CONTAS_DIEF", "ID_DESPESAS_CONTAS_DIEF"},
    {"OBRIX_FIS.SQ_ESTOQUE_CONTAS_DIEF", "OBRIX_FIS.ESTOQUE_CONTAS_DIEF", "ID_ESTOQUE_CONTAS_DIEF"},
    {"OBRIX_FIS.SQ_ESTORNO_CATEGORIA_DEVOLUCAO", "OBRIX_FIS.ESTORNO_CATEGORIA_DEVOLUCAO",
     "ID_ESTORNO_CAT_DEVOLUCAO"},
    {"OBRIX_FIS.SQ_ESTORNO_CONSUMO_PROPRIO", "OBRIX_FIS.ESTORNO_CONSUMO_PROPRIO",
     "ID_ESTORNO_CONSUMO_PROPRIO"},
    {"OBRIX_FIS.SQ_EST_PROPRIO_MATERIAL_DEV", "OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_DEV",
     "ID_EST_PROPRIO_MATERIAL_DEV"},
    {"OBRIX_FIS.SQ_HISTORICO_ICMS", "OBRIX_FIS.HISTORICO_ICMS", "ID_HISTORICO_ICMS"},
    {"OBRIX_FIS.SQ_PARAMETROS_DESPESAS_DIEF", "OBRIX_FIS.PARAMETROS_DESPESAS_DIEF",
     "ID_PARAMETROS_DESPESAS_DIEF"},
    {"OBRIX_FIS.SQ_PARAMETROS_ESTOQUE_DIEF", "OBRIX_FIS.PARAMETROS_ESTOQUE_DIEF",
     "ID_PARAMETROS_ESTOQUE_DIEF"},
    {"OBRIX_FIS.SQ_PARAMETRO_DIPAM", "OBRIX_FIS.PARAMETRO_DIPAM", "ID_PARAMETRO_DIPAM"},
    {"OBRIX_FIS.SQ_PARAMETRO_LIVROS", "OBRIX_FIS.PARAMETRO_LIVROS", "ID_PARAMETRO_LIVRO"},
    {"OBRIX_FIS.SQ_PARAMETRO_NOTA_TECNICA", "OBRIX_FIS.PARAMETRO_NOTA_TECNICA", "ID_PARAMETRO"},
};

} // namespace

std::int64_t proximaChave(Connection& conn, const std::string& sequencia, const std::string& tabela,
                          const std::string& coluna) {
    const auto conhecida =
        std::find_if(std::begin(kChavesSequencia), std::end(kChavesSequencia), [&](const ChaveSequencia& c) {
            return c.sequencia == sequencia && c.tabela == tabela && c.coluna == coluna;
        });
    if (conhecida == std::end(kChavesSequencia))
        throw platform::Error("Sequência sem tabela conhecida nos dados de demonstração: " + sequencia +
                              " (" + tabela + "." + coluna + ").");
    const auto maximo = conn.selectValue("SELECT NVL(MAX(" + coluna + "), 0) FROM " + tabela).asInt64();
    std::int64_t v = 0;
    do
        v = conn.selectValue("SELECT " + sequencia + ".NEXTVAL FROM DUAL").asInt64();
    while (v <= maximo);
    return v;
}

void ajuste(Connection& conn, std::int64_t apuracao, const std::string& tipo, const std::string& descricao,
            const std::string& fundamentacao, double valor, const std::string& observacao,
            const std::string& codigo) {
    Params p;
    p.set("a", apuracao);
    p.set("h",
          proximaChave(conn, "OBRIX_FIS.SQ_HISTORICO_ICMS", "OBRIX_FIS.HISTORICO_ICMS", "ID_HISTORICO_ICMS"));
    p.set("id", proximaChave(conn, "OBRIX_FIS.SQ_APURACAO_ICMS_ITEM", "OBRIX_FIS.APURACAO_ICMS_ITEM",
                             "ID_APURACAO_ICMS_ITEM"));
    p.set("t", tipo);
    p.set("d", descricao);
    p.set("f", fundamentacao);
    p.set("v", valor);
    p.set("o", observacao);
    p.set("cod", codigo);
    conn.execute(erpdbSql().text("demo/insere_historico_ajuste"), p);
    conn.execute(erpdbSql().text("demo/insere_apuracao_icms_item"), p);
}

void fechaApuracao(Connection& conn, std::int64_t apuracao) {
    Params p;
    p.set("id", apuracao);
    conn.execute(erpdbSql().text("demo/apuracao_fecha_valores"), p);
    // Other debits and credits: the adjustment lines whose history is no reversal.
    Params pt = p;
    demo::faixaDasNotasDoPeriodo(conn, apuracao, pt);
    conn.execute(erpdbSql().text("demo/apuracao_fecha_totais"), pt);
    conn.execute(erpdbSql().text("demo/apuracao_fecha_saldos"), p);
}

std::string cpfContador() {
    const std::string d = demo::cpfContadorDemo();
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
}

void contador(Connection& conn, int empresa, const DemoOptions& o, const std::string& nome,
              const std::string& cpf, const std::string& crc, const std::string& uf) {
    Params p;
    p.set("e", empresa);
    p.set("ini", DateTime::fromCivil(o.year, 1, 1));
    p.set("fim", DateTime::fromCivil(o.year, 12, 31));
    p.set("nome", nome);
    p.set("cpf", cpf);
    p.set("crc", crc);
    p.set("uf", uf);
    if (conn.selectValue(erpdbSql().text("demo/exercicio_existe"), p).asInt64() == 0)
        conn.execute(erpdbSql().text("demo/insere_exercicio"), p);
    conn.execute(erpdbSql().text("demo/exercicio_contador"), p);
}

} // namespace demo_declaracoes

namespace {

// The fiscal-book side of the SC company's month: the categories of its notes, the tax lines of
// its incoming notes (from their items: ICMS, IPI and the substitution borne on entry) and a
// sale of its point of sale to a cooperative member's rural property in Paraná.
void livrosFiscaisDime(Connection& conn, int sc, const DemoOptions& o) {
    Params p;
    p.set("e", sc);
    p.set("ini", DateTime::fromCivil(o.year, o.month, 1));
    p.set("fim",
          DateTime::fromCivil(o.month == 12 ? o.year + 1 : o.year, o.month == 12 ? 1 : o.month + 1, 1));
    const auto categoriaVenda = conn.selectValue(erpdbSql().text("dime/proxima_categoria_pedido")).asInt64();
    p.set("cv", categoriaVenda);
    conn.execute(erpdbSql().text("dime/insere_categoria_venda"), p);
    conn.execute(erpdbSql().text("dime/nota_saida_categoria"), p);
    const auto categoriaCompra =
        conn.selectValue(erpdbSql().text("dime/proxima_categoria_entrada")).asInt64();
    p.set("ce", categoriaCompra);
    conn.execute(erpdbSql().text("dime/insere_categoria_compra"), p);
    conn.execute(erpdbSql().text("dime/nota_entrada_categoria"), p);

    // The tax lines of the incoming notes of the month.
    struct Linha {
        std::int64_t nota;
        int imposto, tributacao;
        double base, valor;
    };
    std::vector<Linha> linhas;
    {
        auto cur = conn.openCursor(erpdbSql().text("dime/impostos_notas_entrada"), p);
        while (cur.next()) {
            const auto nota = cur.value(0).asInt64();
            auto v = [&](int i) { return cur.value(i).isNull() ? 0.0 : cur.value(i).asFloat(); };
            if (v(1) != 0 || v(2) != 0) linhas.push_back({nota, 1, 1, v(1), v(2)});
            if (v(4) != 0) linhas.push_back({nota, 2, 1, v(3), v(4)});
            if (v(6) != 0) linhas.push_back({nota, 1, 5, v(5), v(6)});
        }
    }
    std::int64_t chave = conn.selectValue(erpdbSql().text("dime/ultima_tributacao_entrada")).asInt64();
    for (const auto& l : linhas) {
        Params t;
        t.set("id", ++chave);
        t.set("nota", l.nota);
        t.set("imposto", l.imposto);
        t.set("trib", l.tributacao);
        t.set("base", l.base);
        t.set("valor", l.valor);
        conn.execute(erpdbSql().text("dime/insere_tributacao_entrada"), t);
    }

    // The first sale of the month is documented by a sale of the point of sale to a cooperative
    // member's rural property in Paraná (record 50 takes the property's state).
    std::int64_t nota = 0;
    {
        auto cur = conn.openCursor(erpdbSql().text("dime/notas_saida_do_mes"), p);
        if (!cur.next()) return;
        nota = cur.value(0).asInt64();
    }
    Params v;
    v.set("e", sc);
    v.set("ns", nota);
    v.set("ini", DateTime::fromCivil(o.year, o.month, 1));
    v.set("pr", conn.selectValue(erpdbSql().text("dime/proxima_propriedade_rural")).asInt64());
    v.set("vp", conn.selectValue(erpdbSql().text("dime/proxima_venda_pdv")).asInt64());
    conn.execute(erpdbSql().text("dime/insere_propriedade_rural"), v);
    conn.execute(erpdbSql().text("dime/insere_venda_pdv"), v);
    conn.execute(erpdbSql().text("dime/insere_venda_pdv_nota"), v);
}

} // namespace

void generateDemoDime(Connection& conn, const DemoOptions& o) {
    using namespace demo_declaracoes;
    const int sc = empresaDe(conn, "SC");
    if (sc == 0) return;
    const std::int64_t apuracao = apuracaoDe(conn, sc, o);
    contador(conn, sc, o, "Marcelo Augusto Figueiredo", cpfContador(), "SC-031245/O-8", "SC");
    if (apuracao == 0) return;
    Params p;
    p.set("a", apuracao);
    p.set("st", proximaChave(conn, "OBRIX_FIS.SQ_APURACAO_ICMS_ST", "OBRIX_FIS.APURACAO_ICMS_ST",
                             "ID_APURACAO_ICMS_ST"));
    // The substitution assessment of the month for Paraná (DIME record 32).
    conn.execute(erpdbSql().text("dime/insere_apuracao_icms_st"), p);
    livrosFiscaisDime(conn, sc, o);
    // An other-debit adjustment line (records 25 and 30).
    ajuste(conn, apuracao, "D", "Diferencial de alíquota - uso e consumo", "Art. 60 do RICMS/SC", 318.75,
           "Diferencial de alíquota do mês", "SC009999");
    fechaApuracao(conn, apuracao);
}

} // namespace erpdb

namespace erpdb {

void generateDemoDeclaracoes(platform::db::Connection& conn, const DemoOptions& o) {
    generateDemoDime(conn, o);
    generateDemoDma(conn, o);
    generateDemoPgvat(conn, o);
    generateDemoDief(conn, o); // closes the Pará month the PGVAT rows are in
}

} // namespace erpdb
