#pragma once
// TF_ApuracaoIcmsIPIDetalhe ("Apuração ICMS e IPI - Detalhe"): the modal record editor of one
// assessment period. Every data-aware control is bound to the list's DS_MainTable, so the row
// selected in the list is the row edited here. It shows the period's options, the document
// totals by state and CFOP, the tax summaries with their payment data, and the closing page.
// The calculation, closing, partial assessments, adjustment lines and generator buttons are
// present and disabled until their routines exist.
#include <cstdint>
#include <functional>
#include <string>

#include <QScrollArea>

#include "framework/tf_detailgrid5.h"
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"

class TF_ApuracaoIcmsIPI;
class TF_ApuracaoIcmsIPIDetalheApuracaoParcial;

class TF_ApuracaoIcmsIPIDetalhe : public TF_DetailGrid5 {
    Q_OBJECT

public:
    TF_ApuracaoIcmsIPIDetalhe(QWidget* owner, TF_ApuracaoIcmsIPI* lista);
    ~TF_ApuracaoIcmsIPIDetalhe() override;

    TF_ApuracaoIcmsIPI* Lista;

    // Header.
    platform::ui::Panel* Panel57;
    platform::ui::DBEdit* dbtxtApuracao;
    platform::ui::DBDateEdit* dtpDataInicial;
    platform::ui::DBDateEdit* dtpDataFinal;
    platform::ui::GroupBox* GpB_ApuracaoConsolidada;
    platform::ui::Label* lblCgcIe;
    platform::ui::Label* lblListaEmpresa;

    platform::ui::PageControl* PageControl1;
    platform::ui::TabSheet* TbsParametros;
    platform::ui::TabSheet* TabSheet2;
    platform::ui::TabSheet* TabSheet3;
    platform::ui::TabSheet* TabApuracaoParcial;
    platform::ui::TabSheet* TabSheet4;

    // "Parâmetros".
    platform::ui::GroupBox* GroupBox1;
    platform::ui::DBEdit* DBEdit2;
    platform::ui::DBEdit* DBEdit3;
    platform::ui::DBEdit* DBEdit4;
    platform::ui::DBEdit* edtEscritorioContabilidade;
    platform::ui::SpeedButton* b_entidade;
    platform::ui::DBEdit* DBText15;
    platform::ui::GroupBox* GroupBox4;
    platform::ui::GroupBox* grbAtividadePredominante;
    platform::ui::DBRadioGroup* rgpAtividade;
    platform::ui::Panel* pnlClassificacaoEstabelecimento;
    platform::ui::DBLookupComboBox* cmbClassificacaoEstabelecimento;
    platform::ui::GroupBox* grb_Registro1100;
    platform::ui::DBRadioGroup* rdgRegistro1100;
    platform::ui::DBCheckBox* chkConsideracao1105_1110;
    platform::ui::GroupBox* grpbxParametros;
    platform::ui::DBCheckBox* chkRegistro1400;
    platform::ui::DBCheckBox* chkGeraBlocoK;
    platform::ui::GroupBox* gbBlocoK;
    platform::ui::DBRadioGroup* rdgBlocoKCompleto;
    platform::ui::SpeedButton* BTN_Informacao;
    platform::ui::DBRadioGroup* rdgTipoDocBlocoK;
    platform::ui::GroupBox* GroupBox5;
    platform::ui::DBCheckBox* CK_GeraRegistro_c197;
    platform::ui::DBCheckBox* CK_SaidaCreditoRegistro_e110;
    platform::ui::DBCheckBox* CK_SaidaRegistro_e111;
    platform::ui::DBCheckBox* CK_DevolucaoSaidaDebito_e110;
    platform::ui::DBCheckBox* CK_DevolucaoSaidaCredito_e110;
    platform::ui::Label* lblHistoricoDevolucao;
    platform::ui::DBEdit* DBEdt_HistoricoDevolucaoSaida;
    platform::ui::SpeedButton* SpB_HistoricoDevolucaoSaida;
    platform::ui::DBEdit* DBText96;
    platform::ui::DBCheckBox* CK_DevolucaoSaida_e111;

    // "Débitos" / "Créditos".
    platform::ui::PageControl* pgDebitos;
    platform::ui::TabSheet* TabNotasSaidas;
    platform::ui::TabSheet* TabResumoSaidas;
    platform::ui::TabSheet* TabPortariaCATSaidas;
    platform::ui::DBGrid* cxGrid3;
    platform::ui::DBGrid* cxGrid2;
    platform::ui::SpeedButton* SpeedButton2;
    platform::ui::SpeedButton* SpeedButton1;
    platform::ui::PageControl* PageControlEntradas;
    platform::ui::TabSheet* TabNotasEntradas;
    platform::ui::TabSheet* TabResumoEntradas;
    platform::ui::TabSheet* TabPortariaCATEntradas;
    platform::ui::DBGrid* cxGrid5;
    platform::ui::DBGrid* cxGrid6;
    platform::ui::SpeedButton* SpeedButton7;
    platform::ui::SpeedButton* SpeedButton8;
    platform::ui::Label* Lbl_DebitoProcessamentoCAT;
    platform::ui::Label* Lbl_CreditoProcessamentoCAT;
    platform::ui::DBGrid* Grd_DebitoPortariaCAT;
    platform::ui::DBGrid* Grd_DebitoPortariaC197D197;
    platform::ui::DBGrid* Grd_CreditoPortariaCAT;
    platform::ui::DBGrid* Grd_CreditoPortariaC197D197;
    platform::ui::SpeedButton* SpeedButton15;
    platform::ui::SpeedButton* SpeedButton9;
    platform::ui::SpeedButton* SpeedButton11;
    platform::ui::SpeedButton* SpeedButton13;

    // "Apuração Parcial".
    platform::ui::SpeedButton* B_IncluiApuracaoParcial;
    platform::ui::SpeedButton* B_ModificaApuracaoParcial;
    platform::ui::SpeedButton* B_ExcluiApuracaoParcial;

    // "Fechamento": its groups one below the other in a scrolled panel, each in its own space.
    QScrollArea* sbxFechamento = nullptr;
    platform::ui::Panel* pnlFechamento = nullptr;
    platform::ui::SpeedButton* btnApurar;
    platform::ui::SpeedButton* btnImprimirApuracao;
    platform::ui::Panel* pnlPeriodoInconsistencia;
    platform::ui::SpeedButton* btnVisualizarDocInconsistencias;
    platform::ui::Button* btnReabrir;
    platform::ui::Panel* Panel12;
    platform::ui::DBLookupComboBox* rcbCodigoObrigacaoIcms;
    platform::ui::DBEdit* dbeCodigoReceita;
    platform::ui::DBDateEdit* ddeDataVencimentoIcms;
    platform::ui::PageControl* cxPageControl1;
    platform::ui::TabSheet* TabICMSST;
    platform::ui::TabSheet* TabDIFAL;
    platform::ui::TabSheet* TabFCP;
    platform::ui::TabSheet* TabFUNDERSUL;
    platform::ui::TabSheet* TabFUNDEINFRA;
    platform::ui::Panel* Panel23;
    platform::ui::Panel* Panel179;
    platform::ui::Panel* pnlFCP;
    platform::ui::Panel* Panel263;
    platform::ui::DBGrid* dcgICMSST;
    platform::ui::DBGrid* DBCtrlGrid1;
    platform::ui::DBGrid* grdFCP;
    platform::ui::DBGrid* DBCtrlGrid2;
    platform::ui::DBGrid* grdFundeinfra;
    platform::ui::DBComboBox* rcbCodigoObrigacaoSt;
    platform::ui::DBEdit* dbeCodigoReceitaSt;
    platform::ui::DBDateEdit* ddeDataVencimentoST;
    platform::ui::DBComboBox* cmbCodigoObrigadoDIFAL;
    platform::ui::DBEdit* edtCodigoReceitaDIFAL;
    platform::ui::DBDateEdit* edtDataVencimentoDIFAL;
    platform::ui::DBComboBox* cmbCodigoObrigadoFCP;
    platform::ui::DBEdit* edtCodigoReceitaFCP;
    platform::ui::DBDateEdit* edtDataVencimentoFCP;
    platform::ui::DBComboBox* RxDBComboBox1;
    platform::ui::DBEdit* DBEdit1;
    platform::ui::DBDateEdit* DBDateEdit1;
    platform::ui::DBDateEdit* DBDateEditFundeinfra;

    // Queries of the window.
    platform::db::Query QryResumo, Q_ResumoIcmsST, Q_ResumoDIFAL, Q_ResumoFCP, Q_ResumoFundersul,
        Q_ResumoFundeinfra;
    platform::db::Query Q_TabelaObrigacaoIcms, Q_EFDClassificacaoEstabelecimento;
    platform::db::Query Q_CFOP_SAIDA, Q_UF_SAIDA, Q_CFOP_ENTRADA, Q_UF_ENTRADA;
    platform::db::Query Qr_DebitoPortariaCAT, Qr_CreditoPortariaCAT, Qr_DebitoPortariaC197D197,
        Qr_CreditoPortariaC197D197;
    platform::db::UpdateSql UPD_ResumoFundersul;
    platform::ui::DataSource *DsResumo, *DsResumoIcmsST, *DsResumoDIFAL, *DsResumoFCP, *DsResumoFundersul,
        *DsResumoFundeinfra, *DsTabelaObrigacaoIcms, *DsEFDClassificacao, *DsCFOPSaida, *DsUFSaida,
        *DsCFOPEntrada, *DsUFEntrada, *DsDebitoPortariaCAT, *DsCreditoPortariaCAT, *DsDebitoPortariaC197D197,
        *DsCreditoPortariaC197D197;

    std::string NewDataInicial;
    std::string OldDataInicial;
    bool vAtualizaCreditoPresumidoManual = false;

    void FormCreate() override;
    void FormShow() override;
    void FormClose(platform::ui::CloseAction& Action) override;
    void B_NovoClick() override;
    void B_GravaClick() override;

    // The layout (f_apuracao_detalhe_layout.cpp): the queries and their data sources, the header
    // with the page control, one function per tab; LigaConsultas wires the queries' events.
    void CriaConsultas();
    void CriaCabecalho(platform::ui::DataSource* ds);
    void CriaAbaParametros(platform::ui::DataSource* ds);
    void CriaAbasDebitosCreditos();
    void CriaBotoesApuracaoParcial();
    void CriaAbaFechamento(platform::ui::DataSource* ds);
    // Places the groups of "Fechamento" for the tab's width (and whether the summaries' page
    // control is shown); the content is as tall as its groups, scrolled when the tab is shorter.
    void ArrumaAbaFechamento();
    void AlinhaResumos();
    int alturaResumos = 0;          // the height of a summary's panel of figures and payment
    bool abrindoFechamento = false; // "Fechamento" is choosing its summaries' first tab
    void LigaConsultas();

    // `resumoLido`: the own-operations summary was just read for the row's period (the closing),
    // so it is not read again, nor the document totals already open on the row's company and days.
    void CarregaTela(bool resumoLido = false);
    void AtivaDesativaCampos(std::string Tipo, bool ativa);
    void dtpDataInicialEnter();
    void dtpDataInicialExit();
    void TabSheet4Show();
    // True while the period is open (neither closing user nor closing date).
    bool ApuracaoFechada(double idApuracao);
    // "Reabrir" while the row names who closed it or when (the closing's own test), "Fechar" otherwise.
    std::string ReabrirOuFechar();
    bool GeraRegistroPortariaCAT66(int codigoEmpresa);
    bool GeraContribuicaoFundeinfra();
    // Fills an obligation combo once: "(code) - description" shown, the id stored.
    // Fills an obligation combo once; a state's DIFAL or FCP line (E316 of the EFD) offers only
    // the codes E316 takes, so the code chosen is the one the file writes.
    void AtualizaListTabelaObrigacao(platform::ui::DBComboBox* comBo, bool soDoDifal = false);

    // The calculation (f_apuracao_calculo.cpp): "&Apurar" and its steps, each committed on its
    // own; the IPI row; the DIFAL parameter check; the inconsistency notice; the CAT 66 update.
    platform::db::Query Q_DiferencialAliquota;
    void btnApurarClick();
    void GerarApuracaoIcmsFeef(std::int64_t codigo_empresa, std::int64_t idCodigoApuracaoICMS,
                               std::int64_t idCodigoApuracaoParcial, platform::DateTime DataInicial,
                               platform::DateTime DataFinal);
    void GerarApuracaoFundersul(std::int64_t codigo_empresa, std::int64_t idCodigoApuracaoICMS,
                                std::int64_t idCodigoApuracaoParcial, platform::DateTime DataInicial,
                                platform::DateTime DataFinal);
    // An empty DataVencimento passes the due date the FUNDEINFRA summary computes (or Null).
    void GerarApuracaoFundeinfra(std::int64_t codigo_empresa, std::int64_t idCodigoApuracaoICMS,
                                 std::int64_t idCodigoApuracaoParcial, platform::DateTime DataInicial,
                                 platform::DateTime DataFinal, const platform::Variant& DataVencimento);
    void GerarApuracaoIcmsST(std::int64_t idCodigoApuracao);
    void GerarApuracaoDIFAL(std::int64_t idCodigoApuracao);
    void GerarApuracaoICMS(std::int64_t P_CodigoEmpresa, std::int64_t P_IdCodigoApuracaoICMS,
                           std::int64_t P_IdCodigoApuracaoParcial, platform::DateTime P_DataInicial,
                           platform::DateTime P_DataFinal);
    void GravaAtualizaApuracaoIPI(std::int64_t idCodigoApuracao, platform::DateTime dataApuracao);
    // Every state of the ICMS ST summary, and of the DIFAL and FCP summaries, written back into
    // its row as the summary shows it.
    void GravaAtualizaApuracaoIcmsST();
    void GravaAtualizaApuracaoDIFAL();
    void VerificaParametrosDIFAL();
    bool ExisteInconsistencia(const std::string& tipo);
    bool ExisteInconsistenciaContingencia();
    void AtualizaAvisoInconsistencia();
    void AtualizarPortariaCAT66(std::int64_t P_CodigoEmpresa, std::int64_t P_IdCodigoApuracaoICMS,
                                platform::DateTime P_DataInicial, platform::DateTime P_DataFinal,
                                const std::string& P_TipoNota);
    // One step of the calculation: saves the row, runs the block of `arquivo` (assessment/sql)
    // with `params`, stamps the row and commits; on a failure rolls back and leaves the row as the
    // database holds it, in edit state, and raises the error again.
    void ExecutaPassoApuracao(const char* arquivo, platform::db::Params params);
    // Puts the row into edit state with the values the database holds for it.
    void RecarregaLinhaGravada();

    // Period options.
    void rgpAtividadeClick();
    void chkGeraBlocoKClick();
    void rdgBlocoKCompletoClick();
    void RegraHistoricoDevolucao(bool estornoCreditos);
    void DBEdt_HistoricoDevolucaoSaidaExit();
    void b_entidadeClick();
    // The accounting firm typed: its name from the entity table.
    void edtEscritorioContabilidadeExit();
    void SpB_HistoricoDevolucaoSaidaClick();

    // Summaries' payment data.
    void Q_ResumoEstadoBeforePost(platform::db::Query& q, const std::string& tipo, const char* chave);
    void DBDateEdit1Exit();
    void DBDateEditFundeinfraExit();
    // Posts the ST summary when its current row is being edited (called after the row is saved).
    void GravaResumoIcmsSTPendente();

    // Opens the side's ("S" outgoing, "E" incoming) CAT 66 comparison when its tab is shown.
    void AbrePortariaCAT66(const std::string& lado);

    // The period's delete is the record editor's (rights, question, cached delete, one
    // transaction); the list's MainTable removes what belongs to the period before the row.

    // ---- The period's files, their generation, closing and reopening, the reports and the
    // ---- adjustment lines (f_apuracao_arquivos.cpp, f_apuracao_fechamento.cpp, f_relatorio_*.cpp).
    // Group "Arquivos": one tab per official file, each with its path, folder button, last
    // generation (user and date) and generate button.
    platform::ui::GroupBox* GroupBoxArquivos = nullptr;
    platform::ui::PageControl* PgcArquivos = nullptr;
    platform::ui::TabSheet *TabEFD = nullptr, *TabSintegra = nullptr, *TabGIA = nullptr, *TabDMA = nullptr,
                           *TabDIME = nullptr, *TabPGVAT = nullptr, *TabDIEF = nullptr;
    platform::ui::Edit *EdtSalvarEmEFD = nullptr, *EdtSalvarEmSintegra = nullptr, *EdtSalvarEmGIA = nullptr,
                       *EdtSalvarEmDma = nullptr, *EdtSalvarEmDIME = nullptr, *EdtSalvarEmPGVAT = nullptr,
                       *edtSalvarEmDIEF = nullptr;
    platform::ui::SpeedButton *b_diretorioEFD = nullptr, *b_diretorioSintegra = nullptr,
                              *b_diretorioGIA = nullptr, *b_diretorioDMA = nullptr,
                              *b_diretorioDIME = nullptr, *b_diretorioPGVAT = nullptr,
                              *b_DiretorioDIEF = nullptr;
    platform::ui::SpeedButton *SpeedButton10 = nullptr, *SpeedButton12 = nullptr,
                              *b_GerarArquivoGIA = nullptr, *b_GerarArquivoDMA = nullptr,
                              *b_GerarArquivoDIME = nullptr, *b_GerarArquivoPGVAT = nullptr,
                              *b_GerarArquivoDIEF = nullptr;
    // The fiscal-inconsistency answers the EFD button asks ("S": other than contingency
    // emissions; contingency emissions not authorised): ExisteInconsistencia and
    // ExisteInconsistenciaContingencia unless replaced (tests).
    std::function<bool(const std::string& tipo)> ConsultaInconsistencia;
    std::function<bool()> ConsultaInconsistenciaContingencia;

    void CriaAbaArquivos();
    void FormShowArquivos();
    void SpeedButton10Click();
    void SpeedButton12Click();
    void b_GerarArquivoGIAClick();
    void b_GerarArquivoDMAClick();
    void b_GerarArquivoDIMEClick();
    void b_GerarArquivoPGVATClick();
    void b_GerarArquivoDIEFClick();
    void DiretorioClick(platform::ui::Edit* caminho, const std::string& nomePadrao);
    // Runs the layout's EFD generator; true when it wrote the file in this run.
    bool GerenciarExportacaoEFD(int idApuracaoIcms, int codigoEmpresa, int geraBloco1010,
                                platform::DateTime dataInicial, platform::DateTime dataFinal,
                                const std::string& versaoEFD, const std::string& caminhoArquivo);
    bool GerenciarExportacaoPGVAT(int idApuracaoIcms, int codigoEmpresa, platform::DateTime dataInicial,
                                  platform::DateTime dataFinal, const std::string& versaoPGVAT,
                                  const std::string& caminhoArquivo);
    // Closing and reopening.
    void btnReabrirClick();
    // The controls that follow the row's closing (the button's caption, what a closed period locks).
    void MostraEstadoFechamento();
    // Runs a user's action on the period; when another session changed the period since the
    // window read it (assessment::PeriodoAlterado, nothing written), the window reads it again
    // and tells the user.
    void ConferindoPeriodo(const std::function<void()>& acao);
    bool ExisteApuracaoAnterior(platform::DateTime dataInicial);
    bool ExisteApuracaoPosterior(platform::DateTime dataFinal);
    bool ExisteApuracaoAnteriorDataFechamento();
    // Reports.
    void btnImprimirApuracaoClick();
    void btnVisualizarDocInconsistenciasClick();

    // ---- Partial assessments (f_apuracao_parcial_lista.cpp): the list of the principal's
    // ---- partials, its record rules and its buttons; the partial window edits its rows.
    platform::db::Query Q_ApuracaoParcial;
    platform::db::UpdateSql Upd_ApuracaoParcial;
    platform::ui::DataSource* DsApuracaoParcial = nullptr;
    platform::ui::DBGrid* cxGridApuracaoParcial = nullptr;
    TF_ApuracaoIcmsIPIDetalheApuracaoParcial* F_ApuracaoIcmsIPIDetalheApuracaoParcial = nullptr;
    void CriaAbaApuracaoParcial();
    // Opens the list on the principal's partials; the buttons follow the principal's state.
    void AbreApuracaoParcial();
    void HabilitaApuracaoParcial(bool aberta);
    void B_IncluiApuracaoParcialClick();
    void B_ModificaApuracaoParcialClick();
    void B_ExcluiApuracaoParcialClick();
    void Q_ApuracaoParcialNewRecord(platform::db::Query& DataSet);
    void Q_ApuracaoParcialBeforePost(platform::db::Query& DataSet);
    void Q_ApuracaoParcialBeforeDelete(platform::db::Query& DataSet);
    // The link row of the list's current partial, in the caller's transaction (after its row).
    void GravaVinculoApuracaoParcial();

private:
    platform::db::Query& linha();
    bool emEdicao();
};

extern TF_ApuracaoIcmsIPIDetalhe* F_ApuracaoIcmsIPIDetalhe;
