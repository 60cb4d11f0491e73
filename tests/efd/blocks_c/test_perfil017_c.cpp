// Block C of layout "017" against layout "018" on the same period.
#include <gtest/gtest.h>

#include "blocks_c/linhas_c.h"
#include "efd_fixture.h"

namespace {} // namespace
