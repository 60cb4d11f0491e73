#pragma once
// TF_ApuracaoIcmsIPIDetalheApuracaoParcial ("Apuração ICMS e IPI Detalhe - Apuração Parcial"):
// the record editor of one partial assessment, over the detail window's partial list. It shows
// the partial's own ICMS/IPI result, its per-state ICMS ST and DIFAL results with their payment
// data, prints the partial and calculates it ("&Apurar").
//
// The calculation runs the FEEF, FUNDEINFRA and own-operations steps of the detail window for
// the partial's sub-period (they stamp the principal), writes the partial's IPI row, runs ICMS
// ST and DIFAL for the partial itself (stamping it), checks that every tax to pay has its
// obligation, revenue code and due date, and then copies the totals into the partial's rows.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/tf_detailgrid5.h"
#include "platform/core/datetime.h"
#include "platform/db/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"

class TF_ApuracaoIcmsIPIDetalhe;

class TF_ApuracaoIcmsIPIDetalheApuracaoParcial : public TF_DetailGrid5 {
    Q_OBJECT

public:
    explicit TF_ApuracaoIcmsIPIDetalheApuracaoParcial(TF_ApuracaoIcmsIPIDetalhe* detalhe);
    ~TF_ApuracaoIcmsIPIDetalheApuracaoParcial() override;

    TF_ApuracaoIcmsIPIDetalhe* Detalhe;

    // Header.
    platform::ui::Panel* pnlCabecalho = nullptr;
    platform::ui::DBEdit* dbtxtApuracaoPrincipal = nullptr;
    platform::ui::DBEdit* dbtxtApuracaoParcial = nullptr;
    platform::ui::DBDateEdit* dtpDataInicial = nullptr;
    platform::ui::DBDateEdit* dtpDataFinal = nullptr;
    platform::ui::SpeedButton* btnApurar = nullptr;
    platform::ui::SpeedButton* btnImprimirApuracao = nullptr;
    platform::ui::DBEdit* DBTextDataApuracao = nullptr;
    platform::ui::DBEdit* DBTextUsuarioApuracao = nullptr;

    // "Resultado da Apuração".
    platform::ui::Panel* pnlResultado = nullptr;
    platform::ui::GroupBox* gbResultado = nullptr;
    platform::ui::DBLookupComboBox* rcbCodigoObrigacaoIcms = nullptr;
    platform::ui::DBEdit* dbeCodigoReceita = nullptr;
    platform::ui::DBDateEdit* ddeDataVencimentoIcms = nullptr;

    // Per state.
    platform::ui::PageControl* cxPageControl1 = nullptr;
    platform::ui::TabSheet* TabICMSST = nullptr;
    platform::ui::TabSheet* TabDIFAL = nullptr;
    platform::ui::Panel* pnlICMSST = nullptr;
    platform::ui::Panel* pnlDIFAL = nullptr;
    platform::ui::DBGrid* dcgICMSST = nullptr;
    platform::ui::DBGrid* dcgDIFAL = nullptr;
    platform::ui::DBComboBox* rcbCodigoObrigacaoSt = nullptr;
    platform::ui::DBEdit* dbeCodigoReceitaSt = nullptr;
    platform::ui::DBDateEdit* ddeDataVencimentoST = nullptr;
    platform::ui::DBComboBox* cmbCodigoObrigadoDIFAL = nullptr;
    platform::ui::DBEdit* edtCodigoReceitaDIFAL = nullptr;
    platform::ui::DBDateEdit* edtDataVencimentoDIFAL = nullptr;
    // The "Detalhes" labels of each adjustment figure.
    std::vector<platform::ui::Label*> Detalhes;

    platform::db::Query QryResumo, Q_ResumoIcmsST, Q_ResumoDIFAL;
    platform::ui::DataSource *DsResumo = nullptr, *DsResumoIcmsST = nullptr, *DsResumoDIFAL = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void btnApurarClick();
    void btnImprimirApuracaoClick();
    // Enables the payment editors (never disables them): black text while the partial is open,
    // otherwise the kind's colour (black for "ICMS", "ST" and "DIFAL", the window's for others).
    void AtivaDesativaCampos(std::string Tipo, bool ativa);
    // The per-state summaries reopened and the panels and editors following them.
    void AtualizaResumosParcial();
    // Opens QryResumo on the partial row (a partial being inserted: its dates, company 0, id 0).
    void AbreResumo();
    // The per-state figures (and, for DIFAL, the payment data) written back into the state rows,
    // each row committed on its own.
    void GravaAtualizaApuracaoIcmsST();
    void GravaAtualizaApuracaoDIFAL();
    // Opens the partial's adjustment lines of one figure ("ICMS", "IPI", "ST" or "DIFAL" of the
    // current state, with the figure's caption), then reloads that summary.
    void AbreDetalhes(const std::string& tipo, const std::string& legenda);

    // The partial row (the detail window's list) and the principal row (the period list's).
    platform::db::Query& parcial();
    platform::db::Query& principal();

private:
    void GerarApuracaoIcmsSTParcial(std::int64_t idParcial);
    void GerarApuracaoDIFALParcial(std::int64_t idParcial);
    void GravaAtualizaApuracaoIPIParcial(std::int64_t idParcial, platform::DateTime dataApuracao);
    void CriaResultado(QWidget* pai);
    void CriaEstados(QWidget* pai);
    void HabilitaApurar();
};

extern TF_ApuracaoIcmsIPIDetalheApuracaoParcial* F_ApuracaoIcmsIPIDetalheApuracaoParcial;
