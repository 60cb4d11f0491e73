#include "efd/layouts/tf_exportacaoefd211.h"

#include <initializer_list>

#include <QWidget>

#include "efd/layouts/blocos.h"
#include "framework/janela_geracao.h"

TF_ExportacaoEFD211* F_ExportacaoEFD211 = nullptr;

TF_ExportacaoEFD211::TF_ExportacaoEFD211(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo)
    : TF_ExportacaoEFD211(efd::PerfilEFD("007"), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010,
                          dataInicial, dataFinal, caminhoArquivo) {}

TF_ExportacaoEFD211::TF_ExportacaoEFD211(const efd::TPerfilEFD& perfil, QWidget* AOwner, int CodigoEmpresa,
                                         int IdApuracao, int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo)
    : TF_ExportacaoEFD316(perfil, AOwner, CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, platform::Variant()),
      avaliacao_(perfil.Tela.Avaliacao) {
    // Every item of the stock, active or not, as these layouts' inventory lists it.
    chkItensInativos->setChecked(false);
    OcultaOpcoes();
}

void TF_ExportacaoEFD211::OcultaOpcoes() {
    for (QWidget* c : std::initializer_list<QWidget*>{chkItensInativos, lblConta, DBEdtConta,
                                                      b_conta_contabil, lblContaContabil})
        c->setVisible(false);
    if (!avaliacao_) {
        lblValorUnitario->setVisible(false);
        cxRadioGroup2ValorUnitario->setVisible(false);
        L_TabelaPreco->setVisible(false);
        Ed_TabelaPreco->setVisible(false);
        EditorInventario->Btn_TabelaPreco->setVisible(false);
        EditorInventario->L_DescricaoTabela->setVisible(false);
    }
}

void TF_ExportacaoEFD211::FormShow() {
    TF_ExportacaoEFD316::FormShow();
    OcultaOpcoes();
}

void TF_ExportacaoEFD211::CheckBox2Click() {
    TF_ExportacaoEFD316::CheckBox2Click();
    OcultaOpcoes();
}

TResultadoGeracao TF_ExportacaoEFD211::Abre(const TParametrosGeracao& p) {
    JanelaGeracao<TF_ExportacaoEFD211> janela(F_ExportacaoEFD211, p, p.CodigoEmpresa, p.IdApuracaoIcms,
                                              p.GeraBloco1010, p.DataInicial, p.DataFinal, p.CaminhoArquivo);
    // The launch's inventory account (the window offers none of its own): H010 COD_CTA.
    janela->vconta_contabil = p.ContaContabil;
    janela->showModal();
    return janela.resultado();
}
