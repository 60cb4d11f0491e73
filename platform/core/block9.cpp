#include "platform/core/block9.h"

namespace platform {

std::vector<RecordLine> block9End(std::int64_t types, std::int64_t blockLines, std::int64_t fileLines,
                                  bool countsFileEnd) {
    constexpr std::int64_t own = 3; // the 9900 lines of 9900, 9990 and 9999
    return {{"9900", {"9900", std::to_string(types + own)}},
            {"9900", {"9990", "1"}},
            {"9900", {"9999", "1"}},
            {"9990", {std::to_string(blockLines + own + 1 + (countsFileEnd ? 1 : 0))}},
            {"9999", {std::to_string(fileLines + own + 2)}}};
}

} // namespace platform
