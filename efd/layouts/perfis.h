#pragma once
// The profile table of the EFD ICMS/IPI file: one row per layout code "002" (2009) to "018" (2024),
// in code order, each stating its statement chain, company scope, switches, window and plan. The
// registers a row does not write are computed from its plan and its layout's register table
// (OmitidosDoPlano), beside the few its table has that it deliberately leaves out (`NaoEscritos`).
#include <string_view>
#include <vector>

#include "efd/engine/geracao.h"

namespace efd {

// Every row, in code order ("002" first).
const std::vector<TPerfilEFD>& PerfisEFD();
// The row of a layout code; raises platform::Error for a code without a row.
const TPerfilEFD& PerfilEFD(std::string_view leiaute);
// The rows the windows and the tests name.
const TPerfilEFD& Perfil008();
const TPerfilEFD& Perfil009();
const TPerfilEFD& Perfil010();
const TPerfilEFD& Perfil014();
const TPerfilEFD& Perfil015();
const TPerfilEFD& Perfil016();
// Layout "017": the "018" plan with the "017" register table, COD_VER "017" whatever the period.
const TPerfilEFD& Perfil017();
// Layout "018" (COD_VER "017" for periods before 2024).
const TPerfilEFD& Perfil018();

} // namespace efd
