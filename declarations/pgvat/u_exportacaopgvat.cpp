#include "declarations/pgvat/u_exportacaopgvat.h"

#include "platform/core/text.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;

TF_ExportacaoPGVAT* F_ExportacaoPGVAT = nullptr;

TF_ExportacaoPGVAT::TF_ExportacaoPGVAT(QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                       platform::DateTime dataInicial, platform::DateTime dataFinal,
                                       const std::string& caminhoArquivo)
    : TF_Print_Form5(AOwner, "F_ExportacaoPGVAT") {
    setCaption("PGVAT Versão 1.0.0.2");
    v_CodigoEmpresa = CodigoEmpresa;
    v_idApuracaoIcms = IdApuracao;
    v_DataInicial = dataInicial;
    v_DataFinal = dataFinal;
    v_caminhoArquivo = std::string(platform::text::trim(caminhoArquivo));
    B_Visualiza->setVisible(false);
    B_Imprime->setCaption("&Gerar Arquivo");
    RG_Finalidade = new RadioGroup(this, "RG_Finalidade", "Finalidade do Arquivo");
    RG_Finalidade->setItems({"Remessa do Arquivo Original", "Remessa do Arquivo Substituto"});
    RG_Finalidade->setItemIndex(0);
    RG_Finalidade->setBounds(8, 48, 320, 70);
    setClientSize(340, 130);
}

void TF_ExportacaoPGVAT::B_ImprimeClick() {
    TF_Print_Form5::B_ImprimeClick();
    ArquivoGerado = false;
    pgvat::Resultado r;
    try {
        platform::TextFileWriter arquivo(v_caminhoArquivo);
        r = pgvat::GeraArquivo(
            {v_CodigoEmpresa, v_idApuracaoIcms, v_DataInicial, v_DataFinal, RG_Finalidade->itemIndex() + 1}, arquivo);
        arquivo.commit();
    } catch (const std::exception& e) {
        messageDlg(std::string("Erro ao tentar gerar o arquivo!\n\n") + e.what(), MsgKind::Error, Buttons::Ok);
        return;
    }
    ArquivoGerado = true;
    if (!r.inconsistencias.empty() &&
        messageDlg("O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?", MsgKind::Information,
                   Buttons::YesNo) == mrYes) {
        std::string texto = "Inconsistências Inscrição Estadual\n";
        for (const auto& l : r.inconsistencias) texto += l + "\n";
        texto += "Numero de inconsistências encontradas: " + std::to_string(r.inconsistencias.size());
        messageDlg(texto, MsgKind::Information, Buttons::Ok, "Inconsistências");
    }
    messageDlg("Processamento Concluído!", MsgKind::Information, Buttons::Ok);
}

void RegistraGeradorPgvat() {
    RegistraGerador("PGVAT:01", [](const TParametrosGeracao& p) {
        auto* janela = Form::create<TF_ExportacaoPGVAT>(nullptr, p.CodigoEmpresa, p.IdApuracaoIcms, p.DataInicial,
                                                        p.DataFinal, p.CaminhoArquivo);
        F_ExportacaoPGVAT = janela;
        janela->showModal();
        const bool gerado = janela->ArquivoGerado;
        F_ExportacaoPGVAT = nullptr;
        janela->release();
        return gerado ? TResultadoGeracao::Gerado : TResultadoGeracao::NaoGerado;
    });
}
