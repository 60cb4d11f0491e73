#include "platform/report/report.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/report/format.h"
#include "platform/report/qtsupport.h"

namespace platform::report {

// ---------------------------------------------------------------- page setup

double PageSetup::pageWidth() const {
    double w = 210, h = 297;
    switch (paper) {
    case PaperSize::A4:
        break;
    case PaperSize::Letter:
        w = 215.9;
        h = 279.4;
        break;
    case PaperSize::Legal:
        w = 215.9;
        h = 355.6;
        break;
    case PaperSize::Custom:
        w = customWidth;
        h = customHeight;
        break;
    }
    return orientation == Orientation::Portrait ? w : h;
}

double PageSetup::pageHeight() const {
    Orientation o = orientation;
    PageSetup t = *this;
    t.orientation = o == Orientation::Portrait ? Orientation::Landscape : Orientation::Portrait;
    return t.pageWidth();
}

// ---------------------------------------------------------------- bands

Element& Band::add(Element e) {
    elements_.push_back(std::make_unique<Element>(std::move(e)));
    return *elements_.back();
}

namespace {
Element make(ElementKind k, std::string name, double l, double t, double w, double h) {
    Element e;
    e.kind = k;
    e.name = std::move(name);
    e.left = l;
    e.top = t;
    e.width = w;
    e.height = h;
    return e;
}
} // namespace

Element& Band::addText(std::string name, std::string caption, double l, double t, double w, double h) {
    Element e = make(ElementKind::Text, std::move(name), l, t, w, h);
    e.text = std::move(caption);
    return add(std::move(e));
}

Element& Band::addField(std::string name, std::string field, double l, double t, double w, double h,
                        std::string displayFormat) {
    Element e = make(ElementKind::Field, std::move(name), l, t, w, h);
    e.field = std::move(field);
    e.displayFormat = std::move(displayFormat);
    return add(std::move(e));
}

Element& Band::addMemo(std::string name, std::string field, double l, double t, double w, double h) {
    Element e = make(ElementKind::Memo, std::move(name), l, t, w, h);
    e.field = std::move(field);
    e.stretch = true;
    return add(std::move(e));
}

Element& Band::addSysData(std::string name, SysDataKind kind, double l, double t, double w, double h) {
    Element e = make(ElementKind::SysData, std::move(name), l, t, w, h);
    e.sysData = kind;
    return add(std::move(e));
}

Element& Band::addCalc(std::string name, CalcKind kind, std::string field, double l, double t, double w,
                       double h, std::string displayFormat) {
    Element e = make(ElementKind::Calc, std::move(name), l, t, w, h);
    e.calc = kind;
    e.field = std::move(field);
    e.displayFormat = std::move(displayFormat);
    return add(std::move(e));
}

Element& Band::addImage(std::string name, QImage image, double l, double t, double w, double h) {
    Element e = make(ElementKind::Image, std::move(name), l, t, w, h);
    e.image = std::move(image);
    return add(std::move(e));
}

Element& Band::addLine(std::string name, LineKind kind, double l, double t, double length) {
    Element e = make(ElementKind::Line, std::move(name), l, t, kind == LineKind::Horizontal ? length : 0,
                     kind == LineKind::Vertical ? length : 0);
    e.line = kind;
    return add(std::move(e));
}

Element& Band::addShape(std::string name, ShapeKind kind, double l, double t, double w, double h) {
    Element e = make(ElementKind::Shape, std::move(name), l, t, w, h);
    e.shape = kind;
    return add(std::move(e));
}

Element* Band::find(const std::string& name) {
    for (auto& e : elements_)
        if (e->name == name) return e.get();
    return nullptr;
}

bool Band::remove(const std::string& name) {
    auto it =
        std::find_if(elements_.begin(), elements_.end(), [&](const auto& e) { return e->name == name; });
    if (it == elements_.end()) return false;
    elements_.erase(it);
    return true;
}

double Band::contentRight() const {
    double r = 0;
    for (const auto& e : elements_)
        r = std::max(r, e->left + e->width);
    return r;
}

// ---------------------------------------------------------------- sections

Band& Section::detail(double height) {
    if (!detail_) detail_ = std::make_unique<Band>(BandKind::Detail, name_ + "_detail", height);
    return *detail_;
}

Band& Section::columnHeader(double height) {
    if (!columnHeader_)
        columnHeader_ = std::make_unique<Band>(BandKind::ColumnHeader, name_ + "_columnHeader", height);
    return *columnHeader_;
}

Group& Section::addGroup(std::string name, std::string breakField, double headerHeight, double footerHeight) {
    auto g = std::make_unique<Group>();
    g->name = name;
    g->breakField = std::move(breakField);
    g->header = std::make_unique<Band>(BandKind::GroupHeader, name + "_header", headerHeight);
    g->footer = std::make_unique<Band>(BandKind::GroupFooter, name + "_footer", footerHeight);
    groups_.push_back(std::move(g));
    return *groups_.back();
}

// ---------------------------------------------------------------- report

Report::Report() = default;
Report::~Report() = default;

void Report::setPipeline(DataPipeline* pipeline, std::string pipelineName) {
    pipelines_[pipelineName] = pipeline;
    for (auto& s : sections_)
        if (s->name() == "main") s->setPipeline(pipelineName);
    mainPipeline_ = std::move(pipelineName);
}

void Report::addPipeline(std::string pipelineName, DataPipeline* pipeline) {
    pipelines_[std::move(pipelineName)] = pipeline;
}

DataPipeline* Report::pipeline(const std::string& pipelineName) const {
    auto it = pipelines_.find(pipelineName);
    return it == pipelines_.end() ? nullptr : it->second;
}

Band& Report::titleBand(double height) {
    if (!title_) title_ = std::make_unique<Band>(BandKind::Title, "title", height);
    return *title_;
}
Band& Report::pageHeader(double height) {
    if (!pageHeader_) pageHeader_ = std::make_unique<Band>(BandKind::PageHeader, "pageHeader", height);
    return *pageHeader_;
}
Band& Report::pageFooter(double height) {
    if (!pageFooter_) pageFooter_ = std::make_unique<Band>(BandKind::PageFooter, "pageFooter", height);
    return *pageFooter_;
}
Band& Report::summary(double height) {
    if (!summary_) summary_ = std::make_unique<Band>(BandKind::Summary, "summary", height);
    return *summary_;
}

Section& Report::mainSection() {
    for (auto& s : sections_)
        if (s->name() == "main") return *s;
    sections_.push_back(std::make_unique<Section>("main", mainPipeline_));
    return *sections_.back();
}

Section& Report::addSection(std::string sectionName, std::string pipelineName) {
    sections_.push_back(std::make_unique<Section>(std::move(sectionName), std::move(pipelineName)));
    return *sections_.back();
}

Element* Report::find(const std::string& elementName) {
    auto look = [&](Band* b) -> Element* { return b ? b->find(elementName) : nullptr; };
    for (Band* b : {title_.get(), pageHeader_.get(), pageFooter_.get(), summary_.get()})
        if (Element* e = look(b)) return e;
    for (auto& s : sections_) {
        if (Element* e = look(s->columnHeaderBand())) return e;
        if (Element* e = look(s->detailBand())) return e;
        for (auto& g : s->groups()) {
            if (Element* e = look(g->header.get())) return e;
            if (Element* e = look(g->footer.get())) return e;
        }
    }
    return nullptr;
}

Element& Report::element(const std::string& elementName) {
    Element* e = find(elementName);
    if (!e) throw Error(fmt::format("Elemento '{}' não encontrado no relatório '{}'.", elementName, name));
    return *e;
}

// ---------------------------------------------------------------- layout

class Layouter {
public:
    explicit Layouter(Report& r) : r_(r) {}
    Document run();

private:
    struct Acc {
        std::string pipeline; // the pipeline whose detail rows it counts
        const Group* resetGroup = nullptr;
        int fieldIndex = -1;
        double sum = 0;
        long long count = 0;
    };
    struct Binding {
        DataPipeline* pipe = nullptr;
        bool sectionPipe = false;
        int index = -1;
    };
    struct BandImage {
        double height = 0;
        std::vector<Item> items;
        std::vector<std::pair<std::size_t, const Element*>> deferred; // page count texts
    };
    struct Deferred {
        std::size_t page, item;
        const Element* element;
    };

    // the pipeline name an element of a band of `sec` reads
    std::string pipeNameOf(const Element& e, const Section* sec) const {
        if (!e.pipeline.empty()) return e.pipeline;
        return sec ? sec->pipeline() : r_.mainPipelineName();
    }
    DataPipeline* requirePipe(const std::string& name) const {
        DataPipeline* p = r_.pipeline(name);
        if (!p) throw Error(fmt::format("Pipeline '{}' não encontrado no relatório '{}'.", name, r_.name));
        return p;
    }
    const Binding& bind(const Element& e, const Section* sec);
    Variant valueOf(const Element& e, const Section* sec, bool usePrev);
    std::string fieldFormat(const Element& e, const Section* sec);

    void collectCalcs();
    void collectCalcsOf(Band* b, const Section* sec, const Group* g);
    void accumulate(const Section& sec, DataPipeline& pipe);
    void resetCalcs(const Group* g);

    BandImage resolve(Band& band, const Section* sec, bool usePrev);
    void place(BandImage& bi, double shift, const std::vector<bool>* skip = nullptr);
    void placeSplit(BandImage& bi);
    PrintContext context(Band& band, const Section* sec, bool usePrev);

    void ensurePage() {
        if (!hasPage_) newPage();
    }
    void newPage();
    void finishPage(bool last);
    // `rowDone` (the detail of a row) runs once the band's page is known, printed or not.
    void printBand(Band* band, const Section* sec, bool usePrev, const std::function<void()>& rowDone = {});
    void printFrameBand(Band* band, double top);
    void runSection(Section& sec);
    void openGroups(Section& sec, std::size_t from, bool atBreak);
    void closeGroups(Section& sec, std::size_t downTo, bool usePrev);
    void snapshot(DataPipeline& pipe);

    Report& r_;
    Document doc_;
    detail::Measurer measure_;
    DateTime printTime_;
    bool hasPage_ = false;
    int pageNo_ = 0;
    double y_ = 0, bodyTop_ = 0, bodyBottom_ = 0;
    Section* active_ = nullptr;
    std::size_t openGroups_ = 0;
    std::vector<Variant> prev_;
    std::unordered_map<const Element*, Binding> bindings_;
    std::unordered_map<const Element*, Acc> accs_;
    std::unordered_map<qint64, int> imageIndex_;
    std::vector<Deferred> deferred_;
    bool inFrame_ = false;
};

const Layouter::Binding& Layouter::bind(const Element& e, const Section* sec) {
    auto it = bindings_.find(&e);
    if (it != bindings_.end()) return it->second;
    Binding b;
    std::string name = pipeNameOf(e, sec);
    b.pipe = requirePipe(name);
    b.sectionPipe = sec && name == sec->pipeline();
    if (!e.field.empty()) {
        b.index = b.pipe->indexOf(e.field);
        if (b.index < 0)
            throw Error(fmt::format("Campo '{}' não encontrado no pipeline '{}' (elemento '{}').", e.field,
                                    name, e.name));
    }
    return bindings_.emplace(&e, b).first->second;
}

Variant Layouter::valueOf(const Element& e, const Section* sec, bool usePrev) {
    const Binding& b = bind(e, sec);
    if (b.index < 0) return {};
    if (usePrev && b.sectionPipe) {
        auto i = static_cast<std::size_t>(b.index);
        return i < prev_.size() ? prev_[i] : Variant();
    }
    return b.pipe->value(b.index);
}

std::string Layouter::fieldFormat(const Element& e, const Section* sec) {
    if (!e.displayFormat.empty()) return e.displayFormat;
    const Binding& b = bind(e, sec);
    if (b.index < 0) return {};
    return b.pipe->fields()[static_cast<std::size_t>(b.index)].displayFormat;
}

void Layouter::collectCalcsOf(Band* b, const Section* sec, const Group* g) {
    if (!b) return;
    for (const auto& e : b->elements()) {
        if (e->kind != ElementKind::Calc) continue;
        Acc a;
        a.pipeline = pipeNameOf(*e, sec);
        DataPipeline* p = requirePipe(a.pipeline);
        if (e->calc == CalcKind::Sum) {
            a.fieldIndex = p->indexOf(e->field);
            if (a.fieldIndex < 0)
                throw Error(fmt::format("Campo '{}' não encontrado no pipeline '{}' (elemento '{}').",
                                        e->field, a.pipeline, e->name));
        }
        if (e->reset == ResetScope::Group) a.resetGroup = g;
        accs_[e.get()] = a;
    }
}

void Layouter::collectCalcs() {
    collectCalcsOf(r_.titleBandIf(), nullptr, nullptr);
    collectCalcsOf(r_.pageHeaderIf(), nullptr, nullptr);
    collectCalcsOf(r_.pageFooterIf(), nullptr, nullptr);
    collectCalcsOf(r_.summaryIf(), nullptr, nullptr);
    for (auto& s : r_.sections()) {
        collectCalcsOf(s->columnHeaderBand(), s.get(), nullptr);
        collectCalcsOf(s->detailBand(), s.get(), s->groups().empty() ? nullptr : s->groups().back().get());
        for (auto& g : s->groups()) {
            collectCalcsOf(g->header.get(), s.get(), g.get());
            collectCalcsOf(g->footer.get(), s.get(), g.get());
        }
    }
}

void Layouter::accumulate(const Section& sec, DataPipeline& pipe) {
    for (auto& [e, a] : accs_) {
        if (a.pipeline != sec.pipeline()) continue;
        if (e->calc == CalcKind::Count) {
            ++a.count;
            continue;
        }
        Variant v = pipe.value(a.fieldIndex);
        if (v.isNull()) continue;
        a.sum += v.asFloat();
        ++a.count;
    }
}

void Layouter::resetCalcs(const Group* g) {
    for (auto& [e, a] : accs_) {
        bool hit = g ? (e->reset == ResetScope::Group && a.resetGroup == g) : (e->reset == ResetScope::Page);
        if (hit) {
            a.sum = 0;
            a.count = 0;
        }
    }
}

PrintContext Layouter::context(Band& band, const Section* sec, bool usePrev) {
    PrintContext ctx{r_, band, pageNo_, -1, true, {}};
    ctx.value = [this, sec, usePrev](const std::string& field, const std::string& pipe) -> Variant {
        std::string name = !pipe.empty() ? pipe : (sec ? sec->pipeline() : r_.mainPipelineName());
        DataPipeline* p = requirePipe(name);
        int i = p->fieldIndex(field);
        if (usePrev && sec && name == sec->pipeline())
            return static_cast<std::size_t>(i) < prev_.size() ? prev_[static_cast<std::size_t>(i)]
                                                              : Variant();
        return p->value(i);
    };
    return ctx;
}

Layouter::BandImage Layouter::resolve(Band& band, const Section* sec, bool usePrev) {
    BandImage bi;
    bi.height = band.height;
    const double bandWidth = r_.page.printableWidth();
    auto base = [&](ItemKind k, const Element& e) {
        Item it;
        it.kind = k;
        it.bandKind = band.kind();
        it.band = band.name();
        it.element = e.name;
        it.rect = {e.left, e.top, e.width, e.height};
        it.font = e.font;
        it.align = e.align;
        it.color = e.color;
        it.fill = e.background;
        it.filled = !e.transparent;
        it.penWidth = e.penWidth;
        return it;
    };
    auto horizontal = [&](Item& it, const Element& e, const std::string& text) {
        double w = e.width;
        if (e.autoSize) w = measure_.width(e.font, text) + 0.3;
        double x = e.left;
        if (e.alignToBand) {
            x = e.align == Align::Right ? bandWidth - w : e.align == Align::Center ? (bandWidth - w) / 2 : 0;
        } else if (e.autoSize) {
            if (e.align == Align::Right)
                x = e.left + e.width - w;
            else if (e.align == Align::Center)
                x = e.left + (e.width - w) / 2;
        }
        it.rect.x = x;
        it.rect.w = w;
    };
    std::vector<Item> frameItems;
    for (const auto& ep : band.elements()) {
        const Element& e = *ep;
        if (!e.visible) continue;
        switch (e.kind) {
        case ElementKind::Text:
        case ElementKind::Field:
        case ElementKind::SysData:
        case ElementKind::Calc: {
            std::string text;
            bool defer = false;
            if (e.kind == ElementKind::Text) {
                text = e.text;
            } else if (e.kind == ElementKind::Field) {
                text = formatValue(valueOf(e, sec, usePrev), fieldFormat(e, sec), r_.nls);
            } else if (e.kind == ElementKind::Calc) {
                const Acc& a = accs_.at(&e);
                double v = e.calc == CalcKind::Count ? static_cast<double>(a.count) : a.sum;
                text = e.text + (e.displayFormat.empty() ? formatValue(Variant(v), {}, r_.nls)
                                                         : formatFloat(e.displayFormat, v, r_.nls));
            } else {
                switch (e.sysData) {
                case SysDataKind::PageNumber:
                    text = e.text + (e.displayFormat.empty() ? std::to_string(pageNo_)
                                                             : formatFloat(e.displayFormat, pageNo_, r_.nls));
                    break;
                case SysDataKind::PageCount:
                case SysDataKind::PageNofM:
                    defer = true;
                    break;
                case SysDataKind::Date:
                    text = e.text + formatDateTime(e.displayFormat.empty() ? "dd/mm/yyyy" : e.displayFormat,
                                                   printTime_, r_.nls);
                    break;
                case SysDataKind::Time:
                    text = e.text + formatDateTime(e.displayFormat.empty() ? "hh:nn:ss" : e.displayFormat,
                                                   printTime_, r_.nls);
                    break;
                case SysDataKind::DateTime:
                    text = e.text +
                           formatDateTime(e.displayFormat.empty() ? "dd/mm/yyyy hh:nn:ss" : e.displayFormat,
                                          printTime_, r_.nls);
                    break;
                case SysDataKind::ReportTitle:
                    text = e.text + r_.title;
                    break;
                }
            }
            if (!defer && e.onGetText) e.onGetText(text);
            Item it = base(ItemKind::Text, e);
            it.text = text;
            if (e.shrinkTo > 0 && !e.autoSize)
                while (it.font.pointSize - 0.25 >= e.shrinkTo - 1e-9 &&
                       measure_.width(it.font, text) > e.width)
                    it.font.pointSize -= 0.25;
            horizontal(it, e, defer ? std::string("Página 000 de 000") : text);
            if (defer) bi.deferred.emplace_back(bi.items.size(), &e);
            bi.items.push_back(std::move(it));
            break;
        }
        case ElementKind::Memo: {
            std::string text =
                e.field.empty() ? e.text : formatValue(valueOf(e, sec, usePrev), fieldFormat(e, sec), r_.nls);
            if (e.onGetText) e.onGetText(text);
            std::vector<std::string> lines;
            if (e.wordWrap) {
                lines = measure_.wrap(e.font, text, e.width);
            } else {
                QString q = QString::fromStdString(text);
                for (const QString& l : q.split(QLatin1Char('\n')))
                    lines.push_back(l.toStdString());
            }
            double lh = measure_.lineHeight(e.font);
            std::size_t n = lines.size();
            if (!e.stretch)
                n = std::max<std::size_t>(1, std::min(n, static_cast<std::size_t>(e.height / lh + 1e-6)));
            if (e.stretch) {
                double bottomPad = std::max(0.0, band.height - (e.top + e.height));
                double needed = e.top + std::max(e.height, lh * static_cast<double>(n)) + bottomPad;
                bi.height = std::max(bi.height, needed);
            }
            if (!e.transparent) {
                Item bg = base(ItemKind::Rect, e);
                bg.rect.h = e.stretch ? std::max(e.height, lh * static_cast<double>(n)) : e.height;
                bg.filled = true;
                bg.penWidth = 0;
                bi.items.push_back(std::move(bg));
            }
            for (std::size_t i = 0; i < n && i < lines.size(); ++i) {
                Item it = base(ItemKind::Text, e);
                it.filled = false;
                it.text = lines[i];
                it.rect.y = e.top + lh * static_cast<double>(i);
                it.rect.h = lh;
                bi.items.push_back(std::move(it));
            }
            break;
        }
        case ElementKind::Image: {
            if (e.image.isNull()) break; // an empty picture leaves its area empty
            Item it = base(ItemKind::Image, e);
            auto [pos, fresh] = imageIndex_.emplace(e.image.cacheKey(), static_cast<int>(doc_.images.size()));
            if (fresh) doc_.images.push_back(e.image);
            it.image = pos->second;
            it.keepAspect = e.keepAspect;
            bi.items.push_back(std::move(it));
            break;
        }
        case ElementKind::Line: {
            Item it = base(ItemKind::Line, e);
            if (e.line == LineKind::Horizontal)
                it.rect.h = 0;
            else
                it.rect.w = 0;
            if (e.alignToBand && e.line == LineKind::Horizontal) {
                it.rect.x = 0;
                it.rect.w = bandWidth;
            }
            bi.items.push_back(std::move(it));
            break;
        }
        case ElementKind::Shape: {
            Item it = base(e.shape == ShapeKind::Ellipse ? ItemKind::Ellipse : ItemKind::Rect, e);
            it.filled = e.filled;
            bi.items.push_back(std::move(it));
            break;
        }
        }
    }
    // band background and frame, under and around what it holds
    std::vector<Item> under;
    Item proto;
    proto.bandKind = band.kind();
    proto.band = band.name();
    if (!band.transparent) {
        Item bg = proto;
        bg.kind = ItemKind::Rect;
        bg.rect = {0, 0, bandWidth, bi.height};
        bg.fill = band.background;
        bg.filled = true;
        bg.penWidth = 0;
        under.push_back(std::move(bg));
    }
    auto edge = [&](double x, double y, double w, double h) {
        Item l = proto;
        l.kind = ItemKind::Line;
        l.rect = {x, y, w, h};
        l.color = band.frame.color;
        l.penWidth = band.frame.penWidth;
        under.push_back(std::move(l));
    };
    if (band.frame.top) edge(0, 0, bandWidth, 0);
    if (band.frame.bottom) edge(0, bi.height, bandWidth, 0);
    if (band.frame.left) edge(0, 0, 0, bi.height);
    if (band.frame.right) edge(bandWidth, 0, 0, bi.height);
    if (!under.empty()) {
        for (auto& d : bi.deferred)
            d.first += under.size();
        bi.items.insert(bi.items.begin(), std::make_move_iterator(under.begin()),
                        std::make_move_iterator(under.end()));
    }
    return bi;
}

void Layouter::place(BandImage& bi, double shift, const std::vector<bool>* skip) {
    Page& page = doc_.pages.back();
    std::size_t pageIdx = doc_.pages.size() - 1;
    std::vector<std::size_t> map(bi.items.size(), SIZE_MAX);
    for (std::size_t i = 0; i < bi.items.size(); ++i) {
        if (skip && (*skip)[i]) continue;
        Item it = bi.items[i];
        it.rect.x += r_.page.marginLeft;
        it.rect.y += shift;
        map[i] = page.items.size();
        page.items.push_back(std::move(it));
    }
    for (auto& [idx, e] : bi.deferred)
        if (map[idx] != SIZE_MAX) deferred_.push_back({pageIdx, map[idx], e});
}

// A band taller than what is left of a fresh page continues on the next pages: what fits
// stays, the lines below go on; nothing of it is dropped.
void Layouter::placeSplit(BandImage& bi) {
    const double eps = 1e-6;
    std::vector<bool> done(bi.items.size(), false);
    double offset = 0;
    for (;;) {
        double avail = bodyBottom_ - y_;
        bool restFits = bi.height - offset <= avail + eps;
        double cut = restFits ? 1e300 : offset + avail;
        std::vector<bool> skip(bi.items.size(), true);
        bool any = false;
        for (std::size_t i = 0; i < bi.items.size(); ++i) {
            if (done[i]) continue;
            Item& it = bi.items[i];
            bool fits = it.rect.bottom() <= cut + eps;
            bool crossing = it.kind != ItemKind::Text && it.rect.y < cut;
            if (fits || crossing) {
                if (!fits) it.rect.h = std::max(0.0, cut - it.rect.y); // clipped at the page's end
                skip[i] = false;
                done[i] = true;
                any = true;
            }
        }
        if (!any && y_ <= bodyTop_ + eps) {
            // not even one line fits on an empty page: put the first one there anyway
            std::size_t first = SIZE_MAX;
            for (std::size_t i = 0; i < bi.items.size(); ++i)
                if (!done[i] && (first == SIZE_MAX || bi.items[i].rect.y < bi.items[first].rect.y)) first = i;
            if (first != SIZE_MAX) {
                skip[first] = false;
                done[first] = true;
            }
        }
        place(bi, y_ - offset, &skip);
        double next = 1e300;
        for (std::size_t i = 0; i < bi.items.size(); ++i)
            if (!done[i]) next = std::min(next, bi.items[i].rect.y);
        if (next == 1e300) {
            y_ += std::max(0.0, std::min(bi.height, restFits ? bi.height : cut) - offset);
            return;
        }
        newPage();
        offset = next;
    }
}

void Layouter::printFrameBand(Band* band, double top) {
    BandImage bi = resolve(*band, nullptr, false);
    place(bi, top);
    y_ = top + bi.height;
}

void Layouter::newPage() {
    if (hasPage_) {
        finishPage(false);
        doc_.pages.back().items.shrink_to_fit(); // a finished page keeps only what it holds
    }
    hasPage_ = true;
    Page p;
    p.number = ++pageNo_;
    p.width = r_.page.pageWidth();
    p.height = r_.page.pageHeight();
    doc_.pages.push_back(std::move(p));
    y_ = r_.page.marginTop;
    Band* footer = r_.pageFooterIf();
    bodyBottom_ =
        r_.page.pageHeight() - r_.page.marginBottom - (footer && footer->visible ? footer->height : 0);
    bodyTop_ = y_;
    resetCalcs(nullptr);
    Band* header = r_.pageHeaderIf();
    if (header && header->visible && (pageNo_ > 1 || r_.pageHeaderOnFirstPage)) {
        PrintContext ctx = context(*header, nullptr, false);
        if (header->beforePrint) header->beforePrint(ctx);
        if (ctx.print && header->visible) {
            ctx.top = y_;
            if (header->beforeGenerate) header->beforeGenerate(ctx);
            if (ctx.print) printFrameBand(header, y_);
        }
    }
    bodyTop_ = y_;
    if (active_) {
        printBand(active_->columnHeaderBand(), active_, false);
        for (std::size_t g = 0; g < openGroups_ && g < active_->groups().size(); ++g)
            if (active_->groups()[g]->reprintHeader)
                printBand(active_->groups()[g]->header.get(), active_, false);
    }
    bodyTop_ = y_;
}

void Layouter::finishPage(bool last) {
    Band* footer = r_.pageFooterIf();
    if (!footer || !footer->visible || (last && !r_.pageFooterOnLastPage)) return;
    PrintContext ctx = context(*footer, nullptr, false);
    if (footer->beforePrint) footer->beforePrint(ctx);
    if (!ctx.print || !footer->visible) return;
    double top = r_.page.pageHeight() - r_.page.marginBottom - footer->height;
    ctx.top = top;
    if (footer->beforeGenerate) footer->beforeGenerate(ctx);
    if (!ctx.print) return;
    BandImage bi = resolve(*footer, nullptr, false);
    place(bi, std::min(top, r_.page.pageHeight() - r_.page.marginBottom - bi.height));
}

void Layouter::printBand(Band* band, const Section* sec, bool usePrev, const std::function<void()>& rowDone) {
    if (!band || !band->visible) {
        if (rowDone) rowDone();
        return;
    }
    ensurePage();
    PrintContext ctx = context(*band, sec, usePrev);
    if (band->beforePrint) {
        band->beforePrint(ctx);
        if (!ctx.print || !band->visible) {
            if (rowDone) rowDone();
            return;
        }
    }
    BandImage bi = resolve(*band, sec, usePrev);
    const double eps = 1e-6;
    if (y_ + bi.height > bodyBottom_ + eps && y_ > bodyTop_ + eps) newPage();
    if (rowDone) {
        // the row counts on the page it prints on (page sums), and a running sum shows it
        rowDone();
        bool hasCalc = std::any_of(band->elements().begin(), band->elements().end(),
                                   [](const auto& e) { return e->kind == ElementKind::Calc; });
        if (hasCalc) bi = resolve(*band, sec, usePrev);
    }
    if (band->beforeGenerate) {
        ctx.pageNumber = pageNo_;
        ctx.top = y_;
        band->beforeGenerate(ctx);
        if (!ctx.print || !band->visible) return;
        bi = resolve(*band, sec, usePrev);
    }
    if (y_ + bi.height > bodyBottom_ + eps) {
        placeSplit(bi);
        return;
    }
    place(bi, y_);
    y_ += bi.height;
}

void Layouter::snapshot(DataPipeline& pipe) {
    std::size_t n = pipe.fields().size();
    prev_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        prev_[i] = pipe.value(static_cast<int>(i));
}

void Layouter::openGroups(Section& sec, std::size_t from, bool atBreak) {
    auto& groups = sec.groups();
    for (std::size_t g = from; g < groups.size(); ++g) {
        Group& grp = *groups[g];
        resetCalcs(&grp);
        if (atBreak && grp.newPage && y_ > bodyTop_ + 1e-6) {
            openGroups_ = g;
            newPage();
        }
        printBand(grp.header.get(), &sec, false);
        openGroups_ = g + 1;
    }
}

void Layouter::closeGroups(Section& sec, std::size_t downTo, bool usePrev) {
    auto& groups = sec.groups();
    for (std::size_t g = groups.size(); g-- > downTo;) {
        openGroups_ = g + 1;
        printBand(groups[g]->footer.get(), &sec, usePrev);
        openGroups_ = g;
    }
}

void Layouter::runSection(Section& sec) {
    DataPipeline* pipe = sec.pipeline().empty() ? nullptr : requirePipe(sec.pipeline());
    prev_.clear();
    if (pipe) {
        for (const auto& g : sec.groups())
            if (!g->breakField.empty() && pipe->indexOf(g->breakField) < 0)
                throw Error(fmt::format("Campo de quebra '{}' do grupo '{}' não encontrado no pipeline '{}'.",
                                        g->breakField, g->name, sec.pipeline()));
        pipe->first();
    }
    bool empty = pipe && pipe->eof();
    if (empty && !sec.printWhenEmpty) return;
    active_ = &sec;
    openGroups_ = 0;
    printBand(sec.columnHeaderBand(), &sec, false);
    openGroups(sec, 0, false);
    if (!empty) {
        auto& groups = sec.groups();
        for (;;) {
            if (pipe)
                printBand(sec.detailBand(), &sec, false, [&] { accumulate(sec, *pipe); });
            else
                printBand(sec.detailBand(), &sec, false);
            if (!pipe) break;
            snapshot(*pipe);
            pipe->next();
            if (pipe->eof()) break;
            std::size_t level = groups.size();
            for (std::size_t g = 0; g < groups.size(); ++g) {
                const std::string& f = groups[g]->breakField;
                if (f.empty()) continue;
                int i = pipe->fieldIndex(f);
                if (!(pipe->value(i) == prev_[static_cast<std::size_t>(i)])) {
                    level = g;
                    break;
                }
            }
            if (level < groups.size()) {
                closeGroups(sec, level, true);
                openGroups(sec, level, true);
            }
        }
    }
    closeGroups(sec, 0, true);
    active_ = nullptr;
    openGroups_ = 0;
}

Document Layouter::run() {
    detail::requireGuiApplication();
    if (r_.beforePrint) r_.beforePrint(r_);
    printTime_ = r_.printDateTime.value_or(DateTime::now());
    doc_.title = r_.title;
    {
        const PageSetup& pg = r_.page;
        double frame = (r_.pageHeaderIf() && r_.pageHeaderIf()->visible ? r_.pageHeaderIf()->height : 0) +
                       (r_.pageFooterIf() && r_.pageFooterIf()->visible ? r_.pageFooterIf()->height : 0);
        if (pg.printableWidth() <= 0 || pg.printableHeight() - frame <= 0)
            throw Error(
                fmt::format("O relatório '{}' não tem área de impressão: página de {} x {} mm, margens e "
                            "cabeçalho/rodapé ocupam tudo.",
                            r_.name, pg.pageWidth(), pg.pageHeight()));
    }
    collectCalcs();

    bool anyRows = r_.sections().empty();
    for (auto& s : r_.sections()) {
        if (s->pipeline().empty()) {
            anyRows = true;
            continue;
        }
        DataPipeline* p = requirePipe(s->pipeline());
        p->first();
        if (!p->eof()) anyRows = true;
    }
    if (!anyRows && !r_.printIfEmpty) return std::move(doc_);

    ensurePage();
    printBand(r_.titleBandIf(), nullptr, false);
    for (auto& s : r_.sections())
        runSection(*s);
    printBand(r_.summaryIf(), nullptr, false);
    ensurePage();
    finishPage(true);
    doc_.pages.back().items.shrink_to_fit();

    const int total = doc_.pageCount();
    for (const Deferred& d : deferred_) {
        Item& it = doc_.pages[d.page].items[d.item];
        int n = doc_.pages[d.page].number;
        std::string text = d.element->text + (d.element->sysData == SysDataKind::PageCount
                                                  ? std::to_string(total)
                                                  : fmt::format("Página {} de {}", n, total));
        if (d.element->onGetText) d.element->onGetText(text);
        it.text = std::move(text);
    }
    return std::move(doc_);
}

Document Report::generate() {
    Layouter l(*this);
    return l.run();
}

} // namespace platform::report
