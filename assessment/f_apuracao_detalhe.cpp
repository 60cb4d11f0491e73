// The assessment detail window: frame, options, summaries and payment data, document totals.
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/apuracao_passo.h"

#include <algorithm>
#include <functional>
#include <set>

#include "assessment/apuracao_dados.h"
#include "assessment/f_ajustes_lista.h"
#include "assessment/f_apuracao_blocok.h"
#include "assessment/f_apuracao_fechamento.h"
#include "assessment/f_apuracao_lista.h"
#include "assessment/f_apuracao_notas.h"
#include "framework/exportagrid.h"
#include "framework/geradores.h"
#include "framework/pesquisaglobal5.h"
#include "framework/rotinas.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"
#include "platform/ui/application.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
namespace build = platform::ui::build;
using platform::DateTime;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;

OBX_SQL_CATALOG(assessment);

TF_ApuracaoIcmsIPIDetalhe* F_ApuracaoIcmsIPIDetalhe = nullptr;

namespace {

// Display format "#,0.00" of every numeric column except the keys.
void formataValores(Query& q) {
    for (int i = 0; i < q.fieldCount(); ++i) {
        auto& f = q.fields(i);
        const std::string n = f.fieldName();
        if (n.rfind("ID_", 0) == 0 || n == "IDX" || n == "CFOP" || n == "UF") continue;
        if (f.dataType() == platform::db::FieldType::Float ||
            f.dataType() == platform::db::FieldType::Integer)
            f.setDisplayFormat("#,0.00");
    }
}

// The row says the period is closed when it names who closed it or when; a row that cannot
// tell (no such fields) counts as open.
bool FechadaNaLinha(Query& r) {
    try {
        return assessment::ApuracaoFechadaNaLinha(r);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

TF_ApuracaoIcmsIPIDetalhe::TF_ApuracaoIcmsIPIDetalhe(QWidget* owner, TF_ApuracaoIcmsIPI* lista)
    : TF_DetailGrid5(owner, "F_ApuracaoIcmsIPIDetalhe"), Lista(lista) {
    setCaption("Apuração ICMS e IPI - Detalhe");
    DataSource* ds = lista->DS_MainTable;
    CriaConsultas();
    CriaCabecalho(ds);
    CriaAbaParametros(ds);
    CriaAbasDebitosCreditos();
    CriaBotoesApuracaoParcial();
    CriaAbaFechamento(ds);
    LigaConsultas();
    CriaAbaArquivos(); // files, generation, closing and reports (f_apuracao_arquivos.cpp)
    assessment::CriaDetalhesAjustes(*this); // the adjustment lines of each figure
    assessment::CriaNotasApuracao(*this);   // the document lists and their item codes
    CriaAbaApuracaoParcial();               // partial assessments (f_apuracao_parcial_lista.cpp)
    build::fitCaptions(this);
    setClientSize(800, 640);
}

// The queries' events: their parameters from the edited row, the payment data written before
// each post, the amounts' display format.
void TF_ApuracaoIcmsIPIDetalhe::LigaConsultas() {
    auto paramsCat = [this](Query& q) {
        q.paramByName("CODIGO_EMPRESA").setAsInteger(linha().fieldByName("CODIGO_EMPRESA").asInt64());
        q.paramByName("DATA_INICIAL").setAsDateTime(linha().fieldByName("DATA_INICIAL").asDateTime());
        q.paramByName("DATA_FINAL").setAsDateTime(linha().fieldByName("DATA_FINAL").asDateTime());
    };
    Qr_DebitoPortariaCAT.beforeOpen = paramsCat;
    Qr_CreditoPortariaCAT.beforeOpen = paramsCat;
    auto paramsAjustes = [this](Query& comparacao) {
        return [this, &comparacao](Query& q) {
            q.paramByName("id_apuracao_icms").setAsInteger(linha().fieldByName("ID_APURACAO_ICMS").asInt64());
            q.paramByName("id_nota_fiscal").setAsInteger(comparacao.fieldByName("ID_NOTA_FISCAL").asInt64());
            q.paramByName("cst").setAsString(comparacao.fieldByName("CST_ICMS").asString());
            q.paramByName("cfop").setAsInteger(comparacao.fieldByName("CFOP").asInteger());
        };
    };
    Qr_DebitoPortariaC197D197.beforeOpen = paramsAjustes(Qr_DebitoPortariaCAT);
    Qr_CreditoPortariaC197D197.beforeOpen = paramsAjustes(Qr_CreditoPortariaCAT);
    for (auto [comparacao, ajustes] : {std::pair{&Qr_DebitoPortariaCAT, &Qr_DebitoPortariaC197D197},
                                       std::pair{&Qr_CreditoPortariaCAT, &Qr_CreditoPortariaC197D197}}) {
        Query* aj = ajustes;
        comparacao->afterScroll = [aj](Query& q) {
            if (q.controlsDisabled()) return;
            aj->close();
            if (!q.isEmpty()) aj->open();
        };
        comparacao->afterClose = [aj](Query&) { aj->close(); };
        comparacao->afterOpen = [](Query& d) { formataValores(d); };
        aj->afterOpen = [](Query& d) { formataValores(d); };
    }
    // Summaries: parameters from the edited row; payment data written before each post.
    auto id = [this]() -> double { return linha().fieldByName("ID_APURACAO_ICMS").asFloat(); };
    Q_ResumoIcmsST.beforeOpen = [id](Query& q) { q.paramByName("p_id_apuracao_icms").setAsFloat(id()); };
    Q_ResumoDIFAL.beforeOpen = [id](Query& q) { q.paramByName("p_id_apuracao_icms").setAsFloat(id()); };
    Q_ResumoFCP.beforeOpen = [id](Query& q) { q.paramByName("p_id_apuracao_icms").setAsFloat(id()); };
    Q_ResumoFundersul.beforeOpen = [id](Query& q) { q.paramByName("id_apuracao_icms").setAsFloat(id()); };
    Q_ResumoIcmsST.beforePost = [this](Query& q) {
        Q_ResumoEstadoBeforePost(q, "ST", "ID_APURACAO_ICMS_ST");
    };
    Q_ResumoDIFAL.beforePost = [this](Query& q) {
        Q_ResumoEstadoBeforePost(q, "DIFAL", "ID_APURACAO_DIFAL");
    };
    Q_ResumoFCP.beforePost = [this](Query& q) { Q_ResumoEstadoBeforePost(q, "DIFAL", "ID_APURACAO_DIFAL"); };
    Q_ResumoFundersul.afterPost = [](Query& q) {
        q.applyUpdates();
        q.commitUpdates();
    };
    for (Query* q : {&QryResumo, &Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul,
                     &Q_ResumoFundeinfra, &Q_CFOP_SAIDA, &Q_UF_SAIDA, &Q_CFOP_ENTRADA, &Q_UF_ENTRADA})
        q->afterOpen = [](Query& d) { formataValores(d); };
}

TF_ApuracaoIcmsIPIDetalhe::~TF_ApuracaoIcmsIPIDetalhe() {
    if (F_ApuracaoIcmsIPIDetalhe == this) F_ApuracaoIcmsIPIDetalhe = nullptr;
}

Query& TF_ApuracaoIcmsIPIDetalhe::linha() {
    return *Lista->MainTable;
}

bool TF_ApuracaoIcmsIPIDetalhe::emEdicao() {
    return linha().editing();
}

void TF_ApuracaoIcmsIPIDetalhe::FormCreate() {
    TF_DetailGrid5::FormCreate();
    F_ApuracaoIcmsIPIDetalhe = this;
    FirstTabField = dtpDataInicial;
    vAtualizaCreditoPresumidoManual = false;
    // A save of the row keyed as it was read: another session's closing, reopening or
    // calculation since then makes it write nothing.
    OnCommit = [this](bool excluindo) {
        if (!excluindo) assessment::ConfereGravacaoPeriodo(linha());
    };
}

bool TF_ApuracaoIcmsIPIDetalhe::ApuracaoFechada(double idApuracao) {
    return !assessment::PeriodoFechadoNoBanco(linha().connection(), static_cast<std::int64_t>(idApuracao));
}

std::string TF_ApuracaoIcmsIPIDetalhe::ReabrirOuFechar() {
    return FechadaNaLinha(linha()) ? "Reabrir" : "Fechar";
}

bool TF_ApuracaoIcmsIPIDetalhe::GeraRegistroPortariaCAT66(int codigoEmpresa) {
    platform::db::Params p;
    p.set("empresa", codigoEmpresa);
    return linha()
               .connection()
               .selectValue(assessmentSql().text("detalhe/portaria_cat66_empresa"), p)
               .asInt64() > 0;
}

bool TF_ApuracaoIcmsIPIDetalhe::GeraContribuicaoFundeinfra() {
    platform::db::Params p;
    p.set("empresa", linha().fieldByName("CODIGO_EMPRESA").asInt64());
    return linha()
               .connection()
               .selectValue(assessmentSql().text("detalhe/contribuicao_fundeinfra"), p)
               .asInt64() == 1;
}

void TF_ApuracaoIcmsIPIDetalhe::FormShow() {
    TF_DetailGrid5::FormShow();
    // The stamps of the calculation and of the closing in the list's form.
    for (const char* campo : {"DATA_APURACAO", "DATA_FECHAMENTO"})
        if (auto* f = linha().findField(campo)) f->setDisplayFormat(assessment::kFormatoCarimbo);
    if (auto* f = linha().findField("CPF_CONTADOR")) f->setDisplayFormat(kMascaraCpf);
    setState(WindowState::Maximized);
    PageControl1->setActivePage(TbsParametros);
    pgDebitos->setActivePage(TabNotasSaidas);
    PageControlEntradas->setActivePage(TabNotasEntradas);
    NewDataInicial = OldDataInicial = linha().fieldByName("DATA_INICIAL").asString();
    const bool fechada = ReabrirOuFechar() == "Reabrir";
    dtpDataInicial->setReadOnly(fechada);
    dtpDataInicial->setColor(fechada ? colors::scrollBar : colors::window);
    CarregaTela();
    rgpAtividade->setEnabled(!FechadaNaLinha(linha()));
    if (dtpDataInicial->isEnabled() && dtpDataInicial->isVisible()) dtpDataInicial->setFocus();

    Query& emp = Lista->QryEmpresa;
    const std::string uf = emp.active() && !emp.isEmpty() ? emp.fieldByName("UF").asString() : "";
    (void)uf; // the DIME and DMA tabs come with the generators' page
    const bool aberta = ApuracaoFechada(linha().fieldByName("ID_APURACAO_ICMS").asFloat());
    chkRegistro1400->setEnabled(aberta);
    rdgRegistro1100->setEnabled(aberta);
    chkConsideracao1105_1110->setEnabled(aberta);
    CK_GeraRegistro_c197->setEnabled(chkConsideracao1105_1110->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{CK_SaidaCreditoRegistro_e110, CK_SaidaRegistro_e111,
                                                      CK_DevolucaoSaidaDebito_e110,
                                                      CK_DevolucaoSaidaCredito_e110, CK_DevolucaoSaida_e111})
        w->setEnabled(CK_GeraRegistro_c197->isEnabled());
    RegraHistoricoDevolucao(false);
    if (ValorConfig("PERMITE_ALT_PERIODO_APURACAO").asString() == "1") {
        dtpDataFinal->setReadOnly(false);
        dtpDataFinal->setColor(colors::window);
    }
    chkGeraBlocoKClick();
    if (chkGeraBlocoK->isChecked()) rdgBlocoKCompletoClick();
    rgpAtividadeClick();
    pnlPeriodoInconsistencia->setVisible(false);
    btnVisualizarDocInconsistencias->setVisible(false);
    const bool consolidada = emp.active() && !emp.isEmpty() && emp.fieldByName("QTDE_CGC").asInteger() > 1;
    GpB_ApuracaoConsolidada->setVisible(consolidada);
    if (consolidada) {
        lblCgcIe->setCaption(emp.fieldByName("CGC_IE").asString());
        lblListaEmpresa->setCaption(emp.fieldByName("LISTA_EMPRESA").asString());
    }
    const bool cat66 = GeraRegistroPortariaCAT66(linha().fieldByName("CODIGO_EMPRESA").asInteger());
    TabPortariaCATSaidas->setTabVisible(cat66);
    TabPortariaCATEntradas->setTabVisible(cat66);
    FormShowArquivos();
}

void TF_ApuracaoIcmsIPIDetalhe::CarregaTela(bool resumoLido) {
    Query& r = linha();
    const auto inicio = dtpDataInicial->date();
    if (inicio && emEdicao()) {
        const DateTime primeiro = platform::firstDayOfMonth(*inicio);
        if (primeiro != *inicio) r.fieldByName("DATA_INICIAL").setValue(Variant(primeiro));
    }
    Q_EFDClassificacaoEstabelecimento.close();
    Q_EFDClassificacaoEstabelecimento.open();
    // The document lists show the row's period, never one shown before.
    if (auto* notas = assessment::NotasDe(*this)) notas->AcompanhaPeriodo();

    Query& emp = Lista->QryEmpresa;
    Variant vigencia =
        emp.active() && !emp.isEmpty() ? emp.fieldByName("DATA_VIGENCIA_BLOCO_K").value() : Variant();
    const auto dataIni = dtpDataInicial->date();
    if (!vigencia.isNull() && dataIni && std::floor(vigencia.asDateTime().julian()) <= dataIni->julian()) {
        if (emEdicao()) r.fieldByName("GERA_BLOCO_K").setValue(Variant(1));
        chkGeraBlocoK->setEnabled(false);
    } else {
        chkGeraBlocoK->setEnabled(true);
        if (r.state() == DataSetState::Insert) r.fieldByName("GERA_BLOCO_K").setValue(Variant(0));
    }
    application().processMessages();

    const Variant empresa = r.fieldByName("CODIGO_EMPRESA").value();
    const Variant di =
        dtpDataInicial->date() ? Variant(*dtpDataInicial->date()) : r.fieldByName("DATA_INICIAL").value();
    const Variant df =
        dtpDataFinal->date() ? Variant(*dtpDataFinal->date()) : r.fieldByName("DATA_FINAL").value();
    for (Query* q : {&Q_CFOP_SAIDA, &Q_UF_SAIDA, &Q_CFOP_ENTRADA, &Q_UF_ENTRADA}) {
        // The closing changes no document: totals open on the same company and days stay.
        if (resumoLido && q->active() && !q->paramByName("CODIGO_EMPRESA").isNull() &&
            q->paramByName("CODIGO_EMPRESA").asInteger() == empresa.asInt64() &&
            q->paramByName("DATA_INICIAL").asDateTime() == di.asDateTime() &&
            q->paramByName("DATA_FINAL").asDateTime() == df.asDateTime())
            continue;
        q->close();
        q->paramByName("CODIGO_EMPRESA").setAsInteger(empresa.asInt64());
        q->paramByName("DATA_INICIAL").setAsDateTime(di.asDateTime());
        q->paramByName("DATA_FINAL").setAsDateTime(df.asDateTime());
        q->open();
    }
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul}) {
        q->close();
        q->open();
    }
    Q_ResumoFundeinfra.close();
    Q_ResumoFundeinfra.paramByName("id_apuracao_icms")
        .setAsFloat(r.fieldByName("ID_APURACAO_ICMS").asFloat());
    Q_ResumoFundeinfra.paramByName("codigo_empresa").setAsInteger(empresa.asInt64());
    Q_ResumoFundeinfra.paramByName("data_inicial").setAsDateTime(di.asDateTime());
    Q_ResumoFundeinfra.paramByName("data_final").setAsDateTime(df.asDateTime());
    Q_ResumoFundeinfra.open();
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul})
        if (!q->isEmpty()) q->edit();
    Q_TabelaObrigacaoIcms.close();
    Q_TabelaObrigacaoIcms.open();
    for (DBComboBox* combo : {rcbCodigoObrigacaoSt, RxDBComboBox1})
        AtualizaListTabelaObrigacao(combo);
    for (DBComboBox* combo : {cmbCodigoObrigadoDIFAL, cmbCodigoObrigadoFCP})
        AtualizaListTabelaObrigacao(combo, true);

    if (r.fieldByName("ID_APURACAO_ICMS").asFloat() != 0) {
        const bool aberta = ApuracaoFechada(r.fieldByName("ID_APURACAO_ICMS").asFloat());
        btnReabrir->setCaption(ReabrirOuFechar());
        btnApurar->setEnabled(aberta);
        HabilitaApuracaoParcial(aberta);
        if (!resumoLido || !QryResumo.active()) {
            QryResumo.close();
            const bool inserindo = r.state() == DataSetState::Insert;
            QryResumo.paramByName("DATA_INICIAL").setAsDateTime(di.asDateTime());
            QryResumo.paramByName("DATA_FINAL").setAsDateTime(df.asDateTime());
            QryResumo.paramByName("CODIGO_EMPRESA").setAsInteger(inserindo ? 0 : empresa.asInt64());
            QryResumo.paramByName("ID_APURACAO")
                .setAsInteger(inserindo ? 0 : r.fieldByName("ID_APURACAO_ICMS").asInt64());
            assessment::DefineEscopoResumo(QryResumo, di.asDateTime());
            QryResumo.open();
        }
        AbreApuracaoParcial();
        Panel12->setEnabled(!QryResumo.isEmpty());
        Panel23->setEnabled(!Q_ResumoIcmsST.isEmpty());
        Panel179->setEnabled(!Q_ResumoDIFAL.isEmpty());
        pnlFCP->setEnabled(!Q_ResumoFCP.isEmpty());
        const bool aberto = !FechadaNaLinha(r);
        if (Panel12->isEnabled())
            AtivaDesativaCampos("ICMS",
                                QryResumo.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat() > 0 && aberto);
        if (Panel23->isEnabled())
            AtivaDesativaCampos("ST",
                                Q_ResumoIcmsST.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat() > 0 && aberto);
        if (Panel179->isEnabled())
            AtivaDesativaCampos("DIFAL",
                                Q_ResumoDIFAL.fieldByName("IMPOSTO_RECOLHER_DIFAL").asFloat() > 0 && aberto);
        if (pnlFCP->isEnabled())
            AtivaDesativaCampos("FCP",
                                Q_ResumoFCP.fieldByName("IMPOSTO_RECOLHER_DIFAL").asFloat() > 0 && aberto);
        AtivaDesativaCampos("PARAMETROS", btnReabrir->caption() == "Fechar");
        application().processMessages();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::AtivaDesativaCampos(std::string Tipo, bool ativa) {
    for (auto& ch : Tipo)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    QColor cor = colors::scrollBar;
    if (ativa) {
        const bool imposto =
            Tipo == "ST" || Tipo == "ICMS" || Tipo == "DIFAL" || Tipo == "FCP" || Tipo == "FUNDERSUL";
        cor = imposto ? colors::black : colors::window;
        const QColor texto = !FechadaNaLinha(linha()) ? colors::black : cor;
        for (QWidget* w : std::initializer_list<QWidget*>{
                 rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms, rcbCodigoObrigacaoSt,
                 dbeCodigoReceitaSt, ddeDataVencimentoST, cmbCodigoObrigadoDIFAL, edtCodigoReceitaDIFAL,
                 edtDataVencimentoDIFAL, cmbCodigoObrigadoFCP, edtCodigoReceitaFCP, edtDataVencimentoFCP,
                 DBDateEdit1}) {
            w->setEnabled(true);
            setFontColor(w, texto);
        }
    }
    if (Tipo == "PARAMETROS") {
        for (DBEdit* e : {DBEdit2, DBEdit3, DBEdit4, edtEscritorioContabilidade}) {
            e->setReadOnly(!ativa);
            e->setColor(ativa ? colors::window : colors::scrollBar);
        }
        cmbClassificacaoEstabelecimento->setEnabled(ativa);
        b_entidade->setEnabled(ativa);
        rgpAtividade->setEnabled(ativa);
    }
    // The panels are enabled, open or closed: a closed period is the one read and printed, its
    // figures and links in full contrast, and only its payment editors refuse changes.
    for (QWidget* w : std::initializer_list<QWidget*>{Panel12, Panel23, Panel179, pnlFCP})
        w->setEnabled(true);
    // They show the state they are in: the window's colour while the month is open, grey and
    // read-only once it is closed (the funds' due dates too: a closed month keeps its own).
    const bool aberta = ApuracaoFechada(linha().fieldByName("ID_APURACAO_ICMS").asFloat());
    const QColor fundo = aberta ? colors::window : colors::scrollBar;
    rcbCodigoObrigacaoIcms->setReadOnly(!aberta);
    rcbCodigoObrigacaoIcms->setColor(fundo);
    for (DBComboBox* c : {rcbCodigoObrigacaoSt, cmbCodigoObrigadoDIFAL, cmbCodigoObrigadoFCP}) {
        c->setReadOnly(!aberta);
        c->setColor(fundo);
    }
    for (DBEdit* e : {dbeCodigoReceita, dbeCodigoReceitaSt, edtCodigoReceitaDIFAL, edtCodigoReceitaFCP}) {
        e->setReadOnly(!aberta);
        e->setColor(fundo);
    }
    for (DBDateEdit* e : {ddeDataVencimentoIcms, ddeDataVencimentoST, edtDataVencimentoDIFAL,
                          edtDataVencimentoFCP, DBDateEdit1, DBDateEditFundeinfra}) {
        e->setReadOnly(!aberta);
        e->setColor(fundo);
    }
    Panel263->setEnabled(true);
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaListTabelaObrigacao(DBComboBox* comBo, bool soDoDifal) {
    // Filled once per combo: items "(code) - description", values the ids. E316's obligations
    // (table 5.4, E316 field 02): the ICMS to pay, the rate differential, the poverty fund's part
    // and the others.
    static const std::set<std::string> doE316{"000", "003", "006", "090"};
    if (comBo->count() > 0) return;
    std::vector<std::string> textos, valores;
    if (!Q_TabelaObrigacaoIcms.active()) Q_TabelaObrigacaoIcms.open();
    for (Q_TabelaObrigacaoIcms.first(); !Q_TabelaObrigacaoIcms.eof(); Q_TabelaObrigacaoIcms.next()) {
        const std::string texto = Q_TabelaObrigacaoIcms.fieldByName("DESCRICAO_OBRIGACAO").asString();
        if (soDoDifal && !doE316.count(texto.substr(1, 3))) continue;
        textos.push_back(texto);
        valores.push_back(Q_TabelaObrigacaoIcms.fieldByName("ID_TABELA_OBRIGACAO_ICMS").asString());
    }
    comBo->setItems(textos, valores);
}

void TF_ApuracaoIcmsIPIDetalhe::dtpDataInicialEnter() {
    OldDataInicial = linha().fieldByName("DATA_INICIAL").asString();
}

void TF_ApuracaoIcmsIPIDetalhe::dtpDataInicialExit() {
    OldDataInicial = linha().fieldByName("DATA_INICIAL").asString();
    const auto d = dtpDataInicial->date();
    if (!d) return;
    const DateTime ultimo = platform::lastDayOfMonth(*d);
    const auto fim = dtpDataFinal->date();
    if ((fim && *fim != ultimo) || !fim || !Q_UF_SAIDA.active()) {
        if (ValorConfig("PERMITE_ALT_PERIODO_APURACAO").asString() == "0" && emEdicao())
            linha().fieldByName("DATA_FINAL").setValue(Variant(ultimo));
        if (OldDataInicial != NewDataInicial || linha().state() == DataSetState::Insert) CarregaTela();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::TabSheet4Show() {
    // Each summary's tab shows only when the reopened summary has lines.
    const auto mostraResumo = [](Query& resumo, auto* aba) {
        resumo.close();
        resumo.open();
        const bool temLinhas = !resumo.isEmpty();
        aba->setTabVisible(temLinhas);
        return temLinhas;
    };
    // Choosing the first tab here leaves the scrolled tab at its top.
    abrindoFechamento = true;
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{abrindoFechamento};
    const bool st = mostraResumo(Q_ResumoIcmsST, TabICMSST);
    if (st) cxPageControl1->setActivePage(TabICMSST);
    const bool difal = mostraResumo(Q_ResumoDIFAL, TabDIFAL);
    if (difal && !st) cxPageControl1->setActivePage(TabDIFAL);
    const bool fcp = mostraResumo(Q_ResumoFCP, TabFCP);
    const bool fundersul = mostraResumo(Q_ResumoFundersul, TabFUNDERSUL);
    const bool fundeinfra = GeraContribuicaoFundeinfra();
    TabFUNDEINFRA->setTabVisible(fundeinfra);
    if (fundeinfra && !st && !difal && !fcp && !fundersul) cxPageControl1->setActivePage(TabFUNDEINFRA);
    // With none of its pages the lower panel is not shown at all.
    cxPageControl1->setVisible(st || difal || fcp || fundersul || fundeinfra);
    // A calculated period says whether its documents have inconsistencies.
    if (linha().active() && !linha().isEmpty() && !linha().fieldByName("DATA_APURACAO").isNull())
        AtualizaAvisoInconsistencia();
}

void TF_ApuracaoIcmsIPIDetalhe::rgpAtividadeClick() {
    const bool industrial =
        rgpAtividade->itemIndex() == 0 && linha().active() &&
        ExigenciasEFD(std::string(platform::text::trim(linha().fieldByName("VERSAO_EFD").asString())))
            .ClassificacaoIndustrial;
    pnlClassificacaoEstabelecimento->setEnabled(industrial);
    pnlClassificacaoEstabelecimento->setVisible(industrial);
}

void TF_ApuracaoIcmsIPIDetalhe::chkGeraBlocoKClick() {
    BTN_Informacao->setEnabled(true);
    const bool fechada = FechadaNaLinha(linha());
    const bool ativo = chkGeraBlocoK->isChecked() && !fechada;
    gbBlocoK->setEnabled(ativo);
    rdgBlocoKCompleto->setEnabled(ativo);
    rdgTipoDocBlocoK->setEnabled(ativo);
}

void TF_ApuracaoIcmsIPIDetalhe::rdgBlocoKCompletoClick() {
    BTN_Informacao->setEnabled(true);
    const bool fechada = FechadaNaLinha(linha());
    rdgTipoDocBlocoK->setEnabled(!(rdgBlocoKCompleto->itemIndex() == 2 || fechada));
}

void TF_ApuracaoIcmsIPIDetalhe::RegraHistoricoDevolucao(bool estornoCreditos) {
    // The history is asked for only while the return debits and credits are both generated.
    const auto habilitaHistorico = [this] {
        const bool ativo = CK_GeraRegistro_c197->isEnabled() && CK_DevolucaoSaidaDebito_e110->isChecked() &&
                           CK_DevolucaoSaidaCredito_e110->isChecked();
        DBEdt_HistoricoDevolucaoSaida->setEnabled(ativo);
        lblHistoricoDevolucao->setEnabled(ativo);
        SpB_HistoricoDevolucaoSaida->setEnabled(ativo);
        DBEdt_HistoricoDevolucaoSaida->setColor(ativo ? colors::window : colors::scrollBar);
        return ativo;
    };
    habilitaHistorico();
    if (!linha().active()) return;
    if (estornoCreditos && CK_DevolucaoSaidaDebito_e110->isChecked() && emEdicao())
        linha().fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").setValue(Variant(1));
    habilitaHistorico();
    // The stored history goes only when the switches no longer ask for it; a closed period's
    // frozen controls keep it (saving that period would otherwise be refused for its lack).
    const bool pedido =
        CK_DevolucaoSaidaDebito_e110->isChecked() && CK_DevolucaoSaidaCredito_e110->isChecked();
    if (!pedido && emEdicao() &&
        !RetiraBrancos(linha().fieldByName("ID_HISTORICO_ICMS").asString()).empty()) {
        linha().fieldByName("ID_HISTORICO_ICMS").setValue(Variant());
        if (auto* f = linha().findField("DESCRICAO_HISTORICO_ICMS")) f->setValue(Variant());
    }
}

void TF_ApuracaoIcmsIPIDetalhe::DBEdt_HistoricoDevolucaoSaidaExit() {
    if (!linha().active()) return;
    auto* descricao = linha().findField("DESCRICAO_HISTORICO_ICMS");
    const std::string texto = RetiraBrancos(DBEdt_HistoricoDevolucaoSaida->text());
    if (texto.empty()) {
        if (descricao && emEdicao()) descricao->setValue(Variant());
        return;
    }
    std::string d;
    if (auto r = assessment::ValidaHistoricoDevolucao(linha().connection(), texto, d)) {
        messageDlg(r->mensagem, MsgKind::Warning, Buttons::Ok);
        if (descricao && emEdicao()) descricao->setValue(Variant());
        if (!r->foco.empty()) DBEdt_HistoricoDevolucaoSaida->setFocus();
        throw platform::Abort();
    }
    if (descricao && emEdicao()) descricao->setValue(Variant(d));
}

namespace {
TF_PesquisaGlobal5& pesquisa5() {
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = Form::create<TF_PesquisaGlobal5>();
    return *F_PesquisaGlobal5;
}
} // namespace

void TF_ApuracaoIcmsIPIDetalhe::b_entidadeClick() {
    if (edtEscritorioContabilidade->isEnabled() && edtEscritorioContabilidade->isVisible())
        edtEscritorioContabilidade->setFocus();
    Variant v = pesquisa5().Open(assessmentSql().text("detalhe/pesquisa_entidade"), 1, 3, 3, pgWordSearch);
    if (v.isNull() || !linha().active()) return;
    if (!emEdicao()) linha().edit();
    linha().fieldByName("ID_ENTIDADE_ESCRITORIO").setValue(v);
    platform::db::Params pr;
    pr.set("ID_ENTIDADE", Variant(v.asInt64()));
    Variant nome = linha().connection().selectValue(assessmentSql().text("detalhe/nome_entidade"), pr);
    if (auto* f = linha().findField("NOME")) f->setValue(nome);
}

void TF_ApuracaoIcmsIPIDetalhe::edtEscritorioContabilidadeExit() {
    std::string t = RetiraBrancos(edtEscritorioContabilidade->text());
    if (t.empty() || !linha().active()) return;
    platform::db::Params pr;
    pr.set("ID_ENTIDADE", Variant(Variant(t).asInt64()));
    Variant nome = linha().connection().selectValue(assessmentSql().text("detalhe/nome_entidade"), pr);
    if (auto* f = linha().findField("NOME"); f && emEdicao()) f->setValue(nome);
}

void TF_ApuracaoIcmsIPIDetalhe::SpB_HistoricoDevolucaoSaidaClick() {
    if (DBEdt_HistoricoDevolucaoSaida->isEnabled() && DBEdt_HistoricoDevolucaoSaida->isVisible())
        DBEdt_HistoricoDevolucaoSaida->setFocus();
    Variant v = pesquisa5().Open(assessmentSql().text("detalhe/pesquisa_historico"), 1, 2, 1, pgWordSearch);
    if (v.isNull() || !linha().active()) return;
    if (!emEdicao()) linha().edit();
    linha().fieldByName("ID_HISTORICO_ICMS").setValue(v);
    DBEdt_HistoricoDevolucaoSaidaExit();
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoEstadoBeforePost(Query& q, const std::string& tipo,
                                                         const char* chave) {
    assessment::GravaPagamentoEstado(q.connection(), tipo, q.fieldByName(chave).asInt64(),
                                     q.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value(),
                                     q.fieldByName("CODIGO_RECEITA_EFD").value(),
                                     q.fieldByName("DATA_VENCIMENTO_RECOLHER").value());
}

void TF_ApuracaoIcmsIPIDetalhe::GravaResumoIcmsSTPendente() {
    if (Q_ResumoIcmsST.active() && Q_ResumoIcmsST.editing()) {
        Q_ResumoIcmsST.post();
        Q_ResumoIcmsST.commitUpdates();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::DBDateEdit1Exit() {
    if (ReabrirOuFechar() != "Fechar" || !Q_ResumoFundersul.editing()) return;
    Q_ResumoFundersul.fieldByName("DATA_VENCIMENTO")
        .setValue(DBDateEdit1->date() ? Variant(*DBDateEdit1->date()) : Variant());
    Q_ResumoFundersul.post();
    Q_ResumoFundersul.edit();
}

// The FUNDEINFRA due date is stored on the FUNDEINFRA lines of the period it stands for.
void TF_ApuracaoIcmsIPIDetalhe::DBDateEditFundeinfraExit() {
    if (ReabrirOuFechar() != "Fechar" || !Q_ResumoFundeinfra.active() || Q_ResumoFundeinfra.isEmpty()) return;
    if (Q_ResumoFundeinfra.fieldByName("IDX").asInteger() != 1) return;
    const auto novo = DBDateEditFundeinfra->date();
    assessment::GravaVencimentoFundeinfra(
        linha().connection(), linha().fieldByName("ID_APURACAO_ICMS").asInt64(),
        linha().fieldByName("CODIGO_EMPRESA").asInt64(), linha().fieldByName("DATA_FINAL").asDateTime(),
        Q_ResumoFundeinfra.fieldByName("DATA_VENCIMENTO").value(), novo ? Variant(*novo) : Variant());
    if (Q_ResumoFundeinfra.editing()) Q_ResumoFundeinfra.cancel();
    Q_ResumoFundeinfra.close();
    Q_ResumoFundeinfra.open();
}

void TF_ApuracaoIcmsIPIDetalhe::B_NovoClick() {
    ConferindoPeriodo([this] { TF_DetailGrid5::B_NovoClick(); });
    if (linha().active() && emEdicao()) {
        linha().fieldByName("ID_ENTIDADE_ESCRITORIO").setValue(Variant());
        linha().fieldByName("ATIVIDADE_PREPONDERANTE").setValue(Variant());
        const DateTime hoje = DataServidor();
        linha().fieldByName("DATA_INICIAL").setValue(Variant(platform::firstDayOfMonth(hoje)));
        linha().fieldByName("DATA_FINAL").setValue(Variant(platform::lastDayOfMonth(hoje)));
    }
    rgpAtividade->setItemIndex(-1);
}

void TF_ApuracaoIcmsIPIDetalhe::B_GravaClick() {
    ConferindoPeriodo([this] { TF_DetailGrid5::B_GravaClick(); });
}

void TF_ApuracaoIcmsIPIDetalhe::FormClose(CloseAction& Action) {
    ConferindoPeriodo([this, &Action] { TF_DetailGrid5::FormClose(Action); });
    if (Action == CloseAction::None) return;
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul, &Q_ResumoFundeinfra})
        if (q->active() && q->editing()) q->cancel();
    for (Query* q : {&Qr_DebitoPortariaCAT, &Qr_CreditoPortariaCAT, &Qr_DebitoPortariaC197D197,
                     &Qr_CreditoPortariaC197D197})
        q->close();
}

void TF_ApuracaoIcmsIPIDetalhe::AbrePortariaCAT66(const std::string& lado) {
    Query& lista = lado == "S" ? Qr_DebitoPortariaCAT : Qr_CreditoPortariaCAT;
    Query& ajustes = lado == "S" ? Qr_DebitoPortariaC197D197 : Qr_CreditoPortariaC197D197;
    Label* processando = lado == "S" ? Lbl_DebitoProcessamentoCAT : Lbl_CreditoProcessamentoCAT;
    processando->setVisible(false);
    if (lista.active()) return; // an open list is not rebuilt by a new visit
    processando->setVisible(true);
    processando->repaint();
    application().processMessages();
    lista.open();
    // A list none of whose documents has its adjustments yet has them generated by the CAT 66
    // credit update of this side, and is read again (a closed period keeps what it holds).
    if (!lista.isEmpty() && lista.fieldByName("EXITE_C197_D197").asFloat() == 0 &&
        ApuracaoFechada(linha().fieldByName("ID_APURACAO_ICMS").asFloat())) {
        lista.close();
        try {
            Query& r = linha();
            AtualizarPortariaCAT66(
                r.fieldByName("CODIGO_EMPRESA").asInt64(), r.fieldByName("ID_APURACAO_ICMS").asInt64(),
                r.fieldByName("DATA_INICIAL").asDateTime(), r.fieldByName("DATA_FINAL").asDateTime(), lado);
        } catch (...) {
            processando->setVisible(false);
            throw;
        }
        lista.open();
        if (ajustes.active()) ajustes.close();
    }
    if (!lista.isEmpty() && !ajustes.active()) ajustes.open();
    processando->setVisible(false);
}
