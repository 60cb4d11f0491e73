// Linked into every test program that uses the ERP database's stand-in: the package calls are
// recorded from the start (erpdb::journal), so that any test can read them back. Outside the
// tests (the host, the demo, the benchmarks) nothing turns it on and nothing is kept per call.
#include "erpdb/packages.h"

namespace {

const bool kDiarioLigado = [] {
    erpdb::journal::setRecording(true);
    return true;
}();

} // namespace
