#include "platform/ui/scripting.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <deque>
#include <memory>

#include "platform/ui/form.h"

namespace platform::ui {

namespace {
std::deque<ModalAction>& queue() {
    static std::deque<ModalAction> q;
    return q;
}
} // namespace

ModalScriptSettings& modalScript() {
    static ModalScriptSettings s;
    return s;
}

void whenModalShown(ModalAction action) {
    modalScript().enabled = true;
    queue().push_back(std::move(action));
}

int pendingModalActions() {
    return static_cast<int>(queue().size());
}

void clearModalActions() {
    queue().clear();
}

namespace {
// Runs the action once the window is active (its activate event has run), or after a
// short bounded wait on a platform that does not activate windows.
void runWhenActive(QPointer<Form> f, std::shared_ptr<ModalAction> action, int tries) {
    if (!f) return;
    if (!f->isActiveWindow() && tries > 0) {
        QTimer::singleShot(10, f, [f, action, tries] { runWhenActive(f, action, tries - 1); });
        return;
    }
    dispatch(f, [&] { (*action)(*f); });
}
} // namespace

namespace detail {

bool modalStarted(Form& form) {
    ModalScriptSettings& s = modalScript();
    if (!s.enabled) return true;
    const std::string name = form.name();
    if (queue().empty()) {
        if (s.onFailure) s.onFailure("janela modal inesperada: " + name);
        return false;
    }
    ModalAction action = std::move(queue().front());
    queue().pop_front();
    QPointer<Form> f(&form);
    auto shared = std::make_shared<ModalAction>(std::move(action));
    QTimer::singleShot(0, &form, [f, shared] { runWhenActive(f, shared, 20); });
    static int runs = 0;
    const int run = ++runs;
    form.setProperty("obxModalRun", run);
    if (s.watchdogMs > 0) {
        QTimer::singleShot(s.watchdogMs, &form, [f, name, run] {
            // Only the run that started this watch: a later run of the same window has its own.
            if (!f || !f->inModalRun() || f->property("obxModalRun").toInt() != run) return;
            if (modalScript().onFailure)
                modalScript().onFailure("janela modal não foi fechada pelo roteiro: " + name);
            f->abortModal();
        });
    }
    return true;
}

} // namespace detail

} // namespace platform::ui
