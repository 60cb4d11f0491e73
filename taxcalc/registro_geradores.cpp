#include "taxcalc/registro_geradores.h"

#include "declarations/gia/u_exportacaonovagia.h"
#include "declarations/sintegra/u_exportacaosintegra.h"
#include "framework/geradores.h"

// Each generator module adds its registration call here.
void RegistraGeradoresTaxcalc() {
    RegistraGeradoresGIA();
    RegistraGeradoresSintegra();
}
