#include "platform/ui/translation.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"

namespace platform::ui {

LangDispatcher::LangDispatcher(QObject* parent, std::string_view name) : QObject(parent) {
    setObjectName(qs(name));
}

LangDispatcher& LangDispatcher::main() {
    static LangDispatcher* d = new LangDispatcher(nullptr, "siLangDispatcher_Main");
    return *d;
}

void LangDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > 3) language = 1;
    if (language == active_) return;
    active_ = language;
    emit languageChanged(language);
}

Translation::Translation(QObject* owner, std::string_view name, LangDispatcher* dispatcher)
    : QObject(owner), dispatcher_(dispatcher), owner_(owner) {
    setObjectName(qs(name));
    if (dispatcher_) {
        connect(dispatcher_, &LangDispatcher::languageChanged, this, [this] { apply(); });
        language_ = dispatcher_->activeLanguage();
    }
}

namespace {
QObject* componentOf(QObject* owner, std::string_view name) {
    if (!owner) return nullptr;
    if (auto* f = qobject_cast<Form*>(owner)) return f->findComponent(name);
    if (owner->objectName() == qs(name)) return owner;
    return owner->findChild<QObject*>(qs(name));
}
} // namespace

void Translation::addCaption(std::string_view component, std::string pt, std::string es, std::string en) {
    if (pt.empty()) pt = captionOf(componentOf(owner_, component));
    captions_.push_back({std::string(component), Texts{std::move(pt), std::move(es), std::move(en)}});
    if (language_ != 1) apply();
}

void Translation::addHint(std::string_view component, std::string pt, std::string es, std::string en) {
    if (pt.empty()) pt = hintOf(componentOf(owner_, component));
    hints_.push_back({std::string(component), Texts{std::move(pt), std::move(es), std::move(en)}});
    if (language_ != 1) apply();
}

void Translation::addString(std::string_view id, std::string pt, std::string es, std::string en) {
    strings_[std::string(id)] = Texts{std::move(pt), std::move(es), std::move(en)};
}

std::string Translation::pick(const Texts& t, int language) {
    if (language < 1 || language > 3) language = 1;
    const std::string& s = t[static_cast<size_t>(language - 1)];
    return s.empty() ? t[0] : s;
}

std::string Translation::getText(std::string_view id) const {
    return getTextIn(id, dispatcher_ ? dispatcher_->activeLanguage() : 1);
}

std::string Translation::getTextIn(std::string_view id, int language) const {
    auto it = strings_.find(id);
    return it == strings_.end() ? std::string() : pick(it->second, language);
}

void Translation::apply() {
    language_ = dispatcher_ ? dispatcher_->activeLanguage() : 1;
    for (const auto& [name, texts] : captions_)
        if (QObject* c = componentOf(owner_, name)) setCaptionOf(c, pick(texts, language_));
    for (const auto& [name, texts] : hints_)
        if (QObject* c = componentOf(owner_, name)) setHintOf(c, pick(texts, language_));
}

// ---- grid texts ----

namespace {

const std::map<std::string, std::string, std::less<>>& builtInGridTexts() {
    static const std::map<std::string, std::string, std::less<>> t = {
        {"NoDataToDisplay", "<Nenhum registro para exibir>"},
        {"BestFit", "Ajustar largura da coluna"},
        {"BestFitAll", "Ajustar largura de todas as colunas"},
        {"SortAscending", "Ordem crescente"},
        {"SortDescending", "Ordem decrescente"},
        {"SummaryCount", "Quantidade"},
        {"SummarySum", "Soma"},
        {"SummaryMin", "Mínimo"},
        {"SummaryMax", "Máximo"},
        {"SummaryAverage", "Média"},
        {"FilterAnd", "E"},
        {"FilterOr", "OU"},
        {"FilterEquals", "igual a"},
        {"FilterLike", "contém"},
        {"FilterIsNull", "está em branco"},
        {"FilterTrue", "Verdadeiro"},
        {"FilterFalse", "Falso"},
    };
    return t;
}

std::map<std::string, std::string, std::less<>>& loadedGridTexts() {
    static std::map<std::string, std::string, std::less<>> t;
    return t;
}

} // namespace

std::string gridText(std::string_view key) {
    const auto& loaded = loadedGridTexts();
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    const auto& builtIn = builtInGridTexts();
    if (auto it = builtIn.find(key); it != builtIn.end()) return it->second;
    return std::string(key);
}

void resetGridTexts() {
    loadedGridTexts().clear();
}

bool loadGridTexts(const std::string& path, int languageIndex) {
    QFile f(qs(path));
    if (!f.exists()) return false;
    if (!f.open(QIODevice::ReadOnly)) throw platform::IoError(path, ss(f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw platform::IoError(path, ss(f.errorString()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes); // a file written in the ANSI code page
    // Sections in order; keys before the first section belong to every language.
    std::map<std::string, std::string, std::less<>> common;
    std::vector<std::map<std::string, std::string, std::less<>>> sections;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            sections.emplace_back();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0) continue;
        auto& target = sections.empty() ? common : sections.back();
        target[ss(line.left(eq).trimmed())] = ss(line.mid(eq + 1).trimmed());
    }
    auto& loaded = loadedGridTexts();
    loaded = common;
    if (!sections.empty()) {
        int i = std::clamp(languageIndex, 0, static_cast<int>(sections.size()) - 1);
        for (const auto& [k, v] : sections[static_cast<size_t>(i)])
            loaded[k] = v;
    }
    return true;
}

bool loadGridTextsBesideExecutable() {
    return loadGridTexts(ss(application().exeDir() + "traducaodevexpress.ini"), 1);
}

} // namespace platform::ui
