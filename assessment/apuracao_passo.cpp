// A calculation step, the stored row and the IPI row, shared by the assessment windows.
#include "assessment/apuracao_passo.h"

#include <cmath>
#include <utility>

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
        tx.commit();
    } catch (...) {
        // The row as the database holds it (earlier steps committed), in edit state.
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

} // namespace assessment
