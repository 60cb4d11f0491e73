#pragma once
// The host's script player: plays a script of user actions on the live windows, so that the
// demo and the end-to-end tests run the real windows headless. The format is in README.md.
//
// The player runs from timers of the event loop, one step a tick, so it goes on inside the
// modal runs of the windows it opens. A failed step stops the script: the player says which
// step and why, closes the modal windows and the host exits with a non-zero code.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"

namespace platform::ui {
class Form;
}

struct ScriptStep {
    std::string file;              // the script file the step comes from (its name, for messages)
    int piece = 0;                 // which file of a folder script (0 for a single file)
    int line = 0;                  // line number in the script file
    std::string verb;              // call, wait, set, tick, choose, click, answer, ...
    std::vector<std::string> args; // words after the verb
    std::string rest;              // the text after the first argument (set, choose, answer)
    std::string text;              // the whole text after the verb
    std::string source;            // the line as written
};

// Parses a script; raises std::runtime_error "line N: ..." for an unknown verb or missing argument.
std::vector<ScriptStep> parseScript(const std::string& text);

// A script as the host plays it: one file, or a folder whose `*.script` files are its pieces,
// played in name order in one session.
struct Script {
    std::vector<ScriptStep> steps;
    std::vector<std::string> pieces; // the files, in playing order
    bool folder = false;             // each piece must start and end at the main window
};

// Reads the script at `path` (a file or a folder of pieces); raises std::runtime_error naming
// the file for a missing path, an unreadable file, a step that does not parse, or a script
// with nothing to play.
Script loadScript(const std::string& path);

class ScriptPlayer : public QObject {
    Q_OBJECT

public:
    // `callExport(name, modal)` calls a window export of a loaded plug-in; false when unknown.
    using CallExport = std::function<bool(const std::string& name, bool modal)>;
    ScriptPlayer(std::vector<ScriptStep> steps, CallExport callExport);
    ScriptPlayer(Script script, CallExport callExport);
    ~ScriptPlayer() override;

    // Starts playing; `finished(exitCode)` runs once when the script ends (0) or fails (1).
    void start(std::function<void(int exitCode)> finished);
    // Default time a wait step waits (ms).
    int waitTimeoutMs = 15000;
    // Runs before the process is ended because its windows would not close.
    std::function<void()> beforeForcedExit;
    // How long the end of a piece waits for its windows to close (ms).
    int pieceEndTimeoutMs = 5000;
    // The host's main window, where each piece of a folder script starts and ends.
    std::string homeWindow = "F_Principal";

private:
    void tick();
    void schedule();
    bool runStep(const ScriptStep& step); // false: not done yet (waiting)
    void fail(const ScriptStep& step, const std::string& why);
    void finish(int code);
    platform::ui::Form* findWindow(const std::string& nameOrCaption) const;
    QObject* findComponent(const std::string& name) const;
    void checkErrorWindow(const ScriptStep& step);
    void checkAnswersTaken(const ScriptStep& step, const std::string& when);
    bool atHome(std::string& elsewhere) const;
    bool pieceEnded(const ScriptStep& last, const std::string& when);
    void checkUsable(QObject* component, const std::string& name, bool typing) const;
    void setCell(QObject* component, const ScriptStep& step) const;

    std::vector<ScriptStep> steps_;
    bool folder_ = false;
    std::vector<std::pair<std::string, int>> expected_; // text and line of each answer queued, in order
    int checkedPiece_ = 0;
    CallExport callExport_;
    std::function<void(int)> finished_;
    std::shared_ptr<platform::ui::ScriptedDialogService> dialogs_;
    std::shared_ptr<platform::ui::DialogService> previousDialogs_;
    QElapsedTimer waiting_;
    bool waitStarted_ = false;
    std::size_t next_ = 0;
    bool done_ = false;
    QPointer<platform::ui::Form> current_;
};
