#include "efd/layouts/inventario_h010.h"

#include <algorithm>
#include <vector>

#include <QColor>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <fmt/format.h>

#include "efd/engine/leiaute.h"
#include "efd/engine/listas.h"
#include "efd/layouts/blocos.h"
#include "efd/layouts/data_inventario.h"
#include "efd/layouts/tf_exportacaoefd316.h"
#include "framework/basewindows_common.h"
#include "framework/datamodule_library.h"
#include "framework/pesquisaglobal5.h"
#include "framework/u_obrix.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::Query;

namespace {

const QColor kCorJanela(Qt::white);
const QColor kCorMenu(240, 240, 240);

const char* const kTextosOpcao[] = {" Opção de Inclusão: Valores do Sistema",
                                    " Opção de Inclusão: Último Processamento", " Opção de Inclusão: Vazio"};

TF_PesquisaGlobal5& Pesquisa() {
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = Form::create<TF_PesquisaGlobal5>();
    return *F_PesquisaGlobal5;
}

} // namespace

TEditorInventarioH010::TEditorInventarioH010(TF_ExportacaoEFD316& janela) : janela_(janela) {
    Q_InventarioEFD.setDatabaseName(kDataBase);
    Q_InventarioEFD.setName("Q_InventarioEFD");
    Q_InventarioEFD.setSql(Instrucao("inventario/linhas"));
    Q_InventarioEFD.setCachedUpdates(true);
    Upd_InventarioEFD.setName("Upd_InventarioEFD");
    Upd_InventarioEFD.modifySql().setText(Instrucao("inventario/altera"));
    Upd_InventarioEFD.insertSql().setText(Instrucao("inventario/insere"));
    Upd_InventarioEFD.deleteSql().setText(Instrucao("inventario/exclui"));
    Q_InventarioEFD.setUpdateObject(&Upd_InventarioEFD);
    DsInventarioEFD = new DataSource(&janela_, "DsInventarioEFD", &Q_InventarioEFD);

    OBX_CREATE(cxGridInventario, DBGrid, janela_.GroupBox1);
    cxGridInventario->setGeometry(8, 48, 920, 270);
    cxGridInventario->setDataSource(DsInventarioEFD);
    cxGridInventario->addColumn("colCodigo", "Código", "COD_ITEM", 80);
    cxGridInventario->addColumn("colDescricao", "Descrição Item", "DESCRICAO", 200)->setReadOnly(true);
    cxGridInventario->addColumn("colTipo", "Tipo Estoque", "TIPO", 110)->setReadOnly(true);
    cxGridInventario->addColumn("colEntidade", "Entidade Terceiro", "NOME_ENTIDADE_TERCEIRO", 140)
        ->setReadOnly(true);
    cxGridInventario->addColumn("colUnid", "Unid", "UNID", 45)->setReadOnly(true);
    cxGridInventario->addColumn("colQtde", "Qtde", "QTD", 110);
    cxGridInventario->addColumn("colValor", "Valor", "VL_UNIT", 110);
    auto* total = cxGridInventario->addColumn("colTotal", "Total Item", "VL_ITEM", 110);
    total->setReadOnly(true);
    cxGridInventario->column(0)->setSummary(SummaryKind::Count, "0");
    total->setSummary(SummaryKind::Sum, "#,0.00"); // as the cells show amounts
    cxGridInventario->setShowFooter(true);
    cxGridInventario->setReadOnly(true);

    OBX_CREATE(Btn_TabelaPreco, SpeedButton, janela_.GroupBoxBlocoH, "...");
    Btn_TabelaPreco->setGeometry(566, 90, 22, 20);
    Btn_TabelaPreco->setHint("Pesquisa a tabela de preço (F3)");
    Btn_TabelaPreco->setVisible(false);
    OBX_CREATE(L_DescricaoTabela, Label, janela_.GroupBoxBlocoH, "<Todos>");
    L_DescricaoTabela->setGeometry(424, 114, 200, 20);
    L_DescricaoTabela->setVisible(false);
    janela_.b_conta_contabil->setHint("Pesquisa a conta contábil (F3)");

    PopupMenu4 = new PopupMenu(&janela_, "PopupMenu4");
    Adiciona1 = PopupMenu4->add("Adiciona1", "Adiciona", "Ins");
    Modifica1 = PopupMenu4->add("Modifica1", "Modifica", "Alt+Enter");
    Modifica1->setEnabled(false);
    Exclui1 = PopupMenu4->add("Exclui1", "Exclui", "Ctrl+Del");
    PopupMenu4->attachTo(cxGridInventario);
    Adiciona1->onClick = [this] {
        if (menuAtivo_ && janela_.b_AdicionaProduto->isEnabled()) b_AdicionaProdutoClick();
    };
    Exclui1->onClick = [this] {
        if (menuAtivo_ && janela_.b_ExcluiProduto->isVisibleTo(&janela_)) b_ExcluiProdutoClick();
    };
    MenuGrade(false);

    janela_.SpeedButton1->setGeometry(8, 20, 130, 22);
    janela_.b_AdicionaProduto->setGeometry(146, 20, 90, 22);
    janela_.b_AdicionaProduto->setHint("Inclui Item");
    janela_.b_ExcluiProduto->setGeometry(244, 20, 90, 22);
    janela_.b_ExcluiProduto->setHint("Exclui Item");
    janela_.b_AdicionaProduto->setEnabled(false);
    janela_.b_ExcluiProduto->setEnabled(false);

    Q_InventarioEFD.afterOpen = [this](Query& q) {
        q.fieldByName("QTD").setDisplayFormat(",0.000");
        q.fieldByName("VL_UNIT").setDisplayFormat(",0.000000");
        q.fieldByName("VL_ITEM").setDisplayFormat(",0.00");
        // The items' names, their kind of stock and the third party whole, the codes, units and
        // figures no wider than they need; where that is wider than the grid shows, the texts give
        // up the room (the widest first, each down to its caption), so the figures and the total
        // show whole at the grid's right edge without scrolling.
        for (const char* c : {"colDescricao", "colTipo", "colEntidade"})
            cxGridInventario->fitToContents(cxGridInventario->columnByName(c));
        for (const char* c : {"colCodigo", "colUnid", "colQtde", "colValor", "colTotal"})
            cxGridInventario->fitToContents(cxGridInventario->columnByName(c), true);
        AjustaTextosNaGrade();
    };
    Q_InventarioEFD.onNewRecord = [this](Query& q) {
        q.fieldByName("ID_INVENTARIO_EFD").setValue(ProximoSequencial("obrix_fis.sq_inventario_efd"));
        q.fieldByName("EMPRESA").setValue(Empresa());
        q.fieldByName("DATA_INICIAL").setValue(janela_.v_DataInicial);
        q.fieldByName("DATA_FINAL").setValue(janela_.v_DataFinal);
        q.fieldByName("DATA_BASE").setValue(DataBase());
        q.fieldByName("IND_PROP").setValue(0);
        q.fieldByName("TIPO").setValue(std::string("Próprio"));
    };
    // The typed values are kept as typed at the columns' scale; a line needs an item and a
    // quantity that is not negative.
    Q_InventarioEFD.beforePost = [this](Query& q) {
        const std::string codigo = q.fieldByName("COD_ITEM").asString();
        if (codigo.empty()) throw platform::Error("Informe o código do item do inventário!");
        // H010 names its item by the 0200 code: an item the system does not know has no 0200.
        if (!ItemCadastrado(codigo))
            throw platform::Error("O item " + codigo +
                                  " não está cadastrado como produto ou material! Informe um item cadastrado "
                                  "(F3 pesquisa os itens).");
        if (q.fieldByName("QTD").isNull() || q.fieldByName("QTD").asFloat() < 0)
            throw platform::Error("A quantidade do item do inventário não pode ser negativa!");
        if (!q.fieldByName("VL_UNIT").isNull() && q.fieldByName("VL_UNIT").asFloat() < 0)
            throw platform::Error("O valor do item do inventário não pode ser negativo!");
        const double qtd = platform::roundHalfAway(q.fieldByName("QTD").asFloat(), 3);
        const double unitario = platform::roundHalfAway(q.fieldByName("VL_UNIT").asFloat(), 6);
        q.fieldByName("QTD").setValue(qtd);
        q.fieldByName("VL_UNIT").setValue(unitario);
        q.fieldByName("VL_ITEM").setValue(platform::roundHalfAway(qtd * unitario, 2));
    };
    Q_InventarioEFD.afterPost = [this](Query& q) { Grava(q, "a alteração"); };
    Q_InventarioEFD.afterDelete = [this](Query& q) { Grava(q, "a exclusão"); };
    basewindows::VerificaDireitosDaLista(Q_InventarioEFD, janela_);
    DsInventarioEFD->onDataChange = [this](platform::db::Field* f) {
        if (!f || ajustando_) return;
        if (f->fieldName() == "COD_ITEM") AtualizaItem();
    };

    janela_.SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    janela_.b_AdicionaProduto->onClick = [this] { b_AdicionaProdutoClick(); };
    janela_.b_ExcluiProduto->onClick = [this] { b_ExcluiProdutoClick(); };
    janela_.chkRegistroH010->onClick = [this] { chkRegistroH010Click(); };
    janela_.cxRadioGroup3->onClick = [this] { cxRadioGroup3Click(); };
    janela_.cxRadioGroup2ValorUnitario->onClick = [this] { cxRadioGroup2ValorUnitarioClick(); };
    janela_.Ed_TabelaPreco->onExit = [this] { Ed_TabelaPrecoExit(); };
    janela_.DBEdtConta->onExit = [this] { DBEdtContaExit(); };
    Btn_TabelaPreco->onClick = [this] { Btn_TabelaPrecoClick(); };
    janela_.b_conta_contabil->onClick = [this] { b_conta_contabilClick(); };
    janela_.Ed_TabelaPreco->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) Btn_TabelaPreco->click();
    };
    janela_.DBEdtConta->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && janela_.b_conta_contabil->isEnabled()) janela_.b_conta_contabil->click();
    };
    cxGridInventario->onKeyDown = [this](int& key, Qt::KeyboardModifiers) { cxGridInventarioKeyDown(key); };
}

TEditorInventarioH010::~TEditorInventarioH010() {
    Q_InventarioEFD.setUpdateObject(nullptr);
    Q_InventarioEFD.close();
}

std::string TEditorInventarioH010::Instrucao(const char* nome) const {
    const efd::TPerfilEFD& perfil = janela_.Perfil();
    return efd::TCatalogoEFD(*perfil.Sql, perfil.Pastas, perfil.PastaPorInstrucao).Texto(nome);
}

std::string TEditorInventarioH010::Empresa() const {
    return std::to_string(janela_.v_CodigoEmpresa);
}

platform::DateTime TEditorInventarioH010::DataBase() const {
    const auto d = janela_.cxdDataBase->date();
    return d ? d->date() : janela_.v_DataFinal;
}

// Each post and each delete is written and committed at once; a failure leaves the row pending
// and reaches the user. A change or a deletion keys the line as the grid read it: when it changes
// no row, another session changed or removed the line (a rebuild of the base date gives its lines
// new keys), and the user is told so and sees the stored lines again instead of an edit that was
// never saved.
void TEditorInventarioH010::Grava(Query& q, const char* acao) {
    // A line added and removed before it was ever written leaves nothing to write.
    if (!q.updatesPending()) return;
    std::int64_t linhas = 0;
    {
        platform::db::TransactionScope tx(q.connection());
        q.applyUpdates();
        linhas = q.rowsAffected();
        tx.commit();
    }
    if (linhas > 0) {
        q.commitUpdates();
        return;
    }
    q.cancelUpdates();
    AbreLinhas();
    messageDlg(
        std::string("A linha do inventário foi alterada ou excluída por outra sessão depois de mostrada na "
                    "grade: ") +
            acao +
            " não foi gravada! A grade foi recarregada com os Itens do Inventário - Registro H010 "
            "gravados para a Data Base " +
            platform::formatDate(DataBase(), "DD/MM/YYYY") + "; confira-os antes de continuar.",
        MsgKind::Warning, Buttons::Ok);
    platform::abortSilently();
}

void TEditorInventarioH010::GravaPendente() {
    if (Q_InventarioEFD.active() && (Q_InventarioEFD.state() == platform::db::DataSetState::Edit ||
                                     Q_InventarioEFD.state() == platform::db::DataSetState::Insert))
        Q_InventarioEFD.post();
}

bool TEditorInventarioH010::ItemCadastrado(const std::string& codigo) const {
    Query item;
    item.setDatabaseName(kDataBase);
    item.setSql(Instrucao("inventario/item"));
    item.paramByName("codigo").setValue(codigo);
    item.open();
    return !item.eof();
}

void TEditorInventarioH010::AtualizaItem() {
    Query& q = Q_InventarioEFD;
    Query item;
    item.setDatabaseName(kDataBase);
    item.setSql(Instrucao("inventario/item"));
    item.paramByName("codigo").setValue(q.fieldByName("COD_ITEM").value());
    item.open();
    ajustando_ = true;
    try {
        q.fieldByName("DESCRICAO").setValue(item.eof() ? Variant() : item.fieldByName("DESCRICAO").value());
        q.fieldByName("UNID").setValue(item.eof() ? Variant() : item.fieldByName("UNIDADE").value());
    } catch (...) {
        ajustando_ = false;
        throw;
    }
    ajustando_ = false;
}

void TEditorInventarioH010::MenuGrade(bool ativo) {
    menuAtivo_ = ativo;
    Adiciona1->setEnabled(ativo);
    Exclui1->setEnabled(ativo);
}

void TEditorInventarioH010::AbreLinhas() {
    Query& q = Q_InventarioEFD;
    q.close();
    q.paramByName("empresa").setValue(Empresa());
    q.paramByName("data_inicial").setValue(janela_.v_DataInicial);
    q.paramByName("data_final").setValue(janela_.v_DataFinal);
    q.paramByName("data_base").setValue(DataBase());
    if (!q.prepared()) q.prepare();
    q.open();
    aberto_ = Processamento();
}

TEditorInventarioH010::TProcessamento TEditorInventarioH010::Processamento() const {
    return {Empresa(), janela_.v_DataInicial.date(), janela_.v_DataFinal.date(), DataBase().date()};
}

bool TEditorInventarioH010::LinhasDaGrade() const {
    const TF_ExportacaoEFD316& j = janela_;
    return j.CheckBox2->checked() && (somenteLeitura_ || j.chkRegistroH010->checked());
}

namespace {

// The columns of a stored line that H010 writes, as one text (numbers in their exact shortest
// form, an empty value apart from a blank text), so that two sets of lines compare as sorted lists.
const char* const kColunasDoArquivo[] = {"COD_ITEM", "UNID",     "QTD",     "VL_UNIT",
                                         "VL_ITEM",  "IND_PROP", "COD_PART"};

std::string ChaveDaLinha(const std::vector<Variant>& valores) {
    std::string chave;
    for (const Variant& v : valores) {
        if (v.isNull())
            chave += '\x1e';
        else if (v.isNumeric())
            chave += fmt::format("{}", v.asFloat());
        else
            chave += v.asString();
        chave += '\x1f';
    }
    return chave;
}

} // namespace

std::vector<std::string> TEditorInventarioH010::ChavesMostradas() {
    Query& q = Q_InventarioEFD;
    std::vector<int> colunas;
    for (const char* nome : kColunasDoArquivo)
        colunas.push_back(q.fieldByName(nome).index());
    std::vector<std::string> linhas;
    const int total = q.recordCount();
    for (int r = 1; r <= total; ++r) {
        std::vector<Variant> valores;
        for (int c : colunas)
            valores.push_back(q.valueAt(r, c));
        linhas.push_back(ChaveDaLinha(valores));
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

std::vector<std::string> TEditorInventarioH010::ChavesGravadas() const {
    Query q;
    q.setDatabaseName(kDataBase);
    q.setSql(Instrucao("inventario/linhas"));
    q.paramByName("empresa").setValue(Empresa());
    q.paramByName("data_inicial").setValue(janela_.v_DataInicial);
    q.paramByName("data_final").setValue(janela_.v_DataFinal);
    q.paramByName("data_base").setValue(DataBase());
    std::vector<std::string> linhas;
    for (q.open(); !q.eof(); q.next()) {
        std::vector<Variant> valores;
        for (const char* nome : kColunasDoArquivo)
            valores.push_back(q.fieldByName(nome).value());
        linhas.push_back(ChaveDaLinha(valores));
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

void TEditorInventarioH010::VerificaLinhasDaGrade(const efd::TOpcoesEFD& opcoes) {
    if (!opcoes.GeraBlocoH || !opcoes.LinhasGravadas) return;
    const TProcessamento atual = Processamento();
    const std::string data = platform::formatDate(atual.base, "DD/MM/YYYY");
    const bool mostradas = Q_InventarioEFD.active() && aberto_ == atual;
    if (!mostradas || (Q_InventarioEFD.isEmpty() && montado_ != atual)) {
        // Lines stored for the base date that the grid does not show (it was emptied by a new
        // "Opção de Inclusão" not built yet): the user chooses between them and a new build.
        if (!ChavesGravadas().empty())
            throw efd::TGeracaoRecusada(
                "Não há Itens do Inventário - Registro H010 montados para a Data Base " + data +
                "! O Bloco H é gerado com os itens mostrados na grade: monte o inventário em \"" +
                janela_.SpeedButton1->caption() +
                "\" com a Opção de Inclusão desejada antes de gerar o arquivo.");
        MontaParaGeracao(data);
        return;
    }
    // The run reads the stored lines: they must be the ones the grid shows. Another session may
    // have built the base date again, or changed or removed a line, since the grid read them; the
    // file would then list lines the user never saw.
    if (ChavesGravadas() == ChavesMostradas()) return;
    Q_InventarioEFD.cancelUpdates();
    AbreLinhas();
    throw efd::TGeracaoRecusada(
        "Os Itens do Inventário - Registro H010 gravados para a Data Base " + data +
        " não são os mostrados na grade: foram montados novamente, alterados ou excluídos por outra sessão "
        "depois que a grade os leu. A grade foi recarregada com os itens gravados; confira-os e gere o "
        "arquivo novamente.");
}

// No line was ever built for the base date: the run builds them as "Montar Inventário" does with
// "Valores do Sistema" (the window's valuation, price table, account and inactive-items option),
// the grid shows them and the file lists them. Nothing is stored yet, so only the insert right is
// needed; without it nothing may be written and the run is refused naming the right.
void TEditorInventarioH010::MontaParaGeracao(const std::string& data) {
    if (auto recusa = RecusaDataBase()) throw efd::TGeracaoRecusada(*recusa);
    if (basewindows::Negado(basewindows::DireitosDe(janela_), basewindows::Acao::Inclusao))
        throw efd::TGeracaoRecusada(
            "Não há Itens do Inventário - Registro H010 montados para a Data Base " + data +
            " e eles não podem ser montados com os Valores do Sistema: " +
            basewindows::TextosSemPermissao(basewindows::Acao::Inclusao)[0] +
            " Peça a permissão de inclusão da rotina ou monte o inventário com um usuário que a tenha.");
    RegistraMontagem(0);
    MontaLinhas(Empresa(), false);
    AbreLinhas();
    montado_ = Processamento();
}

void TEditorInventarioH010::AjustaTextosNaGrade() {
    DBGrid* g = cxGridInventario;
    QTableView* v = g->view();
    // The room the rows show, less a vertical scroll bar when they take more than the grid's height.
    int area = v->contentsRect().width();
    if (g->rowCount() * v->verticalHeader()->defaultSectionSize() > v->viewport()->height())
        area -= v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    const auto largura = [g] {
        int total = 0;
        for (int i = 0; i < g->columnCount(); ++i)
            if (g->column(i)->visible()) total += g->column(i)->width();
        return total;
    };
    std::vector<GridColumn*> textos;
    for (const char* c : {"colDescricao", "colTipo", "colEntidade"})
        textos.push_back(g->columnByName(c));
    if (largura() <= area) return;
    // First no wider than their texts; then the widest gives up room, down to its caption.
    for (GridColumn* c : textos)
        g->fitToContents(c, true);
    int total = largura();
    const QFontMetrics titulos(v->horizontalHeader()->font());
    while (total > area) {
        GridColumn* maior = nullptr;
        int folga = 0;
        for (GridColumn* c : textos) {
            const int minimo = titulos.horizontalAdvance(platform::ui::qs(c->caption())) + 12;
            if (c->width() - minimo > folga) {
                folga = c->width() - minimo;
                maior = c;
            }
        }
        if (!maior) break;
        const int corte = std::min({total - area, folga, folga / 2 + 1});
        maior->setWidth(maior->width() - corte);
        total -= corte;
    }
}

void TEditorInventarioH010::CheckBox2Click() {
    TF_ExportacaoEFD316& j = janela_;
    somenteLeitura_ = false;
    if (j.CheckBox2->checked()) {
        j.cxdDataBase->setEnabled(true);
        j.chkRegistroH010->setEnabled(true);
        if (j.cxdDataBase->isEmpty()) j.cxdDataBase->setDate(j.v_DataFinal);
        j.SpeedButton1->setEnabled(false);
        j.lblValorUnitario->setVisible(true);
        j.cxRadioGroup2ValorUnitario->setVisible(true);
        j.cxRadioGroup2ValorUnitario->setEnabled(true);
        j.DBEdtConta->setEnabled(true);
        j.DBEdtConta->setColor(kCorJanela);
        j.b_conta_contabil->setEnabled(true);
        j.chkItensInativos->setEnabled(true);
        // From the company's Block K start date on (or, in the layouts whose row says so, while the
        // window's assessment asks for block K), the stock of the period is reported by block K:
        // the stored lines are shown read-only, built but not edited, and H010 lists them as the
        // grid shows them; otherwise the editing box is ticked. A layout without block K that does
        // not read the assessment ("008") leaves the editing box as the user sets it; "009" reads
        // the assessment's GERA_BLOCO_K though its year's table has no block K.
        const auto& blocos = efd::TLeiaute::DoCodigo(j.Perfil().Leiaute).Blocos();
        if (!j.Perfil().InventarioPelaApuracao &&
            std::find(blocos.begin(), blocos.end(), "K") == blocos.end())
            return;
        Query a;
        a.setDatabaseName(kDataBase);
        a.setSql(Instrucao(j.Perfil().InventarioPelaApuracao ? "inventario/apuracao_bloco_k"
                                                             : "inventario/vigencia_bloco_k"));
        a.paramByName("idApuracao").setValue(j.v_idApuracaoIcms);
        a.paramByName("idEmpresa").setValue(j.v_CodigoEmpresa);
        a.open();
        if (a.eof()) return;
        const Variant vigencia = a.fieldByName("DATA_VIGENCIA_BLOCO_K").value();
        a.close();
        if (!vigencia.isNull() && DataBase().date() >= vigencia.asDateTime().date()) {
            somenteLeitura_ = true;
            j.chkRegistroH010->setChecked(false);
            j.chkRegistroH010->setEnabled(false);
            j.b_AdicionaProduto->setVisible(false);
            j.b_ExcluiProduto->setVisible(false);
            cxGridInventario->setReadOnly(true);
            MenuGrade(false);
            AbreLinhas();
            j.ajustaTela(true);
            j.Label5->setVisible(true);
            j.cxRadioGroup3->setVisible(true);
            j.cxRadioGroup3->setEnabled(true);
            j.SpeedButton1->setEnabled(PodeMontar());
            return;
        }
        j.chkRegistroH010->setChecked(true);
        chkRegistroH010Click();
        j.chkRegistroH010->setEnabled(true);
        j.b_AdicionaProduto->setVisible(true);
        j.b_ExcluiProduto->setVisible(true);
        cxGridInventario->setReadOnly(false);
        j.SpeedButton1->setEnabled(j.chkRegistroH010->checked() && PodeMontar());
        MenuGrade(true);
    } else {
        j.cxdDataBase->setEnabled(false);
        j.chkRegistroH010->setEnabled(false);
        j.cxdDataBase->clear();
        j.SpeedButton1->setEnabled(false);
        j.Label5->setVisible(false);
        j.cxRadioGroup3->setVisible(false);
        j.chkRegistroH010->setChecked(false);
        j.lblValorUnitario->setVisible(false);
        j.cxRadioGroup2ValorUnitario->setVisible(false);
        j.chkItensInativos->setEnabled(false);
        j.DBEdtConta->setEnabled(false);
        j.DBEdtConta->setText("");
        j.DBEdtConta->setColor(kCorMenu);
        j.vconta_contabil = Variant();
        j.lblContaContabil->setCaption("");
        j.b_conta_contabil->setEnabled(false);
        Q_InventarioEFD.close();
        j.ajustaTela(false);
    }
}

void TEditorInventarioH010::chkRegistroH010Click() {
    TF_ExportacaoEFD316& j = janela_;
    if (j.chkRegistroH010->checked()) {
        AbreLinhas();
        j.ajustaTela(true);
        j.Label5->setVisible(true);
        j.cxRadioGroup3->setVisible(true);
        // A build replaces the stored lines: without the insert and delete rights it is not offered.
        j.SpeedButton1->setEnabled(PodeMontar());
        cxGridInventario->setReadOnly(false);
    } else {
        j.ajustaTela(false);
        j.Label5->setVisible(false);
        j.cxRadioGroup3->setVisible(false);
        j.SpeedButton1->setEnabled(false);
    }
    j.b_AdicionaProduto->setEnabled(false);
    j.b_ExcluiProduto->setEnabled(false);
    j.cxdDataBase->setEnabled(true);
    j.cxdDataBase->setColor(kCorJanela);
}

void TEditorInventarioH010::cxRadioGroup3Click() {
    Q_InventarioEFD.close();
}

// The companies of the window's company into key 5, as the run fills them, so that the
// system's inventory is read for the same companies the file covers.
void TEditorInventarioH010::PreparaGrupo() {
    efd::TListasChave listas(Q_InventarioEFD.connection());
    efd::PreencheEmpresas(listas, janela_.Perfil().Escopo, janela_.v_CodigoEmpresa);
}

bool TEditorInventarioH010::PodeMontar() const {
    const basewindows::Direitos d = basewindows::DireitosDe(janela_);
    return !basewindows::Negado(d, basewindows::Acao::Inclusao) &&
           !basewindows::Negado(d, basewindows::Acao::Exclusao);
}

// A build deletes the stored lines of the base date and writes them again: it needs both rights,
// refused as the grid refuses its own insert and delete, before anything is asked, logged or changed.
void TEditorInventarioH010::VerificaDireitosDaMontagem() const {
    const basewindows::Direitos d = basewindows::DireitosDe(janela_);
    for (const basewindows::Acao acao : {basewindows::Acao::Inclusao, basewindows::Acao::Exclusao})
        if (basewindows::Negado(d, acao)) basewindows::RecusaDireito(acao);
}

std::optional<std::string> TEditorInventarioH010::RecusaDataBase() const {
    return efd::RecusaDataInventario(DataBase(), janela_.v_DataInicial, janela_.v_DataFinal,
                                     efd::TLeiaute::DoCodigo(janela_.Perfil().Leiaute).Guia());
}

void TEditorInventarioH010::SpeedButton1Click() {
    TF_ExportacaoEFD316& j = janela_;
    VerificaDireitosDaMontagem();
    // A base date the file cannot carry stores no line.
    if (auto recusa = RecusaDataBase()) {
        messageDlg(*recusa, MsgKind::Warning, Buttons::Ok);
        platform::abortSilently();
    }
    j.cxdDataBase->setEnabled(false);
    j.cxdDataBase->setColor(kCorMenu);
    j.B_Imprime->setEnabled(true);
    const int opcao = j.cxRadioGroup3->itemIndex() < 0 ? 0 : j.cxRadioGroup3->itemIndex();
    static const char* const kPerguntas[] = {"A Opção de Inclusão escolhida irá sobrepor os Valores do "
                                             "Último Processamento feito para esta Empresa e "
                                             "Período, com os Valores do Sistema. Deseja Continuar?",
                                             "A Opção de Inclusão escolhida irá trazer os dados do Último "
                                             "Processamento feito para esta Empresa e Período. "
                                             "Deseja Continuar?",
                                             "A Opção de Inclusão escolhida irá APAGAR os dados do Último "
                                             "Processamento feito para esta Empresa e Período. "
                                             "Deseja Continuar?"};
    if (messageDlg(kPerguntas[opcao], MsgKind::Confirmation, Buttons::YesNo) != mrYes) return;
    if (!TabelaPrecoEscolhida()) return;
    RegistraMontagem(opcao);
    CursorGuard espera;
    if (opcao == 1) {
        // The last processing is kept when it stored lines for this base date.
        AbreLinhas();
        const bool temLinhas = !Q_InventarioEFD.isEmpty();
        if (!temLinhas) gera_inventario(Empresa());
    } else {
        gera_inventario(Empresa());
    }
    AbreLinhas();
    montado_ = Processamento();
    j.b_AdicionaProduto->setEnabled(true);
    j.b_ExcluiProduto->setEnabled(true);
    j.B_Imprime->setEnabled(true);
}

// The build is logged before it runs, so a failing build still leaves its entry.
void TEditorInventarioH010::RegistraMontagem(int opcao) const {
    const TF_ExportacaoEFD316& j = janela_;
    LogAuditoriaAtivo = true;
    // The company whose lines are rebuilt: the window's, whatever company the session has chosen.
    std::string log = " Empresa: " + Empresa() +
                      " Período: " + platform::formatDate(j.v_DataInicial, "DD/MM/YYYY") + " a " +
                      platform::formatDate(j.v_DataFinal, "DD/MM/YYYY") +
                      " Data Base: " + j.cxdDataBase->text() + kTextosOpcao[opcao];
    GravaLogAuditoria(log, "Insert", "F_ExportacaoEFD");
}

void TEditorInventarioH010::gera_inventario(const std::string& empresa) {
    VerificaDireitosDaMontagem();
    MontaLinhas(empresa, janela_.cxRadioGroup3->itemIndex() == 2);
}

void TEditorInventarioH010::MontaLinhas(const std::string& empresa, bool vazio) {
    TF_ExportacaoEFD316& j = janela_;
    Q_InventarioEFD.close();
    platform::db::Connection& c = Q_InventarioEFD.connection();
    if (!vazio) PreparaGrupo();
    // The lines of this base date are replaced as a whole: a failure keeps the earlier ones, and the
    // lines of the period's other base dates stay as they are.
    platform::db::Transaction tx(c);
    {
        platform::db::Params p;
        p.set("empresa", empresa);
        p.set("data_inicial", j.v_DataInicial);
        p.set("data_final", j.v_DataFinal);
        p.set("data_base", DataBase());
        c.execute(Instrucao("inventario/limpa"), p);
    }
    if (!vazio) {
        Query fonte(c);
        fonte.setSql(Instrucao("H010"));
        platform::db::assignParams(fonte, efd::ValoresDasListas());
        fonte.paramByName("data_base").setValue(DataBase());
        fonte.paramByName("custo").setValue(
            j.cxRadioGroup2ValorUnitario->itemIndex() < 0 ? 0 : j.cxRadioGroup2ValorUnitario->itemIndex());
        fonte.paramByName("sequencial_tabela_preco").setValue(j.nSeq_TabelaPreco);
        fonte.paramByName("casas_vl_unit_produto").setValue(j.Perfil().CasasValorUnitarioProduto);
        fonte.paramByName("codigo_conta_contabil").setValue(j.vconta_contabil);
        fonte.paramByName("situacao").setValue(std::string(j.chkItensInativos->checked() ? "B" : "T"));
        fonte.paramByName("ultimo_processamento").setValue(std::string("N"));
        // Only the lines the file can carry (the run lists the others).
        fonte.paramByName("nao_escritos").setValue(std::string("N"));
        fonte.paramByName("selecao").setValue(0);
        fonte.paramByName("empresa").setValue(empresa);
        fonte.paramByName("data_inicial").setValue(j.v_DataInicial);
        fonte.paramByName("data_final").setValue(j.v_DataFinal);
        fonte.setUniDirectional(true);
        const std::string grava = Instrucao("inventario/grava");
        for (fonte.open(); !fonte.eof(); fonte.next()) {
            platform::db::Params p;
            p.set("empresa", empresa);
            p.set("data_inicial", j.v_DataInicial);
            p.set("data_final", j.v_DataFinal);
            p.set("data_base", DataBase());
            p.set("cod_item", fonte.fieldByName("COD_ITEM").value());
            p.set("descricao", fonte.fieldByName("DESCRICAO").value());
            p.set("unid", fonte.fieldByName("UNID").value());
            p.set("qtd", fonte.fieldByName("QTD_NUMERO").value());
            p.set("vl_unit", fonte.fieldByName("VL_UNIT_NUMERO").value());
            p.set("vl_item", fonte.fieldByName("VALOR_ITEM").value());
            p.set("ind_prop", fonte.fieldByName("IND_PROP").asInteger());
            const Variant participante = fonte.fieldByName("PARTICIPANTE").value();
            const bool temParticipante = !participante.isNull() && participante.asFloat() > 0;
            p.set("cod_part", temParticipante ? Variant(TextoValor(participante)) : Variant());
            // The warehouse is kept for a line held by or for a third party (a warehouse with its
            // related entity), as the participant.
            const Variant almoxarifado = fonte.fieldByName("CODIGO_ALMOXARIFADO").value();
            p.set("codigo_almoxarifado",
                  temParticipante && !almoxarifado.isNull() ? Variant(TextoValor(almoxarifado)) : Variant());
            c.execute(grava, p);
        }
    }
    tx.commit();
}

void TEditorInventarioH010::b_AdicionaProdutoClick() {
    if (!Q_InventarioEFD.active()) AbreLinhas();
    Q_InventarioEFD.append();
    cxGridInventario->setFocus();
}

void TEditorInventarioH010::b_ExcluiProdutoClick() {
    if (!Q_InventarioEFD.active() || Q_InventarioEFD.isEmpty()) return;
    Q_InventarioEFD.deleteRecord(); // the right and the question first
}

void TEditorInventarioH010::cxGridInventarioKeyDown(int& key) {
    if (key != Qt::Key_F3) return;
    const Query& q = Q_InventarioEFD;
    if (cxGridInventario->readOnly() || !q.active()) return;
    if (q.isEmpty() && q.state() != platform::db::DataSetState::Insert) return;
    if (cxGridInventario->focusedColumn() != cxGridInventario->columnByName("colCodigo")) return;
    key = 0;
    PesquisaItem();
}

void TEditorInventarioH010::PesquisaItem() {
    const Variant codigo = Pesquisa().Open(Instrucao("inventario/itens"), 1, 2, 3, pgWordSearch);
    if (codigo.isNull()) return;
    Query& q = Q_InventarioEFD;
    if (q.state() != platform::db::DataSetState::Edit && q.state() != platform::db::DataSetState::Insert)
        q.edit();
    q.fieldByName("COD_ITEM").setValue(codigo);
}

void TEditorInventarioH010::cxRadioGroup2ValorUnitarioClick() {
    const bool tabela = janela_.cxRadioGroup2ValorUnitario->itemIndex() == 2;
    janela_.L_TabelaPreco->setVisible(tabela);
    janela_.Ed_TabelaPreco->setVisible(tabela);
    Btn_TabelaPreco->setVisible(tabela);
    L_DescricaoTabela->setVisible(tabela);
    janela_.Ed_TabelaPreco->setText("0");
}

void TEditorInventarioH010::Btn_TabelaPrecoClick() {
    TF_ExportacaoEFD316& j = janela_;
    j.Ed_TabelaPreco->setFocus();
    const Variant numero = Pesquisa().Open(Instrucao("inventario/tabelas_preco"), 1, 2, 3, pgWordSearch);
    if (numero.isNull()) return;
    j.Ed_TabelaPreco->setText(TextoValor(numero));
    Ed_TabelaPrecoExit();
}

void TEditorInventarioH010::b_conta_contabilClick() {
    TF_ExportacaoEFD316& j = janela_;
    j.DBEdtConta->setFocus();
    platform::db::Params empresa;
    empresa.set("codigo_empresa", j.v_CodigoEmpresa);
    const Variant conta =
        Pesquisa().Open(Instrucao("inventario/contas"), empresa, 1, 2, 3, pgWordSearch, "Conta Contábil");
    if (conta.isNull()) return;
    j.DBEdtConta->setText(TextoValor(conta));
    DBEdtContaExit();
}

bool TEditorInventarioH010::Ed_TabelaPrecoExit() {
    TF_ExportacaoEFD316& j = janela_;
    const std::string numero = j.Ed_TabelaPreco->text();
    if (numero.empty() || numero == "0") {
        L_DescricaoTabela->setCaption("<Nenhuma>");
        j.Ed_TabelaPreco->setText("0");
        return true;
    }
    Query t;
    t.setDatabaseName(kDataBase);
    t.setSql(Instrucao("inventario/tabela_preco"));
    t.paramByName("numero").setValue(numero);
    t.open();
    const bool existe = !t.eof() && !t.fieldByName("DESCRICAO").asString().empty();
    j.nSeq_TabelaPreco = t.eof() ? 0 : t.fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat();
    L_DescricaoTabela->setCaption(existe ? t.fieldByName("DESCRICAO").asString() : std::string());
    if (!existe) {
        messageDlg("Tabela de Preço não cadastrada ou está cancelada!", MsgKind::Error, Buttons::Ok);
        j.Ed_TabelaPreco->setText("");
        j.Ed_TabelaPreco->setFocus();
        return false;
    }
    return true;
}

bool TEditorInventarioH010::TabelaPrecoEscolhida() {
    TF_ExportacaoEFD316& j = janela_;
    if (j.cxRadioGroup2ValorUnitario->itemIndex() != 2) return true;
    if (!Ed_TabelaPrecoExit()) return false;
    if (j.Ed_TabelaPreco->text() != "0") return true;
    // Without a table every item would be valued at zero.
    messageDlg("Informe a Tabela de Preço do Valor Unitário Baseado em \"Tabela Preço Estoque\"!",
               MsgKind::Error, Buttons::Ok);
    j.Ed_TabelaPreco->setFocus();
    return false;
}

bool TEditorInventarioH010::DBEdtContaExit() {
    TF_ExportacaoEFD316& j = janela_;
    const std::string conta = j.DBEdtConta->text();
    if (conta.empty() || conta == "0") return true;
    Query q;
    q.setDatabaseName(kDataBase);
    q.setSql(Instrucao("inventario/conta"));
    q.paramByName("conta").setValue(conta);
    q.paramByName("codigo_empresa").setValue(j.v_CodigoEmpresa);
    q.open();
    if (q.eof()) {
        messageDlg("Conta Contábil inexistente, inativa ou não pertence à empresa selecionada! Por favor, "
                   "verifique!",
                   MsgKind::Warning, Buttons::Ok);
        j.DBEdtConta->setText("");
        j.vconta_contabil = Variant();
        j.lblContaContabil->setCaption("");
        return false;
    }
    j.lblContaContabil->setCaption(q.fieldByName("DESCRICAO").asString());
    j.vconta_contabil = q.fieldByName("CODIGO_CONTA_CONTABIL").value();
    return true;
}
