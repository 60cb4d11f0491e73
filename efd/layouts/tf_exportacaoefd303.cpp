#include "efd/layouts/tf_exportacaoefd303.h"

#include "efd/layouts/perfis.h"

TF_ExportacaoEFD303* F_ExportacaoEFD303 = nullptr;

TF_ExportacaoEFD303::TF_ExportacaoEFD303(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo,
                                         const platform::Variant& contaContabil)
    : TF_ExportacaoEFD316(efd::Perfil014(), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial,
                          dataFinal, caminhoArquivo, contaContabil) {}
