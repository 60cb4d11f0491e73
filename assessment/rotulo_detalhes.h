#pragma once
// The "Detalhes" label beside an adjustment figure, one look in every assessment window: a
// link (blue, underlined, the hand cursor) that opens the lines of the figure. Its colour is the
// palette's, so a label of a disabled panel greys with the figures around it.
#include <algorithm>
#include <string>
#include <string_view>

#include <QFont>
#include <QPalette>

#include "platform/ui/builder.h"
#include "platform/ui/controls.h"

namespace assessment {

inline platform::ui::Label* RotuloDetalhes(QWidget* pai, std::string_view nome, int esquerda, int topo,
                                           const std::string& dica) {
    namespace build = platform::ui::build;
    platform::ui::Label* l = build::label(pai, nome, "Detalhes", {esquerda, topo, 50});
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(p);
    l->setCursor(Qt::PointingHandCursor);
    l->setHint(dica);
    l->resize(std::max(l->width(), l->fontMetrics().horizontalAdvance(l->text()) + 2), l->height());
    return l;
}

} // namespace assessment
