#pragma once
// TF_ExportacaoEFD301: the EFD ICMS/IPI generator window of layout code "013", the shared window
// over the "013" row of the profile table. The launch opens it for an assessment whose
// VERSAO_EFD is "013".
#include "efd/layouts/tf_exportacaoefd316.h"

class TF_ExportacaoEFD301 : public TF_ExportacaoEFD316 {
    Q_OBJECT

public:
    TF_ExportacaoEFD301(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                        platform::DateTime dataInicial, platform::DateTime dataFinal,
                        const std::string& caminhoArquivo, const platform::Variant& contaContabil);
};

extern TF_ExportacaoEFD301* F_ExportacaoEFD301;
