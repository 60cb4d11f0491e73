#include "framework/tf_listagem5.h"

#include "platform/db/field.h"
#include "platform/db/query.h"

namespace report = platform::report;

namespace {

report::ColumnType tipoRelatorio(platform::db::FieldType t) {
    switch (t) {
    case platform::db::FieldType::Integer:
        return report::ColumnType::Integer;
    case platform::db::FieldType::Float:
        return report::ColumnType::Float;
    case platform::db::FieldType::DateTime:
        return report::ColumnType::DateTime;
    case platform::db::FieldType::Memo:
        return report::ColumnType::Memo;
    case platform::db::FieldType::Boolean:
        return report::ColumnType::Boolean;
    case platform::db::FieldType::String:
        return report::ColumnType::String;
    default:
        return report::ColumnType::Unknown;
    }
}

} // namespace

TF_Listagem5::TF_Listagem5() : TF_Relatorio_Default5(listagem.report()) {}

TF_Listagem5::~TF_Listagem5() = default;

int TF_Listagem5::CriaRelatorio(platform::ui::DBGrid& Grid, FonteListagem fonte) {
    platform::db::Query* q = Grid.dataSet();
    if (!q) return 0;
    const report::ListingSource origem = fonte == FonteListagem::Grid ? report::ListingSource::DataGrid
                                         : fonte == FonteListagem::cxGridTV
                                             ? report::ListingSource::TableView
                                             : report::ListingSource::BandedView;
    std::vector<report::ListingColumn> colunas;
    for (int i = 0; i < Grid.columnCount(); ++i) {
        const platform::ui::GridColumn* c = Grid.column(i);
        report::ListingColumn col;
        col.caption = c->caption();
        col.field = c->fieldName();
        col.width = c->width();
        col.visible = c->visible();
        if (platform::db::Field* f = q->findField(c->fieldName())) col.type = tipoRelatorio(f->dataType());
        colunas.push_back(col);
    }
    dados_ = std::make_unique<report::QueryPipeline>(*q);
    return listagem.create(origem, colunas, dados_.get());
}

void InstalaListagem5() {
    TF_EntryGrid5::ImprimeListagem = [](TF_EntryGrid5&, FonteListagem fonte, platform::ui::DBGrid& grade,
                                        const std::string& titulo) {
        platform::db::Query* q = grade.dataSet();
        // The list shows the row it showed before the listing walked its data set.
        const auto marca = q && q->active() ? q->bookmark() : 0;
        struct Volta {
            platform::db::Query* q;
            decltype(marca) m;
            ~Volta() {
                try {
                    if (q && q->active() && m && q->bookmarkValid(m)) q->gotoBookmark(m);
                } catch (...) {
                }
            }
        } volta{q, marca};
        TF_Listagem5 listagem;
        listagem.CriaRelatorio(grade, fonte);
        listagem.QRLabel1().text = titulo;
        listagem.Preview();
    };
}
