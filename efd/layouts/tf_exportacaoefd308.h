#pragma once
// TF_ExportacaoEFD308: the EFD ICMS/IPI generator window of layout code "016", the shared window over
// the "016" row of the profile table. The launch opens it for an assessment whose VERSAO_EFD is "016".
#include "efd/layouts/tf_exportacaoefd316.h"

class TF_ExportacaoEFD308 : public TF_ExportacaoEFD316 {
    Q_OBJECT

public:
    TF_ExportacaoEFD308(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                        platform::DateTime dataInicial, platform::DateTime dataFinal,
                        const std::string& caminhoArquivo, const platform::Variant& contaContabil);
};

extern TF_ExportacaoEFD308* F_ExportacaoEFD308;
