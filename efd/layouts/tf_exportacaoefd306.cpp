#include "efd/layouts/tf_exportacaoefd306.h"

#include "efd/layouts/perfis.h"

TF_ExportacaoEFD306* F_ExportacaoEFD306 = nullptr;

TF_ExportacaoEFD306::TF_ExportacaoEFD306(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo,
                                         const platform::Variant& contaContabil)
    : TF_ExportacaoEFD316(efd::Perfil015(), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial,
                          dataFinal, caminhoArquivo, contaContabil) {}
