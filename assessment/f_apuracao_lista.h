#pragma once
// TF_ApuracaoIcmsIPI ("Apuração ICMS e IPI"): the top-level window of the assessment. It lists,
// for one company (one establishment group) at a time, the monthly own-operations periods, newest
// first, and owns the rules that run when a period row is created, saved and deleted. The
// detail window TF_ApuracaoIcmsIPIDetalhe edits the list's current row through DS_MainTable.
#include "framework/tf_entrygrid5.h"
#include "platform/db/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"

class TF_ApuracaoIcmsIPIDetalhe;

class TF_ApuracaoIcmsIPI : public TF_EntryGrid5 {
    Q_OBJECT

public:
    explicit TF_ApuracaoIcmsIPI(QWidget* owner = nullptr);
    ~TF_ApuracaoIcmsIPI() override;

    platform::db::Query QryEmpresa;
    platform::ui::DataSource* DsEmpresa;
    platform::ui::Panel* PanelEmpresa;
    platform::ui::Label* lblEmpresa;
    platform::ui::Label* lblAvisoEmpresas;
    platform::ui::DBLookupComboBox* cmbEmpresa;
    platform::ui::DBGrid* cxGrid1;
    TF_ApuracaoIcmsIPIDetalhe* F_ApuracaoIcmsIPIDetalhe = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick() override;
    void MainTableAfterPost(platform::db::Query& DataSet) override;

    virtual void MainTableBeforeOpen(platform::db::Query& DataSet);
    virtual void QryEmpresaAfterScroll(platform::db::Query& DataSet);
    virtual void MainTableNewRecord(platform::db::Query& DataSet);
    virtual void MainTableBeforePost(platform::db::Query& DataSet);

    // The date whose month a new period of the company covers.
    platform::DateTime BuscaPeriodoCadastrar(int vCodigoEmpresa);
    // True when no own-operations period of the company touches the month of vData.
    bool VerificaSeDataDisponivel(int vCodigoEmpresa, platform::DateTime vData);
};

// The open list (set by the export that shows it, cleared when it is freed).
extern TF_ApuracaoIcmsIPI* F_ApuracaoIcmsIPI;
