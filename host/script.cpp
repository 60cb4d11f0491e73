#include "host/script.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/menus.h"

namespace ui = platform::ui;

namespace {

struct VerbSpec {
    const char* verb;
    int minArgs;
};

constexpr VerbSpec kVerbs[] = {
    {"call", 1},   {"wait", 1},       {"set", 1},         {"tick", 1},  {"choose", 2}, {"click", 1},
    {"answer", 1}, {"screenshot", 1}, {"expect-file", 1}, {"close", 0}, {"quit", 0},   {"cell", 2},
};

// The script's words and values without their blanks, as owned text.
std::string trim(std::string_view s) {
    return std::string(platform::text::trim(s));
}

std::vector<ui::Form*> visibleForms() {
    std::vector<ui::Form*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<ui::Form*>(w); f != nullptr && f->isVisible()) forms.push_back(f);
    return forms;
}

std::string inQuotes(const std::string& s) {
    return "'" + s + "'";
}

std::string errorWindowText(ui::Form* f) {
    if (auto* memo = f->findChild<QPlainTextEdit*>("Memo1")) return ui::ss(memo->toPlainText());
    return {};
}

} // namespace

std::vector<ScriptStep> parseScript(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string l = trim(line);
        if (l.empty() || l[0] == '#') continue;
        ScriptStep s;
        s.line = number;
        s.source = l;
        std::istringstream words(l);
        words >> s.verb;
        s.verb = platform::text::lowerAscii(s.verb);
        for (std::string w; words >> w;)
            s.args.push_back(w);
        // The text after the verb and the first argument, as written.
        std::size_t pos = l.find_first_of(" \t");
        if (pos != std::string::npos) {
            std::string afterVerb = trim(l.substr(pos));
            s.text = afterVerb;
            std::size_t p2 = afterVerb.find_first_of(" \t");
            s.rest = p2 == std::string::npos ? std::string() : trim(afterVerb.substr(p2));
        }
        const VerbSpec* definicao = nullptr;
        for (const VerbSpec& v : kVerbs)
            if (s.verb == v.verb) definicao = &v;
        if (definicao == nullptr)
            throw std::runtime_error("line " + std::to_string(number) + ": unknown step '" + s.verb + "'");
        if (static_cast<int>(s.args.size()) < definicao->minArgs)
            throw std::runtime_error("line " + std::to_string(number) + ": '" + s.verb + "' needs " +
                                     std::to_string(definicao->minArgs) + " argument(s)");
        steps.push_back(std::move(s));
    }
    return steps;
}

Script loadScript(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    Script script;
    std::vector<fs::path> files;
    if (fs::is_directory(path, ec)) {
        script.folder = true;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".script" && it->is_regular_file()) files.push_back(it->path());
        if (ec) throw std::runtime_error("cannot read the folder " + path + ": " + ec.message());
        // The pieces play in the order of their names (10-..., 20-..., ...).
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            return a.filename().string() < b.filename().string();
        });
        if (files.empty()) throw std::runtime_error(path + ": the folder holds no *.script file");
    } else if (fs::exists(path, ec)) {
        files.push_back(path);
    } else {
        throw std::runtime_error(path + ": no such script file or folder");
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = files[i].string();
        std::ifstream in(files[i]);
        if (!in) throw std::runtime_error("cannot read the script " + name);
        std::stringstream text;
        text << in.rdbuf();
        if (in.bad()) throw std::runtime_error("cannot read the script " + name);
        std::vector<ScriptStep> steps;
        try {
            steps = parseScript(text.str());
        } catch (const std::exception& e) {
            throw std::runtime_error(name + ": " + e.what());
        }
        for (ScriptStep& s : steps) {
            s.file = files[i].filename().string();
            s.piece = static_cast<int>(i);
            script.steps.push_back(std::move(s));
        }
        script.pieces.push_back(name);
    }
    if (script.steps.empty()) throw std::runtime_error(path + ": nothing to play (the script has no steps)");
    return script;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, CallExport callExport)
    : steps_(std::move(steps)), callExport_(std::move(callExport)) {}

ScriptPlayer::ScriptPlayer(Script script, CallExport callExport)
    : steps_(std::move(script.steps)), folder_(script.folder), callExport_(std::move(callExport)) {}

ScriptPlayer::~ScriptPlayer() {
    if (dialogs_) ui::setDialogService(previousDialogs_);
}

void ScriptPlayer::start(std::function<void(int)> finished) {
    finished_ = std::move(finished);
    dialogs_ = std::make_shared<ui::ScriptedDialogService>();
    dialogs_->onFailure = [this](const std::string& problem) {
        const ScriptStep& s = steps_[next_ == 0 ? 0 : next_ - 1];
        fail(s, "unexpected dialog: " + problem);
    };
    previousDialogs_ = ui::setDialogService(dialogs_);
    if (steps_.empty()) {
        finish(0);
        return;
    }
    schedule();
}

void ScriptPlayer::schedule() {
    // A fresh single-shot timer for every tick: a step that blocks in a modal run does not
    // hold up the next one, which then runs from inside that modal run.
    QTimer::singleShot(20, this, [this] { tick(); });
}

ui::Form* ScriptPlayer::findWindow(const std::string& nameOrCaption) const {
    for (ui::Form* f : visibleForms())
        if (f->name() == nameOrCaption || f->caption() == nameOrCaption) return f;
    return nullptr;
}

QObject* ScriptPlayer::findComponent(const std::string& name) const {
    if (current_ && current_->isVisible())
        if (QObject* o = current_->findComponent(name)) return o;
    for (ui::Form* f : visibleForms())
        if (QObject* o = f->findComponent(name)) return o;
    return nullptr;
}

void ScriptPlayer::checkErrorWindow(const ScriptStep& step) {
    ui::Form* erro = findWindow("F_Erro");
    if (erro == nullptr) return;
    for (const std::string& a : step.args)
        if (a == "F_Erro" || a == "Mensagem" || a == "SpeedButton1" || a == "Fechar1") return;
    if (current_ == erro) return;
    fail(step, "the error window is open: " + errorWindowText(erro));
}

void ScriptPlayer::checkAnswersTaken(const ScriptStep& step, const std::string& when) {
    const std::size_t pending = dialogs_->pending();
    if (pending == 0 || done_) return;
    // The queue is first in, first out: the pending answers are the last ones queued.
    const auto& [text, line] = expected_[expected_.size() - pending];
    fail(step,
         "the answer queued at line " + std::to_string(line) + " is still waiting at " + when + ": " +
             (text.empty() ? std::string("no message came") : "no message " + inQuotes(text) + " came"));
}

bool ScriptPlayer::atHome(std::string& elsewhere) const {
    elsewhere.clear();
    bool home = false;
    for (ui::Form* f : visibleForms()) {
        if (f->name() == homeWindow)
            home = true;
        else
            elsewhere +=
                (elsewhere.empty() ? "" : ", ") + inQuotes(f->caption().empty() ? f->name() : f->caption());
    }
    if (!home && elsewhere.empty()) elsewhere = "no window";
    return home && elsewhere.empty();
}

bool ScriptPlayer::pieceEnded(const ScriptStep& last, const std::string& when) {
    // Each piece of a folder script leaves the host's main window as the only open window, so
    // that the next piece starts where a user would start it. Closing windows takes a moment:
    // wait for it as a wait step does.
    checkAnswersTaken(last, when);
    if (done_) return false;
    std::string elsewhere;
    if (atHome(elsewhere)) {
        waitStarted_ = false;
        current_ = findWindow(homeWindow);
        return true;
    }
    if (!waitStarted_) {
        waiting_.start();
        waitStarted_ = true;
    }
    if (waiting_.elapsed() > pieceEndTimeoutMs) {
        waitStarted_ = false;
        fail(last,
             last.file + " must end at the main window " + inQuotes(homeWindow) + "; open: " + elsewhere);
    }
    return false;
}

void ScriptPlayer::tick() {
    if (done_) return;
    schedule();
    if (next_ >= steps_.size()) {
        if (steps_.empty()) {
            finish(0);
            return;
        }
        const ScriptStep& last = steps_.back();
        if (folder_ ? pieceEnded(last, "the end of " + last.file)
                    : (checkAnswersTaken(last, "the end of the script"), !done_))
            finish(0);
        return;
    }
    const ScriptStep& step = steps_[next_];
    if (folder_ && next_ > 0 && checkedPiece_ != step.piece && steps_[next_ - 1].piece != step.piece) {
        if (!pieceEnded(steps_[next_ - 1], "the end of " + steps_[next_ - 1].file)) return;
        checkedPiece_ = step.piece;
    }
    checkErrorWindow(step);
    if (done_) return;
    if (step.verb == "wait" && !waitStarted_) {
        checkAnswersTaken(step, "the wait at line " + std::to_string(step.line));
        if (done_) return;
    }
    try {
        // The step counts as taken before it runs: a step that opens a modal window goes on
        // running while the next steps are played from inside that window's modal run.
        const std::size_t index = next_;
        const bool waits = step.verb == "wait" || step.verb == "expect-file";
        if (!waits) ++next_;
        const bool finishedStep = runStep(steps_[index]);
        if (waits && finishedStep && next_ == index) ++next_;
    } catch (const std::exception& e) {
        fail(step, e.what());
    }
}

bool ScriptPlayer::runStep(const ScriptStep& step) {
    const std::string& a0 = step.args.empty() ? std::string() : step.args[0];
    if (step.verb == "call") {
        const bool modal = step.args.size() > 1 && platform::text::lowerAscii(step.args[1]) == "modal";
        if (!callExport_(a0, modal)) throw std::runtime_error("no plug-in exports " + a0);
        return true;
    }
    // "wait WINDOW [MS]" and "expect-file PATH [MS]": the name (blanks allowed), and optionally
    // how long to wait for it.
    const auto comPrazo = [this, &step](std::string& nome) {
        nome = step.text;
        int timeout = waitTimeoutMs;
        const std::string& last = step.args.back();
        if (step.args.size() > 1 && last.find_first_not_of("0123456789") == std::string::npos) {
            timeout = std::atoi(last.c_str());
            nome = trim(nome.substr(0, nome.size() - last.size()));
        }
        return timeout;
    };
    if (step.verb == "wait") {
        std::string window;
        const int timeout = comPrazo(window);
        if (!waitStarted_) {
            waiting_.start();
            waitStarted_ = true;
        }
        if (ui::Form* f = findWindow(window)) {
            current_ = f;
            waitStarted_ = false;
            return true;
        }
        if (waiting_.elapsed() > timeout) {
            waitStarted_ = false;
            throw std::runtime_error("no window '" + window + "' after " + std::to_string(timeout) + " ms");
        }
        return false;
    }
    if (step.verb == "answer") {
        static const std::pair<const char*, ui::ModalResult> results[] = {
            {"ok", ui::mrOk},       {"yes", ui::mrYes},     {"no", ui::mrNo},        {"cancel", ui::mrCancel},
            {"abort", ui::mrAbort}, {"retry", ui::mrRetry}, {"ignore", ui::mrIgnore}};
        for (const auto& [word, result] : results) {
            if (platform::text::lowerAscii(a0) == word) {
                dialogs_->answer(result, step.rest);
                expected_.emplace_back(step.rest, step.line);
                return true;
            }
        }
        throw std::runtime_error("unknown answer '" + a0 + "'");
    }
    if (step.verb == "expect-file") {
        // A file a generation started by the previous step writes: waited for as a window is.
        if (!waitStarted_) {
            waiting_.start();
            waitStarted_ = true;
        }
        std::string file;
        const int timeout = comPrazo(file);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            waitStarted_ = false;
            return true;
        }
        if (waiting_.elapsed() > timeout) {
            waitStarted_ = false;
            throw std::runtime_error("file '" + file + "' does not exist");
        }
        return false;
    }
    if (step.verb == "screenshot") {
        ui::Form* f = step.args.size() > 1 ? findWindow(step.rest) : current_.data();
        if (f == nullptr) throw std::runtime_error("no window to take a screenshot of");
        f->saveScreenshot(a0);
        return true;
    }
    if (step.verb == "close") {
        ui::Form* f = step.args.empty() ? current_.data() : findWindow(step.text);
        if (f == nullptr) throw std::runtime_error("no window to close");
        if (f->inModalRun())
            f->setModalResult(ui::mrCancel);
        else
            f->close();
        return true;
    }
    if (step.verb == "quit") {
        // Ends the script; in a folder, ends its piece and the next piece follows.
        std::size_t end = next_;
        while (end < steps_.size() && steps_[end].piece == step.piece)
            ++end;
        next_ = end;
        return true;
    }

    QObject* component = findComponent(a0);
    if (component == nullptr) throw std::runtime_error("no component '" + a0 + "' in the open windows");
    checkUsable(component, a0, step.verb != "click");

    if (step.verb == "click") {
        if (auto* item = qobject_cast<ui::MenuItem*>(component)) {
            ui::dispatch(item, [item] { item->click(); });
        } else if (auto* b = dynamic_cast<ui::Button*>(component)) {
            ui::dispatch(b, [b] { b->click(); });
        } else if (auto* sb = dynamic_cast<ui::SpeedButton*>(component)) {
            ui::dispatch(sb, [sb] { sb->click(); });
        } else if (auto* ab = qobject_cast<QAbstractButton*>(component)) {
            ab->click();
        } else if (auto* act = qobject_cast<QAction*>(component)) {
            act->trigger();
        } else if (auto* label = dynamic_cast<ui::Label*>(component); label != nullptr && label->onClick) {
            // A label that opens something ("Detalhes"), clicked as the user clicks it.
            ui::dispatch(label, label->onClick);
        } else {
            throw std::runtime_error("'" + a0 + "' cannot be clicked");
        }
        return true;
    }
    if (step.verb == "tick") {
        const bool on = step.args.size() < 2 || platform::text::lowerAscii(step.args[1]) != "off";
        auto* b = qobject_cast<QAbstractButton*>(component);
        if (b == nullptr || !b->isCheckable()) throw std::runtime_error("'" + a0 + "' cannot be ticked");
        b->setChecked(on);
        return true;
    }
    if (step.verb == "choose") {
        if (auto* combo = qobject_cast<QComboBox*>(component)) {
            int i = combo->findText(ui::qs(step.rest));
            // Else the one item that contains the text (a list that shows codes beside the name).
            if (i < 0) {
                const QString parte = ui::qs(step.rest);
                for (int k = 0; k < combo->count(); ++k)
                    if (combo->itemText(k).contains(parte)) {
                        if (i >= 0)
                            throw std::runtime_error("'" + a0 + "' has several items with '" + step.rest +
                                                     "'");
                        i = k;
                    }
            }
            if (i < 0) throw std::runtime_error("'" + a0 + "' has no item '" + step.rest + "'");
            combo->setCurrentIndex(i);
            // As a user's choice: the data-aware combos write their field on activation.
            emit combo->activated(i);
            return true;
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(component)) {
            // A page of a page control, chosen by its caption as the user clicks its tab.
            for (int i = 0; i < tabs->count(); ++i) {
                if (ui::ss(tabs->tabText(i)) != step.rest) continue;
                const std::string page = "the page '" + step.rest + "' of '" + a0 + "'";
                if (!tabs->isTabVisible(i)) throw std::runtime_error(page + " is hidden");
                if (!tabs->isTabEnabled(i)) throw std::runtime_error(page + " is disabled");
                tabs->setCurrentIndex(i);
                return true;
            }
            throw std::runtime_error("'" + a0 + "' has no page '" + step.rest + "'");
        }
        if (auto* grid = dynamic_cast<ui::DBGrid*>(component)) {
            // A row of a grid, chosen by what one of its columns shows ("Data Inicial=01/11/2024"),
            // as the user clicks the row.
            const std::size_t eq = step.rest.find('=');
            if (eq == std::string::npos)
                throw std::runtime_error("choose on the grid '" + a0 + "' takes COLUMN=TEXT");
            const std::string caption = trim(step.rest.substr(0, eq)),
                              wanted = trim(step.rest.substr(eq + 1));
            ui::GridColumn* column = nullptr;
            for (ui::GridColumn* c : grid->visibleColumns())
                if (c->caption() == caption) column = c;
            if (column == nullptr)
                throw std::runtime_error("the grid '" + a0 + "' shows no column '" + caption + "'");
            for (int row = 1; row <= grid->rowCount(); ++row) {
                if (grid->textAt(row, column) != wanted) continue;
                QTableView* view = grid->view();
                view->setCurrentIndex(
                    view->model()->index(row - 1, std::max(0, view->currentIndex().column())));
                return true;
            }
            throw std::runtime_error("the grid '" + a0 + "' has no row whose '" + caption + "' is '" +
                                     wanted + "'");
        }
        if (auto* list = qobject_cast<QListWidget*>(component)) {
            const auto items = list->findItems(ui::qs(step.rest), Qt::MatchExactly);
            if (items.isEmpty()) throw std::runtime_error("'" + a0 + "' has no item '" + step.rest + "'");
            list->setCurrentItem(items.front());
            return true;
        }
        if (auto* w = qobject_cast<QWidget*>(component)) {
            for (QRadioButton* r : w->findChildren<QRadioButton*>()) {
                if (ui::ss(r->text()) == step.rest) {
                    r->setChecked(true);
                    return true;
                }
            }
        }
        throw std::runtime_error("'" + a0 + "' has no item '" + step.rest + "'");
    }
    if (step.verb == "cell") {
        setCell(component, step);
        return true;
    }
    if (step.verb == "set") {
        auto* widget = qobject_cast<QWidget*>(component);
        if (widget != nullptr) widget->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(component)) {
            // Typed, as the user types: a data-aware edit takes only edited text.
            edit->selectAll();
            edit->insert(ui::qs(step.rest));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(component)) {
            memo->setPlainText(ui::qs(step.rest));
        } else if (auto* combo = qobject_cast<QComboBox*>(component);
                   combo != nullptr && combo->isEditable()) {
            combo->setEditText(ui::qs(step.rest));
        } else {
            throw std::runtime_error("'" + a0 + "' takes no text");
        }
        // Leaving the control writes a data-aware control's value into its field.
        if (ui::Form* f = ui::parentForm(component)) f->setActiveControl(nullptr);
        return true;
    }
    throw std::runtime_error("unknown step '" + step.verb + "'");
}

void ScriptPlayer::setCell(QObject* component, const ScriptStep& step) const {
    // "cell GRID ROW | COLUMN=TEXT": ROW is the row's number (from 1) or COLUMN=TEXT, the first
    // row whose column of that caption shows TEXT; the cell is typed as the user types it into
    // the grid's cell editor (a tick-box cell is clicked until it holds TEXT).
    const std::string& name = step.args[0];
    auto* grid = dynamic_cast<ui::DBGrid*>(component);
    if (grid == nullptr) throw std::runtime_error("'" + name + "' is not a grid");
    const std::size_t bar = step.rest.find('|');
    const std::size_t eq = bar == std::string::npos ? std::string::npos : step.rest.find('=', bar);
    if (eq == std::string::npos)
        throw std::runtime_error("cell on the grid '" + name + "' takes ROW | COLUMN=TEXT");
    const std::string linha = trim(step.rest.substr(0, bar));
    const std::string caption = trim(step.rest.substr(bar + 1, eq - bar - 1));
    const std::string texto = trim(step.rest.substr(eq + 1));
    auto coluna = [&](const std::string& c) {
        for (ui::GridColumn* col : grid->visibleColumns())
            if (col->caption() == c) return col;
        throw std::runtime_error("the grid '" + name + "' shows no column '" + c + "'");
    };
    int row = 0;
    if (const std::size_t igual = linha.find('='); igual != std::string::npos) {
        ui::GridColumn* chave = coluna(trim(linha.substr(0, igual)));
        const std::string valor = trim(linha.substr(igual + 1));
        for (int r = 1; r <= grid->rowCount() && row == 0; ++r)
            if (grid->textAt(r, chave) == valor) row = r;
        if (row == 0)
            throw std::runtime_error("the grid '" + name + "' has no row whose '" + chave->caption() +
                                     "' is '" + valor + "'");
    } else if (!linha.empty() && linha.find_first_not_of("0123456789") == std::string::npos) {
        row = std::atoi(linha.c_str());
        if (row < 1 || row > grid->rowCount())
            throw std::runtime_error("the grid '" + name + "' has no row " + linha);
    } else {
        throw std::runtime_error("cell on the grid '" + name +
                                 "' takes a row number or COLUMN=TEXT before '|'");
    }
    ui::GridColumn* column = coluna(caption);
    const std::string celula = "the column '" + caption + "' of '" + name + "'";
    QTableView* view = grid->view();
    const QModelIndex index = view->model()->index(row - 1, column->index());
    view->setCurrentIndex(index);
    if (column->isCheckBox()) {
        if (texto != column->valueChecked() && texto != column->valueUnchecked())
            throw std::runtime_error(celula + " is a tick box: " + column->valueChecked() + " or " +
                                     column->valueUnchecked());
        platform::db::Field* f = column->field();
        if (grid->readOnly() || column->readOnly() || f == nullptr || f->readOnly() ||
            grid->dataSet() == nullptr || !grid->dataSet()->canModify())
            throw std::runtime_error(celula + " is read-only");
        if (grid->valueAt(row, column).asString() != texto) emit view->clicked(index);
        return;
    }
    if (!(view->model()->flags(index) & Qt::ItemIsEditable))
        throw std::runtime_error(celula + " is read-only");
    if (!view->model()->setData(index, ui::qs(texto), Qt::EditRole))
        throw std::runtime_error("the cell of " + celula + " took no text");
}

void ScriptPlayer::checkUsable(QObject* component, const std::string& name, bool entering) const {
    // The player acts only where a user could: a hidden, disabled or read-only control refuses
    // the step, so that no script passes through a path a user cannot take.
    auto refuse = [&name](const char* why) { throw std::runtime_error("'" + name + "' is " + why); };
    if (auto* action = qobject_cast<QAction*>(component)) {
        for (QAction* a = action; a != nullptr;) {
            if (!a->isVisible()) refuse("hidden");
            if (!a->isEnabled()) refuse("disabled");
            // An item of a sub-menu: the item that opens the sub-menu must be usable too.
            QAction* up = qobject_cast<QAction*>(a->parent());
            if (auto* menu = qobject_cast<QMenu*>(a->parent())) up = menu->menuAction();
            a = up != a ? up : nullptr;
        }
        return;
    }
    auto* widget = qobject_cast<QWidget*>(component);
    if (widget == nullptr) return;
    if (!widget->isVisible()) refuse("hidden");
    if (!widget->isEnabled()) refuse("disabled");
    if (!entering) return;
    if (auto* edit = qobject_cast<QLineEdit*>(component); edit != nullptr && edit->isReadOnly())
        refuse("read-only");
    if (auto* memo = qobject_cast<QPlainTextEdit*>(component); memo != nullptr && memo->isReadOnly())
        refuse("read-only");
    // A control bound to a field is read-only when its field cannot change; a lookup combo that
    // only chooses from its list (no field) is not.
    if (auto* bound = dynamic_cast<ui::DataAware*>(component);
        bound != nullptr && !bound->dataLink().fieldName().empty() && !bound->dataLink().canModify())
        refuse("read-only");
}

void ScriptPlayer::fail(const ScriptStep& step, const std::string& why) {
    if (done_) return;
    if (step.file.empty())
        std::fprintf(stderr, "script: step at line %d (%s) failed: %s\n", step.line, step.source.c_str(),
                     why.c_str());
    else
        std::fprintf(stderr, "script: %s: step at line %d (%s) failed: %s\n", step.file.c_str(), step.line,
                     step.source.c_str(), why.c_str());
    finish(1);
}

void ScriptPlayer::finish(int code) {
    if (done_) return;
    done_ = true;
    // Ends the modal runs still open, so that the host can leave its event loop.
    for (ui::Form* f : visibleForms())
        if (f->inModalRun()) f->setModalResult(ui::mrCancel);
    // Should a window refuse to close, the process still ends.
    QTimer::singleShot(20000, [code, cleanup = beforeForcedExit] {
        std::fprintf(stderr, "script: the windows did not close; ending\n");
        if (cleanup) cleanup();
        std::fflush(nullptr);
        std::_Exit(code == 0 ? 3 : code);
    });
    auto done = finished_;
    QTimer::singleShot(0, [done, code] {
        if (done) done(code);
    });
}
