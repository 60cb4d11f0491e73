#pragma once
// The inventory's base date (H005 DT_INV) as the guide of a layout code admits it, checked by the
// run and by every build of the inventory lines before anything is stored.
#include <optional>
#include <string>

#include "platform/core/datetime.h"

namespace efd {

// The refusal of a base date for the file of the period [inicio, fim] of a layout code whose guide
// is `guia` ("2.0.13"); nullopt when the date is admitted.
std::optional<std::string> RecusaDataInventario(platform::DateTime dataBase, platform::DateTime inicio,
                                                platform::DateTime fim, const std::string& guia);

} // namespace efd
