#include "efd/layouts/tf_exportacaoefd316.h"

#include <QColor>

#include "efd/layouts/blocos.h"
#include "efd/layouts/inconsistencias.h"
#include "framework/datamodule_library.h"
#include "framework/rotinas.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;

TF_ExportacaoEFD316* F_ExportacaoEFD316 = nullptr;

namespace {
const QColor kCorJanela(Qt::white);
const QColor kCorMenu(240, 240, 240);
} // namespace

platform::db::Connection& ConexaoEFD() {
    return ConexaoDataBase();
}

void GeraArquivoEFD(const efd::TPerfilEFD& perfil, const std::function<efd::TOpcoesEFD()>& opcoes,
                    const TRegistroGeracao& registro) {
    // A period another session reopened since the window read it is refused before anything is
    // read or written.
    ConfereGeracao(registro);
    try {
        efd::TGeracaoEFD geracao(ConexaoEFD(), perfil, opcoes());
        geracao.Escreve();
        ConcluiGeracao(registro, geracao.Escritor().Arquivo());
    } catch (const platform::Abort&) {
        throw; // told already
    } catch (const efd::TGeracaoRecusada& e) {
        messageDlg(e.what(), MsgKind::Error, Buttons::Ok);
        messageDlg("Erro ao tentar gerar o arquivo!", MsgKind::Information, Buttons::Ok);
        throw platform::Abort();
    } catch (const std::exception&) {
        messageDlg("Erro ao tentar gerar o arquivo!", MsgKind::Information, Buttons::Ok);
        throw;
    }
}

TF_ExportacaoEFD316::TF_ExportacaoEFD316(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo,
                                         const platform::Variant& contaContabil)
    : TF_ExportacaoEFD316(efd::Perfil018(), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial,
                          dataFinal, caminhoArquivo, contaContabil) {}

TF_ExportacaoEFD316::TF_ExportacaoEFD316(const efd::TPerfilEFD& perfil, QWidget* AOwner, int CodigoEmpresa,
                                         int IdApuracao, int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo,
                                         const platform::Variant& contaContabil)
    : TF_Print_Form5(AOwner, "F_" + perfil.Janela.substr(3)), LarguraTela(perfil.Tela.Largura),
      AlturaRecolhida(perfil.Tela.AlturaRecolhida), AlturaExpandida(perfil.Tela.AlturaExpandida),
      perfil_(perfil) {
    const efd::TTelaEFD& tela = perfil.Tela;
    const auto retangulo = [](const efd::TRetangulo& r) {
        return build::Rect{r.X, r.Y, r.Largura, r.Altura};
    };
    setCaption(perfil.Legenda);
    setPosition(FormPosition::ScreenCenter);
    B_Visualiza->setVisible(false);
    B_Imprime->setCaption("&Gerar Arquivo");
    B_Imprime->setHint("Gerar arquivo");

    OBX_CREATE(cxRadioGroup1, RadioGroup, this, "Finalidade do Arquivo");
    cxRadioGroup1->setItems({"Remessa do Arquivo Original", "Remessa do Arquivo Substituto"});
    cxRadioGroup1->setItemIndex(0);
    build::place(cxRadioGroup1, {8, 60, 300, 70});

    GroupBoxBlocoH = build::group(this, "GroupBoxBlocoH", "Inventário", retangulo(tela.QuadroInventario));
    OBX_CREATE(CheckBox2, CheckBox, GroupBoxBlocoH, "Gerar Bloco H - Inventário Físico");
    build::place(CheckBox2, {8, 20, 260, 20});
    lblDataBase = build::label(GroupBoxBlocoH, "lblDataBase", "Data Base", {280, 20, 70, 20});
    OBX_CREATE(cxdDataBase, DateEdit, GroupBoxBlocoH);
    build::place(cxdDataBase, {350, 20, 100, 20});
    OBX_CREATE(chkRegistroH010, CheckBox, GroupBoxBlocoH, "Editar Itens do Inventário - RegistroH010");
    build::place(chkRegistroH010, {8, 45, 300, 20});
    Label5 = build::label(GroupBoxBlocoH, "Label5", "Opção de Inclusão", {8, 70, 120, 20});
    // The labels above the two choices are their captions.
    OBX_CREATE(cxRadioGroup3, RadioGroup, GroupBoxBlocoH);
    cxRadioGroup3->setItems({"Valores do Sistema", "Último Processamento", "Vazio"});
    cxRadioGroup3->setItemIndex(0);
    build::place(cxRadioGroup3, {8, 90, 200, 90});
    lblValorUnitario =
        build::label(GroupBoxBlocoH, "lblValorUnitario", "Valor Unitário Baseado em", {216, 70, 180, 20});
    OBX_CREATE(cxRadioGroup2ValorUnitario, RadioGroup, GroupBoxBlocoH);
    cxRadioGroup2ValorUnitario->setItems(
        {"Custo do Produto", "Custo Médio Ponderado", "Tabela Preço Estoque", "Última Entrada"});
    cxRadioGroup2ValorUnitario->setItemIndex(0);
    build::place(cxRadioGroup2ValorUnitario, {216, 90, 200, 100});
    L_TabelaPreco = build::label(GroupBoxBlocoH, "L_TabelaPreco", "Tabela Preço", {424, 90, 80, 20});
    L_TabelaPreco->setVisible(false);
    OBX_CREATE(Ed_TabelaPreco, Edit, GroupBoxBlocoH);
    Ed_TabelaPreco->setText("0");
    build::place(Ed_TabelaPreco, {504, 90, 60, 20});
    Ed_TabelaPreco->setVisible(false);
    OBX_CREATE(chkItensInativos, CheckBox, GroupBoxBlocoH, "Não incluir Itens Inativos");
    chkItensInativos->setChecked(true);
    chkItensInativos->setEnabled(false);
    build::place(chkItensInativos, {320, 45, 200, 20});

    lblConta = build::label(this, "lblConta", "Conta Contábil", {8, 140, 100, 20});
    OBX_CREATE(DBEdtConta, Edit, this);
    build::place(DBEdtConta, {8, 160, 140, 20});
    OBX_CREATE(b_conta_contabil, SpeedButton, this, "...");
    build::place(b_conta_contabil, {150, 160, 22, 20});
    // The account's description under its code, on two lines when it needs them.
    lblContaContabil = build::label(this, "lblContaContabil", "", {8, 184, 300, 34});
    lblContaContabil->setWordWrap(true);
    lblContaContabil->QLabel::setAlignment(Qt::AlignLeft | Qt::AlignTop);

    GroupBox1 =
        build::group(this, "GroupBox1", "Registro H010 - Itens do Inventário", retangulo(tela.QuadroItens));
    OBX_CREATE(SpeedButton1, SpeedButton, GroupBox1, "Montar Inventário");
    OBX_CREATE(b_AdicionaProduto, SpeedButton, GroupBox1, "Adicionar");
    OBX_CREATE(b_ExcluiProduto, SpeedButton, GroupBox1, "Excluir");

    CheckBox2->onClick = [this] { CheckBox2Click(); };
    cxdDataBase->onExit = [this] { cxdDataBaseExit(); };

    // Construction as the launch calls it.
    vconta_contabil = platform::Variant();
    v_CodigoEmpresa = CodigoEmpresa;
    v_DataInicial = dataInicial;
    v_DataFinal = dataFinal;
    v_idApuracaoIcms = IdApuracao;
    v_caminhoArquivo = RetiraBrancos(caminhoArquivo);
    v_geraBloco1010 = geraBloco1010;
    cxdDataBase->setEnabled(true);
    cxdDataBase->setColor(kCorJanela);
    cxdDataBase->setDate(dataFinal);
    setClientSize(LarguraTela, tela.AlturaAoCriar);
    EditorInventario = std::make_unique<TEditorInventarioH010>(*this);
    // The inventory grid fills the lines' frame of the row's window, under its buttons.
    EditorInventario->cxGridInventario->setGeometry(8, 48, tela.QuadroItens.Largura - 18,
                                                    tela.QuadroItens.Altura - 60);
    if (!contaContabil.isNull()) {
        vconta_contabil = contaContabil;
        platform::db::Query q;
        q.setDatabaseName(kDataBase);
        q.setSql(efdleiautesSql().text("018/conta_contabil"));
        q.paramByName("codigo").setValue(contaContabil);
        q.open();
        if (!q.eof()) {
            lblContaContabil->setCaption(q.fieldByName("DESCRICAO").asString());
            DBEdtConta->setText(q.fieldByName("CONTA").asString());
        }
    }
}

void TF_ExportacaoEFD316::FormClose(platform::ui::CloseAction& Action) {
    if (EditorInventario) EditorInventario->GravaPendente();
    TF_Print_Form5::FormClose(Action);
}

void TF_ExportacaoEFD316::FormShow() {
    TF_Print_Form5::FormShow();
    GroupBox1->setVisible(false);
    Label5->setVisible(false);
    cxRadioGroup3->setVisible(false);
    lblValorUnitario->setVisible(false);
    cxRadioGroup2ValorUnitario->setVisible(false);
    // The state of the Block H options as the box stands, without the handler's unticked branch:
    // that one clears the account, and the account the launch passed must reach H010 unless the
    // user unticks the box.
    const bool blocoH = CheckBox2->checked();
    if (blocoH) {
        CheckBox2Click();
    } else {
        cxdDataBase->setEnabled(false);
        cxdDataBase->clear();
        chkRegistroH010->setChecked(false);
        chkRegistroH010->setEnabled(false);
        chkItensInativos->setEnabled(false);
        DBEdtConta->setEnabled(false);
        DBEdtConta->setColor(kCorMenu);
        b_conta_contabil->setEnabled(false);
        ajustaTela(false);
    }
    SpeedButton1->setEnabled(false);
}

void TF_ExportacaoEFD316::CheckBox2Click() {
    EditorInventario->CheckBox2Click();
}

void TF_ExportacaoEFD316::cxdDataBaseExit() {
    CheckBox2Click();
}

void TF_ExportacaoEFD316::ajustaTela(bool expandir) {
    const int altura = expandir ? AlturaExpandida : AlturaRecolhida;
    move(x(), expandir ? 50 : 172);
    // A shown window of fixed border keeps its size fixed: the new size is fixed in turn.
    if (minimumSize() == maximumSize())
        setFixedSize(LarguraTela, altura);
    else
        setClientSize(LarguraTela, altura);
    GroupBox1->setVisible(expandir);
}

void TF_ExportacaoEFD316::IncluirClausulaIN(int chave, const std::string& caracter, double numero) {
    efd::TListasChave listas(ConexaoEFD());
    listas.Inclui(static_cast<efd::TChave>(chave), caracter, numero);
}

const efd::TPerfilEFD& TF_ExportacaoEFD316::Perfil() const {
    return perfil_;
}

efd::TOpcoesEFD TF_ExportacaoEFD316::Opcoes() const {
    efd::TOpcoesEFD o;
    o.CodigoEmpresa = v_CodigoEmpresa;
    o.IdApuracaoIcms = v_idApuracaoIcms;
    o.DataInicial = v_DataInicial;
    o.DataFinal = v_DataFinal;
    o.Caminho = v_caminhoArquivo;
    o.CodigoFinalidade = cxRadioGroup1->itemIndex() < 0 ? 0 : cxRadioGroup1->itemIndex();
    o.GeraBlocoH = CheckBox2->checked();
    o.DataBase = cxdDataBase->date();
    o.LinhasGravadas = EditorInventario->LinhasDaGrade();
    o.ValorUnitario = cxRadioGroup2ValorUnitario->itemIndex();
    o.NaoIncluirInativos = chkItensInativos->checked();
    o.ContaContabil = vconta_contabil;
    o.SeqTabelaPreco = nSeq_TabelaPreco;
    return o;
}

void TF_ExportacaoEFD316::B_ImprimeClick() {
    TF_Print_Form5::B_ImprimeClick();
    ArquivoGerado = false;
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    nSeq_TabelaPreco = 0;
    if (CheckBox2->checked()) {
        // The price table typed in the edit, and what is being typed in the inventory grid.
        // A refused price table stops the run through its failure path: its message, then the
        // run's own.
        if (!EditorInventario->TabelaPrecoEscolhida()) {
            messageDlg("Erro ao tentar gerar o arquivo!", MsgKind::Information, Buttons::Ok);
            throw platform::Abort();
        }
        if (chkRegistroH010->checked()) EditorInventario->GravaPendente();
    }
    platform::db::Connection& conexao = ConexaoEFD();
    GeraArquivoEFD(
        Perfil(),
        [this] {
            const efd::TOpcoesEFD o = Opcoes();
            EditorInventario->VerificaLinhasDaGrade(o);
            return o;
        },
        RegistroGeracao);
    // The file is recorded with the period and in place under its name.
    ArquivoGerado = true;
    efd::TListagemInconsistencias listagem(conexao, Perfil(), v_DataInicial, v_DataFinal);
    if (!listagem.Vazia() && !Perfil().Tela.PerguntaInconsistencias.empty() &&
        messageDlg(Perfil().Tela.PerguntaInconsistencias, MsgKind::Information, Buttons::YesNo) == mrYes) {
        listagem.RB_Inscricao.deviceType = platform::report::DeviceType::Screen;
        Preview(this, listagem.RB_Inscricao);
    }
    messageDlg("Processamento Concluído!", MsgKind::Information, Buttons::Ok);
    if (chkRegistroH010->checked()) B_Imprime->setEnabled(false);
}
