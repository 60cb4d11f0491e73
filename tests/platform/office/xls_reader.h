#pragma once
// Reading a binary spreadsheet (.xls) back for the tests: the compound document's
// "Workbook" stream, its shared texts, number formats, cell formats, sheets and cells.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <QChar>
#include <QString>

namespace xlsreader {

struct Cell {
    enum Kind { Text, Number, Boolean } kind = Text;
    std::string text;
    double number = 0;
    unsigned xf = 0;
};

struct Sheet {
    std::string name;
    std::map<std::pair<unsigned, unsigned>, Cell> cells; // (row, column)
    std::map<unsigned, double> widths;                   // characters
    unsigned rows = 0, cols = 0;                         // DIMENSIONS: one past the last
};

struct Book {
    std::vector<Sheet> sheets;
    std::map<unsigned, std::string> formats;        // code -> text
    std::vector<std::pair<unsigned, unsigned>> xfs; // font, format code
    std::size_t longestRecord = 0;
    // The number format text of a cell's XF ("" for the general one).
    std::string formatOf(const Cell& c) const {
        auto it = formats.find(xfs.at(c.xf).second);
        return it == formats.end() ? std::string() : it->second;
    }
    bool bold(const Cell& c) const { return xfs.at(c.xf).first == 5; }
};

inline unsigned u16(const std::string& s, std::size_t p) {
    return static_cast<unsigned>(static_cast<unsigned char>(s.at(p)) | static_cast<unsigned char>(s.at(p + 1))
                                                                           << 8);
}
inline unsigned u32(const std::string& s, std::size_t p) {
    return u16(s, p) | u16(s, p + 2) << 16;
}

// The "Workbook" stream of a compound document.
inline std::string workbookStream(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 512 || b.substr(0, 8) != std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        throw std::runtime_error("not a compound document");
    auto sector = [&](unsigned n) { return b.substr(512 + static_cast<std::size_t>(n) * 512, 512); };
    std::vector<unsigned> fatSectors;
    for (unsigned i = 0; i < u32(b, 44) && i < 109; ++i)
        fatSectors.push_back(u32(b, 76 + 4 * i));
    for (unsigned d = u32(b, 68), k = 0; k < u32(b, 72); ++k) {
        const std::string s = sector(d);
        for (unsigned j = 0; j < 127 && fatSectors.size() < u32(b, 44); ++j)
            fatSectors.push_back(u32(s, 4 * j));
        d = u32(s, 508);
    }
    std::vector<unsigned> fat;
    for (unsigned f : fatSectors) {
        const std::string s = sector(f);
        for (std::size_t k = 0; k < 512; k += 4)
            fat.push_back(u32(s, k));
    }
    auto chain = [&](unsigned start) {
        std::string out;
        for (unsigned s = start; s < 0xFFFFFFF0u; s = fat.at(s))
            out += sector(s);
        return out;
    };
    const std::string dir = chain(u32(b, 48));
    for (std::size_t e = 0; e + 128 <= dir.size(); e += 128) {
        std::string name;
        for (std::size_t k = 0; k < 64 && dir[e + k]; k += 2)
            name += dir[e + k];
        if (name == "Workbook") return chain(u32(dir, e + 116)).substr(0, u32(dir, e + 120));
    }
    throw std::runtime_error("no Workbook stream");
}

inline std::string utf16Text(const std::string& d, std::size_t p, unsigned n) {
    QString t;
    for (unsigned k = 0; k < n; ++k)
        t += QChar(static_cast<char16_t>(u16(d, p + 2 * k)));
    return t.toStdString();
}

inline Book read(const std::filesystem::path& file) {
    const std::string s = workbookStream(file);
    Book book;
    std::vector<std::string> sst;
    std::vector<std::pair<unsigned, std::string>> sheetsAt;
    std::vector<std::string> parts;
    auto readSst = [&] {
        std::size_t r = 0, q = 8;
        const unsigned n = u32(parts[0], 4);
        auto next = [&] {
            if (q == parts[r].size()) {
                ++r;
                q = 0;
                return true;
            }
            return false;
        };
        for (unsigned i = 0; i < n; ++i) {
            next();
            const unsigned cch = u16(parts[r], q);
            if (parts[r][q + 2] != 1) throw std::runtime_error("shared text not in UTF-16");
            q += 3;
            QString t;
            for (unsigned k = 0; k < cch; ++k) {
                if (next()) q += 1;
                t += QChar(static_cast<char16_t>(u16(parts[r], q)));
                q += 2;
            }
            sst.push_back(t.toStdString());
        }
    };
    std::size_t p = 0;
    for (; p + 4 <= s.size();) { // the workbook globals
        const unsigned type = u16(s, p), len = u16(s, p + 2);
        const std::string d = s.substr(p + 4, len);
        p += 4 + len;
        book.longestRecord = std::max<std::size_t>(book.longestRecord, len);
        if (!parts.empty() && type != 0x003C) {
            readSst();
            parts.clear();
        }
        if (type == 0x00FC || (type == 0x003C && !parts.empty())) parts.push_back(d);
        if (type == 0x041E) {
            const unsigned n = u16(d, 2);
            std::string t;
            if (d[4] == 0)
                t = d.substr(5, n);
            else
                t = utf16Text(d, 5, n);
            book.formats[u16(d, 0)] = t;
        }
        if (type == 0x00E0) book.xfs.emplace_back(u16(d, 0), u16(d, 2));
        if (type == 0x0085)
            sheetsAt.emplace_back(u32(d, 0), utf16Text(d, 8, static_cast<unsigned char>(d[6])));
        if (type == 0x000A) break;
    }
    for (const auto& [offset, name] : sheetsAt) {
        Sheet sh;
        sh.name = name;
        if (u16(s, offset) != 0x0809) throw std::runtime_error("sheet offset not at a BOF");
        for (std::size_t q = offset; q + 4 <= s.size();) {
            const unsigned type = u16(s, q), len = u16(s, q + 2);
            const std::string d = s.substr(q + 4, len);
            q += 4 + len;
            book.longestRecord = std::max<std::size_t>(book.longestRecord, len);
            Cell c;
            if (type == 0x0200) {
                sh.rows = u32(d, 4);
                sh.cols = u16(d, 10);
            } else if (type == 0x007D) {
                for (unsigned k = u16(d, 0); k <= u16(d, 2); ++k)
                    sh.widths[k] = u16(d, 4) / 256.0;
            } else if (type == 0x00FD || type == 0x0203 || type == 0x0205) {
                c.xf = u16(d, 4);
                if (type == 0x00FD)
                    c.text = sst.at(u32(d, 6));
                else if (type == 0x0203) {
                    c.kind = Cell::Number;
                    std::memcpy(&c.number, d.data() + 6, 8);
                } else {
                    c.kind = Cell::Boolean;
                    c.number = static_cast<unsigned char>(d[6]);
                }
                sh.cells[{u16(d, 0), u16(d, 2)}] = c;
            } else if (type == 0x000A) {
                break;
            }
        }
        book.sheets.push_back(std::move(sh));
    }
    return book;
}

} // namespace xlsreader
