#pragma once
// The translation dispatcher and the windows' translation components.
//
// The dispatcher holds the active language (1 Portuguese, 2 Spanish, 3 English); each
// window carries a Translation component bound to it, holding the window's texts per
// language: captions and hints of components by name, and named strings ("IDS_0").
// When the active language changes every component applies its texts; a text without
// a translation keeps its Portuguese.
//
// The grid's own texts (its menus and words) come from the optional file
// "traducaodevexpress.ini" beside the executable: see README.md for the format.
#include <QObject>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QObject* parent = nullptr, std::string_view name = {});
    // The shared dispatcher (siLangDispatcher_Main).
    static LangDispatcher& main();

    int activeLanguage() const { return active_; }
    // 1, 2 or 3; any other value selects 1.
    void setActiveLanguage(int language);
    static std::vector<std::string> languages() { return {"Portuguese", "Spanish", "English"}; }

signals:
    void languageChanged(int language);

private:
    int active_ = 1;
};

class Translation : public QObject {
    Q_OBJECT
public:
    // `owner`: the window whose components it translates (the component is its child).
    Translation(QObject* owner, std::string_view name, LangDispatcher* dispatcher = &LangDispatcher::main());

    using Texts = std::array<std::string, 3>; // Portuguese, Spanish, English

    // An empty Portuguese text takes the component's current caption (or hint).
    void addCaption(std::string_view component, std::string pt, std::string es = {}, std::string en = {});
    void addHint(std::string_view component, std::string pt, std::string es = {}, std::string en = {});
    void addString(std::string_view id, std::string pt, std::string es = {}, std::string en = {});

    // A named string in the active language (Portuguese when it has no translation);
    // empty for an unknown name.
    std::string getText(std::string_view id) const;
    std::string getTextIn(std::string_view id, int language) const;
    int language() const { return language_; }
    // Applies the texts of the dispatcher's active language to the components.
    void apply();

private:
    static std::string pick(const Texts& t, int language);
    LangDispatcher* dispatcher_;
    QObject* owner_;
    int language_ = 1;
    std::vector<std::pair<std::string, Texts>> captions_, hints_;
    std::map<std::string, Texts, std::less<>> strings_;
};

// ---- the grid's own texts ----

// The grid's text for a key (built-in Portuguese unless the file replaced it).
std::string gridText(std::string_view key);
// Loads the file; with language sections, section index `languageIndex` (0-based, limited
// to the sections present) is used. Returns false when the file does not exist (no
// error); raises platform::IoError when it exists and cannot be read.
bool loadGridTexts(const std::string& path, int languageIndex = 1);
// "traducaodevexpress.ini" in the folder of the executable, language index 1.
bool loadGridTextsBesideExecutable();
void resetGridTexts();

} // namespace platform::ui
