#pragma once
// "Inconsistências Contábeis": the accounting-posting inconsistencies that the database
// package listed after an on-line accounting error, shown once and printable.
#include <QPointer>

#include <memory>
#include <string>

#include "framework/tf_single_form5.h"
#include "platform/db/db.h"
#include "platform/report/query_pipeline.h"
#include "platform/report/report.h"
#include "platform/ui/datasource.h"
#include "platform/ui/grid.h"

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* owner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    platform::ui::SpeedButton* B_Imprime;
    std::unique_ptr<platform::db::Query> Q_Inconsistencia;
    platform::ui::DataSource* DS_Inconsistencia;
    platform::ui::DBGrid* cxGrid1;
    std::unique_ptr<platform::report::QueryPipeline> Q_Relatorio;
    std::unique_ptr<platform::report::Report> Relatorio;

    std::string sEmpresaContabil;
    std::string sPeriodoContabil;

    void FormCreate() override;
    void FormShow() override;
    void B_ImprimeClick();
    void RelatorioBeforePrint();

private:
    void montaRelatorio();
    QPointer<platform::ui::DBGrid> grade_;
    QPointer<platform::ui::DataSource> fonte_;
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
