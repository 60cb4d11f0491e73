#include "efd/layouts/tf_exportacaoefd213.h"

#include "efd/layouts/perfis.h"

TF_ExportacaoEFD213* F_ExportacaoEFD213 = nullptr;

TF_ExportacaoEFD213::TF_ExportacaoEFD213(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                         int geraBloco1010, platform::DateTime dataInicial,
                                         platform::DateTime dataFinal, const std::string& caminhoArquivo,
                                         const platform::Variant& contaContabil)
    : TF_ExportacaoEFD316(efd::Perfil008(), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial,
                          dataFinal, caminhoArquivo, contaContabil),
      CheckBox1(chkRegistroH010) {
    CheckBox1->setObjectName("CheckBox1");
    // Editing the lines by hand: the file waits for the lines to be built ("Montar Inventário"
    // enables the button again); without editing it can be generated at once.
    auto edicao = CheckBox1->onClick;
    CheckBox1->onClick = [this, edicao] {
        if (edicao) edicao();
        B_Imprime->setEnabled(!CheckBox1->checked());
    };
    auto blocoH = CheckBox2->onClick;
    CheckBox2->onClick = [this, blocoH] {
        if (blocoH) blocoH();
        if (CheckBox2->checked() && !CheckBox1->checked()) B_Imprime->setEnabled(true);
    };
}

void TF_ExportacaoEFD213::ajustaTela(bool expandir) {
    const int altura = expandir ? AlturaExpandida : AlturaRecolhida;
    // A shown window of fixed border keeps its size fixed: the new size is fixed in turn.
    if (minimumSize() == maximumSize())
        setFixedSize(LarguraTela, altura);
    else
        setClientSize(LarguraTela, altura);
    GroupBox1->setVisible(expandir);
}
