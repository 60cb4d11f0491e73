// The additional information and the documents of an ICMS adjustment line.
#include "assessment/f_ajustes_documentos.h"

#include <cmath>

#include "assessment/ajustes_dados.h"
#include "assessment/f_ajustes_editor.h"
#include "assessment/f_ajustes_lista.h"
#include "framework/pesquisaglobal5.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/params.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;
namespace build = platform::ui::build;

TF_ApuracaoICMSInserirInfoAdicional* F_ApuracaoICMSInserirInfoAdicional = nullptr;
TF_ApuracaoICMSInserirDocumentos* F_ApuracaoICMSInserirDocumentos = nullptr;

namespace {

bool vazio(const platform::db::Field& f) {
    return f.isNull() || platform::text::trim(f.asString()).empty();
}

void foco(QWidget* w) {
    if (w && w->isVisible() && w->isEnabled()) w->setFocus();
}

Variant umValor(const char* arquivo, const char* parametro, const Variant& chave) {
    Query q;
    q.setDatabaseName("Data_Base");
    platform::db::Params p;
    p.set(parametro, chave);
    return q.connection().selectValue(ajustesSql().text(arquivo), p);
}

} // namespace

namespace assessment {

void VerificaDocumento(Query& d) {
    auto recusa = [](const char* texto) {
        messageDlg(texto, MsgKind::Warning, Buttons::Ok);
        platform::abortSilently();
    };
    if (d.fieldByName("NUMERO_DOCUMENTO").isNull() || d.fieldByName("NUMERO_DOCUMENTO").asFloat() <= 0)
        recusa("O Número do Documento é obrigatório e/ou não pode ser zero.");
    if (d.fieldByName("MODELO").isNull())
        recusa("Atenção. É obrigatório informar o Modelo do documento. Por Favor, Verifique!");
    if (d.fieldByName("ID_ENTIDADE_EMITENTE").isNull())
        recusa("É obrigatorio informar o Emitente/Destinatário. Por Favor, Verifique!");
    if (d.fieldByName("EMISSAO").isNull())
        recusa("É obrigatório informar a Data de Emissão. Por Favor, Verifique!");
}

} // namespace assessment

// ---- additional information ----

TF_ApuracaoICMSInserirInfoAdicional::TF_ApuracaoICMSInserirInfoAdicional(
    TF_ApuracaoICMSInserirCadHistorico* linha)
    : TF_DetailGrid5(linha, "F_ApuracaoICMSInserirInfoAdicional"), Linha(linha) {
    setCaption("Detalhes Informações Adicionais");
    B_Novo->setVisible(false);
    Novo1->setVisible(false);
    DataSource* ds = linha->DS_Adicional;
    OBX_CREATE(pnlInfo, Panel, this);
    pnlInfo->setAlign(Align::Client);
    build::label(pnlInfo, "lblDocumentoArrecadacao", "Documento Arrecadação", {8, 8, 200});
    DBEDocumentoArrecadacao =
        build::bound<DBEdit>(pnlInfo, "DBEDocumentoArrecadacao", ds, "DOCUMENTO_ARRECADACAO", {8, 24, 240});
    build::label(pnlInfo, "lblNumeroProcesso", "Número Processo", {260, 8, 200});
    DBENumeroProcesso =
        build::bound<DBEdit>(pnlInfo, "DBENumeroProcesso", ds, "NUMERO_PROCESSO", {260, 24, 240});
    OBX_CREATE(DBRDG_OrigemProcesso, DBRadioGroup, pnlInfo, "Origem Processo");
    DBRDG_OrigemProcesso->setItems(
        {"0 - Sefaz", "1 - Justiça Federal", "2 - Justiça Estadual", "9 - Outros"});
    DBRDG_OrigemProcesso->setValues({"0", "1", "2", "9"});
    build::bind(DBRDG_OrigemProcesso, ds, "ORIGEM_PROCESSO", {8, 52, 492, 60});
    build::label(pnlInfo, "lblDescricao", "Descrição", {8, 118, 200});
    DBEDescricao = build::bound<DBEdit>(pnlInfo, "DBEDescricao", ds, "DESCRICAO", {8, 134, 492});
    DBEDescricao->setHint("Descrição resumida do processo que embasou o lançamento");
    build::label(pnlInfo, "lblDescricaoComplementar", "Descrição Complementar", {8, 160, 200});
    DBEDescricaoComplementar = build::bound<DBEdit>(pnlInfo, "DBEDescricaoComplementar", ds,
                                                    "DESCRICAO_COMPLEMENTAR", {8, 176, 492});
    setClientSize(510, 250);
}

TF_ApuracaoICMSInserirInfoAdicional::~TF_ApuracaoICMSInserirInfoAdicional() {
    if (F_ApuracaoICMSInserirInfoAdicional == this) F_ApuracaoICMSInserirInfoAdicional = nullptr;
}

void TF_ApuracaoICMSInserirInfoAdicional::FormCreate() {
    TF_DetailGrid5::FormCreate();
    F_ApuracaoICMSInserirInfoAdicional = this;
    FirstTabField = DBEDocumentoArrecadacao;
}

void TF_ApuracaoICMSInserirInfoAdicional::B_GravaClick() {
    ExecutaOnExit();
    Query& q = *MainTable;
    if (vazio(q.fieldByName("DOCUMENTO_ARRECADACAO")) && vazio(q.fieldByName("NUMERO_PROCESSO"))) {
        messageDlg(
            "É obrigatório preencher o Documento Arrecadação ou o Número do Processo. Por Favor, Verifique!",
            MsgKind::Warning, Buttons::Ok);
        platform::abortSilently();
    }
    if (!vazio(q.fieldByName("NUMERO_PROCESSO")) && vazio(q.fieldByName("DESCRICAO"))) {
        messageDlg("É obrigatório informar uma descrição!", MsgKind::Warning, Buttons::Ok);
        foco(DBEDescricao);
        platform::abortSilently();
    }
    // These texts go into the files (EFD E112): no line breaks, no "|".
    static const std::pair<const char*, const char*> textos[] = {
        {"DOCUMENTO_ARRECADACAO", "Documento Arrecadação"},
        {"NUMERO_PROCESSO", "Número Processo"},
        {"DESCRICAO", "Descrição"},
        {"DESCRICAO_COMPLEMENTAR", "Descrição Complementar"}};
    for (const auto& [campo, titulo] : textos) {
        auto& f = q.fieldByName(campo);
        bool trocou = false;
        const std::string limpo = assessment::TextoParaArquivo(f.asString(), trocou);
        if (!trocou) continue;
        if (!q.editing()) q.edit();
        f.setValue(Variant(limpo));
        messageDlg(assessment::MensagemTextoTrocado(titulo), MsgKind::Information, Buttons::Ok);
    }
    // The line first: the information refers to it.
    Linha->GravaLinhaPendente();
    MainTable = &q;
    TF_DetailGrid5::B_GravaClick();
}

// ---- documents ----

TF_ApuracaoICMSInserirDocumentos::TF_ApuracaoICMSInserirDocumentos(TF_ApuracaoICMSInserirCadHistorico* linha)
    : TF_DetailGrid5(linha, "F_ApuracaoICMSInserirDocumentos"), Linha(linha) {
    setCaption("Detalhes Documentos");
    B_Novo->setVisible(false);
    Novo1->setVisible(false);
    DataSource* ds = linha->DS_Documentos;
    OBX_CREATE(pnlDocumento, Panel, this);
    pnlDocumento->setAlign(Align::Top);
    pnlDocumento->resize(600, 200);
    OBX_CREATE(DBRDG_Tipo, DBRadioGroup, pnlDocumento, "Tipo");
    DBRDG_Tipo->setItems({"Entrada", "Saída"});
    DBRDG_Tipo->setValues({"E", "S"});
    build::bind(DBRDG_Tipo, ds, "TIPO", {8, 4, 160, 40});
    OBX_CREATE(lblEmitente, Label, pnlDocumento, "Emitente");
    build::place(lblEmitente, {180, 8, 100}, 14);
    DBEEmitente =
        build::bound<DBEdit>(pnlDocumento, "DBEEmitente", ds, "ID_ENTIDADE_EMITENTE", {180, 24, 80});
    OBX_CREATE(B_Emitente, SpeedButton, pnlDocumento, "...");
    build::place(B_Emitente, {262, 24, 22});
    DBERazaoSocial = build::bound<DBEdit>(pnlDocumento, "DBERazaoSocial", ds, "RAZAO_SOCIAL", {288, 24, 300});
    DBERazaoSocial->setReadOnly(true);
    build::label(pnlDocumento, "lblNumero", "Documento", {8, 52, 80});
    DBENumero = build::bound<DBEdit>(pnlDocumento, "DBENumero", ds, "NUMERO_DOCUMENTO", {8, 68, 90});
    build::label(pnlDocumento, "lblSerie", "Série", {104, 52, 50});
    DBESerie = build::bound<DBEdit>(pnlDocumento, "DBESerie", ds, "SERIE", {104, 68, 50});
    DBESerie->setMaxLength(4);
    build::label(pnlDocumento, "lblSubserie", "Subsérie", {160, 52, 60});
    DBESubserie = build::bound<DBEdit>(pnlDocumento, "DBESubserie", ds, "SUBSERIE", {160, 68, 50});
    DBESubserie->setMaxLength(3);
    build::label(pnlDocumento, "lblEmissao", "Emissão", {216, 52, 80});
    DBEEmissao = build::bound<DBDateEdit>(pnlDocumento, "DBEEmissao", ds, "EMISSAO", {216, 68, 90});
    build::label(pnlDocumento, "lblModelo", "Modelo", {8, 96, 80});
    DBEModelo = build::bound<DBEdit>(pnlDocumento, "DBEModelo", ds, "MODELO", {8, 112, 60});
    OBX_CREATE(B_Modelo, SpeedButton, pnlDocumento, "...");
    build::place(B_Modelo, {70, 112, 22});
    DBEModeloDescricao =
        build::bound<DBEdit>(pnlDocumento, "DBEModeloDescricao", ds, "MODELO_DESCRICAO", {96, 112, 300});
    DBEModeloDescricao->setReadOnly(true);
    build::label(pnlDocumento, "lblChaveAcesso", "Chave de Acesso", {8, 140, 120});
    DBEChaveAcesso = build::bound<DBEdit>(pnlDocumento, "DBEChaveAcesso", ds, "CHAVE_ACESSO", {8, 156, 388});
    DBEChaveAcesso->setMaxLength(44);

    Q_Itens.setName("Q_Itens");
    Q_Itens.setDatabaseName("Data_Base");
    Q_Itens.setSql(ajustesSql().text("itens/select"));
    Q_Itens.setCachedUpdates(true);
    Upd_Itens.insertSql().setText(ajustesSql().text("itens/insert"));
    Upd_Itens.modifySql().setText(ajustesSql().text("itens/modify"));
    Upd_Itens.deleteSql().setText(ajustesSql().text("itens/delete"));
    Q_Itens.setUpdateObject(&Upd_Itens);
    Q_Itens.beforeOpen = [this](Query& q) {
        q.paramByName("ID_HISTORICO_ICMS_DOC")
            .setValue(MainTable->fieldByName("ID_HISTORICO_ICMS_DOC").value());
    };
    Q_Itens.afterOpen = [](Query& q) {
        if (auto* f = q.findField("VALOR_AJUSTE")) f->setDisplayFormat("##0.00");
        if (auto* f = q.findField("NOME_MATERIAL")) f->setReadOnly(true);
    };
    Q_Itens.beforePost = [this](Query& q) { Q_ItensBeforePost(q); };
    Q_Itens.afterPost = [this](Query&) { AplicaItens(); };
    basewindows::VerificaDireitosDaLista(Q_Itens, *this, "Tem Certeza que deseja excluir esse Material?");
    DS_Itens = new DataSource(this, "DS_Itens", &Q_Itens);
    auto* barra = new Panel(this, "pnlItens");
    barra->setAlign(Align::Top);
    barra->resize(600, 28);
    OBX_CREATE(B_Add, SpeedButton, barra, "&Adiciona");
    build::place(B_Add, {4, 3, 80, 22});
    OBX_CREATE(B_Remove, SpeedButton, barra, "&Remove");
    build::place(B_Remove, {88, 3, 80, 22});
    OBX_CREATE(CXG_Itens, DBGrid, this);
    CXG_Itens->setAlign(Align::Client);
    CXG_Itens->setDataSource(DS_Itens);
    CXG_Itens->setShowFooter(true);
    CXG_Itens->addColumn("CXG_ItensDBTableView1Column1", "Código Material", "CODIGO_MATERIAL", 110);
    CXG_Itens->addColumn("CXG_ItensDBTableView1Column2", "Descrição", "NOME_MATERIAL", 300)
        ->setReadOnly(true);
    auto* valor = CXG_Itens->addColumn("CXG_ItensDBTableView1Column3", "Valor Ajuste", "VALOR_AJUSTE", 110);
    valor->setDisplayFormat("##0.00");
    valor->setSummary(SummaryKind::Sum, "##0.00");

    DBRDG_Tipo->onClick = [this] { DBRDG_TipoClick(); };
    B_Emitente->onClick = [this] { B_EmitenteClick(); };
    DBEEmitente->onExit = [this] { DBEEmitenteExit(); };
    B_Modelo->onClick = [this] { B_ModeloClick(); };
    DBEModelo->onExit = [this] { DBEModeloExit(); };
    B_Add->onClick = [this] { B_AddClick(); };
    B_Remove->onClick = [this] { B_RemoveClick(); };
    setClientSize(610, 440);
}

TF_ApuracaoICMSInserirDocumentos::~TF_ApuracaoICMSInserirDocumentos() {
    if (F_ApuracaoICMSInserirDocumentos == this) F_ApuracaoICMSInserirDocumentos = nullptr;
}

void TF_ApuracaoICMSInserirDocumentos::FormCreate() {
    TF_DetailGrid5::FormCreate();
    F_ApuracaoICMSInserirDocumentos = this;
    FirstTabField = DBEEmitente;
}

void TF_ApuracaoICMSInserirDocumentos::FormShow() {
    TF_DetailGrid5::FormShow();
    Q_Itens.close();
    Q_Itens.open();
    HabilitaChaveAcesso(MainTable->fieldByName("MODELO").value());
    DBRDG_TipoClick();
}

double TF_ApuracaoICMSInserirDocumentos::ValorAjuste() {
    return Linha->Lista->MainTable->fieldByName("VALOR").asFloat();
}

void TF_ApuracaoICMSInserirDocumentos::HabilitaChaveAcesso(const Variant& modelo) {
    const bool eletronico =
        !modelo.isNull() &&
        umValor("documentos/modelo_eletronico", "ID_MODELO_DOCUMENTO_EFD", modelo).asInteger() == 1;
    DBEChaveAcesso->setEnabled(eletronico);
    DBEChaveAcesso->setColor(eletronico ? colors::window : colors::menu);
}

void TF_ApuracaoICMSInserirDocumentos::DBRDG_TipoClick() {
    lblEmitente->setCaption(MainTable->fieldByName("TIPO").asString() == "S" ? "Destinatário" : "Emitente");
}

void TF_ApuracaoICMSInserirDocumentos::B_EmitenteClick() {
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = Form::create<TF_PesquisaGlobal5>();
    const bool saida = MainTable->fieldByName("TIPO").asString() == "S";
    const Variant v = F_PesquisaGlobal5->Open(
        ajustesSql().text(saida ? "documentos/clientes" : "documentos/fornecedores"), 4, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("ID_ENTIDADE_EMITENTE").setValue(v);
    DBEEmitenteExit();
}

void TF_ApuracaoICMSInserirDocumentos::DBEEmitenteExit() {
    Query& d = *MainTable;
    if (d.fieldByName("ID_ENTIDADE_EMITENTE").isNull()) {
        if (d.editing()) d.fieldByName("RAZAO_SOCIAL").setValue(Variant());
        return;
    }
    const Variant nome =
        umValor("documentos/entidade_nome", "ID_ENTIDADE", d.fieldByName("ID_ENTIDADE_EMITENTE").value());
    if (!d.editing()) d.edit();
    if (nome.isNull()) {
        messageDlg("Emitente/Destinatário não encontrado, Por Favor, Verifique!", MsgKind::Warning,
                   Buttons::Ok);
        d.fieldByName("ID_ENTIDADE_EMITENTE").setValue(Variant());
        d.fieldByName("RAZAO_SOCIAL").setValue(Variant());
        foco(DBEEmitente);
        platform::abortSilently();
    }
    d.fieldByName("RAZAO_SOCIAL").setValue(nome);
}

void TF_ApuracaoICMSInserirDocumentos::B_ModeloClick() {
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = Form::create<TF_PesquisaGlobal5>();
    const Variant v = F_PesquisaGlobal5->Open(ajustesSql().text("documentos/modelos"), 1, 3, 1, pgWordSearch);
    if (v.isNull()) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("MODELO").setValue(v);
    DBEModeloExit();
}

void TF_ApuracaoICMSInserirDocumentos::DBEModeloExit() {
    Query& d = *MainTable;
    const Variant modelo = d.fieldByName("MODELO").value();
    if (modelo.isNull()) {
        if (d.editing()) d.fieldByName("MODELO_DESCRICAO").setValue(Variant());
        HabilitaChaveAcesso(Variant());
        return;
    }
    const Variant descricao = umValor("documentos/modelo_descricao", "ID_MODELO_DOCUMENTO_EFD", modelo);
    if (!d.editing()) d.edit();
    if (descricao.isNull()) {
        messageDlg("Modelo de Documento não encontrado. Por Favor, Verifique!", MsgKind::Warning,
                   Buttons::Ok);
        d.fieldByName("MODELO").setValue(Variant());
        d.fieldByName("MODELO_DESCRICAO").setValue(Variant());
        HabilitaChaveAcesso(Variant());
        foco(DBEModelo);
        return;
    }
    d.fieldByName("MODELO_DESCRICAO").setValue(descricao);
    HabilitaChaveAcesso(modelo);
}

void TF_ApuracaoICMSInserirDocumentos::GravaDocumentoPendente() {
    // The materials refer to the document: it is written first (and the line before it).
    Query& d = *MainTable;
    if (!d.editing()) return;
    Linha->GravaLinhaPendente();
    d.post();
    assessment::AplicaPendentes(d);
    d.edit();
}

void TF_ApuracaoICMSInserirDocumentos::AplicaItens() {
    if (Q_Itens.updatesPending()) assessment::AplicaPendentes(Q_Itens);
}

void TF_ApuracaoICMSInserirDocumentos::B_AddClick() {
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = Form::create<TF_PesquisaGlobal5>();
    // The document's key is a number of the program, not typed text.
    std::string sql = ajustesSql().text("itens/materiais");
    const std::string chave = std::to_string(MainTable->fieldByName("ID_HISTORICO_ICMS_DOC").asInt64());
    if (auto p = sql.find(":ID_HISTORICO_ICMS_DOC"); p != std::string::npos)
        sql.replace(p, std::string(":ID_HISTORICO_ICMS_DOC").size(), chave);
    const Variant material = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch);
    if (material.isNull()) return;
    GravaDocumentoPendente();
    if (Q_Itens.editing()) Q_Itens.post();
    Q_Itens.append();
    Q_Itens.fieldByName("ID_DOC_ITEM")
        .setValue(Variant(static_cast<std::int64_t>(ProximoSequencial("OBRIX_FIS.SQ_HIST_ICMS_DOC_ITENS"))));
    Q_Itens.fieldByName("ID_HISTORICO_ICMS_DOC")
        .setValue(MainTable->fieldByName("ID_HISTORICO_ICMS_DOC").value());
    Q_Itens.fieldByName("CODIGO_MATERIAL").setValue(material);
    Q_Itens.post();
    Q_Itens.close();
    Q_Itens.open();
    Q_Itens.last();
    Q_Itens.edit();
}

void TF_ApuracaoICMSInserirDocumentos::Q_ItensBeforePost(Query& q) {
    auto& c = q.connection();
    // A material typed in the grid: one not blocked and not yet in this document.
    platform::db::Params p;
    p.set("CODIGO_MATERIAL", q.fieldByName("CODIGO_MATERIAL").value());
    p.set("ID_HISTORICO_ICMS_DOC", MainTable->fieldByName("ID_HISTORICO_ICMS_DOC").value());
    p.set("ID_DOC_ITEM", q.fieldByName("ID_DOC_ITEM").value());
    if (q.fieldByName("CODIGO_MATERIAL").isNull() ||
        c.selectValue(ajustesSql().text("itens/material_livre"), p).asInt64() == 0) {
        messageDlg("Material não cadastrado ou já existe no Documento Histórico de ICMS", MsgKind::Warning,
                   Buttons::Ok);
        platform::abortSilently();
    }
    if (q.state() == DataSetState::Insert && q.fieldByName("VALOR_AJUSTE").isNull())
        return; // the value comes later
    auto& valor = q.fieldByName("VALOR_AJUSTE");
    if (valor.isNull() || !(valor.asFloat() > 0)) {
        messageDlg("O Valor não pode ser zero ou negativo, Por favor, Verifique!", MsgKind::Warning,
                   Buttons::Ok);
        platform::abortSilently();
    }
    platform::db::Params s;
    s.set("ID_HISTORICO_ICMS_DOC", MainTable->fieldByName("ID_HISTORICO_ICMS_DOC").value());
    s.set("ID_DOC_ITEM", q.fieldByName("ID_DOC_ITEM").value());
    const double soma = c.selectValue(ajustesSql().text("itens/soma_outros"), s).asFloat() + valor.asFloat();
    const double linha = ValorAjuste();
    if (std::round(soma * 100) > std::round(linha * 100)) {
        // Refused: both totals named; the value is cleared and the material kept.
        messageDlg(assessment::MensagemSomaItens(soma, linha), MsgKind::Error, Buttons::Ok);
        valor.setValue(Variant());
        foco(CXG_Itens);
    }
}

void TF_ApuracaoICMSInserirDocumentos::B_RemoveClick() {
    if (!Q_Itens.active() || Q_Itens.isEmpty()) return;
    if (Q_Itens.editing()) Q_Itens.cancel();
    Q_Itens.deleteRecord(); // the right and the question first
    assessment::AplicaPendentes(Q_Itens);
}

void TF_ApuracaoICMSInserirDocumentos::VerificaValoresItens() {
    if (Q_Itens.editing()) Q_Itens.post();
    if (!Q_Itens.active()) return;
    for (Q_Itens.first(); !Q_Itens.eof(); Q_Itens.next()) {
        if (Q_Itens.fieldByName("VALOR_AJUSTE").isNull()) {
            messageDlg("Existem itens sem Valor de Ajuste. Por Favor, Verifique!", MsgKind::Error,
                       Buttons::Ok);
            platform::abortSilently();
        }
    }
}

void TF_ApuracaoICMSInserirDocumentos::B_GravaClick() {
    ExecutaOnExit();
    VerificaValoresItens();
    Linha->GravaLinhaPendente();
    MainTable = &Linha->Q_Documentos;
    TF_DetailGrid5::B_GravaClick();
}

void TF_ApuracaoICMSInserirDocumentos::B_SairClick() {
    VerificaValoresItens();
    TF_DetailGrid5::B_SairClick();
}
