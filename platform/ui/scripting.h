#pragma once
// Driving modal windows from a test or from the host's script player: actions queued
// here run, in order, one per modal window, from inside that window's modal run once it
// is shown. A modal window shown with no action queued, or one that stays open longer
// than the watchdog allows, is reported to the failure callback and ended with mrAbort
// instead of blocking the process.
#include <functional>
#include <string>

namespace platform::ui {

class Form;

using ModalAction = std::function<void(Form&)>;

// Queues an action for the next modal window; switches scripted modal runs on.
void whenModalShown(ModalAction action);

struct ModalScriptSettings {
    bool enabled = false;   // scripted modal runs (on after whenModalShown)
    int watchdogMs = 10000; // longest modal run in scripted mode; 0 for none
    // Told about an unexpected modal window or a watchdog stop (text names the window).
    std::function<void(const std::string& problem)> onFailure;
};
ModalScriptSettings& modalScript();

// Actions still queued; clears them (for the end of a test).
int pendingModalActions();
void clearModalActions();

namespace detail {
// Called by Form::showModal once the window is shown: schedules the next action, or
// reports the unexpected window. Returns false when the run must end at once.
bool modalStarted(Form& form);
} // namespace detail

} // namespace platform::ui
