#pragma once
// The demo rows that the EFD blocks E, G, H, K and 1 and the layout "017" file read.
#include "erpdb/demo.h"
#include "platform/db/connection.h"

namespace erpdb {

void demoEfdBlocos(platform::db::Connection& conn, const DemoOptions& o, DemoSummary& sum);

} // namespace erpdb
