#pragma once
// TF_ExportacaoEFD204B: the EFD ICMS/IPI generator window of layout code "005", the window of
// layout "007" over the "005" row of the profile table, without the valuation of the inventory
// (its products at the product's cost).
#include <string>

#include "efd/layouts/tf_exportacaoefd211.h"

class TF_ExportacaoEFD204B : public TF_ExportacaoEFD211 {
    Q_OBJECT

public:
    // The constructor the launch calls (owner: the application object).
    TF_ExportacaoEFD204B(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, platform::DateTime dataInicial,
                         platform::DateTime dataFinal, const std::string& caminhoArquivo);

    // The launch's run of the window under its global instance.
    static TResultadoGeracao Abre(const TParametrosGeracao& p);
};

extern TF_ExportacaoEFD204B* F_ExportacaoEFD204B;
