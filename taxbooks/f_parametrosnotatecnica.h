#pragma once
// TF_ParametrosNotaTecnica ("Detalhes Parâmetros Notas Técnicas"): edits one technical note of
// the company (the editor's Q_NotaTecnica): code, name, version, document model and the dates
// from which it holds in homologation and in production.
#include "framework/tf_detailgrid5.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"

class TF_ParametroLivrosDetalhe;

class TF_ParametrosNotaTecnica : public TF_DetailGrid5 {
    Q_OBJECT

public:
    explicit TF_ParametrosNotaTecnica(TF_ParametroLivrosDetalhe* editor);

    platform::ui::DataSource* DS_Nota;
    platform::ui::DBEdit* edtCodigo;
    platform::ui::DBEdit* edtNome;
    platform::ui::DBEdit* edtVersao;
    platform::ui::DBEdit* edtModelo;
    platform::ui::SpeedButton* B_Modelo;
    platform::ui::DBEdit* edtDescricaoModelo;
    platform::ui::DBDateEdit* dtpHomologacao;
    platform::ui::DBDateEdit* dtpProducao;

    void B_ModeloClick();
    void edtModeloExit();
};

extern TF_ParametrosNotaTecnica* F_ParametrosNotaTecnica;
