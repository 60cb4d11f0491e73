#pragma once
// TF_ExportacaoEFD303: the EFD ICMS/IPI generator window of layout code "014", the shared window over
// the "014" row of the profile table. The launch opens it for an assessment whose VERSAO_EFD is "014".
#include "efd/layouts/tf_exportacaoefd316.h"

class TF_ExportacaoEFD303 : public TF_ExportacaoEFD316 {
    Q_OBJECT

public:
    TF_ExportacaoEFD303(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                        platform::DateTime dataInicial, platform::DateTime dataFinal,
                        const std::string& caminhoArquivo, const platform::Variant& contaContabil);
};

extern TF_ExportacaoEFD303* F_ExportacaoEFD303;
