// The taxcalc library's entry points, called by the host in the order: load, DBSync,
// Ex_F_ApuracaoIcmsIPI (as often as the user opens the window), LibExit, unload.
// No exception leaves an entry point: an error is shown by the error window when it
// exists, else written to stderr.
#include <cstdint>
#include <cstdio>
#include <exception>

#include "assessment/f_apuracao_lista.h"
#include "framework/biblioteca.h"
#include "platform/ui/form.h"
#include "taxcalc/registro_geradores.h"

#define TAXCALC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Load and unload of the library: the start-up block, and at unload the objects that the
// library's application object still owns.
struct CargaBiblioteca {
    CargaBiblioteca() noexcept {
        try {
            IniciaBiblioteca();
            RegistraGeradoresTaxcalc();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "taxcalc: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "taxcalc: erro na carga da biblioteca\n");
        }
    }
    ~CargaBiblioteca() {
        try {
            DescarregaBiblioteca();
        } catch (...) {
        }
    }
} carga;

} // namespace

// Only the second argument, the host's open database handle, is used.
TAXCALC_EXPORT void DBSync(void* /*aplicacao*/, void* handle, void* /*tela*/) {
    ExecutaExportacao([handle] { SincronizaBiblioteca(handle); });
}

// Only the second argument, the one-byte modal flag (non-zero: modal), is used.
TAXCALC_EXPORT void Ex_F_ApuracaoIcmsIPI(void* /*aplicacao*/, std::uint8_t modal) {
    ExecutaExportacao([modal] {
        F_ApuracaoIcmsIPI = platform::ui::Form::create<TF_ApuracaoIcmsIPI>();
        // The global holds the window while it exists.
        QObject::connect(F_ApuracaoIcmsIPI, &QObject::destroyed, [janela = F_ApuracaoIcmsIPI] {
            if (F_ApuracaoIcmsIPI == janela) F_ApuracaoIcmsIPI = nullptr;
        });
        ExibeJanelaPrincipal(F_ApuracaoIcmsIPI, modal != 0, [] { F_ApuracaoIcmsIPI = nullptr; });
    });
}

TAXCALC_EXPORT void LibExit() {
    ExecutaExportacao([] { FinalizaBiblioteca(); });
}
