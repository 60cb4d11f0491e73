#pragma once
// TF_ExportacaoEFD312: the EFD ICMS/IPI generator window of layout code "017", the window of
// layout "018" over the "017" row of the profile table. The launch opens it for an assessment
// whose VERSAO_EFD is "017".
#include "efd/layouts/tf_exportacaoefd316.h"

class TF_ExportacaoEFD312 : public TF_ExportacaoEFD316 {
    Q_OBJECT

public:
    TF_ExportacaoEFD312(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                        platform::DateTime dataInicial, platform::DateTime dataFinal,
                        const std::string& caminhoArquivo, const platform::Variant& contaContabil);
};

extern TF_ExportacaoEFD312* F_ExportacaoEFD312;
