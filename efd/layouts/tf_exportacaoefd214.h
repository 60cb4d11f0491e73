#pragma once
// TF_ExportacaoEFD214: the EFD ICMS/IPI generator window of layout code "009" (periods of 2015),
// the shared window over the "009" row of the profile table. An assessment that asks for block K
// shows its inventory lines read-only.
#include "efd/layouts/tf_exportacaoefd316.h"

class TF_ExportacaoEFD214 : public TF_ExportacaoEFD316 {
    Q_OBJECT

public:
    TF_ExportacaoEFD214(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                        platform::DateTime dataInicial, platform::DateTime dataFinal,
                        const std::string& caminhoArquivo, const platform::Variant& contaContabil);
};

extern TF_ExportacaoEFD214* F_ExportacaoEFD214;
