#include "platform/office/xls.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "platform/core/errors.h"

namespace platform::office::detail {

namespace {

class Bytes {
public:
    void u8(unsigned v) { b_.push_back(static_cast<char>(v & 0xFF)); }
    void u16(unsigned v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void f64(double v) {
        std::uint64_t x;
        std::memcpy(&x, &v, sizeof x);
        u32(static_cast<std::uint32_t>(x));
        u32(static_cast<std::uint32_t>(x >> 32));
    }
    void raw(const std::string& s) { b_ += s; }
    void patch32(size_t pos, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b_[pos + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    size_t size() const { return b_.size(); }
    const std::string& str() const { return b_; }
    void clear() { b_.clear(); }

private:
    std::string b_;
};

constexpr size_t kMaxRecordData = 8224;
constexpr size_t kMaxCellText = 32767;
constexpr size_t kSpillChunk = 64 * 1024;

// One record: type, length, data.
void record(Bytes& out, unsigned type, const Bytes& data) {
    out.u16(type);
    out.u16(static_cast<unsigned>(data.size()));
    out.raw(data.str());
}

std::u16string utf16(std::string_view text) {
    const QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return std::u16string(reinterpret_cast<const char16_t*>(q.utf16()), static_cast<size_t>(q.size()));
}

// A short text with a one-byte length (font and sheet names), in UTF-16.
void shortText(Bytes& d, const std::string& text) {
    std::u16string t = utf16(text);
    if (t.size() > 255) t.resize(255);
    d.u8(static_cast<unsigned>(t.size()));
    d.u8(1);
    for (char16_t c : t)
        d.u16(c);
}

// A text with a two-byte length (number formats): one byte a character when every
// character fits in one, as readers expect of format texts.
void longText(Bytes& d, const std::string& text) {
    const std::u16string t = utf16(text);
    const bool narrow = std::all_of(t.begin(), t.end(), [](char16_t c) { return c < 0x100; });
    d.u16(static_cast<unsigned>(t.size()));
    d.u8(narrow ? 0 : 1);
    for (char16_t c : t)
        narrow ? d.u8(c) : d.u16(c);
}

// The shared text table, split over CONTINUE records as the format asks: a text never
// splits inside its header, and a text that continues in the next record starts it with
// its flags byte again. `out` starts at the beginning of the stream.
void sharedTexts(Bytes& out, const std::vector<const std::string*>& texts, std::uint32_t uses) {
    Bytes data;
    unsigned type = 0x00FC;
    std::vector<std::pair<std::uint32_t, unsigned>> index; // stream position, offset in its record
    auto flush = [&] {
        record(out, type, data);
        data.clear();
        type = 0x003C;
    };
    // At most 128 index entries: one every `step` texts.
    const size_t step = std::max<size_t>(8, (texts.size() + 127) / 128);
    data.u32(uses);
    data.u32(static_cast<std::uint32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::u16string t = utf16(*texts[i]);
        if (data.size() + 5 > kMaxRecordData) flush();
        if (i % step == 0)
            index.emplace_back(static_cast<std::uint32_t>(out.size() + 4 + data.size()),
                               static_cast<unsigned>(4 + data.size()));
        data.u16(static_cast<unsigned>(t.size()));
        data.u8(1);
        for (char16_t c : t) {
            if (data.size() + 2 > kMaxRecordData) {
                flush();
                data.u8(1);
            }
            data.u16(c);
        }
    }
    flush();
    Bytes ext;
    ext.u16(static_cast<unsigned>(step));
    for (auto& [pos, offset] : index) {
        ext.u32(pos);
        ext.u16(offset);
        ext.u16(0);
    }
    record(out, 0x00FF, ext);
}

void bof(Bytes& out, unsigned substreamType) {
    Bytes d;
    d.u16(0x0600);
    d.u16(substreamType);
    d.u16(0x0DBB);
    d.u16(0x07CC);
    d.u32(0);
    d.u32(6);
    record(out, 0x0809, d);
}

void eof(Bytes& out) {
    record(out, 0x000A, Bytes());
}

void xfRecord(Bytes& out, unsigned font, unsigned format, bool style) {
    Bytes d;
    d.u16(font);
    d.u16(format);
    d.u16(style ? 0xFFF5 : 0x0001);
    d.u8(0x20);
    d.u8(0);
    d.u8(0);
    d.u8(style ? 0x00 : 0xF8);
    d.u32(0);
    d.u32(0);
    d.u16(0x20C0);
    record(out, 0x00E0, d);
}

// Sizes of the fixed records of a sheet (header included).
constexpr size_t kBofSize = 4 + 16, kDimensionsSize = 4 + 14, kColInfoSize = 4 + 12, kWindow2Size = 4 + 18,
                 kEofSize = 4;

// The compound document around one stream named "Workbook", written sector by sector.
class CompoundDocument {
public:
    static constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFat = 0xFFFFFFFD,
                                   kDifat = 0xFFFFFFFC;

    explicit CompoundDocument(const std::string& path) : path_(path) {
        f_ = std::fopen(path.c_str(), "wb");
        if (!f_) throw IoError(path, std::strerror(errno));
        put(std::string(512, '\0')); // the header, written at the end
    }
    ~CompoundDocument() {
        if (f_) std::fclose(f_);
    }
    void stream(const std::string& bytes) {
        put(bytes);
        size_ += bytes.size();
    }
    void close() {
        // Streams shorter than 4096 bytes would go to the small-sector stream: pad instead.
        if (size_ < 4096) stream(std::string(4096 - size_, '\0'));
        const std::uint32_t streamSectors = static_cast<std::uint32_t>((size_ + 511) / 512);
        put(std::string(streamSectors * 512 - size_, '\0'));
        const std::uint32_t directory = streamSectors;
        std::uint32_t nFat = 1, nDifat = 0;
        for (;;) {
            const std::uint32_t total = streamSectors + 1 + nFat + nDifat;
            const std::uint32_t fat = (total + 127) / 128;
            const std::uint32_t difat = fat > 109 ? (fat - 109 + 126) / 127 : 0;
            if (fat == nFat && difat == nDifat) break;
            nFat = fat;
            nDifat = difat;
        }
        const std::uint32_t firstFat = directory + 1, firstDifat = firstFat + nFat;

        Bytes dir;
        entry(dir, "Root Entry", 5, 1, kEnd, 0);
        entry(dir, "Workbook", 2, kFree, 0, static_cast<std::uint32_t>(size_));
        entry(dir, "", 0, kFree, 0, 0);
        entry(dir, "", 0, kFree, 0, 0);
        put(dir.str());

        Bytes fat;
        for (std::uint32_t s = 0; s < streamSectors; ++s)
            fat.u32(s + 1 < streamSectors ? s + 1 : kEnd);
        fat.u32(kEnd);
        for (std::uint32_t s = 0; s < nFat; ++s)
            fat.u32(kFat);
        for (std::uint32_t s = 0; s < nDifat; ++s)
            fat.u32(kDifat);
        while (fat.size() < nFat * 512u)
            fat.u32(kFree);
        put(fat.str());

        Bytes difat;
        for (std::uint32_t k = 0; k < nDifat; ++k) {
            for (std::uint32_t j = 0; j < 127; ++j) {
                const std::uint32_t i = 109 + k * 127 + j;
                difat.u32(i < nFat ? firstFat + i : kFree);
            }
            difat.u32(k + 1 < nDifat ? firstDifat + k + 1 : kEnd);
        }
        put(difat.str());

        Bytes h;
        h.raw(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
        h.raw(std::string(16, '\0'));
        h.u16(0x003E);
        h.u16(0x0003);
        h.u16(0xFFFE);
        h.u16(9);
        h.u16(6);
        h.raw(std::string(6, '\0'));
        h.u32(0);
        h.u32(nFat);
        h.u32(directory);
        h.u32(0);
        h.u32(4096);
        h.u32(kEnd);
        h.u32(0);
        h.u32(nDifat ? firstDifat : kEnd);
        h.u32(nDifat);
        for (std::uint32_t i = 0; i < 109; ++i)
            h.u32(i < nFat ? firstFat + i : kFree);
        if (std::fseek(f_, 0, SEEK_SET) != 0) throw IoError(path_, std::strerror(errno));
        put(h.str());
        const int r = std::fclose(f_);
        f_ = nullptr;
        if (r != 0) throw IoError(path_, std::strerror(errno));
    }

private:
    static void entry(Bytes& d, const std::string& name, unsigned type, std::uint32_t child,
                      std::uint32_t start, std::uint32_t size) {
        const std::u16string n = utf16(name);
        for (size_t i = 0; i < 32; ++i)
            d.u16(i < n.size() ? n[i] : 0);
        d.u16(name.empty() ? 0 : static_cast<unsigned>((n.size() + 1) * 2));
        d.u8(type);
        d.u8(type ? 1 : 0);
        d.u32(kFree);
        d.u32(kFree);
        d.u32(child);
        d.raw(std::string(16 + 4 + 8 + 8, '\0'));
        d.u32(start);
        d.u32(size);
        d.u32(0);
    }
    void put(const std::string& bytes) {
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size())
            throw IoError(path_, std::strerror(errno));
    }
    std::string path_;
    std::FILE* f_ = nullptr;
    size_t size_ = 0;
};

} // namespace

struct XlsBook::SheetData {
    std::string name;
    std::FILE* spill = nullptr; // the cell records written so far, beyond `pending`
    Bytes pending;
    size_t spilled = 0;
    int maxRow = -1, maxCol = -1;
    std::map<int, double> widths;

    ~SheetData() {
        if (spill) std::fclose(spill);
    }
    void flush() {
        if (pending.size() == 0) return;
        if (!spill) {
            spill = std::tmpfile();
            if (!spill)
                throw IoError(fmt::format("(temporário da planilha '{}')", name), std::strerror(errno));
        }
        if (std::fwrite(pending.str().data(), 1, pending.size(), spill) != pending.size())
            throw IoError(fmt::format("(temporário da planilha '{}')", name), std::strerror(errno));
        spilled += pending.size();
        pending.clear();
    }
    size_t cellBytes() const { return spilled + pending.size(); }
};

XlsBook::XlsBook()
    : formats_{"dd/mm/yyyy", "dd/mm/yyyy hh:mm:ss"}, xfs_{{{"", false}, 15},
                                                          {{"dd/mm/yyyy", false}, 16},
                                                          {{"dd/mm/yyyy hh:mm:ss", false}, 17},
                                                          {{"", true}, 18}} {}

XlsBook::~XlsBook() = default;

int XlsBook::addSheet(const std::string& name) {
    auto s = std::make_unique<SheetData>();
    s->name = name;
    sheets_.push_back(std::move(s));
    return static_cast<int>(sheets_.size()) - 1;
}

XlsBook::SheetData& XlsBook::data(int sheet) {
    return *sheets_.at(static_cast<size_t>(sheet));
}

unsigned XlsBook::xf(std::string_view numberFormat, bool bold) {
    auto key = std::make_pair(std::string(numberFormat), bold);
    auto it = xfs_.find(key);
    if (it != xfs_.end()) return it->second;
    unsigned code = 0;
    if (!numberFormat.empty()) {
        auto f = std::find(formats_.begin(), formats_.end(), key.first);
        if (f == formats_.end()) f = formats_.insert(formats_.end(), key.first);
        code = 164 + static_cast<unsigned>(f - formats_.begin());
    }
    extraXfs_.emplace_back(bold ? 5u : 0u, code);
    const unsigned index = 18 + static_cast<unsigned>(extraXfs_.size());
    xfs_.emplace(key, index);
    return index;
}

void XlsBook::cell(SheetData& s, int row, int col) {
    s.maxRow = std::max(s.maxRow, row);
    s.maxCol = std::max(s.maxCol, col);
    if (s.pending.size() >= kSpillChunk) s.flush();
}

void XlsBook::text(int sheet, int row, int col, std::string_view utf8, unsigned xf) {
    SheetData& s = data(sheet);
    if (utf16(utf8).size() > kMaxCellText)
        throw Error(
            fmt::format("Planilha '{}', linha {}, coluna {}: texto maior que os {} caracteres de uma célula.",
                        s.name, row + 1, col + 1, kMaxCellText));
    std::string key(utf8);
    auto [it, added] = textIndex_.emplace(std::move(key), static_cast<std::uint32_t>(texts_.size()));
    if (added) texts_.push_back(&it->first);
    ++textUses_;
    Bytes d;
    d.u16(static_cast<unsigned>(row));
    d.u16(static_cast<unsigned>(col));
    d.u16(xf);
    d.u32(it->second);
    record(s.pending, 0x00FD, d);
    cell(s, row, col);
}

void XlsBook::number(int sheet, int row, int col, double value, unsigned xf) {
    SheetData& s = data(sheet);
    Bytes d;
    d.u16(static_cast<unsigned>(row));
    d.u16(static_cast<unsigned>(col));
    d.u16(xf);
    d.f64(value);
    record(s.pending, 0x0203, d);
    cell(s, row, col);
}

void XlsBook::boolean(int sheet, int row, int col, bool value, unsigned xf) {
    SheetData& s = data(sheet);
    Bytes d;
    d.u16(static_cast<unsigned>(row));
    d.u16(static_cast<unsigned>(col));
    d.u16(xf);
    d.u8(value ? 1 : 0);
    d.u8(0);
    record(s.pending, 0x0205, d);
    cell(s, row, col);
}

void XlsBook::columnWidth(int sheet, int col, double width) {
    data(sheet).widths[col] = width;
}

void XlsBook::write(const std::string& path) {
    if (sheets_.empty()) addSheet("Planilha1"); // a workbook needs a sheet

    Bytes globals;
    bof(globals, 0x0005);
    {
        Bytes d;
        d.u16(1200); // texts in UTF-16
        record(globals, 0x0042, d);
    }
    {
        Bytes d;
        d.u16(0);
        d.u16(0);
        d.u16(0x4000);
        d.u16(0x3000);
        d.u16(0x0038);
        d.u16(0);
        d.u16(0);
        d.u16(1);
        d.u16(0x0258);
        record(globals, 0x003D, d);
    }
    for (int i = 0; i < 5; ++i) {
        Bytes d;
        d.u16(200);
        d.u16(0);
        d.u16(0x7FFF);
        d.u16(i == 4 ? 700 : 400); // the fifth record is font 5, the bold one
        d.u16(0);
        d.u8(0);
        d.u8(0);
        d.u8(0);
        d.u8(0);
        shortText(d, "Arial");
        record(globals, 0x0031, d);
    }
    for (size_t i = 0; i < formats_.size(); ++i) {
        Bytes d;
        d.u16(164 + static_cast<unsigned>(i));
        longText(d, formats_[i]);
        record(globals, 0x041E, d);
    }
    for (int i = 0; i < 15; ++i)
        xfRecord(globals, 0, 0, true);
    xfRecord(globals, 0, 0, false);   // 15: plain cells
    xfRecord(globals, 0, 164, false); // 16: dates
    xfRecord(globals, 0, 165, false); // 17: dates with time
    xfRecord(globals, 5, 0, false);   // 18: bold
    for (auto [font, code] : extraXfs_)
        xfRecord(globals, font, code, false);
    {
        Bytes d;
        d.u16(0x8000);
        d.u8(0);
        d.u8(0xFF);
        record(globals, 0x0293, d);
    }
    std::vector<size_t> sheetOffsets; // where each BOUNDSHEET keeps its sheet's position
    for (const auto& s : sheets_) {
        Bytes d;
        d.u32(0);
        d.u8(0);
        d.u8(0);
        shortText(d, s->name);
        sheetOffsets.push_back(globals.size() + 4);
        record(globals, 0x0085, d);
    }
    sharedTexts(globals, texts_, textUses_);
    eof(globals);
    size_t position = globals.size();
    for (size_t i = 0; i < sheets_.size(); ++i) {
        globals.patch32(sheetOffsets[i], static_cast<std::uint32_t>(position));
        const SheetData& s = *sheets_[i];
        position += kBofSize + kDimensionsSize + kColInfoSize * s.widths.size() + s.cellBytes() +
                    kWindow2Size + kEofSize;
    }

    CompoundDocument doc(path);
    doc.stream(globals.str());
    globals.clear();
    for (size_t i = 0; i < sheets_.size(); ++i) {
        SheetData& s = *sheets_[i];
        Bytes head;
        bof(head, 0x0010);
        {
            Bytes d;
            d.u32(0);
            d.u32(static_cast<std::uint32_t>(s.maxRow + 1));
            d.u16(0);
            d.u16(static_cast<unsigned>(s.maxCol + 1));
            d.u16(0);
            record(head, 0x0200, d);
        }
        for (auto [col, width] : s.widths) {
            Bytes d;
            d.u16(static_cast<unsigned>(col));
            d.u16(static_cast<unsigned>(col));
            d.u16(static_cast<unsigned>(std::clamp(width, 0.0, 255.0) * 256));
            d.u16(15);
            d.u16(0);
            d.u16(0);
            record(head, 0x007D, d);
        }
        doc.stream(head.str());
        if (s.spill) {
            if (std::fflush(s.spill) != 0 || std::fseek(s.spill, 0, SEEK_SET) != 0)
                throw IoError(path, std::strerror(errno));
            std::string chunk(kSpillChunk, '\0');
            size_t left = s.spilled;
            while (left > 0) {
                const size_t n = std::fread(chunk.data(), 1, std::min(left, chunk.size()), s.spill);
                if (n == 0) throw IoError(path, "leitura do temporário da planilha interrompida");
                doc.stream(chunk.substr(0, n));
                left -= n;
            }
        }
        doc.stream(s.pending.str());
        Bytes tail;
        {
            Bytes d;
            d.u16(i == 0 ? 0x06B6 : 0x00B6); // the first sheet selected and shown
            d.u16(0);
            d.u16(0);
            d.u16(0x40);
            d.u16(0);
            d.u16(0);
            d.u16(0);
            d.u32(0);
            record(tail, 0x023E, d);
        }
        eof(tail);
        doc.stream(tail.str());
    }
    doc.close();
}

} // namespace platform::office::detail
