#pragma once
// TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito ("Alterar Colunas do grupo Crédito
// Presumido / Crédito Outorgado dos itens selecionados"): changes at once, for the document items
// ticked in one of the detail window's item grids (listed under key 99 of OBRIX.CLAUSULA_IN), the
// chosen presumed or granted credit columns through the database procedure
// OBRIX_FIS.PKG_APURACAO_ICMS.ALTERA_CREDPRESUMIDO_OUTORGADO, then has the grid reload them.
#include <functional>
#include <string>

#include "framework/numericedit.h"
#include "framework/tf_detailgrid5.h"
#include "platform/ui/controls.h"

class TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito : public TF_DetailGrid5 {
    Q_OBJECT

public:
    explicit TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito(QWidget* owner = nullptr);

    // "E" incoming items, "S" outgoing items.
    std::string V_TipoNota;
    // Reloads the ticked rows of the grid of the kind after the change (the detail window's).
    std::function<void(const std::string& tipoNota)> RecarregaItens;

    platform::ui::CheckBox* ckbCodAjusteDocFiscal;
    platform::ui::Edit* Edt_CodigoAjuste;
    platform::ui::CheckBox* ckbCodAjusteApuracaoICMS;
    platform::ui::Edit* Edt_CodigoAjusteApuracao;
    platform::ui::CheckBox* ckbHistorico;
    TNumEdit* Edt_Historico;
    platform::ui::SpeedButton* Spb_Historico;
    platform::ui::Label* Lbl_Historico;
    platform::ui::CheckBox* ckbAliquota;
    TNumEdit* Edt_Aliquota;
    platform::ui::CheckBox* ckbAtualizaBaseCalculo;

    void FormCreate() override;
    void FormShow() override;
    void FormClose(platform::ui::CloseAction& Action) override;
    void B_GravaClick() override;
    void ckbCodAjusteDocFiscalClick();
    void ckbCodAjusteApuracaoICMSClick();
    void ckbHistoricoClick();
    void ckbAliquotaClick();
    void Edt_HistoricoExit();
    void Spb_HistoricoClick();
};
