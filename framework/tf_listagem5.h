#pragma once
// The check listing of a record list: the page frame of printed reports with a column
// header band and a detail band filled, column by column, from a grid. A column that does
// not fit turns the page to landscape once; one that does not fit even then is left out.
//
//     TF_Listagem5 listagem;
//     listagem.CriaRelatorio(*Grid);                   // or (grid, FonteListagem::cxGridTV)
//     listagem.QRLabel1().text = "Listagem " + caption();
//     listagem.Preview();
#include <memory>

#include "framework/tf_entrygrid5.h"
#include "framework/tf_relatorio_default5.h"
#include "platform/report/listing.h"
#include "platform/report/query_pipeline.h"
#include "platform/ui/grid.h"

namespace detail_listagem {
// The listing's frame, built before the report base takes it over.
struct Quadro {
    platform::report::Listing listagem;
};
} // namespace detail_listagem

class TF_Listagem5 : private detail_listagem::Quadro, public TF_Relatorio_Default5 {
public:
    TF_Listagem5();
    ~TF_Listagem5() override;

    platform::report::Band& ColumnHeaderBand1() { return listagem.columnHeader(); }
    platform::report::Band& DetailBand1() { return listagem.detail(); }

    // Builds the listing from the grid's columns over the grid's data set: every column of
    // a data-aware grid (Grid) or table view (cxGridTV), every visible column of a banded
    // view (cxGridBandTV). Without a data set the listing stays empty. Returns the number
    // of columns placed.
    int CriaRelatorio(platform::ui::DBGrid& Grid, FonteListagem fonte = FonteListagem::Grid);

private:
    std::unique_ptr<platform::report::QueryPipeline> dados_;
};

// Installs the listing as the printed listing of the record lists (TF_EntryGrid5); the
// library calls it once at start.
void InstalaListagem5();
