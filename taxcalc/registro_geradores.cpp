#include "taxcalc/registro_geradores.h"

#include "declarations/dime/u_exportacaodime.h"
#include "declarations/dief/u_exportacaodief.h"
#include "declarations/dma/u_exportacaodma.h"
#include "declarations/pgvat/u_exportacaopgvat.h"
#include "framework/geradores.h"

// Each generator module adds its registration call here.
void RegistraGeradoresTaxcalc() {
    RegistraGeradorDime();
    RegistraGeradorDma();
    RegistraGeradorDief();
    RegistraGeradorPgvat();
}
