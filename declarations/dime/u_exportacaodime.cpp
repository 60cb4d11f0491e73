// The DIME window: options, the typed quadros and the run.
#include "declarations/dime/u_exportacaodime.h"
#include "platform/core/text.h"

#include <fmt/format.h>

#include "framework/datamodule_library.h"
#include "framework/geradores.h"
#include "framework/janela_geracao.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Field;
using platform::db::Query;

TF_ExportacaoDIME* F_ExportacaoDIME = nullptr;

namespace {

const char* const kSqlAnual = "quadro_anual";

RadioGroup* grupo(QWidget* pai, const char* nome, const char* titulo, const std::vector<std::string>& itens,
                  int inicial, int x, int y, int w, int h) {
    auto* g = new RadioGroup(pai, nome, titulo);
    g->setItems(itens);
    g->setItemIndex(inicial);
    g->setBounds(x, y, w, h);
    return g;
}

} // namespace

const std::vector<std::pair<int, std::string>>& TF_ExportacaoDIME::ItensAnuais(int i) {
    static const std::vector<std::pair<int, std::string>> listas[5] = {
        {{10, "Resumo no inicio de exercicio"},
         {20, "Estoque no fim do exercicio "},
         {30, "Receita de vendas o serviços "}},
        {{110, "(=) Circulante"},
         {111, "(+) Disponibilidades"},
         {113, "(+) Contas a Receber do Circulante"},
         {121, "(+) Estoque de Mercadorias e Matéria-Prima"},
         {123, "(+) Outros Estoques"},
         {128, "(+) Outras Contas do Ativo Circulante"},
         {130, "(=) Realizável a longo prazo"},
         {131, "(+) Contas a Receber do Realizável"},
         {148, "(+) Outras Contas do Realizável"},
         {150, "(=) Permanente"},
         {151, "(+) Investimentos"},
         {155, "(+) Imobilizado (Líquido)"},
         {157, "(+) Diferido"},
         {199, "(=) Total Geral do Ativo"}},
        {{210, "(=) Circulante"},
         {211, "(+) Fornecedores"},
         {213, "(+) Empréstimos e Financiamentos"},
         {215, "(+) Outras Contas do Passivo Circulante"},
         {230, "(=) Exigível a Longo Prazo"},
         {240, "(=) Resultados de Exercícios Futuros"},
         {269, "(=) Passivo a Descoberto"},
         {270, "(=) Patrimônio Líquido"},
         {271, "(+) Capital Social"},
         {278, "(+) Outras Contas do Patrimônio Líquido"},
         {279, "(-) Outras Contas do Patrimônio Líquido (de valor negativo)"},
         {299, "(=) Total Geral do Passivo"}},
        {{310, "(+) Receita Bruta Vendas/Serviços"},
         {311, "(-) Deduções da Receita Bruta"},
         {320, "(=) Receita Líquida Vendas/Serviços"},
         {323, "(-) Custo da Mercadoria ou Produtos Vendida(os) ou dos Serviços Prestados"},
         {330, "(=) Lucro Bruto"},
         {331, "(=) Prejuízo Bruto"},
         {333, "(+) Outras Receitas Operacionais"},
         {335, "(-) Despesas Operacionais"},
         {340, "(=) Lucro Operacional"},
         {341, "(=) Prejuízo Operacional"},
         {343, "(+) Receitas não Operacionais"},
         {345, "(-) Despesas não Operacionais"},
         {350, "(=) Resultado antes do I.R. e da Contribuição Social"},
         {351, "(=) Resultado Negativo antes do I.R. e da Contribuição Social"},
         {353, "(-) Provisão para o I.R. e para a Contribuição Social"},
         {360, "(=) Resultado após o I.R. e a Contribuição Social"},
         {361, "(=) Resultado Negativo após o I.R. e a Contribuição Social"},
         {363, "(-) Participações e Contribuições"},
         {398, "(=) Prejuízo do Exercício"},
         {399, "(=) Lucro do Exercício"}},
        {{411, "(+) Pró-Labore"},
         {412, "(+) Comissões, Salários, Ordenados"},
         {431, "(+) Combustíveis e Lubrificantes"},
         {421, "(+) Encargos Sociais"},
         {422, "(+) Tributos Federais"},
         {423, "(+) Tributos Estaduais"},
         {424, "(+) Tributos Municipais"},
         {432, "(+) Água e Telefone"},
         {433, "(+) Energia Elétrica"},
         {441, "(+) Aluguéis"},
         {451, "(+) Serviços Profissionais"},
         {442, "(+) Seguros"},
         {443, "(+) Fretes e Carretos"},
         {461, "(+) Despesas Financeiras"},
         {498, "(+) Outras Despesas"},
         {499, "(=) Total"}},
    };
    return listas[i];
}

TF_ExportacaoDIME::TF_ExportacaoDIME(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                     platform::DateTime dataInicial, platform::DateTime /*dataFinal*/,
                                     const std::string& caminhoArquivo)
    : TF_Print_Form5(AOwner, "F_ExportacaoDIME") {
    setCaption("Declaração de Informações do ICMS e Movimento Econômico");
    v_CodigoEmpresa = CodigoEmpresa;
    v_idApuracaoIcms = IdApuracao;
    v_Mes = dataInicial.month();
    v_Ano = dataInicial.year();
    v_caminhoArquivo = std::string(platform::text::trim(caminhoArquivo));

    B_Visualiza->setCaption("&Gerar Arquivo");
    B_Imprime->setVisible(false);

    Panel1 = new Panel(this, "Panel1");
    Panel1->setAlign(Align::Top);
    Panel1->setMinimumHeight(136); // room for the four regimes
    Label1 = new Label(Panel1, "Label1", "Tipo");
    Label1->setBounds(8, 8, 40, 16);
    CheckBox2 = new CheckBox(Panel1, "CheckBox2", "Declaração Complementar Anual  ");
    CheckBox2->setBounds(50, 6, 220, 20);
    CheckBox1 = new CheckBox(Panel1, "CheckBox1", "Declaração ICMS");
    CheckBox1->setBounds(280, 6, 140, 20);
    CheckBox1->setChecked(true);
    CheckBox1->setVisible(false);
    CheckBox1->setEnabled(false);
    RG_TipoDeclaracao =
        grupo(Panel1, "RG_TipoDeclaracao", "Tipo de Declaração",
              {"1 - Normal", "2 - Encerramento de Atividades", "3 - Saída do Regime de Estimativa Fiscal"}, 0,
              8, 28, 300, 82);
    RG_TipoDeclaracao->setEnabled(false);
    RG_RegimeApuracao = grupo(Panel1, "RG_RegimeApuracao", "Regime de Apuração",
                              {"2 - Normal", "3 - Estimativa Fiscal", "7 - Bares, Restaurantes e Similares",
                               "9 - Produtor Primário (Se o Declarante tiver inscrição no CPP)"},
                              0, 316, 28, 470, 104);
    RG_RegimeApuracao->setEnabled(false);

    PageControl1 = new PageControl(this, "PageControl1");
    PageControl1->setAlign(Align::Client);
    TS_DeclaracaoIcms = new TabSheet(PageControl1, "TS_DeclaracaoIcms", "Declaração de ICMS");
    TS_ComplementarAnual =
        new TabSheet(PageControl1, "TS_ComplementarAnual", "Declaração Complementar Anual");

    auto* pg = TS_DeclaracaoIcms;
    RG_PorteEmpresa =
        grupo(pg, "RG_PorteEmpresa", "Porte Empresa",
              {"1 - MicroEmpresa", "2 - Empresa de Pequeno Porte", "3 - Normal", "9 - Produtor Primário"}, 2,
              8, 8, 220, 96);
    RG_ApuracaoConsolidada = grupo(pg, "RG_ApuracaoConsolidada", "Apuração Consolidada",
                                   {"1 - Não é Apuração Consolidada", "2- É Estabelecimento Consolidador",
                                    "3 - Estabelecimento Consolidado"},
                                   0, 236, 8, 240, 96);
    RG_EscritaContabil = grupo(pg, "RG_EscritaContabil", "Escrita Contábil",
                               {"1 - Sim é Estabelecimento Principal", "2- Não",
                                "3 -Sim, dados informados no Estabelecimento Principal"},
                               0, 484, 8, 360, 96);
    RG_Movimento = grupo(pg, "RG_Movimento", "Movimento",
                         {"1- Sem Movimento e Sem Saldos", "2- Sem Movimento e Com Saldos",
                          "3- Com Movimento" + std::string(22, ' ')},
                         2, 8, 108, 220, 80);
    RG_CreditosIncentivos = grupo(pg, "RG_CreditosIncentivos", "Tem Créditos por Incentivos Fiscais",
                                  {"1 - Sim", "2- Não", "3 -Informação Desnecessária"}, 2, 236, 108, 240, 80);
    RG_CreditosPresumidos =
        grupo(pg, "RG_CreditosPresumidos", "Tem Créditos Presumidos", {"Sim", "Não"}, 1, 484, 108, 160, 80);
    RG_SubstitutoTributario = grupo(pg, "RG_SubstitutoTributario", "Substituto Tributário",
                                    {"1 - Sim", "2- Não", "3 -Substituto Solidário"}, 0, 652, 108, 180, 80);
    RG_TransferenciaCredito = grupo(pg, "RG_TransferenciaCredito", "Transferência Créditos no Período",
                                    {"1 - Não Transferiu nem Recebeu Créditos", "2- Transferiu Créditos",
                                     "3 -Recebeu Créditos", "4 -Transferiu e Recebeu Créditos "},
                                    0, 8, 192, 300, 96);
    LblTrabalhadores = new Label(pg, "LblTrabalhadores", "Quantidade de Trabalhadores");
    LblTrabalhadores->setBounds(320, 196, 180, 16);
    SE_QuantidadeTrabalhadores = new Edit(pg, "SE_QuantidadeTrabalhadores");
    SE_QuantidadeTrabalhadores->setBounds(320, 214, 80, 22);
    SE_QuantidadeTrabalhadores->setText("1");

    PageControl2 = new PageControl(pg, "PageControl2");
    PageControl2->setBounds(8, 292, 820, 200);
    criaQuadro(PageControl2, "TS_Quadro12", "Quadro 12", Q_Tipo33, DBGrid33, "quadro12",
               {"Insert", "Delete", "Post"});
    DBGrid33->addColumn("Col_Origem", "Origem", "ORIGEM", 60);
    DBGrid33->addColumn("Col_Receita", "Receita", "CODIGO_RECEITA", 70);
    DBGrid33->addColumn("Col_Vencimento", "Vencimento", "DATA", 90);
    DBGrid33->addColumn("Col_Valor", "Valor", "VALOR", 110)->setDisplayFormat("###,###0.00");
    DBGrid33->addColumn("Col_Classe", "Classe", "CLASSE", 70);
    DBGrid33->addColumn("Col_Acordo", "Nº Acordo", "ACORDO", 120);
    criaQuadro(PageControl2, "TS_Quadro46", "Quadro 46", Q_Tipo46, DBGrid46, "quadro46",
               {"Novo", "Deletar", "Gravar"});
    DBGrid46->addColumn("Col_Ident", "Identificação Regime Especial", "IDENT_COD_REG", 200);
    DBGrid46->addColumn("Col_Valor46", "Valor", "VALOR", 110)->setDisplayFormat("###,###0.00");
    DBGrid46->addColumn("Col_Origem46", "Origem", "ORIGEM", 60);
    criaQuadro(PageControl2, "TS_Quadro47", "Quadro 47", Q_Tipo47, DBGrid47, "quadro47",
               {"Insert", "Delete", "Post"});
    DBGrid47->addColumn("Col_Municipio", "Código Municipio", "COD_MUNICIPIO", 120);
    DBGrid47->addColumn("Col_ValorCompra", "Valor Compra", "VALOR_COMPRA", 120)
        ->setDisplayFormat("###,###0.00");

    PageControl3 = new PageControl(TS_ComplementarAnual, "PageControl3");
    PageControl3->setAlign(Align::Client);
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(80 + i);
        criaQuadro(PageControl3, "TS_Quadro" + n, "Quadro " + n, TabelaAnual(i), DBGridAnual[i], kSqlAnual,
                   {"Insert", "Delete", "Post"});
        DBGridAnual[i]->addColumn("Col_Item" + n, "Item", "ITEM", 60)->setDisplayFormat("0##");
        std::vector<std::string> descricoes;
        for (const auto& [id, ds] : ItensAnuais(i))
            descricoes.push_back(ds);
        DBGridAnual[i]
            ->addColumn("Col_Descricao" + n, "Descricao", "DESCRICAO", 420)
            ->setPickList(descricoes);
        DBGridAnual[i]
            ->addColumn("Col_Conteudo" + n, "Contéudo", "CONTEUDO", 120)
            ->setDisplayFormat(i == 0 ? "#####0.00" : "###,###0.00");
    }
    PageControl3->onChange = [this] { PageControl3Change(); };

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    setAlign(ProgressBar1, Align::Bottom);
    ProgressBar1->setValue(0);

    Query1.setName("Query1");
    Query1.setDatabaseName(kDataBase);
    Query1.setCachedUpdates(true);
    Query1.sql().setText(dimeSql().text("itens_anuais"));

    CheckBox1->onClick = [this] { CheckBox1Click(); };
    CheckBox2->onClick = [this] { CheckBox2Click(); };
    Q_Tipo33.afterOpen = [this](Query&) { Q_Tipo33AfterOpen(); };
    setClientSize(860, 640);
}

Query& TF_ExportacaoDIME::TabelaAnual(int i) {
    Query* t[] = {&Q_Tipo80, &Q_Tipo81, &Q_Tipo82, &Q_Tipo83, &Q_Tipo84};
    return *t[i];
}

TabSheet* TF_ExportacaoDIME::criaQuadro(PageControl* pc, const std::string& nome, const std::string& titulo,
                                        Query& tabela, DBGrid*& grid, const char* sqlNome,
                                        const std::vector<std::string>& hints) {
    auto* aba = new TabSheet(pc, nome, titulo);
    const std::string sufixo = nome.substr(3);
    tabela.setName("Q_Tipo" + (sufixo == "Quadro12" ? std::string("33") : sufixo.substr(6)));
    tabela.setDatabaseName(kDataBase);
    tabela.setCachedUpdates(true);
    tabela.sql().setText(dimeSql().text(sqlNome));
    auto* ds = new DataSource(this, "DS_" + tabela.name(), &tabela);
    auto* barra = new Panel(aba, "Pnl_" + sufixo);
    barra->setAlign(Align::Top);
    barra->setMinimumHeight(28);
    const char* const acoes[] = {"Novo", "Exclui", "Grava"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new SpeedButton(barra, std::string("B_") + acoes[i] + sufixo, acoes[i]);
        b->setBounds(4 + 76 * i, 2, 72, 24);
        b->setHint(hints[static_cast<std::size_t>(i)]);
        Query* t = &tabela;
        if (i == 0) b->onClick = [t] { t->append(); };
        if (i == 1)
            b->onClick = [t] {
                if (t->active() && !t->isEmpty()) t->deleteRecord();
            };
        if (i == 2) b->onClick = [this, t] { postaPendente(*t); };
    }
    grid = new DBGrid(aba, "DBGrid_" + sufixo);
    grid->setAlign(Align::Client);
    grid->setDataSource(ds);
    if (std::string(sqlNome) == kSqlAnual) {
        Query* t = &tabela;
        ds->onDataChange = [this, t](Field* campo) { descricaoMudou(*t, campo); };
        const int quadro = std::stoi(sufixo.substr(6)) - 80;
        tabela.beforePost = [quadro](Query& q) {
            Field& item = q.fieldByName("ITEM");
            const std::string numeroQuadro = std::to_string(80 + quadro);
            if (item.isNull()) return;
            const double v = item.asFloat();
            bool conhecido = false;
            for (const auto& [id, ds2] : ItensAnuais(quadro))
                conhecido |= id == platform::roundHalfAway(v);
            if (!conhecido) {
                messageDlg(fmt::format("O item {:03.0f} não pertence ao quadro {}. Por favor, verifique!", v,
                                       numeroQuadro),
                           MsgKind::Warning, Buttons::Ok);
                platform::abortSilently();
            }
            if (ValorCampo(q.fieldByName("CONTEUDO")) < 0) {
                messageDlg(fmt::format("O conteúdo do quadro {} não pode ser negativo.", numeroQuadro),
                           MsgKind::Warning, Buttons::Ok);
                platform::abortSilently();
            }
        };
    } else if (std::string(sqlNome) == "quadro12") {
        tabela.beforePost = [](Query& q) {
            if (!platform::parseDate(q.fieldByName("DATA").asString(), "DD/MM/YYYY")) {
                messageDlg("Por favor verifique a data de vencimento informada nos registros do quadro 12!",
                           MsgKind::Error, Buttons::Ok);
                platform::abortSilently();
            }
            const double origem = platform::roundHalfAway(ValorCampo(q.fieldByName("ORIGEM")));
            if (origem < 1 || origem > 9) {
                messageDlg("A origem do quadro 12 deve ser um número de 1 a 9. Por favor, verifique!",
                           MsgKind::Warning, Buttons::Ok);
                platform::abortSilently();
            }
            for (const char* c : {"CODIGO_RECEITA", "VALOR", "CLASSE", "ACORDO"})
                if (ValorCampo(q.fieldByName(c)) < 0) {
                    messageDlg("Os valores do quadro 12 não podem ser negativos. Por favor, verifique!",
                               MsgKind::Warning, Buttons::Ok);
                    platform::abortSilently();
                }
        };
    } else {
        const std::string quadro = std::string(sqlNome).substr(6);
        tabela.beforePost = [quadro](Query& q) {
            for (int i = 0; i < q.fieldCount(); ++i)
                if (q.fields(i).dataType() != platform::db::FieldType::String &&
                    ValorCampo(q.fields(i)) < 0) {
                    messageDlg(
                        fmt::format("Os valores do quadro {} não podem ser negativos. Por favor, verifique!",
                                    quadro),
                        MsgKind::Warning, Buttons::Ok);
                    platform::abortSilently();
                }
        };
    }
    return aba;
}

void TF_ExportacaoDIME::descricaoMudou(Query& tabela, Field* campo) {
    if (ajustandoDescricao_ || campo == nullptr) return;
    if (tabela.state() != DataSetState::Edit && tabela.state() != DataSetState::Insert) return;
    const int quadro = [&] {
        for (int i = 0; i < 5; ++i)
            if (&TabelaAnual(i) == &tabela) return i;
        return 0;
    }();
    ajustandoDescricao_ = true;
    try {
        if (campo->fieldName() == "ITEM") {
            std::string ds;
            if (!campo->isNull())
                for (const auto& [id, d] : ItensAnuais(quadro))
                    if (id == platform::roundHalfAway(campo->asFloat())) ds = d;
            tabela.fieldByName("DESCRICAO").setAsString(ds);
        } else if (campo->fieldName() == "DESCRICAO") {
            for (const auto& [id, d] : ItensAnuais(quadro))
                if (d == campo->asString()) tabela.fieldByName("ITEM").setValue(Variant(id));
        }
    } catch (...) {
        ajustandoDescricao_ = false;
        throw;
    }
    ajustandoDescricao_ = false;
}

void TF_ExportacaoDIME::reabreVazia(Query& tabela, const char*) {
    tabela.close();
    tabela.open();
}

void TF_ExportacaoDIME::postaPendente(Query& tabela) {
    if (!tabela.active()) return;
    if (tabela.state() == DataSetState::Insert && !tabela.modified()) {
        tabela.cancel();
        return;
    }
    if (tabela.state() == DataSetState::Edit || tabela.state() == DataSetState::Insert) tabela.post();
}

void TF_ExportacaoDIME::FormCreate() {
    TF_Print_Form5::FormCreate();
    TS_ComplementarAnual->setTabVisible(false);
    reabreVazia(Q_Tipo33, "quadro12");
    Q_Tipo46.open();
    Q_Tipo47.open();
    PageControl1->setActivePageIndex(0);
    PageControl2->setActivePageIndex(0);
    PageControl3->setActivePageIndex(0);
    PageControl3Change();
}

void TF_ExportacaoDIME::Q_Tipo33AfterOpen() {
    // The due date is typed as day, month and four-digit year with its slashes.
    if (auto* f = Q_Tipo33.findField("DATA")) f->setDisplayFormat({});
}

double TF_ExportacaoDIME::ValorCampo(Field& campo) {
    return campo.isNull() ? 0.0 : campo.asFloat();
}

void TF_ExportacaoDIME::CheckBox1Click() {
    TS_DeclaracaoIcms->setTabVisible(CheckBox1->checked());
}

void TF_ExportacaoDIME::CheckBox2Click() {
    if (!CheckBox2->checked()) {
        bool temLinhas = false;
        for (int i = 0; i < 5; ++i) {
            Query& t = TabelaAnual(i);
            if (t.active()) {
                if (t.state() == DataSetState::Insert && !t.modified()) t.cancel();
                temLinhas |= !t.isEmpty();
            }
        }
        if (temLinhas &&
            messageDlg(
                "Desmarcar a Declaração Complementar Anual descarta as linhas digitadas nos quadros 80 a 84. "
                "Deseja continuar?",
                MsgKind::Confirmation, Buttons::YesNo) != mrYes) {
            QSignalBlocker bloqueio(CheckBox2);
            CheckBox2->setChecked(true);
            return;
        }
        for (int i = 0; i < 5; ++i)
            TabelaAnual(i).close();
        TS_ComplementarAnual->setTabVisible(false);
        return;
    }
    TS_ComplementarAnual->setTabVisible(true);
    for (int i = 0; i < 5; ++i)
        reabreVazia(TabelaAnual(i), kSqlAnual);
    PageControl1->setActivePage(TS_DeclaracaoIcms);
    PageControl3Change();
}

void TF_ExportacaoDIME::PageControl3Change() {
    const int aba = std::max(0, PageControl3->activePageIndex());
    Query1.close();
    Query1.open();
    for (const auto& [id, ds] : ItensAnuais(aba)) {
        Query1.append();
        Query1.fieldByName("ID").setValue(Variant(id));
        Query1.fieldByName("DS").setAsString(ds);
        Query1.post();
    }
    if (!CheckBox2->checked()) return;
    Query& t = TabelaAnual(aba);
    if (!t.active()) return;
    if (t.isEmpty() && t.state() == DataSetState::Browse) t.append();
}

dime::Declaracao TF_ExportacaoDIME::Declaracao() {
    dime::Declaracao d;
    d.codigoEmpresa = v_CodigoEmpresa;
    d.idApuracaoIcms = v_idApuracaoIcms;
    d.mes = v_Mes;
    d.ano = v_Ano;
    auto& o = d.opcoes;
    static const int portes[] = {1, 2, 3, 9};
    o.porteEmpresa = portes[std::clamp(RG_PorteEmpresa->itemIndex(), 0, 3)];
    o.apuracaoConsolidada = RG_ApuracaoConsolidada->itemIndex() + 1;
    o.escritaContabil = RG_EscritaContabil->itemIndex() + 1;
    o.movimento = RG_Movimento->itemIndex() + 1;
    o.creditosIncentivosFiscais = RG_CreditosIncentivos->itemIndex() + 1;
    o.creditosPresumidos = RG_CreditosPresumidos->itemIndex() + 1;
    o.substitutoTributario = RG_SubstitutoTributario->itemIndex() + 1;
    o.transferenciaCredito = RG_TransferenciaCredito->itemIndex() + 1;
    try {
        o.quantidadeTrabalhadores = std::stoi(SE_QuantidadeTrabalhadores->text());
    } catch (...) {
        o.quantidadeTrabalhadores = 0;
    }
    auto num = [](Query& q, const char* c) -> std::optional<double> {
        Field& f = q.fieldByName(c);
        if (f.isNull()) return std::nullopt;
        return f.asFloat();
    };
    auto percorre = [this](Query& q, auto&& f) {
        if (!q.active()) return;
        postaPendente(q);
        for (q.first(); !q.eof(); q.next())
            f(q);
    };
    percorre(Q_Tipo33, [&](Query& q) {
        d.quadro12.push_back({num(q, "ORIGEM"), num(q, "CODIGO_RECEITA"), num(q, "VALOR"), num(q, "CLASSE"),
                              num(q, "ACORDO"), q.fieldByName("DATA").asString()});
    });
    percorre(Q_Tipo46, [&](Query& q) {
        d.quadro46.push_back({num(q, "IDENT_COD_REG"), num(q, "VALOR"), num(q, "ORIGEM")});
    });
    percorre(Q_Tipo47, [&](Query& q) {
        d.quadro47.push_back({num(q, "COD_MUNICIPIO"), num(q, "VALOR_COMPRA")});
    });
    d.complementarAnual = CheckBox2->checked();
    if (d.complementarAnual)
        for (int i = 0; i < 5; ++i)
            percorre(TabelaAnual(i), [&](Query& q) {
                d.anual[i].push_back({num(q, "ITEM"), num(q, "CONTEUDO")});
            });
    return d;
}

void TF_ExportacaoDIME::B_VisualizaClick() {
    TF_Print_Form5::B_VisualizaClick();
    ArquivoGerado = false;
    if (CheckBox2->checked()) {
        bool algum = false;
        for (int i = 0; i < 5; ++i) {
            Query& t = TabelaAnual(i);
            if (t.active() && t.state() == DataSetState::Insert && !t.modified()) t.cancel();
            algum |= t.active() && !t.isEmpty();
        }
        if (!algum) {
            messageDlg("Por favor Preencher a Declaração Complementar Anual", MsgKind::Information,
                       Buttons::Ok);
            platform::abortSilently();
        }
    }
    dime::Declaracao d = Declaracao();
    try {
        dime::ValidaQuadros(d);
    } catch (const platform::Error& e) {
        const bool vencimento = std::string(e.what()).find("data de vencimento") != std::string::npos;
        messageDlg(e.what(), vencimento ? MsgKind::Error : MsgKind::Warning, Buttons::Ok);
        platform::abortSilently();
    }
    ConfereGeracao(RegistroGeracao);
    try {
        platform::TextFileWriter arquivo(v_caminhoArquivo);
        dime::GeraArquivo(d, arquivo, [this](int pos, int max) {
            ProgressBar1->setMaximum(max);
            ProgressBar1->setValue(pos);
        });
        ConcluiGeracao(RegistroGeracao, arquivo);
        ArquivoGerado = true;
    } catch (const platform::Abort&) {
        ProgressBar1->setValue(0);
        throw; // told already
    } catch (const std::exception& e) {
        ProgressBar1->setValue(0);
        messageDlg(std::string("Erro no  Processo !\n\n") + e.what(), MsgKind::Error, Buttons::Ok);
        return;
    }
    messageDlg("Processamento Concluído!", MsgKind::Information, Buttons::Ok);
    ProgressBar1->setValue(0);
}

void RegistraGeradorDime() {
    RegistraGerador("DIME", [](const TParametrosGeracao& p) {
        JanelaGeracao<TF_ExportacaoDIME> janela(F_ExportacaoDIME, p, p.CodigoEmpresa, p.IdApuracaoIcms,
                                                p.DataInicial, p.DataFinal, p.CaminhoArquivo);
        janela->showModal();
        return janela.resultado();
    });
}
