#include "efd/layouts/tf_exportacaoefd203.h"

#include <initializer_list>

#include <QColor>

#include "efd/engine/listas.h"
#include "efd/layouts/blocos.h"
#include "efd/layouts/inconsistencias.h"
#include "framework/datamodule_library.h"
#include "framework/pesquisaglobal5.h"
#include "framework/rotinas.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::Variant;

TF_ExportacaoEFD203* F_ExportacaoEFD203 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD = nullptr;
TF_ExportacaoEFD202* F_ExportacaoEFD202 = nullptr;

namespace {

const QColor kCorJanela(Qt::white);
const QColor kCorMenu(240, 240, 240);

TF_PesquisaGlobal5& Pesquisa() {
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = Form::create<TF_PesquisaGlobal5>();
    return *F_PesquisaGlobal5;
}

std::string Instrucao(const efd::TPerfilEFD& perfil, const char* nome) {
    return efd::TCatalogoEFD(*perfil.Sql, perfil.Pastas).Texto(nome);
}

} // namespace

TF_ExportacaoEFD203::TF_ExportacaoEFD203(QWidget* AOwner)
    : TF_ExportacaoEFD203(efd::PerfilEFD("004"), AOwner) {}

TF_ExportacaoEFD203::TF_ExportacaoEFD203(const efd::TPerfilEFD& perfil, QWidget* AOwner)
    : TF_ExportacaoEFD316(perfil, AOwner, 0, 0, 0, platform::DateTime(), platform::DateTime(), std::string(),
                          Variant()),
      cxDateEdit1(cxdDataBase), CheckBox1(chkRegistroH010) {
    const efd::TTelaEFD& tela = perfil.Tela;
    selecao_ = tela.SelecaoDeItens;
    cxDateEdit1->setObjectName("cxDateEdit1");
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setCaption(tela.CaixaH010);
    // Every item of the stock, active or not, valued at the product's cost and the material's
    // average cost, as the inventory of these layouts lists it.
    chkItensInativos->setChecked(false);
    cxRadioGroup2ValorUnitario->setItemIndex(0);

    Label1 = build::label(this, "Label1", "Empresa", {8, 56, 100, 18});
    OBX_CREATE(MemoEmpresa, Memo, this);
    build::place(MemoEmpresa, {8, 74, 120, 66});
    OBX_CREATE(b_empresa, SpeedButton, this, "...");
    b_empresa->setHint("Pesquisa as empresas (F3)");
    build::place(b_empresa, {130, 74, 22, 20});
    Label2 = build::label(this, "Label2", "Período", {170, 56, 100, 18});
    OBX_CREATE(Edit_Data_Inicial, DateEdit, this);
    build::place(Edit_Data_Inicial, {170, 74, 100, 20});
    Label3 = build::label(this, "Label3", "a", {276, 76, 12, 18});
    OBX_CREATE(Edit_Data_Final, DateEdit, this);
    build::place(Edit_Data_Final, {290, 74, 100, 20});
    Label4 = build::label(this, "Label4", "Salvar em", {170, 100, 100, 18});
    OBX_CREATE(Edit1, Edit, this);
    build::place(Edit1, {170, 118, LarguraTela - 206, 20});
    OBX_CREATE(SpeedButton2, SpeedButton, this, "...");
    SpeedButton2->setHint("Salvar em (F3)");
    build::place(SpeedButton2, {LarguraTela - 34, 118, 22, 20});
    SaveDialog1.filter = "Arquivo Texto (*.txt)|*.TXT|Todos (*.*)|*.*";
    SaveDialog1.defaultExt = "TXT";
    SaveDialog1.initialDir = "C:\\";

    // The file's purpose and the Block H options under the parameters; the inventory list below.
    build::place(cxRadioGroup1, {8, 150, 300, 70});
    GroupBoxBlocoH->setCaption("");
    CheckBox2->setBounds(8, 18, 300, 20);
    lblDataBase->setBounds(8, 42, 70, 20);
    cxdDataBase->setBounds(80, 42, 100, 20);
    CheckBox1->setBounds(8, 66, 330, 20);
    Label5->setBounds(8, 90, 120, 20);
    cxRadioGroup3->setBounds(8, 108, 330, 80);
    EditorInventario->cxGridInventario->setGeometry(8, 48, LarguraTela - 32, AlturaExpandida - 412);
    // The inventory lines of these layouts show no stock type or third party.
    for (const char* coluna : {"colTipo", "colEntidade"})
        EditorInventario->cxGridInventario->columnByName(coluna)->setVisible(false);

    if (selecao_) {
        OBX_CREATE(cxRadioGroup2, RadioGroup, GroupBoxBlocoH, "");
        cxRadioGroup2->setItems({"Marcar Todos", "Desmarcar Todos"});
        cxRadioGroup2->setColumns(2);
        cxRadioGroup2->setItemIndex(0);
        cxRadioGroup2->setBounds(8, 108, 330, 50);
        cxRadioGroup2->setVisible(false);
        cxRadioGroup3->setVisible(false);
        EditorInventario->cxGridInventario->setVisible(false);
        for (QWidget* w : std::initializer_list<QWidget*>{b_AdicionaProduto, b_ExcluiProduto})
            w->setVisible(false);

        Q_RegistroH005_H010.setDatabaseName(kDataBase);
        Q_RegistroH005_H010.setName("Q_RegistroH005_H010");
        // The run's own inventory statement, with the tick of each row: the list shows what the
        // file would list.
        Q_RegistroH005_H010.setSql("SELECT S.COD_ITEM, S.DESCRICAO, S.UNID, :seleciona SELECIONA FROM (\n" +
                                   Instrucao(perfil, "H010") + "\n) S");
        // The ticks stay in the open list: nothing of it is ever written.
        Q_RegistroH005_H010.setCachedUpdates(true);
        DsSelecao = new DataSource(this, "DsSelecao", &Q_RegistroH005_H010);
        OBX_CREATE(cxGridSelecao, DBGrid, GroupBox1);
        cxGridSelecao->setGeometry(8, 20, LarguraTela - 32, AlturaExpandida - 420);
        cxGridSelecao->setDataSource(DsSelecao);
        cxGridSelecao->addColumn("colCodigo", "Código", "COD_ITEM", 110)->setReadOnly(true);
        cxGridSelecao->addColumn("colDescricao", "Descrição Item", "DESCRICAO", 360)->setReadOnly(true);
        cxGridSelecao->addColumn("colUnid", "Unid", "UNID", 60)->setReadOnly(true);
        cxGridSelecao->addColumn("colSeleciona", "", "SELECIONA", 40)->setCheckBox(true, "1", "0");
        cxGridSelecao->column(0)->setSummary(SummaryKind::Count, "0");
        cxGridSelecao->setShowFooter(true);
        const int y = AlturaExpandida - 396;
        OBX_CREATE(b_SelecionarTodos, SpeedButton, GroupBox1, "Selecionar Todos");
        b_SelecionarTodos->setHint("Selecionar Todos");
        b_SelecionarTodos->setGeometry(8, y, 130, 22);
        OBX_CREATE(b_DesmarcarTodos, SpeedButton, GroupBox1, "Desmarcar Todos");
        b_DesmarcarTodos->setHint("Desmarcar Todos");
        b_DesmarcarTodos->setGeometry(146, y, 130, 22);
        OBX_CREATE(b_InverterSelecao, SpeedButton, GroupBox1, "Inverter Seleção");
        b_InverterSelecao->setHint("Inverter Seleção");
        b_InverterSelecao->setGeometry(284, y, 130, 22);
        b_SelecionarTodos->onClick = [this] { b_SelecionarTodosClick(); };
        b_DesmarcarTodos->onClick = [this] { b_DesmarcarTodosClick(); };
        b_InverterSelecao->onClick = [this] { b_InverterSelecaoClick(); };
        SpeedButton1->onClick = [this] { AbreSelecao(); };
    }
    SpeedButton1->setCaption(selecao_ ? "Montar Lista" : "Montar Inventário");

    CheckBox1->onClick = [this] { CheckBox1Click(); };
    b_empresa->onClick = [this] { b_empresaClick(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    Edit_Data_Final->onExit = [this] { Edit_Data_FinalExit(); };
    // The base date the user types is the inventory's: leaving it changes nothing else.
    cxDateEdit1->onExit = nullptr;
    // "004": F3 in the company list or the path runs their buttons' click, and only while the
    // button is enabled: the parameters the assessment handed over stay locked.
    if (tela.F3Pesquisa) {
        MemoEmpresa->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F3 && b_empresa->isEnabled()) b_empresa->click();
        };
        Edit1->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F3 && SpeedButton2->isEnabled()) SpeedButton2->click();
        };
    }
    setClientSize(LarguraTela, AlturaRecolhida);
    OcultaOpcoes();
}

void TF_ExportacaoEFD203::OcultaOpcoes() {
    for (QWidget* c : std::initializer_list<QWidget*>{
             chkItensInativos, lblConta, DBEdtConta, b_conta_contabil, lblContaContabil, lblValorUnitario,
             cxRadioGroup2ValorUnitario, L_TabelaPreco, Ed_TabelaPreco, EditorInventario->Btn_TabelaPreco,
             EditorInventario->L_DescricaoTabela})
        c->setVisible(false);
}

void TF_ExportacaoEFD203::DefineContaContabil(const Variant& conta) {
    contaLancamento_ = conta;
    vconta_contabil = conta;
}

void TF_ExportacaoEFD203::HabilitaParametros(bool flag) {
    MemoEmpresa->setReadOnly(!flag);
    MemoEmpresa->setColor(flag ? kCorJanela : kCorMenu);
    b_empresa->setEnabled(flag);
    Edit_Data_Inicial->setEnabled(flag);
    Edit_Data_Final->setEnabled(flag);
    Edit1->setReadOnly(!flag);
    Edit1->setColor(flag ? kCorJanela : kCorMenu);
    SpeedButton2->setEnabled(flag);
}

void TF_ExportacaoEFD203::GerenciarExportacaoEFD(int CodigoEmpresa, platform::DateTime dataInicial,
                                                 platform::DateTime dataFinal,
                                                 const std::string& caminhoArquivo) {
    MemoEmpresa->addLine(std::to_string(CodigoEmpresa));
    Edit_Data_Inicial->setDate(dataInicial);
    Edit_Data_Final->setDate(dataFinal);
    cxDateEdit1->setDate(dataFinal);
    Edit1->setText(caminhoArquivo);
    // The inventory editor's company and period.
    v_CodigoEmpresa = CodigoEmpresa;
    v_DataInicial = dataInicial;
    v_DataFinal = dataFinal;
    v_caminhoArquivo = caminhoArquivo;
    HabilitaParametros(false);
    showModal();
}

void TF_ExportacaoEFD203::FormShow() {
    TF_ExportacaoEFD316::FormShow();
    if (cxRadioGroup2) cxRadioGroup2->setVisible(false);
    OcultaOpcoes();
    if (!CheckBox2->checked()) B_Imprime->setEnabled(true);
}

void TF_ExportacaoEFD203::CheckBox2Click() {
    if (CheckBox2->checked()) {
        cxDateEdit1->setEnabled(true);
        cxDateEdit1->setColor(kCorJanela);
        CheckBox1->setEnabled(true);
        if (const auto fim = Edit_Data_Final->checkedDate()) cxDateEdit1->setDate(*fim);
        SpeedButton1->setEnabled(false);
        if (!CheckBox1->checked()) B_Imprime->setEnabled(true);
    } else {
        cxDateEdit1->setEnabled(false);
        CheckBox1->setEnabled(false);
        cxDateEdit1->clear();
        SpeedButton1->setEnabled(false);
        Label5->setVisible(false);
        cxRadioGroup3->setVisible(false);
        if (cxRadioGroup2) cxRadioGroup2->setVisible(false);
        if (CheckBox1->checked()) {
            CheckBox1->setChecked(false);
            CheckBox1Click();
        }
        ajustaTela(false);
        B_Imprime->setEnabled(true);
    }
}

// The inventory list shown or hidden; the company list, the period and the path keep the state
// the assessment gave them.
void TF_ExportacaoEFD203::CheckBox1Click() {
    const bool marcado = CheckBox1->checked();
    ajustaTela(marcado);
    Label5->setVisible(marcado);
    (selecao_ ? cxRadioGroup2 : cxRadioGroup3)->setVisible(marcado);
    // Building the lines needs the insert and delete rights; the selection list only ticks.
    SpeedButton1->setEnabled(marcado && (selecao_ || EditorInventario->PodeMontar()));
    B_Imprime->setEnabled(!marcado);
    if (selecao_) {
        Q_RegistroH005_H010.close();
        return;
    }
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    cxDateEdit1->setEnabled(true);
    cxDateEdit1->setColor(kCorJanela);
    EditorInventario->cxGridInventario->setReadOnly(false);
    EditorInventario->Q_InventarioEFD.close();
}

void TF_ExportacaoEFD203::b_empresaClick() {
    if (MemoEmpresa->canFocus()) MemoEmpresa->setFocus();
    const Variant codigo = Pesquisa().Open(Instrucao(Perfil(), "janela/empresas"), 1, 2, 2, pgWordSearch);
    if (!codigo.isNull()) MemoEmpresa->addLine(TextoValor(codigo));
}

void TF_ExportacaoEFD203::SpeedButton2Click() {
    const std::string inicial = Edit_Data_Inicial->text();
    SaveDialog1.fileName = "EFD-" + (inicial.size() >= 5 ? inicial.substr(3, 2) : std::string()) + ".txt";
    if (const std::optional<std::string> arquivo = dialogs().saveFile(SaveDialog1)) Edit1->setText(*arquivo);
}

void TF_ExportacaoEFD203::Edit_Data_FinalExit() {
    if (cxDateEdit1->isEnabled())
        if (const auto fim = Edit_Data_Final->checkedDate()) cxDateEdit1->setDate(*fim);
}

void TF_ExportacaoEFD203::AbreSelecao() {
    platform::db::Query& q = Q_RegistroH005_H010;
    q.close();
    const efd::TOpcoesEFD o = Opcoes();
    {
        // The companies of the run (key 5), as the run's inventory reads them.
        efd::TListasChave listas(q.connection());
        efd::PreencheEmpresasListadas(listas, Perfil().Escopo, o.Empresas);
    }
    q.paramByName("data_base").setValue(o.DataBase ? Variant(*o.DataBase) : Variant(o.DataFinal));
    q.paramByName("custo").setValue(0);
    q.paramByName("casas_vl_unit_produto").setValue(Perfil().CasasValorUnitarioProduto);
    q.paramByName("sequencial_tabela_preco").setValue(0);
    q.paramByName("codigo_conta_contabil").setValue(contaLancamento_);
    q.paramByName("situacao").setValue(std::string("T"));
    q.paramByName("ultimo_processamento").setValue(std::string("N"));
    q.paramByName("empresa").setValue(std::to_string(o.CodigoEmpresa));
    q.paramByName("data_inicial").setValue(o.DataInicial);
    q.paramByName("data_final").setValue(o.DataFinal);
    q.paramByName("selecao").setValue(0);
    q.paramByName("seleciona").setValue(cxRadioGroup2->itemIndex() == 0 ? 1 : 0);
    platform::db::assignParams(q, efd::ValoresDasListas());
    if (!q.prepared()) q.prepare();
    {
        CursorGuard espera;
        q.open();
    }
    B_Imprime->setEnabled(true);
}

void TF_ExportacaoEFD203::Marca(const std::function<int(int)>& marca) {
    platform::db::Query& q = Q_RegistroH005_H010;
    if (!q.active()) return;
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        q.fieldByName("SELECIONA").setValue(marca(q.fieldByName("SELECIONA").asInteger()));
        q.post();
    }
    q.first();
}

void TF_ExportacaoEFD203::b_SelecionarTodosClick() {
    Marca([](int) { return 1; });
}

void TF_ExportacaoEFD203::b_DesmarcarTodosClick() {
    Marca([](int) { return 0; });
}

void TF_ExportacaoEFD203::b_InverterSelecaoClick() {
    Marca([](int atual) { return atual == 1 ? 0 : 1; });
}

std::vector<std::string> TF_ExportacaoEFD203::ItensMarcados() {
    std::vector<std::string> codigos;
    platform::db::Query& q = Q_RegistroH005_H010;
    if (q.state() == platform::db::DataSetState::Edit) q.post();
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName("SELECIONA").asInteger() == 1)
            codigos.push_back(q.fieldByName("COD_ITEM").asString());
    q.first();
    return codigos;
}

efd::TOpcoesEFD TF_ExportacaoEFD203::Opcoes() const {
    efd::TOpcoesEFD o = TF_ExportacaoEFD316::Opcoes();
    o.Empresas.clear();
    for (const std::string& linha : MemoEmpresa->lines()) {
        const std::string codigo = RetiraBrancos(linha);
        if (codigo.empty()) continue;
        const bool numero = codigo.size() <= 6 && codigo.find_first_not_of("0123456789") == std::string::npos;
        if (!numero) throw efd::TGeracaoRecusada("Empresa (" + linha + ") não cadastrada!");
        o.Empresas.push_back(std::stoi(codigo));
    }
    if (o.Empresas.empty()) throw efd::TGeracaoRecusada("É necessário informar a empresa!");
    o.CodigoEmpresa = o.Empresas.front();
    const auto ini = Edit_Data_Inicial->checkedDate(), fim = Edit_Data_Final->checkedDate();
    if (!ini || !fim) throw efd::TGeracaoRecusada("Informe o período do arquivo!");
    o.DataInicial = *ini;
    o.DataFinal = *fim;
    o.Caminho = RetiraBrancos(Edit1->text());
    if (o.Caminho.empty()) throw efd::TGeracaoRecusada("Por favor especifique o arquivo antes de continuar.");
    o.ContaContabil = contaLancamento_;
    o.ValorUnitario = 0;
    o.NaoIncluirInativos = false;
    if (selecao_) {
        // The selection list chooses items; the stored lines are not read.
        o.LinhasGravadas = false;
    }
    return o;
}

void TF_ExportacaoEFD203::B_ImprimeClick() {
    TF_Print_Form5::B_ImprimeClick();
    ArquivoGerado = false;
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    const bool listaH010 = CheckBox2->checked() && CheckBox1->checked();
    std::optional<std::vector<std::string>> marcados;
    if (listaH010 && selecao_) marcados = ItensMarcados();
    if (listaH010 && !selecao_) EditorInventario->GravaPendente();
    platform::db::Connection& conexao = ConexaoEFD();
    // A set of ticks serves one run: the list is closed at its end, whatever the outcome.
    struct FechaSelecao {
        TF_ExportacaoEFD203& j;
        ~FechaSelecao() {
            if (j.selecao_ && j.CheckBox1->checked()) {
                j.Q_RegistroH005_H010.close();
                j.B_Imprime->setEnabled(false);
            }
        }
    } fecha{*this};
    GeraArquivoEFD(
        Perfil(),
        [this, &marcados] {
            efd::TOpcoesEFD o = Opcoes();
            o.ItensSelecionados = marcados;
            EditorInventario->VerificaLinhasDaGrade(o);
            return o;
        },
        RegistroGeracao);
    // The file is recorded with the period and in place under its name.
    ArquivoGerado = true;
    if (const std::string& pergunta = Perfil().Tela.PerguntaInconsistencias; !pergunta.empty()) {
        const efd::TOpcoesEFD o = Opcoes();
        efd::TListagemInconsistencias listagem(conexao, Perfil(), o.DataInicial, o.DataFinal);
        if (!listagem.Vazia() && messageDlg(pergunta, MsgKind::Information, Buttons::YesNo) == mrYes) {
            listagem.RB_Inscricao.deviceType = platform::report::DeviceType::Screen;
            Preview(this, listagem.RB_Inscricao);
        }
    }
    messageDlg("Processamento Concluído!", MsgKind::Information, Buttons::Ok);
    if (CheckBox1->checked()) B_Imprime->setEnabled(false);
}

TF_ExportacaoEFD::TF_ExportacaoEFD(QWidget* AOwner) : TF_ExportacaoEFD203(efd::PerfilEFD("003"), AOwner) {}

TF_ExportacaoEFD202::TF_ExportacaoEFD202(QWidget* AOwner)
    : TF_ExportacaoEFD203(efd::PerfilEFD("002"), AOwner) {}
