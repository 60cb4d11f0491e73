// The layout of the fiscal-book parameter editor, one function per tab.
#include "taxbooks/f_parametrolivros.h"
#include "taxbooks/f_parametrolivrosdetalhe.h"
#include "taxbooks/livros_comum.h"

using namespace platform::ui;
namespace b = platform::ui::build;

namespace {

SpeedButton* botao(QWidget* pai, std::string_view nome, std::string_view caption, std::string_view hint,
                   const b::Rect& r) {
    auto* s = new SpeedButton(pai, nome, caption);
    s->setHint(hint);
    b::place(s, r, 24);
    return s;
}

DBGrid* grade(QWidget* pai, std::string_view nome, DataSource* ds, const b::Rect& r) {
    auto* g = b::grid(pai, nome, ds);
    g->setReadOnly(true);
    g->setFitColumnsToWidth(true);
    b::place(g, r, 160);
    return g;
}

// The notice of a tab whose lists write each change at once.
void aviso(QWidget* pai, std::string_view nome, int topo) {
    b::label(pai, nome, "Os itens destas listas são gravados no momento da inclusão ou exclusão.",
             {8, topo, 600});
}

} // namespace

void TF_ParametroLivrosDetalhe::montaJanela() {
    setCaption("Parâmetros Livros Fiscais Detalhe");
    Panel_Empresa = new Panel(this, "Panel_Empresa");
    Panel_Empresa->resize(width(), 36);
    Panel_Empresa->setAlign(Align::Top);
    b::label(Panel_Empresa, "lblEmpresa", "Empresa", {8, 11, 50});
    OBX_CREATE(cmbEmpresa, DBLookupComboBox, Panel_Empresa);
    b::bind(cmbEmpresa, DS, "CODIGO_EMPRESA", {64, 7, 560});
    cmbEmpresa->setListSource(DS_Empresa);
    cmbEmpresa->setFields("CODIGO_EMPRESA", "DESCRICAO");

    OBX_CREATE(PageControl1, PageControl, this);
    PageControl1->setAlign(Align::Client);
    TabLivrosEntradas = new TabSheet(PageControl1, "TabLivrosEntradas", "Livros Entradas");
    TabLivrosSaidas = new TabSheet(PageControl1, "TabLivrosSaidas", "Livros Saídas");
    TabEFD = new TabSheet(PageControl1, "TabEFD", "EFD");
    TabApuracao = new TabSheet(PageControl1, "TabApuracao", "Apuração ICMS e IPI");
    TabNotasTecnicas = new TabSheet(PageControl1, "TabNotasTecnicas", "Notas Técnicas");
    TabImportacaoXML = new TabSheet(PageControl1, "TabImportacaoXML", "Importação XML");
    montaLivros();
    montaEFD();
    OBX_CREATE(PageControlApuracao, PageControl, TabApuracao);
    PageControlApuracao->setAlign(Align::Client);
    TabGeral = new TabSheet(PageControlApuracao, "TabGeral", "Geral");
    TabDIEF = new TabSheet(PageControlApuracao, "TabDIEF", "DIEF");
    TabEstornos = new TabSheet(PageControlApuracao, "TabEstornos", "Estornos");
    montaGeral();
    montaDIEF();
    montaEstornos();
    montaNotasTecnicas();
    montaImportacaoXML();
    FirstTabField = cmbEmpresa;
    setClientSize(900, 700);
}

void TF_ParametroLivrosDetalhe::montaLivros() {
    chkAbreviacaoEntrada =
        b::checkBox(TabLivrosEntradas, "chkAbreviacaoEntrada", "Inserir Abreviação nos Livros", DS,
                    "ABREVIACAO_ENTRADA", {16, 16, 300});
    chkExibirIpiObservacoes =
        b::checkBox(TabLivrosEntradas, "chkExibirIpiObservacoes", "Exibir Detalhes IPI nas Observações", DS,
                    "EXIBIR_IPI_OBSERVACOES", {16, 40, 300});
    chkAbreviacaoSaida = b::checkBox(TabLivrosSaidas, "chkAbreviacaoSaida", "Inserir Abreviação nos Livros ",
                                     DS, "ABREVIACAO_SAIDA", {16, 16, 300});
}

void TF_ParametroLivrosDetalhe::montaDipam(ListaDipam& l, QWidget* pai, const char* sufixo,
                                           const char* titulo, int topo) {
    const std::string s(sufixo);
    l.grupo = b::group(pai, "grpCategoria" + s, titulo, {8, topo, 860, 250});
    l.grupo->setHint(
        "O Código IPM (Indice de Participação dos Municipios) utilizado SPED Fiscal no Registro 1400 "
        "apenas para as Federações que possuirem a tabela informada na SEFAZ.");
    l.inclui =
        botao(l.grupo, "B_IncluiCategoria" + s, "Incluir", "Inclui Item na Ordem de Compra", {8, 20, 80});
    l.exclui =
        botao(l.grupo, "B_ExcluiCategoria" + s, "Excluir", "Exclui Item da Ordem de Compra", {92, 20, 80});
    l.categoria = botao(l.grupo, "B_PesquisaCategoria" + s, "Categoria...", "Pesquisa a categoria (F3)",
                        {176, 20, 100});
    l.grid = b::grid(l.grupo, "grdCategoria" + s, l.ds);
    b::place(l.grid, {8, 48, 844, 190});
    l.grid->setFitColumnsToWidth(true);
    l.grid->addColumn("grdCategoria" + s + "Codigo", "Código", l.campo(), 90)->setReadOnly(true);
    l.grid->addColumn("grdCategoria" + s + "Descricao", "Descrição", "DESCRICAO", 400)->setReadOnly(true);
    l.grid->addColumn("grdCategoria" + s + "CodigoIpm", "Código IPM", "CODIGO_IPM", 120);
    l.grid->setReadOnly(true);
}

void TF_ParametroLivrosDetalhe::montaEFD() {
    montaDipam(CategoriaSaida, TabEFD, "Saida", "Registro 1400 - Categorias de Saída", 8);
    montaDipam(CategoriaEntrada, TabEFD, "Entrada", "Registro 1400 - Categorias de Entrada", 266);
    aviso(TabEFD, "lblAvisoEFD", 522);
}

void TF_ParametroLivrosDetalhe::montaGeral() {
    auto* feef = b::group(TabGeral, "grpFEEF", "FEEF", {8, 8, 860, 150});
    chkCalculaFEEF = b::checkBox(feef, "chkCalculaFEEF", "Calcula FEEF", DS, "CALCULA_FEEF", {12, 20, 200});
    b::label(feef, "lblAliquotaFEEF", "Alíquota", {12, 48, 116});
    edtPercentualFEEF = b::bound<DBEdit>(feef, "edtPercentualFEEF", DS, "PERCENTUAL_FEEF", {132, 44, 80});
    b::label(feef, "lblPercentualFEEF", "%", {216, 48, 20});
    b::label(feef, "lblCompetenciaFEEF", "Competência Inicial", {262, 48, 130});
    dtpCompetenciaInicioFEEF =
        b::bound<DBDateEdit>(feef, "dtpCompetenciaInicioFEEF", DS, "COMPETENCIA_INICIO_FEEF", {396, 44, 100});
    b::label(feef, "lblHistoricoICMS", "Histórico ICMS", {12, 80, 116});
    edtHistoricoICMS = new taxbooks::EditCodigo(feef, "edtHistoricoICMS", DS, "ID_HISTORICO_ICMS",
                                                "O Histórico ICMS deve ser um número. Por favor, verifique!");
    b::place(edtHistoricoICMS, {132, 76, 80});
    B_HistoricoICMS = botao(feef, "B_HistoricoICMS", "...", "Pesquisa o histórico (F3)", {216, 75, 24});
    edtDescricaoHistoricoICMS =
        b::bound<DBEdit>(feef, "edtDescricaoHistoricoICMS", DS, "DescricaoHistoricoICMS", {244, 76, 420});
    edtDescricaoHistoricoICMS->setReadOnly(true);
    edtDescricaoHistoricoICMS->setTabStop(false);
    b::label(feef, "lblObrigacaoFEEF", "Código Obrigação", {12, 112, 116});
    OBX_CREATE(cmbObrigacaoFEEF, DBLookupComboBox, feef);
    b::bind(cmbObrigacaoFEEF, DS, "ID_TABELA_OBRIGACAO_FEEF", {132, 108, 342});
    b::label(feef, "lblReceitaFEEF", "Código Receita", {488, 112, 100});
    edtReceitaFEEF = b::bound<DBEdit>(feef, "edtReceitaFEEF", DS, "CODIGO_RECEITA_FEEF", {592, 108, 100});

    const auto fundo = [&](const char* nome, const char* titulo, int topo, DBLookupComboBox*& obrigacao,
                           DBEdit*& receita, const char* campoObrigacao, const char* campoReceita) {
        auto* g = b::group(TabGeral, std::string("grp") + nome, titulo, {8, topo, 860, 56});
        b::label(g, std::string("lblObrigacao") + nome, "Código Obrigação", {12, 26, 116});
        obrigacao = b::make<DBLookupComboBox>(g, std::string("cmbObrigacao") + nome);
        b::bind(obrigacao, DS, campoObrigacao, {132, 22, 342});
        b::label(g, std::string("lblReceita") + nome, "Código Receita", {488, 26, 100});
        receita = b::bound<DBEdit>(g, std::string("edtReceita") + nome, DS, campoReceita, {592, 22, 100});
    };
    fundo("Fundersul", "Fundersul ", 166, cmbObrigacaoFundersul, edtReceitaFundersul,
          "ID_TABELA_OBRIGACAO_FUNDERSUL", "CODIGO_RECEITA_FUNDERSUL");
    fundo("Difal", "DIFAL ", 230, cmbObrigacaoDifal, edtReceitaDifal, "ID_TABELA_OBRIGACAO_DIFAL",
          "CODIGO_RECEITA_DIFAL");
    for (auto* c : {cmbObrigacaoFEEF, cmbObrigacaoFundersul, cmbObrigacaoDifal}) {
        c->setListSource(DS_tabela_obrigacao_icms);
        c->setFields("ID_TABELA_OBRIGACAO_ICMS", "Descrição");
    }
}

void TF_ParametroLivrosDetalhe::montaDIEF() {
    OBX_CREATE(PageControlDIEF, PageControl, TabDIEF);
    PageControlDIEF->setAlign(Align::Client);
    TabDespesas = new TabSheet(PageControlDIEF, "TabDespesas", "Despesas");
    TabEstoque = new TabSheet(PageControlDIEF, "TabEstoque", "Estoque");
    B_IncluiDespesa = botao(TabDespesas, "B_IncluiDespesa", "Incluir", "Inclui Item em Despesas", {8, 8, 80});
    B_AlteraDespesa =
        botao(TabDespesas, "B_AlteraDespesa", "Alterar", "Altera Item de Despesas", {92, 8, 80});
    B_ExcluiDespesa =
        botao(TabDespesas, "B_ExcluiDespesa", "Excluir", "Exclui Item de Despesas", {176, 8, 80});
    grdDespesasDIEF = grade(TabDespesas, "grdDespesasDIEF", DS_DespesasDIEF, {8, 40, 850, 420});
    grdDespesasDIEF->addColumn("grdDespesasDIEFID", "ID", "CODIGO_DESPESA_DIEF", 80);
    grdDespesasDIEF->addColumn("grdDespesasDIEFDespesa", "Despesa", "DESC_DESPESA", 600);
    B_IncluiEstoque = botao(TabEstoque, "B_IncluiEstoque", "Incluir", "Incluir Item em Estoque", {8, 8, 80});
    B_AlteraEstoque = botao(TabEstoque, "B_AlteraEstoque", "Alterar", "Alterar Item do Estoque", {92, 8, 80});
    B_ExcluiEstoque =
        botao(TabEstoque, "B_ExcluiEstoque", "Excluir", "Excluir Item do Estoque", {176, 8, 80});
    grdEstoqueDIEF = grade(TabEstoque, "grdEstoqueDIEF", DS_EstoqueDIEF, {8, 40, 850, 420});
    grdEstoqueDIEF->addColumn("grdEstoqueDIEFID", "ID", "CODIGO_ESTOQUE_DIEF", 80);
    grdEstoqueDIEF->addColumn("grdEstoqueDIEFEstoque", "Estoque", "DESC_ESTOQUE", 600);
}

void TF_ParametroLivrosDetalhe::montaAbaEstorno(AbaEstorno& a, bool beneficiadas) {
    const std::string s = beneficiadas ? "SaidasBeneficiadas" : "ConsumoProprio";
    a.aba = new TabSheet(PageControlEstornos, "TabEstorno" + s,
                         beneficiadas ? "Estorno de Créditos Proporcional as Saídas Beneficiadas"
                                      : "Estorno Consumo Próprio");
    a.gera = b::checkBox(a.aba, "chkGeraEstorno" + s,
                         beneficiadas ? "Gera Estorno de Créditos Proporcional as Saídas Beneficiadas"
                                      : "Gera Estorno Consumo Próprio",
                         DS, beneficiadas ? "GERA_EST_SAIDAS_BENEFICIADAS" : "GERA_ESTORNO_CONSUMO_PROPRIO",
                         {8, 8, 420});
    b::label(a.aba, "lblCodigoAjuste" + s, "Código Ajuste Apuração ICMS", {8, 36, 170});
    a.codigoAjuste = b::bound<DBEdit>(
        a.aba, "edtCodigoAjuste" + s, DS,
        beneficiadas ? "COD_AJUSTE_SAIDAS_BENEFICIADAS" : "CODIGO_AJUSTE_CONSUMO_PROPRIO", {180, 32, 110});
    b::label(a.aba, "lblHistorico" + s, "Histórico", {310, 36, 60});
    a.campoHistorico = beneficiadas ? "ID_HIST_SAIDAS_BENEFICIADAS" : "ID_HISTORICO_CONSUMO_PROPRIO";
    a.campoDescricao = beneficiadas ? "HISTORICO_ICMS_SAIDAS" : "HISTORICO_ICMS";
    a.historico = new taxbooks::EditCodigo(a.aba, "edtHistorico" + s, DS, a.campoHistorico,
                                           "O Histórico deve ser um número. Por favor, verifique!");
    b::place(a.historico, {372, 32, 70});
    a.botaoHistorico = botao(a.aba, "B_Historico" + s, "...", "Pesquisa o histórico (F3)", {446, 31, 24});
    a.descricao = b::bound<DBEdit>(a.aba, "edtDescricaoHistorico" + s, DS, a.campoDescricao, {474, 32, 390});
    a.descricao->setReadOnly(true);
    a.descricao->setTabStop(false);
}

void TF_ParametroLivrosDetalhe::montaListaEstorno(ListaEstorno& l, QWidget* pai, const char* nome,
                                                  const char* titulo, b::Rect area) {
    const std::string n(nome);
    auto* g = b::group(pai, "grp" + n, titulo, area);
    l.inclui = botao(g, "B_Inclui" + n, "Incluir", "Incluir", {8, 18, 70});
    l.exclui = botao(g, "B_Exclui" + n, "Excluir", "Excluir", {82, 18, 70});
    if (l.tipo != ListaEstorno::Tipo::Item)
        l.altera = botao(g, "B_Altera" + n, "Alterar", "Alterar", {156, 18, 70});
    l.grid = grade(g, "grd" + n, l.ds, {8, 46, area.width - 16, area.height - 54});
    if (l.tipo == ListaEstorno::Tipo::Item) {
        struct C {
            const char* t;
            const char* f;
            int w;
        };
        for (const C& c :
             {C{"Grupo ICMS", "CODIGO_GRUPO_ICMS", 80}, C{"Descrição", "DESCRICAO", 140},
              C{"Destino", "DESTINO", 50}, C{"Categoria Pedido", "DESCRICAO_CATEGORIA", 120},
              C{"CFOP", "CODIGO_NATUREZA_OPERACAO", 50}, C{"CST", "CODIGO_SITUACAO_TRIBUTARIA", 40},
              C{"Nome", "DESCRICAO_SITUACAO_TRIBUTARIA", 120}, C{"Aliq.", "ALIQUOTA", 50},
              C{"Redução", "REDUCAO", 60}})
            l.grid->addColumn("grd" + n + c.f, c.t, c.f, c.w);
        l.grid->columnByField("ALIQUOTA")->setDisplayFormat(",0.00########");
        l.grid->columnByField("REDUCAO")->setDisplayFormat(",0.0000");
    } else {
        l.grid->addColumn("grd" + n + "Categoria",
                          l.tipo == ListaEstorno::Tipo::CategoriaEntrada ? "Categoria Entrada"
                                                                         : "Categoria Saída",
                          l.campo(), 100);
        l.grid->addColumn("grd" + n + "Descricao", "Descrição", "DESCRICAO", 260);
    }
}

void TF_ParametroLivrosDetalhe::montaEstornos() {
    OBX_CREATE(PageControlEstornos, PageControl, TabEstornos);
    PageControlEstornos->setAlign(Align::Client);
    montaAbaEstorno(EstornoConsumo, false);
    montaAbaEstorno(EstornoBeneficiadas, true);
    // The item lists take the whole width (their nine columns side by side), the two category
    // lists share a row below them.
    QWidget* c = EstornoConsumo.aba;
    montaListaEstorno(Estornos[kConsumoProprio], c, "EstornoConsumoProprio", "Faturamento Consumo Próprio",
                      {8, 60, 858, 150});
    montaListaEstorno(Estornos[kFaturamentoEfetivo], c, "EstornoFaturamentoEfetivo", "Faturamento Efetivo",
                      {8, 214, 858, 150});
    montaListaEstorno(Estornos[kCategoriaEscriturada], c, "EstornoCategoriaEscriturada",
                      "ICMS Insumos - Escriturada", {8, 368, 426, 150});
    montaListaEstorno(Estornos[kCategoriaDevolucao], c, "EstornoCategoriaDevolucao",
                      "ICMS Insumos - Devolução", {440, 368, 426, 150});
    aviso(c, "lblAvisoConsumoProprio", 524);
    QWidget* bn = EstornoBeneficiadas.aba;
    montaListaEstorno(Estornos[kSemRetorno], bn, "EstornoCreditoSemRetorno", "Saídas sem Retorno",
                      {8, 60, 858, 200});
    montaListaEstorno(Estornos[kCreditoEscriturada], bn, "EstornoCreditoEscriturada",
                      "ICMS Insumos - Escriturada", {8, 266, 426, 180});
    montaListaEstorno(Estornos[kCreditoDevolucao], bn, "EstornoCreditoDevolucao", "ICMS Insumos - Devolução",
                      {440, 266, 426, 180});
    aviso(bn, "lblAvisoSaidasBeneficiadas", 452);
}

void TF_ParametroLivrosDetalhe::montaNotasTecnicas() {
    B_IncluiNotaTecnica =
        botao(TabNotasTecnicas, "B_IncluiNotaTecnica", "Incluir", "Inclui uma nota técnica", {8, 8, 80});
    B_AlteraNotaTecnica =
        botao(TabNotasTecnicas, "B_AlteraNotaTecnica", "Alterar", "Altera a nota técnica", {92, 8, 80});
    B_ExcluiNotaTecnica =
        botao(TabNotasTecnicas, "B_ExcluiNotaTecnica", "Excluir", "Exclui a nota técnica", {176, 8, 80});
    grdNotaTecnica = grade(TabNotasTecnicas, "grdNotaTecnica", DS_NotaTecnica, {8, 40, 860, 440});
    struct C {
        const char* t;
        const char* f;
        int w;
    };
    for (const C& c : {C{"Código", "CODIGO", 80}, C{"Nome", "NOME", 260}, C{"Versão", "VERSAO", 70},
                       C{"Modelo Doc", "CODIGO_EFD", 70}, C{"Homologação", "DATA_HOMOLOGACAO", 90},
                       C{"Produção", "DATA_PRODUCAO", 90}})
        grdNotaTecnica->addColumn(std::string("grdNotaTecnica") + c.f, c.t, c.f, c.w);
    grdNotaTecnica->columnByField("VERSAO")->setDisplayFormat("##,###,##0.00");
}

void TF_ParametroLivrosDetalhe::montaImportacaoXML() {
    b::label(TabImportacaoXML, "lblCaminhoBase", "Caminho Base", {8, 20, 90});
    edtCaminhoBase = b::bound<DBEdit>(TabImportacaoXML, "edtCaminhoBase", DS, "CAMINHO_BASE", {100, 16, 560});
    B_SelecionarDiretorio = botao(TabImportacaoXML, "B_SelecionarDiretorio", "Selecionar Diretório",
                                  "Selecionar Diretório", {664, 15, 130});
}
