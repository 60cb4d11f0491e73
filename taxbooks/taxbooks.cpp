// The taxbooks library's entry points, called by the host in the order: load, DBSync,
// Ex_F_ParametroLivros (as often as the user opens the window), LibExit, unload. The start
// and stop are the framework's, the same as taxcalc's. No exception leaves an entry point.
#include <cstdint>
#include <cstdio>
#include <exception>

#include "framework/biblioteca.h"
#include "framework/pesquisaglobal5report.h"
#include "platform/ui/form.h"
#include "taxbooks/f_parametrolivros.h"

#define TAXBOOKS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct CargaBiblioteca {
    CargaBiblioteca() noexcept {
        try {
            IniciaBiblioteca();
            // The report lookup serves only the assessment's library.
            if (F_PesquisaGlobal5Report != nullptr) {
                F_PesquisaGlobal5Report->free();
                F_PesquisaGlobal5Report = nullptr;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "taxbooks: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "taxbooks: erro na carga da biblioteca\n");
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
TAXBOOKS_EXPORT void DBSync(void* /*aplicacao*/, void* handle, void* /*tela*/) {
    ExecutaExportacao([handle] { SincronizaBiblioteca(handle); });
}

// Only the second argument, the one-byte modal flag (non-zero: modal), is used.
TAXBOOKS_EXPORT void Ex_F_ParametroLivros(void* /*aplicacao*/, std::uint8_t modal) {
    ExecutaExportacao([modal] {
        F_ParametroLivros = platform::ui::Form::create<TF_ParametroLivros>();
        QObject::connect(F_ParametroLivros, &QObject::destroyed, [janela = F_ParametroLivros] {
            if (F_ParametroLivros == janela) F_ParametroLivros = nullptr;
        });
        ExibeJanelaPrincipal(F_ParametroLivros, modal != 0, [] { F_ParametroLivros = nullptr; });
    });
}

TAXBOOKS_EXPORT void LibExit() {
    ExecutaExportacao([] { FinalizaBiblioteca(); });
}
