#include "platform/ui/builder.h"

#include <QEvent>
#include <QFontMetrics>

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
    return checkBox(make<DBCheckBox>(parent, name, caption), ds, field, r);
}

DBCheckBox* checkBox(DBCheckBox* c, DataSource* ds, std::string_view field, const Rect& r) {
    c->setDataSource(ds);
    c->setDataField(field);
    place(c, r, 18);
    return c;
}

DBGrid* grid(QWidget* parent, std::string_view name, DataSource* ds) {
    return grid(make<DBGrid>(parent, name), ds);
}

DBGrid* grid(DBGrid* g, DataSource* ds) {
    g->setDataSource(ds);
    g->setReadOnly(true);
    return g;
}

SpeedButton* exportButton(QWidget* parent, std::string_view name, int top, DBGrid* grid,
                          std::function<void(DBGrid*)> exporter, bool always) {
    return exportButton(make<SpeedButton>(parent, name), top, grid, std::move(exporter), always);
}

SpeedButton* exportButton(SpeedButton* b, int top, DBGrid* grid, std::function<void(DBGrid*)> exporter,
                          bool always) {
    b->setCaption("Exportar");
    b->setHint("Exportar");
    b->setGeometry(4, top, 70, 22);
    b->onClick = [grid, exporter = std::move(exporter), always] {
        if (!grid || !exporter) return;
        db::Query* q = grid->dataSource() ? grid->dataSource()->dataSet() : nullptr;
        if (always || (q && q->active() && !q->isEmpty())) exporter(grid);
    };
    return b;
}

void onResize(QWidget* w, std::function<void()> f) {
    struct Filter : QObject {
        std::function<void()> f;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) f();
            return false;
        }
    };
    auto* filter = new Filter;
    filter->setParent(w);
    filter->f = std::move(f);
    w->installEventFilter(filter);
}

void fitCaptions(QWidget* window) {
    for (DBGrid* g : window->findChildren<DBGrid*>()) {
        const QFontMetrics fm(g->font());
        for (int i = 0; i < g->columnCount(); ++i) {
            GridColumn* c = g->column(i);
            const int width = fm.horizontalAdvance(qs(c->caption())) + 16;
            if (c->width() < width) c->setWidth(width);
        }
    }
}

} // namespace platform::ui::build
