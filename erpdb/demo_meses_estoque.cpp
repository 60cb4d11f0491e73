// The stock and production of the demo's older months.
#include "erpdb/demo.h"
#include "erpdb/demo_internal.h"

namespace erpdb::demo {

void insereEstoqueMesAnterior(DemoBase& /*b*/, const MesAnteriorDemo& /*mes*/) {}

} // namespace erpdb::demo
