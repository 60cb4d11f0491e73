#include "efd/layouts/tf_exportacaoefd209b.h"

#include "efd/layouts/blocos.h"
#include "framework/janela_geracao.h"

TF_ExportacaoEFD209B* F_ExportacaoEFD209B = nullptr;

TF_ExportacaoEFD209B::TF_ExportacaoEFD209B(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                           platform::DateTime dataInicial, platform::DateTime dataFinal,
                                           const std::string& caminhoArquivo)
    : TF_ExportacaoEFD211(efd::PerfilEFD("006"), AOwner, CodigoEmpresa, IdApuracao, 0, dataInicial, dataFinal,
                          caminhoArquivo) {}

TResultadoGeracao TF_ExportacaoEFD209B::Abre(const TParametrosGeracao& p) {
    JanelaGeracao<TF_ExportacaoEFD209B> janela(F_ExportacaoEFD209B, p, p.CodigoEmpresa, p.IdApuracaoIcms,
                                               p.DataInicial, p.DataFinal, p.CaminhoArquivo);
    // The launch's inventory account (the window offers none of its own): H010 COD_CTA.
    janela->vconta_contabil = p.ContaContabil;
    janela->showModal();
    return janela.resultado();
}
