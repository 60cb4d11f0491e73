#include "efd/layouts/tf_exportacaoefd219.h"

#include "efd/layouts/perfis.h"

TF_ExportacaoEFD219* F_ExportacaoEFD219 = nullptr;

TF_ExportacaoEFD219::TF_ExportacaoEFD219(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo,
                                         const platform::Variant& contaContabil)
    : TF_ExportacaoEFD316(efd::PerfilEFD("011"), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010,
                          dataInicial, dataFinal, caminhoArquivo, contaContabil) {}
