#include "efd/layouts/tf_exportacaoefd214.h"

#include "efd/layouts/perfis.h"

TF_ExportacaoEFD214* F_ExportacaoEFD214 = nullptr;

TF_ExportacaoEFD214::TF_ExportacaoEFD214(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo,
                                         const platform::Variant& contaContabil)
    : TF_ExportacaoEFD316(efd::Perfil009(), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial,
                          dataFinal, caminhoArquivo, contaContabil) {}
