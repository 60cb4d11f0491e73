// The taxcalc library's entry points, called by the host in the order: load, DBSync,
// Ex_F_ApuracaoIcmsIPI (as often as the user opens the window), LibExit, unload.
// No exception leaves an entry point: an error is shown by the error window when it
// exists, else written to stderr.
#include <cstdint>

#include "assessment/apuracao_dados.h"
#include "assessment/f_apuracao_lista.h"
#include "framework/biblioteca.h"
#include "taxcalc/registro_geradores.h"

#define TAXCALC_EXPORT extern "C" __attribute__((visibility("default")))

// Load and unload of the library: the start-up block and the generators' registration, and at
// unload the objects that the library's application object still owns.
const TCargaBiblioteca carga("taxcalc", [] { RegistraGeradoresTaxcalc(); });

// Only the second argument, the host's open database handle, is used.
TAXCALC_EXPORT void DBSync(void* /*aplicacao*/, void* handle, void* /*tela*/) {
    ExecutaExportacao([handle] {
        SincronizaBiblioteca(handle);
        // A database of an older program: the closed periods get the special debit their files read.
        assessment::GravaDebitosEspeciaisNaoGravados(*static_cast<platform::db::Connection*>(handle));
    });
}

// Only the second argument, the one-byte modal flag (non-zero: modal), is used.
TAXCALC_EXPORT void Ex_F_ApuracaoIcmsIPI(void* /*aplicacao*/, std::uint8_t modal) {
    ExportaJanelaPrincipal(F_ApuracaoIcmsIPI, modal != 0);
}

TAXCALC_EXPORT void LibExit() {
    ExecutaExportacao([] { FinalizaBiblioteca(); });
}
