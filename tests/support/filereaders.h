#pragma once
// Reading back what the programs wrote, for the tests: the output of a command, a member
// of a zip archive (an .xlsx workbook), the cells of a workbook's sheet and the text of a
// PDF. They use the unzip and pdftotext commands; a missing command or member reads as "".
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace testsupport {

// Everything a shell command prints on its standard output.
inline std::string commandOutput(const std::string& cmd) {
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        pclose(f);
    }
    return out;
}

// One member of a zip archive ("xl/worksheets/sheet1.xml").
inline std::string unzipMember(const std::filesystem::path& archive, const std::string& member) {
    return commandOutput("unzip -p '" + archive.string() + "' '" + member + "' 2>/dev/null");
}

// The text of a PDF, laid out as on the page.
inline std::string pdfText(const std::filesystem::path& pdf) {
    return commandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
}

// The shared texts of a workbook, in order.
inline std::vector<std::string> sharedStrings(const std::filesystem::path& workbook) {
    const std::string xml = unzipMember(workbook, "xl/sharedStrings.xml");
    std::vector<std::string> out;
    const std::regex t(R"re(<t[^>]*>(.*?)</t>)re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), t); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// A cell as the sheet XML holds it: its type attribute ("s", "inlineStr", "str", "" for a
// number), style index and value text, shared texts resolved.
struct SheetCell {
    std::string type, style, value;
    bool isText() const { return type == "s" || type == "inlineStr" || type == "str"; }
};

// The cells of a sheet's XML by reference ("A1").
inline std::map<std::string, SheetCell> sheetCells(const std::string& sheetXml,
                                                   const std::vector<std::string>& shared) {
    std::map<std::string, SheetCell> out;
    const std::regex cell(R"re(<c r="([A-Z]+[0-9]+)"([^>]*?)(/>|>(.*?)</c>))re");
    const std::regex attrT(R"re( t="([a-zA-Z]+)")re"), attrS(R"re( s="([0-9]+)")re"),
        v(R"re(<v>(.*?)</v>)re"), t(R"re(<t[^>]*>(.*?)</t>)re");
    for (auto it = std::sregex_iterator(sheetXml.begin(), sheetXml.end(), cell); it != std::sregex_iterator();
         ++it) {
        SheetCell c;
        const std::string attrs = (*it)[2], body = (*it)[4];
        std::smatch m;
        if (std::regex_search(attrs, m, attrT)) c.type = m[1];
        if (std::regex_search(attrs, m, attrS)) c.style = m[1];
        if (c.type == "inlineStr" && std::regex_search(body, m, t))
            c.value = m[1];
        else if (std::regex_search(body, m, v))
            c.value = m[1];
        if (c.type == "s") c.value = shared.at(std::stoul(c.value));
        out[(*it)[1]] = c;
    }
    return out;
}

// The cells of sheet `n` (1-based) of a workbook.
inline std::map<std::string, SheetCell> sheetCells(const std::filesystem::path& workbook, int n = 1) {
    return sheetCells(unzipMember(workbook, "xl/worksheets/sheet" + std::to_string(n) + ".xml"),
                      sharedStrings(workbook));
}

} // namespace testsupport
