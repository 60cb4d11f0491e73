#include "declarations/pgvat/u_exportacaopgvat.h"

#include "framework/datamodule_library.h"
#include "framework/geradores.h"
#include "framework/janela_geracao.h"
#include "framework/listagem_inconsistencias.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using namespace platform::report;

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

    Q_Inscricao.setDatabaseName(kDataBase);
    Q_Inscricao.setName("Q_Inscricao");
    Q_Inscricao.sql().setText(pgvatSql().text("inconsistencias"));
    pipelineInscricao_ = std::make_unique<QueryPipeline>(Q_Inscricao);
    RB_Inscricao.name = "RB_Inscricao";
    RB_Inscricao.title = "Inconsistências do Arquivo PGVAT";
    RB_Inscricao.page.paper = PaperSize::A4;
    RB_Inscricao.page.marginTop = RB_Inscricao.page.marginBottom = 6.35;
    RB_Inscricao.page.marginLeft = RB_Inscricao.page.marginRight = 6.35;
    RB_Inscricao.setPipeline(pipelineInscricao_.get(), "Q_Inscricao");
    MontaListagemInconsistencias(RB_Inscricao, {.largura = 196,
                                                .codigo = 34,
                                                .nome = 90,
                                                .detalhe = 46,
                                                .contagem = CalcKind::Sum,
                                                .campoContagem = "CONTADOR"});
}

void TF_ExportacaoPGVAT::B_ImprimeClick() {
    TF_Print_Form5::B_ImprimeClick();
    ArquivoGerado = false;
    const pgvat::Periodo periodo{v_CodigoEmpresa, v_idApuracaoIcms, v_DataInicial, v_DataFinal,
                                 RG_Finalidade->itemIndex() + 1};
    ConfereGeracao(RegistroGeracao);
    try {
        platform::TextFileWriter arquivo(v_caminhoArquivo);
        pgvat::GeraArquivo(periodo, arquivo);
        ConcluiGeracao(RegistroGeracao, arquivo);
    } catch (const platform::Abort&) {
        throw; // told already
    } catch (const std::exception& e) {
        messageDlg(std::string("Erro ao tentar gerar o arquivo!\n\n") + e.what(), MsgKind::Error,
                   Buttons::Ok);
        return;
    }
    ArquivoGerado = true;
    pgvat::AbreInconsistencias(Q_Inscricao, periodo);
    if (!Q_Inscricao.isEmpty() &&
        messageDlg("O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?",
                   MsgKind::Information, Buttons::YesNo) == mrYes) {
        RB_Inscricao.deviceType = DeviceType::Screen;
        Preview(this, RB_Inscricao);
    }
    Q_Inscricao.close();
    messageDlg("Processamento Concluído!", MsgKind::Information, Buttons::Ok);
}

void RegistraGeradorPgvat() {
    RegistraGerador("PGVAT:01", [](const TParametrosGeracao& p) {
        JanelaGeracao<TF_ExportacaoPGVAT> janela(F_ExportacaoPGVAT, p, p.CodigoEmpresa, p.IdApuracaoIcms,
                                                 p.DataInicial, p.DataFinal, p.CaminhoArquivo);
        janela->showModal();
        return janela.resultado();
    });
}
