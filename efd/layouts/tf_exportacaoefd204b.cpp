#include "efd/layouts/tf_exportacaoefd204b.h"

#include "efd/layouts/blocos.h"
#include "framework/janela_geracao.h"

TF_ExportacaoEFD204B* F_ExportacaoEFD204B = nullptr;

TF_ExportacaoEFD204B::TF_ExportacaoEFD204B(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                           platform::DateTime dataInicial, platform::DateTime dataFinal,
                                           const std::string& caminhoArquivo)
    : TF_ExportacaoEFD211(efd::PerfilEFD("005"), AOwner, CodigoEmpresa, IdApuracao, 0, dataInicial, dataFinal,
                          caminhoArquivo) {}

TResultadoGeracao TF_ExportacaoEFD204B::Abre(const TParametrosGeracao& p) {
    JanelaGeracao<TF_ExportacaoEFD204B> janela(F_ExportacaoEFD204B, p, p.CodigoEmpresa, p.IdApuracaoIcms,
                                               p.DataInicial, p.DataFinal, p.CaminhoArquivo);
    // The launch's inventory account (the window offers none of its own): H010 COD_CTA.
    janela->vconta_contabil = p.ContaContabil;
    janela->showModal();
    return janela.resultado();
}
