// The DIME demo rows: the Santa Catarina company's accountant, its tax-substitution assessment
// and an adjustment line, and its closed demo month; with the helpers the other state
// declarations' demo rows share.
#include "erpdb/demo_declaracoes.h"

#include <vector>

#include "platform/core/datetime.h"
#include "platform/db/params.h"

namespace erpdb {

using platform::DateTime;
using platform::db::Connection;
using platform::db::Params;

namespace demo_declaracoes {

int empresaDe(Connection& conn, const std::string& uf) {
    Params p;
    p.set("uf", uf);
    const auto v = conn.selectValue("SELECT MIN(CODIGO_EMPRESA) FROM OBRIX_FIS.EMPRESA WHERE UF = :uf", p);
    return v.isNull() ? 0 : v.asInteger();
}

std::int64_t apuracaoDe(Connection& conn, int empresa, const DemoOptions& o) {
    Params p;
    p.set("e", empresa);
    p.set("ini", DateTime::fromCivil(o.year, o.month, 1));
    const auto v = conn.selectValue(
        "SELECT MIN(ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = :e "
        "AND DATA_INICIAL = :ini AND TIPO = 'P'",
        p);
    return v.isNull() ? 0 : v.asInt64();
}

std::int64_t proximaChave(Connection& conn, const std::string& sequencia, const std::string& tabela,
                          const std::string& coluna) {
    const auto maximo = conn.selectValue("SELECT NVL(MAX(" + coluna + "), 0) FROM " + tabela).asInt64();
    std::int64_t v = 0;
    do
        v = conn.selectValue("SELECT " + sequencia + ".NEXTVAL FROM DUAL").asInt64();
    while (v <= maximo);
    return v;
}

void ajuste(Connection& conn, std::int64_t apuracao, const std::string& tipo, const std::string& descricao,
            const std::string& fundamentacao, double valor, const std::string& observacao) {
    Params p;
    p.set("a", apuracao);
    p.set("h",
          proximaChave(conn, "OBRIX_FIS.SQ_HISTORICO_ICMS", "OBRIX_FIS.HISTORICO_ICMS", "ID_HISTORICO_ICMS"));
    p.set("i", proximaChave(conn, "OBRIX_FIS.SQ_APURACAO_ICMS_ITEM", "OBRIX_FIS.APURACAO_ICMS_ITEM",
                            "ID_APURACAO_ICMS_ITEM"));
    p.set("t", tipo);
    p.set("d", descricao);
    p.set("f", fundamentacao);
    p.set("v", valor);
    p.set("o", observacao);
    conn.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, "
                 "DESCRICAO_FUNDAMENTACAO_LEGAL) VALUES (:h, :d, :t, 0, :f)",
                 p);
    conn.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
                 "ID_HISTORICO_ICMS, "
                 "VALOR, OBSERVACAO, ORIGEM, AUTOMATICO) VALUES (:i, :a, :h, :v, :o, 'M', 0)",
                 p);
}

void fechaApuracao(Connection& conn, std::int64_t apuracao) {
    Params p;
    p.set("id", apuracao);
    conn.execute("UPDATE OBRIX_FIS.APURACAO_ICMS A SET "
                 "VALOR_SAIDA = NVL((SELECT SUM(V.VALOR_ICMS) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V WHERE "
                 "V.CODIGO_EMPRESA = "
                 "A.CODIGO_EMPRESA AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G') AND V.DATA_EMISSAO >= "
                 "A.DATA_INICIAL AND "
                 "V.DATA_EMISSAO < A.DATA_FINAL + 1), 0), "
                 "VALOR_ENTRADA = NVL((SELECT SUM(V.VALOR_ICMS) FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V WHERE "
                 "V.CODIGO_EMPRESA = "
                 "A.CODIGO_EMPRESA AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G') AND "
                 "NVL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) "
                 ">= A.DATA_INICIAL AND NVL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) < A.DATA_FINAL + 1), 0) "
                 "WHERE A.ID_APURACAO_ICMS = :id AND A.DATA_FECHAMENTO IS NULL",
                 p);
    // Other debits and credits: the adjustment lines whose history is no reversal.
    const char* const outros =
        "NVL((SELECT SUM(I.VALOR) FROM OBRIX_FIS.APURACAO_ICMS_ITEM I JOIN OBRIX_FIS.HISTORICO_ICMS H "
        "ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS WHERE I.ID_APURACAO_ICMS = "
        "A.ID_APURACAO_ICMS AND H.ESTORNO = 0 AND H.TIPO = '";
    conn.execute(
        std::string("UPDATE OBRIX_FIS.APURACAO_ICMS A SET TOTAL_DEBITO = VALOR_SAIDA + ESTORNO_CREDITO + ") +
            outros +
            "D'), 0), TOTAL_CREDITO = VALOR_ENTRADA + ESTORNO_DEBITO + SALDO_CREDOR_PERIODO_ANTERIOR + " +
            outros + "C'), 0) WHERE A.ID_APURACAO_ICMS = :id AND A.DATA_FECHAMENTO IS NULL",
        p);
    conn.execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS SET SALDO_DEVEDOR = GREATEST(TOTAL_DEBITO - TOTAL_CREDITO, 0), "
        "IMPOSTO_RECOLHER = GREATEST(TOTAL_DEBITO - TOTAL_CREDITO - DEDUCAO, 0), "
        "SALDO_CREDOR_TRANSPORTAR = GREATEST(TOTAL_CREDITO - TOTAL_DEBITO, 0), "
        "USUARIO_APURACAO = 'OBRIX', DATA_APURACAO = DATA_FINAL + 3, "
        "USUARIO_FECHAMENTO = 'OBRIX', DATA_FECHAMENTO = DATA_FINAL + 5 "
        "WHERE ID_APURACAO_ICMS = :id AND DATA_FECHAMENTO IS NULL",
        p);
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
    if (conn.selectValue(
                "SELECT COUNT(*) FROM OBRIX_FIS.CONFIGURACAO_EXERCICIO WHERE CODIGO_EMPRESA = :e AND "
                "DATA_INICIO <= :fim AND DATA_FINAL >= :ini",
                p)
            .asInt64() == 0)
        conn.execute(
            "INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, "
            "DATA_INICIO, DATA_FINAL) SELECT NVL(MAX(ID_CONFIGURACAO_EXERCICIO), 0) + 1, :e, :ini, :fim "
            "FROM OBRIX_FIS.CONFIGURACAO_EXERCICIO",
            p);
    conn.execute("UPDATE OBRIX_FIS.CONFIGURACAO_EXERCICIO SET CONTADOR_NOME = :nome, CONTADOR_CPF = :cpf, "
                 "CONTADOR_CRC = :crc, CONTADOR_UF = :uf, CONTADOR_EMAIL = 'contabil@exatidao.com.br', "
                 "CONTADOR_FONE = '(11) 3251-4800' WHERE CODIGO_EMPRESA = :e AND DATA_INICIO <= :fim AND "
                 "DATA_FINAL >= :ini",
                 p);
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
    const auto categoriaVenda =
        conn.selectValue(
                "SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_PEDIDO), 0) + 1 FROM OBRIX_VEN.CATEGORIA_PEDIDO")
            .asInt64();
    p.set("cv", categoriaVenda);
    conn.execute(
        "INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, CODIGO_EMPRESA, "
        "LIVRO_FISCAL, REGISTRO_54, TIPO_REGISTRO_54) VALUES (:cv, 'Venda de mercadorias', :e, 1, 1, 'I')",
        p);
    conn.execute(
        "UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = :cv WHERE CODIGO_EMPRESA = :e AND "
        "SEQUENCIAL_CATEGORIA_PEDIDO IS NULL",
        p);
    const auto categoriaCompra =
        conn.selectValue(
                "SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_ENTRADA), 0) + 1 FROM OBRIX_MAT.CATEGORIA_NOTA_ENTRADA")
            .asInt64();
    p.set("ce", categoriaCompra);
    conn.execute("INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
                 "LIVRO_FISCAL, "
                 "ISENTA_VALOR_CONTABIL) VALUES (:ce, 'Compras de mercadorias', 1, 0)",
                 p);
    conn.execute(
        "UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = :ce WHERE CODIGO_EMPRESA = :e AND "
        "SEQUENCIAL_CATEGORIA_ENTRADA IS NULL",
        p);

    // The tax lines of the incoming notes of the month.
    struct Linha {
        std::int64_t nota;
        int imposto, tributacao;
        double base, valor;
    };
    std::vector<Linha> linhas;
    {
        auto cur = conn.openCursor(
            "SELECT NE.SEQUENCIAL_NOTA_ENTRADA, SUM(NVL(I.BASE_CALCULO_ICMS, 0)), SUM(NVL(I.VALOR_ICMS, 0)), "
            "SUM(NVL(I.BASE_CALCULO_IPI, 0)), SUM(NVL(I.VLR_IPI_ITEM, 0)), SUM(NVL(I.BASE_CALCULO_ICMS_ST, "
            "0)), "
            "SUM(NVL(I.VALOR_ICMS_ST, 0)) FROM OBRIX_MAT.NOTA_ENTRADA NE JOIN OBRIX_NFE.ITEM_NOTA I ON "
            "I.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
            "NE.ID_NOTA_FISCAL "
            "WHERE NE.CODIGO_EMPRESA = :e AND NVL(NE.DATA_ENTRADA, N.DATA_EMISSAO) >= :ini AND "
            "NVL(NE.DATA_ENTRADA, N.DATA_EMISSAO) < :fim GROUP BY NE.SEQUENCIAL_NOTA_ENTRADA "
            "ORDER BY NE.SEQUENCIAL_NOTA_ENTRADA",
            p);
        while (cur.next()) {
            const auto nota = cur.value(0).asInt64();
            auto v = [&](int i) { return cur.value(i).isNull() ? 0.0 : cur.value(i).asFloat(); };
            if (v(1) != 0 || v(2) != 0) linhas.push_back({nota, 1, 1, v(1), v(2)});
            if (v(4) != 0) linhas.push_back({nota, 2, 1, v(3), v(4)});
            if (v(6) != 0) linhas.push_back({nota, 1, 5, v(5), v(6)});
        }
    }
    std::int64_t chave =
        conn.selectValue("SELECT NVL(MAX(ID_TRIBUTACAO_ENTRADA), 0) FROM OBRIX_MAT.TRIBUTACAO_ENTRADA")
            .asInt64();
    for (const auto& l : linhas) {
        Params t;
        t.set("id", ++chave);
        t.set("nota", l.nota);
        t.set("imposto", l.imposto);
        t.set("trib", l.tributacao);
        t.set("base", l.base);
        t.set("valor", l.valor);
        conn.execute(
            "INSERT INTO OBRIX_MAT.TRIBUTACAO_ENTRADA (ID_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
            "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, IMPOSTO_CREDITADO) VALUES (:id, "
            ":nota, "
            ":imposto, :trib, :base, :valor)",
            t);
    }

    // The first sale of the month is documented by a sale of the point of sale to a cooperative
    // member's rural property in Paraná (record 50 takes the property's state).
    std::int64_t nota = 0;
    {
        auto cur = conn.openCursor(
            "SELECT NS.SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA NS JOIN OBRIX_NFE.NOTA_FISCAL N ON "
            "N.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL WHERE NS.CODIGO_EMPRESA = :e AND N.DATA_EMISSAO >= :ini "
            "AND "
            "N.DATA_EMISSAO < :fim AND NVL(N.SITUACAO_NFE, 'A') = 'A' ORDER BY NS.SEQUENCIAL_NOTA_SAIDA",
            p);
        if (!cur.next()) return;
        nota = cur.value(0).asInt64();
    }
    Params v;
    v.set("e", sc);
    v.set("ns", nota);
    v.set("ini", DateTime::fromCivil(o.year, o.month, 1));
    v.set("pr",
          conn.selectValue("SELECT NVL(MAX(ID_PROPRIEDADE_RURAL), 0) + 1 FROM OBRIX_COOP.PROPRIEDADE_RURAL")
              .asInt64());
    v.set(
        "vp",
        conn.selectValue("SELECT NVL(MAX(SEQUENCIAL_VENDA_PDV), 0) + 1 FROM OBRIX_FIN.VENDA_PDV").asInt64());
    conn.execute("INSERT INTO OBRIX_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, UF) VALUES (:pr, "
                 "'Sítio Santa Luzia', 'PR')",
                 v);
    conn.execute("INSERT INTO OBRIX_FIN.VENDA_PDV (SEQUENCIAL_VENDA_PDV, CODIGO_EMPRESA, DATA_VENDA, "
                 "ID_PROPRIEDADE_RURAL) VALUES (:vp, :e, :ini, :pr)",
                 v);
    conn.execute("INSERT INTO OBRIX_FIN.VENDA_PDV_NOTA (SEQUENCIAL_VENDA_PDV, SEQUENCIAL_NOTA_SAIDA) VALUES "
                 "(:vp, :ns)",
                 v);
}

} // namespace

void generateDemoDime(Connection& conn, const DemoOptions& o) {
    using namespace demo_declaracoes;
    const int sc = empresaDe(conn, "SC");
    if (sc == 0) return;
    const std::int64_t apuracao = apuracaoDe(conn, sc, o);
    contador(conn, sc, o, "Marcelo Augusto Figueiredo", "258.369.147-50", "SC-031245/O-8", "SC");
    if (apuracao == 0) return;
    Params p;
    p.set("a", apuracao);
    p.set("st", proximaChave(conn, "OBRIX_FIS.SQ_APURACAO_ICMS_ST", "OBRIX_FIS.APURACAO_ICMS_ST",
                             "ID_APURACAO_ICMS_ST"));
    // The substitution assessment of the month for Paraná (DIME record 32).
    conn.execute(
        "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, VALOR_SAIDA, "
        "TOTAL_DEBITO, SALDO_CREDOR_PERIODO_ANTERIOR, IMPOSTO_RECOLHER, SALDO_CREDOR_TRANSPORTAR) "
        "VALUES (:st, :a, 'PR', 1285.40, 1285.40, 120.00, 1165.40, 0)",
        p);
    livrosFiscaisDime(conn, sc, o);
    // An other-debit adjustment line (records 25 and 30).
    ajuste(conn, apuracao, "D", "Diferencial de alíquota - uso e consumo", "Art. 60 do RICMS/SC", 318.75,
           "Diferencial de alíquota do mês");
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
