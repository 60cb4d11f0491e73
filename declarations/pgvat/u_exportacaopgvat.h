#pragma once
// TF_ExportacaoPGVAT ("PGVAT Versão 1.0.0.2"): the PGVAT file of layout "01" for one closed
// assessment period. The user chooses the purpose of the file and presses "&Gerar Arquivo";
// the file takes its name only when the whole run succeeded (ArquivoGerado then true). When
// the run found inconsistencies it offers their printed list in the preview.
#include <string>

#include <memory>

#include "declarations/pgvat/pgvat_arquivo.h"
#include "framework/tf_print_form5.h"
#include "platform/db/query.h"
#include "platform/report/query_pipeline.h"
#include "platform/report/report.h"
#include "platform/ui/controls.h"

class TF_ExportacaoPGVAT : public TF_Print_Form5 {
    Q_OBJECT

public:
    TF_ExportacaoPGVAT(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, platform::DateTime dataInicial,
                       platform::DateTime dataFinal, const std::string& caminhoArquivo);

    int v_CodigoEmpresa = 0;
    int v_idApuracaoIcms = 0;
    platform::DateTime v_DataInicial, v_DataFinal;
    std::string v_caminhoArquivo;

    platform::ui::RadioGroup* RG_Finalidade; // "Finalidade do Arquivo"

    // The inconsistencies of the run and their printed list (offered in the preview).
    platform::db::Query Q_Inscricao;
    platform::report::Report RB_Inscricao;

    void B_ImprimeClick() override;

private:
    std::unique_ptr<platform::report::QueryPipeline> pipelineInscricao_;
};

extern TF_ExportacaoPGVAT* F_ExportacaoPGVAT;

// Registers the "PGVAT:01" entry of the launch.
void RegistraGeradorPgvat();
