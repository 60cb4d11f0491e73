#include "efd/layouts/tf_exportacaoefd301.h"

#include "efd/layouts/perfis.h"

TF_ExportacaoEFD301* F_ExportacaoEFD301 = nullptr;

TF_ExportacaoEFD301::TF_ExportacaoEFD301(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo,
                                         const platform::Variant& contaContabil)
    : TF_ExportacaoEFD316(efd::PerfilEFD("013"), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010,
                          dataInicial, dataFinal, caminhoArquivo, contaContabil) {}
