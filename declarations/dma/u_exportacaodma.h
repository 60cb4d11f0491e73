#pragma once
// TF_ExportacaoDMA ("DMA"): the DMA of Bahia for one assessment month. The launch creates it
// and calls GerarArquivo without showing it; the file appears under its name only when the
// whole run succeeded (ArquivoGerado then true). A failure raises an error that carries its
// cause, and an earlier file stays as it was.
#include <string>

#include "declarations/dma/dma_arquivo.h"
#include "framework/tf_print_form5.h"

class TF_ExportacaoDMA : public TF_Print_Form5 {
    Q_OBJECT

public:
    TF_ExportacaoDMA(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, platform::DateTime dataInicial,
                     platform::DateTime dataFinal, const std::string& caminhoArquivo);

    int v_CodigoEmpresa = 0;
    int v_idApuracaoIcms = 0;
    int v_Mes = 0;
    int v_Ano = 0;
    std::string v_caminhoArquivo;

    // Writes the file from the stored values; ends with "Processamento Concluído!".
    void GerarArquivo();
    void B_VisualizaClick() override;
};

extern TF_ExportacaoDMA* F_ExportacaoDMA;

// Registers the "DMA" entry of the launch.
void RegistraGeradorDma();
