#pragma once
// The end of block 9 of a file written in blocks of records (an opening and a closing record
// per block, block 9 counting the record types), the same in every such file: after the 9900
// line of each record type written before it, the 9900 lines of block 9's own three record
// types (9900, 9990, 9999), then 9990 with block 9's line count and 9999 with the file's.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct RecordLine {
    std::string reg;
    std::vector<std::string> fields; // after the record type
};

// The five closing lines, given what was written before them: `types` 9900 lines of the
// record types, `blockLines` lines of block 9 (its 9001 and those 9900 lines) and `fileLines`
// lines of the file. 9990 counts itself and, where the layout says so (`countsFileEnd`), the
// 9999 line after it.
std::vector<RecordLine> block9End(std::int64_t types, std::int64_t blockLines, std::int64_t fileLines,
                                  bool countsFileEnd);

} // namespace platform
