// The assessment detail window: frame, options, summaries and payment data, document totals.
#include "assessment/f_apuracao_detalhe.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>
#include <functional>

#include "assessment/apuracao_dados.h"
#include "assessment/f_ajustes_lista.h"
#include "assessment/f_apuracao_blocok.h"
#include "assessment/f_apuracao_fechamento.h"
#include "assessment/f_apuracao_lista.h"
#include "assessment/f_apuracao_notas.h"
#include "framework/exportagrid.h"
#include "framework/pesquisaglobal5.h"
#include "framework/rotinas.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;

OBX_SQL_CATALOG(assessment);

TF_ApuracaoIcmsIPIDetalhe* F_ApuracaoIcmsIPIDetalhe = nullptr;

namespace {

template <class T>
T* bound(QWidget* parent, const char* name, DataSource* ds, const char* field, int l, int t, int w, int h = 21) {
    auto* c = new T(parent, name);
    c->setDataSource(ds);
    c->setDataField(field);
    c->setBounds(l, t, w, h);
    return c;
}

Label* rotulo(QWidget* parent, const char* name, const char* caption, int l, int t, int w = 120) {
    auto* r = new Label(parent, name, caption);
    r->setBounds(l, t, w, 14);
    return r;
}

DBCheckBox* caixa(QWidget* parent, const char* name, const char* caption, DataSource* ds, const char* field, int l,
                  int t, int w = 380) {
    auto* c = bound<DBCheckBox>(parent, name, ds, field, l, t, w, 18);
    c->setCaption(caption);
    return c;
}

DBGrid* grade(QWidget* parent, const char* name, DataSource* ds) {
    auto* g = new DBGrid(parent, name);
    g->setDataSource(ds);
    g->setReadOnly(true);
    return g;
}

void prepara(Query& q, const char* name, const char* sql) {
    q.setName(name);
    q.setDatabaseName("Data_Base");
    q.setSql(sql);
}

bool editando(Query& q) { return q.state() == DataSetState::Edit || q.state() == DataSetState::Insert; }

// Display format "#,0.00" of every numeric column except the keys.
void formataValores(Query& q) {
    for (int i = 0; i < q.fieldCount(); ++i) {
        auto& f = q.fields(i);
        const std::string n = f.fieldName();
        if (n.rfind("ID_", 0) == 0 || n == "IDX" || n == "CFOP" || n == "UF") continue;
        if (f.dataType() == platform::db::FieldType::Float || f.dataType() == platform::db::FieldType::Integer)
            f.setDisplayFormat("#,0.00");
    }
}

void totaisColunas(DBGrid* g, const char* grupo, const char* titulo) {
    g->addColumn(g->name() + grupo, titulo, grupo, 60);
    struct C {
        const char* campo;
        const char* titulo;
    };
    for (const C& c : {C{"VALOR_TOTAL", "Valor Contábil"}, C{"BASE_CALC_ICMS", "Base Cálculo ICMS"},
                       C{"VALOR_ICMS", "Valor ICMS"}, C{"VALOR_ICMS_ISENTAS", "Isentas"},
                       C{"VALOR_ICMS_OUTRAS", "Outras"}, C{"VLR_IPI_ITEM", "Valor IPI"}, C{"VALOR_ICMS_ST", "Valor ICMS ST"}}) {
        auto* col = g->addColumn(g->name() + c.campo, c.titulo, c.campo, 100);
        col->setDisplayFormat("#,0.00");
        col->setSummary(SummaryKind::Sum, "#,0.00");
    }
    g->setShowFooter(true);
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

// An "Exportar" button at the left of `aba`, `topo` pixels down, above the grid it exports.
SpeedButton* botaoExportar(QWidget* aba, const char* nome, int topo) {
    auto* b = new SpeedButton(aba, nome, "Exportar");
    b->setHint("Exportar");
    b->setBounds(4, topo, 70, 22);
    return b;
}

// Clicking `b` exports `g` to a workbook: when its data set is open and has rows, or always
// with `sempre`.
void exportaAoClicar(SpeedButton* b, DBGrid* g, bool sempre = false) {
    b->onClick = [g, sempre] {
        auto* q = g->dataSource()->dataSet();
        if (sempre || (q && q->active() && !q->isEmpty())) ExportaGridExcel(g);
    };
}

// Runs `f` whenever `w` changes size.
void aoRedimensionar(QWidget* w, std::function<void()> f) {
    struct Filtro : QObject {
        std::function<void()> f;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) f();
            return false;
        }
    };
    auto* filtro = new Filtro;
    filtro->setParent(w);
    filtro->f = std::move(f);
    w->installEventFilter(filtro);
}

// Every column at least as wide as its caption.
void largurasDosTitulos(QWidget* janela) {
    for (DBGrid* g : janela->findChildren<DBGrid*>()) {
        const QFontMetrics fm(g->font());
        for (int i = 0; i < g->columnCount(); ++i) {
            GridColumn* c = g->column(i);
            const int largura = fm.horizontalAdvance(qs(c->caption())) + 16;
            if (c->width() < largura) c->setWidth(largura);
        }
    }
}

}  // namespace

TF_ApuracaoIcmsIPIDetalhe::TF_ApuracaoIcmsIPIDetalhe(QWidget* owner, TF_ApuracaoIcmsIPI* lista)
    : TF_DetailGrid5(owner, "F_ApuracaoIcmsIPIDetalhe"), Lista(lista) {
    setCaption("Apuração ICMS e IPI - Detalhe");
    DataSource* ds = lista->DS_MainTable;

    prepara(QryResumo, "QryResumo", assessment::kSqlQryResumo);
    prepara(Q_ResumoIcmsST, "Q_ResumoIcmsST", assessment::kSqlResumoIcmsST);
    prepara(Q_ResumoDIFAL, "Q_ResumoDIFAL", assessment::kSqlResumoDIFAL);
    prepara(Q_ResumoFCP, "Q_ResumoFCP", assessment::kSqlResumoFCP);
    prepara(Q_ResumoFundersul, "Q_ResumoFundersul", assessment::kSqlResumoFundersul);
    prepara(Q_ResumoFundeinfra, "Q_ResumoFundeinfra", assessment::kSqlResumoFundeinfra);
    prepara(Q_TabelaObrigacaoIcms, "Q_TabelaObrigacaoIcms", assessment::kSqlTabelaObrigacaoIcms);
    prepara(Q_EFDClassificacaoEstabelecimento, "Q_EFDClassificacaoEstabelecimento",
            assessment::kSqlClassificacaoEstabelecimento);
    prepara(Q_CFOP_SAIDA, "Q_CFOP_SAIDA", assessment::kSqlCfopSaida);
    prepara(Q_UF_SAIDA, "Q_UF_SAIDA", assessment::kSqlUfSaida);
    prepara(Q_CFOP_ENTRADA, "Q_CFOP_ENTRADA", assessment::kSqlCfopEntrada);
    prepara(Q_UF_ENTRADA, "Q_UF_ENTRADA", assessment::kSqlUfEntrada);
    prepara(Qr_DebitoPortariaCAT, "Qr_DebitoPortariaCAT", assessment::kSqlDebitoPortariaCAT);
    prepara(Qr_CreditoPortariaCAT, "Qr_CreditoPortariaCAT", assessment::kSqlCreditoPortariaCAT);
    prepara(Qr_DebitoPortariaC197D197, "Qr_DebitoPortariaC197D197", assessment::kSqlDebitoPortariaC197D197);
    prepara(Qr_CreditoPortariaC197D197, "Qr_CreditoPortariaC197D197", assessment::kSqlCreditoPortariaC197D197);
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul, &Q_ResumoFundeinfra})
        q->setCachedUpdates(true);
    UPD_ResumoFundersul.modifySql().setText(assessment::kSqlResumoFundersulModify);
    Q_ResumoFundersul.setUpdateObject(&UPD_ResumoFundersul);

    DsResumo = new DataSource(this, "DsResumo", &QryResumo);
    DsResumoIcmsST = new DataSource(this, "DsResumoIcmsST", &Q_ResumoIcmsST);
    DsResumoDIFAL = new DataSource(this, "DsResumoDIFAL", &Q_ResumoDIFAL);
    DsResumoFCP = new DataSource(this, "DsResumoFCP", &Q_ResumoFCP);
    DsResumoFundersul = new DataSource(this, "DsResumoFundersul", &Q_ResumoFundersul);
    DsResumoFundeinfra = new DataSource(this, "DsResumoFundeinfra", &Q_ResumoFundeinfra);
    DsTabelaObrigacaoIcms = new DataSource(this, "DsTabelaObrigacaoIcms", &Q_TabelaObrigacaoIcms);
    DsEFDClassificacao = new DataSource(this, "DsEFDClassificacao", &Q_EFDClassificacaoEstabelecimento);
    DsCFOPSaida = new DataSource(this, "DsCFOPSaida", &Q_CFOP_SAIDA);
    DsUFSaida = new DataSource(this, "DsUFSaida", &Q_UF_SAIDA);
    DsCFOPEntrada = new DataSource(this, "DsCFOPEntrada", &Q_CFOP_ENTRADA);
    DsUFEntrada = new DataSource(this, "DsUFEntrada", &Q_UF_ENTRADA);
    DsDebitoPortariaCAT = new DataSource(this, "DsDebitoPortariaCAT", &Qr_DebitoPortariaCAT);
    DsCreditoPortariaCAT = new DataSource(this, "DsCreditoPortariaCAT", &Qr_CreditoPortariaCAT);
    DsDebitoPortariaC197D197 = new DataSource(this, "DsDebitoPortariaC197D197", &Qr_DebitoPortariaC197D197);
    DsCreditoPortariaC197D197 = new DataSource(this, "DsCreditoPortariaC197D197", &Qr_CreditoPortariaC197D197);

    // Header.
    Panel57 = new Panel(this, "Panel57");
    Panel57->resize(width(), 44);
    Panel57->setAlign(Align::Top);
    rotulo(Panel57, "lblApuracao", "Apuração", 8, 4, 60);
    dbtxtApuracao = bound<DBEdit>(Panel57, "dbtxtApuracao", ds, "ID_APURACAO_ICMS", 8, 18, 70);
    dbtxtApuracao->setReadOnly(true);
    setFontColor(dbtxtApuracao, colors::navy);
    rotulo(Panel57, "lblDataInicial", "Data Inicial", 90, 4, 80);
    dtpDataInicial = bound<DBDateEdit>(Panel57, "dtpDataInicial", ds, "DATA_INICIAL", 90, 18, 90);
    rotulo(Panel57, "lblDataFinal", "Data Final", 190, 4, 80);
    dtpDataFinal = bound<DBDateEdit>(Panel57, "dtpDataFinal", ds, "DATA_FINAL", 190, 18, 90);
    dtpDataFinal->setReadOnly(true);
    dtpDataFinal->setColor(colors::scrollBar);
    GpB_ApuracaoConsolidada =
        new GroupBox(Panel57, "GpB_ApuracaoConsolidada", "  Apuração Consolidada por CNPJ e Inscrição Estadual");
    GpB_ApuracaoConsolidada->setBounds(300, 0, 480, 42);
    rotulo(GpB_ApuracaoConsolidada, "lblCnpjIe", "CNPJ / IE:", 8, 18, 60);
    lblCgcIe = rotulo(GpB_ApuracaoConsolidada, "lblCgcIe", "", 70, 18, 220);
    rotulo(GpB_ApuracaoConsolidada, "lblEmpresas", "Empresas:", 295, 18, 60);
    lblListaEmpresa = rotulo(GpB_ApuracaoConsolidada, "lblListaEmpresa", "", 355, 18, 120);
    GpB_ApuracaoConsolidada->setVisible(false);
    dtpDataInicial->onEnter = [this] { dtpDataInicialEnter(); };
    dtpDataInicial->onExit = [this] { dtpDataInicialExit(); };

    PageControl1 = new PageControl(this, "PageControl1");
    PageControl1->setAlign(Align::Client);
    TbsParametros = new TabSheet(PageControl1, "TbsParametros", "Parâmetros");
    TabSheet2 = new TabSheet(PageControl1, "TabSheet2", "Débitos");
    TabSheet3 = new TabSheet(PageControl1, "TabSheet3", "Créditos");
    TabApuracaoParcial = new TabSheet(PageControl1, "TabApuracaoParcial", "Apuração Parcial");
    TabSheet4 = new TabSheet(PageControl1, "TabSheet4", "Fechamento");

    // --- "Parâmetros" ---
    QWidget* p = TbsParametros;
    GroupBox1 = new GroupBox(p, "GroupBox1", "Responsável");
    GroupBox1->setBounds(8, 8, 420, 120);
    rotulo(GroupBox1, "lblContador", "Contador", 8, 18);
    DBEdit2 = bound<DBEdit>(GroupBox1, "DBEdit2", ds, "NOME_CONTADOR", 8, 32, 260);
    rotulo(GroupBox1, "lblCpf", "CPF", 272, 18);
    DBEdit3 = bound<DBEdit>(GroupBox1, "DBEdit3", ds, "CPF_CONTADOR", 272, 32, 140);
    rotulo(GroupBox1, "lblCrc", "CRC", 8, 58);
    DBEdit4 = bound<DBEdit>(GroupBox1, "DBEdit4", ds, "CRC_CONTADOR", 8, 72, 120);
    rotulo(GroupBox1, "lblEscritorio", "Escritório Contabilidade", 136, 58, 160);
    edtEscritorioContabilidade = bound<DBEdit>(GroupBox1, "edtEscritorioContabilidade", ds, "ID_ENTIDADE_ESCRITORIO", 136, 72, 70);
    b_entidade = new SpeedButton(GroupBox1, "b_entidade", "...");
    b_entidade->setBounds(208, 72, 22, 21);
    DBText15 = bound<DBEdit>(GroupBox1, "DBText15", ds, "NOME", 234, 72, 178);
    DBText15->setReadOnly(true);

    GroupBox4 = new GroupBox(p, "GroupBox4", " EFD ");
    GroupBox4->setBounds(436, 8, 340, 60);
    rotulo(GroupBox4, "lblPerfil", "Perfil", 8, 18, 60);
    bound<DBEdit>(GroupBox4, "DBTextPerfil", ds, "PERFIL_EFD", 8, 32, 50)->setReadOnly(true);
    rotulo(GroupBox4, "lblVersao", "Versão", 66, 18, 60);
    bound<DBEdit>(GroupBox4, "DBTextVersao", ds, "VERSAO_EFD", 66, 32, 50)->setReadOnly(true);
    rotulo(GroupBox4, "lblBloco1010", "Gera Bloco 1010", 124, 18, 100);
    bound<DBEdit>(GroupBox4, "DBTextBloco1010", ds, "GERA_BLOCO_1010", 124, 32, 60)->setReadOnly(true);

    grbAtividadePredominante = new GroupBox(p, "grbAtividadePredominante", "  Atividade Predominante  ");
    grbAtividadePredominante->setBounds(8, 134, 420, 190);
    rgpAtividade = bound<DBRadioGroup>(grbAtividadePredominante, "rgpAtividade", ds, "ATIVIDADE_PREPONDERANTE", 8, 16, 400, 120);
    rgpAtividade->setItems({"Industrial ou Equiparado Industrial", "Prestador de Serviços", "Atividade de Comércio",
                            "Atividade Financeira", "Atividade Imobiliária"});
    rgpAtividade->values = {"0", "1", "2", "3", "4"};
    pnlClassificacaoEstabelecimento = new Panel(grbAtividadePredominante, "pnlClassificacaoEstabelecimento");
    pnlClassificacaoEstabelecimento->setBounds(8, 140, 400, 44);
    rotulo(pnlClassificacaoEstabelecimento, "lblClassificacao", "Classificação Estabelecimento", 4, 2, 200);
    cmbClassificacaoEstabelecimento = bound<DBLookupComboBox>(pnlClassificacaoEstabelecimento,
                                                              "cmbClassificacaoEstabelecimento", ds,
                                                              "EFD_CLAS_ESTAB_IND", 4, 18, 390);
    cmbClassificacaoEstabelecimento->setListSource(DsEFDClassificacao);
    cmbClassificacaoEstabelecimento->setFields("EFD_CLAS_ESTAB_IND", "DESCRICAO_CLASSIFICACAO");

    grb_Registro1100 = new GroupBox(p, "grb_Registro1100", " Registro 1100 ");
    grb_Registro1100->setBounds(436, 74, 340, 90);
    rdgRegistro1100 = bound<DBRadioGroup>(grb_Registro1100, "rdgRegistro1100", ds, "UTILIZA_DATA_AVERBACAO_1100", 8, 16, 320, 44);
    rdgRegistro1100->setItems({"Utilizar Data BL", "Utilizar Data Averbação"});
    rdgRegistro1100->values = {"0", "1"};
    rdgRegistro1100->setColumns(2);
    chkConsideracao1105_1110 = caixa(grb_Registro1100, "chkConsideracao1105_1110",
                                     "Considerar notas Canceladas e Denegadas no 1105 e 1110", ds,
                                     "CONSIDERA_NOTA_CANCELADA_1100", 8, 64, 326);

    grpbxParametros = new GroupBox(p, "grpbxParametros", "");
    grpbxParametros->setBounds(436, 170, 340, 36);
    chkRegistro1400 = caixa(grpbxParametros, "chkRegistro1400", "Gera Registro 1400", ds, "GERA_BLOCO_1400", 8, 12, 200);

    chkGeraBlocoK = caixa(p, "chkGeraBlocoK", "Gerar Bloco K", ds, "GERA_BLOCO_K", 444, 212, 120);
    gbBlocoK = new GroupBox(p, "gbBlocoK", "");
    gbBlocoK->setBounds(436, 230, 340, 150);
    rdgBlocoKCompleto = bound<DBRadioGroup>(gbBlocoK, "rdgBlocoKCompleto", ds, "BLOCO_K_COMPLETO", 8, 12, 290, 60);
    rdgBlocoKCompleto->setItems({"Completo", "Simplificado", "Apenas registro de Saldos"});
    rdgBlocoKCompleto->values = {"0", "2", "1"};
    BTN_Informacao = new SpeedButton(gbBlocoK, "BTN_Informacao", "?");
    BTN_Informacao->setBounds(304, 14, 24, 24);
    BTN_Informacao->setHint("Visualizar Registros previstos nas opções: Completo, Simplificado e Apenas registros de Saldos");
    rotulo(gbBlocoK, "lblProducaoPor", "   Gerar registros de Produção por", 8, 76, 240);
    rdgTipoDocBlocoK = bound<DBRadioGroup>(gbBlocoK, "rdgTipoDocBlocoK", ds, "TIPO_DOC_BLOCO_K", 8, 92, 320, 50);
    rdgTipoDocBlocoK->setItems({"Período", "Dia", "Ordem de Produção"});
    rdgTipoDocBlocoK->values = {"0", "1", "2"};
    rdgTipoDocBlocoK->setColumns(3);

    GroupBox5 = new GroupBox(p, "GroupBox5", "Crédito Presumido / Crédito Outorgado");
    GroupBox5->setBounds(8, 330, 420, 230);
    CK_GeraRegistro_c197 = caixa(GroupBox5, "CK_GeraRegistro_c197", "Gera Registro C197", ds, "GERA_REGISTRO_C197", 8, 18);
    rotulo(GroupBox5, "lblSaidas", "Saídas", 8, 40);
    CK_SaidaCreditoRegistro_e110 = caixa(GroupBox5, "CK_SaidaCreditoRegistro_e110",
                                         "Gera ajuste automático em Outros Créditos - Registro E110", ds,
                                         "SAIDA_CREDITO_REGISTRO_E110", 16, 56);
    CK_SaidaRegistro_e111 = caixa(GroupBox5, "CK_SaidaRegistro_e111", "Gera Registro E111", ds, "SAIDA_REGISTRO_E111", 16, 76);
    rotulo(GroupBox5, "lblDevolucoes", "Devoluções de Saída", 8, 98, 160);
    CK_DevolucaoSaidaDebito_e110 = caixa(GroupBox5, "CK_DevolucaoSaidaDebito_e110",
                                         "Gera ajuste automático em Estorno de Créditos - Registro E110", ds,
                                         "DEVOLUCAO_SAIDA_CREDITO_E110", 16, 114);
    CK_DevolucaoSaidaCredito_e110 = caixa(GroupBox5, "CK_DevolucaoSaidaCredito_e110",
                                          "Gera ajuste automático em Outros Débitos - Registro E110", ds,
                                          "DEVOLUCAO_SAIDA_DEBITO_E110", 16, 134);
    lblHistoricoDevolucao = rotulo(GroupBox5, "lblHistoricoDevolucao", "Histórico", 16, 156, 60);
    DBEdt_HistoricoDevolucaoSaida = bound<DBEdit>(GroupBox5, "DBEdt_HistoricoDevolucaoSaida", ds, "ID_HISTORICO_ICMS", 16, 172, 70);
    SpB_HistoricoDevolucaoSaida = new SpeedButton(GroupBox5, "SpB_HistoricoDevolucaoSaida", "...");
    SpB_HistoricoDevolucaoSaida->setBounds(88, 172, 22, 21);
    DBText96 = bound<DBEdit>(GroupBox5, "DBText96", ds, "DESCRICAO_HISTORICO_ICMS", 114, 172, 296);
    DBText96->setReadOnly(true);
    CK_DevolucaoSaida_e111 = caixa(GroupBox5, "CK_DevolucaoSaida_e111", "Gera Registro E111", ds, "DEVOLUCAO_SAIDA_E111", 16, 198);

    rgpAtividade->onClick = [this] { rgpAtividadeClick(); };
    chkGeraBlocoK->onClick = [this] { chkGeraBlocoKClick(); };
    rdgBlocoKCompleto->onClick = [this] { rdgBlocoKCompletoClick(); };
    CK_DevolucaoSaidaCredito_e110->onClick = [this] { RegraHistoricoDevolucao(false); };
    CK_DevolucaoSaidaDebito_e110->onClick = [this] { RegraHistoricoDevolucao(true); };
    DBEdt_HistoricoDevolucaoSaida->onExit = [this] { DBEdt_HistoricoDevolucaoSaidaExit(); };
    edtEscritorioContabilidade->onExit = [this] {
        std::string t = RetiraBrancos(edtEscritorioContabilidade->text());
        if (t.empty() || !linha().active()) return;
        platform::db::Params pr;
        pr.set("ID_ENTIDADE", Variant(Variant(t).asInt64()));
        Variant nome = linha().connection().selectValue(
            "SELECT nome FROM obrix_ven.entidade WHERE id_entidade = :ID_ENTIDADE", pr);
        if (auto* f = linha().findField("NOME"); f && emEdicao()) f->setValue(nome);
    };

    // --- "Débitos" / "Créditos": the totals by state and CFOP ---
    pgDebitos = new PageControl(TabSheet2, "pgDebitos");
    pgDebitos->setAlign(Align::Client);
    TabNotasSaidas = new TabSheet(pgDebitos, "TabNotasSaidas", "Notas Saídas");
    TabResumoSaidas = new TabSheet(pgDebitos, "TabResumoSaidas", "Resumo");
    TabPortariaCATSaidas = new TabSheet(pgDebitos, "TabPortariaCATSaidas", "Portaria CAT 66/2018");
    PageControlEntradas = new PageControl(TabSheet3, "PageControlEntradas");
    PageControlEntradas->setAlign(Align::Client);
    TabNotasEntradas = new TabSheet(PageControlEntradas, "TabNotasEntradas", "Notas Entradas");
    TabResumoEntradas = new TabSheet(PageControlEntradas, "TabResumoEntradas", "Resumo");
    TabPortariaCATEntradas = new TabSheet(PageControlEntradas, "TabPortariaCATEntradas", "Portaria CAT 66/2018");
    struct Totais {
        TabSheet* aba;
        DBGrid** uf;
        const char* nomeUf;
        DataSource* dsUf;
        DBGrid** cfop;
        const char* nomeCfop;
        DataSource* dsCfop;
        SpeedButton** bUf;
        const char* nomeBUf;
        SpeedButton** bCfop;
        const char* nomeBCfop;
    };
    for (const Totais& t : {Totais{TabResumoSaidas, &cxGrid3, "cxGrid3", DsUFSaida, &cxGrid2, "cxGrid2", DsCFOPSaida,
                                   &SpeedButton2, "SpeedButton2", &SpeedButton1, "SpeedButton1"},
                            Totais{TabResumoEntradas, &cxGrid5, "cxGrid5", DsUFEntrada, &cxGrid6, "cxGrid6", DsCFOPEntrada,
                                   &SpeedButton7, "SpeedButton7", &SpeedButton8, "SpeedButton8"}}) {
        *t.bUf = botaoExportar(t.aba, t.nomeBUf, 4);
        *t.uf = grade(t.aba, t.nomeUf, t.dsUf);
        (*t.uf)->setBounds(4, 28, 780, 180);
        totaisColunas(*t.uf, "UF", "UF");
        *t.bCfop = botaoExportar(t.aba, t.nomeBCfop, 214);
        *t.cfop = grade(t.aba, t.nomeCfop, t.dsCfop);
        (*t.cfop)->setBounds(4, 238, 780, 200);
        totaisColunas(*t.cfop, "CFOP", "CFOP");
        exportaAoClicar(*t.bUf, *t.uf);
        exportaAoClicar(*t.bCfop, *t.cfop);
        // The two grids share the tab's height, so that a month's states show without scrolling.
        aoRedimensionar(t.aba, [aba = t.aba, gUf = *t.uf, bCfop = *t.bCfop, gCfop = *t.cfop] {
            const int largura = std::max(100, aba->width() - 8);
            const int livre = std::max(120, aba->height() - 28 - 28 - 8);
            const int metade = livre / 2;
            gUf->setBounds(4, 28, largura, metade);
            bCfop->setBounds(4, 28 + metade + 4, 70, 22);
            gCfop->setBounds(4, 28 + metade + 28, largura, livre - metade);
        });
    }

    // Portaria CAT 66 comparison, both sides.
    struct Cat {
        TabSheet* aba;
        Label** rotulo;
        const char* nomeRotulo;
        DBGrid** comparacao;
        const char* nomeComparacao;
        DataSource* dsComparacao;
        DBGrid** ajustes;
        const char* nomeAjustes;
        DataSource* dsAjustes;
        SpeedButton** bComparacao;
        const char* nomeBComparacao;
        SpeedButton** bAjustes;
        const char* nomeBAjustes;
        bool exportaSempre;
    };
    for (const Cat& k : {Cat{TabPortariaCATSaidas, &Lbl_DebitoProcessamentoCAT, "Lbl_DebitoProcessamentoCAT",
                             &Grd_DebitoPortariaCAT, "Grd_DebitoPortariaCAT", DsDebitoPortariaCAT,
                             &Grd_DebitoPortariaC197D197, "Grd_DebitoPortariaC197D197", DsDebitoPortariaC197D197,
                             &SpeedButton15, "SpeedButton15", &SpeedButton9, "SpeedButton9", true},
                         Cat{TabPortariaCATEntradas, &Lbl_CreditoProcessamentoCAT, "Lbl_CreditoProcessamentoCAT",
                             &Grd_CreditoPortariaCAT, "Grd_CreditoPortariaCAT", DsCreditoPortariaCAT,
                             &Grd_CreditoPortariaC197D197, "Grd_CreditoPortariaC197D197", DsCreditoPortariaC197D197,
                             &SpeedButton11, "SpeedButton11", &SpeedButton13, "SpeedButton13", false}}) {
        *k.rotulo = rotulo(k.aba, k.nomeRotulo, "Processando Portaria CAT88/2018! Por favor, aguarde!", 80, 8, 400);
        (*k.rotulo)->setVisible(false);
        *k.bComparacao = botaoExportar(k.aba, k.nomeBComparacao, 4);
        *k.comparacao = grade(k.aba, k.nomeComparacao, k.dsComparacao);
        (*k.comparacao)->setBounds(4, 28, 780, 220);
        *k.bAjustes = botaoExportar(k.aba, k.nomeBAjustes, 254);
        *k.ajustes = grade(k.aba, k.nomeAjustes, k.dsAjustes);
        (*k.ajustes)->setBounds(4, 278, 780, 160);
        exportaAoClicar(*k.bComparacao, *k.comparacao, k.exportaSempre);
        exportaAoClicar(*k.bAjustes, *k.ajustes);
    }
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
    pgDebitos->onChange = [this] {
        if (pgDebitos->activePage() == TabPortariaCATSaidas) AbrePortariaCAT66("S");
    };
    PageControlEntradas->onChange = [this] {
        if (PageControlEntradas->activePage() == TabPortariaCATEntradas) AbrePortariaCAT66("E");
    };

    // --- "Apuração Parcial" (the partial assessments come with their window) ---
    B_IncluiApuracaoParcial = new SpeedButton(TabApuracaoParcial, "B_IncluiApuracaoParcial", "&Adiciona");
    B_IncluiApuracaoParcial->setBounds(4, 4, 80, 24);
    B_ModificaApuracaoParcial = new SpeedButton(TabApuracaoParcial, "B_ModificaApuracaoParcial", "&Modifica");
    B_ModificaApuracaoParcial->setBounds(88, 4, 80, 24);
    B_ExcluiApuracaoParcial = new SpeedButton(TabApuracaoParcial, "B_ExcluiApuracaoParcial", "&Exclui");
    B_ExcluiApuracaoParcial->setBounds(172, 4, 80, 24);

    // --- "Fechamento" ---
    QWidget* fch = TabSheet4;
    btnApurar = new SpeedButton(fch, "btnApurar", "&Apurar");
    btnApurar->setBounds(4, 4, 80, 24);
    btnImprimirApuracao = new SpeedButton(fch, "btnImprimirApuracao", "&Imprimir");
    btnImprimirApuracao->setBounds(88, 4, 80, 24);
    rotulo(fch, "lblUltimaApuracao", "Última apuração", 176, 8, 100);
    bound<DBEdit>(fch, "DBTextUsuarioApuracao", ds, "USUARIO_APURACAO", 280, 4, 100)->setReadOnly(true);
    bound<DBEdit>(fch, "DBTextDataApuracao", ds, "DATA_APURACAO", 384, 4, 120)->setReadOnly(true);
    pnlPeriodoInconsistencia = new Panel(fch, "pnlPeriodoInconsistencia");
    pnlPeriodoInconsistencia->setCaption("Periodo com Inconsistências");
    pnlPeriodoInconsistencia->setBounds(510, 4, 180, 24);
    pnlPeriodoInconsistencia->setVisible(false);
    btnVisualizarDocInconsistencias = new SpeedButton(fch, "btnVisualizarDocInconsistencias", "...");
    btnVisualizarDocInconsistencias->setHint("Clique para Visualizar os Documentos Inconsistentes");
    btnVisualizarDocInconsistencias->setBounds(694, 4, 24, 24);
    btnVisualizarDocInconsistencias->setVisible(false);
    auto* gbFechamento = new GroupBox(fch, "GroupBoxFechamento", "Fechamento");
    gbFechamento->setBounds(4, 32, 380, 44);
    rotulo(gbFechamento, "lblUsuarioFechamento", "Usuário", 8, 20, 50);
    bound<DBEdit>(gbFechamento, "DBTextUsuarioFechamento", ds, "USUARIO_FECHAMENTO", 60, 16, 100)->setReadOnly(true);
    rotulo(gbFechamento, "lblDataFechamento", "Data", 166, 20, 30);
    bound<DBEdit>(gbFechamento, "DBTextDataFechamento", ds, "DATA_FECHAMENTO", 198, 16, 100)->setReadOnly(true);
    btnReabrir = new Button(gbFechamento, "btnReabrir", "Fechar");
    btnReabrir->setBounds(302, 14, 70, 24);

    Panel12 = new Panel(fch, "Panel12");
    Panel12->setBounds(4, 80, 780, 400);
    auto* gbResultado = new GroupBox(Panel12, "GroupBoxResultado", "Resultado da Apuração");
    gbResultado->setBounds(0, 0, 780, 400);
    struct Linha {
        const char* titulo;
        const char* icms;
        const char* ipi;
    };
    const Linha linhas[] = {
        {"Por Saídas com Débito de Imposto", "VALOR_IMPOSTO_ICMS_DEBITO", "VALOR_IMPOSTO_IPI_DEBITO"},
        {"Outros Débitos", "OUTROS_DEBITOS_ICMS", "OUTROS_DEBITOS_IPI"},
        {"Estorno de Créditos", "ESTORNOS_CREDITO_ICMS", "ESTORNOS_CREDITO_IPI"},
        {"Total Débito do Imposto", "TOTAL_DEBITO_IMPOSTO_ICMS", "TOTAL_DEBITO_IMPOSTO_IPI"},
        {"Por Entradas com  Crédito de Imposto", "VALOR_IMPOSTO_ICMS_CREDITO", "VALOR_IMPOSTO_IPI_CREDITO"},
        {"Outros Créditos", "OUTROS_CREDITO_ICMS", "OUTROS_CREDITO_IPI"},
        {"Estorno de Débitos", "ESTORNOS_DEBITO_ICMS", "ESTORNOS_DEBITO_IPI"},
        {"Subtotal", "SUBTOTAL_ICMS", "SUBTOTAL_IPI"},
        {"Saldo Credor do Período Anterior", "SALDO_CREDOR_ICMS", "SALDO_CREDOR_IPI"},
        {"Devolução de Notas de Saída", "DEVOLUCAO_ICMS", "DEVOLUCAO_IPI"},
        {"Total Crédito do Imposto", "TOTAL_CREDITO_IMPOSTO_ICMS", "TOTAL_CREDITO_IMPOSTO_IPI"},
        {"Deduções", "DEDUCAO_ICMS", "DEDUCAO_IPI"},
        {"Saldo Devedor", "SALDO_DEVEDOR_ICMS", "SALDO_DEVEDOR_IPI"},
        {"Imposto a Recolher", "IMPOSTO_RECOLHER_ICMS", "IMPOSTO_RECOLHER_IPI"},
        {"Saldo Credor a Transportar para o Período Seguinte", "SALDOCR_TRANS_SEGUINTE_ICMS", "SALDOCR_TRANS_SEGUINTE_IPI"},
        {"Valores recolhidos ou a recolher extra-apuração", "DEBITOS_EXTRA_APURACAO", nullptr},
    };
    rotulo(gbResultado, "lblIcms", "ICMS", 330, 14, 100);
    rotulo(gbResultado, "lblIpi", "IPI", 450, 14, 100);
    int y = 30;
    for (const auto& l : linhas) {
        rotulo(gbResultado, (std::string("lbl") + l.icms).c_str(), l.titulo, 8, y + 3, 310);
        bound<DBEdit>(gbResultado, (std::string("edt") + l.icms).c_str(), DsResumo, l.icms, 330, y, 110)->setReadOnly(true);
        if (l.ipi)
            bound<DBEdit>(gbResultado, (std::string("edt") + l.ipi).c_str(), DsResumo, l.ipi, 450, y, 110)->setReadOnly(true);
        y += 22;
    }
    rotulo(gbResultado, "lblCodigoObrigacao", "Código Obrigação", 8, y + 3);
    rcbCodigoObrigacaoIcms = bound<DBLookupComboBox>(gbResultado, "rcbCodigoObrigacaoIcms", ds, "ID_TABELA_OBRIGACAO_ICMS",
                                                     130, y, 310);
    rcbCodigoObrigacaoIcms->setListSource(DsTabelaObrigacaoIcms);
    rcbCodigoObrigacaoIcms->setFields("ID_TABELA_OBRIGACAO_ICMS", "DESCRICAO_OBRIGACAO");
    y += 24;
    rotulo(gbResultado, "lblCodigoReceita", "Código Receita", 8, y + 3);
    dbeCodigoReceita = bound<DBEdit>(gbResultado, "dbeCodigoReceita", ds, "CODIGO_RECEITA_EFD", 130, y, 120);
    rotulo(gbResultado, "lblDataVencimento", "Data Vencimento", 260, y + 3, 100);
    ddeDataVencimentoIcms = bound<DBDateEdit>(gbResultado, "ddeDataVencimentoIcms", ds, "DATA_VENCIMENTO_RECOLHER", 360, y, 100);
    gbResultado->resize(780, y + 30);
    Panel12->resize(780, y + 30);

    cxPageControl1 = new PageControl(fch, "cxPageControl1");
    cxPageControl1->setBounds(4, y + 114, 780, 260);
    // The lower panel takes the rest of the tab and never runs past its bottom.
    aoRedimensionar(fch, [fch, pc = cxPageControl1, topo = y + 114] {
        pc->setBounds(4, topo, std::max(100, fch->width() - 8), std::max(80, fch->height() - topo - 4));
    });
    TabICMSST = new TabSheet(cxPageControl1, "TabICMSST", "ICMS ST");
    TabDIFAL = new TabSheet(cxPageControl1, "TabDIFAL", "DIFAL");
    TabFCP = new TabSheet(cxPageControl1, "TabFCP", "FCP");
    TabFUNDERSUL = new TabSheet(cxPageControl1, "TabFUNDERSUL", "FUNDERSUL");
    TabFUNDEINFRA = new TabSheet(cxPageControl1, "TabFUNDEINFRA", "FUNDEINFRA");
    Panel23 = new Panel(TabICMSST, "Panel23");
    Panel23->setAlign(Align::Client);
    Panel179 = new Panel(TabDIFAL, "Panel179");
    Panel179->setAlign(Align::Client);
    pnlFCP = new Panel(TabFCP, "pnlFCP");
    pnlFCP->setAlign(Align::Client);
    Panel263 = new Panel(TabFUNDERSUL, "Panel263");
    Panel263->setAlign(Align::Client);
    // A state's full line, as the own-operations result reads it.
    auto colunasEstado = [](DBGrid* g, const char* pre, const char* sufixo) {
        const std::string s = sufixo;
        struct C {
            std::string campo, titulo;
        };
        g->addColumn(std::string(pre) + "UF", "UF", "UF", 40);
        for (const C& c : {C{"VALOR_IMPOSTO_" + s + "_DEBITO", "Débitos"}, C{"OUTROS_DEBITOS_" + s, "Outros Débitos"},
                           C{"ESTORNOS_CREDITO_" + s, "Estorno de Créditos"}, C{"TOTAL_DEBITO_IMPOSTO_" + s, "Total Débito"},
                           C{"VALOR_IMPOSTO_" + s + "_CREDITO", "Créditos"}, C{"OUTROS_CREDITO_" + s, "Outros Créditos"},
                           C{"ESTORNOS_DEBITO_" + s, "Estorno de Débitos"}, C{"SUBTOTAL_" + s, "Subtotal"},
                           C{"SALDO_CREDOR_" + s, "Saldo Credor do Período Anterior"},
                           C{"DEVOLUCAO_" + s, "Devolução"},
                           C{"TOTAL_CREDITO_IMPOSTO_" + s, "Total Crédito"}, C{"DEDUCAO_" + s, "Deduções"},
                           C{"SALDO_DEVEDOR_" + s, "Saldo Devedor"}, C{"IMPOSTO_RECOLHER_" + s, "Imposto a Recolher"},
                           C{"SALDOCR_TRANS_SEGUINTE_" + s, "Saldo Credor a Transportar"}})
            g->addColumn(pre + c.campo, c.titulo, c.campo, 90)->setDisplayFormat("#,0.00");
    };
    // The payment of a state below its grid: obligation (items "(code) - description", values
    // the ids), revenue code and due date of the current state.
    struct Pagamento {
        DBComboBox* obrigacao;
        DBEdit* receita;
        DBDateEdit* vencimento;
    };
    auto pagamento = [](QWidget* painel, DataSource* ds, const char* obrigacao, const char* receita,
                        const char* vencimento, const char* campoVencimento) {
        Pagamento p;
        rotulo(painel, (std::string("lbl") + obrigacao).c_str(), "Código Obrigação", 4, 180);
        p.obrigacao = bound<DBComboBox>(painel, obrigacao, ds, "ID_TABELA_OBRIGACAO_ICMS", 4, 196, 300);
        rotulo(painel, (std::string("lbl") + receita).c_str(), "Código Receita", 310, 180);
        p.receita = bound<DBEdit>(painel, receita, ds, "CODIGO_RECEITA_EFD", 310, 196, 120);
        rotulo(painel, (std::string("lbl") + vencimento).c_str(), "Data Vencimento", 436, 180);
        p.vencimento = bound<DBDateEdit>(painel, vencimento, ds, campoVencimento, 436, 196, 100);
        return p;
    };
    dcgICMSST = grade(Panel23, "dcgICMSST", DsResumoIcmsST);
    dcgICMSST->setBounds(0, 0, 776, 170);
    colunasEstado(dcgICMSST, "dcgICMSST", "ICMS");
    {
        const Pagamento p = pagamento(Panel23, DsResumoIcmsST, "rcbCodigoObrigacaoSt", "dbeCodigoReceitaSt",
                                      "ddeDataVencimentoST", "DATA_VENCIMENTO_RECOLHER");
        rcbCodigoObrigacaoSt = p.obrigacao;
        dbeCodigoReceitaSt = p.receita;
        ddeDataVencimentoST = p.vencimento;
    }
    DBCtrlGrid1 = grade(Panel179, "DBCtrlGrid1", DsResumoDIFAL);
    DBCtrlGrid1->setBounds(0, 0, 776, 170);
    colunasEstado(DBCtrlGrid1, "DBCtrlGrid1", "DIFAL");
    {
        const Pagamento p = pagamento(Panel179, DsResumoDIFAL, "cmbCodigoObrigadoDIFAL", "edtCodigoReceitaDIFAL",
                                      "edtDataVencimentoDIFAL", "DATA_VENCIMENTO_RECOLHER");
        cmbCodigoObrigadoDIFAL = p.obrigacao;
        edtCodigoReceitaDIFAL = p.receita;
        edtDataVencimentoDIFAL = p.vencimento;
    }
    grdFCP = grade(pnlFCP, "grdFCP", DsResumoFCP);
    grdFCP->setBounds(0, 0, 776, 170);
    colunasEstado(grdFCP, "grdFCP", "DIFAL");
    {
        const Pagamento p = pagamento(pnlFCP, DsResumoFCP, "cmbCodigoObrigadoFCP", "edtCodigoReceitaFCP",
                                      "edtDataVencimentoFCP", "DATA_VENCIMENTO_RECOLHER");
        cmbCodigoObrigadoFCP = p.obrigacao;
        edtCodigoReceitaFCP = p.receita;
        edtDataVencimentoFCP = p.vencimento;
    }
    DBCtrlGrid2 = grade(Panel263, "DBCtrlGrid2", DsResumoFundersul);
    DBCtrlGrid2->setBounds(0, 0, 776, 170);
    DBCtrlGrid2->addColumn("DBCtrlGrid2VALOR", "Imposto a Recolher", "VALOR", 120)->setDisplayFormat("#,0.00");
    DBCtrlGrid2->addColumn("DBCtrlGrid2DATA_VENCIMENTO", "Data Vencimento", "DATA_VENCIMENTO", 120);
    {
        // FUNDERSUL: the parameters' obligation and revenue code, shown only; the line's due date.
        const Pagamento p = pagamento(Panel263, DsResumoFundersul, "RxDBComboBox1", "DBEdit1", "DBDateEdit1",
                                      "DATA_VENCIMENTO");
        RxDBComboBox1 = p.obrigacao;
        DBEdit1 = p.receita;
        DBDateEdit1 = p.vencimento;
        RxDBComboBox1->setEnabled(false);
        DBEdit1->setReadOnly(true);
        DBEdit1->setEnabled(false);
    }
    grdFundeinfra = grade(TabFUNDEINFRA, "grdFundeinfra", DsResumoFundeinfra);
    grdFundeinfra->setBounds(0, 0, 776, 170);
    grdFundeinfra->addColumn("grdFundeinfraVALOR", "Imposto a Recolher", "VALOR", 120)->setDisplayFormat("#,0.00");
    grdFundeinfra->addColumn("grdFundeinfraDATA_VENCIMENTO", "Data Vencimento", "DATA_VENCIMENTO", 120);
    rotulo(TabFUNDEINFRA, "lblDataVencimentoFundeinfra", "Data Vencimento", 4, 180);
    DBDateEditFundeinfra = bound<DBDateEdit>(TabFUNDEINFRA, "DBDateEditFundeinfra", DsResumoFundeinfra, "DATA_VENCIMENTO", 4, 196, 100);
    DBDateEdit1->onExit = [this] { DBDateEdit1Exit(); };
    DBDateEditFundeinfra->onExit = [this] { DBDateEditFundeinfraExit(); };
    TabSheet4->onShow = [this] { TabSheet4Show(); };
    b_entidade->onClick = [this] { b_entidadeClick(); };
    BTN_Informacao->onClick = [this] {
        auto* f = Form::create<TF_ApuracaoIcmsIPIDetalheBlocoK>(this);
        f->showModal();
        f->free();
    };
    SpB_HistoricoDevolucaoSaida->onClick = [this] { SpB_HistoricoDevolucaoSaidaClick(); };
    edtEscritorioContabilidade->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) b_entidade->click();
    };
    DBEdt_HistoricoDevolucaoSaida->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) SpB_HistoricoDevolucaoSaida->click();
    };

    // Buttons whose routines come with the calculation, closing, partials and generators.
    for (QWidget* w : std::initializer_list<QWidget*>{btnApurar, btnImprimirApuracao, btnReabrir})
        w->setEnabled(false);
    prepara(Q_DiferencialAliquota, "Q_DiferencialAliquota", assessmentSql().text("apuracao/diferencial_aliquota").c_str());
    btnApurar->onClick = [this] { btnApurarClick(); };

    // Summaries: parameters from the edited row; payment data written before each post.
    auto id = [this]() -> double { return linha().fieldByName("ID_APURACAO_ICMS").asFloat(); };
    Q_ResumoIcmsST.beforeOpen = [id](Query& q) { q.paramByName("p_id_apuracao_icms").setAsFloat(id()); };
    Q_ResumoDIFAL.beforeOpen = [id](Query& q) { q.paramByName("p_id_apuracao_icms").setAsFloat(id()); };
    Q_ResumoFCP.beforeOpen = [id](Query& q) { q.paramByName("p_id_apuracao_icms").setAsFloat(id()); };
    Q_ResumoFundersul.beforeOpen = [id](Query& q) { q.paramByName("id_apuracao_icms").setAsFloat(id()); };
    Q_ResumoIcmsST.beforePost = [this](Query& q) { Q_ResumoEstadoBeforePost(q, "ST", "ID_APURACAO_ICMS_ST"); };
    Q_ResumoDIFAL.beforePost = [this](Query& q) { Q_ResumoEstadoBeforePost(q, "DIFAL", "ID_APURACAO_DIFAL"); };
    Q_ResumoFCP.beforePost = [this](Query& q) { Q_ResumoEstadoBeforePost(q, "DIFAL", "ID_APURACAO_DIFAL"); };
    Q_ResumoFundersul.afterPost = [](Query& q) {
        q.applyUpdates();
        q.commitUpdates();
    };
    for (Query* q : {&QryResumo, &Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul, &Q_ResumoFundeinfra,
                     &Q_CFOP_SAIDA, &Q_UF_SAIDA, &Q_CFOP_ENTRADA, &Q_UF_ENTRADA})
        q->afterOpen = [](Query& d) { formataValores(d); };
    CriaAbaArquivos();  // files, generation, closing and reports (f_apuracao_arquivos.cpp)
    assessment::CriaDetalhesAjustes(*this);  // the adjustment lines of each figure
    assessment::CriaNotasApuracao(*this);    // the document lists and their item codes
    CriaAbaApuracaoParcial();  // partial assessments (f_apuracao_parcial_lista.cpp)
    largurasDosTitulos(this);
    setClientSize(800, 640);
}

TF_ApuracaoIcmsIPIDetalhe::~TF_ApuracaoIcmsIPIDetalhe() {
    if (F_ApuracaoIcmsIPIDetalhe == this) F_ApuracaoIcmsIPIDetalhe = nullptr;
}

Query& TF_ApuracaoIcmsIPIDetalhe::linha() { return *Lista->MainTable; }

bool TF_ApuracaoIcmsIPIDetalhe::emEdicao() { return editando(linha()); }

void TF_ApuracaoIcmsIPIDetalhe::FormCreate() {
    TF_DetailGrid5::FormCreate();
    F_ApuracaoIcmsIPIDetalhe = this;
    FirstTabField = dtpDataInicial;
    vAtualizaCreditoPresumidoManual = false;
}

bool TF_ApuracaoIcmsIPIDetalhe::ApuracaoFechada(double idApuracao) {
    return !assessment::PeriodoFechadoNoBanco(linha().connection(), static_cast<std::int64_t>(idApuracao));
}

std::string TF_ApuracaoIcmsIPIDetalhe::ReabrirOuFechar() {
    return linha().fieldByName("DATA_FECHAMENTO").isNull() ? "Fechar" : "Reabrir";
}

bool TF_ApuracaoIcmsIPIDetalhe::GeraRegistroPortariaCAT66(int codigoEmpresa) {
    platform::db::Params p;
    p.set("empresa", codigoEmpresa);
    return linha()
               .connection()
               .selectValue("SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa"
                            " AND (NVL(GERA_REGISTRO_C197_PCAT66, 0) = 1 OR NVL(GERA_REGISTRO_D197_PCAT66, 0) = 1)",
                            p)
               .asInt64() > 0;
}

bool TF_ApuracaoIcmsIPIDetalhe::GeraContribuicaoFundeinfra() {
    platform::db::Params p;
    p.set("empresa", linha().fieldByName("CODIGO_EMPRESA").asInt64());
    return linha()
               .connection()
               .selectValue("SELECT NVL(MAX(NVL(GERAR_CONTRIBUICAO_FUNDEINFRA, 0)), 0) FROM OBRIX_VEN.PARAMETROS"
                            " WHERE CODIGO_EMPRESA = :empresa",
                            p)
               .asInt64() == 1;
}

void TF_ApuracaoIcmsIPIDetalhe::FormShow() {
    TF_DetailGrid5::FormShow();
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
    (void)uf;  // the DIME and DMA tabs come with the generators' page
    const bool aberta = ApuracaoFechada(linha().fieldByName("ID_APURACAO_ICMS").asFloat());
    chkRegistro1400->setEnabled(aberta);
    rdgRegistro1100->setEnabled(aberta);
    chkConsideracao1105_1110->setEnabled(aberta);
    CK_GeraRegistro_c197->setEnabled(chkConsideracao1105_1110->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{CK_SaidaCreditoRegistro_e110, CK_SaidaRegistro_e111,
                                                      CK_DevolucaoSaidaDebito_e110, CK_DevolucaoSaidaCredito_e110,
                                                      CK_DevolucaoSaida_e111})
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

void TF_ApuracaoIcmsIPIDetalhe::CarregaTela() {
    Query& r = linha();
    const auto inicio = dtpDataInicial->date();
    if (inicio && emEdicao()) {
        const DateTime primeiro = assessment::PrimeiroDiaDoMes(*inicio);
        if (primeiro != *inicio) r.fieldByName("DATA_INICIAL").setValue(Variant(primeiro));
    }
    Q_EFDClassificacaoEstabelecimento.close();
    Q_EFDClassificacaoEstabelecimento.open();

    Query& emp = Lista->QryEmpresa;
    Variant vigencia = emp.active() && !emp.isEmpty() ? emp.fieldByName("DATA_VIGENCIA_BLOCO_K").value() : Variant();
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
    const Variant di = dtpDataInicial->date() ? Variant(*dtpDataInicial->date()) : r.fieldByName("DATA_INICIAL").value();
    const Variant df = dtpDataFinal->date() ? Variant(*dtpDataFinal->date()) : r.fieldByName("DATA_FINAL").value();
    for (Query* q : {&Q_CFOP_SAIDA, &Q_UF_SAIDA, &Q_CFOP_ENTRADA, &Q_UF_ENTRADA}) {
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
    Q_ResumoFundeinfra.paramByName("id_apuracao_icms").setAsFloat(r.fieldByName("ID_APURACAO_ICMS").asFloat());
    Q_ResumoFundeinfra.paramByName("codigo_empresa").setAsInteger(empresa.asInt64());
    Q_ResumoFundeinfra.paramByName("data_inicial").setAsDateTime(di.asDateTime());
    Q_ResumoFundeinfra.paramByName("data_final").setAsDateTime(df.asDateTime());
    Q_ResumoFundeinfra.open();
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul})
        if (!q->isEmpty()) q->edit();
    Q_TabelaObrigacaoIcms.close();
    Q_TabelaObrigacaoIcms.open();
    for (DBComboBox* combo : {rcbCodigoObrigacaoSt, cmbCodigoObrigadoDIFAL, cmbCodigoObrigadoFCP, RxDBComboBox1})
        AtualizaListTabelaObrigacao(combo);

    if (r.fieldByName("ID_APURACAO_ICMS").asFloat() != 0) {
        const bool aberta = ApuracaoFechada(r.fieldByName("ID_APURACAO_ICMS").asFloat());
        btnReabrir->setCaption(ReabrirOuFechar());
        btnApurar->setEnabled(aberta);
        HabilitaApuracaoParcial(aberta);
        QryResumo.close();
        const bool inserindo = r.state() == DataSetState::Insert;
        QryResumo.paramByName("DATA_INICIAL").setAsDateTime(di.asDateTime());
        QryResumo.paramByName("DATA_FINAL").setAsDateTime(df.asDateTime());
        QryResumo.paramByName("CODIGO_EMPRESA").setAsInteger(inserindo ? 0 : empresa.asInt64());
        QryResumo.paramByName("ID_APURACAO").setAsInteger(inserindo ? 0 : r.fieldByName("ID_APURACAO_ICMS").asInt64());
        QryResumo.open();
        AbreApuracaoParcial();
        Panel12->setEnabled(!QryResumo.isEmpty());
        Panel23->setEnabled(!Q_ResumoIcmsST.isEmpty());
        Panel179->setEnabled(!Q_ResumoDIFAL.isEmpty());
        pnlFCP->setEnabled(!Q_ResumoFCP.isEmpty());
        const bool aberto = !FechadaNaLinha(r);
        if (Panel12->isEnabled())
            AtivaDesativaCampos("ICMS", QryResumo.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat() > 0 && aberto);
        if (Panel23->isEnabled())
            AtivaDesativaCampos("ST", Q_ResumoIcmsST.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat() > 0 && aberto);
        if (Panel179->isEnabled())
            AtivaDesativaCampos("DIFAL", Q_ResumoDIFAL.fieldByName("IMPOSTO_RECOLHER_DIFAL").asFloat() > 0 && aberto);
        if (pnlFCP->isEnabled())
            AtivaDesativaCampos("FCP", Q_ResumoFCP.fieldByName("IMPOSTO_RECOLHER_DIFAL").asFloat() > 0 && aberto);
        AtivaDesativaCampos("PARAMETROS", btnReabrir->caption() == "Fechar");
        application().processMessages();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::AtivaDesativaCampos(std::string Tipo, bool ativa) {
    for (auto& ch : Tipo) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    QColor cor = colors::scrollBar;
    if (ativa) {
        const bool imposto = Tipo == "ST" || Tipo == "ICMS" || Tipo == "DIFAL" || Tipo == "FCP" || Tipo == "FUNDERSUL";
        cor = imposto ? colors::black : colors::window;
        const QColor texto = !FechadaNaLinha(linha()) ? colors::black : cor;
        for (QWidget* w : std::initializer_list<QWidget*>{
                 rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms, rcbCodigoObrigacaoSt, dbeCodigoReceitaSt,
                 ddeDataVencimentoST, cmbCodigoObrigadoDIFAL, edtCodigoReceitaDIFAL, edtDataVencimentoDIFAL,
                 cmbCodigoObrigadoFCP, edtCodigoReceitaFCP, edtDataVencimentoFCP, DBDateEdit1}) {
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
    const bool aberta = ApuracaoFechada(linha().fieldByName("ID_APURACAO_ICMS").asFloat());
    for (QWidget* w : std::initializer_list<QWidget*>{Panel12, Panel23, Panel179, pnlFCP}) w->setEnabled(aberta);
    Panel263->setEnabled(true);
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaListTabelaObrigacao(DBComboBox* comBo) {
    // Filled once per combo: items "(code) - description", values the ids.
    if (comBo->count() > 0) return;
    std::vector<std::string> textos, valores;
    if (!Q_TabelaObrigacaoIcms.active()) Q_TabelaObrigacaoIcms.open();
    for (Q_TabelaObrigacaoIcms.first(); !Q_TabelaObrigacaoIcms.eof(); Q_TabelaObrigacaoIcms.next()) {
        textos.push_back(Q_TabelaObrigacaoIcms.fieldByName("DESCRICAO_OBRIGACAO").asString());
        valores.push_back(Q_TabelaObrigacaoIcms.fieldByName("ID_TABELA_OBRIGACAO_ICMS").asString());
    }
    comBo->setItems(textos, valores);
}

void TF_ApuracaoIcmsIPIDetalhe::dtpDataInicialEnter() { OldDataInicial = linha().fieldByName("DATA_INICIAL").asString(); }

void TF_ApuracaoIcmsIPIDetalhe::dtpDataInicialExit() {
    OldDataInicial = linha().fieldByName("DATA_INICIAL").asString();
    const auto d = dtpDataInicial->date();
    if (!d) return;
    const DateTime ultimo = assessment::UltimoDiaDoMes(*d);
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
    const bool industrial = rgpAtividade->itemIndex() == 0 && linha().active() &&
                            linha().fieldByName("VERSAO_EFD").asString() == "014";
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
    const bool pedido = CK_DevolucaoSaidaDebito_e110->isChecked() && CK_DevolucaoSaidaCredito_e110->isChecked();
    if (!pedido && emEdicao() && !RetiraBrancos(linha().fieldByName("ID_HISTORICO_ICMS").asString()).empty()) {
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
}  // namespace

void TF_ApuracaoIcmsIPIDetalhe::b_entidadeClick() {
    if (edtEscritorioContabilidade->isEnabled() && edtEscritorioContabilidade->isVisible())
        edtEscritorioContabilidade->setFocus();
    Variant v = pesquisa5().Open(
        "SELECT id_entidade \"ID Entidade\", codigo_entidade \"Código Entidade\", nome \"Razão Social\","
        " fantasia \"Nome Fantasia\" FROM obrix_ven.entidade",
        1, 3, 3, pgWordSearch);
    if (v.isNull() || !linha().active()) return;
    if (!emEdicao()) linha().edit();
    linha().fieldByName("ID_ENTIDADE_ESCRITORIO").setValue(v);
    platform::db::Params pr;
    pr.set("ID_ENTIDADE", Variant(v.asInt64()));
    Variant nome =
        linha().connection().selectValue("SELECT nome FROM obrix_ven.entidade WHERE id_entidade = :ID_ENTIDADE", pr);
    if (auto* f = linha().findField("NOME")) f->setValue(nome);
}

void TF_ApuracaoIcmsIPIDetalhe::SpB_HistoricoDevolucaoSaidaClick() {
    if (DBEdt_HistoricoDevolucaoSaida->isEnabled() && DBEdt_HistoricoDevolucaoSaida->isVisible())
        DBEdt_HistoricoDevolucaoSaida->setFocus();
    Variant v = pesquisa5().Open(
        "SELECT ID_HISTORICO_ICMS \"Código Histórico\", DESCRICAO \"Descrição\", CODIGO_SUBITEM \"Código SubItem\","
        " DECODE(TIPO, 'E', 'Dedução', 'D', 'Débito', 'Crédito') \"Tipo\", DECODE(ESTORNO, 1, 'Sim', 'Não') \"Estorno\","
        " DESCRICAO_FUNDAMENTACAO_LEGAL \"Fundamentação Legal\" FROM OBRIX_FIS.HISTORICO_ICMS"
        " WHERE ESTORNO = 0 AND TIPO = 'D' ORDER BY DESCRICAO",
        1, 2, 1, pgWordSearch);
    if (v.isNull() || !linha().active()) return;
    if (!emEdicao()) linha().edit();
    linha().fieldByName("ID_HISTORICO_ICMS").setValue(v);
    DBEdt_HistoricoDevolucaoSaidaExit();
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoEstadoBeforePost(Query& q, const std::string& tipo, const char* chave) {
    assessment::GravaPagamentoEstado(q.connection(), tipo, q.fieldByName(chave).asInt64(),
                                     q.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value(),
                                     q.fieldByName("CODIGO_RECEITA_EFD").value(),
                                     q.fieldByName("DATA_VENCIMENTO_RECOLHER").value());
}

void TF_ApuracaoIcmsIPIDetalhe::GravaResumoIcmsSTPendente() {
    if (Q_ResumoIcmsST.active() && editando(Q_ResumoIcmsST)) {
        Q_ResumoIcmsST.post();
        Q_ResumoIcmsST.commitUpdates();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::DBDateEdit1Exit() {
    if (ReabrirOuFechar() != "Fechar" || !editando(Q_ResumoFundersul)) return;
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
    assessment::GravaVencimentoFundeinfra(linha().connection(), linha().fieldByName("ID_APURACAO_ICMS").asInt64(),
                                          linha().fieldByName("CODIGO_EMPRESA").asInt64(),
                                          linha().fieldByName("DATA_FINAL").asDateTime(),
                                          Q_ResumoFundeinfra.fieldByName("DATA_VENCIMENTO").value(),
                                          novo ? Variant(*novo) : Variant());
    if (editando(Q_ResumoFundeinfra)) Q_ResumoFundeinfra.cancel();
    Q_ResumoFundeinfra.close();
    Q_ResumoFundeinfra.open();
}

void TF_ApuracaoIcmsIPIDetalhe::B_NovoClick() {
    TF_DetailGrid5::B_NovoClick();
    if (linha().active() && emEdicao()) {
        linha().fieldByName("ID_ENTIDADE_ESCRITORIO").setValue(Variant());
        linha().fieldByName("ATIVIDADE_PREPONDERANTE").setValue(Variant());
        const DateTime hoje = DataServidor();
        linha().fieldByName("DATA_INICIAL").setValue(Variant(assessment::PrimeiroDiaDoMes(hoje)));
        linha().fieldByName("DATA_FINAL").setValue(Variant(assessment::UltimoDiaDoMes(hoje)));
    }
    rgpAtividade->setItemIndex(-1);
}

void TF_ApuracaoIcmsIPIDetalhe::B_GravaClick() { TF_DetailGrid5::B_GravaClick(); }

void TF_ApuracaoIcmsIPIDetalhe::FormClose(CloseAction& Action) {
    TF_DetailGrid5::FormClose(Action);
    if (Action == CloseAction::None) return;
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul, &Q_ResumoFundeinfra})
        if (q->active() && editando(*q)) q->cancel();
    for (Query* q : {&Qr_DebitoPortariaCAT, &Qr_CreditoPortariaCAT, &Qr_DebitoPortariaC197D197, &Qr_CreditoPortariaC197D197})
        q->close();
}

void TF_ApuracaoIcmsIPIDetalhe::AbrePortariaCAT66(const std::string& lado) {
    Query& lista = lado == "S" ? Qr_DebitoPortariaCAT : Qr_CreditoPortariaCAT;
    Query& ajustes = lado == "S" ? Qr_DebitoPortariaC197D197 : Qr_CreditoPortariaC197D197;
    Label* processando = lado == "S" ? Lbl_DebitoProcessamentoCAT : Lbl_CreditoProcessamentoCAT;
    processando->setVisible(false);
    if (!lista.active()) {
        processando->setVisible(true);
        processando->repaint();
        application().processMessages();
        lista.open();
    }
    // The document adjustments of the comparison are generated by the CAT 66 credit update;
    // until it runs the list shows what the database holds.
    if (!lista.isEmpty() && !ajustes.active()) ajustes.open();
    processando->setVisible(false);
}

