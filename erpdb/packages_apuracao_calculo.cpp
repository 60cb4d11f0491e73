// The procedures of the assessment packages that compute a period from its documents:
//
//   OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FEEF / APURAR_FUNDERSUL / APURAR_FUNDEINFRA
//   OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS
//   OBRIX_FIS.PKG_APURACAO_ICMS.ATUALIZA_PORTARIA_CAT66
//   OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST
//   OBRIX_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL
//   OBRIX_FIS.PKG_INCONSISTENCIA_FISCAL.PPL_INCONSISTENCIA_FISCAL   (table function)
//
// Every procedure reads the documents of the period (OBRIX_FIS.V_NOTA_SAIDA_ICMS by issue date,
// OBRIX_FIS.V_NOTA_ENTRADA_ICMS by entry date) of the company or of its establishment group,
// leaving out cancelled and denied documents, which carry no tax; the steps of one calculation
// share one reading of each side (documentosDoPeriodo). A recalculation replaces only
// what an earlier calculation generated: hand-entered adjustment lines, the payment data of the
// state rows and the due dates the user gave stay as they are. Everything runs in the caller's
// transaction.
#include "erpdb/packages_apuracao.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <sqlite3.h>

#include "erpdb/packages_internal.h"
#include "platform/core/decimal.h"
#include "platform/db/errors.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::ArgMode;
using platform::db::ArgSpec;
using platform::db::CallContext;
using platform::db::Connection;
using platform::db::FieldType;
using platform::db::Params;
using platform::db::ProcedureCall;
using platform::db::Registry;

namespace {

// The companies whose documents a calculation reads: the company alone, or (:consolidar <> 0) the
// companies that share its trimmed CNPJ and state registration.
#define OBX_GRUPO                                                                                            \
    "(SELECT G2.CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA G1, OBRIX_FIS.EMPRESA G2 "                             \
    "WHERE G1.CODIGO_EMPRESA = :empresa AND ((:consolidar = 0 AND G2.CODIGO_EMPRESA = G1.CODIGO_EMPRESA) "   \
    "OR (:consolidar <> 0 AND TRIM(G2.CGC) = TRIM(G1.CGC) "                                                  \
    "AND TRIM(G2.INSCRICAO_ESTADUAL) = TRIM(G1.INSCRICAO_ESTADUAL))))"
#define OBX_SAIDAS_PERIODO                                                                                   \
    " S.CODIGO_EMPRESA IN " OBX_GRUPO " AND S.DATA_EMISSAO BETWEEN :ini AND :fim"                            \
    " AND NVL(S.SITUACAO_NFE, 'A') NOT IN ('C', 'G')"
#define OBX_ENTRADAS_PERIODO                                                                                 \
    " N.CODIGO_EMPRESA IN " OBX_GRUPO " AND N.DATA_SAIDA_ENTRADA BETWEEN :ini AND :fim"                      \
    " AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')"
// Incoming returns of sales (the company's own sales coming back).
#define OBX_CFOP_DEVOLUCAO_VENDA "(1201, 1202, 1410, 1411, 2201, 2202, 2410, 2411)"

double money(double v) {
    return platform::roundHalfAway(v, 2);
}
double num(const Variant& v) {
    return v.isNull() ? 0.0 : v.asFloat();
}

// The assessment a procedure works on.
struct Periodo {
    std::int64_t id = 0;
    std::int64_t empresa = 0;
    DateTime inicio, fim;
};

Periodo periodoDe(Connection& c, std::int64_t id) {
    Params p;
    p.set("id", id);
    auto cur = c.openCursor("SELECT CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL FROM OBRIX_FIS.APURACAO_ICMS "
                            "WHERE ID_APURACAO_ICMS = :id",
                            p);
    if (!cur.next())
        platform::db::raiseApplicationError(20101, "Apuração " + std::to_string(id) + " não encontrada.");
    return Periodo{id, cur.value(0).asInt64(), cur.value(1).asDateTime(), cur.value(2).asDateTime()};
}

Params periodoParams(std::int64_t empresa, const DateTime& ini, const DateTime& fim, int consolidar = 1) {
    Params p;
    p.set("empresa", empresa);
    p.set("ini", ini);
    // The whole last day: documents carry a time of day.
    p.set("fim", DateTime::fromJulian(std::floor(fim.julian()) + 1.0 - 1.0 / 86400.0));
    p.set("consolidar", consolidar);
    return p;
}

std::int64_t proximo(Connection& c, const char* sequencia) {
    return c.selectValue(std::string("SELECT ") + sequencia + ".NEXTVAL FROM DUAL").asInt64();
}

// --- The period's documents, read once per calculation ------------------------------------
// Every procedure of a calculation needs sums of the same documents: rather than each reading
// the views again, the first one reads each side once, grouped by what any of them tells apart,
// and the others take those groups. The groups stay valid while no document can have changed:
// any change this session makes outside the assessment tables, any rollback, and any commit of
// another session to the document schemas read them again.

// Outgoing items of one company, presumed-credit history and code, destination state, company
// state and sales category.
struct GrupoSaida {
    std::int64_t empresa = 0;
    Variant historicoPresumido, codigoPresumido, uf, ufEmpresa, categoria;
    double presumido = 0, desoneracao = 0, fundersul = 0, contabil = 0, icms = 0, st = 0, difal = 0, fcp = 0;
    std::int64_t comSt = 0, comDifal = 0; // items with ST, items with DIFAL or FCP
};
// Incoming items of one origin state, company state and return-of-sales flag.
struct GrupoEntrada {
    Variant uf, ufEmpresa;
    bool devolucao = false;
    double icms = 0, st = 0, difal = 0, fcp = 0;
    std::int64_t comSt = 0;
};
struct Documentos {
    std::vector<GrupoSaida> saidas;
    std::vector<GrupoEntrada> entradas;
};

// Each session's last reading and what tells whether it still holds.
struct Leitura {
    std::uint64_t alteracoes = 0; // changes of this session that may touch documents (and rollbacks)
    bool valida = false;
    std::uint64_t lidaEm = 0;
    std::vector<std::int64_t> versoes; // data versions of the document schemas when read
    std::int64_t empresa = 0;
    double inicio = 0, fim = 0;
    int consolidar = 0;
    Documentos documentos;
};

// What the calculation itself writes (and the sequences it draws) changes no document.
bool naoAlteraDocumentos(const char* schema, const char* tabela) {
    const std::string t = tabela ? tabela : "";
    if (t == "OBX_SEQUENCES") return true;
    return schema && std::string(schema) == "OBRIX_FIS" &&
           (t.rfind("APURACAO", 0) == 0 || t.rfind("RELACIONAMENTO_APURACAO", 0) == 0);
}

void aoAlterar(void* leitura, int, const char* schema, const char* tabela, sqlite3_int64) {
    if (!naoAlteraDocumentos(schema, tabela)) ++static_cast<Leitura*>(leitura)->alteracoes;
}

void aoDesfazer(void* leitura) {
    ++static_cast<Leitura*>(leitura)->alteracoes;
}

// The commits other sessions made to the schemas the document views read.
std::vector<std::int64_t> versoesDosDocumentos(sqlite3* db) {
    std::vector<std::int64_t> v;
    for (const char* schema : {"main", "OBRIX_FIS", "OBRIX_MAT", "OBRIX_VEN", "OBRIX_NFE"}) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("PRAGMA ") + schema + ".data_version";
        std::int64_t n = -1;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        v.push_back(n);
    }
    return v;
}

const Documentos& documentosDoPeriodo(Connection& c, std::int64_t empresa, const DateTime& ini,
                                      const DateTime& fim, int consolidar) {
    static std::map<sqlite3*, Leitura> leituras;
    sqlite3* db = c.sqliteHandle();
    Leitura& l = leituras[db];
    // A handle without this hook is a new session: nothing read before holds for it.
    if (sqlite3_update_hook(db, aoAlterar, &l) != &l) {
        l = Leitura{};
        sqlite3_update_hook(db, aoAlterar, &l);
    }
    sqlite3_rollback_hook(db, aoDesfazer, &l);
    const auto versoes = versoesDosDocumentos(db);
    const double dIni = ini.julian(), dFim = fim.julian();
    if (l.valida && l.lidaEm == l.alteracoes && l.versoes == versoes && l.empresa == empresa &&
        l.inicio == dIni && l.fim == dFim && l.consolidar == consolidar)
        return l.documentos;

    Params p = periodoParams(empresa, ini, fim, consolidar);
    Documentos d;
    {
        auto cur = c.openCursor(
            "SELECT S.CODIGO_EMPRESA, S.ID_HISTORICO_CRED_PRESUMIDO, S.COD_AJUSTE_PRESUMIDO_APURACAO, S.UF, "
            "S.UF_EMPRESA,"
            "       S.SEQUENCIAL_CATEGORIA_PEDIDO, SUM(S.VALOR_CREDITO_PRESUMIDO), "
            "SUM(S.VALOR_DESONERACAO_ICMS),"
            "       SUM(S.VALOR_FUNDERSUL), SUM(S.VALOR_CONTABIL), SUM(S.VALOR_ICMS), SUM(S.VALOR_ICMS_ST),"
            "       SUM(S.VLR_ICMS_INTER_UF_DESTINO), SUM(S.VALOR_COMBATE_POBREZA),"
            "       SUM(CASE WHEN NVL(S.VALOR_ICMS_ST, 0) <> 0 THEN 1 ELSE 0 END),"
            "       SUM(CASE WHEN NVL(S.VLR_ICMS_INTER_UF_DESTINO, 0) <> 0 OR NVL(S.VALOR_COMBATE_POBREZA, "
            "0) <> 0"
            "                THEN 1 ELSE 0 END)"
            "  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S WHERE" OBX_SAIDAS_PERIODO
            " GROUP BY S.CODIGO_EMPRESA, S.ID_HISTORICO_CRED_PRESUMIDO, S.COD_AJUSTE_PRESUMIDO_APURACAO, "
            "S.UF,"
            "          S.UF_EMPRESA, S.SEQUENCIAL_CATEGORIA_PEDIDO",
            p);
        while (cur.next())
            d.saidas.push_back(GrupoSaida{cur.value(0).asInt64(), cur.value(1), cur.value(2), cur.value(3),
                                          cur.value(4), cur.value(5), num(cur.value(6)), num(cur.value(7)),
                                          num(cur.value(8)), num(cur.value(9)), num(cur.value(10)),
                                          num(cur.value(11)), num(cur.value(12)), num(cur.value(13)),
                                          cur.value(14).asInt64(), cur.value(15).asInt64()});
    }
    {
        auto cur = c.openCursor("SELECT N.UF, N.UF_EMPRESA, CASE WHEN N.CFOP IN " OBX_CFOP_DEVOLUCAO_VENDA
                                " THEN 1 ELSE 0 END,"
                                "       SUM(N.VALOR_ICMS), SUM(N.VALOR_ICMS_ST), "
                                "SUM(N.VLR_ICMS_INTER_UF_DESTINO), SUM(N.VALOR_COMBATE_POBREZA),"
                                "       SUM(CASE WHEN NVL(N.VALOR_ICMS_ST, 0) <> 0 THEN 1 ELSE 0 END)"
                                "  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N WHERE" OBX_ENTRADAS_PERIODO
                                " GROUP BY N.UF, N.UF_EMPRESA, CASE WHEN N.CFOP IN " OBX_CFOP_DEVOLUCAO_VENDA
                                " THEN 1 ELSE 0 END",
                                p);
        while (cur.next())
            d.entradas.push_back(GrupoEntrada{cur.value(0), cur.value(1), cur.value(2).asInteger() == 1,
                                              num(cur.value(3)), num(cur.value(4)), num(cur.value(5)),
                                              num(cur.value(6)), cur.value(7).asInt64()});
    }
    l.documentos = std::move(d);
    l.valida = true;
    l.lidaEm = l.alteracoes;
    l.versoes = versoes;
    l.empresa = empresa;
    l.inicio = dIni;
    l.fim = dFim;
    l.consolidar = consolidar;
    return l.documentos;
}

// The state of a document: its own, or the company's when it has none (internal sales).
std::string ufOuDaEmpresa(const Variant& uf, const Variant& ufEmpresa) {
    return uf.isNull() ? ufEmpresa.asString() : uf.asString();
}
// An interstate document: a state other than the company's.
bool interestadual(const Variant& uf, const Variant& ufEmpresa) {
    return !uf.isNull() && !ufEmpresa.isNull() && uf.asString() != ufEmpresa.asString();
}

// Keys in the order the database sorts them (NULL last).
struct ChaveOrdenada {
    Variant v;
    bool operator<(const ChaveOrdenada& o) const {
        if (v.isNull() || o.v.isNull()) return !v.isNull() && o.v.isNull();
        if (v.isString() || o.v.isString()) return v.asString() < o.v.asString();
        return v.asFloat() < o.v.asFloat();
    }
};

// One generated adjustment line of an assessment.
struct Linha {
    std::int64_t historico = 0;
    std::string codigoAjuste{};
    std::string tipoAjuste{};
    double valor = 0;
    std::string observacao{};
    Variant vencimento{};    // DATA_VENCIMENTO
    Variant origemParcial{}; // ID_APURACAO_ICMS_ITEM_PARCIAL (copies of a partial's line)
};

// Replaces the generated lines (AUTOMATICO 1) of one origin of an assessment by `linhas`: a line
// that is generated again keeps its key and its due date (unless the new one brings its own);
// generated lines no longer produced go; hand-entered lines are never touched. `copias` selects
// the copies of a partial's lines instead of the assessment's own lines.
void sincronizaLinhas(Connection& c, std::int64_t idApuracao, const std::string& origem,
                      const std::vector<Linha>& linhas, bool copias = false) {
    Params p;
    p.set("id", idApuracao);
    p.set("origem", origem);
    const std::string filtro =
        std::string(
            " WHERE ID_APURACAO_ICMS = :id AND NVL(AUTOMATICO, 0) = 1 AND NVL(ORIGEM, 'M') = :origem") +
        (copias ? " AND ID_APURACAO_ICMS_ITEM_PARCIAL IS NOT NULL"
                : " AND ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL");
    using Chave = std::tuple<std::int64_t, std::string, std::string, std::int64_t>;
    std::map<Chave, std::int64_t> existentes;
    {
        auto cur = c.openCursor(
            "SELECT ID_APURACAO_ICMS_ITEM, ID_HISTORICO_ICMS, NVL(CODIGO_AJUSTE, ' '), NVL(TIPO_AJUSTE, ' '),"
            " NVL(ID_APURACAO_ICMS_ITEM_PARCIAL, 0) FROM OBRIX_FIS.APURACAO_ICMS_ITEM" +
                filtro,
            p);
        while (cur.next())
            existentes.emplace(Chave{cur.value(1).asInt64(), cur.value(2).asString(), cur.value(3).asString(),
                                     cur.value(4).asInt64()},
                               cur.value(0).asInt64());
    }
    std::set<std::int64_t> mantidas;
    for (const auto& l : linhas) {
        const Chave k{l.historico, l.codigoAjuste.empty() ? " " : l.codigoAjuste,
                      l.tipoAjuste.empty() ? " " : l.tipoAjuste,
                      l.origemParcial.isNull() ? 0 : l.origemParcial.asInt64()};
        Params q;
        q.set("valor", money(l.valor));
        q.set("obs", l.observacao.empty() ? Variant() : Variant(l.observacao));
        q.set("venc", l.vencimento.isNull() ? Variant() : Variant(l.vencimento.asDateTime()));
        auto it = existentes.find(k);
        if (it != existentes.end() && !mantidas.count(it->second)) {
            mantidas.insert(it->second);
            q.set("item", it->second);
            c.execute(
                "UPDATE OBRIX_FIS.APURACAO_ICMS_ITEM SET VALOR = :valor, OBSERVACAO = NVL(:obs, OBSERVACAO),"
                " DATA_VENCIMENTO = NVL(:venc, DATA_VENCIMENTO) WHERE ID_APURACAO_ICMS_ITEM = :item",
                q);
            continue;
        }
        const std::int64_t item = proximo(c, "OBRIX_FIS.SQ_APURACAO_ICMS_ITEM");
        mantidas.insert(item);
        q.set("item", item);
        q.set("id", idApuracao);
        q.set("hist", l.historico);
        q.set("cod", l.codigoAjuste.empty() ? Variant() : Variant(l.codigoAjuste));
        q.set("tipo", l.tipoAjuste.empty() ? Variant() : Variant(l.tipoAjuste));
        q.set("origem", origem);
        q.set("parcial", l.origemParcial.isNull() ? Variant() : Variant(l.origemParcial.asInt64()));
        c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
                  "ID_HISTORICO_ICMS, VALOR,"
                  " OBSERVACAO, CODIGO_AJUSTE, ORIGEM, ID_APURACAO_ICMS_ITEM_PARCIAL, AUTOMATICO, "
                  "DATA_VENCIMENTO, TIPO_AJUSTE)"
                  " VALUES (:item, :id, :hist, :valor, :obs, :cod, :origem, :parcial, 1, :venc, :tipo)",
                  q);
    }
    for (const auto& [k, item] : existentes) {
        if (mantidas.count(item)) continue;
        Params q;
        q.set("item", item);
        c.execute("DELETE FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS_ITEM = :item", q);
    }
}

// The arguments every fund step and the own-operations step share.
struct Chamada {
    std::int64_t empresa = 0;
    DateTime inicio, fim;
    std::int64_t principal = 0, parcial = 0;
    int consolidar = 1;
    // The assessment the lines belong to: the partial when one is named.
    std::int64_t alvo() const { return parcial != 0 ? parcial : principal; }
};

Chamada chamada(ProcedureCall& call, const char* empresa, const char* inicio, const char* fim) {
    for (const char* n : {empresa, inicio, fim, "p_id_apuracao_icms"})
        if (call.arg(n).isNull())
            platform::db::raiseApplicationError(20100, std::string("Parâmetro ") + n + " não informado.");
    Chamada k;
    k.empresa = call.arg(empresa).asInt64();
    k.inicio = call.arg(inicio).asDateTime();
    k.fim = call.arg(fim).asDateTime();
    k.principal = call.arg("p_id_apuracao_icms").asInt64();
    k.parcial = call.indexOf("p_id_apuracao_parcial") >= 0 && !call.arg("p_id_apuracao_parcial").isNull()
                    ? call.arg("p_id_apuracao_parcial").asInt64()
                    : 0;
    if (call.indexOf("p_consolidar_empresa_cnpj") >= 0 && !call.arg("p_consolidar_empresa_cnpj").isNull())
        k.consolidar = call.arg("p_consolidar_empresa_cnpj").asInteger();
    return k;
}

// --- FEEF ------------------------------------------------------------------------------------
// The state fund deposit of a company with ICMS benefits: PERCENTUAL_FEEF of the benefit the
// period's outgoing documents enjoyed (presumed credit and exempted ICMS), from the month the
// fiscal-book parameters name, as a debit line of origin "F" with the parameters' history.
void apurarFeef(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    const Chamada k = chamada(call, "codigo_empresa", "p_data_inicio", "p_data_fim");
    Params pe;
    pe.set("empresa", k.empresa);
    auto par = c.openCursor(
        "SELECT NVL(CALCULA_FEEF, 0), NVL(PERCENTUAL_FEEF, 0), COMPETENCIA_INICIO_FEEF, ID_HISTORICO_ICMS"
        " FROM OBRIX_FIS.PARAMETRO_LIVROS WHERE CODIGO_EMPRESA = :empresa ORDER BY ID_PARAMETRO_LIVRO",
        pe);
    std::vector<Linha> linhas;
    if (par.next() && par.value(0).asInteger() == 1 && num(par.value(1)) > 0 && !par.value(3).isNull() &&
        (par.value(2).isNull() ||
         std::floor(par.value(2).asDateTime().julian()) <= std::floor(k.inicio.julian()))) {
        double beneficio = 0;
        for (const auto& g : documentosDoPeriodo(c, k.empresa, k.inicio, k.fim, k.consolidar).saidas)
            beneficio += g.presumido + g.desoneracao;
        const double valor = money(beneficio * num(par.value(1)) / 100);
        if (valor > 0)
            linhas.push_back(Linha{.historico = par.value(3).asInt64(),
                                   .tipoAjuste = "EP",
                                   .valor = valor,
                                   .observacao = "Fundo Estadual de Equilíbrio Fiscal - FEEF"});
    }
    sincronizaLinhas(c, k.alvo(), "F", linhas);
}

// --- FUNDERSUL -------------------------------------------------------------------------------
// The road fund contribution charged on the period's outgoing items (VALOR_FUNDERSUL), from March
// 2019 on, as a line of origin "U" with the history the fiscal-book parameters name.
void apurarFundersul(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    const Chamada k = chamada(call, "codigo_empresa", "p_data_inicio", "p_data_fim");
    if (std::floor(k.inicio.julian()) < DateTime::fromCivil(2019, 3, 1).julian()) return;
    Params pe;
    pe.set("empresa", k.empresa);
    const Variant historico = c.selectValue(
        "SELECT MAX(ID_HISTORICO_FUNDERSUL) FROM OBRIX_FIS.PARAMETRO_LIVROS WHERE CODIGO_EMPRESA = :empresa",
        pe);
    std::vector<Linha> linhas;
    if (!historico.isNull()) {
        double soma = 0;
        for (const auto& g : documentosDoPeriodo(c, k.empresa, k.inicio, k.fim, k.consolidar).saidas)
            soma += g.fundersul;
        const double valor = money(soma);
        if (valor > 0)
            linhas.push_back(Linha{
                .historico = historico.asInt64(), .valor = valor, .observacao = "Contribuição ao FUNDERSUL"});
    }
    sincronizaLinhas(c, k.alvo(), "U", linhas);
}

// --- FUNDEINFRA ------------------------------------------------------------------------------
// The infrastructure fund contribution of a company whose parameters ask for it: ALIQUOTA_FUNDEINFRA
// (1,65 % when not set) of the accounting value of the outgoing documents whose sales category has a
// FUNDEINFRA adjustment ("FI") of the company's state, one line of origin "I" per history and
// adjustment code, due on p_data_vencimento (Null: the due date of the summary).
void apurarFundeinfra(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    const Chamada k = chamada(call, "codigo_empresa", "p_data_inicio", "p_data_fim");
    const Variant vencimento = call.arg("p_data_vencimento");
    if (!vencimento.isNull() && vencimento.asDateTime().julian() < DateTime::fromCivil(1900, 1, 1).julian())
        platform::db::raiseApplicationError(20102, "Data de vencimento do FUNDEINFRA inválida.");
    Params p = periodoParams(k.empresa, k.inicio, k.fim, k.consolidar);
    std::vector<Linha> linhas;
    if (c.selectValue(
             "SELECT COUNT(*) FROM OBRIX_VEN.PARAMETROS PV WHERE PV.GERAR_CONTRIBUICAO_FUNDEINFRA = 1"
             " AND PV.CODIGO_EMPRESA IN " OBX_GRUPO,
             p)
            .asInt64() == 0) {
        sincronizaLinhas(c, k.alvo(), "I", linhas);
        return;
    }
    // The accounting value of the outgoing items whose sales category has a FUNDEINFRA adjustment
    // of their company's state, per history and code, at the rate of the company's parameters.
    struct Soma {
        double contabil = 0;
        Variant aliquota; // the highest rate of the parameters that took part
    };
    std::map<std::pair<ChaveOrdenada, ChaveOrdenada>, Soma> somas;
    const Documentos& docs = documentosDoPeriodo(c, k.empresa, k.inicio, k.fim, k.consolidar);
    auto cur =
        c.openCursor("SELECT K.SEQUENCIAL_CATEGORIA_PEDIDO, E.CODIGO_EMPRESA, K.ID_HISTORICO_ICMS, "
                     "K.CODIGO_AJUSTE_DOC_FISCAL,"
                     "       PV.ALIQUOTA_FUNDEINFRA"
                     "  FROM OBRIX_VEN.CATEGORIA_AJUSTES_EFD K, OBRIX_FIS.EMPRESA E, OBRIX_VEN.PARAMETROS PV"
                     " WHERE E.CODIGO_EMPRESA IN " OBX_GRUPO
                     "   AND K.FINALIDADE = 'FI' AND K.UF = E.UF AND K.ID_HISTORICO_ICMS IS NOT NULL"
                     "   AND PV.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND PV.GERAR_CONTRIBUICAO_FUNDEINFRA = 1",
                     p);
    while (cur.next()) {
        if (cur.value(0).isNull()) continue;
        const std::int64_t categoria = cur.value(0).asInt64(), empresa = cur.value(1).asInt64();
        for (const auto& g : docs.saidas) {
            if (g.empresa != empresa || g.categoria.isNull() || g.categoria.asInt64() != categoria) continue;
            Soma& soma = somas[{ChaveOrdenada{cur.value(2)}, ChaveOrdenada{cur.value(3)}}];
            soma.contabil += g.contabil;
            if (!cur.value(4).isNull() &&
                (soma.aliquota.isNull() || cur.value(4).asFloat() > soma.aliquota.asFloat()))
                soma.aliquota = cur.value(4);
        }
    }
    for (const auto& [chave, soma] : somas) {
        const double valor =
            money(soma.contabil * (soma.aliquota.isNull() ? 1.65 : soma.aliquota.asFloat()) / 100);
        if (valor <= 0) continue;
        linhas.push_back(Linha{.historico = chave.first.v.asInt64(),
                               .codigoAjuste = chave.second.v.asString(),
                               .valor = valor,
                               .observacao = "Contribuição ao FUNDEINFRA",
                               .vencimento = vencimento});
    }
    sincronizaLinhas(c, k.alvo(), "I", linhas);
}

// --- Own operations --------------------------------------------------------------------------
// The automatic lines the assessment's switches ask for: the presumed credit of the outgoing items
// ("Outros Créditos", SAIDA_CREDITO_REGISTRO_E110), and the ICMS of the returns of sales as
// "Outros Débitos" with the row's history (DEVOLUCAO_SAIDA_DEBITO_E110) or else as a credit
// reversal (DEVOLUCAO_SAIDA_CREDITO_E110). The document totals go to VALOR_SAIDA and
// VALOR_ENTRADA of the row. With a partial, the partial's lines are copied into the principal
// (ID_APURACAO_ICMS_ITEM_PARCIAL naming the partial's line), replacing the earlier copies.
void gerarApuracaoIcms(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    const Chamada k = chamada(call, "p_codigo_empresa", "p_data_inicio", "p_data_final");
    Params pa;
    pa.set("id", k.alvo());
    auto row = c.openCursor("SELECT NVL(SAIDA_CREDITO_REGISTRO_E110, 0), NVL(DEVOLUCAO_SAIDA_DEBITO_E110, 0),"
                            " NVL(DEVOLUCAO_SAIDA_CREDITO_E110, 0), ID_HISTORICO_ICMS"
                            " FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :id",
                            pa);
    if (!row.next())
        platform::db::raiseApplicationError(20101,
                                            "Apuração " + std::to_string(k.alvo()) + " não encontrada.");
    const bool creditoPresumido = row.value(0).asInteger() == 1;
    const bool devolucaoDebito = row.value(1).asInteger() == 1;
    const bool devolucaoEstorno = row.value(2).asInteger() == 1;
    const Variant historicoDevolucao = row.value(3);

    std::vector<Linha> linhas;
    // The outgoing ICMS with the presumed credit per history and code, the incoming ICMS with
    // that of the returns of sales, from the period's documents.
    const Documentos& docs = documentosDoPeriodo(c, k.empresa, k.inicio, k.fim, k.consolidar);
    double icmsSaidas = 0;
    {
        std::map<std::pair<ChaveOrdenada, ChaveOrdenada>, double> presumidos;
        for (const auto& g : docs.saidas) {
            icmsSaidas += g.icms;
            presumidos[{ChaveOrdenada{g.historicoPresumido}, ChaveOrdenada{g.codigoPresumido}}] +=
                g.presumido;
        }
        for (const auto& [chave, presumido] : presumidos) {
            const Variant& historico = chave.first.v;
            if (!creditoPresumido || historico.isNull() || presumido <= 0) continue;
            Params ph;
            ph.set("h", historico.asInt64());
            if (c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.HISTORICO_ICMS WHERE ID_HISTORICO_ICMS = :h "
                              "AND TIPO = 'C'"
                              " AND NVL(ESTORNO, 0) = 0",
                              ph)
                    .asInt64() == 0)
                continue;
            linhas.push_back(Linha{.historico = historico.asInt64(),
                                   .codigoAjuste = chave.second.v.asString(),
                                   .tipoAjuste = "CP",
                                   .valor = presumido,
                                   .observacao = "Crédito presumido das saídas do período"});
        }
    }
    double icmsEntradas = 0, devolucoes = 0;
    for (const auto& g : docs.entradas) {
        icmsEntradas += g.icms;
        if (g.devolucao) devolucoes += g.icms;
    }
    devolucoes = money(devolucoes);
    if (devolucaoDebito || devolucaoEstorno) {
        Variant historico;
        std::string tipo;
        if (devolucaoDebito && !historicoDevolucao.isNull()) {
            historico = historicoDevolucao;
            tipo = "DI";
        } else if (devolucaoEstorno) {
            historico =
                c.selectValue("SELECT MIN(ID_HISTORICO_ICMS) FROM OBRIX_FIS.HISTORICO_ICMS"
                              " WHERE TIPO = 'C' AND NVL(ESTORNO, 0) = 1 AND NVL(EXTRA_APURACAO, 0) = 0");
            tipo = "EC";
        }
        if (devolucoes > 0 && !historico.isNull()) {
            // The line takes the state's other-hypotheses code of the kind its history gives it.
            Params pc;
            pc.set("e", k.empresa);
            pc.set("h", historico.asInt64());
            linhas.push_back(Linha{
                .historico = historico.asInt64(),
                .codigoAjuste =
                    c.selectValue(erpdbSql().text("calculo/codigo_ajuste_outras_hipoteses"), pc).asString(),
                .tipoAjuste = tipo,
                .valor = devolucoes,
                .observacao = "ICMS das devoluções de vendas do período"});
        }
    }
    sincronizaLinhas(c, k.alvo(), "A", linhas);

    Params pt;
    pt.set("id", k.alvo());
    pt.set("saida", money(icmsSaidas));
    pt.set("entrada", money(icmsEntradas));
    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET VALOR_SAIDA = :saida, VALOR_ENTRADA = :entrada WHERE "
              "ID_APURACAO_ICMS = :id",
              pt);

    if (k.parcial != 0) {
        // The partial's lines (its own, generated or not) as copies in the principal, by origin.
        Params pp;
        pp.set("parcial", k.parcial);
        std::map<std::string, std::vector<Linha>> copias;
        auto cur = c.openCursor(
            "SELECT ID_APURACAO_ICMS_ITEM, ID_HISTORICO_ICMS, CODIGO_AJUSTE, TIPO_AJUSTE, VALOR, OBSERVACAO,"
            " DATA_VENCIMENTO, NVL(ORIGEM, 'M') FROM OBRIX_FIS.APURACAO_ICMS_ITEM"
            " WHERE ID_APURACAO_ICMS = :parcial AND ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL"
            " ORDER BY ID_APURACAO_ICMS_ITEM",
            pp);
        while (cur.next())
            copias[cur.value(7).asString()].push_back(Linha{.historico = cur.value(1).asInt64(),
                                                            .codigoAjuste = cur.value(2).asString(),
                                                            .tipoAjuste = cur.value(3).asString(),
                                                            .valor = num(cur.value(4)),
                                                            .observacao = cur.value(5).asString(),
                                                            .vencimento = cur.value(6),
                                                            .origemParcial = cur.value(0)});
        // Earlier copies whose source line is gone go too.
        Params pd;
        pd.set("principal", k.principal);
        c.execute("DELETE FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :principal"
                  " AND ID_APURACAO_ICMS_ITEM_PARCIAL IS NOT NULL AND ID_APURACAO_ICMS_ITEM_PARCIAL NOT IN"
                  " (SELECT I.ID_APURACAO_ICMS_ITEM FROM OBRIX_FIS.APURACAO_ICMS_ITEM I)",
                  pd);
        for (const auto& [origem, ls] : copias) {
            // Copies keep their own key per source line; the copy is updated in place.
            for (const auto& l : ls) {
                Params q;
                q.set("principal", k.principal);
                q.set("fonte", l.origemParcial.asInt64());
                const Variant existente =
                    c.selectValue("SELECT MIN(ID_APURACAO_ICMS_ITEM) FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE "
                                  "ID_APURACAO_ICMS = :principal"
                                  " AND ID_APURACAO_ICMS_ITEM_PARCIAL = :fonte",
                                  q);
                q.set("valor", money(l.valor));
                if (!existente.isNull()) {
                    q.set("item", existente.asInt64());
                    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS_ITEM SET VALOR = :valor WHERE "
                              "ID_APURACAO_ICMS_ITEM = :item",
                              q);
                    continue;
                }
                q.set("item", proximo(c, "OBRIX_FIS.SQ_APURACAO_ICMS_ITEM"));
                c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, "
                          "ID_APURACAO_ICMS, ID_HISTORICO_ICMS,"
                          " VALOR, OBSERVACAO, CODIGO_AJUSTE, ORIGEM, ID_APURACAO_ICMS_ITEM_PARCIAL, "
                          "AUTOMATICO, DATA_VENCIMENTO,"
                          " TIPO_AJUSTE) SELECT :item, :principal, ID_HISTORICO_ICMS, :valor, OBSERVACAO, "
                          "CODIGO_AJUSTE, ORIGEM,"
                          " ID_APURACAO_ICMS_ITEM, 1, DATA_VENCIMENTO, TIPO_AJUSTE FROM "
                          "OBRIX_FIS.APURACAO_ICMS_ITEM"
                          " WHERE ID_APURACAO_ICMS_ITEM = :fonte",
                          q);
            }
            (void)origem;
        }
    }
}

// --- Per-state balances ----------------------------------------------------------------------

// The state's figures before its balances.
struct Estado {
    double debito = 0, credito = 0, devolucao = 0, saldoAnterior = 0;
};

// The balances of a state row as the detail window's summaries compute them: debit balance,
// tax to pay (the balance less the deductions, never below 0), credit carried forward (the
// excess of credits over debits; deductions never add to it).
struct Saldos {
    double totalDebito = 0, totalCredito = 0, saldoDevedor = 0, impostoRecolher = 0, saldoCredor = 0;
    double outrosDebitos = 0, outrosCreditos = 0, estornoCredito = 0, estornoDebito = 0, deducao = 0;
};

Saldos saldos(const Estado& e, double outD, double estC, double outC, double estD, double ded) {
    Saldos s;
    s.outrosDebitos = outD;
    s.estornoCredito = estC;
    s.outrosCreditos = outC;
    s.estornoDebito = estD;
    s.deducao = ded;
    s.totalDebito = money(e.debito + estC + outD);
    s.totalCredito = money(e.credito + estD + outC + e.saldoAnterior + e.devolucao);
    const double res = money(s.totalDebito - s.totalCredito);
    s.saldoDevedor = std::max(res, 0.0);
    s.impostoRecolher = res > 0 ? std::max(money(res - ded), 0.0) : 0.0;
    s.saldoCredor = std::max(-res, 0.0);
    return s;
}

// The adjustment lines of a state row by class (history type and reversal).
Saldos saldosComLinhas(Connection& c, const char* tabelaItens, const char* chave, std::int64_t id,
                       const Estado& e) {
    Params p;
    p.set("id", id);
    const std::string sql =
        std::string("SELECT H.TIPO, NVL(H.ESTORNO, 0), SUM(I.VALOR) FROM ") + tabelaItens +
        " I, OBRIX_FIS.HISTORICO_ICMS H WHERE H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS AND I." + chave +
        " = :id GROUP BY H.TIPO, NVL(H.ESTORNO, 0)";
    double outD = 0, estC = 0, outC = 0, estD = 0, ded = 0;
    auto cur = c.openCursor(sql, p);
    while (cur.next()) {
        const std::string tipo = cur.value(0).asString();
        const bool estorno = cur.value(1).asInteger() == 1;
        const double v = num(cur.value(2));
        if (tipo == "D")
            (estorno ? estD : outD) += v;
        else if (tipo == "C")
            (estorno ? estC : outC) += v;
        else if (tipo == "E" && !estorno)
            ded += v;
    }
    return saldos(e, outD, estC, outC, estD, ded);
}

// The principal assessment of the company for the month before the period (Null when none).
Variant periodoAnterior(Connection& c, const Periodo& per) {
    Params p;
    p.set("empresa", per.empresa);
    p.set("ini", per.inicio);
    return c.selectValue("SELECT MAX(P.ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS P"
                         " WHERE P.CODIGO_EMPRESA = :empresa AND P.TIPO = 'P'"
                         "   AND TRUNC(P.DATA_INICIAL) = TRUNC(ADD_MONTHS(:ini, -1))"
                         "   AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R"
                         "                    WHERE R.ID_APURACAO_ICMS_PARCIAL = P.ID_APURACAO_ICMS)",
                         p);
}

// --- ICMS ST ---------------------------------------------------------------------------------
// One row per state of destination (the partner's state; the company's own for internal sales):
// the ST retained on the period's outgoing documents, the ST of the returns of those sales, the
// credit carried from the previous month's row of the same state, and the balances. An existing
// row keeps its key, its payment data and its adjustment lines; a row left without movement,
// lines or payment data goes.
void apurarIcmsSt(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    if (call.arg("p_id_apuracao_icms").isNull())
        platform::db::raiseApplicationError(20100, "Parâmetro p_id_apuracao_icms não informado.");
    const Periodo per = periodoDe(c, call.arg("p_id_apuracao_icms").asInt64());
    std::map<std::string, Estado> estados;
    {
        // The ST of the items that carry it, per state; that of the returns of those sales.
        const Documentos& docs = documentosDoPeriodo(c, per.empresa, per.inicio, per.fim, 1);
        std::map<std::string, double> debitos, devolucoes;
        for (const auto& g : docs.saidas)
            if (g.comSt > 0) debitos[ufOuDaEmpresa(g.uf, g.ufEmpresa)] += g.st;
        for (const auto& g : docs.entradas)
            if (g.devolucao && g.comSt > 0) devolucoes[ufOuDaEmpresa(g.uf, g.ufEmpresa)] += g.st;
        for (const auto& [uf, v] : debitos)
            estados[uf].debito = money(v);
        for (const auto& [uf, v] : devolucoes)
            estados[uf].devolucao = money(v);
    }
    const Variant anterior = periodoAnterior(c, per);
    if (!anterior.isNull()) {
        Params pa;
        pa.set("id", anterior.asInt64());
        auto cur =
            c.openCursor("SELECT UF, SUM(NVL(SALDO_CREDOR_TRANSPORTAR, 0)) FROM OBRIX_FIS.APURACAO_ICMS_ST"
                         " WHERE ID_APURACAO_ICMS = :id GROUP BY UF",
                         pa);
        while (cur.next())
            if (num(cur.value(1)) > 0)
                estados[cur.value(0).asString()].saldoAnterior = money(num(cur.value(1)));
    }
    Params pi;
    pi.set("id", per.id);
    std::map<std::string, std::int64_t> linhas;
    {
        auto cur = c.openCursor(
            "SELECT UF, ID_APURACAO_ICMS_ST FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = :id"
            " ORDER BY ID_APURACAO_ICMS_ST",
            pi);
        while (cur.next())
            linhas.emplace(cur.value(0).asString(), cur.value(1).asInt64());
    }
    for (const auto& [uf, id] : linhas)
        estados.try_emplace(uf);
    for (const auto& [uf, e] : estados) {
        std::int64_t id;
        if (auto it = linhas.find(uf); it != linhas.end()) {
            id = it->second;
        } else {
            id = proximo(c, "OBRIX_FIS.SQ_APURACAO_ICMS_ST");
            Params q;
            q.set("st", id);
            q.set("id", per.id);
            q.set("uf", uf);
            c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF) "
                      "VALUES (:st, :id, :uf)",
                      q);
        }
        const Saldos s = saldosComLinhas(c, "OBRIX_FIS.APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST", id, e);
        Params q;
        q.set("st", id);
        const bool vazio = e.debito == 0 && e.credito == 0 && e.devolucao == 0 && e.saldoAnterior == 0;
        if (vazio &&
            c.selectValue(
                 "SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ST S WHERE S.ID_APURACAO_ICMS_ST = :st"
                 " AND (S.ID_TABELA_OBRIGACAO_ICMS IS NOT NULL OR S.CODIGO_RECEITA_EFD IS NOT NULL"
                 " OR S.DATA_VENCIMENTO_RECOLHER IS NOT NULL OR EXISTS (SELECT 1 FROM"
                 " OBRIX_FIS.APURACAO_ICMS_ST_ITEM I WHERE I.ID_APURACAO_ICMS_ST = S.ID_APURACAO_ICMS_ST))",
                 q)
                    .asInt64() == 0) {
            c.execute("DELETE FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS_ST = :st", q);
            continue;
        }
        q.set("saida", e.debito);
        q.set("entrada", e.credito);
        q.set("devolucao", e.devolucao);
        q.set("anterior", e.saldoAnterior);
        q.set("td", s.totalDebito);
        q.set("tc", s.totalCredito);
        q.set("od", money(s.outrosDebitos));
        q.set("oc", money(s.outrosCreditos));
        q.set("ec", money(s.estornoCredito));
        q.set("ed", money(s.estornoDebito));
        q.set("ded", money(s.deducao));
        q.set("sd", s.saldoDevedor);
        q.set("ir", s.impostoRecolher);
        q.set("sc", s.saldoCredor);
        c.execute(
            "UPDATE OBRIX_FIS.APURACAO_ICMS_ST SET VALOR_SAIDA = :saida, VALOR_ENTRADA = :entrada,"
            " VALOR_DEVOLUCAO_ICMS_ST = :devolucao, SALDO_CREDOR_PERIODO_ANTERIOR = :anterior, TOTAL_DEBITO "
            "= :td,"
            " TOTAL_CREDITO = :tc, OUTRO_DEBITO = :od, OUTRO_CREDITO = :oc, ESTORNO_CREDITO = :ec, "
            "ESTORNO_DEBITO = :ed,"
            " DEDUCAO = :ded, SALDO_DEVEDOR = :sd, IMPOSTO_RECOLHER = :ir, SALDO_CREDOR_TRANSPORTAR = :sc"
            " WHERE ID_APURACAO_ICMS_ST = :st",
            q);
    }
}

// --- DIFAL and FCP ---------------------------------------------------------------------------
// Per state of destination, from the period's interstate outgoing documents to non-contributors:
// a DIFAL row (ORIGEM "D": the destination's share, VLR_ICMS_INTER_UF_DESTINO) and an FCP row
// (ORIGEM "F": the poverty fund, VALOR_COMBATE_POBREZA); the returns of those sales come back as
// VALOR_DEVOLUCAO_DIFAL of each. The balances are stored as the summaries read them: SALDO_DEVEDOR
// and IMPOSTO_RECOLHER (positive: to pay; otherwise minus the credit carried), and
// SALDO_CREDOR_TRANSPORTAR, which the next month carries in.
void apurarDifal(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    if (call.arg("p_id_apuracao_icms").isNull())
        platform::db::raiseApplicationError(20100, "Parâmetro p_id_apuracao_icms não informado.");
    const Periodo per = periodoDe(c, call.arg("p_id_apuracao_icms").asInt64());
    using Chave = std::pair<std::string, std::string>; // origin, state
    std::map<Chave, Estado> estados;
    {
        // The interstate items with DIFAL or FCP per state; the returns of those sales.
        const Documentos& docs = documentosDoPeriodo(c, per.empresa, per.inicio, per.fim, 1);
        std::map<std::string, std::pair<double, double>> debitos, devolucoes;
        for (const auto& g : docs.saidas)
            if (g.comDifal > 0 && interestadual(g.uf, g.ufEmpresa)) {
                auto& d = debitos[g.uf.asString()];
                d.first += g.difal;
                d.second += g.fcp;
            }
        for (const auto& g : docs.entradas)
            if (g.devolucao && interestadual(g.uf, g.ufEmpresa)) {
                auto& d = devolucoes[g.uf.asString()];
                d.first += g.difal;
                d.second += g.fcp;
            }
        for (const auto& [uf, v] : debitos) {
            if (v.first != 0) estados[{"D", uf}].debito = money(v.first);
            if (v.second != 0) estados[{"F", uf}].debito = money(v.second);
        }
        for (const auto& [uf, v] : devolucoes) {
            if (v.first != 0) estados[{"D", uf}].devolucao = money(v.first);
            if (v.second != 0) estados[{"F", uf}].devolucao = money(v.second);
        }
    }
    const Variant anterior = periodoAnterior(c, per);
    if (!anterior.isNull()) {
        Params pa;
        pa.set("id", anterior.asInt64());
        auto cur = c.openCursor(
            "SELECT ORIGEM, UF, SUM(NVL(SALDO_CREDOR_TRANSPORTAR, 0)) FROM OBRIX_FIS.APURACAO_DIFAL"
            " WHERE ID_APURACAO_ICMS = :id GROUP BY ORIGEM, UF",
            pa);
        while (cur.next())
            if (num(cur.value(2)) > 0)
                estados[{cur.value(0).asString(), cur.value(1).asString()}].saldoAnterior =
                    money(num(cur.value(2)));
    }
    Params pi;
    pi.set("id", per.id);
    std::map<Chave, std::int64_t> linhas;
    {
        auto cur = c.openCursor(
            "SELECT ORIGEM, UF, ID_APURACAO_DIFAL FROM OBRIX_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS = :id"
            " ORDER BY ID_APURACAO_DIFAL",
            pi);
        while (cur.next())
            linhas.emplace(Chave{cur.value(0).asString(), cur.value(1).asString()}, cur.value(2).asInt64());
    }
    for (const auto& [k, id] : linhas)
        estados.try_emplace(k);
    for (const auto& [k, e] : estados) {
        std::int64_t id;
        if (auto it = linhas.find(k); it != linhas.end()) {
            id = it->second;
        } else {
            id = proximo(c, "OBRIX_FIS.SQ_APURACAO_DIFAL");
            Params q;
            q.set("difal", id);
            q.set("id", per.id);
            q.set("origem", k.first);
            q.set("uf", k.second);
            q.set("empresa", per.empresa);
            q.set("ini", per.inicio);
            q.set("fim", per.fim);
            c.execute("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, "
                      "UF, CODIGO_EMPRESA,"
                      " DATA_INICIAL, DATA_FINAL) VALUES (:difal, :id, :origem, :uf, :empresa, :ini, :fim)",
                      q);
        }
        const Saldos s = saldosComLinhas(c, "OBRIX_FIS.APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL", id, e);
        Params q;
        q.set("difal", id);
        const bool vazio = e.debito == 0 && e.credito == 0 && e.devolucao == 0 && e.saldoAnterior == 0;
        if (vazio &&
            c.selectValue(
                 "SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_DIFAL D WHERE D.ID_APURACAO_DIFAL = :difal"
                 " AND (D.ID_TABELA_OBRIGACAO_ICMS IS NOT NULL OR D.CODIGO_RECEITA_EFD IS NOT NULL"
                 " OR D.DATA_VENCIMENTO_RECOLHER IS NOT NULL OR EXISTS (SELECT 1 FROM"
                 " OBRIX_FIS.APURACAO_DIFAL_ITEM I WHERE I.ID_APURACAO_DIFAL = D.ID_APURACAO_DIFAL))",
                 q)
                    .asInt64() == 0) {
            c.execute("DELETE FROM OBRIX_FIS.APURACAO_DIFAL WHERE ID_APURACAO_DIFAL = :difal", q);
            continue;
        }
        const bool fcp = k.first == "F";
        q.set("sd", fcp ? 0.0 : e.debito);
        q.set("sf", fcp ? e.debito : 0.0);
        q.set("devolucao", e.devolucao);
        q.set("anterior", e.saldoAnterior);
        q.set("td", s.totalDebito);
        q.set("tc", s.totalCredito);
        q.set("od", money(s.outrosDebitos));
        q.set("oc", money(s.outrosCreditos));
        q.set("ec", money(s.estornoCredito));
        q.set("ed", money(s.estornoDebito));
        q.set("ded", money(s.deducao));
        q.set("saldo", s.saldoDevedor);
        // Positive: the tax to pay; otherwise the credit carried, negative (as the summaries read it).
        q.set("ir", s.impostoRecolher > 0 ? s.impostoRecolher : -s.saldoCredor);
        q.set("sc", s.saldoCredor);
        c.execute("UPDATE OBRIX_FIS.APURACAO_DIFAL SET VALOR_SAIDA_DIFAL = :sd, VALOR_ENTRADA_DIFAL = 0, "
                  "VALOR_SAIDA_FCP = :sf,"
                  " VALOR_ENTRADA_FCP = 0, VALOR_DEVOLUCAO_DIFAL = :devolucao, SALDO_CREDOR_PERIODO_ANTERIOR "
                  "= :anterior,"
                  " TOTAL_DEBITO = :td, TOTAL_CREDITO = :tc, OUTRO_DEBITO = :od, OUTRO_CREDITO = :oc, "
                  "ESTORNO_CREDITO = :ec,"
                  " ESTORNO_DEBITO = :ed, DEDUCAO = :ded, SALDO_DEVEDOR = :saldo, IMPOSTO_RECOLHER = :ir,"
                  " SALDO_CREDOR_TRANSPORTAR = :sc WHERE ID_APURACAO_DIFAL = :difal",
                  q);
    }
}

// --- Fiscal inconsistencies ------------------------------------------------------------------
// One row per finding on a document of the period: an electronic document (models 55, 57, 65,
// 67) without a valid access key, an emission in contingency, an item without CFOP or without
// CST/CSOSN, a status that contradicts the document's situation code (cancelled or denied
// under a regular code, or a regular document under a cancellation or denial code).
#define OBX_COLUNAS_INCONSISTENCIA(v)                                                                        \
    v ".ID_NOTA_FISCAL, " v ".ORIGEM, " v ".CODIGO_EMPRESA, " v ".REGISTRO_EFD, " v ".MODELO, " v            \
      ".ESPECIE, " v ".SERIE, " v ".DOCUMENTO, " v ".CODIGO_FORMA_EMISSAO, " v ".DATA_EMISSAO, " v           \
      ".DATA_SAIDA_ENTRADA, " v ".SITUACAO_NFE, " v ".COD_SIT, " v ".CHAVE_ACESSO, " v ".CFOP, " v           \
      ".CST_ICMS, " v ".CSOSN, " v ".EMITENTE"
platform::db::TableRows inconsistencias(CallContext& cc, const std::vector<Variant>& a) {
    if (a.size() < 3 || a[0].isNull() || a[1].isNull() || a[2].isNull()) return {};
    Connection& c = cc.connection();
    const int consolidar = a.size() > 3 && !a[3].isNull() ? a[3].asInteger() : 1;
    Params p = periodoParams(a[0].asInt64(), a[1].asDateTime(), a[2].asDateTime(), consolidar);
    static const char* const kSql =
        "SELECT V.TIPO, V.ORIGEM, V.CODIGO_EMPRESA, V.REGISTRO_EFD, V.MODELO, V.ESPECIE, V.SERIE, "
        "V.DOCUMENTO,"
        "       DECODE(NVL(V.CODIGO_FORMA_EMISSAO, 1), 1, 'Normal', 3, 'SCAN', 4, 'DPEC', 5, 'FS-DA', "
        "'Contigencia'),"
        "       V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA, NVL(V.SITUACAO_NFE, 'A'), V.COD_SIT, V.CHAVE_ACESSO,"
        "       SUM(CASE WHEN NVL(V.CFOP, 0) = 0 THEN 1 ELSE 0 END),"
        "       SUM(CASE WHEN TRIM(V.CST_ICMS) IS NULL AND TRIM(V.CSOSN) IS NULL THEN 1 ELSE 0 END), "
        "V.EMITENTE"
        "  FROM (SELECT 'S' TIPO, " OBX_COLUNAS_INCONSISTENCIA(
            "S") " FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S"
                 "         WHERE S.CODIGO_EMPRESA IN " OBX_GRUPO " AND S.DATA_EMISSAO BETWEEN :ini AND :fim"
                 "        UNION ALL"
                 "        SELECT 'E' TIPO, " OBX_COLUNAS_INCONSISTENCIA(
                     "N") " FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N"
                          "         WHERE N.CODIGO_EMPRESA IN " OBX_GRUPO
                          " AND N.DATA_SAIDA_ENTRADA BETWEEN :ini AND :fim) V"
                          " GROUP BY V.TIPO, V.ORIGEM, V.CODIGO_EMPRESA, V.REGISTRO_EFD, V.MODELO, "
                          "V.ESPECIE, V.SERIE, V.DOCUMENTO,"
                          "          V.CODIGO_FORMA_EMISSAO, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA, "
                          "V.SITUACAO_NFE, V.COD_SIT,"
                          "          V.CHAVE_ACESSO, V.EMITENTE, V.ID_NOTA_FISCAL"
                          " ORDER BY V.DATA_EMISSAO, V.TIPO, V.DOCUMENTO";
    platform::db::TableRows rows;
    auto cur = c.openCursor(kSql, p);
    while (cur.next()) {
        const std::string modelo = cur.value(4).asString();
        const std::string forma = cur.value(8).asString();
        const std::string situacao = cur.value(11).asString();
        const std::string codSit = cur.value(12).asString();
        const std::string chave = cur.value(13).asString();
        std::vector<std::string> achados;
        const bool eletronico = modelo == "55" || modelo == "57" || modelo == "65" || modelo == "67";
        if (eletronico && (chave.size() != 44 || chave.find_first_not_of("0123456789") != std::string::npos))
            achados.push_back("Documento eletrônico sem chave de acesso válida");
        if (forma != "Normal") achados.push_back("Documento emitido em contingência (" + forma + ")");
        if (num(cur.value(14)) > 0) achados.push_back("Item sem CFOP");
        if (num(cur.value(15)) > 0) achados.push_back("Item sem CST/CSOSN do ICMS");
        const bool cancelado = situacao == "C" || situacao == "G";
        const bool codigoCancelado = codSit == "02" || codSit == "03" || codSit == "04" || codSit == "05";
        if (cancelado != codigoCancelado)
            achados.push_back("Situação do documento (" + situacao + ") diverge do código de situação " +
                              codSit);
        for (const auto& d : achados)
            rows.push_back({cur.value(0), cur.value(1), cur.value(2), cur.value(3), Variant(), cur.value(4),
                            cur.value(5), cur.value(6), cur.value(7), Variant(forma), cur.value(9),
                            cur.value(10), Variant(situacao), Variant(d), Variant("ICMS/IPI")});
    }
    return rows;
}

// --- Portaria CAT 66 -------------------------------------------------------------------------
// The document adjustments (C197/D197) of the documents of one side ("E" entries, "S" exits) that
// the comparison lists: one row per document, 3-digit CST, CFOP and rate whose EFD ICMS differs
// from its GIA ICMS, the difference as VALOR_ICMS. Earlier adjustments of the assessment on that
// side are replaced, so a second run finds the same rows.
void atualizaPortariaCat66(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    const Chamada k = chamada(call, "p_codigo_empresa", "p_data_inicial", "p_data_final");
    const std::string lado = call.arg("p_tipo_nota").asString();
    if (lado != "E" && lado != "S")
        platform::db::raiseApplicationError(20103, "Tipo de nota inválido para a Portaria CAT 66: " + lado);
    Params p = periodoParams(k.empresa, k.inicio, k.fim, k.consolidar);
    p.set("id", k.principal);
    const char* const visao = lado == "S" ? "OBRIX_FIS.V_NOTA_SAIDA_ICMS" : "OBRIX_FIS.V_NOTA_ENTRADA_ICMS";
    c.execute(
        std::string(
            "DELETE FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE WHERE ID_APURACAO_ICMS = :id AND ID_NOTA_FISCAL IN"
            " (SELECT V.ID_NOTA_FISCAL FROM ") +
            visao + " V WHERE V.CODIGO_EMPRESA IN " OBX_GRUPO ")",
        p);
    // The GIA half reads the issue date for exits and counts no cancelled document; the EFD half
    // reads the entry/exit date and leaves out situation codes 02 to 05.
    const std::string dataGia = lado == "S" ? "DATA_EMISSAO" : "DATA_SAIDA_ENTRADA";
    const std::string sql =
        std::string("SELECT X.ID_NOTA_FISCAL, X.CST, X.CFOP, X.ALIQ, SUM(X.BASE_EFD), SUM(X.ICMS_EFD) - "
                    "SUM(X.ICMS_GIA) FROM (") +
        "SELECT V.ID_NOTA_FISCAL, LPAD(TRIM(V.CST_ICMS), 3, '0') CST, TRUNC(V.CFOP) CFOP, "
        "NVL(V.ALIQUOTA_ICMS, 0) ALIQ,"
        " 0 BASE_EFD, 0 ICMS_EFD, NVL(V.VALOR_ICMS, 0) ICMS_GIA FROM " +
        visao + " V WHERE V.CODIGO_EMPRESA IN " OBX_GRUPO " AND V." + dataGia +
        " BETWEEN :ini AND :fim AND V.CFOP IS NOT NULL AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')"
        " UNION ALL SELECT V.ID_NOTA_FISCAL, LPAD(TRIM(V.CST_ICMS), 3, '0'), TRUNC(V.CFOP), "
        "NVL(V.ALIQUOTA_ICMS, 0),"
        " NVL(V.BASE_CALCULO_ICMS, 0), NVL(V.VALOR_ICMS, 0), 0 FROM " +
        visao +
        " V WHERE V.CODIGO_EMPRESA IN " OBX_GRUPO " AND V.DATA_SAIDA_ENTRADA BETWEEN :ini AND :fim AND "
        "NVL(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')) X"
        " GROUP BY X.ID_NOTA_FISCAL, X.CST, X.CFOP, X.ALIQ HAVING ABS(SUM(X.ICMS_EFD) - SUM(X.ICMS_GIA)) >= "
        "0.005"
        " ORDER BY X.ID_NOTA_FISCAL, X.CST, X.CFOP, X.ALIQ";
    auto cur = c.openCursor(sql, p);
    while (cur.next()) {
        Params q;
        q.set("aj", proximo(c, "OBRIX_NFE.SQ_NOTA_FISCAL_AJUSTE"));
        q.set("id", k.principal);
        q.set("nf", cur.value(0).asInt64());
        q.set("cst", cur.value(1));
        q.set("cfop", cur.value(2));
        q.set("aliq", cur.value(3));
        q.set("base", money(num(cur.value(4))));
        q.set("icms", money(num(cur.value(5))));
        q.set("tipo", lado == "S" ? "D" : "C");
        c.execute(
            "INSERT INTO OBRIX_NFE.NOTA_FISCAL_AJUSTE (ID_NOTA_FISCAL_AJUSTE, ID_APURACAO_ICMS, "
            "ID_NOTA_FISCAL, CFOP, CST,"
            " TIPO_AJUSTE, DECRICAO, ALIQUOTA_ICMS, BASE_CALCULO_ICMS, VALOR_ICMS, OUTROS_VALORES)"
            " VALUES (:aj, :id, :nf, :cfop, :cst, :tipo, 'Portaria CAT 66/2018', :aliq, :base, :icms, 0)",
            q);
    }
}

std::vector<ArgSpec> argsFundo(bool consolidar, bool vencimento) {
    std::vector<ArgSpec> a{ArgSpec{"codigo_empresa"}, ArgSpec{"p_data_inicio"}, ArgSpec{"p_data_fim"},
                           ArgSpec{"p_id_apuracao_icms"},
                           ArgSpec{"p_id_apuracao_parcial", ArgMode::In, true, Variant(0)}};
    if (consolidar) a.push_back(ArgSpec{"p_consolidar_empresa_cnpj", ArgMode::In, true, Variant(1)});
    if (vencimento) a.push_back(ArgSpec{"p_data_vencimento", ArgMode::In, true, Variant()});
    return a;
}

} // namespace

namespace detail {

void registerApuracaoCalculoPackages(Registry& r) {
    addProcedure(r, "OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FEEF", argsFundo(true, false), apurarFeef);
    addProcedure(r, "OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FUNDERSUL", argsFundo(true, false), apurarFundersul);
    addProcedure(r, "OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FUNDEINFRA", argsFundo(false, true),
                 apurarFundeinfra);
    addProcedure(r, "OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS",
                 {ArgSpec{"p_codigo_empresa"}, ArgSpec{"p_data_inicio"}, ArgSpec{"p_data_final"},
                  ArgSpec{"p_id_apuracao_icms"},
                  ArgSpec{"p_id_apuracao_parcial", ArgMode::In, true, Variant(0)},
                  ArgSpec{"p_consolidar_empresa_cnpj", ArgMode::In, true, Variant(1)}},
                 gerarApuracaoIcms);
    addProcedure(r, "OBRIX_FIS.PKG_APURACAO_ICMS.ATUALIZA_PORTARIA_CAT66",
                 {ArgSpec{"p_codigo_empresa"}, ArgSpec{"p_id_apuracao_icms"}, ArgSpec{"p_data_inicial"},
                  ArgSpec{"p_data_final"},
                  ArgSpec{"p_consolidar_empresa_cnpj", ArgMode::In, true, Variant(1)},
                  ArgSpec{"p_tipo_nota"}},
                 atualizaPortariaCat66);
    addProcedure(r, "OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST", {ArgSpec{"p_id_apuracao_icms"}},
                 apurarIcmsSt);
    addProcedure(r, "OBRIX_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL", {ArgSpec{"p_id_apuracao_icms"}},
                 apurarDifal);
    addTableFunction(r, "OBRIX_FIS.PKG_INCONSISTENCIA_FISCAL.PPL_INCONSISTENCIA_FISCAL", 4,
                     {{"TIPO"},
                      {"ORIGEM"},
                      {"CODIGO_EMPRESA", FieldType::Integer},
                      {"BLOCO_EFD"},
                      {"PDV"},
                      {"MODELO"},
                      {"ESPECIE"},
                      {"SERIE"},
                      {"DOCUMENTO"},
                      {"FORMA_EMISSAO"},
                      {"DATA_EMISSAO", FieldType::DateTime},
                      {"DATA_SAIDA_ENTRADA", FieldType::DateTime},
                      {"SITUACAO"},
                      {"DESCRICAO_INCONSISTENCIA"},
                      {"APURACAO"}},
                     inconsistencias);
}

} // namespace detail
} // namespace erpdb
