// The fiscal-book parameter editor: the frame, the company, the books, register 1400, the
// general assessment codes, the DIEF lists and the technical notes.
#include "taxbooks/f_parametrolivrosdetalhe.h"

#include "framework/pesquisaglobal.h"
#include "framework/pesquisaglobal5.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "taxbooks/f_dief_detalhes.h"
#include "taxbooks/f_parametrolivros.h"
#include "taxbooks/f_parametrosnotatecnica.h"
#include "taxbooks/livros_comum.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;

using taxbooks::LiberaJanela;

TF_ParametroLivrosDetalhe::TF_ParametroLivrosDetalhe(QWidget* owner, TF_ParametroLivros* lista)
    : TF_DetailGrid5(owner, "F_ParametroLivrosDetalhe"), Lista(lista), DS(lista->DS_MainTable) {
    Q_Empresa.setName("Q_Empresa");
    Q_Empresa.setDatabaseName("Data_Base");
    Q_Empresa.setSql(taxbooks::Sql("editor/empresas"));
    DS_Empresa = new DataSource(this, "DS_Empresa", &Q_Empresa);
    Q_tabela_obrigacao_icms.setName("Q_tabela_obrigacao_icms");
    Q_tabela_obrigacao_icms.setDatabaseName("Data_Base");
    Q_tabela_obrigacao_icms.setSql(taxbooks::Sql("editor/obrigacoes"));
    DS_tabela_obrigacao_icms = new DataSource(this, "DS_tabela_obrigacao_icms", &Q_tabela_obrigacao_icms);

    CategoriaSaida.saida = true;
    CategoriaEntrada.saida = false;
    for (ListaDipam* l : {&CategoriaSaida, &CategoriaEntrada}) {
        taxbooks::MontaLista(l->q, l->upd, l->saida ? "Q_CategoriaSaida" : "Q_CategoriaEntrada",
                             l->saida ? "dipam/saida" : "dipam/entrada", "dipam/insere", "", "dipam/exclui");
        l->ds = new DataSource(this, l->saida ? "DS_CategoriaSaida" : "DS_CategoriaEntrada", &l->q);
    }

    struct Def {
        ListaEstorno::Tipo tipo;
        bool beneficiadas;
        const char* nome;
        const char* base;
        const char* chave;
        const char* sequencia;
    };
    using T = ListaEstorno::Tipo;
    const Def defs[kListasEstorno] = {
        {T::Item, false, "Qr_EstornoConsumoProprio", "consumo_proprio", "ID_ESTORNO_CONSUMO_PROPRIO",
         "OBRIX_FIS.SQ_ESTORNO_CONSUMO_PROPRIO"},
        {T::Item, false, "Qr_EstornoFaturamentoEfetivo", "faturamento_efetivo", "ID_ESTORNO_FAT_EFETIVO",
         "OBRIX_FIS.SQ_ESTORNO_FATURAMENTO_EFETIVO"},
        {T::CategoriaEntrada, false, "Qr_EstornoCategoriaEscriturada", "categoria_escriturada",
         "ID_ESTORNO_CAT_ESCRITURADA", "OBRIX_FIS.SQ_ESTORNO_CAT_ESCRITURADA"},
        {T::CategoriaPedido, false, "Qr_EstornoCategoriaDevolucao", "categoria_devolucao",
         "ID_ESTORNO_CAT_DEVOLUCAO", "OBRIX_FIS.SQ_ESTORNO_CATEGORIA_DEVOLUCAO"},
        {T::Item, true, "Qr_EstornoCreditoSemRetorno", "saidas_sem_retorno", "ID_ESTORNO_SAIDAS_SEM_RETORNO",
         "OBRIX_FIS.SQ_ESTORNO_SAIDAS_SEM_RETORNO"},
        {T::CategoriaEntrada, true, "Qr_EstornoCreditoEscriturada", "benef_escriturada",
         "ID_ESTORNO_BENEF_ESCRITURADA", "OBRIX_FIS.SQ_ESTORNO_BENEF_ESCRITURADA"},
        {T::CategoriaPedido, true, "Qr_EstornoCreditoDevolucao", "benef_devolucao",
         "ID_ESTORNO_BENEF_DEVOLUCAO", "OBRIX_FIS.SQ_ESTORNO_BENEF_DEVOLUCAO"},
    };
    for (int i = 0; i < kListasEstorno; ++i) {
        ListaEstorno& l = Estornos[static_cast<std::size_t>(i)];
        const Def& d = defs[i];
        l.tipo = d.tipo;
        l.beneficiadas = d.beneficiadas;
        l.base = d.base;
        l.chave = d.chave;
        l.sequencia = d.sequencia;
        taxbooks::MontaLista(l.q, l.upd, d.nome, std::string("estorno/") + d.base);
        l.ds = new DataSource(this, std::string("DS_") + d.nome, &l.q);
    }

    taxbooks::MontaLista(Q_DespesasDIEF, UPD_DespesasDIEF, "Q_DespesasDIEF", "dief/despesas",
                         "dief/despesa_insere", "dief/despesa_altera", "dief/despesa_exclui");
    DS_DespesasDIEF = new DataSource(this, "DS_DespesasDIEF", &Q_DespesasDIEF);
    taxbooks::MontaLista(Q_EstoqueDIEF, UPD_EstoqueDIEF, "Q_EstoqueDIEF", "dief/estoques",
                         "dief/estoque_insere", "dief/estoque_altera", "dief/estoque_exclui");
    DS_EstoqueDIEF = new DataSource(this, "DS_EstoqueDIEF", &Q_EstoqueDIEF);
    taxbooks::MontaLista(Q_NotaTecnica, UPD_NotaTecnica, "Q_NotaTecnica", "nota/lista", "nota/insere",
                         "nota/altera", "nota/exclui");
    DS_NotaTecnica = new DataSource(this, "DS_NotaTecnica", &Q_NotaTecnica);

    montaJanela();
    ligaEventos();
}

TF_ParametroLivrosDetalhe::~TF_ParametroLivrosDetalhe() = default;

void TF_ParametroLivrosDetalhe::ligaEventos() {
    PageControl1->onChange = [this] { PageControl1Change(); };
    chkCalculaFEEF->onClick = [this] { chkCalculaFEEFClick(); };
    B_HistoricoICMS->onClick = [this] { B_HistoricoICMSClick(); };
    edtHistoricoICMS->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) B_HistoricoICMS->click();
    };
    edtHistoricoICMS->onExit = [this] { AtualizaDescricaoHistoricoFEEF(); };
    for (DBEdit* e : {edtReceitaFEEF, edtReceitaFundersul, edtReceitaDifal})
        e->onExit = [this] { AtualizaDescricaoHistoricoFEEF(); };
    B_SelecionarDiretorio->onClick = [this] { B_SelecionarDiretorioClick(); };

    for (ListaDipam* l : {&CategoriaSaida, &CategoriaEntrada}) {
        l->inclui->onClick = [this, l] { DipamIncluiClick(*l); };
        l->exclui->onClick = [this, l] { DipamExcluiClick(*l); };
        l->categoria->onClick = [this, l] { DipamCategoriaClick(*l); };
        l->grid->onKeyDown = [this, l](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F3) DipamCategoriaClick(*l);
        };
        l->q.beforeOpen = [this](Query& q) {
            q.paramByName("id_parametro_livro").setAsFloat(IdParametroLivro());
        };
        l->q.afterInsert = [this, l](Query&) { DipamAfterInsert(*l); };
        l->q.beforePost = [this, l](Query&) { DipamBeforePost(*l); };
        // A saved row is never changed: the grid takes typing only while the list inserts.
        l->q.afterPost = [l](Query& q) {
            l->grid->setReadOnly(true);
            taxbooks::GravaPendentes(q);
        };
        l->q.afterCancel = [l](Query&) { l->grid->setReadOnly(true); };
        l->q.afterDelete = [](Query& q) { taxbooks::GravaPendentes(q); };
    }

    for (ListaEstorno& l : Estornos) {
        ListaEstorno* p = &l;
        l.q.beforeOpen = [this](Query& q) {
            q.paramByName("ID_PARAMETRO_LIVRO").setAsFloat(IdParametroLivro());
        };
        l.q.afterOpen = [this, p](Query&) { EstornoAfterOpen(*p); };
        l.q.afterInsert = [this, p](Query&) { EstornoAfterInsert(*p); };
        l.q.beforePost = [this, p](Query&) { EstornoBeforePost(*p); };
        l.q.afterPost = [](Query& q) { taxbooks::GravaPendentes(q); };
        l.q.afterDelete = [](Query& q) { taxbooks::GravaPendentes(q); };
        l.inclui->onClick = [this, p] { EstornoIncluiClick(*p); };
        l.exclui->onClick = [this, p] { EstornoExcluiClick(*p); };
        if (l.altera) {
            l.altera->onClick = [this, p] { EstornoAlteraClick(*p); };
            // A double click does what "Alterar" does, and only when "Alterar" may.
            l.grid->onDblClick = [p] {
                if (p->altera->isEnabled()) p->altera->click();
            };
        }
    }
    for (AbaEstorno* a : {&EstornoConsumo, &EstornoBeneficiadas}) {
        const bool beneficiadas = a == &EstornoBeneficiadas;
        a->gera->onClick = [this, beneficiadas] { EstornoSwitchClick(beneficiadas); };
        a->botaoHistorico->onClick = [this, a] { EstornoHistoricoClick(*a); };
        a->historico->onKeyDown = [this, a](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F3) EstornoHistoricoClick(*a);
        };
        a->historico->onExit = [this, a] { EstornoHistoricoExit(*a); };
    }

    const auto empresa = [this](Query& q) { q.paramByName("CODIGO_EMPRESA").setValue(EmpresaEscolhida()); };
    Q_DespesasDIEF.beforeOpen = empresa;
    Q_EstoqueDIEF.beforeOpen = empresa;
    Q_NotaTecnica.beforeOpen = empresa;
    Q_DespesasDIEF.afterInsert = [this](Query& q) {
        q.fieldByName("ID_PARAMETROS_DESPESAS_DIEF")
            .setAsFloat(ProximoSequencial("OBRIX_FIS.SQ_PARAMETROS_DESPESAS_DIEF"));
        q.fieldByName("ID_PARAMETROS").setAsFloat(IdParametroLivro());
        q.fieldByName("CODIGO_EMPRESA").setValue(EmpresaEscolhida());
    };
    Q_EstoqueDIEF.afterInsert = [this](Query& q) {
        q.fieldByName("ID_PARAMETROS_ESTOQUE_DIEF")
            .setAsFloat(ProximoSequencial("OBRIX_FIS.SQ_PARAMETROS_ESTOQUE_DIEF"));
        q.fieldByName("ID_PARAMETROS").setAsFloat(IdParametroLivro());
        q.fieldByName("CODIGO_EMPRESA").setValue(EmpresaEscolhida());
    };
    Q_DespesasDIEF.beforePost = [this](Query& q) { DespesaBeforePost(q); };
    Q_EstoqueDIEF.beforePost = [this](Query& q) { EstoqueBeforePost(q); };
    Q_NotaTecnica.afterInsert = [this](Query& q) {
        q.fieldByName("ID_PARAMETRO").setAsFloat(ProximoSequencial("OBRIX_FIS.SQ_PARAMETRO_NOTA_TECNICA"));
        q.fieldByName("ID_PARAMETRO_LIVRO").setAsFloat(IdParametroLivro());
        q.fieldByName("CODIGO_EMPRESA").setValue(EmpresaEscolhida());
    };
    B_IncluiDespesa->onClick = [this] { B_IncluiDespesaClick(); };
    B_AlteraDespesa->onClick = [this] { B_AlteraDespesaClick(); };
    B_ExcluiDespesa->onClick = [this] { B_ExcluiDespesaClick(); };
    grdDespesasDIEF->onDblClick = [this] {
        if (B_AlteraDespesa->isEnabled()) B_AlteraDespesa->click();
    };
    B_IncluiEstoque->onClick = [this] { B_IncluiEstoqueClick(); };
    B_AlteraEstoque->onClick = [this] { B_AlteraEstoqueClick(); };
    B_ExcluiEstoque->onClick = [this] { B_ExcluiEstoqueClick(); };
    grdEstoqueDIEF->onDblClick = [this] {
        if (B_AlteraEstoque->isEnabled()) B_AlteraEstoque->click();
    };
    B_IncluiNotaTecnica->onClick = [this] { B_IncluiNotaTecnicaClick(); };
    B_AlteraNotaTecnica->onClick = [this] { B_AlteraNotaTecnicaClick(); };
    B_ExcluiNotaTecnica->onClick = [this] { B_ExcluiNotaTecnicaClick(); };
    grdNotaTecnica->onDblClick = [this] {
        if (B_AlteraNotaTecnica->isEnabled()) B_AlteraNotaTecnica->click();
    };
}

double TF_ParametroLivrosDetalhe::IdParametroLivro() const {
    return MainTable && MainTable->active() ? MainTable->fieldByName("ID_PARAMETRO_LIVRO").asFloat() : 0.0;
}

Variant TF_ParametroLivrosDetalhe::EmpresaEscolhida() const {
    return MainTable && MainTable->active() ? MainTable->fieldByName("CODIGO_EMPRESA").value() : Variant();
}

void TF_ParametroLivrosDetalhe::FormShow() {
    TF_DetailGrid5::FormShow();
    avisado_ = false;
    // 1.-2. The company: the current one for a new row; a saved row keeps its company, which
    // only the user's choice in the selector would change.
    Q_Empresa.close();
    if (MainTable->state() == DataSetState::Insert) {
        if (MainTable->fieldByName("CODIGO_EMPRESA").isNull())
            MainTable->fieldByName("CODIGO_EMPRESA").setValue(EmpresaAtual());
        cmbEmpresa->setEnabled(true);
    } else {
        cmbEmpresa->setEnabled(false);
    }
    Q_Empresa.open();
    // 3.-5.
    taxbooks::Reabre(Q_tabela_obrigacao_icms);
    PageControl1->setActivePage(TabLivrosEntradas);
    PageControlDIEF->setActivePage(TabDespesas);
    taxbooks::Reabre(Q_CategoriaSaida);
    taxbooks::Reabre(Q_CategoriaEntrada);
    taxbooks::Reabre(Q_NotaTecnica);
    // 6.-7.
    chkCalculaFEEFClick();
    EstornoSwitchClick(false);
    ReabreEstornos(false);
    PageControlApuracao->setActivePage(TabGeral);
    EstornoSwitchClick(true);
    PageControlEstornos->setActivePage(EstornoConsumo.aba);
    ReabreEstornos(true);
}

void TF_ParametroLivrosDetalhe::FormClose(CloseAction& Action) {
    // A register 1400 row not confirmed yet goes with the editor.
    for (ListaDipam* l : {&CategoriaSaida, &CategoriaEntrada})
        if (l->q.active() && l->q.state() == DataSetState::Insert) l->q.cancel();
    TF_DetailGrid5::FormClose(Action);
}

void TF_ParametroLivrosDetalhe::B_GravaClick() {
    // A register 1400 row being entered is confirmed with the header.
    for (ListaDipam* l : {&CategoriaSaida, &CategoriaEntrada})
        if (l->q.active() && l->q.state() == DataSetState::Insert) l->q.post();
    TF_DetailGrid5::B_GravaClick();
}

void TF_ParametroLivrosDetalhe::verificaDireito(bool inclusao) {
    if (inclusao && NO_Insert) {
        messageDlg(siLang_F_DetailGrid5->getText("IDS_2"), MsgKind::Warning, Buttons::Ok);
        platform::abortSilently();
    }
    if (!inclusao && NO_Delete) {
        messageDlg(siLang_F_DetailGrid5->getText("IDS_4"), MsgKind::Warning, Buttons::Ok);
        platform::abortSilently();
    }
}

void TF_ParametroLivrosDetalhe::PreparaDetalhe(bool inclusao) {
    verificaDireito(inclusao);
    const bool novo = MainTable->state() == DataSetState::Insert;
    if (!novo && !(MainTable->state() == DataSetState::Edit && RegistroAlterado(MainTable))) return;
    if (!avisado_) {
        if (messageDlg(
                "Para gravar este item, os Parâmetros Livros Fiscais são gravados agora. O parâmetro e os "
                "itens das listas ficam gravados mesmo que a edição seja cancelada. Deseja continuar?",
                MsgKind::Confirmation, Buttons::YesNo, "Parametro livro") != mrYes)
            platform::abortSilently();
        avisado_ = true;
    }
    ExecutaOnExit();
    Grava();
    MainTable->edit();
    cmbEmpresa->setEnabled(false);
}

void TF_ParametroLivrosDetalhe::MostraRecusa(const std::string& foco, const std::string& abaEstorno) {
    if (!abaEstorno.empty()) {
        PageControl1->setActivePage(TabApuracao);
        PageControlApuracao->setActivePage(TabEstornos);
        PageControlEstornos->setActivePage(
            abaEstorno == EstornoConsumo.aba->caption() ? EstornoConsumo.aba : EstornoBeneficiadas.aba);
    }
    if (foco.empty()) return;
    if (auto* w = find<QWidget>(foco); w && canFocus(w)) setActiveControl(w);
}

// ---- general codes ----

void TF_ParametroLivrosDetalhe::chkCalculaFEEFClick() {
    const bool on = chkCalculaFEEF->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edtPercentualFEEF, dtpCompetenciaInicioFEEF,
                                                      edtHistoricoICMS, cmbObrigacaoFEEF, edtReceitaFEEF})
        taxbooks::HabilitaCampo(w, on);
    B_HistoricoICMS->setEnabled(on);
}

void TF_ParametroLivrosDetalhe::AtualizaDescricaoHistoricoFEEF() {
    if (!taxbooks::Editando(*MainTable)) return;
    const auto id = edtHistoricoICMS->Grava();
    if (!id) return;
    MainTable->fieldByName("DescricaoHistoricoICMS").setAsString(taxbooks::BuscaDescricaoHistorico(*id));
}

void TF_ParametroLivrosDetalhe::B_HistoricoICMSClick() {
    if (!B_HistoricoICMS->isEnabled()) return;
    setActiveControl(edtHistoricoICMS);
    const Variant id =
        F_PesquisaGlobal5->Open(taxbooks::Sql("pesquisa/historicos_debito"), 1, 2, 3, pgWordSearch);
    if (id.isNull()) return;
    if (!taxbooks::Editando(*MainTable)) MainTable->edit();
    MainTable->fieldByName("ID_HISTORICO_ICMS").setValue(id);
    MainTable->fieldByName("DescricaoHistoricoICMS")
        .setAsString(taxbooks::BuscaDescricaoHistorico(id.asInt64()));
}

void TF_ParametroLivrosDetalhe::PageControl1Change() {
    if (PageControl1->activePage() != TabApuracao) return;
    taxbooks::Reabre(Q_DespesasDIEF);
    taxbooks::Reabre(Q_EstoqueDIEF);
}

void TF_ParametroLivrosDetalhe::B_SelecionarDiretorioClick() {
    const auto pasta = dialogs().selectFolder("Selecionar Diretório", edtCaminhoBase->text());
    if (!pasta) return;
    if (!taxbooks::Editando(*MainTable)) MainTable->edit();
    MainTable->fieldByName("CAMINHO_BASE").setAsString(*pasta);
}

// ---- register 1400 ----

void TF_ParametroLivrosDetalhe::DipamIncluiClick(ListaDipam& l) {
    PreparaDetalhe(true);
    if (l.q.state() == DataSetState::Insert) l.q.post();
    l.q.append();
    l.grid->setReadOnly(false);
    l.grid->setFocusedColumn(l.grid->columnByField("CODIGO_IPM"));
}

void TF_ParametroLivrosDetalhe::DipamExcluiClick(ListaDipam& l) {
    if (!l.q.active() || l.q.isEmpty()) return;
    if (l.q.state() == DataSetState::Insert) {
        l.q.cancel();
        return;
    }
    verificaDireito(false);
    l.q.deleteRecord();
}

void TF_ParametroLivrosDetalhe::DipamCategoriaClick(ListaDipam& l) {
    if (l.q.state() != DataSetState::Insert) return;
    F_PesquisaGlobal->Query->setSql(
        taxbooks::Sql(l.saida ? "pesquisa/categorias_pedido" : "pesquisa/categorias_entrada"));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    const Variant v = F_PesquisaGlobal->Open();
    if (v.isNull()) {
        l.q.fieldByName(l.campo()).clear();
        l.q.fieldByName("DESCRICAO").clear();
        return;
    }
    l.q.fieldByName(l.campo()).setValue(v);
    platform::db::Params p;
    p.add("CATEGORIA").setValue(v);
    l.q.fieldByName("DESCRICAO")
        .setValue(l.q.connection().selectValue(
            taxbooks::Sql(l.saida ? "dipam/categoria_pedido" : "dipam/categoria_entrada"), p));
}

void TF_ParametroLivrosDetalhe::DipamAfterInsert(ListaDipam& l) {
    l.q.fieldByName("ID_PARAMETRO_DIPAM").setAsFloat(ProximoSequencial("OBRIX_FIS.sq_parametro_dipam"));
    l.q.fieldByName("ID_PARAMETRO_LIVRO").setAsFloat(IdParametroLivro());
}

void TF_ParametroLivrosDetalhe::DipamBeforePost(ListaDipam& l) {
    Query& q = l.q;
    if (q.fieldByName(l.campo()).isNull())
        taxbooks::RecusaLivro(l.saida ? "É necessário informar a Categoria do Pedido"
                                      : "É necessário informar a Categoria Entrada");
    platform::db::Params c;
    c.add("CATEGORIA").setValue(q.fieldByName(l.campo()).value());
    const Variant descricao = q.connection().selectValue(
        taxbooks::Sql(l.saida ? "dipam/categoria_pedido" : "dipam/categoria_entrada"), c);
    if (descricao.isNull())
        taxbooks::RecusaLivro("Categoria " + q.fieldByName(l.campo()).asString() + " não cadastrada.");
    q.fieldByName("DESCRICAO").setValue(descricao);
    platform::db::Params p;
    p.add("ID_PARAMETRO_LIVRO").setValue(q.fieldByName("ID_PARAMETRO_LIVRO").value());
    p.add("CATEGORIA").setValue(q.fieldByName(l.campo()).value());
    p.add("ID_PARAMETRO_DIPAM").setValue(q.fieldByName("ID_PARAMETRO_DIPAM").value());
    if (q.connection()
            .selectValue(taxbooks::Sql(l.saida ? "dipam/duplicado_saida" : "dipam/duplicado_entrada"), p)
            .asInt64() > 0)
        taxbooks::RecusaLivro("Categoria " + q.fieldByName(l.campo()).asString() + " - " +
                              q.fieldByName("DESCRICAO").asString() + " Já cadastrada.");
    const std::string ipm(platform::text::trim(q.fieldByName("CODIGO_IPM").asString()));
    if (ipm.empty()) taxbooks::RecusaLivro("É necessário informar o código IPM");
    q.fieldByName("CODIGO_IPM").setAsString(platform::text::upper(ipm));
}

// ---- DIEF ----

void TF_ParametroLivrosDetalhe::B_IncluiDespesaClick() {
    PreparaDetalhe(true);
    auto* janela = Form::create<TF_DespesaDIEF_Detalhes>(this, this);
    LiberaJanela libera{janela};
    janela->ModoInclusao();
    janela->NovoRegistro(&Q_DespesasDIEF);
    taxbooks::Reabre(Q_DespesasDIEF);
}

void TF_ParametroLivrosDetalhe::B_AlteraDespesaClick() {
    if (!Q_DespesasDIEF.active() || Q_DespesasDIEF.isEmpty()) {
        B_IncluiDespesaClick();
        return;
    }
    auto* janela = Form::create<TF_DespesaDIEF_Detalhes>(this, this);
    LiberaJanela libera{janela};
    janela->ModoContas();
    janela->AlteraRegistro(&Q_DespesasDIEF);
    taxbooks::Reabre(Q_DespesasDIEF);
}

void TF_ParametroLivrosDetalhe::B_ExcluiDespesaClick() {
    if (!Q_DespesasDIEF.active() || Q_DespesasDIEF.isEmpty()) return;
    verificaDireito(false);
    auto* janela = Form::create<TF_DespesaDIEF_Detalhes>(this, this);
    LiberaJanela libera{janela};
    janela->Exclui(&Q_DespesasDIEF);
}

void TF_ParametroLivrosDetalhe::B_IncluiEstoqueClick() {
    PreparaDetalhe(true);
    auto* janela = Form::create<TF_EstoqueDIEF_Detalhes>(this, this);
    LiberaJanela libera{janela};
    janela->NovoRegistro(&Q_EstoqueDIEF);
    taxbooks::Reabre(Q_EstoqueDIEF);
}

void TF_ParametroLivrosDetalhe::B_AlteraEstoqueClick() {
    if (!Q_EstoqueDIEF.active() || Q_EstoqueDIEF.isEmpty()) {
        B_IncluiEstoqueClick();
        return;
    }
    auto* janela = Form::create<TF_EstoqueDIEF_Detalhes>(this, this);
    LiberaJanela libera{janela};
    janela->AlteraRegistro(&Q_EstoqueDIEF);
    taxbooks::Reabre(Q_EstoqueDIEF);
}

void TF_ParametroLivrosDetalhe::B_ExcluiEstoqueClick() {
    if (!Q_EstoqueDIEF.active() || Q_EstoqueDIEF.isEmpty()) return;
    verificaDireito(false);
    auto* janela = Form::create<TF_EstoqueDIEF_Detalhes>(this, this);
    LiberaJanela libera{janela};
    janela->Exclui(&Q_EstoqueDIEF);
}

void TF_ParametroLivrosDetalhe::DespesaBeforePost(Query& q) {
    TF_DespesaDIEF_Detalhes::VerificaLinha(q, EmpresaEscolhida());
}

void TF_ParametroLivrosDetalhe::EstoqueBeforePost(Query& q) {
    TF_EstoqueDIEF_Detalhes::VerificaLinha(q, EmpresaEscolhida());
}

// ---- technical notes ----

void TF_ParametroLivrosDetalhe::B_IncluiNotaTecnicaClick() {
    PreparaDetalhe(true);
    auto* janela = Form::create<TF_ParametrosNotaTecnica>(this);
    LiberaJanela libera{janela};
    janela->NovoRegistro(&Q_NotaTecnica);
    taxbooks::Reabre(Q_NotaTecnica);
}

void TF_ParametroLivrosDetalhe::B_AlteraNotaTecnicaClick() {
    if (!Q_NotaTecnica.active() || Q_NotaTecnica.isEmpty()) {
        B_IncluiNotaTecnicaClick();
        return;
    }
    auto* janela = Form::create<TF_ParametrosNotaTecnica>(this);
    LiberaJanela libera{janela};
    janela->AlteraRegistro(&Q_NotaTecnica);
    taxbooks::Reabre(Q_NotaTecnica);
}

void TF_ParametroLivrosDetalhe::B_ExcluiNotaTecnicaClick() {
    if (!Q_NotaTecnica.active() || Q_NotaTecnica.isEmpty()) return;
    auto* janela = Form::create<TF_ParametrosNotaTecnica>(this);
    LiberaJanela libera{janela};
    janela->ExcluiRegistro(&Q_NotaTecnica);
    taxbooks::Reabre(Q_NotaTecnica);
}
