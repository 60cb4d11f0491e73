// The taxbooks library's entry points, called by the host in the order: load, DBSync,
// Ex_F_ParametroLivros (as often as the user opens the window), LibExit, unload. The start
// and stop are the framework's, the same as taxcalc's. No exception leaves an entry point.
#include <cstdint>

#include "framework/biblioteca.h"
#include "framework/pesquisaglobal5report.h"
#include "taxbooks/f_parametrolivros.h"

#define TAXBOOKS_EXPORT extern "C" __attribute__((visibility("default")))

// Load and unload of the library; the report lookup serves only the assessment's library.
const TCargaBiblioteca carga("taxbooks", [] {
    if (F_PesquisaGlobal5Report != nullptr) {
        F_PesquisaGlobal5Report->free();
        F_PesquisaGlobal5Report = nullptr;
    }
});

// Only the second argument, the host's open database handle, is used.
TAXBOOKS_EXPORT void DBSync(void* /*aplicacao*/, void* handle, void* /*tela*/) {
    ExecutaExportacao([handle] { SincronizaBiblioteca(handle); });
}

// Only the second argument, the one-byte modal flag (non-zero: modal), is used.
TAXBOOKS_EXPORT void Ex_F_ParametroLivros(void* /*aplicacao*/, std::uint8_t modal) {
    ExportaJanelaPrincipal(F_ParametroLivros, modal != 0);
}

TAXBOOKS_EXPORT void LibExit() {
    ExecutaExportacao([] { FinalizaBiblioteca(); });
}
