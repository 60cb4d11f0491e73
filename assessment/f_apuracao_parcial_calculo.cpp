// The partial assessment's calculation ("&Apurar" of the partial window).
#include <cmath>

#include "assessment/apuracao_passo.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_fechamento.h"
#include "assessment/f_apuracao_lista.h"
#include "assessment/f_apuracao_parcial.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/sqlfiles.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

OBX_SQL_CATALOG(assessment);

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Params;
using platform::db::Query;

namespace {

bool editando(Query& q) {
    return q.state() == DataSetState::Edit || q.state() == DataSetState::Insert;
}

void anoMes(Query& r) {
    const DateTime inicio = r.fieldByName("DATA_INICIAL").asDateTime();
    r.fieldByName("ANO").setValue(Variant(inicio.year()));
    r.fieldByName("MES").setValue(Variant(inicio.month()));
}

// Walks a per-state summary from its first row: the first state that leaves an amount to pay
// without its payment data raises; the controls are given back whatever happens.
void verificaEstados(Query& q, const char* valor, const std::function<std::string(Query&)>& nome) {
    if (!q.active()) return;
    q.disableControls();
    std::optional<std::string> falta;
    try {
        for (q.first(); !q.eof() && !falta; q.next()) {
            if (!(q.fieldByName(valor).asFloat() > 0)) continue;
            falta = assessment::FaltaPagamento(q.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value(),
                                               q.fieldByName("CODIGO_RECEITA_EFD").value(),
                                               q.fieldByName("DATA_VENCIMENTO_RECOLHER").value(), nome(q),
                                               q.fieldByName("UF").asString());
        }
        q.first();
    } catch (...) {
        q.enableControls();
        throw;
    }
    q.enableControls();
    if (falta) throw platform::Error(*falta);
}

} // namespace

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GerarApuracaoIcmsSTParcial(std::int64_t idParcial) {
    Params p;
    p.set("p_id_apuracao_icms", Variant(idParcial));
    assessment::ExecutaPassoApuracao(
        parcial(), [this] { Grava(); }, assessmentSql().text("apuracao/icms_st"), p);
    if (!editando(parcial())) parcial().edit();
    if (editando(Q_ResumoIcmsST)) Q_ResumoIcmsST.cancel();
    Q_ResumoIcmsST.close();
    Q_ResumoIcmsST.open();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GerarApuracaoDIFALParcial(std::int64_t idParcial) {
    Params p;
    p.set("p_id_apuracao_icms", Variant(idParcial));
    assessment::ExecutaPassoApuracao(
        parcial(), [this] { Grava(); }, assessmentSql().text("apuracao/difal"), p);
    if (!editando(parcial())) parcial().edit();
    if (editando(Q_ResumoDIFAL)) Q_ResumoDIFAL.cancel();
    Q_ResumoDIFAL.close();
    Q_ResumoDIFAL.open();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GravaAtualizaApuracaoIPIParcial(std::int64_t idParcial,
                                                                               DateTime dataApuracao) {
    assessment::GravaApuracaoIPI(parcial(), QryResumo, idParcial, dataApuracao);
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::btnApurarClick() {
    Query& r = parcial();
    if (assessment::ApuracaoFechadaNaLinha(r)) {
        messageDlg("Atenção! Para Apurar o ICMS é necessário reabrir a Apuração! Por favor, verifique! ",
                   MsgKind::Information, Buttons::Ok);
        throw platform::Abort();
    }
    // The payment data on screen are written first.
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL})
        if (q->active() && !q->isEmpty() && editando(*q)) q->post();

    if (editando(r)) {
        anoMes(r);
        Grava(); // the validation and the link to the principal
        if (!editando(r)) r.edit();
        Query& p = principal();
        const std::int64_t empresa = p.fieldByName("CODIGO_EMPRESA").asInt64();
        const std::int64_t idPrincipal = p.fieldByName("ID_APURACAO_ICMS").asInt64();
        const std::int64_t id = r.fieldByName("ID_APURACAO_ICMS").asInt64();
        const DateTime inicio = r.fieldByName("DATA_INICIAL").asDateTime();
        const DateTime fim = r.fieldByName("DATA_FINAL").asDateTime();
        Detalhe->GerarApuracaoIcmsFeef(empresa, idPrincipal, id, inicio, fim);
        // The partial's own ICMS due date, or today's date.
        const auto proprio = ddeDataVencimentoIcms->date();
        const DateTime vencimento = proprio && proprio->julian() > DateTime::fromCivil(1899, 12, 30).julian()
                                        ? *proprio
                                        : DateTime::fromJulian(std::floor(DateTime::now().julian()));
        Detalhe->GerarApuracaoFundeinfra(empresa, idPrincipal, id, inicio, fim, Variant(vencimento));
        Detalhe->GerarApuracaoICMS(empresa, idPrincipal, id, inicio, fim);
        if (!editando(r)) r.edit();
        // The IPI row from the summary of what was just calculated.
        AbreResumo();
        GravaAtualizaApuracaoIPIParcial(id, DataServidor());
        GerarApuracaoIcmsSTParcial(id);
        GerarApuracaoDIFALParcial(id);
        if (!editando(r)) r.edit();
        AtualizaResumosParcial();
        if (id != 0) {
            HabilitaApurar();
            AbreResumo();
            // The row holds what the summary shows, so the principal's list of partials does too.
            assessment::CopiaTotaisDoResumo(r, QryResumo);
            Grava();
            if (!editando(r)) r.edit();
        }
    }
    application().processMessages();
    repaint();
    application().processMessages();

    if (principal().fieldByName("DATA_APURACAO").isNull()) Detalhe->btnApurar->click();
    if (Detalhe->ExisteApuracaoAnteriorDataFechamento())
        throw platform::Error(
            "Operação não permitida! Por favor apure novamente o período pois existem lançamentos "
            "anteriores fechados após a apuração atual.");
    if (QryResumo.active() && !QryResumo.isEmpty() &&
        QryResumo.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat() > 0)
        if (auto falta = assessment::FaltaPagamento(r.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value(),
                                                    r.fieldByName("CODIGO_RECEITA_EFD").value(),
                                                    r.fieldByName("DATA_VENCIMENTO_RECOLHER").value(),
                                                    "ICMS Próprio", ""))
            throw platform::Error(*falta);
    verificaEstados(Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS", [](Query&) { return std::string("ICMS ST"); });
    verificaEstados(Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL", [](Query& q) {
        return std::string(q.fieldByName("ORIGEM").asString() == "F" ? "FCP" : "DIFAL");
    });

    if (editando(r)) {
        anoMes(r);
        const std::int64_t id = r.fieldByName("ID_APURACAO_ICMS").asInt64();
        if (id != 0) {
            HabilitaApurar();
            assessment::CopiaTotaisDoResumo(r, QryResumo);
        }
        Grava();
        if (!editando(r)) r.edit();
        const Variant apurada = r.fieldByName("DATA_APURACAO").value();
        GravaAtualizaApuracaoIPIParcial(id, apurada.isNull() ? DataServidor() : apurada.asDateTime());
        GravaAtualizaApuracaoIcmsST();
        GravaAtualizaApuracaoDIFAL();
        AtualizaResumosParcial();
        if (!editando(r)) r.edit();
    }
    HabilitaApurar();
}
