#include "efd/current/tf_exportacaoefd312.h"
#include "efd/current/tf_exportacaoefd316.h"
#include "framework/geradores.h"
#include "platform/ui/application.h"

void RegistraGeradoresEFD() {
    RegistraGeradorEFD017();
    RegistraGerador("EFD:018",
                    [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD316); });
}
