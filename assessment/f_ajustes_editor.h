#pragma once
// TF_ApuracaoICMSInserirCadHistorico: the editor of one adjustment line of the list
// TF_ApuracaoICMSCadHistorico (its MainTable): history code, observation, value and, for the
// ICMS family, the adjustment code; an own-operations ICMS line also has its refunds, its
// additional information and its documents.
#include <cstdint>
#include <string>

#include "framework/tf_detailgrid5.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"

class TF_ApuracaoICMSCadHistorico;

class TF_ApuracaoICMSInserirCadHistorico : public TF_DetailGrid5 {
    Q_OBJECT

public:
    TF_ApuracaoICMSInserirCadHistorico(TF_ApuracaoICMSCadHistorico* lista, const std::string& Tipo,
                                       const std::string& Detalhe, std::int64_t CodigoEmpresa,
                                       std::int64_t IdApuracao);

    TF_ApuracaoICMSCadHistorico* Lista;
    std::string vDetalhe, vTipoApuracao, vTipo;
    std::int64_t vCodigoEmpresa = 0, vIdApuracao = 0;
    int vEstorno = 0;
    std::string SQLHistorico; // catalog file of the look-up of one history
    std::string SQLConsulta;  // catalog file of the choice list ("" : none)
    std::string Tipo_Tabela;
    double CodSubItem = 0;

    platform::ui::Panel* pnlLinha;
    platform::ui::Label *lblCodigo, *txtDescricao, *lblSubItem, *txtSubItem, *lblObservacao, *lblValor,
        *lblCodAjuste;
    platform::ui::DBEdit* edt_Codigo;
    platform::ui::SpeedButton* b_Historico;
    platform::ui::DBMemo* edt_Observacao;
    platform::ui::DBEdit* edt_Valor;
    platform::ui::DBEdit* edtCodAjuste;

    platform::ui::PageControl* pgcDetalhes;
    platform::ui::TabSheet *tabRessarcimento, *tabInfoAdicional, *tabDocumentos;
    // Refunds.
    platform::ui::GroupBox* gbRessarcimento;
    platform::db::Query Q_Ressarcimento;
    platform::db::UpdateSql Upd_Ressarcimento;
    platform::ui::DataSource* DS_Ressarcimento;
    platform::ui::DBGrid* grdRessarcimento;
    platform::ui::Label* lblNotaRessarcimento; // the subitems that take a refund
    platform::ui::DBEdit *edtIE, *edtNotaFiscal, *edtValorRessarcimento, *edtCodigoAutorizacao;
    platform::ui::DBDateEdit *edtDataInicial, *edtDataFinal;
    platform::ui::SpeedButton *B_Adiciona, *B_GravaRessarcimento, *B_ExcluiRessarcimento;
    // Additional information and documents.
    platform::db::Query Q_Adicional, Q_Documentos;
    platform::db::UpdateSql Upd_Adicional, Upd_Documentos;
    platform::ui::DataSource *DS_Adicional, *DS_Documentos;
    platform::ui::DBGrid *grdAdicional, *grdDocumentos;
    platform::ui::SpeedButton *B_AddInfo, *B_AlteraInfo, *B_ExcluiInfo, *B_AddDoc, *B_AlteraDoc, *B_RemoveDoc;

    // The line's key (of the list's MainTable).
    std::int64_t ChaveLinha();
    // Saves the line when it is being edited and puts it back into edit, so that what hangs
    // from it can refer to it.
    void GravaLinhaPendente();

    void FormCreate() override;
    void FormShow() override;
    void FormClose(platform::ui::CloseAction& Action) override;
    // Shows the history of the typed code; false (after the message) when there is none.
    bool edt_CodigoExit();
    void b_HistoricoClick();
    void B_AdicionaClick();
    void B_GravaRessarcimentoClick();
    void B_ExcluiClick();
    void B_AddInfoClick();
    void B_AlteraInfoClick();
    void B_ExcluiInfoClick();
    void B_AddDocClick();
    void B_AlteraDocClick();
    void B_RemoveDocClick();

private:
    void CamposRessarcimento(const std::string& tabela);
    void ReabreDetalhes();
};
