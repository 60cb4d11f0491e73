#include "taxcalc/registro_geradores.h"

#include "declarations/gia/u_exportacaonovagia.h"
#include "framework/geradores.h"
#include "efd/current/tf_exportacaoefd316.h"

// Each generator module adds its registration call here.
void RegistraGeradoresTaxcalc() {
    RegistraGeradoresEFD();
    RegistraGeradoresGIA();
}
