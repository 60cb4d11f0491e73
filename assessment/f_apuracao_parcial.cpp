// The partial assessment window: layout, showing, summaries, payment data, write-backs, print.
#include "assessment/f_apuracao_parcial.h"

#include <cctype>
#include <functional>
#include <initializer_list>

#include <QAbstractItemView>

#include "assessment/apuracao_dados.h"
#include "assessment/apuracao_passo.h"
#include "assessment/f_ajustes_lista.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_fechamento.h"
#include "assessment/f_apuracao_lista.h"
#include "assessment/f_relatorio_apuracao.h"
#include "assessment/rotulo_detalhes.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/builder.h"

OBX_SQL_CATALOG(parcial);

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Params;
using platform::db::Query;

TF_ApuracaoIcmsIPIDetalheApuracaoParcial* F_ApuracaoIcmsIPIDetalheApuracaoParcial = nullptr;

namespace {

// Display format "#,0.00" of every amount: every column but the keys, dates, states and codes
// (a computed column's type may be unknown until it holds a fraction).
void formataValores(Query& q) {
    for (int i = 0; i < q.fieldCount(); ++i) {
        auto& f = q.fields(i);
        const std::string n = f.fieldName();
        if (n.rfind("ID_", 0) == 0 || n.rfind("DATA_", 0) == 0 || n == "UF" || n == "ORIGEM" ||
            n == "TIPO_DIFAL" || n == "CODIGO_RECEITA_EFD")
            continue;
        const auto t = f.dataType();
        if (t == platform::db::FieldType::Float || t == platform::db::FieldType::Integer ||
            t == platform::db::FieldType::Unknown)
            f.setDisplayFormat("#,0.00");
    }
}

void prepara(Query& q, const char* nome, const std::string& sql) {
    q.setName(nome);
    q.setDatabaseName("Data_Base");
    q.setSql(sql);
}

// A "Detalhes" label beside an adjustment figure, in the detail window's look.
Label* detalhe(QWidget* pai, const char* nome, int l, int t, const char* dica) {
    return assessment::RotuloDetalhes(pai, nome, l, t, dica);
}

// The figures of a state, in the order of the own-operations result: the caption and the column's
// stem (the tax's suffix completes it: "OUTROS_DEBITOS_" + "ICMS"), and whether a "Detalhes"
// label opens its adjustment lines.
struct FiguraEstado {
    const char* titulo;
    const char* prefixo;
    const char* sufixo;
    bool detalhe;
};
// The pitch of the result's rows.
constexpr int kAlturaLinhaParcial = 21;

constexpr FiguraEstado kFigurasEstado[] = {
    {"Débitos", "VALOR_IMPOSTO_", "_DEBITO", false},
    {"Outros Débitos", "OUTROS_DEBITOS_", "", true},
    {"Estorno de Créditos", "ESTORNOS_CREDITO_", "", true},
    {"Total Débito", "TOTAL_DEBITO_IMPOSTO_", "", false},
    {"Créditos", "VALOR_IMPOSTO_", "_CREDITO", false},
    {"Outros Créditos", "OUTROS_CREDITO_", "", true},
    {"Estorno de Débitos", "ESTORNOS_DEBITO_", "", true},
    {"Subtotal", "SUBTOTAL_", "", false},
    {"Saldo Credor do Período Anterior", "SALDO_CREDOR_", "", false},
    {"Devolução", "DEVOLUCAO_", "", false},
    {"Total Crédito", "TOTAL_CREDITO_IMPOSTO_", "", false},
    {"Deduções", "DEDUCAO_", "", true},
    {"Saldo Devedor", "SALDO_DEVEDOR_", "", false},
    {"Imposto a Recolher", "IMPOSTO_RECOLHER_", "", false},
    {"Saldo Credor a Transportar", "SALDOCR_TRANS_SEGUINTE_", "", false},
};

// The list of a per-state summary ("ICMS" or "DIFAL" figures): the state, the kind of a DIFAL
// row and its tax to pay; the other figures of the current state show beside it.
void colunasEstado(DBGrid* g, const std::string& s, bool tipo) {
    const std::string pre = g->name();
    g->addColumn(pre + "UF", "UF", "UF", 30);
    if (tipo) g->addColumn(pre + "TIPO_DIFAL", "Tipo", "TIPO_DIFAL", 70);
    const std::string recolher = "IMPOSTO_RECOLHER_" + s;
    g->addColumn(pre + recolher, "Imposto a Recolher", recolher, 120)->setDisplayFormat("#,0.00");
    g->setFitColumnsToWidth(true);
}

} // namespace

TF_ApuracaoIcmsIPIDetalheApuracaoParcial::TF_ApuracaoIcmsIPIDetalheApuracaoParcial(
    TF_ApuracaoIcmsIPIDetalhe* detalhe)
    : TF_DetailGrid5(detalhe, "F_ApuracaoIcmsIPIDetalheApuracaoParcial"), Detalhe(detalhe) {
    setCaption("Apuração ICMS e IPI Detalhe - Apuração Parcial");
    DataSource* ds = detalhe->DsApuracaoParcial;
    DataSource* dsPrincipal = detalhe->Lista->DS_MainTable;

    prepara(QryResumo, "QryResumo", parcialSql().text("resumo/qry_resumo"));
    // One ST summary for the detail window and this one: the tax to pay is the debit balance
    // less the deductions, never below 0.
    prepara(Q_ResumoIcmsST, "Q_ResumoIcmsST", assessment::kSqlResumoIcmsST);
    prepara(Q_ResumoDIFAL, "Q_ResumoDIFAL", parcialSql().text("resumo/difal"));
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL}) {
        q->setCachedUpdates(true);
        q->beforeOpen = [this](Query& d) {
            d.paramByName("p_id_apuracao_icms")
                .setAsInteger(parcial().fieldByName("ID_APURACAO_ICMS").asInt64());
        };
    }
    // Typing a state's payment data and moving on stores it at once (bound typed).
    Q_ResumoIcmsST.beforePost = [](Query& q) {
        assessment::GravaPagamentoEstado(q.connection(), "ST", q.fieldByName("ID_APURACAO_ICMS_ST").asInt64(),
                                         q.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value(),
                                         q.fieldByName("CODIGO_RECEITA_EFD").value(),
                                         q.fieldByName("DATA_VENCIMENTO_RECOLHER").value());
    };
    Q_ResumoDIFAL.beforePost = [](Query& q) {
        assessment::GravaPagamentoEstado(
            q.connection(), "DIFAL", q.fieldByName("ID_APURACAO_DIFAL").asInt64(),
            q.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value(), q.fieldByName("CODIGO_RECEITA_EFD").value(),
            q.fieldByName("DATA_VENCIMENTO_RECOLHER").value());
    };
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL})
        q->afterPost = [](Query& d) { d.commitUpdates(); };
    for (Query* q : {&QryResumo, &Q_ResumoIcmsST, &Q_ResumoDIFAL})
        q->afterOpen = [](Query& d) {
            // The formats, then the controls shown again with them (they heard of the open before).
            formataValores(d);
            d.disableControls();
            d.enableControls();
        };
    OBX_CREATE(DsResumo, DataSource, this, &QryResumo);
    OBX_CREATE(DsResumoIcmsST, DataSource, this, &Q_ResumoIcmsST);
    OBX_CREATE(DsResumoDIFAL, DataSource, this, &Q_ResumoDIFAL);

    // Header.
    OBX_CREATE(pnlCabecalho, Panel, this);
    pnlCabecalho->resize(width(), 44);
    pnlCabecalho->setAlign(Align::Top);
    build::label(pnlCabecalho, "lblApuracaoPrincipal", "Apuração Principal", {8, 4, 110});
    dbtxtApuracaoPrincipal = build::bound<DBEdit>(pnlCabecalho, "dbtxtApuracaoPrincipal", ds,
                                                  "ID_APURACAO_ICMS_PRINCIPAL", {8, 18, 100});
    build::label(pnlCabecalho, "lblApuracaoParcial", "Apuração Parcial", {116, 4, 100});
    dbtxtApuracaoParcial =
        build::bound<DBEdit>(pnlCabecalho, "dbtxtApuracaoParcial", ds, "ID_APURACAO_ICMS", {116, 18, 90});
    for (DBEdit* e : {dbtxtApuracaoPrincipal, dbtxtApuracaoParcial}) {
        e->setReadOnly(true);
        setFontColor(e, colors::navy);
    }
    build::label(pnlCabecalho, "lblDataInicial", "Data Inicial", {214, 4, 80});
    dtpDataInicial =
        build::bound<DBDateEdit>(pnlCabecalho, "dtpDataInicial", ds, "DATA_INICIAL", {214, 18, 96});
    build::label(pnlCabecalho, "lblDataFinal", "Data Final", {316, 4, 80});
    dtpDataFinal = build::bound<DBDateEdit>(pnlCabecalho, "dtpDataFinal", ds, "DATA_FINAL", {316, 18, 96});
    OBX_CREATE(btnApurar, SpeedButton, pnlCabecalho, "&Apurar");
    build::place(btnApurar, {420, 16, 80, 24});
    OBX_CREATE(btnImprimirApuracao, SpeedButton, pnlCabecalho, "&Imprimir");
    build::place(btnImprimirApuracao, {504, 16, 80, 24});
    build::label(pnlCabecalho, "lblUltimaApuracao", "Última apuração", {592, 4, 100});
    DBTextDataApuracao = build::bound<DBEdit>(pnlCabecalho, "DBTextDataApuracao", dsPrincipal,
                                              "DATA_APURACAO", {592, 18, 120});
    DBTextUsuarioApuracao = build::bound<DBEdit>(pnlCabecalho, "DBTextUsuarioApuracao", dsPrincipal,
                                                 "USUARIO_APURACAO", {716, 18, 90});
    for (DBEdit* e : {DBTextDataApuracao, DBTextUsuarioApuracao})
        e->setReadOnly(true);

    auto* corpo = build::make<Panel>(this, "pnlCorpo");
    corpo->setAlign(Align::Client);
    CriaResultado(corpo);
    CriaEstados(corpo);
    btnApurar->onClick = [this] { btnApurarClick(); };
    btnImprimirApuracao->onClick = [this] { btnImprimirApuracaoClick(); };
    setClientSize(840, 711);
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::FormCreate() {
    TF_DetailGrid5::FormCreate();
    FirstTabField = dtpDataInicial;
    // Saving the partial writes its link to the principal in the same transaction, after its row.
    // Its row keyed as read: another session's closing or calculation since then writes nothing.
    OnCommit = [this](bool excluindo) {
        if (excluindo) return;
        assessment::ConfereGravacaoPeriodo(*MainTable);
        Detalhe->GravaVinculoApuracaoParcial();
    };
}

TF_ApuracaoIcmsIPIDetalheApuracaoParcial::~TF_ApuracaoIcmsIPIDetalheApuracaoParcial() {
    if (F_ApuracaoIcmsIPIDetalheApuracaoParcial == this) F_ApuracaoIcmsIPIDetalheApuracaoParcial = nullptr;
    if (Detalhe && Detalhe->F_ApuracaoIcmsIPIDetalheApuracaoParcial == this)
        Detalhe->F_ApuracaoIcmsIPIDetalheApuracaoParcial = nullptr;
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::CriaResultado(QWidget* pai) {
    OBX_CREATE(pnlResultado, Panel, pai);
    build::place(pnlResultado, {4, 4, 830, 420});
    gbResultado = build::group(pnlResultado, "gbResultado", "Resultado da Apuração", {0, 0, 830, 420});
    struct Linha {
        const char* titulo;
        const char* icms;
        const char* ipi;
        const char* detalheIcms;
        const char* detalheIpi;
    };
    const Linha linhas[] = {
        {"Por Saídas com Débito de Imposto", "VALOR_IMPOSTO_ICMS_DEBITO", "VALOR_IMPOSTO_IPI_DEBITO", nullptr,
         nullptr},
        {"Outros Débitos", "OUTROS_DEBITOS_ICMS", "OUTROS_DEBITOS_IPI", "Label15", "Label17"},
        {"Estorno de Créditos", "ESTORNOS_CREDITO_ICMS", "ESTORNOS_CREDITO_IPI", "Label16", "Label18"},
        {"Total Débito do Imposto", "TOTAL_DEBITO_IMPOSTO_ICMS", "TOTAL_DEBITO_IMPOSTO_IPI", nullptr,
         nullptr},
        {"Por Entradas com  Crédito de Imposto", "VALOR_IMPOSTO_ICMS_CREDITO", "VALOR_IMPOSTO_IPI_CREDITO",
         nullptr, nullptr},
        {"Outros Créditos", "OUTROS_CREDITO_ICMS", "OUTROS_CREDITO_IPI", "Label1", "Label20"},
        {"Estorno de Débitos", "ESTORNOS_DEBITO_ICMS", "ESTORNOS_DEBITO_IPI", "Label2", "Label21"},
        {"Subtotal", "SUBTOTAL_ICMS", "SUBTOTAL_IPI", nullptr, nullptr},
        {"Saldo Credor do Período Anterior", "SALDO_CREDOR_ICMS", "SALDO_CREDOR_IPI", nullptr, nullptr},
        {"Devolução de Notas de Saída", "DEVOLUCAO_ICMS", "DEVOLUCAO_IPI", nullptr, nullptr},
        {"Total Crédito do Imposto", "TOTAL_CREDITO_IMPOSTO_ICMS", "TOTAL_CREDITO_IMPOSTO_IPI", nullptr,
         nullptr},
        {"Deduções", "DEDUCAO_ICMS", "DEDUCAO_IPI", "Label10", "Label22"},
        {"Saldo Devedor", "SALDO_DEVEDOR_ICMS", "SALDO_DEVEDOR_IPI", nullptr, nullptr},
        {"Imposto a Recolher", "IMPOSTO_RECOLHER_ICMS", "IMPOSTO_RECOLHER_IPI", nullptr, nullptr},
        {"Saldo Credor a Transportar para o Período Seguinte", "SALDOCR_TRANS_SEGUINTE_ICMS",
         "SALDOCR_TRANS_SEGUINTE_IPI", nullptr, nullptr},
        {"Valores recolhidos ou a recolher extra-apuração", "DEBITOS_EXTRA_APURACAO", nullptr, "Label4",
         nullptr},
    };
    build::label(gbResultado, "lblIcms", "ICMS", {330, 14, 100});
    build::label(gbResultado, "lblIpi", "IPI", {500, 14, 100});
    int y = 30;
    for (const auto& l : linhas) {
        build::label(gbResultado, std::string("lbl") + l.icms, l.titulo, {8, y + 3, 310});
        build::bound<DBEdit>(gbResultado, std::string("edt") + l.icms, DsResumo, l.icms, {330, y, 110})
            ->setReadOnly(true);
        if (l.detalheIcms) Detalhes.push_back(detalhe(gbResultado, l.detalheIcms, 444, y + 3, l.titulo));
        if (l.ipi)
            build::bound<DBEdit>(gbResultado, std::string("edt") + l.ipi, DsResumo, l.ipi, {500, y, 110})
                ->setReadOnly(true);
        if (l.detalheIpi) Detalhes.push_back(detalhe(gbResultado, l.detalheIpi, 614, y + 3, l.titulo));
        y += kAlturaLinhaParcial;
    }
    DataSource* ds = Detalhe->DsApuracaoParcial;
    build::label(gbResultado, "lblCodigoObrigacao", "Código Obrigação", {8, y + 3});
    rcbCodigoObrigacaoIcms = build::bound<DBLookupComboBox>(gbResultado, "rcbCodigoObrigacaoIcms", ds,
                                                            "ID_TABELA_OBRIGACAO_ICMS", {130, y, 310});
    rcbCodigoObrigacaoIcms->setListSource(Detalhe->DsTabelaObrigacaoIcms);
    rcbCodigoObrigacaoIcms->setFields("ID_TABELA_OBRIGACAO_ICMS", "DESCRICAO_OBRIGACAO");
    // The revenue code and the due date on the obligation's row, so that the window fits an
    // office screen (1366 x 768) with its states below.
    const int xReceita = 448,
              larguraReceita = gbResultado->fontMetrics().horizontalAdvance(qs("Código Receita")) + 6;
    build::label(gbResultado, "lblCodigoReceita", "Código Receita", {xReceita, y + 3, larguraReceita});
    dbeCodigoReceita = build::bound<DBEdit>(gbResultado, "dbeCodigoReceita", ds, "CODIGO_RECEITA_EFD",
                                            {xReceita + larguraReceita, y, 96});
    const int xVencimento = xReceita + larguraReceita + 104,
              larguraVencimento = gbResultado->fontMetrics().horizontalAdvance(qs("Data Vencimento")) + 6;
    build::label(gbResultado, "lblDataVencimento", "Data Vencimento",
                 {xVencimento, y + 3, larguraVencimento});
    ddeDataVencimentoIcms =
        build::bound<DBDateEdit>(gbResultado, "ddeDataVencimentoIcms", ds, "DATA_VENCIMENTO_RECOLHER",
                                 {xVencimento + larguraVencimento, y, 822 - xVencimento - larguraVencimento});
    gbResultado->resize(830, y + 28);
    pnlResultado->resize(830, y + 28);
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::CriaEstados(QWidget* pai) {
    OBX_CREATE(cxPageControl1, PageControl, pai);
    build::place(cxPageControl1, {4, pnlResultado->height() + 6, 830, 226});
    TabICMSST = new TabSheet(cxPageControl1, "TabICMSST", "ICMS ST");
    TabDIFAL = new TabSheet(cxPageControl1, "TabDIFAL", "DIFAL");
    struct Estado {
        TabSheet* aba;
        Panel** painel;
        const char* nomePainel;
        DBGrid** grade;
        const char* nomeGrade;
        DataSource* ds;
        const char* figuras;
        DBComboBox** obrigacao;
        const char* nomeObrigacao;
        DBEdit** receita;
        const char* nomeReceita;
        DBDateEdit** vencimento;
        const char* nomeVencimento;
        std::initializer_list<std::pair<const char*, const char*>> detalhes;
    };
    const Estado estados[] = {
        {TabICMSST,
         &pnlICMSST,
         "pnlICMSST",
         &dcgICMSST,
         "dcgICMSST",
         DsResumoIcmsST,
         "ICMS",
         &rcbCodigoObrigacaoSt,
         "rcbCodigoObrigacaoSt",
         &dbeCodigoReceitaSt,
         "dbeCodigoReceitaSt",
         &ddeDataVencimentoST,
         "ddeDataVencimentoST",
         {{"lblDetalheDebitosST", "Outros Débitos - ICMS ST"},
          {"lblDetalheEstornoCreditoST", "Estorno de Créditos - ICMS ST"},
          {"lblDetalheCreditosST", "Outros Créditos - ICMS ST"},
          {"lblDetalheEstornoCreditosST", "Estorno de Débitos - ICMS ST"},
          {"lblDetalheDeducoesST", "Deduções - ICMS ST"}}},
        {TabDIFAL,
         &pnlDIFAL,
         "pnlDIFAL",
         &dcgDIFAL,
         "dcgDIFAL",
         DsResumoDIFAL,
         "DIFAL",
         &cmbCodigoObrigadoDIFAL,
         "cmbCodigoObrigadoDIFAL",
         &edtCodigoReceitaDIFAL,
         "edtCodigoReceitaDIFAL",
         &edtDataVencimentoDIFAL,
         "edtDataVencimentoDIFAL",
         {{"lblDetalheDebitoDIFAL", "Outros Débitos - DIFAL"},
          {"lblDetalheEstornoCreditoDIFAL", "Estorno de Créditos - DIFAL"},
          {"lblDetalheOutrosCreditosDIFAL", "Outros Créditos - DIFAL"},
          {"lblDetalheEstornoDebitoDIFAL", "Estorno de Débitos - DIFAL"},
          {"lblDetalheDeducoesDIFAL", "Deduções - DIFAL"}}},
    };
    for (const Estado& e : estados) {
        *e.painel = build::make<Panel>(e.aba, e.nomePainel);
        (*e.painel)->setAlign(Align::Client);
        // The states on the left; beside them the current state's figures in two columns, in the
        // order of the own-operations result, each adjustment figure with its "Detalhes" label,
        // and below them the state's payment data.
        *e.grade = build::grid(*e.painel, e.nomeGrade, e.ds);
        build::place(*e.grade, {0, 0, 216, 196});
        colunasEstado(*e.grade, e.figuras, e.ds == DsResumoDIFAL);
        const std::string s = e.figuras;
        auto detalhes = e.detalhes.begin();
        int linha = 0;
        for (const FiguraEstado& f : kFigurasEstado) {
            const bool segunda = linha >= 8;
            const int y = 2 + 20 * (segunda ? linha - 8 : linha);
            const int x = segunda ? 478 : 220, largura = segunda ? 194 : 112;
            const std::string campo = f.prefixo + s + f.sufixo;
            build::label(*e.painel, std::string("lbl") + e.nomeGrade + campo, f.titulo, {x, y + 3, largura});
            auto* valor = build::bound<DBEdit>(*e.painel, std::string("dbe") + e.nomeGrade + campo, e.ds,
                                               campo, {x + largura + 2, y, 84});
            valor->setReadOnly(true);
            valor->setTabStop(false);
            if (f.detalhe && detalhes != e.detalhes.end()) {
                Detalhes.push_back(
                    detalhe(*e.painel, detalhes->first, x + largura + 90, y + 3, detalhes->second));
                ++detalhes;
            }
            ++linha;
        }
        build::label(*e.painel, std::string("lbl") + e.nomeObrigacao, "Código Obrigação", {220, 162});
        *e.obrigacao = build::bound<DBComboBox>(*e.painel, e.nomeObrigacao, e.ds, "ID_TABELA_OBRIGACAO_ICMS",
                                                {220, 176, 300});
        build::label(*e.painel, std::string("lbl") + e.nomeReceita, "Código Receita", {526, 162});
        *e.receita =
            build::bound<DBEdit>(*e.painel, e.nomeReceita, e.ds, "CODIGO_RECEITA_EFD", {526, 176, 110});
        build::label(*e.painel, std::string("lbl") + e.nomeVencimento, "Data Vencimento", {642, 162});
        *e.vencimento = build::bound<DBDateEdit>(*e.painel, e.nomeVencimento, e.ds,
                                                 "DATA_VENCIMENTO_RECOLHER", {642, 176, 100});
        // The obligations' descriptions are long: the list drops down 500 pixels wide.
        (*e.obrigacao)->view()->setMinimumWidth(500);
    }
    // Each label opens the partial's adjustment lines of its figure.
    struct Figura {
        const char* rotulo;
        const char* tipo;
        const char* legenda;
    };
    static const Figura figuras[] = {
        {"Label15", "ICMS", "Outros Débitos - ICMS"},
        {"Label16", "ICMS", "Estorno de Créditos - ICMS"},
        {"Label1", "ICMS", "Outros Créditos - ICMS"},
        {"Label2", "ICMS", "Estorno de Débitos - ICMS"},
        {"Label10", "ICMS", "Deduções - ICMS"},
        {"Label4", "ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS"},
        {"Label17", "IPI", "Outros Débitos - IPI"},
        {"Label18", "IPI", "Estorno de Créditos - IPI"},
        {"Label20", "IPI", "Outros Créditos - ICMS IPI"},
        {"Label21", "IPI", "Estorno de Débitos - IPI"},
        {"Label22", "IPI", "Deduções - IPI"},
        {"lblDetalheDebitosST", "ST", "Outros Débitos - ICMS ST"},
        {"lblDetalheEstornoCreditoST", "ST", "Estorno de Créditos - ICMS ST"},
        {"lblDetalheCreditosST", "ST", "Outros Créditos - ICMS ST"},
        {"lblDetalheEstornoCreditosST", "ST", "Estorno de Débitos - ICMS ST"},
        {"lblDetalheDeducoesST", "ST", "Deduções - ICMS ST"},
        {"lblDetalheDebitoDIFAL", "DIFAL", "Outros Débitos - DIFAL"},
        {"lblDetalheEstornoCreditoDIFAL", "DIFAL", "Estorno de Créditos - DIFAL"},
        {"lblDetalheOutrosCreditosDIFAL", "DIFAL", "Outros Créditos - DIFAL"},
        {"lblDetalheEstornoDebitoDIFAL", "DIFAL", "Estorno de Débitos - DIFAL"},
        {"lblDetalheDeducoesDIFAL", "DIFAL", "Deduções - DIFAL"},
    };
    for (Label* l : Detalhes)
        for (const Figura& f : figuras)
            if (l->name() == f.rotulo) {
                l->setHint(f.legenda);
                l->onClick = [this, tipo = std::string(f.tipo), legenda = std::string(f.legenda)] {
                    AbreDetalhes(tipo, legenda);
                };
            }
}

Query& TF_ApuracaoIcmsIPIDetalheApuracaoParcial::parcial() {
    return Detalhe->Q_ApuracaoParcial;
}

Query& TF_ApuracaoIcmsIPIDetalheApuracaoParcial::principal() {
    return *Detalhe->Lista->MainTable;
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::HabilitaApurar() {
    const std::int64_t id = parcial().fieldByName("ID_APURACAO_ICMS").asInt64();
    if (id != 0) btnApurar->setEnabled(Detalhe->ApuracaoFechada(static_cast<double>(id)));
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AbreResumo() {
    Query& r = parcial();
    QryResumo.close();
    if (r.state() == DataSetState::Insert) {
        const auto di = dtpDataInicial->date();
        const auto df = dtpDataFinal->date();
        QryResumo.paramByName("DATA_INICIAL")
            .setAsDateTime(di ? *di : r.fieldByName("DATA_INICIAL").asDateTime());
        QryResumo.paramByName("DATA_FINAL")
            .setAsDateTime(df ? *df : r.fieldByName("DATA_FINAL").asDateTime());
        QryResumo.paramByName("CODIGO_EMPRESA").setAsInteger(0);
        QryResumo.paramByName("ID_APURACAO").setAsInteger(0);
    } else {
        QryResumo.paramByName("DATA_INICIAL").setAsDateTime(r.fieldByName("DATA_INICIAL").asDateTime());
        QryResumo.paramByName("DATA_FINAL").setAsDateTime(r.fieldByName("DATA_FINAL").asDateTime());
        QryResumo.paramByName("CODIGO_EMPRESA").setAsInteger(r.fieldByName("CODIGO_EMPRESA").asInt64());
        QryResumo.paramByName("ID_APURACAO").setAsInteger(r.fieldByName("ID_APURACAO_ICMS").asInt64());
    }
    QryResumo.paramByName("ID_APURACAO_PRINCIPAL")
        .setAsInteger(r.fieldByName("ID_APURACAO_ICMS_PRINCIPAL").asInt64());
    assessment::DefineEscopoResumo(QryResumo, QryResumo.paramByName("DATA_INICIAL").asDateTime());
    QryResumo.open();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::FormShow() {
    TF_DetailGrid5::FormShow();
    F_ApuracaoIcmsIPIDetalheApuracaoParcial = this;
    if (parcial().fieldByName("ID_APURACAO_ICMS").asInt64() != 0) {
        HabilitaApurar();
        AbreResumo();
        AtualizaResumosParcial();
    }
    Detalhe->Q_TabelaObrigacaoIcms.close();
    Detalhe->Q_TabelaObrigacaoIcms.open();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AtualizaResumosParcial() {
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL}) {
        if (q->active() && q->editing()) q->cancel();
        q->close();
        q->open();
        if (!q->isEmpty()) q->edit();
    }
    Detalhe->Q_TabelaObrigacaoIcms.close();
    Detalhe->Q_TabelaObrigacaoIcms.open();
    Detalhe->AtualizaListTabelaObrigacao(rcbCodigoObrigacaoSt);
    Detalhe->AtualizaListTabelaObrigacao(cmbCodigoObrigadoDIFAL, true);
    pnlResultado->setEnabled(QryResumo.active() && !QryResumo.isEmpty());
    pnlICMSST->setEnabled(!Q_ResumoIcmsST.isEmpty());
    pnlDIFAL->setEnabled(!Q_ResumoDIFAL.isEmpty());
    TabICMSST->setTabVisible(!Q_ResumoIcmsST.isEmpty());
    TabDIFAL->setTabVisible(!Q_ResumoDIFAL.isEmpty());
    if (!Q_ResumoIcmsST.isEmpty())
        cxPageControl1->setActivePage(TabICMSST);
    else if (!Q_ResumoDIFAL.isEmpty())
        cxPageControl1->setActivePage(TabDIFAL);
    cxPageControl1->setVisible(!Q_ResumoIcmsST.isEmpty() || !Q_ResumoDIFAL.isEmpty());
    const bool aberta = !assessment::ApuracaoFechadaNaLinha(parcial());
    if (pnlResultado->isEnabled())
        AtivaDesativaCampos("ICMS", QryResumo.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat() > 0 && aberta);
    if (pnlICMSST->isEnabled())
        AtivaDesativaCampos("ST",
                            Q_ResumoIcmsST.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat() > 0 && aberta);
    if (pnlDIFAL->isEnabled())
        AtivaDesativaCampos("DIFAL",
                            Q_ResumoDIFAL.fieldByName("IMPOSTO_RECOLHER_DIFAL").asFloat() > 0 && aberta);
    AtivaDesativaCampos("PARAMETROS", Detalhe->btnReabrir->caption() == "Fechar");
    application().processMessages();
    repaint();
    application().processMessages();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AtivaDesativaCampos(std::string Tipo, bool ativa) {
    if (!ativa) return;
    for (auto& ch : Tipo)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const QColor cor = Tipo == "ST" || Tipo == "ICMS" || Tipo == "DIFAL" ? colors::black : colors::window;
    const QColor texto = !assessment::ApuracaoFechadaNaLinha(parcial()) ? colors::black : cor;
    for (QWidget* w : std::initializer_list<QWidget*>{
             rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms, rcbCodigoObrigacaoSt,
             dbeCodigoReceitaSt, ddeDataVencimentoST, cmbCodigoObrigadoDIFAL, edtCodigoReceitaDIFAL,
             edtDataVencimentoDIFAL}) {
        w->setEnabled(true);
        setFontColor(w, texto);
    }
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GravaAtualizaApuracaoIcmsST() {
    assessment::GravaResumoIcmsST(Q_ResumoIcmsST);
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GravaAtualizaApuracaoDIFAL() {
    assessment::GravaResumoDIFAL(Q_ResumoDIFAL);
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AbreDetalhes(const std::string& tipo,
                                                            const std::string& legenda) {
    Query& r = parcial();
    Query& resumo = tipo == "ST" ? Q_ResumoIcmsST : tipo == "DIFAL" ? Q_ResumoDIFAL : QryResumo;
    const bool estado = tipo == "ST" || tipo == "DIFAL";
    // The partial is saved first, so that its lines hang from a row that exists.
    if (r.editing()) {
        Grava();
        if (!r.editing()) r.edit();
    }
    std::int64_t id = r.fieldByName("ID_APURACAO_ICMS").asInt64();
    std::string kind = tipo;
    if (estado) {
        if (!resumo.active() || resumo.isEmpty()) return;
        id = resumo.fieldByName(tipo == "ST" ? "ID_APURACAO_ICMS_ST" : "ID_APURACAO_DIFAL").asInt64();
        // A poverty-fund row's lines are FCP lines.
        if (tipo == "DIFAL" && resumo.fieldByName("ORIGEM").asString() == "F") kind = "FCP";
    }
    auto* lista = Form::create<TF_ApuracaoICMSCadHistorico>(
        this, kind, legenda, r.fieldByName("CODIGO_EMPRESA").asInt64(), id, true);
    F_ApuracaoICMSCadHistorico = lista;
    showModalAndFree(lista);
    if (!estado) {
        AbreResumo();
        return;
    }
    const int onde = resumo.recNo();
    if (resumo.editing()) resumo.cancel();
    resumo.close();
    resumo.open();
    if (!resumo.isEmpty()) {
        if (onde > 0) resumo.moveTo(onde);
        resumo.edit();
    }
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::btnImprimirApuracaoClick() {
    if (!QryResumo.active() || QryResumo.isEmpty()) return;
    Query& r = parcial();
    auto* relatorio = Form::create<TF_Apuracao_icms_ipi>(this);
    relatorio->SetDataInicial(r.fieldByName("DATA_INICIAL").asDateTime().julian());
    relatorio->SetDataFinal(r.fieldByName("DATA_FINAL").asDateTime().julian());
    relatorio->SetCodigoEmpresa(r.fieldByName("CODIGO_EMPRESA").asFloat());
    relatorio->SetCodigoApuracao(r.fieldByName("ID_APURACAO_ICMS").asFloat());
    showModalAndFree(relatorio);
}
