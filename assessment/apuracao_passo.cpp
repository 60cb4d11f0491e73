// A calculation step, the stored row and the IPI row, shared by the assessment windows.
#include "assessment/apuracao_passo.h"

#include <cmath>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "framework/rotinas.h"
#include "framework/u_obrix.h"
#include "platform/db/connection.h"
#include "platform/db/sqlfiles.h"
#include "platform/db/transaction.h"

OBX_SQL_CATALOG(assessment);

namespace assessment {

using platform::DateTime;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Params;
using platform::db::Query;

namespace {

std::string sqlApuracao(const std::string& arquivo) {
    return assessmentSql().text("apuracao/" + arquivo);
}

// A summary value as the IPI row stores it: an empty one is 0.
Variant valorResumo(Query& resumo, const char* campo) {
    if (!resumo.active() || resumo.isEmpty()) return Variant(0.0);
    const Variant v = resumo.fieldByName(campo).value();
    return v.isNull() ? Variant(0.0) : Variant(v.asFloat());
}

double valor(Query& q, const char* campo) {
    const Variant v = q.fieldByName(campo).value();
    return v.isNull() ? 0.0 : v.asFloat();
}

// The balances a state row stores, read from its summary's columns of the tax (ICMS, DIFAL).
Params saldos(Query& q, const std::string& tributo) {
    Params p;
    p.set("p_total_debito", valor(q, ("TOTAL_DEBITO_IMPOSTO_" + tributo).c_str()));
    p.set("p_outro_debito", valor(q, ("OUTROS_DEBITOS_" + tributo).c_str()));
    p.set("p_total_credito", valor(q, ("TOTAL_CREDITO_IMPOSTO_" + tributo).c_str()));
    p.set("p_outro_credito", valor(q, ("OUTROS_CREDITO_" + tributo).c_str()));
    p.set("p_estorno_credito", valor(q, ("ESTORNOS_CREDITO_" + tributo).c_str()));
    p.set("p_estorno_debito", valor(q, ("ESTORNOS_DEBITO_" + tributo).c_str()));
    p.set("p_saldo_devedor", valor(q, ("SALDO_DEVEDOR_" + tributo).c_str()));
    p.set("p_saldo_credor_transportar", valor(q, ("SALDOCR_TRANS_SEGUINTE_" + tributo).c_str()));
    p.set("p_valor_deducao", valor(q, ("DEDUCAO_" + tributo).c_str()));
    return p;
}

// Each state row written by its own statement: inside a caller's transaction the caller decides;
// otherwise each row is committed on its own, so rows written before a failure stay written.
void gravaEstados(Query& resumo, const std::string& sql, const std::function<Params(Query&)>& parametros) {
    if (resumo.editing()) resumo.post();
    resumo.close();
    resumo.open();
    auto& c = resumo.connection();
    for (resumo.first(); !resumo.eof(); resumo.next()) {
        Params p = parametros(resumo);
        platform::db::TransactionScope tx(c); // inside a caller's transaction, the caller decides
        c.execute(sql, p);
        tx.commit();
    }
}

} // namespace

void RecarregaLinhaGravada(Query& r) {
    if (!r.editing()) r.edit();
    Params p;
    p.set("ID_APURACAO_ICMS", Variant(r.fieldByName("ID_APURACAO_ICMS").asInt64()));
    auto cur = r.connection().openCursor(sqlApuracao("linha_gravada"), p);
    if (!cur.next()) return;
    for (int i = 0; i < cur.columnCount(); ++i) {
        auto* f = r.findField(cur.columnName(i));
        if (!f) continue;
        const Variant v = cur.value(i);
        if (!(f->value() == v)) f->setValue(v);
    }
}

namespace {

// The columns another session changes when it closes, reopens or calculates a period: the save of a
// row keys it by them as read (assessment/sql/dados/periodo_modifica.sql).
constexpr const char* kColunasConferidas[] = {"USUARIO_FECHAMENTO", "DATA_FECHAMENTO", "USUARIO_APURACAO",
                                              "DATA_APURACAO"};

std::string mesAno(const Variant& data) {
    return data.isNull() ? std::string() : platform::formatDate(data.asDateTime(), "MM/YYYY");
}

// The stored values of the checked columns; nullopt when the row is gone.
using Conferidas = std::optional<std::vector<Variant>>;

Conferidas linhaGravada(Query& r) {
    Params p;
    p.set("ID_APURACAO_ICMS", Variant(r.fieldByName("ID_APURACAO_ICMS").oldValue().asInt64()));
    auto cur = r.connection().openCursor(sqlApuracao("linha_gravada"), p);
    if (!cur.next()) return std::nullopt;
    std::vector<Variant> v;
    for (const char* coluna : kColunasConferidas)
        v.push_back(cur.value(coluna));
    return v;
}

[[noreturn]] void periodoAlterado(Query& r, const Conferidas& gravada) {
    std::string estado;
    if (!gravada) {
        estado = "foi excluído";
    } else if ((*gravada)[0].isNull() && (*gravada)[1].isNull()) {
        estado = "está agora aberto";
    } else {
        estado = "está agora fechado";
        if (!(*gravada)[0].isNull()) estado += " por " + (*gravada)[0].asString();
        if (!(*gravada)[1].isNull())
            estado += " em " + platform::formatDate((*gravada)[1].asDateTime(), "DD/MM/YYYY HH24:MI:SS");
    }
    throw PeriodoAlterado("O período " + mesAno(r.fieldByName("DATA_INICIAL").oldValue()) +
                          " foi alterado por outra sessão depois de aberto nesta janela e " + estado +
                          ". Nada foi gravado.");
}

} // namespace

void ConfereGravacaoPeriodo(Query& r) {
    if (r.updateStatus() != platform::db::UpdateStatus::Modified || r.rowsAffected() > 0) return;
    periodoAlterado(r, linhaGravada(r));
}

void ConferePeriodoGravado(Query& r) {
    const Conferidas gravada = linhaGravada(r);
    if (gravada) {
        bool igual = true;
        for (std::size_t i = 0; i < std::size(kColunasConferidas); ++i)
            igual = igual && r.fieldByName(kColunasConferidas[i]).oldValue() == (*gravada)[i];
        if (igual) return;
    }
    periodoAlterado(r, gravada);
}

void RecarregaPeriodo(Query& r) {
    const Variant id = r.fieldByName("ID_APURACAO_ICMS").oldValue();
    if (r.editing()) r.cancel();
    if (r.cachedUpdates()) r.cancelUpdates();
    r.close();
    r.open();
    r.locate("ID_APURACAO_ICMS", id);
    if (!r.isEmpty() && !r.editing()) r.edit();
}

void RestauraLinhaGravada(Query& r) noexcept {
    try {
        if (r.editing()) r.cancel();
        if (r.cachedUpdates()) r.cancelUpdates();
        RecarregaLinhaGravada(r);
        if (r.cachedUpdates() && r.updatesPending()) {
            r.post();
            r.commitUpdates(); // the values are the stored ones: nothing left to write
            r.edit();
        }
    } catch (...) {
    }
}

void ExecutaPassoApuracao(Query& r, const std::function<void()>& grava, const std::string& sql,
                          Params params) {
    if (r.editing()) grava();
    auto& c = r.connection();
    try {
        platform::db::TransactionScope tx(c);
        c.execute(sql, params);
        // The stamp: the row first takes what the procedure left in the database, so that posting
        // it writes no stale copy of the columns the procedure wrote.
        RecarregaLinhaGravada(r);
        r.fieldByName("USUARIO_APURACAO").setValue(Variant(UsuarioAtual()));
        r.fieldByName("DATA_APURACAO").setValue(Variant(DataServidor()));
        r.post();
        if (r.cachedUpdates()) r.applyUpdates();
        ConfereGravacaoPeriodo(r);
        tx.commit();
    } catch (...) {
        // The row as the database holds it (earlier steps committed), in edit state.
        RestauraLinhaGravada(r);
        throw;
    }
    if (r.cachedUpdates()) r.commitUpdates();
    if (!r.editing()) r.edit();
}

void GravaApuracaoIPI(Query& r, Query& resumo, std::int64_t id, DateTime dataApuracao) {
    auto& c = r.connection();
    Params chave;
    chave.set("ID_APURACAO_IPI", Variant(id));
    chave.set("CODIGO_EMPRESA", Variant(r.fieldByName("CODIGO_EMPRESA").asInt64()));
    bool existe = false;
    {
        auto cur = c.openCursor(sqlApuracao("ipi_existe"), chave);
        existe = cur.next();
    }
    Params p = chave;
    const std::pair<const char*, const char*> doResumo[] = {
        {"ESTORNO_CREDITO", "ESTORNOS_CREDITO_IPI"},
        {"ESTORNO_DEBITO", "ESTORNOS_DEBITO_IPI"},
        {"SALDO_CREDOR_PERIODO_ANTERIOR", "SALDO_CREDOR_IPI"},
        {"DEDUCAO", "DEDUCAO_IPI"},
        {"IMPOSTO_RECOLHER", "IMPOSTO_RECOLHER_IPI"},
        {"SALDO_CREDOR_TRANSPORTAR", "SALDOCR_TRANS_SEGUINTE_IPI"},
        {"VALOR_SAIDA", "VALOR_IMPOSTO_IPI_DEBITO"},
        {"VALOR_ENTRADA", "VALOR_IMPOSTO_IPI_CREDITO"},
        {"SALDO_DEVEDOR", "SALDO_DEVEDOR_IPI"},
        {"TOTAL_DEBITO", "TOTAL_DEBITO_IMPOSTO_IPI"},
        {"TOTAL_CREDITO", "TOTAL_CREDITO_IMPOSTO_IPI"},
    };
    for (const auto& [coluna, campo] : doResumo)
        p.set(coluna, valorResumo(resumo, campo));
    auto f = [&r](const char* n) -> platform::db::Field& { return r.fieldByName(n); };
    p.set("ANO", f("ANO").isNull() ? Variant() : Variant(f("ANO").asInt64()));
    p.set("MES", f("MES").isNull() ? Variant() : Variant(f("MES").asInt64()));
    p.set("DATA_INICIAL", f("DATA_INICIAL").value());
    p.set("DATA_FINAL", f("DATA_FINAL").value());
    for (const char* n : {"TIPO_ESCRITURACAO", "ATIVIDADE_PREPONDERANTE"})
        p.set(n, f(n).isNull() ? Variant() : Variant(f(n).asFloat()));
    for (const char* n : {"NOME_CONTADOR", "CPF_CONTADOR", "CRC_CONTADOR", "ID_ENTIDADE_ESCRITORIO",
                          "USUARIO_APURACAO", "USUARIO_FECHAMENTO"})
        p.set(n, f(n).isNull() ? Variant() : Variant(f(n).asString()));
    p.set("DATA_APURACAO", Variant(DateTime::fromJulian(std::floor(dataApuracao.julian()))));
    p.set("DATA_FECHAMENTO",
          f("DATA_FECHAMENTO").isNull() ? Variant() : Variant(f("DATA_FECHAMENTO").asDateTime()));
    p.paramByName("DATA_FECHAMENTO").setDataType(platform::db::FieldType::DateTime);
    c.execute(sqlApuracao(existe ? "ipi_atualiza" : "ipi_insere"), p);
}

void CopiaTotaisDoResumo(Query& r, Query& resumo) {
    if (!resumo.active() || resumo.isEmpty()) return;
    const std::pair<const char*, const char*> totais[] = {
        {"SALDO_CREDOR_PERIODO_ANTERIOR", "SALDO_CREDOR_ICMS"},
        {"SALDO_CREDOR_TRANSPORTAR", "SALDOCR_TRANS_SEGUINTE_ICMS"},
        {"TOTAL_DEBITO", "TOTAL_DEBITO_IMPOSTO_ICMS"},
        {"TOTAL_CREDITO", "TOTAL_CREDITO_IMPOSTO_ICMS"},
        {"SALDO_DEVEDOR", "SALDO_DEVEDOR_ICMS"},
        {"IMPOSTO_RECOLHER", "IMPOSTO_RECOLHER_ICMS"},
        {"DEDUCAO", "DEDUCAO_ICMS"},
        {"ESTORNO_CREDITO", "ESTORNOS_CREDITO_ICMS"},
        {"ESTORNO_DEBITO", "ESTORNOS_DEBITO_ICMS"},
        {"VALOR_SAIDA", "VALOR_IMPOSTO_ICMS_DEBITO"},
        {"VALOR_ENTRADA", "VALOR_IMPOSTO_ICMS_CREDITO"},
        {"DEBITO_ESPECIAL", "DEBITOS_EXTRA_APURACAO"},
    };
    if (!r.editing()) r.edit();
    for (const auto& [coluna, campo] : totais)
        r.fieldByName(coluna).setValue(resumo.fieldByName(campo).value());
}

void GravaResumoIcmsST(Query& resumo) {
    gravaEstados(resumo, sqlApuracao("grava_st"), [](Query& q) {
        Params p = saldos(q, "ICMS");
        p.set("p_imposto_recolher", valor(q, "IMPOSTO_RECOLHER_ICMS"));
        p.set("p_id_Apuracao_Icms_St", q.fieldByName("ID_APURACAO_ICMS_ST").asInt64());
        return p;
    });
}

void GravaResumoDIFAL(Query& resumo) {
    gravaEstados(resumo, sqlApuracao("grava_difal"), [](Query& q) {
        Params p = saldos(q, "DIFAL");
        // The calculation's form: positive, the tax to pay; otherwise minus the credit carried.
        const double recolher = valor(q, "IMPOSTO_RECOLHER_DIFAL");
        p.set("p_imposto_recolher", recolher > 0 ? recolher : -valor(q, "SALDOCR_TRANS_SEGUINTE_DIFAL"));
        p.set("p_devolucao_difal", valor(q, "DEVOLUCAO_DIFAL"));
        const Variant obrigacao = q.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value();
        p.set("P_id_tabela_obrigacao_icms",
              obrigacao.isNull() || obrigacao.asString().empty() ? Variant() : Variant(obrigacao.asInt64()));
        // The revenue code is text: its leading zeros stay.
        const Variant receita = q.fieldByName("CODIGO_RECEITA_EFD").value();
        p.set("P_codigo_receita_efd", receita.isNull() ? Variant() : Variant(receita.asString()));
        const Variant vencimento = q.fieldByName("DATA_VENCIMENTO_RECOLHER").value();
        p.set("P_data_vencimento_recolher",
              vencimento.isNull() ? Variant() : Variant(vencimento.asDateTime()));
        p.paramByName("P_data_vencimento_recolher").setDataType(platform::db::FieldType::DateTime);
        p.set("p_id_apuracao_difal", q.fieldByName("ID_APURACAO_DIFAL").asInt64());
        return p;
    });
}

} // namespace assessment
