#include "platform/ui/builder.h"

namespace platform::ui::build {

Label* label(QWidget* parent, std::string_view name, std::string_view caption, const Rect& r) {
    auto* l = make<Label>(parent, name, caption);
    place(l, r, 14);
    return l;
}

GroupBox* group(QWidget* parent, std::string_view name, std::string_view caption, const Rect& r) {
    auto* g = make<GroupBox>(parent, name, caption);
    place(g, r);
    return g;
}

DBCheckBox* checkBox(QWidget* parent, std::string_view name, std::string_view caption, DataSource* ds,
                     std::string_view field, const Rect& r) {
    auto* c = make<DBCheckBox>(parent, name, caption);
    c->setDataSource(ds);
    c->setDataField(field);
    place(c, r, 18);
    return c;
}

DBGrid* grid(QWidget* parent, std::string_view name, DataSource* ds) {
    auto* g = make<DBGrid>(parent, name);
    g->setDataSource(ds);
    g->setReadOnly(true);
    return g;
}

SpeedButton* exportButton(QWidget* parent, std::string_view name, int top, DBGrid* grid,
                          std::function<void(DBGrid*)> exporter, bool always) {
    auto* b = make<SpeedButton>(parent, name, "Exportar");
    b->setHint("Exportar");
    b->setGeometry(4, top, 70, 22);
    b->onClick = [grid, exporter = std::move(exporter), always] {
        if (!grid || !exporter) return;
        db::Query* q = grid->dataSource() ? grid->dataSource()->dataSet() : nullptr;
        if (always || (q && q->active() && !q->isEmpty())) exporter(grid);
    };
    return b;
}

}  // namespace platform::ui::build
