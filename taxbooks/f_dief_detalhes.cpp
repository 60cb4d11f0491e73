#include "taxbooks/f_dief_detalhes.h"

#include "framework/basewindows_common.h"
#include "framework/pesquisaglobal5.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"
#include "taxbooks/f_parametrolivrosdetalhe.h"
#include "taxbooks/livros_comum.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;
namespace b = platform::ui::build;

namespace {

[[noreturn]] void erro(const std::string& m) {
    messageDlg(m, MsgKind::Error, Buttons::Ok);
    platform::abortSilently();
}

} // namespace

TF_DespesaDIEF_Detalhes::TF_DespesaDIEF_Detalhes(QWidget* owner, TF_ParametroLivrosDetalhe* editor)
    : TF_LinhaDIEF_Detalhes(owner, "F_DespesaDIEF_Detalhes", editor, true) {}

TF_EstoqueDIEF_Detalhes::TF_EstoqueDIEF_Detalhes(QWidget* owner, TF_ParametroLivrosDetalhe* editor)
    : TF_LinhaDIEF_Detalhes(owner, "F_EstoqueDIEF_Detalhes", editor, false) {}

void TF_DespesaDIEF_Detalhes::ModoInclusao() {
    B_Codigo->setEnabled(true);
    taxbooks::HabilitaCampo(edtCodigo, true);
    B_Grava->setEnabled(true);
    Grava1->setEnabled(true);
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
}

void TF_DespesaDIEF_Detalhes::ModoContas() {
    B_IncluiConta->setEnabled(true);
    B_ExcluiConta->setEnabled(true);
    B_Codigo->setEnabled(false);
    taxbooks::HabilitaCampo(edtCodigo, false);
    B_Grava->setEnabled(false);
    Grava1->setEnabled(false);
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
}

TF_LinhaDIEF_Detalhes::TF_LinhaDIEF_Detalhes(QWidget* owner, std::string_view name,
                                             TF_ParametroLivrosDetalhe* editor, bool despesa)
    : TF_DetailGrid5(owner, name), Editor(editor), Despesa(despesa) {
    setCaption(despesa ? "Detalhes Despesas DIEF" : "Detalhes Estoque DIEF");
    DS_Linha = new DataSource(this, "DS_Linha", despesa ? &editor->Q_DespesasDIEF : &editor->Q_EstoqueDIEF);
    auto* topo = new Panel(this, "pnlLinha");
    topo->resize(width(), 44);
    topo->setAlign(Align::Top);
    b::label(topo, "lblCodigo", despesa ? "Despesa" : "Estoque", {8, 15, 60});
    edtCodigo =
        new taxbooks::EditCodigo(topo, "edtCodigo", DS_Linha, campoCodigo(),
                                 despesa ? "O Código de Despesa deve ser um número. Por favor, verifique!"
                                         : "O Código do Estoque deve ser um número. Por favor, verifique!");
    b::place(edtCodigo, {72, 11, 70});
    OBX_CREATE(B_Codigo, SpeedButton, topo, "...");
    B_Codigo->setBounds(146, 10, 24, 24);
    B_Codigo->setHint("Pesquisa o código (F3)");
    edtDescricao = b::bound<DBEdit>(topo, "edtDescricao", DS_Linha, campoDescricao(), {174, 11, 420});
    edtDescricao->setReadOnly(true);
    edtDescricao->setTabStop(false);

    taxbooks::MontaLista(Q_Contas, UPD_Contas, "Q_Contas",
                         despesa ? "dief/despesa_contas" : "dief/estoque_contas",
                         despesa ? "dief/despesa_conta_insere" : "dief/estoque_conta_insere", "",
                         despesa ? "dief/despesa_conta_exclui" : "dief/estoque_conta_exclui");
    DS_Contas = new DataSource(this, "DS_Contas", &Q_Contas);
    grpContas = b::group(this, "grpContas", "Contas Contábeis", {8, 90, 600, 300});
    grpContas->setAlign(Align::Client);
    OBX_CREATE(B_IncluiConta, SpeedButton, grpContas, despesa ? "Inclui Conta Ativa" : "Incluir Conta Ativa");
    B_IncluiConta->setBounds(8, 20, 130, 24);
    OBX_CREATE(B_ExcluiConta, SpeedButton, grpContas, despesa ? "Excluir Conta" : "Exclui Conta Ativa");
    B_ExcluiConta->setBounds(142, 20, 130, 24);
    grdContas = b::grid(grpContas, "grdContas", DS_Contas);
    grdContas->setGeometry(8, 50, 580, 240);
    grdContas->setReadOnly(true);
    grdContas->addColumn("grdContasCodigo", "Código Conta", despesa ? "CONTA" : "CODIGO_CONTA_CONTABIL", 100);
    grdContas->addColumn("grdContasClassificacao", "Classificação", "CLASSIFICACAO", 120);
    grdContas->addColumn("grdContasDescricao", despesa ? "Descrição da Conta" : "Descrição", "DESCRICAO",
                         320);
    if (!despesa) grdContas->column(0)->setCaption("Código");

    B_Codigo->onClick = [this] { B_CodigoClick(); };
    edtCodigo->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) B_Codigo->click();
    };
    edtCodigo->onExit = [this] { edtCodigoExit(); };
    B_IncluiConta->onClick = [this] { B_IncluiContaClick(); };
    B_ExcluiConta->onClick = [this] { B_ExcluiContaClick(); };
    Q_Contas.beforeOpen = [this](Query& q) {
        q.paramByName(chaveLinha()).setValue(DS_Linha->dataSet()->fieldByName(chaveLinha()).value());
    };
    Q_Contas.afterInsert = [this](Query& q) {
        q.fieldByName(Despesa ? "ID_DESPESAS_CONTAS_DIEF" : "ID_ESTOQUE_CONTAS_DIEF")
            .setAsFloat(ProximoSequencial(Despesa ? "OBRIX_FIS.SQ_DESPESAS_CONTAS_DIEF"
                                                  : "OBRIX_FIS.SQ_ESTOQUE_CONTAS_DIEF"));
        q.fieldByName(chaveLinha()).setValue(DS_Linha->dataSet()->fieldByName(chaveLinha()).value());
    };
    Q_Contas.beforePost = [this](Query&) { gravaLinha(); };
    basewindows::VerificaDireitosDaLista(Q_Contas, *this, "Deseja excluir o registro?");
    FirstTabField = edtCodigo;
    setClientSize(620, 420);
}

void TF_LinhaDIEF_Detalhes::VerificaLinha(Query& linha, const Variant& empresa, bool despesa) {
    const char* campo = despesa ? "CODIGO_DESPESA_DIEF" : "CODIGO_ESTOQUE_DIEF";
    const std::string texto(platform::text::trim(linha.fieldByName(campo).asString()));
    if (texto.empty()) {
        messageDlg(despesa ? "Código de Despesa não informado!" : "Código do Estoque não informado!",
                   MsgKind::Warning, Buttons::Ok);
        platform::abortSilently();
    }
    const auto codigo = taxbooks::CodigoDigitado(
        texto, despesa ? "O Código de Despesa deve ser um número. Por favor, verifique!"
                       : "O Código do Estoque deve ser um número. Por favor, verifique!");
    platform::db::Params p;
    p.add("DIEF").setAsFloat(static_cast<double>(*codigo));
    p.add("EMPRESA").setValue(empresa);
    p.add("ID_LINHA")
        .setValue(linha.fieldByName(despesa ? "ID_PARAMETROS_DESPESAS_DIEF" : "ID_PARAMETROS_ESTOQUE_DIEF")
                      .value());
    if (linha.connection()
            .selectValue(taxbooks::Sql(despesa ? "dief/despesa_cadastrada" : "dief/estoque_cadastrado"), p)
            .asInt64() > 0)
        erro(despesa ? "Já existe uma despesa cadastrada para esse código. Por Favor, verifique!"
                     : "Já existe uma estoque cadastrada para esse código. Por Favor, verifique!");
    linha.fieldByName(campo).setAsFloat(static_cast<double>(*codigo));
}

void TF_LinhaDIEF_Detalhes::Exclui(Query* linha) {
    MainTable = linha;
    taxbooks::Reabre(Q_Contas);
    const bool comContas = !Q_Contas.isEmpty();
    Q_Contas.close();
    if (comContas) erro("Existem Contas Cadastradas! Faça a exclusão primeiro! ");
    ExcluiRegistro(linha);
}

void TF_LinhaDIEF_Detalhes::FormShow() {
    TF_DetailGrid5::FormShow();
    taxbooks::Reabre(Q_Contas);
}

void TF_LinhaDIEF_Detalhes::B_GravaClick() {
    ExecutaOnExit();
    TF_DetailGrid5::B_GravaClick();
}

void TF_LinhaDIEF_Detalhes::B_CodigoClick() {
    if (!B_Codigo->isEnabled()) return;
    platform::db::Params valores;
    valores.set("EMPRESA", Variant(Editor->EmpresaEscolhida().asInt64()));
    const Variant v =
        F_PesquisaGlobal5->Open(taxbooks::Sql(Despesa ? "dief/despesa_opcoes" : "dief/estoque_opcoes"),
                                valores, 1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    if (!taxbooks::Editando(*MainTable)) MainTable->edit();
    MainTable->fieldByName(campoCodigo()).setValue(v);
    edtCodigoExit();
}

void TF_LinhaDIEF_Detalhes::edtCodigoExit() {
    if (!MainTable || !taxbooks::Editando(*MainTable)) return;
    const auto codigo = edtCodigo->Grava();
    if (!codigo) return;
    platform::db::Params p;
    p.add("ID").setAsFloat(static_cast<double>(*codigo));
    const Variant descricao = MainTable->connection().selectValue(
        taxbooks::Sql(Despesa ? "dief/despesa_descricao" : "dief/estoque_descricao"), p);
    if (Despesa && descricao.isNull()) {
        messageDlg("Código de Despesa não encontrado!", MsgKind::Error, Buttons::Ok);
        MainTable->fieldByName(campoCodigo()).clear();
        if (canFocus(edtCodigo)) setActiveControl(edtCodigo);
        platform::abortSilently();
    }
    MainTable->fieldByName(campoDescricao()).setValue(descricao);
}

void TF_LinhaDIEF_Detalhes::gravaLinha() {
    if (!taxbooks::Editando(*MainTable)) return;
    const platform::db::Bookmark posicao = MainTable->bookmark();
    const Variant chave = MainTable->fieldByName(chaveLinha()).value();
    MainTable->post();
    taxbooks::GravaPendentes(*MainTable);
    if (!MainTable->locate(chaveLinha(), chave) && MainTable->bookmarkValid(posicao))
        MainTable->gotoBookmark(posicao);
    MainTable->edit();
    if (Despesa) {
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
        B_Grava->setEnabled(false);
        Grava1->setEnabled(false);
        taxbooks::HabilitaCampo(edtCodigo, false);
        B_Codigo->setEnabled(false);
    }
}

void TF_LinhaDIEF_Detalhes::B_IncluiContaClick() {
    ExecutaOnExit();
    if (MainTable->fieldByName(campoCodigo()).isNull()) {
        messageDlg(Despesa ? "Código de Despesa não encontrado. Por favor, verifique!"
                           : "Código do Estoque não encontrado. Por favor, verifique!",
                   MsgKind::Warning, Buttons::Ok);
        if (canFocus(edtCodigo)) setActiveControl(edtCodigo);
        platform::abortSilently();
    }
    const std::string sql =
        taxbooks::Sql(Despesa ? "dief/despesa_contas_opcoes" : "dief/estoque_contas_opcoes");
    platform::db::Params valores;
    valores.set("EMPRESA", Variant(Editor->EmpresaEscolhida().asInt64()));
    const Variant escolhida = Despesa ? F_PesquisaGlobal5->Open(sql, valores, 1, 1, 4, pgWordSearch)
                                      : F_PesquisaGlobal5->Open(sql, valores, 1, 2, 1, pgWordSearch);
    if (escolhida.isNull()) return;
    Variant conta = escolhida;
    if (Despesa) {
        platform::db::Params p;
        p.add("EMPRESA").setValue(Editor->EmpresaEscolhida());
        p.add("CONTA").setValue(escolhida);
        conta = MainTable->connection().selectValue(taxbooks::Sql("dief/despesa_conta_escolhida"), p);
        if (conta.isNull()) return;
    }
    if (!Q_Contas.active()) Q_Contas.open();
    Q_Contas.append();
    Q_Contas.fieldByName("CODIGO_CONTA_CONTABIL").setValue(conta);
    Q_Contas.post();
    taxbooks::GravaPendentes(Q_Contas);
    taxbooks::Reabre(Q_Contas);
}

void TF_LinhaDIEF_Detalhes::B_ExcluiContaClick() {
    if (!Q_Contas.active() || Q_Contas.isEmpty()) {
        if (Despesa) erro("Não há registro para ser excluído.");
        return;
    }
    Q_Contas.deleteRecord(); // the right and the question first

    taxbooks::GravaPendentes(Q_Contas);
}
