#pragma once
// Shared by the report window tests: a temporary folder, reading the cells of a written
// workbook, and a small report.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/filereaders.h"
#include "tests/support/tempdir.h"

namespace printtest {

namespace fs = std::filesystem;

using TempDir = testsupport::TempDir;

inline std::string unzip(const std::string& file, const std::string& member) {
    return testsupport::unzipMember(file, member);
}

// A cell of a sheet: whether it holds text, and its text or number.
struct Cell {
    bool text = false;
    std::string value;
};

// The cells of sheet `n` (1-based) of a workbook, by reference ("A1").
inline std::map<std::string, Cell> cells(const std::string& file, int n = 1) {
    std::map<std::string, Cell> out;
    for (const auto& [ref, c] : testsupport::sheetCells(file, n))
        out[ref] = Cell{c.isText(), c.value};
    return out;
}

} // namespace printtest
