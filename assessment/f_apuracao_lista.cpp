// The assessment period list.
#include "assessment/f_apuracao_lista.h"

#include "assessment/apuracao_dados.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_fechamento.h"
#include "framework/datamodule_library.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
namespace build = platform::ui::build;
using platform::DateTime;
using platform::Variant;
using platform::db::Query;

TF_ApuracaoIcmsIPI* F_ApuracaoIcmsIPI = nullptr;

namespace {
platform::db::Connection& conexao(Query& q) {
    return q.connection();
}
} // namespace

TF_ApuracaoIcmsIPI::TF_ApuracaoIcmsIPI(QWidget* owner) : TF_EntryGrid5(owner, "F_ApuracaoIcmsIPI") {
    setCaption("Apuração ICMS e IPI");
    QryEmpresa.setName("QryEmpresa");
    QryEmpresa.setDatabaseName(kDataBase);
    QryEmpresa.setSql(assessment::kSqlQryEmpresa);
    OBX_CREATE(DsEmpresa, DataSource, this, &QryEmpresa);

    MainTable->setSql(assessment::kSqlMainTable);
    UPD_MainTable->modifySql().setText(assessment::kSqlMainTableModify);
    UPD_MainTable->insertSql().setText(assessment::kSqlMainTableInsert);
    UPD_MainTable->deleteSql().setText(assessment::kSqlMainTableDelete);

    OBX_CREATE(PanelEmpresa, Panel, this);
    PanelEmpresa->resize(width(), 34);
    PanelEmpresa->setAlign(Align::Top);
    build::place(OBX_CREATE(lblEmpresa, Label, PanelEmpresa, "Empresa"), {8, 10, 50}, 14);
    build::place(OBX_CREATE(cmbEmpresa, DBLookupComboBox, PanelEmpresa), {60, 6, 560});
    cmbEmpresa->setListSource(DsEmpresa);
    cmbEmpresa->setFields("CODIGO_EMPRESA", "RAZAO_SOCIAL");
    OBX_CREATE(lblAvisoEmpresas, Label, PanelEmpresa,
               "Nenhuma empresa disponível: o usuário não tem permissão para todas as empresas "
               "de mesmo CNPJ e Inscrição Estadual.");
    build::place(lblAvisoEmpresas, {8, 10, 760}, 14);
    lblAvisoEmpresas->setVisible(false);

    build::grid(OBX_CREATE(cxGrid1, DBGrid, this), DS_MainTable)->setAlign(Align::Client);
    cxGrid1->setFitColumnsToWidth(true);
    struct Coluna {
        const char* nome;
        const char* titulo;
        const char* campo;
    };
    for (const Coluna& c :
         {Coluna{"cxGrid1DBTableView1ID_APURACAO_ICMS", "Código", "ID_APURACAO_ICMS"},
          Coluna{"cxGrid1DBTableView1VERSAO_EFD", "Versão EFD", "VERSAO_EFD"},
          Coluna{"cxGrid1DBTableView1DATA_INICIAL", "Data Inicial", "DATA_INICIAL"},
          Coluna{"cxGrid1DBTableView1DATA_FINAL", "Data Final", "DATA_FINAL"},
          Coluna{"cxGrid1DBTableView1DATA_FECHAMENTO", "Data Fechamento", "DATA_FECHAMENTO"},
          Coluna{"cxGrid1DBTableView1USUARIO_FECHAMENTO", "Usuário Fechamento", "USUARIO_FECHAMENTO"}}) {
        auto* col = cxGrid1->addColumn(c.nome, c.titulo, c.campo, 100);
        col->setHeaderAlignment(TextAlign::Center);
        if (std::string(c.campo) == "DATA_FECHAMENTO") col->setDisplayFormat(assessment::kFormatoCarimbo);
        if (std::string(c.campo) == "VERSAO_EFD") {
            col->setReadOnly(true);
            col->setMinWidth(70);
        }
    }
    cxGrid1->onDblClick = [this] { B_Altera->click(); };
    Grid = cxGrid1;

    // "&Localiza" stays as a hidden action; filter and print are not offered.
    B_Localiza->setVisible(false);
    B_Filtro->setVisible(false);
    B_Print->setVisible(false);
    Filtro1->setVisible(false);
    Imprime1->setVisible(false);

    MainTable->beforeOpen = [this](Query& q) { MainTableBeforeOpen(q); };
    MainTable->onNewRecord = [this](Query& q) { MainTableNewRecord(q); };
    MainTable->beforePost = [this](Query& q) { MainTableBeforePost(q); };
    // Deleting a period removes what belongs to it first, inside the delete's transaction; a
    // closed period is refused before anything goes.
    MainTable->beforeDelete = [](Query& q) {
        assessment::ExcluiDependentesApuracao(conexao(q), q.fieldByName("ID_APURACAO_ICMS").asInt64());
    };
    QryEmpresa.afterScroll = [this](Query& q) { QryEmpresaAfterScroll(q); };
    cmbEmpresa->onClick = [this] {
        Variant k = cmbEmpresa->keyValue();
        if (!k.isNull() && QryEmpresa.active()) QryEmpresa.locate("CODIGO_EMPRESA", k);
    };
    setClientSize(800, 500);
}

TF_ApuracaoIcmsIPI::~TF_ApuracaoIcmsIPI() {
    if (F_ApuracaoIcmsIPI == this) F_ApuracaoIcmsIPI = nullptr;
}

void TF_ApuracaoIcmsIPI::FormCreate() {
    TF_EntryGrid5::FormCreate();
    QryEmpresa.close();
    QryEmpresa.open();
    F_ApuracaoIcmsIPIDetalhe = Form::create<TF_ApuracaoIcmsIPIDetalhe>(this, this);
}

void TF_ApuracaoIcmsIPI::FormShow() {
    // The rights answer for this window and every window it opens (the base windows' routine).
    TF_EntryGrid5::FormShow();
    setState(WindowState::Maximized);
    if (QryEmpresa.active() && !QryEmpresa.isEmpty())
        cmbEmpresa->setKeyValue(Variant(QryEmpresa.fieldByName("CODIGO_EMPRESA").asInteger()));
    // An empty list says why when groups were left out for want of permission on all their companies.
    const bool semEmpresas =
        QryEmpresa.active() && QryEmpresa.isEmpty() &&
        MainTable->connection().selectValue(assessment::kSqlGruposNaoPermitidos).asInt64() > 0;
    lblAvisoEmpresas->setVisible(semEmpresas);
    lblEmpresa->setVisible(!semEmpresas);
    cmbEmpresa->setVisible(!semEmpresas);
}

void TF_ApuracaoIcmsIPI::MainTableBeforeOpen(Query& q) {
    if (QryEmpresa.active() && !QryEmpresa.isEmpty())
        q.paramByName("codigo_empresa").setAsFloat(QryEmpresa.fieldByName("CODIGO_EMPRESA").asInteger());
}

void TF_ApuracaoIcmsIPI::QryEmpresaAfterScroll(Query& q) {
    if (!MainTable) return;
    if (MainTable->active() && !q.isEmpty() &&
        MainTable->paramByName("codigo_empresa").value().asInt64() ==
            q.fieldByName("CODIGO_EMPRESA").asInt64())
        return;
    MainTable->close();
    MainTable->open();
}

void TF_ApuracaoIcmsIPI::B_NovoClick() {
    TF_EntryGrid5::B_NovoClick();
    F_ApuracaoIcmsIPIDetalhe->NovoRegistro(MainTable);
    B_Localiza->click();
}

void TF_ApuracaoIcmsIPI::B_AlteraClick() {
    TF_EntryGrid5::B_AlteraClick();
    F_ApuracaoIcmsIPIDetalhe->AlteraRegistro(MainTable);
}

void TF_ApuracaoIcmsIPI::B_ExcluiClick() {
    TF_EntryGrid5::B_ExcluiClick();
    F_ApuracaoIcmsIPIDetalhe->ExcluiRegistro(MainTable);
}

void TF_ApuracaoIcmsIPI::B_LocalizaClick() {
    TF_EntryGrid5::B_LocalizaClick();
    MainTable->close();
    MainTable->open();
}

void TF_ApuracaoIcmsIPI::MainTableNewRecord(Query& q) {
    if (q.state() != platform::db::DataSetState::Insert && q.state() != platform::db::DataSetState::Edit)
        return;
    assessment::PreencheNovoPeriodo(
        conexao(q), q, DsEmpresa->dataSet()->fieldByName("CODIGO_EMPRESA").asInt64(), DataServidor());
}

void TF_ApuracaoIcmsIPI::MainTableBeforePost(Query& q) {
    const bool inserindo = q.state() == platform::db::DataSetState::Insert;
    const bool blocoK = F_ApuracaoIcmsIPIDetalhe && F_ApuracaoIcmsIPIDetalhe->chkGeraBlocoK->isChecked();
    auto recusa = assessment::ValidaPeriodo(conexao(q), q, inserindo, blocoK);
    if (!recusa) return;
    if (F_ApuracaoIcmsIPIDetalhe && recusa->foco == "DBEdt_HistoricoDevolucaoSaida")
        F_ApuracaoIcmsIPIDetalhe->PageControl1->setActivePage(F_ApuracaoIcmsIPIDetalhe->TbsParametros);
    messageDlg(recusa->mensagem,
               recusa->tipo == assessment::Recusa::Tipo::Aviso ? MsgKind::Warning : MsgKind::Information,
               Buttons::Ok);
    if (F_ApuracaoIcmsIPIDetalhe && !recusa->foco.empty())
        if (auto* w = F_ApuracaoIcmsIPIDetalhe->find<QWidget>(recusa->foco);
            w && w->isEnabled() && w->isVisible())
            w->setFocus();
    throw platform::Abort();
}

void TF_ApuracaoIcmsIPI::MainTableAfterPost(Query& q) {
    TF_EntryGrid5::MainTableAfterPost(q);
    if (F_ApuracaoIcmsIPIDetalhe) F_ApuracaoIcmsIPIDetalhe->GravaResumoIcmsSTPendente();
}

DateTime TF_ApuracaoIcmsIPI::BuscaPeriodoCadastrar(int vCodigoEmpresa) {
    return assessment::BuscaPeriodoCadastrar(MainTable->connection(), vCodigoEmpresa, DataServidor());
}

bool TF_ApuracaoIcmsIPI::VerificaSeDataDisponivel(int vCodigoEmpresa, DateTime vData) {
    return assessment::VerificaSeDataDisponivel(MainTable->connection(), vCodigoEmpresa, vData);
}
