#pragma once
// TF_ExportacaoEFD213: the EFD ICMS/IPI generator window of layout code "008" (periods of 2014),
// the shared window over the "008" row of the profile table. Its inventory-editing box is named
// CheckBox1; while it is ticked "&Gerar Arquivo" waits until the lines have been built, and the
// window is 835 wide.
#include "efd/layouts/tf_exportacaoefd316.h"

class TF_ExportacaoEFD213 : public TF_ExportacaoEFD316 {
    Q_OBJECT

public:
    TF_ExportacaoEFD213(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                        platform::DateTime dataInicial, platform::DateTime dataFinal,
                        const std::string& caminhoArquivo, const platform::Variant& contaContabil);

    // "Editar Itens do Inventário - RegistroH010" (the shared window's chkRegistroH010).
    platform::ui::CheckBox* CheckBox1;

    void ajustaTela(bool expandir) override;
};

extern TF_ExportacaoEFD213* F_ExportacaoEFD213;
