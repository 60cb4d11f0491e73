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

namespace printtest {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path = fs::temp_directory_path() / fmt::format("obx_printbase_{}", ::getpid());
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

inline std::string unzip(const std::string& file, const std::string& member) {
    std::string cmd = fmt::format("unzip -p '{}' '{}' 2>/dev/null", file, member);
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        pclose(f);
    }
    return out;
}

// A cell of a sheet: whether it holds text, and its text or number.
struct Cell {
    bool text = false;
    std::string value;
};

// The cells of sheet `n` (1-based) of a workbook, by reference ("A1").
inline std::map<std::string, Cell> cells(const std::string& file, int n = 1) {
    std::vector<std::string> shared;
    {
        std::string xml = unzip(file, "xl/sharedStrings.xml");
        std::regex t(R"re(<t[^>]*>(.*?)</t>)re");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), t); it != std::sregex_iterator(); ++it)
            shared.push_back((*it)[1]);
    }
    std::string sheet = unzip(file, fmt::format("xl/worksheets/sheet{}.xml", n));
    std::map<std::string, Cell> out;
    std::regex cell(R"re(<c r="([A-Z]+[0-9]+)"([^>]*?)(/>|>(.*?)</c>))re");
    std::regex attrT(R"re( t="([a-zA-Z]+)")re"), v(R"re(<v>(.*?)</v>)re"), t(R"re(<t[^>]*>(.*?)</t>)re");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), cell); it != std::sregex_iterator(); ++it) {
        Cell c;
        std::string attrs = (*it)[2], body = (*it)[4], type;
        std::smatch m;
        if (std::regex_search(attrs, m, attrT)) type = m[1];
        c.text = type == "s" || type == "inlineStr" || type == "str";
        if (type == "inlineStr" && std::regex_search(body, m, t))
            c.value = m[1];
        else if (std::regex_search(body, m, v))
            c.value = m[1];
        if (type == "s") c.value = shared.at(std::stoul(c.value));
        out[(*it)[1]] = c;
    }
    return out;
}

}  // namespace printtest
