// The end of block 9, counted by hand: 9001 and two 9900 lines of record types written, ten
// lines in the file before the closing.
#include <gtest/gtest.h>

#include "platform/core/block9.h"

namespace {
std::vector<std::string> linhas(const std::vector<platform::RecordLine>& l) {
    std::vector<std::string> out;
    for (const auto& r : l) {
        std::string s = r.reg;
        for (const auto& f : r.fields)
            s += "|" + f;
        out.push_back(s);
    }
    return out;
}
} // namespace

TEST(Block9End, CountsItsOwnRecordsAndTheFileByTheLayoutsRule) {
    struct Caso {
        bool contaFim;
        std::vector<std::string> esperado;
    };
    const Caso casos[] = {
        // 9001 + 5 lines 9900 + 9990 + 9999 = 8 lines in block 9; 10 + 5 = 15 in the file.
        {true, {"9900|9900|5", "9900|9990|1", "9900|9999|1", "9990|8", "9999|15"}},
        // A layout whose 9990 leaves the 9999 after it out.
        {false, {"9900|9900|5", "9900|9990|1", "9900|9999|1", "9990|7", "9999|15"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(linhas(platform::block9End(2, 3, 10, c.contaFim)), c.esperado) << c.contaFim;
}
