#include "platform/report/document.h"

#include <algorithm>
#include <cmath>

namespace platform::report {

const char* bandKindName(BandKind k) {
    switch (k) {
    case BandKind::Title:
        return "Title";
    case BandKind::PageHeader:
        return "PageHeader";
    case BandKind::ColumnHeader:
        return "ColumnHeader";
    case BandKind::GroupHeader:
        return "GroupHeader";
    case BandKind::Detail:
        return "Detail";
    case BandKind::GroupFooter:
        return "GroupFooter";
    case BandKind::Summary:
        return "Summary";
    case BandKind::PageFooter:
        return "PageFooter";
    }
    return "";
}

std::vector<Document::Hit> Document::find(std::string_view text) const {
    std::vector<Hit> out;
    for (const auto& p : pages)
        for (const auto& it : p.items)
            if (it.kind == ItemKind::Text && it.text == text) out.push_back({p.number, &it});
    return out;
}

std::vector<Document::Hit> Document::findContaining(std::string_view part) const {
    std::vector<Hit> out;
    for (const auto& p : pages)
        for (const auto& it : p.items)
            if (it.kind == ItemKind::Text && it.text.find(part) != std::string::npos)
                out.push_back({p.number, &it});
    return out;
}

std::vector<const Item*> Document::texts(int page) const {
    std::vector<const Item*> out;
    if (page < 1 || page > pageCount()) return out;
    for (const auto& it : pages[static_cast<std::size_t>(page - 1)].items)
        if (it.kind == ItemKind::Text && !it.text.empty()) out.push_back(&it);
    std::stable_sort(out.begin(), out.end(), [](const Item* a, const Item* b) {
        if (std::fabs(a->rect.y - b->rect.y) > 0.5) return a->rect.y < b->rect.y;
        return a->rect.x < b->rect.x;
    });
    return out;
}

std::string Document::pageText(int page) const {
    std::string out;
    double lineY = -1000;
    for (const Item* it : texts(page)) {
        if (!out.empty()) out += std::fabs(it->rect.y - lineY) > 0.5 ? "\n" : " ";
        if (std::fabs(it->rect.y - lineY) > 0.5) lineY = it->rect.y;
        out += it->text;
    }
    return out;
}

std::size_t Document::itemCount() const {
    std::size_t n = 0;
    for (const auto& p : pages)
        n += p.items.size();
    return n;
}

} // namespace platform::report
