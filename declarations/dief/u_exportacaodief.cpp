// The DIEF window, its run and the Anexo III editor.
#include "declarations/dief/u_exportacaodief.h"

#include "framework/rotinas.h"

#include <fmt/format.h>

#include "framework/datamodule_library.h"
#include "framework/geradores.h"
#include "framework/janela_geracao.h"
#include "framework/pesquisaglobal5.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;

TF_ExportacaoDIEF* F_ExportacaoDIEF = nullptr;

namespace {

ComboBox* combo(QWidget* pai, const char* nome, const std::vector<std::string>& itens, int x, int y, int w) {
    auto* c = new ComboBox(pai, nome);
    c->setItems(itens);
    c->setItemIndex(-1);
    c->setBounds(x, y, w, 22);
    return c;
}

Label* rotulo(QWidget* pai, const std::string& nome, const char* texto, int x, int y, int w = 200) {
    auto* l = new Label(pai, nome, texto);
    l->setBounds(x, y, w, 16);
    return l;
}

Edit* edita(QWidget* pai, const char* nome, const char* titulo, int x, int y, int w) {
    rotulo(pai, std::string("Lbl_") + nome, titulo, x, y, w);
    auto* e = new Edit(pai, nome);
    e->setBounds(x, y + 16, w, 22);
    return e;
}

void preparaLista(Query& q, const char* nome) {
    q.setName(nome);
    q.setDatabaseName(kDataBase);
    q.setCachedUpdates(true);
    q.sql().setText(diefSql().text("lista"));
}

DBGrid* gradeLista(QWidget* pai, const char* nome, Query& q, QObject* dono) {
    auto* g = new DBGrid(pai, nome);
    g->setDataSource(new DataSource(dono, std::string("DS_") + nome, &q));
    g->addColumn(std::string("Col_Disc_") + nome, "Discriminação", "DISCRIMINACAO", 420);
    g->addColumn(std::string("Col_Valor_") + nome, "Valor", "VALOR", 120)->setDisplayFormat("#,0.00");
    g->setFitColumnsToWidth(true); // the amounts stay in view in the narrower list
    g->setReadOnly(true);
    return g;
}

void preenche(Query& q, const std::vector<std::pair<std::string, double>>& linhas) {
    q.close();
    q.open();
    for (const auto& [d, v] : linhas) {
        q.append();
        q.fieldByName("DISCRIMINACAO").setAsString(d);
        q.fieldByName("VALOR").setValue(Variant(v));
        q.post();
    }
    q.first();
}

// The index of a stored setting among the combo's values.
int indice(const std::vector<int>& valores, const platform::db::Field& f) {
    if (f.isNull()) return -1;
    for (std::size_t i = 0; i < valores.size(); ++i)
        if (valores[i] == f.asInteger()) return static_cast<int>(i);
    return -1;
}

const std::vector<int> kTiposDeclaracao = {1, 2, 3};
const std::vector<int> kTiposTributacao = {0, 1, 2, 3, 4};
const std::vector<int> kFormasTributacao = {1, 2};
const std::vector<int> kTiposContribuinte = {0, 1, 2, 3};

} // namespace

TF_ExportacaoDIEF::TF_ExportacaoDIEF(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                     platform::DateTime dataInicial, platform::DateTime dataFinal,
                                     const std::string& caminhoArquivo, const std::string& versaoDief)
    : TF_Print_Form5(AOwner, "F_ExportacaoDIEF") {
    setCaption("DIEF - Declaração de Informações Econômico Fiscais");
    v_CodigoEmpresa = CodigoEmpresa;
    v_idApuracaoIcms = IdApuracao;
    v_DataInicial = dataInicial;
    v_DataFinal = dataFinal;
    v_caminhoArquivo = caminhoArquivo;
    B_Visualiza->setCaption("&Gerar Arquivo");
    B_Visualiza->setHint("Gerar arquivo DIEF");
    B_Imprime->setVisible(false);

    PnlCabecalho = new Panel(this, "PnlCabecalho");
    PnlCabecalho->setAlign(Align::Top);
    PnlCabecalho->setMinimumHeight(190);
    LblVersao = rotulo(PnlCabecalho, "LblVersao", "", 8, 4, 300);
    LblVersao->setCaption("Versão: " + versaoDief.substr(0, 8));
    rotulo(PnlCabecalho, "LblTipoDeclaracao", "Tipo Declaração", 8, 24);
    cbxTipoDeclaracao = combo(PnlCabecalho, "cbxTipoDeclaracao",
                              {"01 - Normal", "02 - Substutiva", "03 - Baixa"}, 8, 40, 200);
    rotulo(PnlCabecalho, "LblTipoTributacao", "Tipo de Tributação do Imposto", 216, 24);
    cbxTipoTributacao = combo(
        PnlCabecalho, "cbxTipoTributacao",
        {"0 - Imune", "1 - Lucro Presumido", "2 - Simples Nacional", "3 - Lucro Real", "4 - Lucro Arbitrado"},
        216, 40, 200);
    rotulo(PnlCabecalho, "LblFormaTributacao", "Forma de Tributação do Imposto", 424, 24);
    cbxFormaTributacao =
        combo(PnlCabecalho, "cbxFormaTributacao", {"1 - Caixa", "2 - Escrituração Contábil"}, 424, 40, 200);
    rotulo(PnlCabecalho, "LblTipoContribuinte", "Tipo do Contribuinte", 632, 24);
    cbxTipoContribuinte = combo(PnlCabecalho, "cbxTipoContribuinte",
                                {"0 - Contribuinte Norma", "1 - Produtor Rural (Pessoa Jurídica)",
                                 "2 - Prestador de Serv Trib pelo ICMS/Extrator de Minérios/Outros",
                                 "3 - Contribuinte Inscrição Centralizada"},
                                632, 40, 260);
    chkTrocaMunicipio = new CheckBox(PnlCabecalho, "chkTrocaMunicipio", "Troca de Município da Declaração");
    chkTrocaMunicipio->setBounds(8, 68, 260, 20);
    GrpResponsavel = new GroupBox(PnlCabecalho, "GrpResponsavel", "Responsável");
    GrpResponsavel->setBounds(8, 92, 884, 92);
    edtContador = edita(GrpResponsavel, "edtContador", "Contador", 8, 16, 300);
    edtCPF = edita(GrpResponsavel, "edtCPF", "CPF", 316, 16, 140);
    edtCRC = edita(GrpResponsavel, "edtCRC", "CRC", 464, 16, 100);
    edtEmail = edita(GrpResponsavel, "edtEmail", "E-mail", 8, 52, 300);
    edtTelefone = edita(GrpResponsavel, "edtTelefone", "Telefone", 316, 52, 140);
    edtUF = edita(GrpResponsavel, "edtUF", "UF", 464, 52, 40);

    pgcImpostos = new PageControl(this, "pgcImpostos");
    pgcImpostos->setAlign(Align::Client);
    TabApuracao = new TabSheet(pgcImpostos, "TabApuracao", "Apuração do ICMS");
    TabAnoAnterior = new TabSheet(pgcImpostos, "TabAnoAnterior", "Ano Anterior");
    TabAnexoIII = new TabSheet(pgcImpostos, "TabAnexoIII", "Anexo III");

    cbxGeraDados = new CheckBox(TabAnoAnterior, "cbxGeraDados", "Gera Dados do Ano Anterior");
    cbxGeraDados->setBounds(8, 8, 240, 20);
    for (auto* q : {&Q_Estoque, &Q_Despesas})
        q->setDatabaseName(kDataBase);
    Q_Estoque.setName("Q_Estoque");
    Q_Estoque.sql().setText(diefSql().text("estoques"));
    Q_Despesas.setName("Q_Despesas");
    Q_Despesas.sql().setText(diefSql().text("despesas"));
    GridEstoque = new DBGrid(TabAnoAnterior, "GridEstoque");
    GridEstoque->setBounds(8, 32, 440, 300);
    GridEstoque->setDataSource(new DataSource(this, "DS_Estoque", &Q_Estoque));
    GridEstoque->addColumn("ColEstoque", "Estoque", "DESCRICAO", 200);
    GridEstoque->addColumn("ColInicial", "Inicial", "INICIAL", 110)->setDisplayFormat("##,###,##0.00");
    GridEstoque->addColumn("ColFinal", "Final", "FINAL", 110)->setDisplayFormat("##,###,##0.00");
    GridEstoque->column(1)->setSummary(SummaryKind::Sum, ",0.00");
    GridEstoque->column(2)->setSummary(SummaryKind::Sum, ",0.00");
    GridEstoque->setShowFooter(true);
    GridEstoque->setReadOnly(true);
    GridDespesas = new DBGrid(TabAnoAnterior, "GridDespesas");
    GridDespesas->setBounds(456, 32, 420, 300);
    GridDespesas->setDataSource(new DataSource(this, "DS_Despesas", &Q_Despesas));
    GridDespesas->addColumn("ColDespesa", "Despesa", "DESCRICAO", 260);
    GridDespesas->addColumn("ColValor", "Valor", "VALOR", 120)->setDisplayFormat("##,###,##0.00");
    GridDespesas->column(1)->setSummary(SummaryKind::Sum, ",0.00");
    GridDespesas->setShowFooter(true);
    GridDespesas->setReadOnly(true);
    cbxGeraDados->onClick = [this] { cbxGeraDadosClick(); };

    Q_AnexoIII.setName("Q_AnexoIII");
    Q_AnexoIII.setDatabaseName(kDataBase);
    Q_AnexoIII.setCachedUpdates(true);
    Q_AnexoIII.sql().setText(diefSql().text("anexo3"));
    upd_AnexoIII.setName("upd_AnexoIII");
    upd_AnexoIII.insertSql().setText(diefSql().text("anexo3_insere"));
    upd_AnexoIII.modifySql().setText(diefSql().text("anexo3_altera"));
    upd_AnexoIII.deleteSql().setText(diefSql().text("anexo3_exclui"));
    Q_AnexoIII.setUpdateObject(&upd_AnexoIII);
    Q_AnexoIII.onNewRecord = [this](Query& q) {
        q.fieldByName("ID_DIEF_ANEXO_III")
            .setValue(Variant(static_cast<std::int64_t>(ProximoSequencial("OBRIX_FIS.SQ_DIEF_ANEXO_III"))));
        q.fieldByName("ID_APURACAO_ICMS").setValue(Variant(v_idApuracaoIcms));
        q.fieldByName("DATA_INICIAL").setValue(Variant(v_DataInicial));
        q.fieldByName("REFERENCIA")
            .setAsString(fmt::format("{:02d}/{:04d}", v_DataInicial.month(), v_DataInicial.year()));
        q.fieldByName("RESSARCIMENTO").setValue(Variant(0.0));
    };
    Q_AnexoIII.beforePost = [](Query& q) {
        if (q.fieldByName("ID_DIEF_OUTRAS_OBRIGACOES").isNull() || q.fieldByName("VALOR").isNull()) {
            messageDlg("Código da Receita e Valor, campos Obrigatório informar no Anexo III !",
                       MsgKind::Information, Buttons::Ok);
            platform::abortSilently();
        }
        if (q.fieldByName("VALOR").asFloat() < 0 ||
            (!q.fieldByName("RESSARCIMENTO").isNull() && q.fieldByName("RESSARCIMENTO").asFloat() < 0)) {
            messageDlg("Valor e Ressarcimento do Anexo III não podem ser negativos!", MsgKind::Information,
                       Buttons::Ok);
            platform::abortSilently();
        }
        if (q.fieldByName("RESSARCIMENTO").isNull()) q.fieldByName("RESSARCIMENTO").setValue(Variant(0.0));
        // The line itself is left out: another line of the assessment with the same code.
        Query rep;
        rep.setDatabaseName(kDataBase);
        rep.sql().setText(diefSql().text("receita_repetida"));
        rep.paramByName("ID_APURACAO_ICMS").setValue(q.fieldByName("ID_APURACAO_ICMS").value());
        rep.paramByName("CODIGO").setValue(q.fieldByName("CODIGO").value());
        rep.paramByName("ID_DIEF_ANEXO_III").setValue(q.fieldByName("ID_DIEF_ANEXO_III").value());
        rep.open();
        if (rep.fieldByName("QUANTIDADE").asInteger() > 0) {
            messageDlg("Código da Receita, já informado no Anexo III !", MsgKind::Information, Buttons::Ok);
            platform::abortSilently();
        }
        q.fieldByName("VALOR_TOTAL")
            .setValue(Variant(q.fieldByName("VALOR").asFloat() - q.fieldByName("RESSARCIMENTO").asFloat()));
    };
    // The lines and their buttons in the group of the taxes due in the reference month.
    GrpAnexoIII = new GroupBox(TabAnexoIII, "GrpAnexoIII", "Imposto Devido Mês Referência");
    GrpAnexoIII->setBounds(4, 2, 992, 326);
    GridAnexoIII = new DBGrid(GrpAnexoIII, "GridAnexoIII");
    GridAnexoIII->setBounds(8, 48, 976, 270);
    GridAnexoIII->setFitColumnsToWidth(true);
    GridAnexoIII->setDataSource(new DataSource(this, "DS_AnexoIII", &Q_AnexoIII));
    GridAnexoIII->addColumn("ColReferencia", "Referência", "REFERENCIA", 80);
    GridAnexoIII->addColumn("ColCodigo", "Código da Receita", "CODIGO", 130);
    GridAnexoIII->addColumn("ColDescricao", "Descrição", "DESCRICAO", 300);
    GridAnexoIII->addColumn("ColValorIcms", "Valor ICMS", "VALOR", 100)->setDisplayFormat("#,0.00");
    GridAnexoIII->addColumn("ColRessarcimento", "Ressarcimento/Compensação", "RESSARCIMENTO", 200)
        ->setDisplayFormat("#,0.00");
    GridAnexoIII->addColumn("ColTotal", "Total", "VALOR_TOTAL", 100)->setDisplayFormat("#,0.00");
    GridAnexoIII->column(5)->setSummary(SummaryKind::Sum, "#,0.00");
    GridAnexoIII->setShowFooter(true);
    GridAnexoIII->setReadOnly(true);
    btnIncluirAnexoIII = new SpeedButton(GrpAnexoIII, "btnIncluirAnexoIII", "Incluir");
    btnIncluirAnexoIII->setBounds(8, 20, 80, 24);
    btnAlteraAnexoIII = new SpeedButton(GrpAnexoIII, "btnAlteraAnexoIII", "Alterar");
    btnAlteraAnexoIII->setBounds(92, 20, 80, 24);
    btnExcluirAnexoIII = new SpeedButton(GrpAnexoIII, "btnExcluirAnexoIII", "Excluir");
    btnExcluirAnexoIII->setBounds(176, 20, 80, 24);
    btnIncluirAnexoIII->onClick = [this] { btnIncluirAnexoIIIClick(); };
    btnAlteraAnexoIII->onClick = [this] { btnAlteraAnexoIIIClick(); };
    btnExcluirAnexoIII->onClick = [this] { btnExcluirAnexoIIIClick(); };

    preparaLista(Q_Debitos, "Q_Debitos");
    preparaLista(Q_Creditos, "Q_Creditos");
    preparaLista(Q_ApuracaoImposto, "Q_ApuracaoImposto");
    rotulo(TabApuracao, "LblDebitos", "Débito do Imposto", 8, 4);
    GridDebitos = gradeLista(TabApuracao, "GridDebitos", Q_Debitos, this);
    GridDebitos->setBounds(8, 22, 560, 120);
    rotulo(TabApuracao, "LblCreditos", "Créditos do Imposto", 8, 146);
    GridCreditos = gradeLista(TabApuracao, "GridCreditos", Q_Creditos, this);
    GridCreditos->setBounds(8, 164, 560, 120);
    rotulo(TabApuracao, "LblApuracaoImposto", "Apuração do Imposto", 576, 4);
    GridApuracao = gradeLista(TabApuracao, "GridApuracao", Q_ApuracaoImposto, this);
    GridApuracao->setBounds(576, 22, 420, 262);
    pgcImpostos->onChange = [this] { pgcImpostosChange(); };
    setClientSize(1010, 560);
}

dief::Periodo TF_ExportacaoDIEF::Periodo() const {
    return {v_CodigoEmpresa, v_idApuracaoIcms, v_DataInicial, v_DataFinal};
}

void TF_ExportacaoDIEF::mostraConfiguracao(Query& q) {
    cbxTipoDeclaracao->setItemIndex(indice(kTiposDeclaracao, q.fieldByName("TIPO_DECLARACAO_DIEF")));
    cbxTipoTributacao->setItemIndex(indice(kTiposTributacao, q.fieldByName("TIPO_TRIBUTACAO_IMPOSTO_DIEF")));
    cbxFormaTributacao->setItemIndex(
        indice(kFormasTributacao, q.fieldByName("FORMA_TRIBUTACAO_IMPOSTO_DIEF")));
    cbxTipoContribuinte->setItemIndex(indice(kTiposContribuinte, q.fieldByName("TIPO_CONTRIBUINTE_DIEF")));
    chkTrocaMunicipio->setChecked(!q.fieldByName("TROCA_MUNICIPIO_DIEF").isNull() &&
                                  q.fieldByName("TROCA_MUNICIPIO_DIEF").asInteger() == 1);
    edtContador->setText(q.fieldByName("NOME_CONTADOR_DIEF").asString());
    edtCPF->setText(CpfFormatado(q.fieldByName("CPF_CONTADOR_DIEF").asString()));
    edtCRC->setText(q.fieldByName("CRC_CONTADOR_DIEF").asString());
    edtEmail->setText(q.fieldByName("EMAIL_CONTADOR_DIEF").asString());
    edtTelefone->setText(q.fieldByName("TELEFONE_CONTADOR_DIEF").asString());
    edtUF->setText(q.fieldByName("UF_CONTADOR_DIEF").asString());
}

void TF_ExportacaoDIEF::SetaValoresDefault() {
    cbxTipoDeclaracao->setItemIndex(0);
    cbxTipoTributacao->setItemIndex(0);
    cbxFormaTributacao->setItemIndex(0);
    cbxTipoContribuinte->setItemIndex(0);
    chkTrocaMunicipio->setChecked(false);
    cbxGeraDados->setChecked(false);
}

void TF_ExportacaoDIEF::FormShow() {
    TF_Print_Form5::FormShow();
    TabAnoAnterior->setTabVisible(v_DataInicial.month() == 2);
    auto consulta = [this](const char* nome) {
        auto q = std::make_unique<Query>();
        q->setDatabaseName(kDataBase);
        q->sql().setText(diefSql().text(nome));
        dief::ParametrosDief(*q, Periodo());
        q->open();
        return q;
    };
    const bool algumCompleto = !consulta("verifica_parametros")->fieldByName("ID_APURACAO_ICMS").isNull();
    Q_AnexoIII.close();
    Q_AnexoIII.paramByName("ID_APURACAO_ICMS").setAsInteger(v_idApuracaoIcms);
    Q_AnexoIII.open();
    AbreApuracao();
    auto cfg = consulta("configuracoes");
    if (!cfg->eof()) mostraConfiguracao(*cfg);
    if (!algumCompleto) SetaValoresDefault();
    if (edtContador->text().empty()) {
        auto c = consulta("contador");
        if (!c->eof()) {
            edtContador->setText(c->fieldByName("CONTADOR_NOME").asString());
            edtCPF->setText(CpfFormatado(c->fieldByName("CONTADOR_CPF").asString()));
            edtCRC->setText(c->fieldByName("CONTADOR_CRC").asString());
            edtEmail->setText(c->fieldByName("CONTADOR_EMAIL").asString());
            edtTelefone->setText(c->fieldByName("CONTADOR_FONE").asString());
            edtUF->setText(c->fieldByName("CONTADOR_UF").asString());
        }
    }
    pgcImpostos->setActivePage(TabApuracao);
    cbxTipoDeclaracao->setFocus();
}

void TF_ExportacaoDIEF::AbreApuracao() {
    Query q;
    q.setDatabaseName(kDataBase);
    q.sql().setText(diefSql().text("apuracao"));
    q.paramByName("ID_APURACAO_ICMS").setAsInteger(v_idApuracaoIcms);
    q.open();
    auto v = [&](const char* c) {
        return q.eof() || q.fieldByName(c).isNull() ? 0.0 : q.fieldByName(c).asFloat();
    };
    preenche(Q_Debitos, {{"Por Saídas e/ou Prestação", v("VALOR_IMPOSTO_ICMS_DEBITO")},
                         {"Outros Débitos - Total", v("OUTROS_DEBITOS_ICMS")},
                         {"  Saldo Credor Transferido entre Estabelecimento do mesmo Grupo", 0},
                         {"  Saldo Credores Transferido para outro Estabelecimento", 0},
                         {"", 0},
                         {"  Outros Débitos", v("OUTROS_DEBITOS_ICMS")},
                         {"Estornos de Créditos - Total", v("ESTORNOS_CREDITO_ICMS")},
                         {"  Transferência de Crédito Cheque Moradia", 0},
                         {"  Outros Estornos de Créditos", v("ESTORNOS_CREDITO_ICMS")},
                         {"", v("TOTAL_DEBITO_IMPOSTO_ICMS")}});
    std::vector<std::pair<std::string, double>> creditos = {
        {"Por Entradas e/ou Aquisições", v("VALOR_IMPOSTO_ICMS_CREDITO")},
        {"Estorno de Débitos", v("ESTORNOS_DEBITO_ICMS")},
        {"Outros Crédito - Total", v("OUTROS_CREDITO_ICMS")}};
    for (const char* z :
         {"  Crédito Presumido - Total", "    Incentivo Fiscal", "    Outros Créditos Presumidos",
          "  Crédito do Ativo Imobilizado", "  Crédito Cheque Moradia (Cheque)",
          "Crédito Transferido por Cheque Moradia (NF)", "  Crédito Homologado por Antecipação na Saída",
          "  Crédito pelo Recolhimento do ICMS Antecipado Especial", "",
          "  Saldo Credor Recebido por Transf. entre Estabelecimentos do mesmo Grupo",
          "  Saldo Credor Recebido por Transferência de outros Estabelecimentos"})
        creditos.push_back({z, 0});
    creditos.push_back({"  Outros Créditos", v("OUTROS_CREDITO_ICMS_ANEXOIII")});
    creditos.push_back({"Saldo Credor do Periodo Anterior", v("SALDO_CREDOR_ICMS")});
    creditos.push_back({"TOTAL", v("TOTAL_CREDITO_IMPOSTO_ICMS")});
    preenche(Q_Creditos, creditos);
    preenche(Q_ApuracaoImposto, {{"Saldo Devedor", v("SALDO_DEVEDOR_ICMS")},
                                 {"Deduções", v("DEDUCAO_ICMS")},
                                 {"  Incentivo Fiscal a Projetos Culturais", 0},
                                 {"", 0},
                                 {"  Outras Deduções", 0},
                                 {"Subtotal", v("SALDO_DEVEDOR_ICMS") - v("DEDUCAO_ICMS")},
                                 {"Lei 6.489/2002", 0},
                                 {"ICMS a Recolher", v("IMPOSTO_RECOLHER_ICMS")},
                                 {"Saldo Credor a Transferir", v("SALDOCR_TRANS_SEGUINTE_ICMS")}});
}

void TF_ExportacaoDIEF::cbxGeraDadosClick() {
    Q_Despesas.close();
    Q_Estoque.close();
    if (!cbxGeraDados->checked()) return;
    dief::CarregaFiliaisDIEF(v_CodigoEmpresa);
    for (auto* q : {&Q_Despesas, &Q_Estoque}) {
        dief::ParametrosDief(*q, Periodo());
        q->open();
    }
}

void TF_ExportacaoDIEF::pgcImpostosChange() {
    if (pgcImpostos->activePage() == TabApuracao) AbreApuracao();
}

dief::Configuracao TF_ExportacaoDIEF::Configuracao() const {
    dief::Configuracao c;
    auto valor = [](const ComboBox* cb, const std::vector<int>& v, int padrao) {
        const int i = cb->itemIndex();
        return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : padrao;
    };
    c.tipoDeclaracao = valor(cbxTipoDeclaracao, kTiposDeclaracao, 1);
    c.tipoTributacaoImposto = valor(cbxTipoTributacao, kTiposTributacao, 0);
    c.formaTributacaoImposto = valor(cbxFormaTributacao, kFormasTributacao, 1);
    c.tipoContribuinte = valor(cbxTipoContribuinte, kTiposContribuinte, 0);
    c.trocaMunicipio = chkTrocaMunicipio->checked() ? 1 : 0;
    c.nomeContador = edtContador->text();
    c.cpfContador = edtCPF->text();
    c.crcContador = edtCRC->text();
    c.emailContador = edtEmail->text();
    c.telefoneContador = edtTelefone->text();
    c.ufContador = edtUF->text();
    c.geraDadosAnoAnterior = cbxGeraDados->checked();
    return c;
}

void TF_ExportacaoDIEF::B_VisualizaClick() {
    TF_Print_Form5::B_VisualizaClick();
    ArquivoGerado = false;
    const dief::Configuracao c = Configuracao();
    std::string nome = c.nomeContador;
    nome.erase(0, nome.find_first_not_of(' '));
    if (nome.empty()) {
        messageDlg("É necessário informar o responsável. Por favor, verifique!", MsgKind::Warning,
                   Buttons::Ok);
        edtContador->setFocus();
        platform::abortSilently();
    }
    // The accountant's CPF (or the firm's CNPJ) is digits, with or without its punctuation.
    if (c.cpfContador.find_first_not_of("0123456789.-/ ") != std::string::npos) {
        messageDlg("O campo \"CPF\" do responsável aceita apenas números (e os separadores \".\", \"-\" e "
                   "\"/\"). Por favor, verifique!",
                   MsgKind::Warning, Buttons::Ok);
        edtCPF->setFocus();
        platform::abortSilently();
    }
    const auto cfops = dief::CfopsSemOperacaoSt(Periodo());
    if (!cfops.empty()) {
        std::string lista;
        for (const auto& cf : cfops)
            lista += (lista.empty() ? "" : ",") + cf;
        messageDlg("Atenção! Encontramos CFOPs no registros do tipo 88 - Subtipo 23 - Anexo II com o campo "
                   "\"Operação ST DIEF\" sem preenchimento! Por favor, verifique os códigos (" +
                       lista + ")",
                   MsgKind::Error, Buttons::Ok);
        platform::abortSilently();
    }
    ConfereGeracao(RegistroGeracao);
    try {
        platform::TextFileWriter arquivo(v_caminhoArquivo);
        dief::GeraArquivo(Periodo(), c, arquivo);
        // The settings, the copy of the file and the stamps, once the file is complete and on the
        // disk, with the launch's record of the generation; the file takes its name only once they
        // are committed.
        ConcluiGeracao(RegistroGeracao, arquivo, [&](const std::string& texto) {
            Query grava;
            grava.setDatabaseName(kDataBase);
            grava.sql().setText(diefSql().text("grava"));
            // Inside the launch's transaction the launch commits.
            platform::db::TransactionScope t(grava.connection());
            grava.paramByName("TIPO_DECLARACAO_DIEF").setAsInteger(c.tipoDeclaracao);
            grava.paramByName("TIPO_TRIBUTACAO_IMPOSTO_DIEF").setAsInteger(c.tipoTributacaoImposto);
            grava.paramByName("TIPO_CONTRIBUINTE_DIEF").setAsInteger(c.tipoContribuinte);
            grava.paramByName("FORMA_TRIBUTACAO_IMPOSTO_DIEF").setAsInteger(c.formaTributacaoImposto);
            grava.paramByName("TROCA_MUNICIPIO_DIEF").setAsInteger(c.trocaMunicipio.value_or(0));
            grava.paramByName("NOME_CONTADOR_DIEF").setAsString(c.nomeContador);
            grava.paramByName("CPF_CONTADOR_DIEF").setAsString(platform::text::digitsOnly(c.cpfContador));
            grava.paramByName("CRC_CONTADOR_DIEF").setAsString(c.crcContador);
            grava.paramByName("EMAIL_CONTADOR_DIEF").setAsString(c.emailContador);
            grava.paramByName("TELEFONE_CONTADOR_DIEF").setAsString(c.telefoneContador);
            grava.paramByName("UF_CONTADOR_DIEF").setAsString(c.ufContador);
            grava.paramByName("GERA_DADOS_ANO_ANTERIOR").setAsInteger(c.geraDadosAnoAnterior ? 1 : 0);
            grava.paramByName("ARQUIVO").setAsString(texto);
            grava.paramByName("ID_APURACAO_ICMS").setAsInteger(v_idApuracaoIcms);
            grava.execSql();
            t.commit();
        });
    } catch (const platform::Abort&) {
        throw;
    } catch (const std::exception& e) {
        messageDlg(std::string("Houve uma falha na geração do Arquivo DIEF: ") + e.what(), MsgKind::Error,
                   Buttons::Ok);
        return;
    }
    ArquivoGerado = true;
    messageDlg("Arquivo DIEF gerado com sucesso!", MsgKind::Information, Buttons::Ok, "Exportação DIEF");
}

void TF_ExportacaoDIEF::btnIncluirAnexoIIIClick() {
    auto* e = Form::create<TF_ExportarDIEFDetImpostosDevidos>(this);
    try {
        e->NovoRegistro(&Q_AnexoIII);
    } catch (...) {
        e->free();
        throw;
    }
    e->free();
    Q_AnexoIII.close();
    Q_AnexoIII.open();
}

void TF_ExportacaoDIEF::btnAlteraAnexoIIIClick() {
    if (!Q_AnexoIII.active() || Q_AnexoIII.isEmpty()) return;
    auto* e = Form::create<TF_ExportarDIEFDetImpostosDevidos>(this);
    try {
        e->AlteraRegistro(&Q_AnexoIII);
    } catch (...) {
        e->free();
        throw;
    }
    e->free();
    Q_AnexoIII.close();
    Q_AnexoIII.open();
}

void TF_ExportacaoDIEF::btnExcluirAnexoIIIClick() {
    if (!Q_AnexoIII.active() || Q_AnexoIII.isEmpty()) return;
    auto* e = Form::create<TF_ExportarDIEFDetImpostosDevidos>(this);
    try {
        e->ExcluiRegistro(&Q_AnexoIII, true);
    } catch (...) {
        e->free();
        throw;
    }
    e->free();
    Q_AnexoIII.close();
    Q_AnexoIII.open();
}

TF_ExportarDIEFDetImpostosDevidos::TF_ExportarDIEFDetImpostosDevidos(TF_ExportacaoDIEF* dief)
    : TF_DetailGrid5(dief, "F_ExportarDIEFDetImpostosDevidos"), Dief(dief) {
    setCaption("Detalhes Impostos Devidos no Mês Referência");
    auto* painel = new Panel(this, "PnlAnexoIII");
    painel->setAlign(Align::Client);
    DS_AnexoIII = new DataSource(this, "DS_AnexoIII", &dief->Q_AnexoIII);
    auto campo = [&](const char* nome, const char* titulo, const char* field, int x, int y, int w) {
        rotulo(painel, std::string("Lbl_") + nome, titulo, x, y, w);
        auto* e = new DBEdit(painel, nome);
        e->setBounds(x, y + 16, w, 22);
        e->setDataSource(DS_AnexoIII);
        e->setDataField(field);
        return e;
    };
    dbeReferencia = campo("dbeReferencia", "Referência", "REFERENCIA", 8, 8, 80);
    dbeReferencia->setReadOnly(true);
    dbeReceita = campo("dbeReceita", "Receita", "CODIGO", 8, 48, 80);
    btnBuscaReceita = new SpeedButton(painel, "btnBuscaReceita", "...");
    btnBuscaReceita->setBounds(92, 64, 24, 22);
    dbeDescricao = campo("dbeDescricao", "", "DESCRICAO", 120, 48, 360);
    dbeDescricao->setReadOnly(true);
    dbeValor = campo("dbeValor", "Valor", "VALOR", 8, 88, 120);
    dbeRessarcimento = campo("dbeRessarcimento", "Ressarcimento", "RESSARCIMENTO", 136, 88, 120);
    dbeTotal = campo("dbeTotal", "Total", "VALOR_TOTAL", 264, 88, 120);
    dbeTotal->setReadOnly(true);
    dbeReceita->onExit = [this] { dbeReceitaExit(); };
    dbeValor->onExit = [this] { CalculaValorTotal(); };
    dbeRessarcimento->onExit = [this] { CalculaValorTotal(); };
    btnBuscaReceita->onClick = [this] { btnBuscaReceitaClick(); };
    FirstTabField = dbeReceita;
    setClientSize(500, 190);
}

void TF_ExportarDIEFDetImpostosDevidos::B_GravaClick() {
    TF_DetailGrid5::B_GravaClick();
    if (platform::text::trim(dbeReceita->text()).empty()) {
        messageDlg("Informe o Campo Receita! ", MsgKind::Information, Buttons::Ok);
        dbeReceita->setFocus();
        platform::abortSilently();
    }
}

void TF_ExportarDIEFDetImpostosDevidos::btnBuscaReceitaClick() {
    Query& q = Dief->Q_AnexoIII;
    const Variant codigo = F_PesquisaGlobal5->Open(diefSql().text("receitas"), 1, 2, 3, pgWordSearch);
    if (q.state() == DataSetState::Browse) q.edit();
    if (codigo.isNull()) {
        q.fieldByName("CODIGO").clear();
        return;
    }
    q.fieldByName("CODIGO").setValue(codigo);
    ConsultaReceitaAnexoIII();
}

void TF_ExportarDIEFDetImpostosDevidos::dbeReceitaExit() {
    Query& q = Dief->Q_AnexoIII;
    auto& f = q.fieldByName("CODIGO");
    const double agora = f.isNull() ? 0 : f.asFloat();
    const double antes = f.oldValue().isNull() ? 0 : f.oldValue().asFloat();
    if (dbeReceita->text().empty()) {
        q.fieldByName("ID_DIEF_OUTRAS_OBRIGACOES").clear();
        q.fieldByName("CODIGO").clear();
        q.fieldByName("DESCRICAO").clear();
    } else if (agora != antes || q.fieldByName("ID_DIEF_OUTRAS_OBRIGACOES").isNull()) {
        ConsultaReceitaAnexoIII();
    }
}

void TF_ExportarDIEFDetImpostosDevidos::ConsultaReceitaAnexoIII() {
    Query& q = Dief->Q_AnexoIII;
    Query r;
    r.setDatabaseName(kDataBase);
    r.sql().setText(diefSql().text("receita"));
    r.paramByName("CODIGO").setValue(q.fieldByName("CODIGO").value());
    r.open();
    if (r.eof()) {
        messageDlg("Código da Receita não cadastrado! Por favor, verifique.", MsgKind::Information,
                   Buttons::Ok);
        dbeReceita->setFocus();
        platform::abortSilently();
    }
    Query rep;
    rep.setDatabaseName(kDataBase);
    rep.sql().setText(diefSql().text("receita_repetida"));
    rep.paramByName("ID_APURACAO_ICMS").setValue(q.fieldByName("ID_APURACAO_ICMS").value());
    rep.paramByName("CODIGO").setValue(q.fieldByName("CODIGO").value());
    rep.paramByName("ID_DIEF_ANEXO_III").setValue(q.fieldByName("ID_DIEF_ANEXO_III").value());
    rep.open();
    if (rep.fieldByName("QUANTIDADE").asInteger() > 0) {
        messageDlg("Código da Receita, já informado no Anexo III !", MsgKind::Information, Buttons::Ok);
        dbeReceita->setFocus();
        platform::abortSilently();
    }
    q.fieldByName("ID_DIEF_OUTRAS_OBRIGACOES").setValue(r.fieldByName("ID_DIEF_OUTRAS_OBRIGACOES").value());
    q.fieldByName("DESCRICAO").setValue(r.fieldByName("DESCRICAO").value());
}

void TF_ExportarDIEFDetImpostosDevidos::CalculaValorTotal() {
    Query& q = Dief->Q_AnexoIII;
    if (q.state() != DataSetState::Edit && q.state() != DataSetState::Insert) return;
    const double v = q.fieldByName("VALOR").isNull() ? 0 : q.fieldByName("VALOR").asFloat();
    const double r = q.fieldByName("RESSARCIMENTO").isNull() ? 0 : q.fieldByName("RESSARCIMENTO").asFloat();
    q.fieldByName("VALOR_TOTAL").setValue(Variant(v - r));
}

void RegistraGeradorDief() {
    RegistraGerador("DIEF", [](const TParametrosGeracao& p) {
        JanelaGeracao<TF_ExportacaoDIEF> janela(F_ExportacaoDIEF, p, p.CodigoEmpresa, p.IdApuracaoIcms,
                                                p.DataInicial, p.DataFinal, p.CaminhoArquivo, p.Versao);
        janela->showModal();
        return janela.resultado();
    });
}
