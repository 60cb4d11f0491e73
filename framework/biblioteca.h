#pragma once
// Start and stop of a plug-in library, the same sequence for every library of the module;
// each library's exports (DBSync, Ex_F_..., LibExit) call these routines.
//
//   load          IniciaBiblioteca: the lookup dialogs, the error window and the data module,
//                 owned by the library's application object; short date format "dd/mm/yyyy"
//   DBSync        SincronizaBiblioteca: the error window becomes the exception handler, the
//                 data module's Database1 takes over the host's handle and the hand-over
//   Ex_F_...      ExibeJanelaPrincipal: the clock check and the main window
//   LibExit       FinalizaBiblioteca: frees the dialogs, the error window and the data module
//   unload        DescarregaBiblioteca: the application object frees what it still owns
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/ui/form.h"

// The library's application object: owner of the shared objects, with its hidden window.
class TAplicacaoBiblioteca {
public:
    static TAplicacaoBiblioteca& instancia();
    // Creates the hidden application window when it does not exist yet.
    QWidget* garanteJanela();
    QWidget* janela() const { return janela_; }
    // Objects freed when the library is unloaded (forms through Form::free), latest first.
    void possui(QObject* objeto);
    void liberaPossuidos();

private:
    QWidget* janela_ = nullptr;
    std::vector<QPointer<QObject>> possuidos_;
};

// The local clock that the server's clock is compared with (replaceable by tests).
extern std::function<platform::DateTime()> RelogioLocal;

// True when the server's time differs from the local time by more than 0.125 day (3 hours).
bool RelogioDiferente(platform::DateTime servidor, platform::DateTime local);

// The start-up block (runs once at load).
void IniciaBiblioteca();
// DBSync: takes over the host's open database handle (a platform::db::Connection*) and the
// connection hand-over. Raises on the first failing step; the steps done stay done.
void SincronizaBiblioteca(void* handle);
// The main window opened by an Ex_F_... export. Reads the server's and the local clock;
// modal: refuses with a warning when they differ by more than 3 hours, else shows the window
// modally, and frees it in both cases (then `liberada` runs, to clear the global); modeless:
// shows it and returns at once (the library's application object owns it from then on, and
// frees it at unload if nobody did before). On an error the window is freed too and the error raised.
void ExibeJanelaPrincipal(platform::ui::Form* janela, bool modal, const std::function<void()>& liberada);
// LibExit: frees the lookup dialogs (the report lookup stays), the error window and the data module.
void FinalizaBiblioteca();
// Unload: the application object frees what it still owns.
void DescarregaBiblioteca();

// An error that reached an export: shown by the error window when it exists, else written
// to stderr. Never raises.
void ReportaErro(const std::exception& erro) noexcept;
// Runs the body of an export: no exception gets out.
void ExecutaExportacao(const std::function<void()>& corpo) noexcept;

// The load and unload of a library, as a static object of the library: at load the start-up
// block and then the library's own step (`aposInicio`, may be empty); an error there is written
// to stderr under the library's name, never raised; at unload DescarregaBiblioteca.
class TCargaBiblioteca {
public:
    TCargaBiblioteca(const char* biblioteca, const std::function<void()>& aposInicio) noexcept;
    ~TCargaBiblioteca();
    TCargaBiblioteca(const TCargaBiblioteca&) = delete;
    TCargaBiblioteca& operator=(const TCargaBiblioteca&) = delete;
};

// The body of an Ex_F_... export: the window created into its global, which holds it while it
// exists, and shown by ExibeJanelaPrincipal; no exception gets out.
template <class Janela> void ExportaJanelaPrincipal(Janela*& global, bool modal) noexcept {
    ExecutaExportacao([&global, modal] {
        global = platform::ui::Form::create<Janela>();
        QObject::connect(global, &QObject::destroyed, [&global, janela = global] {
            if (global == janela) global = nullptr;
        });
        ExibeJanelaPrincipal(global, modal, [&global] { global = nullptr; });
    });
}
