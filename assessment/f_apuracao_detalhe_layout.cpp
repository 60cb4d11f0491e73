// The layout of the assessment detail window: its queries and data sources, the header and one
// function per tab. The handlers are in f_apuracao_detalhe.cpp.
#include <algorithm>
#include <string>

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
        col->setSummary(SummaryKind::Sum, "#,0.00");
    }
    g->setShowFooter(true);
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

// A state's full line, as the own-operations result reads it.
void colunasEstado(DBGrid* g, const std::string& sufixo) {
    const std::string& s = sufixo;
    const std::string pre = g->name();
    struct C {
        std::string campo, titulo;
    };
    g->addColumn(pre + "UF", "UF", "UF", 40);
    for (const C& c :
         {C{"VALOR_IMPOSTO_" + s + "_DEBITO", "Débitos"}, C{"OUTROS_DEBITOS_" + s, "Outros Débitos"},
          C{"ESTORNOS_CREDITO_" + s, "Estorno de Créditos"}, C{"TOTAL_DEBITO_IMPOSTO_" + s, "Total Débito"},
          C{"VALOR_IMPOSTO_" + s + "_CREDITO", "Créditos"}, C{"OUTROS_CREDITO_" + s, "Outros Créditos"},
          C{"ESTORNOS_DEBITO_" + s, "Estorno de Débitos"}, C{"SUBTOTAL_" + s, "Subtotal"},
          C{"SALDO_CREDOR_" + s, "Saldo Credor do Período Anterior"}, C{"DEVOLUCAO_" + s, "Devolução"},
          C{"TOTAL_CREDITO_IMPOSTO_" + s, "Total Crédito"}, C{"DEDUCAO_" + s, "Deduções"},
          C{"SALDO_DEVEDOR_" + s, "Saldo Devedor"}, C{"IMPOSTO_RECOLHER_" + s, "Imposto a Recolher"},
          C{"SALDOCR_TRANS_SEGUINTE_" + s, "Saldo Credor a Transportar"}})
        g->addColumn(pre + c.campo, c.titulo, c.campo, 90)->setDisplayFormat("#,0.00");
}

// The payment of a state below its grid: obligation (items "(code) - description", values the
// ids), revenue code and due date of the current line, each under its caption.
void pagamento(QWidget* painel, DataSource* ds, DBComboBox* obrigacao, DBEdit* receita,
               DBDateEdit* vencimento, const char* campoVencimento) {
    build::label(painel, "lbl" + obrigacao->name(), "Código Obrigação", {4, 180});
    build::bind(obrigacao, ds, "ID_TABELA_OBRIGACAO_ICMS", {4, 196, 300});
    build::label(painel, "lbl" + receita->name(), "Código Receita", {310, 180});
    build::bind(receita, ds, "CODIGO_RECEITA_EFD", {310, 196, 120});
    build::label(painel, "lbl" + vencimento->name(), "Data Vencimento", {436, 180});
    build::bind(vencimento, ds, campoVencimento, {436, 196, 100});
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
    OBX_CREATE(GroupBox1, GroupBox, p, "Responsável")->setBounds(8, 8, 420, 120);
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
    build::bind(OBX_CREATE(DBText15, DBEdit, GroupBox1), ds, "NOME", {234, 72, 178});
    DBText15->setReadOnly(true);

    OBX_CREATE(GroupBox4, GroupBox, p, " EFD ")->setBounds(436, 8, 340, 60);
    build::label(GroupBox4, "lblPerfil", "Perfil", {8, 18, 60});
    build::bound<DBEdit>(GroupBox4, "DBTextPerfil", ds, "PERFIL_EFD", {8, 32, 50})->setReadOnly(true);
    build::label(GroupBox4, "lblVersao", "Versão", {66, 18, 60});
    build::bound<DBEdit>(GroupBox4, "DBTextVersao", ds, "VERSAO_EFD", {66, 32, 50})->setReadOnly(true);
    build::label(GroupBox4, "lblBloco1010", "Gera Bloco 1010", {124, 18, 100});
    build::bound<DBEdit>(GroupBox4, "DBTextBloco1010", ds, "GERA_BLOCO_1010", {124, 32, 60})
        ->setReadOnly(true);

    OBX_CREATE(grbAtividadePredominante, GroupBox, p, "  Atividade Predominante  ")
        ->setBounds(8, 134, 420, 190);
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

    OBX_CREATE(grb_Registro1100, GroupBox, p, " Registro 1100 ")->setBounds(436, 74, 340, 90);
    build::bind(OBX_CREATE(rdgRegistro1100, DBRadioGroup, grb_Registro1100), ds,
                "UTILIZA_DATA_AVERBACAO_1100", {8, 16, 320, 44});
    rdgRegistro1100->setItems({"Utilizar Data BL", "Utilizar Data Averbação"});
    rdgRegistro1100->values = {"0", "1"};
    rdgRegistro1100->setColumns(2);
    build::checkBox(OBX_CREATE(chkConsideracao1105_1110, DBCheckBox, grb_Registro1100,
                               "Considerar notas Canceladas e Denegadas no 1105 e 1110"),
                    ds, "CONSIDERA_NOTA_CANCELADA_1100", {8, 64, 326});

    OBX_CREATE(grpbxParametros, GroupBox, p, "")->setBounds(436, 170, 340, 36);
    build::checkBox(OBX_CREATE(chkRegistro1400, DBCheckBox, grpbxParametros, "Gera Registro 1400"), ds,
                    "GERA_BLOCO_1400", {8, 12, 200});

    build::checkBox(OBX_CREATE(chkGeraBlocoK, DBCheckBox, p, "Gerar Bloco K"), ds, "GERA_BLOCO_K",
                    {444, 212, 120});
    OBX_CREATE(gbBlocoK, GroupBox, p, "")->setBounds(436, 230, 340, 150);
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

    OBX_CREATE(GroupBox5, GroupBox, p, "Crédito Presumido / Crédito Outorgado")->setBounds(8, 330, 420, 230);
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
    QWidget* fch = TabSheet4;
    OBX_CREATE(btnApurar, SpeedButton, fch, "&Apurar")->setBounds(4, 4, 80, 24);
    OBX_CREATE(btnImprimirApuracao, SpeedButton, fch, "&Imprimir")->setBounds(88, 4, 80, 24);
    build::label(fch, "lblUltimaApuracao", "Última apuração", {176, 8, 100});
    build::bound<DBEdit>(fch, "DBTextUsuarioApuracao", ds, "USUARIO_APURACAO", {280, 4, 100})
        ->setReadOnly(true);
    build::bound<DBEdit>(fch, "DBTextDataApuracao", ds, "DATA_APURACAO", {384, 4, 120})->setReadOnly(true);
    OBX_CREATE(pnlPeriodoInconsistencia, Panel, fch);
    pnlPeriodoInconsistencia->setCaption("Periodo com Inconsistências");
    pnlPeriodoInconsistencia->setBounds(510, 4, 180, 24);
    pnlPeriodoInconsistencia->setVisible(false);
    OBX_CREATE(btnVisualizarDocInconsistencias, SpeedButton, fch, "...");
    btnVisualizarDocInconsistencias->setHint("Clique para Visualizar os Documentos Inconsistentes");
    btnVisualizarDocInconsistencias->setBounds(694, 4, 24, 24);
    btnVisualizarDocInconsistencias->setVisible(false);
    auto* gbFechamento = build::group(fch, "GroupBoxFechamento", "Fechamento", {4, 32, 420, 44});
    build::label(gbFechamento, "lblUsuarioFechamento", "Usuário", {8, 20, 50});
    build::bound<DBEdit>(gbFechamento, "DBTextUsuarioFechamento", ds, "USUARIO_FECHAMENTO", {60, 16, 100})
        ->setReadOnly(true);
    build::label(gbFechamento, "lblDataFechamento", "Data", {166, 20, 30});
    build::bound<DBEdit>(gbFechamento, "DBTextDataFechamento", ds, "DATA_FECHAMENTO", {198, 16, 130})
        ->setReadOnly(true);
    OBX_CREATE(btnReabrir, Button, gbFechamento, "Fechar")->setBounds(334, 14, 78, 24);

    OBX_CREATE(Panel12, Panel, fch)->setBounds(4, 80, 780, 400);
    auto* gbResultado = build::group(Panel12, "GroupBoxResultado", "Resultado da Apuração", {0, 0, 780, 400});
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
    build::label(gbResultado, "lblIcms", "ICMS", {330, 14, 100});
    build::label(gbResultado, "lblIpi", "IPI", {450, 14, 100});
    int y = 30;
    for (const auto& l : linhas) {
        build::label(gbResultado, std::string("lbl") + l.icms, l.titulo, {8, y + 3, 310});
        build::bound<DBEdit>(gbResultado, std::string("edt") + l.icms, DsResumo, l.icms, {330, y, 110})
            ->setReadOnly(true);
        if (l.ipi)
            build::bound<DBEdit>(gbResultado, std::string("edt") + l.ipi, DsResumo, l.ipi, {450, y, 110})
                ->setReadOnly(true);
        y += 22;
    }
    build::label(gbResultado, "lblCodigoObrigacao", "Código Obrigação", {8, y + 3});
    build::bind(OBX_CREATE(rcbCodigoObrigacaoIcms, DBLookupComboBox, gbResultado), ds,
                "ID_TABELA_OBRIGACAO_ICMS", {130, y, 310});
    rcbCodigoObrigacaoIcms->setListSource(DsTabelaObrigacaoIcms);
    rcbCodigoObrigacaoIcms->setFields("ID_TABELA_OBRIGACAO_ICMS", "DESCRICAO_OBRIGACAO");
    y += 24;
    build::label(gbResultado, "lblCodigoReceita", "Código Receita", {8, y + 3});
    build::bind(OBX_CREATE(dbeCodigoReceita, DBEdit, gbResultado), ds, "CODIGO_RECEITA_EFD", {130, y, 120});
    build::label(gbResultado, "lblDataVencimento", "Data Vencimento", {260, y + 3, 100});
    build::bind(OBX_CREATE(ddeDataVencimentoIcms, DBDateEdit, gbResultado), ds, "DATA_VENCIMENTO_RECOLHER",
                {360, y, 100});
    gbResultado->resize(780, y + 30);
    Panel12->resize(780, y + 30);

    OBX_CREATE(cxPageControl1, PageControl, fch)->setBounds(4, y + 114, 780, 260);
    // The lower panel takes the rest of the tab and never runs past its bottom.
    build::onResize(fch, [fch, pc = cxPageControl1, topo = y + 114] {
        pc->setBounds(4, topo, std::max(100, fch->width() - 8), std::max(80, fch->height() - topo - 4));
    });
    OBX_CREATE(TabICMSST, TabSheet, cxPageControl1, "ICMS ST");
    OBX_CREATE(TabDIFAL, TabSheet, cxPageControl1, "DIFAL");
    OBX_CREATE(TabFCP, TabSheet, cxPageControl1, "FCP");
    OBX_CREATE(TabFUNDERSUL, TabSheet, cxPageControl1, "FUNDERSUL");
    OBX_CREATE(TabFUNDEINFRA, TabSheet, cxPageControl1, "FUNDEINFRA");
    OBX_CREATE(Panel23, Panel, TabICMSST)->setAlign(Align::Client);
    OBX_CREATE(Panel179, Panel, TabDIFAL)->setAlign(Align::Client);
    OBX_CREATE(pnlFCP, Panel, TabFCP)->setAlign(Align::Client);
    OBX_CREATE(Panel263, Panel, TabFUNDERSUL)->setAlign(Align::Client);

    build::grid(OBX_CREATE(dcgICMSST, DBGrid, Panel23), DsResumoIcmsST)->setBounds(0, 0, 776, 170);
    colunasEstado(dcgICMSST, "ICMS");
    OBX_CREATE(rcbCodigoObrigacaoSt, DBComboBox, Panel23);
    OBX_CREATE(dbeCodigoReceitaSt, DBEdit, Panel23);
    OBX_CREATE(ddeDataVencimentoST, DBDateEdit, Panel23);
    pagamento(Panel23, DsResumoIcmsST, rcbCodigoObrigacaoSt, dbeCodigoReceitaSt, ddeDataVencimentoST,
              "DATA_VENCIMENTO_RECOLHER");
    build::grid(OBX_CREATE(DBCtrlGrid1, DBGrid, Panel179), DsResumoDIFAL)->setBounds(0, 0, 776, 170);
    colunasEstado(DBCtrlGrid1, "DIFAL");
    OBX_CREATE(cmbCodigoObrigadoDIFAL, DBComboBox, Panel179);
    OBX_CREATE(edtCodigoReceitaDIFAL, DBEdit, Panel179);
    OBX_CREATE(edtDataVencimentoDIFAL, DBDateEdit, Panel179);
    pagamento(Panel179, DsResumoDIFAL, cmbCodigoObrigadoDIFAL, edtCodigoReceitaDIFAL, edtDataVencimentoDIFAL,
              "DATA_VENCIMENTO_RECOLHER");
    build::grid(OBX_CREATE(grdFCP, DBGrid, pnlFCP), DsResumoFCP)->setBounds(0, 0, 776, 170);
    colunasEstado(grdFCP, "DIFAL");
    OBX_CREATE(cmbCodigoObrigadoFCP, DBComboBox, pnlFCP);
    OBX_CREATE(edtCodigoReceitaFCP, DBEdit, pnlFCP);
    OBX_CREATE(edtDataVencimentoFCP, DBDateEdit, pnlFCP);
    pagamento(pnlFCP, DsResumoFCP, cmbCodigoObrigadoFCP, edtCodigoReceitaFCP, edtDataVencimentoFCP,
              "DATA_VENCIMENTO_RECOLHER");
    build::grid(OBX_CREATE(DBCtrlGrid2, DBGrid, Panel263), DsResumoFundersul)->setBounds(0, 0, 776, 170);
    DBCtrlGrid2->addColumn("DBCtrlGrid2VALOR", "Imposto a Recolher", "VALOR", 120)
        ->setDisplayFormat("#,0.00");
    DBCtrlGrid2->addColumn("DBCtrlGrid2DATA_VENCIMENTO", "Data Vencimento", "DATA_VENCIMENTO", 120);
    // FUNDERSUL: the parameters' obligation and revenue code, shown only; the line's due date.
    OBX_CREATE(RxDBComboBox1, DBComboBox, Panel263);
    OBX_CREATE(DBEdit1, DBEdit, Panel263);
    OBX_CREATE(DBDateEdit1, DBDateEdit, Panel263);
    pagamento(Panel263, DsResumoFundersul, RxDBComboBox1, DBEdit1, DBDateEdit1, "DATA_VENCIMENTO");
    RxDBComboBox1->setEnabled(false);
    DBEdit1->setReadOnly(true);
    DBEdit1->setEnabled(false);
    build::grid(OBX_CREATE(grdFundeinfra, DBGrid, TabFUNDEINFRA), DsResumoFundeinfra)
        ->setBounds(0, 0, 776, 170);
    grdFundeinfra->addColumn("grdFundeinfraVALOR", "Imposto a Recolher", "VALOR", 120)
        ->setDisplayFormat("#,0.00");
    grdFundeinfra->addColumn("grdFundeinfraDATA_VENCIMENTO", "Data Vencimento", "DATA_VENCIMENTO", 120);
    build::label(TabFUNDEINFRA, "lblDataVencimentoFundeinfra", "Data Vencimento", {4, 180});
    build::bind(OBX_CREATE(DBDateEditFundeinfra, DBDateEdit, TabFUNDEINFRA), DsResumoFundeinfra,
                "DATA_VENCIMENTO", {4, 196, 100});

    DBDateEdit1->onExit = [this] { DBDateEdit1Exit(); };
    DBDateEditFundeinfra->onExit = [this] { DBDateEditFundeinfraExit(); };
    TabSheet4->onShow = [this] { TabSheet4Show(); };
    btnApurar->onClick = [this] { btnApurarClick(); };
    // Enabled by the period's state once a row is shown (CarregaTela).
    for (QWidget* w : std::initializer_list<QWidget*>{btnApurar, btnImprimirApuracao, btnReabrir})
        w->setEnabled(false);
}
