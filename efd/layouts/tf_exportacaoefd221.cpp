#include "efd/layouts/tf_exportacaoefd221.h"

#include "efd/layouts/perfis.h"

TF_ExportacaoEFD221* F_ExportacaoEFD221 = nullptr;

TF_ExportacaoEFD221::TF_ExportacaoEFD221(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo,
                                         const platform::Variant& contaContabil)
    : TF_ExportacaoEFD316(efd::PerfilEFD("012"), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010,
                          dataInicial, dataFinal, caminhoArquivo, contaContabil) {}
