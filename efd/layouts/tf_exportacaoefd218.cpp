#include "efd/layouts/tf_exportacaoefd218.h"

#include "efd/layouts/perfis.h"

TF_ExportacaoEFD218* F_ExportacaoEFD218 = nullptr;

TF_ExportacaoEFD218::TF_ExportacaoEFD218(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo,
                                         const platform::Variant& contaContabil)
    : TF_ExportacaoEFD316(efd::Perfil010(), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial,
                          dataFinal, caminhoArquivo, contaContabil) {}
