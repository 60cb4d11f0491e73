#pragma once
// Registers every file generator linked into the taxcalc library (framework/geradores.h).
void RegistraGeradoresTaxcalc();
