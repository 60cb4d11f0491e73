#include "declarations/dma/u_exportacaodma.h"

#include "framework/geradores.h"
#include "framework/janela_geracao.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;

TF_ExportacaoDMA* F_ExportacaoDMA = nullptr;

TF_ExportacaoDMA::TF_ExportacaoDMA(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                   platform::DateTime dataInicial, platform::DateTime /*dataFinal*/,
                                   const std::string& caminhoArquivo)
    : TF_Print_Form5(AOwner, "F_ExportacaoDMA") {
    setCaption("DMA");
    v_CodigoEmpresa = CodigoEmpresa;
    v_idApuracaoIcms = IdApuracao;
    v_Mes = dataInicial.month();
    v_Ano = dataInicial.year();
    v_caminhoArquivo = std::string(platform::text::trim(caminhoArquivo));
    B_Visualiza->setCaption("&Gerar Arquivo");
    B_Imprime->setVisible(false);
    setClientSize(420, 120);
}

void TF_ExportacaoDMA::GerarArquivo() {
    ArquivoGerado = false;
    ConfereGeracao(RegistroGeracao);
    try {
        platform::TextFileWriter arquivo(v_caminhoArquivo);
        dma::GeraArquivo({v_CodigoEmpresa, v_idApuracaoIcms, v_Mes, v_Ano}, arquivo);
        ConcluiGeracao(RegistroGeracao, arquivo);
    } catch (const platform::Abort&) {
        throw; // told already
    } catch (const std::exception& e) {
        throw platform::Error(std::string("Erro na geração do arquivo DMA!\n\n") + e.what());
    }
    ArquivoGerado = true;
    messageDlg("Processamento Concluído!", MsgKind::Information, Buttons::Ok);
}

void TF_ExportacaoDMA::B_VisualizaClick() {
    TF_Print_Form5::B_VisualizaClick();
    GerarArquivo();
}

void RegistraGeradorDma() {
    RegistraGerador("DMA", [](const TParametrosGeracao& p) {
        JanelaGeracao<TF_ExportacaoDMA> janela(F_ExportacaoDMA, p, p.CodigoEmpresa, p.IdApuracaoIcms,
                                               p.DataInicial, p.DataFinal, p.CaminhoArquivo);
        janela->GerarArquivo();
        return janela.resultado();
    });
}
