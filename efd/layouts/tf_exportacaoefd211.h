#pragma once
// TF_ExportacaoEFD211: the EFD ICMS/IPI generator window of layout code "007", the shared window
// over the "007" row of the profile table. The run covers the establishment and its inventory
// takes no accounting account and no filter of inactive items (options of the later layouts,
// hidden here); the valuation of the inventory ("Valor Unitário Baseado em") is offered.
#include <string>

#include "efd/layouts/tf_exportacaoefd316.h"
#include "framework/geradores.h"

class TF_ExportacaoEFD211 : public TF_ExportacaoEFD316 {
    Q_OBJECT

public:
    // The constructor the launch calls (owner: the application object).
    TF_ExportacaoEFD211(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                        platform::DateTime dataInicial, platform::DateTime dataFinal,
                        const std::string& caminhoArquivo);

    void FormShow() override;
    void CheckBox2Click() override;

    // The launch's run of the window under its global instance.
    static TResultadoGeracao Abre(const TParametrosGeracao& p);

protected:
    // The window of an older layout code over its row (valuation offered where its window says).
    TF_ExportacaoEFD211(const efd::TPerfilEFD& perfil, QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                        int geraBloco1010, platform::DateTime dataInicial, platform::DateTime dataFinal,
                        const std::string& caminhoArquivo);

private:
    // Hides what these layouts do not offer.
    void OcultaOpcoes();
    bool avaliacao_;
};

extern TF_ExportacaoEFD211* F_ExportacaoEFD211;
