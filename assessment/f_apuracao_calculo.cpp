// The assessment detail window's calculation: "&Apurar" runs the state funds (FEEF, FUNDERSUL,
// FUNDEINFRA), writes the IPI row, runs ICMS ST, DIFAL/FCP and the own operations, each step
// committed on its own; then warns about missing DIFAL parameters and refreshes the summaries
// (the own-operations summary read once, after the last step), the inconsistency notice and the
// CAT 66 lists. Also the CAT 66 credit update.
#include <cmath>
#include <utility>

#include "assessment/apuracao_dados.h"
#include "assessment/apuracao_passo.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_fechamento.h"
#include "assessment/f_apuracao_lista.h"
#include "framework/rotinas.h"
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

std::string sqlApuracao(const std::string& arquivo) {
    return assessmentSql().text("apuracao/" + arquivo);
}

// The day of a date, without its time.
DateTime dia(DateTime d) {
    return DateTime::fromJulian(std::floor(d.julian()));
}

Params parametrosFundo(std::int64_t empresa, std::int64_t id, std::int64_t parcial, DateTime ini,
                       DateTime fim) {
    Params p;
    p.set("codigo_empresa", Variant(empresa));
    p.set("p_data_inicio", Variant(ini));
    p.set("p_data_fim", Variant(fim));
    p.set("p_id_apuracao_icms", Variant(id));
    p.set("p_id_apuracao_parcial", Variant(parcial));
    return p;
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::RecarregaLinhaGravada() {
    assessment::RecarregaLinhaGravada(linha());
}

void TF_ApuracaoIcmsIPIDetalhe::ExecutaPassoApuracao(const char* arquivo, Params params) {
    assessment::ExecutaPassoApuracao(
        linha(), [this] { Grava(); }, sqlApuracao(arquivo), std::move(params));
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoIcmsFeef(std::int64_t codigo_empresa,
                                                      std::int64_t idCodigoApuracaoICMS,
                                                      std::int64_t idCodigoApuracaoParcial,
                                                      DateTime DataInicial, DateTime DataFinal) {
    Params p = parametrosFundo(codigo_empresa, idCodigoApuracaoICMS, idCodigoApuracaoParcial, DataInicial,
                               DataFinal);
    p.set("p_consolidar_empresa_cnpj", Variant(1));
    ExecutaPassoApuracao("feef", p);
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoFundersul(std::int64_t codigo_empresa,
                                                       std::int64_t idCodigoApuracaoICMS,
                                                       std::int64_t idCodigoApuracaoParcial,
                                                       DateTime DataInicial, DateTime DataFinal) {
    // The contribution exists from March 2019 on: an earlier period changes nothing.
    if (dia(DataInicial) < DateTime::fromCivil(2019, 3, 1)) return;
    Params p = parametrosFundo(codigo_empresa, idCodigoApuracaoICMS, idCodigoApuracaoParcial, DataInicial,
                               DataFinal);
    p.set("p_consolidar_empresa_cnpj", Variant(1));
    ExecutaPassoApuracao("fundersul", p);
    Q_ResumoFundersul.close();
    Q_ResumoFundersul.open();
    TabFUNDERSUL->setTabVisible(!Q_ResumoFundersul.isEmpty());
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoFundeinfra(std::int64_t codigo_empresa,
                                                        std::int64_t idCodigoApuracaoICMS,
                                                        std::int64_t idCodigoApuracaoParcial,
                                                        DateTime DataInicial, DateTime DataFinal,
                                                        const Variant& DataVencimento) {
    Params p = parametrosFundo(codigo_empresa, idCodigoApuracaoICMS, idCodigoApuracaoParcial, DataInicial,
                               DataFinal);
    // An empty editor passes the due date the summary computes for the period, never a zero date.
    Variant vencimento = DataVencimento;
    if (vencimento.isNull() || vencimento.asFloat() <= 0) {
        Params pv;
        pv.set("empresa", Variant(codigo_empresa));
        pv.set("data_final", Variant(DataFinal));
        vencimento = linha().connection().selectValue(sqlApuracao("vencimento_fundeinfra"), pv);
    }
    p.set("p_data_vencimento", vencimento.isNull() ? Variant() : Variant(vencimento.asDateTime()));
    p.paramByName("p_data_vencimento").setDataType(platform::db::FieldType::DateTime);
    ExecutaPassoApuracao("fundeinfra", p);
    Q_ResumoFundeinfra.close();
    Q_ResumoFundeinfra.paramByName("id_apuracao_icms")
        .setAsInteger(linha().fieldByName("ID_APURACAO_ICMS").asInt64());
    Q_ResumoFundeinfra.paramByName("codigo_empresa").setAsFloat(static_cast<double>(codigo_empresa));
    Q_ResumoFundeinfra.paramByName("data_inicial")
        .setAsDateTime(dtpDataInicial->date() ? *dtpDataInicial->date() : DataInicial);
    Q_ResumoFundeinfra.paramByName("data_final")
        .setAsDateTime(dtpDataFinal->date() ? *dtpDataFinal->date() : DataFinal);
    Q_ResumoFundeinfra.open();
    const bool fundeinfra = GeraContribuicaoFundeinfra();
    TabFUNDEINFRA->setTabVisible(fundeinfra);
    if (fundeinfra) cxPageControl1->setActivePage(TabFUNDEINFRA);
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoIcmsST(std::int64_t idCodigoApuracao) {
    Params p;
    p.set("p_id_apuracao_icms", Variant(idCodigoApuracao));
    ExecutaPassoApuracao("icms_st", p);
    Q_ResumoIcmsST.close();
    Q_ResumoIcmsST.open();
    TabICMSST->setTabVisible(!Q_ResumoIcmsST.isEmpty());
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoDIFAL(std::int64_t idCodigoApuracao) {
    Params p;
    p.set("p_id_apuracao_icms", Variant(idCodigoApuracao));
    ExecutaPassoApuracao("difal", p);
    Q_ResumoDIFAL.close();
    Q_ResumoDIFAL.open();
    Q_ResumoFCP.close();
    Q_ResumoFCP.open();
    TabDIFAL->setTabVisible(!Q_ResumoDIFAL.isEmpty());
    TabFCP->setTabVisible(!Q_ResumoFCP.isEmpty());
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoICMS(std::int64_t P_CodigoEmpresa,
                                                  std::int64_t P_IdCodigoApuracaoICMS,
                                                  std::int64_t P_IdCodigoApuracaoParcial,
                                                  DateTime P_DataInicial, DateTime P_DataFinal) {
    Params p;
    p.set("p_codigo_empresa", Variant(P_CodigoEmpresa));
    p.set("p_data_inicio", Variant(P_DataInicial));
    p.set("p_data_final", Variant(P_DataFinal));
    p.set("p_id_apuracao_icms", Variant(P_IdCodigoApuracaoICMS));
    p.set("p_id_apuracao_parcial", Variant(P_IdCodigoApuracaoParcial));
    p.set("p_consolidar_empresa_cnpj", Variant(1));
    ExecutaPassoApuracao("icms", p);
    // A partial's lines count in its principal's summary, which this window shows; the window's
    // own calculation opens its summary once, after its last step.
    if (P_IdCodigoApuracaoParcial != 0) {
        QryResumo.close();
        QryResumo.open();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoIPI(std::int64_t idCodigoApuracao,
                                                         DateTime dataApuracao) {
    assessment::GravaApuracaoIPI(linha(), QryResumo, idCodigoApuracao, dataApuracao);
}

void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoIcmsST() {
    assessment::GravaResumoIcmsST(Q_ResumoIcmsST);
}

void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoDIFAL() {
    assessment::GravaResumoDIFAL(Q_ResumoDIFAL);
    assessment::GravaResumoDIFAL(Q_ResumoFCP);
}

void TF_ApuracaoIcmsIPIDetalhe::VerificaParametrosDIFAL() {
    Q_DiferencialAliquota.close();
    Q_DiferencialAliquota.paramByName("id_apuracao_icms")
        .setAsInteger(linha().fieldByName("ID_APURACAO_ICMS").asInt64());
    Q_DiferencialAliquota.open();
    if (Q_DiferencialAliquota.isEmpty()) return;
    const Variant obrigacao = Q_DiferencialAliquota.fieldByName("ID_TABELA_OBRIGACAO_DIFAL").value();
    const bool semObrigacao = obrigacao.isNull() || obrigacao.asFloat() == 0;
    const bool semReceita =
        RetiraBrancos(Q_DiferencialAliquota.fieldByName("CODIGO_RECEITA_DIFAL").asString()).empty();
    const char* mensagem = nullptr;
    if (semObrigacao && semReceita)
        mensagem =
            "Código de Obrigação e Código Receita para o Difal não informados nos Parametros Livros Fiscais! "
            "Por favor verifique!.";
    else if (semObrigacao)
        mensagem = "Código de Obrigação para o Difal não informados nos Parametros Livros Fiscais! Por favor "
                   "verifique!.";
    else if (semReceita)
        mensagem =
            "Código Receita para o Difal não informados nos Parametros Livros Fiscais! Por favor verifique!.";
    if (mensagem) messageDlg(mensagem, MsgKind::Warning, Buttons::Ok);
}

namespace {

bool contaInconsistencias(Query& r, bool semContingencia, bool soContingencia) {
    Params p;
    p.set("P_CODIGO_EMPRESA", Variant(r.fieldByName("CODIGO_EMPRESA").asInt64()));
    p.set("P_DATA_INICIAL", Variant(r.fieldByName("DATA_INICIAL").asDateTime()));
    p.set("P_DATA_FINAL", Variant(r.fieldByName("DATA_FINAL").asDateTime()));
    p.set("P_CONSOLIDAR_EMPRESA_CNPJ", Variant(1));
    p.set("SEM_CONTINGENCIA", Variant(semContingencia ? 1 : 0));
    p.set("SO_CONTINGENCIA", Variant(soContingencia ? 1 : 0));
    return r.connection().selectValue(sqlApuracao("inconsistencias"), p).asInt64() >= 1;
}

} // namespace

bool TF_ApuracaoIcmsIPIDetalhe::ExisteInconsistencia(const std::string& tipo) {
    return contaInconsistencias(linha(), tipo == "S", false);
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteInconsistenciaContingencia() {
    return contaInconsistencias(linha(), false, true);
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaAvisoInconsistencia() {
    const bool existe = linha().active() && !linha().isEmpty() && ExisteInconsistencia("N");
    pnlPeriodoInconsistencia->setVisible(existe);
    btnVisualizarDocInconsistencias->setVisible(existe);
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizarPortariaCAT66(std::int64_t P_CodigoEmpresa,
                                                       std::int64_t P_IdCodigoApuracaoICMS,
                                                       DateTime P_DataInicial, DateTime P_DataFinal,
                                                       const std::string& P_TipoNota) {
    if (emEdicao()) Grava();
    Params p;
    p.set("P_CODIGO_EMPRESA", Variant(P_CodigoEmpresa));
    p.set("P_ID_APURACAO_ICMS", Variant(P_IdCodigoApuracaoICMS));
    p.set("P_DATA_INICIAL", Variant(P_DataInicial));
    p.set("P_DATA_FINAL", Variant(P_DataFinal));
    p.set("P_CONSOLIDAR_EMPRESA_CNPJ", Variant(1));
    p.set("P_TIPO_NOTA", Variant(P_TipoNota));
    try {
        linha().connection().execute(sqlApuracao("portaria_cat66"), p);
    } catch (...) {
        if (!emEdicao() && !linha().isEmpty()) linha().edit();
        throw;
    }
    if (!emEdicao()) linha().edit();
}

void TF_ApuracaoIcmsIPIDetalhe::btnApurarClick() {
    Query& r = linha();
    if (assessment::ApuracaoFechadaNaLinha(r)) {
        messageDlg("Atenção! Para Apurar o ICMS é necessario reabrir a Apuração! Por favor, verifique! ",
                   MsgKind::Information, Buttons::Ok);
        throw platform::Abort();
    }
    if (emEdicao()) {
        const DateTime inicio = r.fieldByName("DATA_INICIAL").asDateTime();
        r.fieldByName("ANO").setValue(Variant(inicio.year()));
        r.fieldByName("MES").setValue(Variant(inicio.month()));
        Grava();
        const std::int64_t empresa = r.fieldByName("CODIGO_EMPRESA").asInt64();
        const std::int64_t id = r.fieldByName("ID_APURACAO_ICMS").asInt64();
        const DateTime fim = r.fieldByName("DATA_FINAL").asDateTime();
        const DateTime apurada = DataServidor();
        GerarApuracaoIcmsFeef(empresa, id, 0, inicio, fim);
        GerarApuracaoFundersul(empresa, id, 0, inicio, fim);
        const auto vencimento = DBDateEditFundeinfra->date();
        GerarApuracaoFundeinfra(empresa, id, 0, inicio, fim, vencimento ? Variant(*vencimento) : Variant());
        // The IPI row before the ICMS steps, from the summary the window holds: no step changes
        // an IPI figure, and the row is brought up to date from the summary opened after them.
        GravaAtualizaApuracaoIPI(id, apurada);
        GerarApuracaoIcmsST(id);
        GerarApuracaoDIFAL(id);
        GerarApuracaoICMS(empresa, id, 0, inicio, fim);
        VerificaParametrosDIFAL();
        if (!emEdicao()) r.edit();
        if (id != 0) {
            btnApurar->setEnabled(ApuracaoFechada(static_cast<double>(id)));
            btnReabrir->setCaption(ReabrirOuFechar());
            QryResumo.close();
            QryResumo.paramByName("DATA_INICIAL").setAsDateTime(r.fieldByName("DATA_INICIAL").asDateTime());
            QryResumo.paramByName("DATA_FINAL").setAsDateTime(r.fieldByName("DATA_FINAL").asDateTime());
            QryResumo.paramByName("CODIGO_EMPRESA").setAsFloat(r.fieldByName("CODIGO_EMPRESA").asFloat());
            QryResumo.paramByName("ID_APURACAO").setAsFloat(static_cast<double>(id));
            assessment::DefineEscopoResumo(QryResumo, r.fieldByName("DATA_INICIAL").asDateTime());
            QryResumo.open();
            GravaAtualizaApuracaoIPI(id, apurada);
        }
    }
    application().processMessages();
    repaint();
    application().processMessages();
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul})
        if (q->active() && !q->isEmpty() && !q->editing()) q->edit();
    AtualizaAvisoInconsistencia();
    cxPageControl1->setVisible(TabICMSST->tabVisible() || TabDIFAL->tabVisible() || TabFCP->tabVisible() ||
                               TabFUNDERSUL->tabVisible() || TabFUNDEINFRA->tabVisible());
    if (TabPortariaCATSaidas->tabVisible()) {
        for (Query* q : {&Qr_CreditoPortariaCAT, &Qr_DebitoPortariaCAT}) {
            q->close();
            q->open();
        }
    }
}
