#include "taxcalc/registro_geradores.h"

#include "declarations/dief/u_exportacaodief.h"
#include "declarations/dime/u_exportacaodime.h"
#include "declarations/dma/u_exportacaodma.h"
#include "declarations/gia/u_exportacaonovagia.h"
#include "declarations/pgvat/u_exportacaopgvat.h"
#include "declarations/sintegra/u_exportacaosintegra.h"
#include "efd/layouts/tf_exportacaoefd316.h"
#include "framework/geradores.h"

// Each generator module adds its registration call here.
void RegistraGeradoresTaxcalc() {
    RegistraGeradoresEFD();
    RegistraGeradoresGIA();
    RegistraGeradorDime();
    RegistraGeradorDma();
    RegistraGeradorDief();
    RegistraGeradorPgvat();
    RegistraGeradoresSintegra();
}
