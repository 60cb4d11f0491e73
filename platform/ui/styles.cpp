#include "platform/ui/styles.h"

#include "platform/core/errors.h"
#include "platform/ui/grid.h"

namespace platform::ui {

StyleRepository::StyleRepository(QObject* owner, std::string_view name) : QObject(owner) {
    setObjectName(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
}

GridStyle& StyleRepository::addStyle(GridStyle style) {
    styles_.push_back(std::move(style));
    return styles_.back();
}

GridStyleSheet& StyleRepository::addStyleSheet(std::string_view name, std::string_view caption, bool banded) {
    GridStyleSheet s;
    s.name = std::string(name);
    s.caption = std::string(caption);
    s.banded = banded;
    sheets_.push_back(std::move(s));
    return sheets_.back();
}

const GridStyle* StyleRepository::style(std::string_view name) const {
    for (const GridStyle& s : styles_)
        if (s.name == name) return &s;
    return nullptr;
}

const GridStyleSheet* StyleRepository::styleSheet(std::string_view name) const {
    for (const GridStyleSheet& s : sheets_)
        if (s.name == name) return &s;
    return nullptr;
}

void StyleRepository::apply(std::string_view sheet, DBGrid& grid) const {
    const GridStyleSheet* s = styleSheet(sheet);
    if (!s) throw platform::Error("Folha de estilos inexistente: " + std::string(sheet));
    if (const GridStyle* content = style(s->content)) grid.setFont(content->font);
    const GridStyle* even = style(s->contentEven);
    const GridStyle* odd = style(s->contentOdd);
    if (even || odd) {
        const QColor e = even && even->color ? *even->color : QColor(255, 255, 255);
        const QColor o = odd && odd->color ? *odd->color : e;
        grid.setAlternateRowColors(true, e, o);
    }
}

} // namespace platform::ui
