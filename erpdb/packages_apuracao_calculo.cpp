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
// OBRIX_FIS.V_NOTA_ENTRADA_ICMS by entry date) of its establishment group, or of the company alone
// when the caller passes p_consolidar_empresa_cnpj 0 (consolidacao: the same rule for every step),
// leaving out cancelled and denied documents, which carry no tax; the steps of one calculation
// share one reading of each side (documentosDoPeriodo). A recalculation replaces only
// what an earlier calculation generated: hand-entered adjustment lines, the payment data of the
// state rows and the due dates the user gave stay as they are. Everything runs in the caller's
// transaction. The statements are the files of erpdb/sql/calculo.
//
// A principal assessment's summary adds the lines of its partial assessments to its own. So that
// the month's generated amounts (FEEF, FUNDERSUL, FUNDEINFRA and the own-operations lines) count
// once, a principal's generated line is the month's amount less what its partials' generated
// lines of the same history, code and type carry, never below 0; calculating a partial brings
// its open principal's lines up to date at once.
#include "erpdb/packages_apuracao.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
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

// The statement of a file of erpdb/sql/calculo.
std::string sql(std::string_view nome) {
    return erpdbSql().text("calculo/" + std::string(nome));
}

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
    bool fechada = false;
};

Periodo periodoDe(Connection& c, std::int64_t id) {
    Params p;
    p.set("id", id);
    auto cur = c.openCursor(sql("periodo"), p);
    if (!cur.next())
        platform::db::raiseApplicationError(20101, "Apuração " + std::to_string(id) + " não encontrada.");
    return Periodo{id, cur.value(0).asInt64(), cur.value(1).asDateTime(), cur.value(2).asDateTime(),
                   !cur.value(3).isNull()};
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

// The next value of a sequence, by the name of its statement file in erpdb/sql/sequencia.
std::int64_t proximo(Connection& c, std::string_view sequencia) {
    return c.selectValue(erpdbSql().text("sequencia/" + std::string(sequencia))).asInt64();
}

// --- The period's documents, read once per calculation ------------------------------------
// Every procedure of a calculation needs sums of the same documents: rather than each reading
// the views again, the first one reads each side once, grouped by what any of them tells apart,
// and the others take those groups. The groups stay valid while no document can have changed:
// any change this session makes outside the assessment tables, any rollback, and any commit of
// another session to the document schemas read them again. A session keeps the readings of
// two periods, so that a partial's calculation, which also brings its principal up to date,
// reads each period once.

// Outgoing items of one company, presumed-credit history and code, destination state, company
// state, sales category, CFOP, tax situation (the two digits after the origin) and, where a
// credit reversal excepts it, material.
struct GrupoSaida {
    std::int64_t empresa = 0;
    Variant historicoPresumido, codigoPresumido, uf, ufEmpresa, categoria, cfop, cst, material;
    double presumido = 0, desoneracao = 0, fundersul = 0, contabil = 0, icms = 0, st = 0, difal = 0, fcp = 0;
    std::int64_t comSt = 0, comDifal = 0; // items with ST, items with DIFAL or FCP
    double difalRemetente = 0;            // the origin state's share of the difference (2016 to 2018)
};
// Incoming items of one origin state, company state, return-of-sales flag, entry category and,
// where a credit reversal excepts it, material.
struct GrupoEntrada {
    Variant uf, ufEmpresa;
    bool devolucao = false;
    Variant categoria, material;
    double icms = 0, st = 0, difal = 0, fcp = 0;
    std::int64_t comSt = 0;
    double presumido = 0;      // presumed credit of the items
    double difalRemetente = 0; // the origin state's share of the difference a return undoes
};
struct Documentos {
    std::vector<GrupoSaida> saidas;
    std::vector<GrupoEntrada> entradas;
};

// One reading and what tells whether it still holds.
struct Leitura {
    bool valida = false;
    std::uint64_t lidaEm = 0;
    std::vector<std::int64_t> versoes; // data versions of the document schemas when read
    std::int64_t empresa = 0;
    double inicio = 0, fim = 0;
    int consolidar = 0;
    Documentos documentos;
};
// A session's readings.
struct Sessao {
    std::uint64_t alteracoes = 0; // changes of this session that may touch documents (and rollbacks)
    std::array<Leitura, 2> leituras{};
    std::size_t proxima = 0; // the reading the next new period replaces
};

// What the calculation itself writes (and the sequences it draws) changes no document. The
// engine names a table of OBRIX_FIS "OBRIX_FIS.NAME" (every schema shares the database's file).
bool naoAlteraDocumentos(const char* tabela) {
    std::string t = tabela ? tabela : "";
    std::string schema = "OBRIX";
    if (const auto ponto = t.find('.'); ponto != std::string::npos) {
        schema = t.substr(0, ponto);
        t.erase(0, ponto + 1);
    }
    if (t == "OBX_SEQUENCES") return true;
    return schema == "OBRIX_FIS" &&
           (t.rfind("APURACAO", 0) == 0 || t.rfind("RELACIONAMENTO_APURACAO", 0) == 0);
}

void aoAlterar(void* sessao, int, const char*, const char* tabela, sqlite3_int64) {
    if (!naoAlteraDocumentos(tabela)) ++static_cast<Sessao*>(sessao)->alteracoes;
}

void aoDesfazer(void* sessao) {
    ++static_cast<Sessao*>(sessao)->alteracoes;
}

// The commits other sessions made to the database (engine-level: the data version of its file,
// which holds every schema, below the dialect).
std::vector<std::int64_t> versoesDosDocumentos(sqlite3* db) {
    std::vector<std::int64_t> v;
    sqlite3_stmt* st = nullptr;
    std::int64_t n = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA OBRIX.data_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    v.push_back(n);
    return v;
}

// The CFOP of an item without decimals; the tax situation of its CST: the two digits after the
// origin ("000" and "100" are both "00"), Null without a CST.
Variant cfopDe(const Variant& v) {
    return v.isNull() ? v : Variant(std::trunc(v.asFloat()));
}
Variant situacaoDe(const Variant& v) {
    if (v.isNull()) return v;
    std::string cst = v.asString();
    cst.erase(0, cst.find_first_not_of(' '));
    cst.erase(cst.find_last_not_of(' ') + 1);
    if (cst.empty()) return Variant();
    if (cst.size() < 3) cst.insert(0, 3 - cst.size(), '0');
    return Variant(cst.substr(1, 2));
}

Documentos leDocumentos(Connection& c, std::int64_t empresa, const DateTime& ini, const DateTime& fim,
                        int consolidar) {
    Params p = periodoParams(empresa, ini, fim, consolidar);
    Documentos d;
    {
        auto cur = c.openCursor(sql("documentos_saidas"), p);
        while (cur.next())
            d.saidas.push_back(GrupoSaida{cur.value(0).asInt64(),
                                          cur.value(1),
                                          cur.value(2),
                                          cur.value(3),
                                          cur.value(4),
                                          cur.value(5),
                                          cfopDe(cur.value(6)),
                                          situacaoDe(cur.value(7)),
                                          cur.value(8),
                                          num(cur.value(9)),
                                          num(cur.value(10)),
                                          num(cur.value(11)),
                                          num(cur.value(12)),
                                          num(cur.value(13)),
                                          num(cur.value(14)),
                                          num(cur.value(15)),
                                          num(cur.value(16)),
                                          cur.value(17).asInt64(),
                                          cur.value(18).asInt64(),
                                          num(cur.value(19))});
    }
    {
        auto cur = c.openCursor(sql("documentos_entradas"), p);
        while (cur.next())
            d.entradas.push_back(GrupoEntrada{
                cur.value(0), cur.value(1), cur.value(2).asInteger() == 1, cur.value(3), cur.value(4),
                num(cur.value(5)), num(cur.value(6)), num(cur.value(7)), num(cur.value(8)),
                cur.value(9).asInt64(), num(cur.value(10)), num(cur.value(11))});
    }
    return d;
}

const Documentos& documentosDoPeriodo(Connection& c, std::int64_t empresa, const DateTime& ini,
                                      const DateTime& fim, int consolidar) {
    static std::map<sqlite3*, Sessao> sessoes;
    sqlite3* db = c.sqliteHandle();
    Sessao& s = sessoes[db];
    // A handle without this hook is a new session: nothing read before holds for it.
    if (sqlite3_update_hook(db, aoAlterar, &s) != &s) {
        s = Sessao{};
        sqlite3_update_hook(db, aoAlterar, &s);
    }
    sqlite3_rollback_hook(db, aoDesfazer, &s);
    const auto versoes = versoesDosDocumentos(db);
    const double dIni = ini.julian(), dFim = fim.julian();
    for (auto& l : s.leituras)
        if (l.valida && l.empresa == empresa && l.inicio == dIni && l.fim == dFim &&
            l.consolidar == consolidar) {
            if (l.lidaEm == s.alteracoes && l.versoes == versoes) return l.documentos;
            l.valida = false;
        }
    // A reading no longer valid is replaced first, else the older one.
    std::size_t k = s.proxima;
    for (std::size_t i = 0; i < s.leituras.size(); ++i)
        if (!s.leituras[i].valida) {
            k = i;
            break;
        }
    Leitura& l = s.leituras[k];
    l.documentos = leDocumentos(c, empresa, ini, fim, consolidar);
    l.valida = true;
    l.lidaEm = s.alteracoes;
    l.versoes = versoes;
    l.empresa = empresa;
    l.inicio = dIni;
    l.fim = dFim;
    l.consolidar = consolidar;
    s.proxima = (k + 1) % s.leituras.size();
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

// What tells two generated lines of one origin apart: history, adjustment code, adjustment type
// (a blank for an empty code or type).
using ChaveLinha = std::tuple<std::int64_t, std::string, std::string>;
ChaveLinha chaveDe(const Linha& l) {
    return {l.historico, l.codigoAjuste.empty() ? " " : l.codigoAjuste,
            l.tipoAjuste.empty() ? " " : l.tipoAjuste};
}

// Replaces the generated lines (AUTOMATICO 1) of one origin of an assessment by `linhas`: a line
// that is generated again keeps its key and its due date (unless the new one brings its own);
// generated lines no longer produced go; hand-entered lines and the copies of a partial's lines
// are never touched.
void sincronizaLinhas(Connection& c, std::int64_t idApuracao, const std::string& origem,
                      const std::vector<Linha>& linhas) {
    Params p;
    p.set("id", idApuracao);
    p.set("origem", origem);
    std::multimap<ChaveLinha, std::int64_t> existentes;
    {
        auto cur = c.openCursor(sql("linhas_geradas"), p);
        while (cur.next())
            existentes.emplace(
                ChaveLinha{cur.value(1).asInt64(), cur.value(2).asString(), cur.value(3).asString()},
                cur.value(0).asInt64());
    }
    std::set<std::int64_t> mantidas;
    for (const auto& l : linhas) {
        Params q;
        q.set("valor", money(l.valor));
        q.set("obs", l.observacao.empty() ? Variant() : Variant(l.observacao));
        q.set("venc", l.vencimento.isNull() ? Variant() : Variant(l.vencimento.asDateTime()));
        // The first line of the same key not yet taken keeps its key.
        const auto [de, ate] = existentes.equal_range(chaveDe(l));
        const auto it = std::find_if(de, ate, [&](const auto& e) { return !mantidas.count(e.second); });
        if (it != ate) {
            mantidas.insert(it->second);
            q.set("item", it->second);
            c.execute(sql("linha_atualiza"), q);
            continue;
        }
        const std::int64_t item = proximo(c, "apuracao_icms_item");
        mantidas.insert(item);
        q.set("item", item);
        q.set("id", idApuracao);
        q.set("hist", l.historico);
        q.set("cod", l.codigoAjuste.empty() ? Variant() : Variant(l.codigoAjuste));
        q.set("tipo", l.tipoAjuste.empty() ? Variant() : Variant(l.tipoAjuste));
        q.set("origem", origem);
        c.execute(sql("linha_insere"), q);
    }
    for (const auto& [k, item] : existentes) {
        if (mantidas.count(item)) continue;
        Params q;
        q.set("item", item);
        c.execute(sql("linha_exclui"), q);
    }
}

// A principal's generated lines of one origin less what the partials linked to it carry of the
// same history, code and type: the principal's summary adds the partials' lines to its own, so
// the month's amount counts once. A line left at 0 is not generated.
std::vector<Linha> descontaParciais(Connection& c, std::int64_t principal, const std::string& origem,
                                    std::vector<Linha> linhas) {
    Params p;
    p.set("principal", principal);
    p.set("origem", origem);
    std::map<ChaveLinha, double> parciais;
    {
        auto cur = c.openCursor(sql("linhas_parciais"), p);
        while (cur.next())
            parciais[ChaveLinha{cur.value(0).asInt64(), cur.value(1).asString(), cur.value(2).asString()}] +=
                num(cur.value(3));
    }
    if (parciais.empty()) return linhas;
    std::vector<Linha> r;
    for (auto& l : linhas) {
        if (auto it = parciais.find(chaveDe(l)); it != parciais.end())
            l.valor = std::max(money(money(l.valor) - money(it->second)), 0.0);
        if (l.valor > 0) r.push_back(std::move(l));
    }
    return r;
}

// The companies a step reads, as its caller names them (`p_consolidar_empresa_cnpj`): 1, the
// default, every company of the establishment's CNPJ and state registration; 0 the company alone.
// Every step of one calculation takes the same value, so that a period assessed for its company
// alone has its own operations, its ICMS ST and its DIFAL/FCP of that company's documents only.
int consolidacao(ProcedureCall& call) {
    if (call.indexOf("p_consolidar_empresa_cnpj") >= 0 && !call.arg("p_consolidar_empresa_cnpj").isNull())
        return call.arg("p_consolidar_empresa_cnpj").asInteger();
    return 1;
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
    k.consolidar = consolidacao(call);
    return k;
}

// The generated lines of one origin for an assessment and a period.
using CalculoLinhas =
    std::function<std::vector<Linha>(std::int64_t apuracao, const DateTime& inicio, const DateTime& fim)>;

// Writes the generated lines of one origin that a step computes. For a principal: the month's
// lines less what its partials carry. For a partial: the partial's own lines over its dates,
// then, while the principal is open, the principal's lines again over the principal's month,
// less what its partials (this one included) now carry.
void gravaGeradas(Connection& c, const Chamada& k, const std::string& origem, const CalculoLinhas& calcula) {
    if (k.parcial == 0) {
        sincronizaLinhas(c, k.principal, origem,
                         descontaParciais(c, k.principal, origem, calcula(k.principal, k.inicio, k.fim)));
        return;
    }
    sincronizaLinhas(c, k.parcial, origem, calcula(k.parcial, k.inicio, k.fim));
    if (k.principal == k.parcial) return;
    const Periodo principal = periodoDe(c, k.principal);
    if (principal.fechada) return;
    sincronizaLinhas(
        c, k.principal, origem,
        descontaParciais(c, k.principal, origem, calcula(k.principal, principal.inicio, principal.fim)));
}

// Whether the company's establishment is in one of `estados`: each state fund belongs to the
// states that set it up, and an establishment elsewhere owes none of it whatever its parameters say.
bool daUf(Connection& c, std::int64_t empresa, std::initializer_list<const char*> estados) {
    Params pe;
    pe.set("empresa", empresa);
    const std::string uf = c.selectValue(sql("empresa_uf"), pe).asString();
    return std::any_of(estados.begin(), estados.end(), [&](const char* e) { return uf == e; });
}

// --- FEEF ------------------------------------------------------------------------------------
// The state fund deposit of a company with ICMS benefits: PERCENTUAL_FEEF of the benefit the
// period's outgoing documents enjoyed (presumed credit and exempted ICMS), from the month the
// fiscal-book parameters name, as a debit line of origin "F" with the parameters' history.
void apurarFeef(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    const Chamada k = chamada(call, "codigo_empresa", "p_data_inicio", "p_data_fim");
    // The FEEF of Mato Grosso, and Rio de Janeiro's fund of the same kind.
    const bool doEstado = daUf(c, k.empresa, {"MT", "RJ"});
    gravaGeradas(c, k, "F", [&](std::int64_t, const DateTime& ini, const DateTime& fim) {
        Params pe;
        pe.set("empresa", k.empresa);
        auto par = c.openCursor(sql("feef_parametros"), pe);
        std::vector<Linha> linhas;
        if (doEstado && par.next() && par.value(0).asInteger() == 1 && num(par.value(1)) > 0 &&
            !par.value(3).isNull() &&
            (par.value(2).isNull() ||
             std::floor(par.value(2).asDateTime().julian()) <= std::floor(ini.julian()))) {
            double beneficio = 0;
            for (const auto& g : documentosDoPeriodo(c, k.empresa, ini, fim, k.consolidar).saidas)
                beneficio += g.presumido + g.desoneracao;
            const double valor = money(beneficio * num(par.value(1)) / 100);
            if (valor > 0)
                linhas.push_back(Linha{.historico = par.value(3).asInt64(),
                                       .tipoAjuste = "EP",
                                       .valor = valor,
                                       .observacao = "Fundo Estadual de Equilíbrio Fiscal - FEEF"});
        }
        return linhas;
    });
}

// --- FUNDERSUL -------------------------------------------------------------------------------
// The road fund contribution charged on the period's outgoing items (VALOR_FUNDERSUL), from March
// 2019 on, as a line of origin "U" with the history the fiscal-book parameters name.
void apurarFundersul(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    const Chamada k = chamada(call, "codigo_empresa", "p_data_inicio", "p_data_fim");
    if (std::floor(k.inicio.julian()) < DateTime::fromCivil(2019, 3, 1).julian()) return;
    const bool doEstado = daUf(c, k.empresa, {"MS"}); // Mato Grosso do Sul's road fund
    gravaGeradas(c, k, "U", [&](std::int64_t, const DateTime& ini, const DateTime& fim) {
        Params pe;
        pe.set("empresa", k.empresa);
        const Variant historico = c.selectValue(sql("fundersul_historico"), pe);
        std::vector<Linha> linhas;
        if (doEstado && !historico.isNull()) {
            double soma = 0;
            for (const auto& g : documentosDoPeriodo(c, k.empresa, ini, fim, k.consolidar).saidas)
                soma += g.fundersul;
            const double valor = money(soma);
            if (valor > 0)
                linhas.push_back(Linha{.historico = historico.asInt64(),
                                       .valor = valor,
                                       .observacao = "Contribuição ao FUNDERSUL"});
        }
        return linhas;
    });
}

// --- FUNDEINFRA ------------------------------------------------------------------------------
// The infrastructure fund contribution of a company whose parameters ask for it: ALIQUOTA_FUNDEINFRA
// (1,65 % when not set) of the accounting value of the outgoing documents whose sales category has a
// FUNDEINFRA adjustment ("FI") of the company's state, one line of origin "I" per history and
// adjustment code, due on p_data_vencimento (Null: the due date of the summary). The due date
// passed belongs to the assessment calculated: a principal brought up to date by its partial
// keeps its own.
void apurarFundeinfra(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    const Chamada k = chamada(call, "codigo_empresa", "p_data_inicio", "p_data_fim");
    const Variant vencimento = call.arg("p_data_vencimento");
    if (!vencimento.isNull() && vencimento.asDateTime().julian() < DateTime::fromCivil(1900, 1, 1).julian())
        platform::db::raiseApplicationError(20102, "Data de vencimento do FUNDEINFRA inválida.");
    const bool doEstado = daUf(c, k.empresa, {"GO"}); // Goiás's infrastructure fund
    gravaGeradas(c, k, "I", [&](std::int64_t apuracao, const DateTime& ini, const DateTime& fim) {
        std::vector<Linha> linhas;
        Params p = periodoParams(k.empresa, ini, fim, k.consolidar);
        if (!doEstado || c.selectValue(sql("fundeinfra_gera"), p).asInt64() == 0) return linhas;
        // The accounting value of the outgoing items whose sales category has a FUNDEINFRA
        // adjustment of their company's state, per history and code, at the rate of the
        // company's parameters.
        struct Soma {
            double contabil = 0;
            Variant aliquota; // the highest rate of the parameters that took part
        };
        std::map<std::pair<ChaveOrdenada, ChaveOrdenada>, Soma> somas;
        const Documentos& docs = documentosDoPeriodo(c, k.empresa, ini, fim, k.consolidar);
        auto cur = c.openCursor(sql("fundeinfra_categorias"), p);
        while (cur.next()) {
            if (cur.value(0).isNull()) continue;
            const std::int64_t categoria = cur.value(0).asInt64(), empresa = cur.value(1).asInt64();
            for (const auto& g : docs.saidas) {
                if (g.empresa != empresa || g.categoria.isNull() || g.categoria.asInt64() != categoria)
                    continue;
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
                                   .vencimento = apuracao == k.alvo() ? vencimento : Variant()});
        }
        return linhas;
    });
}

// --- Credit reversals proportional to outputs ------------------------------------------------
// The ICMS credit of the inputs of the listed entry categories (their excepted materials left
// out), less the ICMS of their returns (outgoing documents of the listed return categories,
// excepted materials left out), reversed in the share of the outputs named (billing of the
// listed ICMS group items) over the outputs of reference; no line when nothing is billed or
// nothing is left to reverse. The fiscal-book parameters of the company give the switch, the
// adjustment code and the history, which must be a credit reversal.
//
//   own consumption:   own-consumption billing / (own-consumption billing + effective billing)
//   benefited outputs: billing of the outputs without return / all outputs of the period

// An ICMS group item as the outgoing items are matched against it.
struct ItemGrupo {
    Variant categoria, cfop, destino, cst;
};
// A listed category with its excepted materials.
using Categorias = std::map<std::int64_t, std::set<std::int64_t>>;

struct Estorno {
    const char* nome;        // in the messages
    const char* faturamento; // the group items whose billing is reversed
    const char* referencia;  // the other group items of the reference (nullptr: all outputs)
    const char* escriturada; // entry categories with their excepted materials
    const char* devolucao;   // return categories with their excepted materials
    const char* observacao;  // of the generated line
};

std::vector<ItemGrupo> itensGrupo(Connection& c, const char* lista, std::int64_t parametro) {
    Params p;
    p.set("parametro", parametro);
    std::vector<ItemGrupo> r;
    auto cur = c.openCursor(sql(lista), p);
    while (cur.next())
        r.push_back(ItemGrupo{cur.value(0), cur.value(1), cur.value(2), cur.value(3)});
    return r;
}

Categorias categorias(Connection& c, const char* lista, std::int64_t parametro) {
    Params p;
    p.set("parametro", parametro);
    Categorias r;
    auto cur = c.openCursor(sql(lista), p);
    while (cur.next()) {
        auto& materiais = r[cur.value(0).asInt64()];
        if (!cur.value(1).isNull()) materiais.insert(cur.value(1).asInt64());
    }
    return r;
}

bool mesmo(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return false;
    if (a.isString() || b.isString()) return a.asString() == b.asString();
    return a.asFloat() == b.asFloat();
}

// An outgoing group is billing of a group item when its sales category, CFOP, destination (any
// when the item names none) and tax situation are the item's.
bool doItem(const GrupoSaida& g, const ItemGrupo& i) {
    return mesmo(g.categoria, i.categoria) && mesmo(g.cfop, i.cfop) && mesmo(g.cst, i.cst) &&
           (i.destino.isNull() || i.destino.asString() == ufOuDaEmpresa(g.uf, g.ufEmpresa));
}

double faturamentoDe(const Documentos& docs, const std::vector<ItemGrupo>& itens) {
    double soma = 0;
    for (const auto& g : docs.saidas)
        if (std::any_of(itens.begin(), itens.end(), [&](const ItemGrupo& i) { return doItem(g, i); }))
            soma += g.contabil;
    return soma;
}

// The ICMS of the groups of a listed category whose material is not excepted under it.
template <class Grupo> double icmsDasCategorias(const std::vector<Grupo>& grupos, const Categorias& lista) {
    double soma = 0;
    for (const auto& g : grupos) {
        if (g.categoria.isNull()) continue;
        auto it = lista.find(g.categoria.asInt64());
        if (it == lista.end()) continue;
        if (!g.material.isNull() && it->second.count(g.material.asInt64())) continue;
        soma += g.icms;
    }
    return soma;
}

std::vector<Linha> linhaDeEstorno(Connection& c, const Estorno& e, std::int64_t parametro,
                                  const Variant& codigo, const Variant& historico, const Documentos& docs) {
    if (codigo.isNull() || codigo.asString().empty() || historico.isNull())
        platform::db::raiseApplicationError(20104,
                                            std::string("Código de ajuste ou histórico do estorno de ") +
                                                e.nome + " não informado nos Parâmetros Livros Fiscais.");
    Params ph;
    ph.set("h", historico.asInt64());
    if (c.selectValue(sql("historico_estorno_credito"), ph).asInt64() == 0)
        platform::db::raiseApplicationError(20104, "O histórico " + std::to_string(historico.asInt64()) +
                                                       " do estorno de " + e.nome +
                                                       " nos Parâmetros Livros Fiscais não é um histórico "
                                                       "de estorno de crédito.");
    const double faturamento = money(faturamentoDe(docs, itensGrupo(c, e.faturamento, parametro)));
    double referencia = 0;
    if (e.referencia) {
        referencia = faturamento + money(faturamentoDe(docs, itensGrupo(c, e.referencia, parametro)));
    } else {
        for (const auto& g : docs.saidas)
            referencia += g.contabil;
        referencia = money(referencia);
    }
    if (faturamento <= 0 || referencia <= 0) return {};
    const double credito = money(icmsDasCategorias(docs.entradas, categorias(c, e.escriturada, parametro))) -
                           money(icmsDasCategorias(docs.saidas, categorias(c, e.devolucao, parametro)));
    const double valor = money(credito * std::min(faturamento / referencia, 1.0));
    if (valor <= 0) return {};
    return {Linha{.historico = historico.asInt64(),
                  .codigoAjuste = codigo.asString(),
                  .tipoAjuste = "EC",
                  .valor = valor,
                  .observacao = e.observacao}};
}

const Estorno kConsumoProprio{"consumo próprio",
                              "estorno_itens_consumo",
                              "estorno_itens_efetivo",
                              "estorno_categorias_consumo_escriturada",
                              "estorno_categorias_consumo_devolucao",
                              "Estorno de crédito proporcional ao faturamento de consumo próprio"};
const Estorno kSaidasBeneficiadas{"saídas beneficiadas",
                                  "estorno_itens_sem_retorno",
                                  nullptr,
                                  "estorno_categorias_beneficiadas_escriturada",
                                  "estorno_categorias_beneficiadas_devolucao",
                                  "Estorno de crédito proporcional às saídas beneficiadas"};

// The reversal lines the company's parameters ask for over the documents of a period.
std::vector<Linha> estornosProporcionais(Connection& c, std::int64_t empresa, const Documentos& docs) {
    Params pe;
    pe.set("empresa", empresa);
    auto par = c.openCursor(sql("estorno_parametros"), pe);
    std::vector<Linha> linhas;
    if (!par.next()) return linhas;
    const std::int64_t parametro = par.value(0).asInt64();
    if (num(par.value(1)) > 0)
        for (auto& l : linhaDeEstorno(c, kConsumoProprio, parametro, par.value(2), par.value(3), docs))
            linhas.push_back(std::move(l));
    if (num(par.value(4)) > 0)
        for (auto& l : linhaDeEstorno(c, kSaidasBeneficiadas, parametro, par.value(5), par.value(6), docs))
            linhas.push_back(std::move(l));
    return linhas;
}

// --- Own operations --------------------------------------------------------------------------
// The automatic lines the assessment's switches ask for: the presumed credit of the outgoing items
// ("Outros Créditos", SAIDA_CREDITO_REGISTRO_E110), and the presumed credit the returned sales
// had taken, which the return undoes, as "Outros Débitos" with the row's history
// (DEVOLUCAO_SAIDA_DEBITO_E110) or else as a credit reversal (DEVOLUCAO_SAIDA_CREDITO_E110). The
// returns' own ICMS stays a credit by documents (their C190 lines of CFOP 1 and 2), so no line
// cancels it; a return without presumed credit gives no line. And the credit reversals the
// fiscal-book parameters
// ask for (own consumption, benefited outputs). The document totals go to VALOR_SAIDA and
// VALOR_ENTRADA of the row. With a partial, the partial's lines are copied into the principal
// (ID_APURACAO_ICMS_ITEM_PARCIAL naming the partial's line), replacing the earlier copies.
std::vector<Linha> linhasProprias(Connection& c, const Chamada& k, std::int64_t apuracao, const DateTime& ini,
                                  const DateTime& fim) {
    Params pa;
    pa.set("id", apuracao);
    auto row = c.openCursor(sql("icms_opcoes"), pa);
    if (!row.next())
        platform::db::raiseApplicationError(20101,
                                            "Apuração " + std::to_string(apuracao) + " não encontrada.");
    const bool creditoPresumido = row.value(0).asInteger() == 1;
    const bool devolucaoDebito = row.value(1).asInteger() == 1;
    const bool devolucaoEstorno = row.value(2).asInteger() == 1;
    const Variant historicoDevolucao = row.value(3);

    std::vector<Linha> linhas;
    // The presumed credit of the outgoing items per history and code, that of the returns of
    // sales among the incoming ones.
    const Documentos& docs = documentosDoPeriodo(c, k.empresa, ini, fim, k.consolidar);
    {
        std::map<std::pair<ChaveOrdenada, ChaveOrdenada>, double> presumidos;
        for (const auto& g : docs.saidas)
            presumidos[{ChaveOrdenada{g.historicoPresumido}, ChaveOrdenada{g.codigoPresumido}}] +=
                g.presumido;
        for (const auto& [chave, presumido] : presumidos) {
            const Variant& historico = chave.first.v;
            if (!creditoPresumido || historico.isNull() || presumido <= 0) continue;
            Params ph;
            ph.set("h", historico.asInt64());
            if (c.selectValue(sql("historico_credito"), ph).asInt64() == 0) continue;
            linhas.push_back(Linha{.historico = historico.asInt64(),
                                   .codigoAjuste = chave.second.v.asString(),
                                   .tipoAjuste = "CP",
                                   .valor = presumido,
                                   .observacao = "Crédito presumido das saídas do período"});
        }
    }
    double devolucoes = 0;
    for (const auto& g : docs.entradas)
        if (g.devolucao) devolucoes += g.presumido;
    devolucoes = money(devolucoes);
    if (devolucaoDebito || devolucaoEstorno) {
        Variant historico;
        std::string tipo;
        if (devolucaoDebito && !historicoDevolucao.isNull()) {
            historico = historicoDevolucao;
            tipo = "DI";
        } else if (devolucaoEstorno) {
            historico = c.selectValue(sql("historico_estorno_devolucao"));
            tipo = "EC";
        }
        if (devolucoes > 0 && !historico.isNull()) {
            // The line takes the state's other-hypotheses code of the kind its history gives it.
            Params pc;
            pc.set("e", k.empresa);
            pc.set("h", historico.asInt64());
            linhas.push_back(
                Linha{.historico = historico.asInt64(),
                      .codigoAjuste = c.selectValue(sql("codigo_ajuste_outras_hipoteses"), pc).asString(),
                      .tipoAjuste = tipo,
                      .valor = devolucoes,
                      .observacao = "Crédito presumido das devoluções de vendas do período"});
        }
    }
    for (auto& l : estornosProporcionais(c, k.empresa, docs)) {
        // A reversal of the same history, code and type as another line adds to it.
        auto it = std::find_if(linhas.begin(), linhas.end(),
                               [&](const Linha& o) { return chaveDe(o) == chaveDe(l); });
        if (it != linhas.end())
            it->valor = money(it->valor + l.valor);
        else
            linhas.push_back(std::move(l));
    }
    return linhas;
}

// The partial's lines (its own, generated or not) as copies in the principal.
void copiaLinhasDaParcial(Connection& c, const Chamada& k) {
    Params pp;
    pp.set("parcial", k.parcial);
    std::vector<Linha> copias;
    {
        auto cur = c.openCursor(sql("parcial_linhas"), pp);
        while (cur.next())
            copias.push_back(Linha{.valor = num(cur.value(4)), .origemParcial = cur.value(0)});
    }
    // Earlier copies whose source line is gone go too.
    Params pd;
    pd.set("principal", k.principal);
    c.execute(sql("copias_orfas_exclui"), pd);
    // Copies keep their own key per source line; the copy is updated in place.
    for (const auto& l : copias) {
        Params q;
        q.set("principal", k.principal);
        q.set("fonte", l.origemParcial.asInt64());
        const Variant existente = c.selectValue(sql("copia_existente"), q);
        q.set("valor", money(l.valor));
        if (!existente.isNull()) {
            Params u;
            u.set("valor", money(l.valor));
            u.set("item", existente.asInt64());
            c.execute(sql("copia_atualiza"), u);
            continue;
        }
        q.set("item", proximo(c, "apuracao_icms_item"));
        c.execute(sql("copia_insere"), q);
    }
}

void gerarApuracaoIcms(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    const Chamada k = chamada(call, "p_codigo_empresa", "p_data_inicio", "p_data_final");
    gravaGeradas(c, k, "A", [&](std::int64_t apuracao, const DateTime& ini, const DateTime& fim) {
        return linhasProprias(c, k, apuracao, ini, fim);
    });

    // The row's debit and credit by documents.
    double icmsSaidas = 0, icmsEntradas = 0;
    const Documentos& docs = documentosDoPeriodo(c, k.empresa, k.inicio, k.fim, k.consolidar);
    for (const auto& g : docs.saidas)
        icmsSaidas += g.icms;
    for (const auto& g : docs.entradas)
        icmsEntradas += g.icms;
    Params pt;
    pt.set("id", k.alvo());
    pt.set("saida", money(icmsSaidas));
    pt.set("entrada", money(icmsEntradas));
    c.execute(sql("icms_totais"), pt);

    if (k.parcial != 0) copiaLinhasDaParcial(c, k);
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
// `classes` names the statement of the state rows' lines ("st_linhas_classes", "difal_linhas_classes").
Saldos saldosComLinhas(Connection& c, const char* classes, std::int64_t id, const Estado& e) {
    Params p;
    p.set("id", id);
    double outD = 0, estC = 0, outC = 0, estD = 0, ded = 0;
    auto cur = c.openCursor(sql(classes), p);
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
    return c.selectValue(sql("periodo_anterior"), p);
}

// --- ICMS ST ---------------------------------------------------------------------------------
// One row per state of destination (the partner's state; the company's own for internal sales):
// the ST retained on the period's outgoing documents, the ST of the returns of those sales, the
// credit carried from the previous month's row of the same state, and the balances. An existing
// row keeps its key, its payment data and its adjustment lines; a row left without movement,
// lines or payment data goes. The documents are those of the companies the caller names
// (consolidacao).
void apurarIcmsSt(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    if (call.arg("p_id_apuracao_icms").isNull())
        platform::db::raiseApplicationError(20100, "Parâmetro p_id_apuracao_icms não informado.");
    const Periodo per = periodoDe(c, call.arg("p_id_apuracao_icms").asInt64());
    std::map<std::string, Estado> estados;
    {
        // The ST of the items that carry it, per state; that of the returns of those sales.
        const Documentos& docs = documentosDoPeriodo(c, per.empresa, per.inicio, per.fim, consolidacao(call));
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
        auto cur = c.openCursor(sql("st_anterior"), pa);
        while (cur.next())
            if (num(cur.value(1)) > 0)
                estados[cur.value(0).asString()].saldoAnterior = money(num(cur.value(1)));
    }
    Params pi;
    pi.set("id", per.id);
    std::map<std::string, std::int64_t> linhas;
    {
        auto cur = c.openCursor(sql("st_estados"), pi);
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
            id = proximo(c, "apuracao_icms_st");
            Params q;
            q.set("st", id);
            q.set("id", per.id);
            q.set("uf", uf);
            c.execute(sql("st_insere"), q);
        }
        const Saldos s = saldosComLinhas(c, "st_linhas_classes", id, e);
        Params q;
        q.set("st", id);
        const bool vazio = e.debito == 0 && e.credito == 0 && e.devolucao == 0 && e.saldoAnterior == 0;
        if (vazio && c.selectValue(sql("st_com_dados"), q).asInt64() == 0) {
            c.execute(sql("st_exclui"), q);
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
        c.execute(sql("st_atualiza"), q);
    }
}

// --- DIFAL and FCP ---------------------------------------------------------------------------
// Per state of destination, from the period's interstate outgoing documents to non-contributors:
// a DIFAL row (ORIGEM "D": the destination's share, VLR_ICMS_INTER_UF_DESTINO) and an FCP row
// (ORIGEM "F": the poverty fund, VALOR_COMBATE_POBREZA); the returns of those sales come back as
// VALOR_DEVOLUCAO_DIFAL of each. From 2016 to 2018 the origin state's share of the difference
// (VR_ICMS_INTER_UF_REM, EC 87/2015) is a debit of the company's own state: a DIFAL row of that
// state (guide 2.0.19 and 2.0.20, E310 field 04 of the state of register 0000 adds the
// VL_ICMS_UF_REM of the sales; field 07 / 06 the VL_ICMS_UF_DEST of the returns, which is the
// origin's share a return undoes). The balances are stored as the summaries read them: SALDO_DEVEDOR
// and IMPOSTO_RECOLHER (positive: to pay; otherwise minus the credit carried), and
// SALDO_CREDOR_TRANSPORTAR, which the next month carries in. The documents are those of the
// companies the caller names (consolidacao): of a period assessed for its company alone, that
// company's sales only, as the period's own operations.
void apurarDifal(CallContext& cc, ProcedureCall& call) {
    Connection& c = cc.connection();
    if (call.arg("p_id_apuracao_icms").isNull())
        platform::db::raiseApplicationError(20100, "Parâmetro p_id_apuracao_icms não informado.");
    const Periodo per = periodoDe(c, call.arg("p_id_apuracao_icms").asInt64());
    using Chave = std::pair<std::string, std::string>; // origin, state
    std::map<Chave, Estado> estados;
    {
        // The interstate items with DIFAL or FCP per state; the returns of those sales.
        const Documentos& docs = documentosDoPeriodo(c, per.empresa, per.inicio, per.fim, consolidacao(call));
        std::map<std::string, std::pair<double, double>> debitos, devolucoes;
        for (const auto& g : docs.saidas)
            if (g.comDifal > 0 && interestadual(g.uf, g.ufEmpresa)) {
                auto& d = debitos[g.uf.asString()];
                d.first += g.difal;
                d.second += g.fcp;
                debitos[g.ufEmpresa.asString()].first += g.difalRemetente;
            }
        for (const auto& g : docs.entradas)
            if (g.devolucao && interestadual(g.uf, g.ufEmpresa)) {
                auto& d = devolucoes[g.uf.asString()];
                d.first += g.difal;
                d.second += g.fcp;
                devolucoes[g.ufEmpresa.asString()].first += g.difalRemetente;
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
        auto cur = c.openCursor(sql("difal_anterior"), pa);
        while (cur.next())
            if (num(cur.value(2)) > 0)
                estados[{cur.value(0).asString(), cur.value(1).asString()}].saldoAnterior =
                    money(num(cur.value(2)));
    }
    Params pi;
    pi.set("id", per.id);
    std::map<Chave, std::int64_t> linhas;
    {
        auto cur = c.openCursor(sql("difal_estados"), pi);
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
            id = proximo(c, "apuracao_difal");
            Params q;
            q.set("difal", id);
            q.set("id", per.id);
            q.set("origem", k.first);
            q.set("uf", k.second);
            q.set("empresa", per.empresa);
            q.set("ini", per.inicio);
            q.set("fim", per.fim);
            c.execute(sql("difal_insere"), q);
        }
        const Saldos s = saldosComLinhas(c, "difal_linhas_classes", id, e);
        Params q;
        q.set("difal", id);
        const bool vazio = e.debito == 0 && e.credito == 0 && e.devolucao == 0 && e.saldoAnterior == 0;
        if (vazio && c.selectValue(sql("difal_com_dados"), q).asInt64() == 0) {
            c.execute(sql("difal_exclui"), q);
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
        c.execute(sql("difal_atualiza"), q);
    }
}

// --- Fiscal inconsistencies ------------------------------------------------------------------
// One row per finding on a document of the period: an electronic document (models 55, 57, 65,
// 67) without a valid access key, an emission in contingency, an item without CFOP or without
// CST/CSOSN, a status that contradicts the document's situation code (cancelled or denied
// under a regular code, or a regular document under a cancellation or denial code).
// The statement reads only the documents that may hold one of these findings: a rule added here
// is added to its filter too.
platform::db::TableRows inconsistencias(CallContext& cc, const std::vector<Variant>& a) {
    if (a.size() < 3 || a[0].isNull() || a[1].isNull() || a[2].isNull()) return {};
    Connection& c = cc.connection();
    const int consolidar = a.size() > 3 && !a[3].isNull() ? a[3].asInteger() : 1;
    Params p = periodoParams(a[0].asInt64(), a[1].asDateTime(), a[2].asDateTime(), consolidar);
    platform::db::TableRows rows;
    auto cur = c.openCursor(sql("inconsistencias"), p);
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
    // One statement per side: exits read the issue date for the GIA half, entries the entry date.
    const std::string sufixo = lado == "S" ? "saidas" : "entradas";
    c.execute(sql("cat66_exclui_" + sufixo), p);
    auto cur = c.openCursor(sql("cat66_" + sufixo), p);
    while (cur.next()) {
        Params q;
        q.set("aj", proximo(c, "nota_fiscal_ajuste"));
        q.set("id", k.principal);
        q.set("nf", cur.value(0).asInt64());
        q.set("cst", cur.value(1));
        q.set("cfop", cur.value(2));
        q.set("aliq", cur.value(3));
        q.set("base", money(num(cur.value(4))));
        q.set("icms", money(num(cur.value(5))));
        q.set("tipo", lado == "S" ? "D" : "C");
        c.execute(sql("cat66_insere"), q);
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
    addProcedure(
        r, "OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST",
        {ArgSpec{"p_id_apuracao_icms"}, ArgSpec{"p_consolidar_empresa_cnpj", ArgMode::In, true, Variant(1)}},
        apurarIcmsSt);
    addProcedure(
        r, "OBRIX_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL",
        {ArgSpec{"p_id_apuracao_icms"}, ArgSpec{"p_consolidar_empresa_cnpj", ArgMode::In, true, Variant(1)}},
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
