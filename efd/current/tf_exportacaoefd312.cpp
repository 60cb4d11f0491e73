#include "efd/current/tf_exportacaoefd312.h"

#include "efd/current/perfil018.h"
#include "framework/geradores.h"

TF_ExportacaoEFD312* F_ExportacaoEFD312 = nullptr;

TF_ExportacaoEFD312::TF_ExportacaoEFD312(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo,
                                         const platform::Variant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil) {
    setObjectName("F_ExportacaoEFD312");
    setCaption("Escrituração Fiscal Digital - V. 3.1.2");
}

const efd::TPerfilEFD& TF_ExportacaoEFD312::Perfil() const {
    return efd::Perfil017();
}

void RegistraGeradorEFD017() {
    RegistraGerador("EFD:017",
                    [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD312); });
}
