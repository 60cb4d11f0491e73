// Closing and reopening of an assessment period.
#include "assessment/f_apuracao_fechamento.h"

#include "assessment/apuracao_dados.h"
#include "assessment/apuracao_passo.h"
#include "assessment/f_apuracao_arquivos.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_lista.h"
#include "framework/rotinas.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/db/params.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;

namespace assessment {

bool ApuracaoFechadaNaLinha(Query& row) {
    return !row.fieldByName("USUARIO_FECHAMENTO").isNull() || !row.fieldByName("DATA_FECHAMENTO").isNull();
}

namespace {

bool conta(platform::db::Connection& c, const char* arquivo, std::int64_t empresa, std::int64_t id,
           const char* nomeData, DateTime data, const char* extra = nullptr, const Variant& valorExtra = {}) {
    platform::db::Params p;
    p.set("CODIGO_EMPRESA", Variant(empresa));
    p.set("ID_APURACAO_ICMS", Variant(id));
    p.set(nomeData, Variant(data));
    if (extra) p.set(extra, valorExtra);
    return c.selectValue(fechamentoSql().text(arquivo), p).asInt64() > 0;
}

} // namespace

bool ExisteApuracaoAnterior(platform::db::Connection& c, std::int64_t empresa, std::int64_t id,
                            DateTime dataInicial) {
    return conta(c, "fechamento/anterior_aberta", empresa, id, "DATA_INICIAL", dataInicial);
}

bool ExisteApuracaoPosterior(platform::db::Connection& c, std::int64_t empresa, std::int64_t id,
                             DateTime dataFinal) {
    return conta(c, "fechamento/posterior_fechada", empresa, id, "DATA_FINAL", dataFinal);
}

bool ExisteApuracaoAnteriorDataFechamento(platform::db::Connection& c, std::int64_t empresa, std::int64_t id,
                                          DateTime dataInicial, std::optional<DateTime> dataApuracao) {
    return conta(c, "fechamento/anterior_fechada_depois", empresa, id, "DATA_INICIAL", dataInicial,
                 "DATA_APURACAO", Variant(dataApuracao.value_or(DateTime::fromCivil(1899, 12, 30))));
}

std::optional<std::string> FaltaPagamento(const Variant& obrigacao, const Variant& receita,
                                          const Variant& vencimento, const std::string& nome,
                                          const std::string& uf) {
    const std::string alvo = uf.empty() ? nome : nome + " (" + uf + ")";
    if (obrigacao.isNull() || obrigacao.asFloat() == 0)
        return "Operação não permitida! Por favor informe o Código Obrigação para o " + alvo + ".";
    if (receita.isNull() || RetiraBrancos(receita.asString()).empty())
        return "Operação não permitida! Por favor informe o Código Receita para o " + alvo + ".";
    if (vencimento.isNull() || vencimento.asDateTime().date() == DateTime::fromCivil(1899, 12, 30))
        return "Operação não permitida! Por favor informe a Data do Vencimento do recolhimento para o " +
               alvo + ".";
    return std::nullopt;
}

void GravaCarimboFechamento(platform::db::Connection& c, std::int64_t id, const Variant& usuario,
                            const Variant& data) {
    for (const char* arquivo : {"fechamento/carimbo_icms", "fechamento/carimbo_ipi"}) {
        platform::db::Params p;
        p.set("USUARIO_FECHAMENTO", usuario);
        p.set("DATA_FECHAMENTO", data);
        p.set("ID_APURACAO_ICMS", Variant(id));
        c.execute(fechamentoSql().text(arquivo), p);
    }
}

} // namespace assessment

namespace {

// Walks a per-state summary from its first row: the first state that leaves an amount to pay
// without its payment data is refused, and the summary stays on it.
void verificaEstados(Query& q, const char* valor, const std::string& nome) {
    if (!q.active()) return;
    q.disableControls();
    std::optional<std::string> falta;
    try {
        for (q.first(); !q.eof(); q.next()) {
            if (!(q.fieldByName(valor).asFloat() > 0)) continue;
            falta = assessment::FaltaPagamento(q.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value(),
                                               q.fieldByName("CODIGO_RECEITA_EFD").value(),
                                               q.fieldByName("DATA_VENCIMENTO_RECOLHER").value(), nome,
                                               q.fieldByName("UF").asString());
            if (falta) break;
        }
        if (!falta) q.first();
    } catch (...) {
        q.enableControls();
        throw;
    }
    q.enableControls();
    if (falta) throw platform::Error(*falta);
}

} // namespace

bool TF_ApuracaoIcmsIPIDetalhe::ExisteApuracaoAnterior(DateTime dataInicial) {
    Query& r = *MainTable;
    return assessment::ExisteApuracaoAnterior(r.connection(), r.fieldByName("CODIGO_EMPRESA").asInt64(),
                                              r.fieldByName("ID_APURACAO_ICMS").asInt64(), dataInicial);
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteApuracaoPosterior(DateTime dataFinal) {
    Query& r = *MainTable;
    return assessment::ExisteApuracaoPosterior(r.connection(), r.fieldByName("CODIGO_EMPRESA").asInt64(),
                                               r.fieldByName("ID_APURACAO_ICMS").asInt64(), dataFinal);
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteApuracaoAnteriorDataFechamento() {
    Query& r = *MainTable;
    const Variant apurada = r.fieldByName("DATA_APURACAO").value();
    return assessment::ExisteApuracaoAnteriorDataFechamento(
        r.connection(), r.fieldByName("CODIGO_EMPRESA").asInt64(),
        r.fieldByName("ID_APURACAO_ICMS").asInt64(), r.fieldByName("DATA_INICIAL").asDateTime(),
        apurada.isNull() ? std::nullopt : std::optional<DateTime>(apurada.asDateTime()));
}

void TF_ApuracaoIcmsIPIDetalhe::btnReabrirClick() {
    Query& r = *MainTable;
    // Both actions change the period: the update right and a row being edited, whichever way
    // the action was reached.
    if (NO_Update || !r.editing()) {
        messageDlg(siLang_F_DetailGrid5->getText("IDS_3"), MsgKind::Warning, Buttons::Ok);
        throw platform::Abort();
    }
    auto& c = r.connection();
    const std::int64_t id = r.fieldByName("ID_APURACAO_ICMS").asInt64();
    const bool fechar = !assessment::ApuracaoFechadaNaLinha(r);

    // What the row held before, to put back when the action fails.
    std::vector<std::pair<std::string, Variant>> antes;
    for (const char* campo : {"USUARIO_FECHAMENTO", "DATA_FECHAMENTO", "ANO", "MES"})
        antes.emplace_back(campo, r.fieldByName(campo).value());
    for (const char* campo :
         {"SALDO_CREDOR_PERIODO_ANTERIOR", "SALDO_CREDOR_TRANSPORTAR", "TOTAL_DEBITO", "TOTAL_CREDITO",
          "SALDO_DEVEDOR", "IMPOSTO_RECOLHER", "DEDUCAO", "ESTORNO_CREDITO", "ESTORNO_DEBITO", "VALOR_SAIDA",
          "VALOR_ENTRADA", "DEBITO_ESPECIAL"})
        antes.emplace_back(campo, r.fieldByName(campo).value());

    // The payment data on screen count: the state summaries being edited are written first, and
    // stay written whatever the checks below decide.
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul})
        if (q->active() && !q->isEmpty() && q->editing()) q->post();

    // The stamps and the row are committed together; inside a caller's transaction the
    // commit stays the caller's (the editor's save does not commit a transaction it did not open).
    try {
        platform::db::TransactionScope tx(c);

        if (fechar) {
            const auto inicio = dtpDataInicial->date();
            if (ExisteApuracaoAnterior(inicio ? *inicio : r.fieldByName("DATA_INICIAL").asDateTime()))
                throw platform::Error("Operação não permitida! Existem períodos anteriores em aberto.");
            if (ExisteApuracaoAnteriorDataFechamento())
                throw platform::Error(
                    "Operação não permitida! Por favor apure novamente o período pois existem "
                    "lançamentos anteriores fechados após a apuração atual.");
            if (QryResumo.active() && !QryResumo.isEmpty() &&
                QryResumo.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat() > 0)
                if (auto falta = assessment::FaltaPagamento(r.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value(),
                                                            r.fieldByName("CODIGO_RECEITA_EFD").value(),
                                                            r.fieldByName("DATA_VENCIMENTO_RECOLHER").value(),
                                                            "ICMS Próprio", ""))
                    throw platform::Error(*falta);
            verificaEstados(Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS", "ICMS ST");
            verificaEstados(Q_ResumoDIFAL, "IMPOSTO_RECOLHER", "DIFAL");
            verificaEstados(Q_ResumoFCP, "IMPOSTO_RECOLHER", "FCP");
            // The FUNDERSUL paid apart from the assessment goes to the files with its due date.
            if (Q_ResumoFundersul.active())
                for (Q_ResumoFundersul.first(); !Q_ResumoFundersul.eof(); Q_ResumoFundersul.next())
                    if (Q_ResumoFundersul.fieldByName("VALOR").asFloat() > 0)
                        if (auto falta = assessment::FaltaPagamento(
                                Q_ResumoFundersul.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value(),
                                Q_ResumoFundersul.fieldByName("CODIGO_RECEITA_EFD").value(),
                                Q_ResumoFundersul.fieldByName("DATA_VENCIMENTO").value(), "FUNDERSUL", ""))
                            throw platform::Error(*falta);

            const DateTime inicial = r.fieldByName("DATA_INICIAL").asDateTime();
            r.fieldByName("ANO").setValue(Variant(inicial.year()));
            r.fieldByName("MES").setValue(Variant(inicial.month()));
            if (id != 0) {
                const Variant usuario(UsuarioAtual());
                const Variant agora(DataServidor());
                r.fieldByName("DATA_FECHAMENTO").setValue(agora);
                r.fieldByName("USUARIO_FECHAMENTO").setValue(usuario);
                // The summary as the lines now stand (a line entered after the calculation counts),
                // its special debits over the companies of the period's EFD file.
                if (QryResumo.active()) {
                    QryResumo.close();
                    assessment::DefineEscopoResumo(QryResumo, inicial);
                    QryResumo.open();
                }
                assessment::CopiaTotaisDoResumo(r, QryResumo);
            }
        } else {
            if (r.fieldByName("DATA_INICIAL").asDateTime().year() < 2012)
                throw platform::Error(
                    "Operação não permitida! Só é possível reabrir a apuração apartir do ano de 2012.");
            const auto fim = dtpDataFinal->date();
            if (ExisteApuracaoPosterior(fim ? *fim : r.fieldByName("DATA_FINAL").asDateTime()))
                throw platform::Error(
                    "Operação não permitida! Existem períodos de apuração posterior ao atual já fechados.");
            r.fieldByName("DATA_FECHAMENTO").setValue(Variant());
            r.fieldByName("USUARIO_FECHAMENTO").setValue(Variant());
        }
        // The row first, keyed as the window read it: when another session closed or reopened
        // the period meanwhile it changes no row and nothing below is written.
        Grava();
        if (id != 0) {
            // The same stamp on the IPI row and on every linked partial, committed with the row.
            assessment::GravaCarimboFechamento(c, id, r.fieldByName("USUARIO_FECHAMENTO").value(),
                                               r.fieldByName("DATA_FECHAMENTO").value());
            // Each partial closed with the period keeps its own special debit.
            if (fechar) assessment::GravaDebitosEspeciaisParciais(c, id);
        }
        if (fechar && id != 0) {
            // What the files read is what the closed window shows: the IPI row and every state's
            // ICMS ST, DIFAL and FCP row from their summaries, in the same transaction.
            const Variant apurada = r.fieldByName("DATA_APURACAO").value();
            GravaAtualizaApuracaoIPI(id, apurada.isNull() ? DataServidor() : apurada.asDateTime());
            GravaAtualizaApuracaoIcmsST();
            GravaAtualizaApuracaoDIFAL();
        }
        tx.commit();
    } catch (...) {
        if (r.editing())
            for (const auto& [campo, valor] : antes)
                r.fieldByName(campo).setValue(valor);
        throw;
    }
    if (r.state() == DataSetState::Browse && !r.isEmpty()) r.edit();

    // The controls follow the new state, before and after the summaries are read again: reading
    // them lets the window paint, and what it paints is the state the period is in.
    MostraEstadoFechamento();
    // A closing has just read the summary they show.
    CarregaTela(fechar && id != 0);
    MostraEstadoFechamento();
}

void TF_ApuracaoIcmsIPIDetalhe::MostraEstadoFechamento() {
    Query& r = *MainTable;
    const bool fechada = assessment::ApuracaoFechadaNaLinha(r);
    dtpDataInicial->setReadOnly(fechada);
    dtpDataInicial->setColor(fechada ? colors::scrollBar : colors::window);
    btnReabrir->setCaption(fechada ? "Reabrir" : "Fechar");
    btnApurar->setEnabled(!fechada);
    for (QWidget* w :
         std::initializer_list<QWidget*>{chkRegistro1400, rdgRegistro1100, chkConsideracao1105_1110})
        w->setEnabled(!fechada);
    for (QWidget* w : std::initializer_list<QWidget*>{CK_GeraRegistro_c197, CK_SaidaCreditoRegistro_e110,
                                                      CK_SaidaRegistro_e111, CK_DevolucaoSaidaDebito_e110,
                                                      CK_DevolucaoSaidaCredito_e110, CK_DevolucaoSaida_e111})
        w->setEnabled(chkConsideracao1105_1110->isEnabled());
    const bool historico = CK_GeraRegistro_c197->isEnabled() && CK_DevolucaoSaidaCredito_e110->isChecked() &&
                           CK_DevolucaoSaidaDebito_e110->isChecked();
    DBEdt_HistoricoDevolucaoSaida->setEnabled(historico);
    DBEdt_HistoricoDevolucaoSaida->setColor(historico ? colors::window : colors::scrollBar);
    lblHistoricoDevolucao->setEnabled(historico);
    SpB_HistoricoDevolucaoSaida->setEnabled(historico);
    HabilitaApuracaoParcial(!fechada);
    const bool blocoK = !fechada && chkGeraBlocoK->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{gbBlocoK, rdgBlocoKCompleto, rdgTipoDocBlocoK})
        w->setEnabled(blocoK);
}

void TF_ApuracaoIcmsIPIDetalhe::ConferindoPeriodo(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const assessment::PeriodoAlterado& e) {
        // Every transaction of the action is undone by now: the row is read again as stored.
        assessment::RecarregaPeriodo(linha());
        CarregaTela();
        MostraEstadoFechamento();
        messageDlg(std::string(e.what()) +
                       " A janela foi recarregada com o período gravado; confira-o antes de continuar.",
                   MsgKind::Warning, Buttons::Ok);
        platform::abortSilently();
    }
}
