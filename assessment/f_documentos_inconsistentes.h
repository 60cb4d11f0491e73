#pragma once
// TF_Documentos_Inconsistentes ("Documentos Inconsistentes"): the fiscal documents of the period
// edited in the detail window (the period list's current row) that the database's fiscal-
// inconsistency check reports for the ICMS/IPI assessment, in a read-only grid, so that the user
// can correct them before calculating or generating files.
#include "framework/tf_print_form5.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/grid.h"

class TF_Documentos_Inconsistentes : public TF_Print_Form5 {
    Q_OBJECT

public:
    explicit TF_Documentos_Inconsistentes(QWidget* owner = nullptr);

    platform::db::Query Q_DocumentosInconsistentes;
    platform::ui::DataSource* DS_DocumentosInconsistentes;
    platform::ui::DBGrid* cxGrid2;

    void FormShow() override;
    void Q_DocumentosInconsistentesBeforeOpen(platform::db::Query& DataSet);
};
