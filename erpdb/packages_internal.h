#pragma once
// Helpers shared by the package sources: registration with journal and failure injection.
#include <string_view>

#include "erpdb/packages.h"

namespace erpdb::detail {

// Records the call and raises the failure a test asked for, if any.
void enterCall(std::string_view name, const std::vector<platform::Variant>& args);

void addFunction(platform::db::Registry& r, std::string_view name, int minArgs, int maxArgs,
                 platform::db::ScalarFn fn);
void addProcedure(platform::db::Registry& r, std::string_view name, std::vector<platform::db::ArgSpec> args,
                  platform::db::ProcedureFn fn);
void addTableFunction(platform::db::Registry& r, std::string_view name, int argCount,
                      std::vector<platform::db::TableColumn> columns, platform::db::TableFn fn);

void registerStockPackages(platform::db::Registry& r);
void registerEfdCdPackages(platform::db::Registry& r); // packages_efd_cd.cpp

} // namespace erpdb::detail
