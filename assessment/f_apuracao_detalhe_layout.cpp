// The layout of the assessment detail window: its queries and data sources, the header and one
// function per tab. The handlers are in f_apuracao_detalhe.cpp.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

#include "assessment/apuracao_dados.h"
#include "assessment/f_apuracao_blocok.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_lista.h"
#include "framework/datamodule_library.h"
#include "framework/exportagrid.h"
#include "platform/db/sqlfiles.h"
#include "platform/ui/builder.h"

using namespace platform::ui;
using platform::db::Query;
namespace build = platform::ui::build;

OBX_SQL_CATALOG(assessment);

namespace {

void prepara(Query& q, const char* name, const char* sql) {
    q.setName(name);
    q.setDatabaseName(kDataBase);
    q.setSql(sql);
}

void exporta(DBGrid* g) {
    ExportaGridExcel(g);
}

// The document totals of a grouping (state or CFOP), summed in the footer.
void totaisColunas(DBGrid* g, const char* grupo, const char* titulo) {
    g->addColumn(g->name() + grupo, titulo, grupo, 60);
    struct C {
        const char* campo;
        const char* titulo;
    };
    for (const C& c :
         {C{"VALOR_TOTAL", "Valor Contábil"}, C{"BASE_CALC_ICMS", "Base Cálculo ICMS"},
          C{"VALOR_ICMS", "Valor ICMS"}, C{"VALOR_ICMS_ISENTAS", "Isentas"}, C{"VALOR_ICMS_OUTRAS", "Outras"},
          C{"VLR_IPI_ITEM", "Valor IPI"}, C{"VALOR_ICMS_ST", "Valor ICMS ST"}}) {
        auto* col = g->addColumn(g->name() + c.campo, c.titulo, c.campo, 100);
        col->setDisplayFormat("#,0.00");
        col->setAlignment(TextAlign::Right); // an amount and its total, whatever the column's type
        col->setSummary(SummaryKind::Sum, "#,0.00");
    }
    g->setShowFooter(true);
    g->setFitColumnsToWidth(true); // every total, "Valor ICMS ST" the last, within the grid's width
}

// A tab of totals: the states above, the CFOPs below, each under its export button; the two
// grids share the tab's height, so that a month's states show without scrolling.
void totais(TabSheet* aba, SpeedButton* bUf, DBGrid* uf, DataSource* dsUf, SpeedButton* bCfop, DBGrid* cfop,
            DataSource* dsCfop) {
    build::exportButton(bUf, 4, build::grid(uf, dsUf), exporta);
    uf->setBounds(4, 28, 780, 180);
    totaisColunas(uf, "UF", "UF");
    build::exportButton(bCfop, 214, build::grid(cfop, dsCfop), exporta);
    cfop->setBounds(4, 238, 780, 200);
    totaisColunas(cfop, "CFOP", "CFOP");
    build::onResize(aba, [aba, uf, bCfop, cfop] {
        const int largura = std::max(100, aba->width() - 8);
        const int livre = std::max(120, aba->height() - 28 - 28 - 8);
        const int metade = livre / 2;
        uf->setBounds(4, 28, largura, metade);
        bCfop->setBounds(4, 28 + metade + 4, 70, 22);
        cfop->setBounds(4, 28 + metade + 28, largura, livre - metade);
    });
}

// A side of the Portaria CAT 66 comparison: the notice while it is processed, the comparison
// above and the adjustments of its current line below.
void portariaCat(Label* aviso, SpeedButton* bComparacao, DBGrid* comparacao, DataSource* dsComparacao,
                 SpeedButton* bAjustes, DBGrid* ajustes, DataSource* dsAjustes, bool exportaSempre) {
    aviso->setCaption("Processando Portaria CAT88/2018! Por favor, aguarde!");
    build::place(aviso, {80, 8, 400}, 14);
    aviso->setVisible(false);
    build::exportButton(bComparacao, 4, build::grid(comparacao, dsComparacao), exporta, exportaSempre);
    comparacao->setBounds(4, 28, 780, 220);
    build::exportButton(bAjustes, 254, build::grid(ajustes, dsAjustes), exporta);
    ajustes->setBounds(4, 278, 780, 160);
}

// The lines of a summary, top to bottom as the own-operations result reads them: the caption and
// the column's stem (the tax's suffix completes it: "OUTROS_DEBITOS" + "_ICMS").
struct LinhaResumo {
    const char* titulo;
    const char* chave;
};
constexpr LinhaResumo kLinhasResumo[] = {
    {"Por Saídas com Débito de Imposto", "VALOR_IMPOSTO_DEBITO"},
    {"Outros Débitos", "OUTROS_DEBITOS"},
    {"Estorno de Créditos", "ESTORNOS_CREDITO"},
    {"Total Débito do Imposto", "TOTAL_DEBITO_IMPOSTO"},
    {"Por Entradas com  Crédito de Imposto", "VALOR_IMPOSTO_CREDITO"},
    {"Outros Créditos", "OUTROS_CREDITO"},
    {"Estorno de Débitos", "ESTORNOS_DEBITO"},
    {"Subtotal", "SUBTOTAL"},
    {"Saldo Credor do Período Anterior", "SALDO_CREDOR"},
    {"Devolução de Notas de Saída", "DEVOLUCAO"},
    {"Total Crédito do Imposto", "TOTAL_CREDITO_IMPOSTO"},
    {"Deduções", "DEDUCAO"},
    {"Saldo Devedor", "SALDO_DEVEDOR"},
    {"Imposto a Recolher", "IMPOSTO_RECOLHER"},
    {"Saldo Credor a Transportar para o Período Seguinte", "SALDOCR_TRANS_SEGUINTE"},
};
constexpr int kAlturaLinha = 22;
constexpr int kLarguraValor = 100;
constexpr int kLarguraDetalhes = 54;   // room for a "Detalhes" label beside a figure
constexpr int kLarguraObrigacao = 720; // an obligation combo that shows its longest description

// The column of a line for a tax ("ICMS", "DIFAL"); the funds show their amount on the two lines
// of the amount to pay and zero on the others.
std::string campoLinha(const std::string& chave, const std::string& sufixo) {
    if (sufixo.empty()) return chave == "SALDO_DEVEDOR" || chave == "IMPOSTO_RECOLHER" ? "VALOR" : "ZERO";
    if (chave == "VALOR_IMPOSTO_DEBITO") return "VALOR_IMPOSTO_" + sufixo + "_DEBITO";
    if (chave == "VALOR_IMPOSTO_CREDITO") return "VALOR_IMPOSTO_" + sufixo + "_CREDITO";
    return chave + "_" + sufixo;
}

// The width of the widest caption among `titulos`, as `w` paints it.
int larguraTitulos(const QWidget* w, std::initializer_list<const char*> titulos) {
    int r = 0;
    for (const char* t : titulos)
        r = std::max(r, w->fontMetrics().horizontalAdvance(QString::fromUtf8(t)));
    return r + 6;
}

int larguraRotulosResumo(const QWidget* w) {
    int r = larguraTitulos(w, {"Código Obrigação", "Código Receita", "Data Vencimento",
                               "Valores recolhidos ou a recolher extra-apuração"});
    for (const LinhaResumo& l : kLinhasResumo)
        r = std::max(r, larguraTitulos(w, {l.titulo}));
    return r;
}

// The list of a summary's states: the state, the amount to pay, its payment (obligation, revenue
// code, due date) and the total to pay of every state below; the figures beside it show the
// chosen state whole.
void colunasEstado(DBGrid* g, const std::string& sufixo) {
    const std::string pre = g->name();
    const auto coluna = [&](const std::string& campo, const char* titulo, int largura) {
        // Never narrower than its caption.
        const int minima = g->fontMetrics().horizontalAdvance(QString::fromUtf8(titulo)) + 10;
        return g->addColumn(pre + campo, titulo, campo, std::max(largura, minima));
    };
    coluna("UF", "UF", 32)->setSummary(SummaryKind::Count, "\"Total\"");
    const std::string recolher = campoLinha("IMPOSTO_RECOLHER", sufixo);
    auto* valor = coluna(recolher, "Imposto a Recolher", 100);
    valor->setDisplayFormat("#,0.00");
    valor->setAlignment(TextAlign::Right);
    valor->setSummary(SummaryKind::Sum, "#,0.00");
    coluna("CODIGO_OBRIGACAO", "Código Obrigação", 60);
    coluna("CODIGO_RECEITA_EFD", "Código Receita", 70);
    coluna("DATA_VENCIMENTO_RECOLHER", "Data Vencimento", 84);
}

// The row of the own-operations result on which a payment editor stands: its obligation, revenue
// code and due date come after the result's sixteen figures.
int linhaPagamento(const char* titulo) {
    const std::string t = titulo;
    return t == "Código Obrigação" ? 16 : t == "Código Receita" ? 17 : 18;
}

// A summary's figures for the current row of `ds`, one column on the rows of the own-operations
// result beside it, whose captions name them (each edit's hint repeats its caption): each line's
// figure read-only, named "edt" + `nome` + "_" + the line's stem, with room for a "Detalhes" label;
// the payment editors on the rows of the result's own payment, an obligation combo across the
// panel (its descriptions are long). Returns the panel's height.
int painelResumo(QWidget* painel, DataSource* ds, const std::string& nome, const std::string& sufixo,
                 std::initializer_list<std::pair<QWidget*, const char*>> pagamento) {
    int y = 0;
    for (const LinhaResumo& l : kLinhasResumo) {
        auto* e = build::bound<DBEdit>(painel, "edt" + nome + "_" + l.chave, ds, campoLinha(l.chave, sufixo),
                                       {0, y, kLarguraValor});
        e->setReadOnly(true);
        e->setToolTip(QString::fromUtf8(l.titulo));
        y += kAlturaLinha;
    }
    for (const auto& [editor, titulo] : pagamento) {
        const int linha = linhaPagamento(titulo) * kAlturaLinha;
        editor->setToolTip(QString::fromUtf8(titulo));
        if (qobject_cast<QComboBox*>(editor)) {
            build::place(editor, {0, linha, kLarguraValor + kLarguraDetalhes});
            editor->setProperty("larguraMinima", kLarguraValor + kLarguraDetalhes);
        } else {
            build::place(editor, {0, linha, kLarguraValor});
        }
    }
    const int altura = (linhaPagamento("Data Vencimento") + 1) * kAlturaLinha;
    painel->resize(kLarguraValor + kLarguraDetalhes, altura);
    return altura;
}

// The list's place in the panel: beside the figures and their "Detalhes", down to the row above
// the payment.
constexpr int kEsquerdaLista = kLarguraValor + kLarguraDetalhes + 8;

// The width a state list needs to show its columns whole.
int larguraLista(DBGrid* lista) {
    int largura = 4;
    for (GridColumn* c : lista->visibleColumns())
        largura += c->width();
    return largura + lista->view()->verticalScrollBar()->sizeHint().width() + 4;
}

// Runs `f` when the watched control is shown or hidden, whoever does it (the tab's content
// follows the summaries' page control).
class AoMostrarOuEsconder : public QObject {
public:
    AoMostrarOuEsconder(QObject* dono, std::function<void()> f) : QObject(dono), f_(std::move(f)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) f_();
        return false;
    }

private:
    std::function<void()> f_;
};

// A summary's tab: the panel of figures and payment (placed by ArrumaAbaFechamento on the rows of
// the result), the list of states in it beside the figures; the obligation's combo takes the
// room the tab has (up to a width that shows the longest of the table's).
void listaEPainel(QWidget* aba, DBGrid* lista, QWidget* painel) {
    lista->setParent(painel);
    lista->show();
    lista->setBounds(kEsquerdaLista, 0, larguraLista(lista), 16 * kAlturaLinha - 6);
    build::onResize(aba, [aba, lista, painel] {
        const int largura = std::max(kEsquerdaLista + larguraLista(lista) + 4, aba->width());
        painel->resize(largura, painel->height());
        lista->setBounds(kEsquerdaLista, 0, larguraLista(lista), 16 * kAlturaLinha - 6);
        for (auto* combo : painel->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
            const int minima = combo->property("larguraMinima").toInt();
            if (minima <= 0) continue;
            combo->resize(std::max(minima, std::min(largura - combo->x() - 8, kLarguraObrigacao)),
                          combo->height());
        }
    });
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::CriaConsultas() {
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
    prepara(Qr_CreditoPortariaC197D197, "Qr_CreditoPortariaC197D197",
            assessment::kSqlCreditoPortariaC197D197);
    prepara(Q_DiferencialAliquota, "Q_DiferencialAliquota",
            assessmentSql().text("apuracao/diferencial_aliquota").c_str());
    for (Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul, &Q_ResumoFundeinfra})
        q->setCachedUpdates(true);
    UPD_ResumoFundersul.modifySql().setText(assessment::kSqlResumoFundersulModify);
    Q_ResumoFundersul.setUpdateObject(&UPD_ResumoFundersul);

    OBX_CREATE(DsResumo, DataSource, this, &QryResumo);
    OBX_CREATE(DsResumoIcmsST, DataSource, this, &Q_ResumoIcmsST);
    OBX_CREATE(DsResumoDIFAL, DataSource, this, &Q_ResumoDIFAL);
    OBX_CREATE(DsResumoFCP, DataSource, this, &Q_ResumoFCP);
    OBX_CREATE(DsResumoFundersul, DataSource, this, &Q_ResumoFundersul);
    OBX_CREATE(DsResumoFundeinfra, DataSource, this, &Q_ResumoFundeinfra);
    OBX_CREATE(DsTabelaObrigacaoIcms, DataSource, this, &Q_TabelaObrigacaoIcms);
    OBX_CREATE(DsEFDClassificacao, DataSource, this, &Q_EFDClassificacaoEstabelecimento);
    OBX_CREATE(DsCFOPSaida, DataSource, this, &Q_CFOP_SAIDA);
    OBX_CREATE(DsUFSaida, DataSource, this, &Q_UF_SAIDA);
    OBX_CREATE(DsCFOPEntrada, DataSource, this, &Q_CFOP_ENTRADA);
    OBX_CREATE(DsUFEntrada, DataSource, this, &Q_UF_ENTRADA);
    OBX_CREATE(DsDebitoPortariaCAT, DataSource, this, &Qr_DebitoPortariaCAT);
    OBX_CREATE(DsCreditoPortariaCAT, DataSource, this, &Qr_CreditoPortariaCAT);
    OBX_CREATE(DsDebitoPortariaC197D197, DataSource, this, &Qr_DebitoPortariaC197D197);
    OBX_CREATE(DsCreditoPortariaC197D197, DataSource, this, &Qr_CreditoPortariaC197D197);
}

void TF_ApuracaoIcmsIPIDetalhe::CriaCabecalho(DataSource* ds) {
    OBX_CREATE(Panel57, Panel, this);
    Panel57->resize(width(), 44);
    Panel57->setAlign(Align::Top);
    build::label(Panel57, "lblApuracao", "Apuração", {8, 4, 60});
    build::bind(OBX_CREATE(dbtxtApuracao, DBEdit, Panel57), ds, "ID_APURACAO_ICMS", {8, 18, 70});
    dbtxtApuracao->setReadOnly(true);
    setFontColor(dbtxtApuracao, colors::navy);
    build::label(Panel57, "lblDataInicial", "Data Inicial", {90, 4, 80});
    build::bind(OBX_CREATE(dtpDataInicial, DBDateEdit, Panel57), ds, "DATA_INICIAL", {90, 18, 90});
    build::label(Panel57, "lblDataFinal", "Data Final", {190, 4, 80});
    build::bind(OBX_CREATE(dtpDataFinal, DBDateEdit, Panel57), ds, "DATA_FINAL", {190, 18, 90});
    dtpDataFinal->setReadOnly(true);
    dtpDataFinal->setColor(colors::scrollBar);
    OBX_CREATE(GpB_ApuracaoConsolidada, GroupBox, Panel57,
               "  Apuração Consolidada por CNPJ e Inscrição Estadual")
        ->setBounds(300, 0, 480, 42);
    build::label(GpB_ApuracaoConsolidada, "lblCnpjIe", "CNPJ / IE:", {8, 18, 60});
    build::place(OBX_CREATE(lblCgcIe, Label, GpB_ApuracaoConsolidada, ""), {70, 18, 220}, 14);
    build::label(GpB_ApuracaoConsolidada, "lblEmpresas", "Empresas:", {295, 18, 60});
    build::place(OBX_CREATE(lblListaEmpresa, Label, GpB_ApuracaoConsolidada, ""), {355, 18, 120}, 14);
    GpB_ApuracaoConsolidada->setVisible(false);
    dtpDataInicial->onEnter = [this] { dtpDataInicialEnter(); };
    dtpDataInicial->onExit = [this] { dtpDataInicialExit(); };

    OBX_CREATE(PageControl1, PageControl, this);
    PageControl1->setAlign(Align::Client);
    OBX_CREATE(TbsParametros, TabSheet, PageControl1, "Parâmetros");
    OBX_CREATE(TabSheet2, TabSheet, PageControl1, "Débitos");
    OBX_CREATE(TabSheet3, TabSheet, PageControl1, "Créditos");
    OBX_CREATE(TabApuracaoParcial, TabSheet, PageControl1, "Apuração Parcial");
    OBX_CREATE(TabSheet4, TabSheet, PageControl1, "Fechamento");
}

void TF_ApuracaoIcmsIPIDetalhe::CriaAbaParametros(DataSource* ds) {
    QWidget* p = TbsParametros;
    OBX_CREATE(GroupBox1, GroupBox, p, "Responsável")->setBounds(8, 8, 420, 128);
    build::label(GroupBox1, "lblContador", "Contador", {8, 18});
    build::bind(OBX_CREATE(DBEdit2, DBEdit, GroupBox1), ds, "NOME_CONTADOR", {8, 32, 260});
    build::label(GroupBox1, "lblCpf", "CPF", {272, 18});
    build::bind(OBX_CREATE(DBEdit3, DBEdit, GroupBox1), ds, "CPF_CONTADOR", {272, 32, 140});
    build::label(GroupBox1, "lblCrc", "CRC", {8, 58});
    build::bind(OBX_CREATE(DBEdit4, DBEdit, GroupBox1), ds, "CRC_CONTADOR", {8, 72, 120});
    build::label(GroupBox1, "lblEscritorio", "Escritório Contabilidade", {136, 58, 160});
    build::bind(OBX_CREATE(edtEscritorioContabilidade, DBEdit, GroupBox1), ds, "ID_ENTIDADE_ESCRITORIO",
                {136, 72, 70});
    OBX_CREATE(b_entidade, SpeedButton, GroupBox1, "...")->setBounds(208, 72, 22, 21);
    // The office's name on a row of its own, as wide as the group: office names are long.
    build::bind(OBX_CREATE(DBText15, DBEdit, GroupBox1), ds, "NOME", {136, 97, 276});
    DBText15->setReadOnly(true);

    OBX_CREATE(GroupBox4, GroupBox, p, " EFD ")->setBounds(432, 8, 360, 60);
    build::label(GroupBox4, "lblPerfil", "Perfil", {8, 18, 60});
    build::bound<DBEdit>(GroupBox4, "DBTextPerfil", ds, "PERFIL_EFD", {8, 32, 50})->setReadOnly(true);
    build::label(GroupBox4, "lblVersao", "Versão", {66, 18, 60});
    build::bound<DBEdit>(GroupBox4, "DBTextVersao", ds, "VERSAO_EFD", {66, 32, 50})->setReadOnly(true);
    build::label(GroupBox4, "lblBloco1010", "Gera Bloco 1010", {124, 18, 100});
    build::bound<DBEdit>(GroupBox4, "DBTextBloco1010", ds, "GERA_BLOCO_1010", {124, 32, 60})
        ->setReadOnly(true);

    OBX_CREATE(grbAtividadePredominante, GroupBox, p, "  Atividade Predominante  ")
        ->setBounds(8, 142, 420, 190);
    build::bind(OBX_CREATE(rgpAtividade, DBRadioGroup, grbAtividadePredominante), ds,
                "ATIVIDADE_PREPONDERANTE", {8, 16, 400, 120});
    rgpAtividade->setItems({"Industrial ou Equiparado Industrial", "Prestador de Serviços",
                            "Atividade de Comércio", "Atividade Financeira", "Atividade Imobiliária"});
    rgpAtividade->values = {"0", "1", "2", "3", "4"};
    OBX_CREATE(pnlClassificacaoEstabelecimento, Panel, grbAtividadePredominante)->setBounds(8, 140, 400, 44);
    build::label(pnlClassificacaoEstabelecimento, "lblClassificacao", "Classificação Estabelecimento",
                 {4, 2, 200});
    build::bind(
        OBX_CREATE(cmbClassificacaoEstabelecimento, DBLookupComboBox, pnlClassificacaoEstabelecimento), ds,
        "EFD_CLAS_ESTAB_IND", {4, 18, 390});
    cmbClassificacaoEstabelecimento->setListSource(DsEFDClassificacao);
    cmbClassificacaoEstabelecimento->setFields("EFD_CLAS_ESTAB_IND", "DESCRICAO_CLASSIFICACAO");

    OBX_CREATE(grb_Registro1100, GroupBox, p, " Registro 1100 ")->setBounds(432, 74, 360, 90);
    build::bind(OBX_CREATE(rdgRegistro1100, DBRadioGroup, grb_Registro1100), ds,
                "UTILIZA_DATA_AVERBACAO_1100", {8, 16, 320, 44});
    rdgRegistro1100->setItems({"Utilizar Data BL", "Utilizar Data Averbação"});
    rdgRegistro1100->values = {"0", "1"};
    rdgRegistro1100->setColumns(2);
    build::checkBox(OBX_CREATE(chkConsideracao1105_1110, DBCheckBox, grb_Registro1100,
                               "Considerar notas Canceladas e Denegadas no 1105 e 1110"),
                    ds, "CONSIDERA_NOTA_CANCELADA_1100", {4, 64, 352});

    OBX_CREATE(grpbxParametros, GroupBox, p, "")->setBounds(432, 170, 360, 36);
    build::checkBox(OBX_CREATE(chkRegistro1400, DBCheckBox, grpbxParametros, "Gera Registro 1400"), ds,
                    "GERA_BLOCO_1400", {8, 12, 200});

    build::checkBox(OBX_CREATE(chkGeraBlocoK, DBCheckBox, p, "Gerar Bloco K"), ds, "GERA_BLOCO_K",
                    {440, 212, 120});
    OBX_CREATE(gbBlocoK, GroupBox, p, "")->setBounds(432, 230, 360, 150);
    build::bind(OBX_CREATE(rdgBlocoKCompleto, DBRadioGroup, gbBlocoK), ds, "BLOCO_K_COMPLETO",
                {8, 12, 290, 60});
    rdgBlocoKCompleto->setItems({"Completo", "Simplificado", "Apenas registro de Saldos"});
    rdgBlocoKCompleto->values = {"0", "2", "1"};
    OBX_CREATE(BTN_Informacao, SpeedButton, gbBlocoK, "?")->setBounds(304, 14, 24, 24);
    BTN_Informacao->setHint(
        "Visualizar Registros previstos nas opções: Completo, Simplificado e Apenas registros de Saldos");
    build::label(gbBlocoK, "lblProducaoPor", "   Gerar registros de Produção por", {8, 76, 240});
    build::bind(OBX_CREATE(rdgTipoDocBlocoK, DBRadioGroup, gbBlocoK), ds, "TIPO_DOC_BLOCO_K",
                {8, 92, 320, 50});
    rdgTipoDocBlocoK->setItems({"Período", "Dia", "Ordem de Produção"});
    rdgTipoDocBlocoK->values = {"0", "1", "2"};
    rdgTipoDocBlocoK->setColumns(3);

    OBX_CREATE(GroupBox5, GroupBox, p, "Crédito Presumido / Crédito Outorgado")->setBounds(8, 338, 420, 230);
    constexpr int largura = 380;
    build::checkBox(OBX_CREATE(CK_GeraRegistro_c197, DBCheckBox, GroupBox5, "Gera Registro C197"), ds,
                    "GERA_REGISTRO_C197", {8, 18, largura});
    build::label(GroupBox5, "lblSaidas", "Saídas", {8, 40});
    build::checkBox(OBX_CREATE(CK_SaidaCreditoRegistro_e110, DBCheckBox, GroupBox5,
                               "Gera ajuste automático em Outros Créditos - Registro E110"),
                    ds, "SAIDA_CREDITO_REGISTRO_E110", {16, 56, largura});
    build::checkBox(OBX_CREATE(CK_SaidaRegistro_e111, DBCheckBox, GroupBox5, "Gera Registro E111"), ds,
                    "SAIDA_REGISTRO_E111", {16, 76, largura});
    build::label(GroupBox5, "lblDevolucoes", "Devoluções de Saída", {8, 98, 160});
    build::checkBox(OBX_CREATE(CK_DevolucaoSaidaDebito_e110, DBCheckBox, GroupBox5,
                               "Gera ajuste automático em Estorno de Créditos - Registro E110"),
                    ds, "DEVOLUCAO_SAIDA_CREDITO_E110", {16, 114, largura});
    build::checkBox(OBX_CREATE(CK_DevolucaoSaidaCredito_e110, DBCheckBox, GroupBox5,
                               "Gera ajuste automático em Outros Débitos - Registro E110"),
                    ds, "DEVOLUCAO_SAIDA_DEBITO_E110", {16, 134, largura});
    build::place(OBX_CREATE(lblHistoricoDevolucao, Label, GroupBox5, "Histórico"), {16, 156, 60}, 14);
    build::bind(OBX_CREATE(DBEdt_HistoricoDevolucaoSaida, DBEdit, GroupBox5), ds, "ID_HISTORICO_ICMS",
                {16, 172, 70});
    OBX_CREATE(SpB_HistoricoDevolucaoSaida, SpeedButton, GroupBox5, "...")->setBounds(88, 172, 22, 21);
    build::bind(OBX_CREATE(DBText96, DBEdit, GroupBox5), ds, "DESCRICAO_HISTORICO_ICMS", {114, 172, 296});
    DBText96->setReadOnly(true);
    build::checkBox(OBX_CREATE(CK_DevolucaoSaida_e111, DBCheckBox, GroupBox5, "Gera Registro E111"), ds,
                    "DEVOLUCAO_SAIDA_E111", {16, 198, largura});

    rgpAtividade->onClick = [this] { rgpAtividadeClick(); };
    chkGeraBlocoK->onClick = [this] { chkGeraBlocoKClick(); };
    rdgBlocoKCompleto->onClick = [this] { rdgBlocoKCompletoClick(); };
    CK_DevolucaoSaidaCredito_e110->onClick = [this] { RegraHistoricoDevolucao(false); };
    CK_DevolucaoSaidaDebito_e110->onClick = [this] { RegraHistoricoDevolucao(true); };
    DBEdt_HistoricoDevolucaoSaida->onExit = [this] { DBEdt_HistoricoDevolucaoSaidaExit(); };
    edtEscritorioContabilidade->onExit = [this] { edtEscritorioContabilidadeExit(); };
    b_entidade->onClick = [this] { b_entidadeClick(); };
    BTN_Informacao->onClick = [this] {
        showModalAndFree(Form::create<TF_ApuracaoIcmsIPIDetalheBlocoK>(this));
    };
    SpB_HistoricoDevolucaoSaida->onClick = [this] { SpB_HistoricoDevolucaoSaidaClick(); };
    edtEscritorioContabilidade->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) b_entidade->click();
    };
    DBEdt_HistoricoDevolucaoSaida->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) SpB_HistoricoDevolucaoSaida->click();
    };
}

void TF_ApuracaoIcmsIPIDetalhe::CriaAbasDebitosCreditos() {
    OBX_CREATE(pgDebitos, PageControl, TabSheet2);
    pgDebitos->setAlign(Align::Client);
    OBX_CREATE(TabNotasSaidas, TabSheet, pgDebitos, "Notas Saídas");
    OBX_CREATE(TabResumoSaidas, TabSheet, pgDebitos, "Resumo");
    OBX_CREATE(TabPortariaCATSaidas, TabSheet, pgDebitos, "Portaria CAT 66/2018");
    OBX_CREATE(PageControlEntradas, PageControl, TabSheet3);
    PageControlEntradas->setAlign(Align::Client);
    OBX_CREATE(TabNotasEntradas, TabSheet, PageControlEntradas, "Notas Entradas");
    OBX_CREATE(TabResumoEntradas, TabSheet, PageControlEntradas, "Resumo");
    OBX_CREATE(TabPortariaCATEntradas, TabSheet, PageControlEntradas, "Portaria CAT 66/2018");

    OBX_CREATE(SpeedButton2, SpeedButton, TabResumoSaidas);
    OBX_CREATE(cxGrid3, DBGrid, TabResumoSaidas);
    OBX_CREATE(SpeedButton1, SpeedButton, TabResumoSaidas);
    OBX_CREATE(cxGrid2, DBGrid, TabResumoSaidas);
    totais(TabResumoSaidas, SpeedButton2, cxGrid3, DsUFSaida, SpeedButton1, cxGrid2, DsCFOPSaida);
    OBX_CREATE(SpeedButton7, SpeedButton, TabResumoEntradas);
    OBX_CREATE(cxGrid5, DBGrid, TabResumoEntradas);
    OBX_CREATE(SpeedButton8, SpeedButton, TabResumoEntradas);
    OBX_CREATE(cxGrid6, DBGrid, TabResumoEntradas);
    totais(TabResumoEntradas, SpeedButton7, cxGrid5, DsUFEntrada, SpeedButton8, cxGrid6, DsCFOPEntrada);

    OBX_CREATE(Lbl_DebitoProcessamentoCAT, Label, TabPortariaCATSaidas, "");
    OBX_CREATE(SpeedButton15, SpeedButton, TabPortariaCATSaidas);
    OBX_CREATE(Grd_DebitoPortariaCAT, DBGrid, TabPortariaCATSaidas);
    OBX_CREATE(SpeedButton9, SpeedButton, TabPortariaCATSaidas);
    OBX_CREATE(Grd_DebitoPortariaC197D197, DBGrid, TabPortariaCATSaidas);
    portariaCat(Lbl_DebitoProcessamentoCAT, SpeedButton15, Grd_DebitoPortariaCAT, DsDebitoPortariaCAT,
                SpeedButton9, Grd_DebitoPortariaC197D197, DsDebitoPortariaC197D197, true);
    OBX_CREATE(Lbl_CreditoProcessamentoCAT, Label, TabPortariaCATEntradas, "");
    OBX_CREATE(SpeedButton11, SpeedButton, TabPortariaCATEntradas);
    OBX_CREATE(Grd_CreditoPortariaCAT, DBGrid, TabPortariaCATEntradas);
    OBX_CREATE(SpeedButton13, SpeedButton, TabPortariaCATEntradas);
    OBX_CREATE(Grd_CreditoPortariaC197D197, DBGrid, TabPortariaCATEntradas);
    portariaCat(Lbl_CreditoProcessamentoCAT, SpeedButton11, Grd_CreditoPortariaCAT, DsCreditoPortariaCAT,
                SpeedButton13, Grd_CreditoPortariaC197D197, DsCreditoPortariaC197D197, false);

    pgDebitos->onChange = [this] {
        if (pgDebitos->activePage() == TabPortariaCATSaidas) AbrePortariaCAT66("S");
    };
    PageControlEntradas->onChange = [this] {
        if (PageControlEntradas->activePage() == TabPortariaCATEntradas) AbrePortariaCAT66("E");
    };
}

void TF_ApuracaoIcmsIPIDetalhe::CriaBotoesApuracaoParcial() {
    // The buttons of the partial assessments; their list and rules are f_apuracao_parcial_lista.cpp's.
    OBX_CREATE(B_IncluiApuracaoParcial, SpeedButton, TabApuracaoParcial, "&Adiciona")
        ->setBounds(4, 4, 80, 24);
    OBX_CREATE(B_ModificaApuracaoParcial, SpeedButton, TabApuracaoParcial, "&Modifica")
        ->setBounds(88, 4, 80, 24);
    OBX_CREATE(B_ExcluiApuracaoParcial, SpeedButton, TabApuracaoParcial, "&Exclui")
        ->setBounds(172, 4, 80, 24);
}

void TF_ApuracaoIcmsIPIDetalhe::CriaAbaFechamento(DataSource* ds) {
    // The tab scrolls its content: each group keeps its own space and its real height.
    QWidget* aba = TabSheet4;
    sbxFechamento = new QScrollArea(aba);
    sbxFechamento->setObjectName("sbxFechamento");
    sbxFechamento->setFrameShape(QFrame::NoFrame);
    sbxFechamento->setWidgetResizable(false);
    OBX_CREATE(pnlFechamento, Panel, aba);
    sbxFechamento->setWidget(pnlFechamento);
    QWidget* fch = pnlFechamento;

    OBX_CREATE(btnApurar, SpeedButton, fch, "&Apurar")->setBounds(4, 4, 80, 24);
    OBX_CREATE(btnImprimirApuracao, SpeedButton, fch, "&Imprimir")->setBounds(88, 4, 80, 24);
    OBX_CREATE(pnlPeriodoInconsistencia, Panel, fch);
    pnlPeriodoInconsistencia->setCaption("Periodo com Inconsistências");
    pnlPeriodoInconsistencia->setBounds(172, 4, 180, 24);
    pnlPeriodoInconsistencia->setVisible(false);
    OBX_CREATE(btnVisualizarDocInconsistencias, SpeedButton, fch, "...");
    btnVisualizarDocInconsistencias->setHint("Clique para Visualizar os Documentos Inconsistentes");
    btnVisualizarDocInconsistencias->setBounds(356, 4, 24, 24);
    btnVisualizarDocInconsistencias->setVisible(false);
    // The last calculation: its date and time, then who ran it.
    const int larguraUltima = larguraTitulos(fch, {"Última apuração"});
    build::label(fch, "lblUltimaApuracao", "Última apuração", {4, 36, larguraUltima});
    build::bound<DBEdit>(fch, "DBTextDataApuracao", ds, "DATA_APURACAO", {8 + larguraUltima, 32, 130})
        ->setReadOnly(true);
    build::bound<DBEdit>(fch, "DBTextUsuarioApuracao", ds, "USUARIO_APURACAO",
                         {8 + larguraUltima + 134, 32, 376 - larguraUltima - 134})
        ->setReadOnly(true);
    auto* gbFechamento = build::group(fch, "GroupBoxFechamento", "Fechamento", {4, 58, 376, 70});
    const int larguraRotulo = larguraTitulos(gbFechamento, {"Usuário", "Data"});
    build::label(gbFechamento, "lblUsuarioFechamento", "Usuário", {8, 22, larguraRotulo});
    build::bound<DBEdit>(gbFechamento, "DBTextUsuarioFechamento", ds, "USUARIO_FECHAMENTO",
                         {8 + larguraRotulo, 18, 140})
        ->setReadOnly(true);
    build::label(gbFechamento, "lblDataFechamento", "Data", {8, 46, larguraRotulo});
    build::bound<DBEdit>(gbFechamento, "DBTextDataFechamento", ds, "DATA_FECHAMENTO",
                         {8 + larguraRotulo, 42, 140})
        ->setReadOnly(true);
    OBX_CREATE(btnReabrir, Button, gbFechamento, "Fechar")->setBounds(8 + larguraRotulo + 150, 40, 86, 24);

    // The own-operations ICMS and the IPI side by side, each figure with its "Detalhes" label
    // where it has adjustment lines.
    OBX_CREATE(Panel12, Panel, fch);
    auto* gbResultado = build::group(Panel12, "GroupBoxResultado", "Resultado da Apuração", {0, 0, 600, 400});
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
        {"Saldo Credor a Transportar para o Período Seguinte", "SALDOCR_TRANS_SEGUINTE_ICMS",
         "SALDOCR_TRANS_SEGUINTE_IPI"},
        {"Valores recolhidos ou a recolher extra-apuração", "DEBITOS_EXTRA_APURACAO", nullptr},
    };
    const int largura = larguraRotulosResumo(gbResultado);
    const int xIcms = 8 + largura, xIpi = xIcms + kLarguraValor + kLarguraDetalhes;
    build::label(gbResultado, "lblIcms", "ICMS", {xIcms, 16, kLarguraValor});
    build::label(gbResultado, "lblIpi", "IPI", {xIpi, 16, kLarguraValor});
    int y = 32;
    for (const auto& l : linhas) {
        build::label(gbResultado, std::string("lbl") + l.icms, l.titulo, {8, y + 3, largura});
        build::bound<DBEdit>(gbResultado, std::string("edt") + l.icms, DsResumo, l.icms,
                             {xIcms, y, kLarguraValor})
            ->setReadOnly(true);
        if (l.ipi)
            build::bound<DBEdit>(gbResultado, std::string("edt") + l.ipi, DsResumo, l.ipi,
                                 {xIpi, y, kLarguraValor})
                ->setReadOnly(true);
        y += kAlturaLinha;
    }
    const int larguraGrupo = xIpi + kLarguraValor + kLarguraDetalhes + 8;
    build::label(gbResultado, "lblCodigoObrigacao", "Código Obrigação", {8, y + 3, largura});
    build::bind(OBX_CREATE(rcbCodigoObrigacaoIcms, DBLookupComboBox, gbResultado), ds,
                "ID_TABELA_OBRIGACAO_ICMS", {xIcms, y, larguraGrupo - xIcms - 8});
    rcbCodigoObrigacaoIcms->setListSource(DsTabelaObrigacaoIcms);
    rcbCodigoObrigacaoIcms->setFields("ID_TABELA_OBRIGACAO_ICMS", "DESCRICAO_OBRIGACAO");
    y += kAlturaLinha;
    build::label(gbResultado, "lblCodigoReceita", "Código Receita", {8, y + 3, largura});
    build::bind(OBX_CREATE(dbeCodigoReceita, DBEdit, gbResultado), ds, "CODIGO_RECEITA_EFD",
                {xIcms, y, kLarguraValor});
    y += kAlturaLinha;
    build::label(gbResultado, "lblDataVencimento", "Data Vencimento", {8, y + 3, largura});
    build::bind(OBX_CREATE(ddeDataVencimentoIcms, DBDateEdit, gbResultado), ds, "DATA_VENCIMENTO_RECOLHER",
                {xIcms, y, kLarguraValor});
    y += kAlturaLinha;
    gbResultado->resize(larguraGrupo, y + 8);
    Panel12->resize(larguraGrupo, y + 8);

    // ICMS ST, DIFAL and FCP: the states at the left, the chosen state's panel beside them with
    // its figures, its "Detalhes" labels and its payment; the funds in the same way.
    OBX_CREATE(cxPageControl1, PageControl, fch);
    OBX_CREATE(TabICMSST, TabSheet, cxPageControl1, "ICMS ST");
    OBX_CREATE(TabDIFAL, TabSheet, cxPageControl1, "DIFAL");
    OBX_CREATE(TabFCP, TabSheet, cxPageControl1, "FCP");
    OBX_CREATE(TabFUNDERSUL, TabSheet, cxPageControl1, "FUNDERSUL");
    OBX_CREATE(TabFUNDEINFRA, TabSheet, cxPageControl1, "FUNDEINFRA");
    OBX_CREATE(Panel23, Panel, TabICMSST)->setAlign(Align::Client);
    OBX_CREATE(Panel179, Panel, TabDIFAL)->setAlign(Align::Client);
    OBX_CREATE(pnlFCP, Panel, TabFCP)->setAlign(Align::Client);
    OBX_CREATE(Panel263, Panel, TabFUNDERSUL)->setAlign(Align::Client);

    // Each summary's tab: the panel of its current row's figures and payment, with its list.
    int alturaPainel = 0;
    const auto resumo = [&](QWidget* pai, Panel* painel, DBGrid*& lista, const char* nomeLista,
                            DataSource* fonte, const char* nome, const char* sufixo,
                            std::initializer_list<std::pair<QWidget*, const char*>> pagamento) {
        lista = build::grid(pai, nomeLista, fonte);
        if (*sufixo) {
            colunasEstado(lista, sufixo);
        } else {
            lista->addColumn(std::string(nomeLista) + "VALOR", "Imposto a Recolher", "VALOR", 110)
                ->setDisplayFormat("#,0.00");
            lista->addColumn(std::string(nomeLista) + "DATA_VENCIMENTO", "Data Vencimento", "DATA_VENCIMENTO",
                             110);
        }
        painel->setBevel(Bevel3D::None);
        alturaPainel = std::max(alturaPainel, painelResumo(painel, fonte, nome, sufixo, pagamento));
        listaEPainel(pai, lista, painel);
        build::onResize(pai, [this] { AlinhaResumos(); });
    };
    auto* linhasST = build::make<Panel>(Panel23, "pnlLinhasST");
    OBX_CREATE(rcbCodigoObrigacaoSt, DBComboBox, linhasST);
    OBX_CREATE(dbeCodigoReceitaSt, DBEdit, linhasST);
    OBX_CREATE(ddeDataVencimentoST, DBDateEdit, linhasST);
    resumo(Panel23, linhasST, dcgICMSST, "dcgICMSST", DsResumoIcmsST, "ST", "ICMS",
           {{rcbCodigoObrigacaoSt, "Código Obrigação"},
            {dbeCodigoReceitaSt, "Código Receita"},
            {ddeDataVencimentoST, "Data Vencimento"}});
    auto* linhasDIFAL = build::make<Panel>(Panel179, "pnlLinhasDIFAL");
    OBX_CREATE(cmbCodigoObrigadoDIFAL, DBComboBox, linhasDIFAL);
    OBX_CREATE(edtCodigoReceitaDIFAL, DBEdit, linhasDIFAL);
    OBX_CREATE(edtDataVencimentoDIFAL, DBDateEdit, linhasDIFAL);
    resumo(Panel179, linhasDIFAL, DBCtrlGrid1, "DBCtrlGrid1", DsResumoDIFAL, "DIFAL", "DIFAL",
           {{cmbCodigoObrigadoDIFAL, "Código Obrigação"},
            {edtCodigoReceitaDIFAL, "Código Receita"},
            {edtDataVencimentoDIFAL, "Data Vencimento"}});
    auto* linhasFCP = build::make<Panel>(pnlFCP, "pnlLinhasFCP");
    OBX_CREATE(cmbCodigoObrigadoFCP, DBComboBox, linhasFCP);
    OBX_CREATE(edtCodigoReceitaFCP, DBEdit, linhasFCP);
    OBX_CREATE(edtDataVencimentoFCP, DBDateEdit, linhasFCP);
    resumo(pnlFCP, linhasFCP, grdFCP, "grdFCP", DsResumoFCP, "FCP", "DIFAL",
           {{cmbCodigoObrigadoFCP, "Código Obrigação"},
            {edtCodigoReceitaFCP, "Código Receita"},
            {edtDataVencimentoFCP, "Data Vencimento"}});
    // FUNDERSUL: the parameters' obligation and revenue code, shown only; the line's due date.
    auto* linhasFundersul = build::make<Panel>(Panel263, "pnlLinhasFUNDERSUL");
    OBX_CREATE(RxDBComboBox1, DBComboBox, linhasFundersul);
    OBX_CREATE(DBEdit1, DBEdit, linhasFundersul);
    OBX_CREATE(DBDateEdit1, DBDateEdit, linhasFundersul);
    resumo(
        Panel263, linhasFundersul, DBCtrlGrid2, "DBCtrlGrid2", DsResumoFundersul, "FUNDERSUL", "",
        {{RxDBComboBox1, "Código Obrigação"}, {DBEdit1, "Código Receita"}, {DBDateEdit1, "Data Vencimento"}});
    auto* linhasFundeinfra = build::make<Panel>(TabFUNDEINFRA, "pnlLinhasFUNDEINFRA");
    OBX_CREATE(DBDateEditFundeinfra, DBDateEdit, linhasFundeinfra);
    resumo(TabFUNDEINFRA, linhasFundeinfra, grdFundeinfra, "grdFundeinfra", DsResumoFundeinfra, "FUNDEINFRA",
           "", {{DBDateEditFundeinfra, "Data Vencimento"}});
    for (auto [combo, fonte] :
         {std::pair{rcbCodigoObrigacaoSt, DsResumoIcmsST}, std::pair{cmbCodigoObrigadoDIFAL, DsResumoDIFAL},
          std::pair{cmbCodigoObrigadoFCP, DsResumoFCP}, std::pair{RxDBComboBox1, DsResumoFundersul}}) {
        combo->setDataSource(fonte);
        combo->setDataField("ID_TABELA_OBRIGACAO_ICMS");
    }
    for (auto [edit, fonte] :
         {std::pair{dbeCodigoReceitaSt, DsResumoIcmsST}, std::pair{edtCodigoReceitaDIFAL, DsResumoDIFAL},
          std::pair{edtCodigoReceitaFCP, DsResumoFCP}, std::pair{DBEdit1, DsResumoFundersul}}) {
        edit->setDataSource(fonte);
        edit->setDataField("CODIGO_RECEITA_EFD");
    }
    for (auto [vencimento, fonte, campo] :
         {std::tuple{ddeDataVencimentoST, DsResumoIcmsST, "DATA_VENCIMENTO_RECOLHER"},
          std::tuple{edtDataVencimentoDIFAL, DsResumoDIFAL, "DATA_VENCIMENTO_RECOLHER"},
          std::tuple{edtDataVencimentoFCP, DsResumoFCP, "DATA_VENCIMENTO_RECOLHER"},
          std::tuple{DBDateEdit1, DsResumoFundersul, "DATA_VENCIMENTO"},
          std::tuple{DBDateEditFundeinfra, DsResumoFundeinfra, "DATA_VENCIMENTO"}}) {
        vencimento->setDataSource(fonte);
        vencimento->setDataField(campo);
    }
    // The list shows a state's obligation by its code as soon as it is chosen: "(002) - ...".
    for (auto [combo, fonte] :
         {std::pair{rcbCodigoObrigacaoSt, DsResumoIcmsST}, std::pair{cmbCodigoObrigadoDIFAL, DsResumoDIFAL},
          std::pair{cmbCodigoObrigadoFCP, DsResumoFCP}}) {
        combo->onChange = [combo = combo, fonte = fonte] {
            Query* q = fonte->dataSet();
            if (!q || !q->editing()) return;
            const std::string t = combo->text();
            const auto fim = t.find(')');
            q->fieldByName("CODIGO_OBRIGACAO")
                .setValue(t.size() > 1 && t[0] == '(' && fim != std::string::npos
                              ? platform::Variant(t.substr(1, fim - 1))
                              : platform::Variant());
        };
    }
    RxDBComboBox1->setEnabled(false);
    DBEdit1->setReadOnly(true);
    DBEdit1->setEnabled(false);
    cxPageControl1->resize(700, alturaPainel + 32);
    alturaResumos = alturaPainel;

    build::onResize(aba, [this] { ArrumaAbaFechamento(); });
    cxPageControl1->installEventFilter(
        new AoMostrarOuEsconder(cxPageControl1, [this] { ArrumaAbaFechamento(); }));
    // A control that takes the focus (typing, the Tab key) is scrolled into sight.
    QObject::connect(qApp, &QApplication::focusChanged, sbxFechamento, [this](QWidget*, QWidget* agora) {
        if (agora && pnlFechamento->isAncestorOf(agora)) sbxFechamento->ensureWidgetVisible(agora, 8, 8);
    });
    // So is the summaries' page control when one of its tabs is chosen on the shown tab (not
    // when entering "Fechamento" picks the first, which leaves the tab at its top).
    cxPageControl1->onChange = [this] {
        AlinhaResumos();
        if (!abrindoFechamento && cxPageControl1->isVisible())
            sbxFechamento->ensureWidgetVisible(cxPageControl1, 0, 0);
    };

    DBDateEdit1->onExit = [this] { DBDateEdit1Exit(); };
    DBDateEditFundeinfra->onExit = [this] { DBDateEditFundeinfraExit(); };
    TabSheet4->onShow = [this] { TabSheet4Show(); };
    btnApurar->onClick = [this] { ConferindoPeriodo([this] { btnApurarClick(); }); };
    // Enabled by the period's state once a row is shown (CarregaTela).
    for (QWidget* w : std::initializer_list<QWidget*>{btnApurar, btnImprimirApuracao, btnReabrir})
        w->setEnabled(false);
}

void TF_ApuracaoIcmsIPIDetalhe::ArrumaAbaFechamento() {
    if (!sbxFechamento) return;
    QWidget* aba = TabSheet4;
    sbxFechamento->setGeometry(aba->rect());
    // Top: the calculation, closing and its stamps at the left, the files beside them.
    const int topo = 4;
    int baixo = 128;
    if (GroupBoxArquivos) {
        baixo = std::max(baixo, topo + GroupBoxArquivos->height());
    }
    // Below: the result, and beside it the summaries of ICMS ST, DIFAL, FCP and the funds, their
    // figures on the result's rows, so that a month's states show with it without scrolling.
    Panel12->move(4, baixo + 6);
    const bool resumos = !cxPageControl1->isHidden();
    const int xResumos = Panel12->geometry().right() + 7;
    int larguraResumos = 0;
    for (DBGrid* lista : {dcgICMSST, DBCtrlGrid1, grdFCP, DBCtrlGrid2, grdFundeinfra})
        larguraResumos = std::max(larguraResumos, kEsquerdaLista + larguraLista(lista) + 16);
    const int altura = Panel12->geometry().bottom() + 1 + 6;
    const int barra = altura > aba->height() ? sbxFechamento->verticalScrollBar()->sizeHint().width() : 0;
    const int minima =
        std::max(resumos ? xResumos + larguraResumos + 4 : Panel12->width() + 8, 380 + 8 + 360 + 4);
    const int largura = std::max(minima, aba->width() - barra);
    pnlFechamento->resize(largura, altura);
    if (GroupBoxArquivos) {
        GroupBoxArquivos->setGeometry(388, topo, largura - 388 - 4, GroupBoxArquivos->height());
        if (PgcArquivos)
            PgcArquivos->setGeometry(4, 16, GroupBoxArquivos->width() - 8, GroupBoxArquivos->height() - 20);
    }
    cxPageControl1->setGeometry(xResumos, Panel12->y(), largura - xResumos - 4, Panel12->height());
    AlinhaResumos();
}

// Each summary's figures on the rows of the result's captions (the shown page gives where the
// pages of the summaries start).
void TF_ApuracaoIcmsIPIDetalhe::AlinhaResumos() {
    if (!pnlFechamento || !Panel12 || !cxPageControl1) return;
    auto* primeira = Panel12->findChild<QWidget*>("edtVALOR_IMPOSTO_ICMS_DEBITO");
    TabSheet* pagina = cxPageControl1->activePage();
    if (!primeira || !pagina) return;
    const int alvo = primeira->mapTo(pnlFechamento, QPoint(0, 0)).y();
    const int y = std::max(0, alvo - pagina->mapTo(pnlFechamento, QPoint(0, 0)).y());
    for (const char* nome :
         {"pnlLinhasST", "pnlLinhasDIFAL", "pnlLinhasFCP", "pnlLinhasFUNDERSUL", "pnlLinhasFUNDEINFRA"})
        if (auto* painel = cxPageControl1->findChild<QWidget*>(nome)) painel->move(0, y);
}
