#include "framework/tf_entrygrid5.h"

#include <algorithm>

#include "framework/basewindows_common.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::db::Query;

TF_EntryGrid5::TF_EntryGrid5(QWidget* owner, std::string_view name) : Form(owner, name) {
    basewindows::MontaBarraFerramentas(*this);

    using basewindows::CriaBotao;
    using basewindows::CriaDivisor;
    CriaDivisor(ToolBar1, "ToolButton1");
    B_Novo = CriaBotao(ToolBar1, "B_Novo", "&Novo", "Cria um novo registro");
    B_Altera = CriaBotao(ToolBar1, "B_Altera", "&Altera", "Altera o registro corrente");
    B_Exclui = CriaBotao(ToolBar1, "B_Exclui", "&Exclui", "Exclui o registro corrente");
    CriaDivisor(ToolBar1, "ToolButton2");
    B_Localiza = CriaBotao(ToolBar1, "B_Localiza", "&Localiza", "Localiza um registro");
    B_Pesquisa_Principal =
        CriaBotao(ToolBar1, "B_Pesquisa_Principal", "&Pesquisa", "Localiza um registro", false);
    B_Filtro = CriaBotao(ToolBar1, "B_Filtro", "&Filtro", "Filtra os dados");
    B_Print = CriaBotao(ToolBar1, "B_Print", "&Imprime", "Imprime relatório de conferência");
    CriaDivisor(ToolBar1, "ToolButton3");
    B_Sair = CriaBotao(ToolBar1, "B_Sair", "&Sair", "Fechar a janela");
    // The rights are checked at the action, whatever path led to it.
    B_Novo->onClick = [this] {
        VerificaDireito(basewindows::Acao::Inclusao);
        B_NovoClick();
    };
    B_Altera->onClick = [this] { B_AlteraClick(); }; // the editor opens read-only without the right
    B_Exclui->onClick = [this] {
        VerificaDireito(basewindows::Acao::Exclusao);
        B_ExcluiClick();
    };
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
    B_Filtro->onClick = [this] { B_FiltroClick(); };
    B_Print->onClick = [this] { B_PrintClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };

    PopupMenu1 = new PopupMenu(this, "PopupMenu1");
    Novo1 = PopupMenu1->add("Novo1", "&Novo", "Ins");
    Altera1 = PopupMenu1->add("Altera1", "&Altera", "Alt+Enter");
    Exclui1 = PopupMenu1->add("Exclui1", "&Exclui", "Ctrl+Del");
    PopupMenu1->addSeparator("N1");
    Filtro1 = PopupMenu1->add("Filtro1", "&Filtro", "Ctrl+F");
    Imprime1 = PopupMenu1->add("Imprime1", "&Imprime", "Ctrl+P");
    PopupMenu1->addSeparator("N2");
    Sair1 = PopupMenu1->add("Sair1", "&Sair", "Alt+F4");
    Novo1->onClick = [this] { Novo1Click(); };
    Altera1->onClick = [this] { Altera1Click(); };
    Exclui1->onClick = [this] { Exclui1Click(); };
    Filtro1->onClick = [this] { Filtro1Click(); };
    // The items' shortcuts obey their buttons' state.
    Novo1->standFor(B_Novo);
    Altera1->standFor(B_Altera);
    Exclui1->standFor(B_Exclui);
    Filtro1->standFor(B_Filtro);
    Imprime1->standFor(B_Print);
    Imprime1->onClick = [this] { Imprime1Click(); };
    Sair1->onClick = [this] { Sair1Click(); };
    PopupMenu1->attachTo(this);

    mainTable_ = std::make_unique<Query>();
    criterio_ = std::make_unique<Query>();
    MainTable = mainTable_.get();
    MainTable->setName("MainTable");
    MainTable->setDatabaseName("Data_Base");
    MainTable->setCachedUpdates(true);
    updMainTable_ = std::make_unique<platform::db::UpdateSql>(*MainTable);
    UPD_MainTable = updMainTable_.get();
    UPD_MainTable->setName("UPD_MainTable");
    MainTable->setUpdateObject(UPD_MainTable);
    MainTable->afterOpen = [this](Query& q) { MainTableAfterOpen(q); };
    MainTable->afterPost = [this](Query& q) { MainTableAfterPost(q); };
    MainTable->afterDelete = [this](Query& q) { MainTableAfterDelete(q); };
    DS_MainTable = new DataSource(this, "DS_MainTable", MainTable);
    dsMainTable_ = DS_MainTable;

    Q_Criterio_Filtro2 = criterio_.get();
    updCriterio_ = basewindows::PreparaCriterios(*Q_Criterio_Filtro2, "Q_Criterio_Filtro2");
    Upd_Criterio = updCriterio_.get();

    siLang_F_EntryGrid5 = new Translation(this, "siLang_F_EntryGrid5");
    siLang_F_EntryGrid5->addString("IDS_0", "Listagem ", "Listado ", "Listing ");
    for (const auto& [ids, acao] :
         {std::pair{"IDS_1", basewindows::Acao::Inclusao}, std::pair{"IDS_2", basewindows::Acao::Alteracao},
          std::pair{"IDS_3", basewindows::Acao::Exclusao}}) {
        const auto& t = basewindows::TextosSemPermissao(acao);
        siLang_F_EntryGrid5->addString(ids, t[0], t[1], t[2]);
    }

    setPosition(FormPosition::ScreenCenter);
    setFontColor(this, colors::black);
    setKeyPreview(true);
}

TF_EntryGrid5::~TF_EntryGrid5() {
    // The data source goes before the query it watches (Form::free has freed it already).
    delete dsMainTable_.data();
    DS_MainTable = nullptr;
}

void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    using basewindows::Habilitado;
    const auto visivel = [this](const QWidget* b) { return b->isVisibleTo(this); };
    B_Novo->setEnabled(!NO_Insert);
    const bool temLinha = MainTable->active() && !MainTable->isEmpty();
    if (visivel(B_Altera)) B_Altera->setEnabled(temLinha);
    if (visivel(B_Print)) B_Print->setEnabled(temLinha);
    if (visivel(B_Exclui)) B_Exclui->setEnabled(temLinha && !NO_Delete);
    Novo1->setEnabled(Habilitado(B_Novo));
    Altera1->setEnabled(Habilitado(B_Altera));
    Exclui1->setEnabled(Habilitado(B_Exclui));
    Imprime1->setEnabled(Habilitado(B_Print));
}

void TF_EntryGrid5::FormCreate() {
    LogAuditoriaAtivo = true;
}

void TF_EntryGrid5::FormShow() {
    NomeFormAtual = name();
    // Opening an open data set changes nothing (the current row stays where it was).
    if (!Q_Criterio_Filtro2->active()) Q_Criterio_Filtro2->open();
    application().processMessages();
    const auto d = basewindows::DireitosDe(*this);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
    if (!MainTable->active()) MainTable->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormActivate() {
    basewindows::DefineRotina(basewindows::RotinaDe(*this));
}

void TF_EntryGrid5::VerificaDireito(basewindows::Acao acao) {
    const auto d = basewindows::DireitosDe(*this);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
    if (!basewindows::Negado(d, acao)) return;
    Ativa_Desativa_Botoes();
    const char* ids = acao == basewindows::Acao::Inclusao    ? "IDS_1"
                      : acao == basewindows::Acao::Alteracao ? "IDS_2"
                                                             : "IDS_3";
    messageDlg(siLang_F_EntryGrid5->getText(ids), MsgKind::Warning, Buttons::Ok);
    platform::abortSilently();
}

void TF_EntryGrid5::FormClose(CloseAction& Action) {
    (void)Action;
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::FormDestroy() {
    MainTable->close();
}

void TF_EntryGrid5::FormKeyPress(char16_t& Key) {
    navigateOnEnter(Key, false);
}

void TF_EntryGrid5::B_LocalizaClick() {
    setActiveControl(nullptr);
}

void TF_EntryGrid5::CopiaCriterios(Query& destino, Query& origem) {
    destino.close();
    destino.open();
    if (!origem.active()) return;
    origem.first();
    while (!origem.eof()) {
        destino.append();
        const int n = std::min(origem.fieldCount(), destino.fieldCount());
        for (int i = 0; i < n; ++i)
            destino.fields(i).setValue(origem.fields(i).asVariant());
        origem.next();
        destino.post();
    }
}

void TF_EntryGrid5::B_FiltroClick() {
    if (!CriaFiltroGlobal2) return;
    F_FiltroGlobal2 = CriaFiltroGlobal2(*this);
    if (!F_FiltroGlobal2) return;
    // The dialog is released also when the filter fails.
    struct Libera {
        IFiltroGlobal2*& dialogo;
        ~Libera() {
            if (dialogo) dialogo->Libera();
            dialogo = nullptr;
        }
    } libera{F_FiltroGlobal2};
    if (!Q_Criterio_Filtro2->active()) Q_Criterio_Filtro2->open();
    CopiaCriterios(F_FiltroGlobal2->Criterios(), *Q_Criterio_Filtro2);
    F_FiltroGlobal2->Filtro(*MainTable);
    if (F_FiltroGlobal2->FiltroAplicado()) CopiaCriterios(*Q_Criterio_Filtro2, F_FiltroGlobal2->Criterios());
}

void TF_EntryGrid5::B_PrintClick() {
    DBGrid* grade = nullptr;
    FonteListagem fonte = FonteListagem::Grid;
    if (Grid) {
        grade = Grid;
    } else if (cxGridTV) {
        grade = cxGridTV;
        fonte = FonteListagem::cxGridTV;
    } else if (cxGridBandTV) {
        grade = cxGridBandTV;
        fonte = FonteListagem::cxGridBandTV;
    }
    if (!grade || !ImprimeListagem) return;
    ImprimeListagem(*this, fonte, *grade, siLang_F_EntryGrid5->getText("IDS_0") + caption());
}

void TF_EntryGrid5::B_SairClick() {
    close();
}
void TF_EntryGrid5::Novo1Click() {
    B_Novo->click();
}
void TF_EntryGrid5::Altera1Click() {
    B_Altera->click();
}
void TF_EntryGrid5::Exclui1Click() {
    B_Exclui->click();
}
void TF_EntryGrid5::Filtro1Click() {
    B_Filtro->click();
}
void TF_EntryGrid5::Imprime1Click() {
    B_Print->click();
}
void TF_EntryGrid5::Sair1Click() {
    B_Sair->click();
}

void TF_EntryGrid5::MainTableAfterOpen(Query&) {
    Ativa_Desativa_Botoes();
}
void TF_EntryGrid5::MainTableAfterPost(Query&) {
    Ativa_Desativa_Botoes();
}
void TF_EntryGrid5::MainTableAfterDelete(Query&) {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::CliqueTitulo(GridColumn& Column) {
    Query* q = Column.grid() ? Column.grid()->dataSet() : nullptr;
    if (!q) return;
    basewindows::OrdenaPorCampo(*q, Column.fieldName(), true);
}

void TF_EntryGrid5::CliqueTituloCxGrid(DBGrid* pGrid, GridColumn* Column) {
    (void)Column; // the focused column of the view decides
    if (!pGrid) return;
    auto* view = find<DBGrid>(pGrid->name());
    if (!view) return;
    GridColumn* foco = view->focusedColumn();
    Query* q = view->dataSet();
    if (!foco || !q) return;
    const bool ascendente = foco->sortOrder() == SortOrder::Ascending;
    basewindows::OrdenaPorCampo(*q, foco->fieldName(), true, ascendente ? " DESC" : " ASC");
    // The view shows the order now in force, so that the next click turns it round.
    foco->setSortOrder(ascendente ? SortOrder::Descending : SortOrder::Ascending);
}
