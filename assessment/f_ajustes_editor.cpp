// The editor of one adjustment line: its history, observation, value and adjustment code, and
// for an own-operations ICMS line its refunds, additional information and documents.
#include "assessment/f_ajustes_editor.h"

#include "assessment/ajustes_dados.h"
#include "assessment/f_ajustes_documentos.h"
#include "assessment/f_ajustes_lista.h"
#include "framework/pesquisaglobal5.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/params.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using assessment::TributoAjuste;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;
namespace build = platform::ui::build;

namespace {

// Runs one record action in a sub-window made for it; the window is freed on every path out.
template <class Janela, class Dono, class Acao> void NaJanela(Dono* dono, Acao acao) {
    auto* f = Form::create<Janela>(dono);
    try {
        acao(*f);
    } catch (...) {
        f->free();
        throw;
    }
    f->free();
}

void prepara(Query& q, const char* nome, const std::string& arquivo, platform::db::UpdateSql& upd,
             const std::string& pasta) {
    q.setName(nome);
    q.setDatabaseName("Data_Base");
    q.setSql(ajustesSql().text(arquivo));
    q.setCachedUpdates(true);
    upd.insertSql().setText(ajustesSql().text(pasta + "/insert"));
    upd.modifySql().setText(ajustesSql().text(pasta + "/modify"));
    upd.deleteSql().setText(ajustesSql().text(pasta + "/delete"));
    q.setUpdateObject(&upd);
}

} // namespace

TF_ApuracaoICMSInserirCadHistorico::TF_ApuracaoICMSInserirCadHistorico(TF_ApuracaoICMSCadHistorico* lista,
                                                                       const std::string& Tipo,
                                                                       const std::string& Detalhe,
                                                                       std::int64_t CodigoEmpresa,
                                                                       std::int64_t IdApuracao)
    : TF_DetailGrid5(lista, "F_ApuracaoICMSInserirCadHistorico"), Lista(lista) {
    setCaption("Detalhes " + Detalhe);
    vDetalhe = Detalhe;
    vTipoApuracao = platform::text::upper(Tipo);
    vCodigoEmpresa = CodigoEmpresa;
    vIdApuracao = IdApuracao;
    const TributoAjuste tributo = lista->vTributo;
    const assessment::GrupoAjuste grupo = assessment::GrupoDoDetalhe(Detalhe);
    vTipo = grupo.tipo;
    vEstorno = grupo.estorno;
    const bool extra = grupo.extraApuracao == 1;
    if (tributo == TributoAjuste::IPI) {
        SQLHistorico = "historico/ipi";
        SQLConsulta = "consulta/ipi";
    } else {
        SQLHistorico = extra && tributo == TributoAjuste::ICMS ? "historico/icms_extra" : "historico/icms";
        const bool temFrase = Detalhe.find("Dedu") != std::string::npos || grupo.tipo != "E";
        SQLConsulta = !temFrase ? std::string() : extra ? "consulta/icms_extra" : "consulta/icms";
    }
    DataSource* ds = lista->DS_MainTable;

    OBX_CREATE(pnlLinha, Panel, this);
    pnlLinha->setAlign(Align::Top);
    pnlLinha->resize(690, 210);
    OBX_CREATE(lblCodigo, Label, pnlLinha, "Código");
    build::place(lblCodigo, {8, 8, 60}, 14);
    edt_Codigo = build::bound<DBEdit>(pnlLinha, "edt_Codigo", ds, "ID_HISTORICO", {8, 24, 70});
    OBX_CREATE(b_Historico, SpeedButton, pnlLinha, "...");
    build::place(b_Historico, {80, 24, 22});
    OBX_CREATE(txtDescricao, Label, pnlLinha, "");
    build::place(txtDescricao, {108, 27, 420}, 14);
    OBX_CREATE(lblSubItem, Label, pnlLinha, "SubItem");
    build::place(lblSubItem, {540, 8, 60}, 14);
    OBX_CREATE(txtSubItem, Label, pnlLinha, "");
    build::place(txtSubItem, {540, 27, 80}, 14);
    OBX_CREATE(lblObservacao, Label, pnlLinha, "Observação");
    build::place(lblObservacao, {8, 52, 100}, 14);
    edt_Observacao = build::bound<DBMemo>(pnlLinha, "edt_Observacao", ds, "OBSERVACAO", {8, 68, 670, 80});
    OBX_CREATE(lblValor, Label, pnlLinha, "Valor");
    build::place(lblValor, {8, 156, 60}, 14);
    edt_Valor = build::bound<DBEdit>(pnlLinha, "edt_Valor", ds, "VALOR", {8, 172, 110});
    OBX_CREATE(lblCodAjuste, Label, pnlLinha, "Código Ajuste");
    build::place(lblCodAjuste, {130, 156, 100}, 14);
    edtCodAjuste = build::bound<DBEdit>(pnlLinha, "edtCodAjuste", ds, "CODIGO_AJUSTE", {130, 172, 110});
    edtCodAjuste->setHint(
        "Código do ajuste da apuração e dedução, conforme a tabela 5.1.1 de Códigos de Ajustes da "
        "Apuração do ICMS");
    // The IPI lines have no adjustment code.
    for (QWidget* w : std::initializer_list<QWidget*>{lblCodAjuste, edtCodAjuste, txtSubItem, lblSubItem})
        w->setVisible(tributo != TributoAjuste::IPI);

    OBX_CREATE(pgcDetalhes, PageControl, this);
    pgcDetalhes->setAlign(Align::Client);
    tabRessarcimento = new TabSheet(pgcDetalhes, "tabRessarcimento", "Ressarcimento");
    tabInfoAdicional = new TabSheet(pgcDetalhes, "tabInfoAdicional", "Informações Adicionais");
    tabDocumentos = new TabSheet(pgcDetalhes, "tabDocumentos", "Documentos");

    // Refunds of the line.
    prepara(Q_Ressarcimento, "Q_Ressarcimento", "ressarcimento/select", Upd_Ressarcimento, "ressarcimento");
    DS_Ressarcimento = new DataSource(this, "DS_Ressarcimento", &Q_Ressarcimento);
    gbRessarcimento = build::group(tabRessarcimento, "gbRessarcimento", "Ressarcimento", {4, 4, 670, 330});
    B_Adiciona = build::make<SpeedButton>(gbRessarcimento, "B_Adiciona", "Inclui Ressarcimento");
    build::place(B_Adiciona, {8, 18, 140, 22});
    B_GravaRessarcimento =
        build::make<SpeedButton>(gbRessarcimento, "B_GravaRessarcimento", "Gravar Ressarcimento");
    build::place(B_GravaRessarcimento, {152, 18, 140, 22});
    B_ExcluiRessarcimento =
        build::make<SpeedButton>(gbRessarcimento, "B_ExcluiRessarcimento", "Exclui Ressarcimento");
    build::place(B_ExcluiRessarcimento, {296, 18, 140, 22});
    build::label(gbRessarcimento, "lblIE", "I.E.", {8, 46, 100});
    edtIE = build::bound<DBEdit>(gbRessarcimento, "edtIE", DS_Ressarcimento, "IE", {8, 62, 120});
    build::label(gbRessarcimento, "lblNotaFiscal", "Nota Fiscal", {134, 46, 80});
    edtNotaFiscal = build::bound<DBEdit>(gbRessarcimento, "edtNotaFiscal", DS_Ressarcimento, "NOTA_FISCAL",
                                         {134, 62, 70});
    edtNotaFiscal->setMaxLength(6);
    build::label(gbRessarcimento, "lblDataInicialR", "Data", {210, 46, 80});
    edtDataInicial = build::bound<DBDateEdit>(gbRessarcimento, "edtDataInicial", DS_Ressarcimento,
                                              "DATA_INICIAL", {210, 62, 90});
    edtDataFinal = build::bound<DBDateEdit>(gbRessarcimento, "edtDataFinal", DS_Ressarcimento, "DATA_FINAL",
                                            {304, 62, 90});
    build::label(gbRessarcimento, "lblValorR", "Valor", {400, 46, 80});
    edtValorRessarcimento = build::bound<DBEdit>(gbRessarcimento, "edtValorRessarcimento", DS_Ressarcimento,
                                                 "VALOR", {400, 62, 100});
    build::label(gbRessarcimento, "lblCodigoAutorizacao", "Código Autorização", {506, 46, 140});
    edtCodigoAutorizacao = build::bound<DBEdit>(gbRessarcimento, "edtCodigoAutorizacao", DS_Ressarcimento,
                                                "CODIGO_AUTORIZACAO", {506, 62, 140});
    grdRessarcimento = build::grid(gbRessarcimento, "grdRessarcimento", DS_Ressarcimento);
    build::place(grdRessarcimento, {8, 92, 650, 150});
    // Which subitems take a refund, and with which fields, under the refunds.
    lblNotaRessarcimento = build::label(gbRessarcimento, "lblNotaRessarcimento",
                                        assessment::NotaRessarcimento(), {8, 248, 650, 76});
    lblNotaRessarcimento->setWordWrap(true);
    lblNotaRessarcimento->QLabel::setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grdRessarcimento->addColumn("grdRessarcimentoIE", "I.E.", "IE", 120);
    grdRessarcimento->addColumn("grdRessarcimentoNOTA", "Nota Fiscal", "NOTA_FISCAL", 80);
    grdRessarcimento->addColumn("grdRessarcimentoDATA", "Data", "DATA_INICIAL", 90);
    grdRessarcimento->addColumn("grdRessarcimentoAUTORIZACAO", "Código Autorização", "CODIGO_AUTORIZACAO",
                                140);
    grdRessarcimento->addColumn("grdRessarcimentoVALOR", "Valor", "VALOR", 100)->setDisplayFormat(",0.00");
    Q_Ressarcimento.beforeOpen = [this](Query& q) {
        q.paramByName("ID_APURACAO_ICMS_ITEM").setAsInteger(ChaveLinha());
    };
    Q_Ressarcimento.afterInsert = [this](Query& q) {
        q.fieldByName("ID_RESSARCIMENTO")
            .setValue(Variant(static_cast<std::int64_t>(ProximoSequencial("OBRIX_FIS.SQ_RESSARCIMENTO"))));
        q.fieldByName("ID_APURACAO_ICMS_ITEM").setValue(Variant(ChaveLinha()));
        Query periodo;
        periodo.setDatabaseName("Data_Base");
        periodo.setSql(ajustesSql().text("linha/periodo"));
        periodo.paramByName("ID_APURACAO_ICMS")
            .setAsInteger(Lista->MainTable->fieldByName("ID_APURACAO_ICMS").asInt64());
        periodo.open();
        if (!periodo.isEmpty()) {
            q.fieldByName("DATA_INICIAL").setValue(periodo.fieldByName("DATA_INICIAL").value());
            q.fieldByName("DATA_FINAL").setValue(periodo.fieldByName("DATA_FINAL").value());
        }
    };
    Q_Ressarcimento.beforePost = [this](Query& q) {
        q.fieldByName("TIPO_TABELA").setValue(Variant(Tipo_Tabela));
    };
    Q_Ressarcimento.afterOpen = [this](Query& q) {
        if (auto* v = q.findField("VALOR")) v->setDisplayFormat(",0.00");
        CamposRessarcimento(q.isEmpty() ? std::string() : q.fieldByName("TIPO_TABELA").asString());
        B_Adiciona->setEnabled(true);
        B_ExcluiRessarcimento->setEnabled(true);
    };
    basewindows::VerificaDireitosDaLista(Q_Ressarcimento, *this);
    B_Adiciona->onClick = [this] { B_AdicionaClick(); };
    B_GravaRessarcimento->onClick = [this] { B_GravaRessarcimentoClick(); };
    B_ExcluiRessarcimento->onClick = [this] { B_ExcluiClick(); };

    // Additional information and documents: lists here, each row edited in its small editor.
    prepara(Q_Adicional, "Q_Adicional", "adicional/select", Upd_Adicional, "adicional");
    prepara(Q_Documentos, "Q_Documentos", "documentos/select", Upd_Documentos, "documentos");
    DS_Adicional = new DataSource(this, "DS_Adicional", &Q_Adicional);
    DS_Documentos = new DataSource(this, "DS_Documentos", &Q_Documentos);
    auto porLinha = [this](Query& q) { q.paramByName("ID_APURACAO_ICMS_ITEM").setAsInteger(ChaveLinha()); };
    Q_Adicional.beforeOpen = porLinha;
    Q_Documentos.beforeOpen = porLinha;
    Q_Adicional.afterInsert = [this](Query& q) {
        q.fieldByName("ID_HIST_ICMS_ADICIONAIS")
            .setValue(Variant(
                static_cast<std::int64_t>(ProximoSequencial("OBRIX_FIS.SQ_HIST_ICMS_INF_ADICIONAL"))));
        q.fieldByName("ID_APURACAO_ICMS_ITEM").setValue(Variant(ChaveLinha()));
        q.fieldByName("ORIGEM_PROCESSO").setValue(Variant(0));
    };
    Q_Documentos.afterInsert = [this](Query& q) {
        q.fieldByName("ID_HISTORICO_ICMS_DOC")
            .setValue(Variant(static_cast<std::int64_t>(ProximoSequencial("OBRIX_FIS.SQ_HIST_ICMS_DOCS"))));
        q.fieldByName("ID_APURACAO_ICMS_ITEM").setValue(Variant(ChaveLinha()));
        q.fieldByName("TIPO").setValue(Variant("E"));
        q.fieldByName("EMISSAO").setValue(Variant(DataServidor().date()));
    };
    Q_Documentos.beforePost = [](Query& q) { assessment::VerificaDocumento(q); };
    Q_Documentos.beforeDelete = [](Query& q) {
        platform::db::Params p;
        p.set("ID_HISTORICO_ICMS_DOC", q.fieldByName("ID_HISTORICO_ICMS_DOC").value());
        q.connection().execute(ajustesSql().text("documentos/exclui_itens"), p);
    };
    auto botoes = [](TabSheet* aba, SpeedButton*& novo, const char* nNovo, SpeedButton*& altera,
                     const char* nAltera, SpeedButton*& exclui, const char* nExclui) {
        novo = build::make<SpeedButton>(aba, nNovo, "&Adiciona");
        build::place(novo, {4, 4, 80, 22});
        altera = build::make<SpeedButton>(aba, nAltera, "&Modifica");
        build::place(altera, {88, 4, 80, 22});
        exclui = build::make<SpeedButton>(aba, nExclui, "&Exclui");
        build::place(exclui, {172, 4, 80, 22});
    };
    botoes(tabInfoAdicional, B_AddInfo, "B_AddInfo", B_AlteraInfo, "B_AlteraInfo", B_ExcluiInfo,
           "B_ExcluiInfo");
    grdAdicional = build::grid(tabInfoAdicional, "grdAdicional", DS_Adicional);
    build::place(grdAdicional, {4, 30, 670, 300});
    grdAdicional->addColumn("grdAdicionalDOC", "Documento Arrecadação", "DOCUMENTO_ARRECADACAO", 150);
    grdAdicional->addColumn("grdAdicionalPROCESSO", "Número Processo", "NUMERO_PROCESSO", 150);
    grdAdicional->addColumn("grdAdicionalORIGEM", "Origem Processo", "ORIGEM_PROCESSO", 100);
    grdAdicional->addColumn("grdAdicionalDESCRICAO", "Descrição", "DESCRICAO", 250);
    grdAdicional->onDblClick = [this] { B_AlteraInfo->click(); };
    botoes(tabDocumentos, B_AddDoc, "B_AddDoc", B_AlteraDoc, "B_AlteraDoc", B_RemoveDoc, "B_RemoveDoc");
    grdDocumentos = build::grid(tabDocumentos, "grdDocumentos", DS_Documentos);
    build::place(grdDocumentos, {4, 30, 670, 300});
    grdDocumentos->addColumn("grdDocumentosNUMERO", "Documento", "NUMERO_DOCUMENTO", 80);
    grdDocumentos->addColumn("grdDocumentosTIPO", "Tipo", "DESC_TIPO", 60);
    grdDocumentos->addColumn("grdDocumentosMODELO", "Modelo", "COD_MODELO", 50);
    grdDocumentos->addColumn("grdDocumentosSERIE", "Série", "SERIE", 50);
    grdDocumentos->addColumn("grdDocumentosEMISSAO", "Emissão", "EMISSAO", 80);
    grdDocumentos->addColumn("grdDocumentosEMITENTE", "Emitente", "ID_ENTIDADE_EMITENTE", 70);
    grdDocumentos->addColumn("grdDocumentosRAZAO", "Razão Social", "RAZAO_SOCIAL", 250);
    grdDocumentos->onDblClick = [this] { B_AlteraDoc->click(); };
    B_AddInfo->onClick = [this] { B_AddInfoClick(); };
    B_AlteraInfo->onClick = [this] { B_AlteraInfoClick(); };
    B_ExcluiInfo->onClick = [this] { B_ExcluiInfoClick(); };
    B_AddDoc->onClick = [this] { B_AddDocClick(); };
    B_AlteraDoc->onClick = [this] { B_AlteraDocClick(); };
    B_RemoveDoc->onClick = [this] { B_RemoveDocClick(); };

    // An unknown code keeps the user in the field (the focus goes back to it).
    edt_Codigo->onExit = [this] {
        if (!edt_CodigoExit()) platform::abortSilently();
    };
    edt_Codigo->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && b_Historico->isEnabled()) b_HistoricoClick();
    };
    b_Historico->onClick = [this] { b_HistoricoClick(); };
    // While typing, the value shows without group separators.
    auto digitando = [this] {
        if (auto* v = Lista->MainTable->findField("VALOR")) v->setDisplayFormat("0.00;-0.00");
    };
    edt_Valor->onEnter = digitando;
    edtCodAjuste->onEnter = digitando;
    setClientSize(699, 606);
}

void TF_ApuracaoICMSInserirCadHistorico::FormCreate() {
    TF_DetailGrid5::FormCreate();
    FirstTabField = edt_Codigo;
    pgcDetalhes->setActivePage(tabRessarcimento);
}

std::int64_t TF_ApuracaoICMSInserirCadHistorico::ChaveLinha() {
    Query& q = *Lista->MainTable;
    return q.active() && !q.isEmpty() ? q.fieldByName(Lista->CampoChave()).asInt64() : 0;
}

void TF_ApuracaoICMSInserirCadHistorico::GravaLinhaPendente() {
    Query& q = *Lista->MainTable;
    if (!q.editing()) return;
    MainTable = &q;
    Grava();
    if (q.state() == DataSetState::Browse && !q.isEmpty()) q.edit();
}

void TF_ApuracaoICMSInserirCadHistorico::ReabreDetalhes() {
    for (Query* q : {&Q_Ressarcimento, &Q_Adicional, &Q_Documentos}) {
        q->close();
        q->open();
    }
}

void TF_ApuracaoICMSInserirCadHistorico::FormShow() {
    Query& linha = *Lista->MainTable;
    edt_Observacao->setReadOnly(false);
    edt_Codigo->setEnabled(true);
    TF_DetailGrid5::FormShow();
    edt_CodigoExit();
    const bool icms = Lista->vTributo == TributoAjuste::ICMS;
    if (!icms) {
        // The compact form: no refunds, no tabs.
        pgcDetalhes->setVisible(false);
        pnlLinha->setAlign(Align::Client);
        setClientSize(642, 245);
    } else {
        pgcDetalhes->setVisible(true);
        pnlLinha->setAlign(Align::Top);
        setClientSize(699, 606);
        platform::db::Params p;
        p.set("ID_APURACAO_ICMS_ITEM", Variant(ChaveLinha()));
        const Variant origem = linha.connection().selectValue(ajustesSql().text("linha/origem"), p);
        const bool detalhes = origem.isNull() || origem.asString() != "U";
        tabInfoAdicional->setTabVisible(detalhes);
        tabDocumentos->setTabVisible(detalhes);
        ReabreDetalhes();
        const bool copia = !Lista->vParcial && !linha.fieldByName("ID_APURACAO_ICMS_ITEM_PARCIAL").isNull();
        HabilitaControles(this, !copia);
        B_Sair->setEnabled(true);
        Sair1->setEnabled(true);
        Grava1->setEnabled(!copia);
        B_Grava->setEnabled(!copia);
        edtDataInicial->setEnabled(false);
        edtDataFinal->setEnabled(false);
    }
    if (linha.fieldByName("AUTOMATICO").asInteger() == 1) {
        // A line of the calculation: its observation can be read, nothing changed.
        HabilitaControles(this, false);
        B_Sair->setEnabled(true);
        Sair1->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{edt_Codigo, edt_Valor, edtCodAjuste, B_Grava})
            w->setEnabled(false);
        Grava1->setEnabled(false);
        edt_Observacao->setEnabled(true);
        edt_Observacao->setReadOnly(true);
    }
    if (edt_Codigo->isEnabled() && edt_Codigo->isVisible()) edt_Codigo->setFocus();
}

void TF_ApuracaoICMSInserirCadHistorico::FormClose(CloseAction& Action) {
    TF_DetailGrid5::FormClose(Action);
    Query& q = *Lista->MainTable;
    if (q.state() == DataSetState::Browse) {
        q.close();
        q.open();
    }
}

bool TF_ApuracaoICMSInserirCadHistorico::edt_CodigoExit() {
    Query& linha = *Lista->MainTable;
    if (!linha.active() || platform::text::trim(edt_Codigo->text()).empty() ||
        linha.fieldByName("ID_HISTORICO").isNull()) {
        txtDescricao->setCaption("");
        txtSubItem->setCaption("");
        CodSubItem = 0;
        return true;
    }
    Query h;
    h.setDatabaseName("Data_Base");
    h.setSql(ajustesSql().text(SQLHistorico));
    h.paramByName("TIPO").setAsString(vTipo);
    h.paramByName("ESTORNO").setAsInteger(vEstorno);
    h.paramByName("ID_HISTORICO").setValue(linha.fieldByName("ID_HISTORICO").value());
    h.open();
    if (h.isEmpty()) {
        txtDescricao->setCaption("");
        txtSubItem->setCaption("");
        CodSubItem = 0;
        messageDlg("Histórico não cadastrado.", MsgKind::Information, Buttons::Ok, "Advertência");
        return false;
    }
    txtDescricao->setCaption(h.fieldByName("DESCRICAO").asString());
    txtSubItem->setCaption(h.fieldByName("CODIGO_SUBITEM").asString());
    CodSubItem = h.fieldByName("CODIGO_SUBITEM").asFloat();
    return true;
}

void TF_ApuracaoICMSInserirCadHistorico::b_HistoricoClick() {
    if (SQLConsulta.empty()) return;
    if (edt_Codigo->isEnabled() && edt_Codigo->isVisible()) edt_Codigo->setFocus();
    // The group's letters are the program's own (D, C or E; 0 or 1), never typed text.
    std::string sql = ajustesSql().text(SQLConsulta);
    auto troca = [&sql](const std::string& de, const std::string& para) {
        if (auto p = sql.find(de); p != std::string::npos) sql.replace(p, de.size(), para);
    };
    troca(":TIPO", "'" + std::string(vTipo == "C" ? "C" : vTipo == "E" ? "E" : "D") + "'");
    troca(":ESTORNO", vEstorno == 1 ? "1" : "0");
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = Form::create<TF_PesquisaGlobal5>();
    const Variant v = F_PesquisaGlobal5->Open(sql, 1, 3, 2, pgWordSearch);
    if (v.isNull()) return;
    Query& linha = *Lista->MainTable;
    if (!linha.editing()) linha.edit();
    linha.fieldByName("ID_HISTORICO").setValue(v);
    if (!edt_CodigoExit() && edt_Codigo->isVisible()) edt_Codigo->setFocus();
}

void TF_ApuracaoICMSInserirCadHistorico::CamposRessarcimento(const std::string& tabela) {
    const bool q25 = tabela == "Q25", q26 = tabela == "Q26", q27 = tabela == "Q27", q28 = tabela == "Q28";
    grdRessarcimento->columnByField("IE")->setVisible(q25 || q26 || q27);
    grdRessarcimento->columnByField("IE")->setCaption(q25 ? "I.E." : "I.E.Substituído");
    grdRessarcimento->columnByField("NOTA_FISCAL")->setVisible(q26 || q27);
    grdRessarcimento->columnByField("DATA_INICIAL")->setVisible(q26);
    grdRessarcimento->columnByField("CODIGO_AUTORIZACAO")->setVisible(q28);
    grdRessarcimento->columnByField("VALOR")->setVisible(q25 || q26 || q27 || q28);
}

void TF_ApuracaoICMSInserirCadHistorico::B_AdicionaClick() {
    if (CodSubItem == 0) {
        messageDlg("Não existe SubItem para ressarcimento!", MsgKind::Error, Buttons::Ok);
        return;
    }
    const std::string tabela = assessment::TabelaRessarcimento(CodSubItem);
    if (tabela.empty()) {
        // A subitem that takes no refund: nothing is inserted, the fields stay closed, and the
        // user is told why.
        for (QWidget* w : std::initializer_list<QWidget*>{edtIE, edtNotaFiscal, edtDataInicial, edtDataFinal,
                                                          edtValorRessarcimento, edtCodigoAutorizacao})
            w->setEnabled(false);
        messageDlg("O SubItem " + txtSubItem->caption() +
                       " não admite ressarcimento (somente os SubItens das tabelas Q25, Q26, Q27 e Q28).",
                   MsgKind::Error, Buttons::Ok);
        return;
    }
    // The line exists before its refund.
    GravaLinhaPendente();
    if (!Q_Ressarcimento.active()) Q_Ressarcimento.open();
    Tipo_Tabela = tabela;
    Q_Ressarcimento.append();
    const bool q26 = tabela == "Q26", q27 = tabela == "Q27", q28 = tabela == "Q28";
    auto abre = [](QWidget* w, bool on) {
        w->setEnabled(on);
        platform::ui::setColor(w, on ? colors::window : colors::menu);
    };
    abre(edtIE, !q28);
    abre(edtNotaFiscal, q26 || q27);
    abre(edtDataInicial, q26);
    abre(edtDataFinal, q26);
    abre(edtValorRessarcimento, true);
    abre(edtCodigoAutorizacao, q28);
    if (!(q26 || q27)) Q_Ressarcimento.fieldByName("NOTA_FISCAL").setValue(Variant());
    if (!q26) {
        Q_Ressarcimento.fieldByName("DATA_INICIAL").setValue(Variant());
        Q_Ressarcimento.fieldByName("DATA_FINAL").setValue(Variant());
    }
    CamposRessarcimento(tabela);
    QWidget* foco = q28 ? static_cast<QWidget*>(edtCodigoAutorizacao) : edtIE;
    if (foco->isVisible()) foco->setFocus();
}

void TF_ApuracaoICMSInserirCadHistorico::B_GravaRessarcimentoClick() {
    grdRessarcimento->setFocus();
    if (Q_Ressarcimento.editing()) Q_Ressarcimento.post();
    if (Q_Ressarcimento.updatesPending()) assessment::AplicaPendentes(Q_Ressarcimento);
    for (QWidget* w : std::initializer_list<QWidget*>{edtIE, edtNotaFiscal, edtDataInicial, edtDataFinal,
                                                      edtValorRessarcimento, edtCodigoAutorizacao}) {
        w->setEnabled(false);
        platform::ui::setColor(w, colors::menu);
    }
}

void TF_ApuracaoICMSInserirCadHistorico::B_ExcluiClick() {
    if (!Q_Ressarcimento.active() || Q_Ressarcimento.isEmpty()) return;
    Q_Ressarcimento.deleteRecord();
    assessment::AplicaPendentes(Q_Ressarcimento);
    B_GravaRessarcimentoClick();
    Q_Ressarcimento.close();
    Q_Ressarcimento.open();
}

void TF_ApuracaoICMSInserirCadHistorico::B_AddInfoClick() {
    GravaLinhaPendente();
    NaJanela<TF_ApuracaoICMSInserirInfoAdicional>(
        this, [&](TF_ApuracaoICMSInserirInfoAdicional& f) { f.NovoRegistro(&Q_Adicional); });
}

void TF_ApuracaoICMSInserirCadHistorico::B_AlteraInfoClick() {
    if (!Q_Adicional.active() || Q_Adicional.isEmpty()) return;
    NaJanela<TF_ApuracaoICMSInserirInfoAdicional>(
        this, [&](TF_ApuracaoICMSInserirInfoAdicional& f) { f.AlteraRegistro(&Q_Adicional); });
    Q_Documentos.close();
    Q_Documentos.open();
}

void TF_ApuracaoICMSInserirCadHistorico::B_ExcluiInfoClick() {
    if (!Q_Adicional.active() || Q_Adicional.isEmpty()) return;
    NaJanela<TF_ApuracaoICMSInserirInfoAdicional>(
        this, [&](TF_ApuracaoICMSInserirInfoAdicional& f) { f.ExcluiRegistro(&Q_Adicional); });
    Q_Documentos.close();
    Q_Documentos.open();
}

void TF_ApuracaoICMSInserirCadHistorico::B_AddDocClick() {
    GravaLinhaPendente();
    NaJanela<TF_ApuracaoICMSInserirDocumentos>(
        this, [&](TF_ApuracaoICMSInserirDocumentos& f) { f.NovoRegistro(&Q_Documentos); });
    Q_Documentos.close();
    Q_Documentos.open();
}

void TF_ApuracaoICMSInserirCadHistorico::B_AlteraDocClick() {
    if (!Q_Documentos.active() || Q_Documentos.isEmpty()) return;
    NaJanela<TF_ApuracaoICMSInserirDocumentos>(
        this, [&](TF_ApuracaoICMSInserirDocumentos& f) { f.AlteraRegistro(&Q_Documentos); });
    Q_Documentos.close();
    Q_Documentos.open();
}

void TF_ApuracaoICMSInserirCadHistorico::B_RemoveDocClick() {
    if (!Q_Documentos.active() || Q_Documentos.isEmpty()) return;
    NaJanela<TF_ApuracaoICMSInserirDocumentos>(
        this, [&](TF_ApuracaoICMSInserirDocumentos& f) { f.ExcluiRegistro(&Q_Documentos); });
    Q_Documentos.close();
    Q_Documentos.open();
}
