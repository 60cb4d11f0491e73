// erpdb-demo --db DIR [--documents N] [--seed S] [--month YYYY-MM]
// Creates the ERP demo database in DIR: the schema and a deterministic month of demo data.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/db/connection.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: erpdb-demo --db DIR [--documents N] [--seed S] [--month YYYY-MM]\n"
                 "  --documents N  documents of the month over all companies (default 3500, about 500 each)\n"
                 "  --seed S       seed of the generator (default 20241101)\n"
                 "  --month M      month of the documents, 2009-01 or later (default 2024-11)\n");
    return 2;
}

bool parseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    erpdb::DemoOptions opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--db") {
            if (!value(dir)) return usage();
        } else if (a == "--documents") {
            if (!value(v) || !parseInt(v, n) || n < 0 || n > 10000000) return usage();
            opt.documents = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v) || !parseInt(v, n) || n < 0) return usage();
            opt.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--month") {
            long long y = 0, m = 0;
            if (!value(v) || v.size() != 7 || v[4] != '-' || !parseInt(v.substr(0, 4), y) || !parseInt(v.substr(5), m))
                return usage();
            opt.year = static_cast<int>(y);
            opt.month = static_cast<int>(m);
        } else {
            return usage();
        }
    }
    if (dir.empty() || opt.year < 2009 || opt.month < 1 || opt.month > 12) return usage();
    namespace fs = std::filesystem;
    const bool existed = fs::exists(fs::path(dir) / "OBRIX.db");
    try {
        fs::create_directories(dir);
        auto conn = erpdb::openDatabase(dir);
        erpdb::DemoSummary s;
        try {
            s = erpdb::generateDemo(*conn, opt);
        } catch (...) {
            conn.reset();
            if (!existed) {
                // A database made by this run without its data would pass for a finished demo.
                std::error_code ec;
                for (const auto& schema : platform::db::schemaNames()) {
                    fs::remove(fs::path(dir) / (schema + ".db"), ec);
                    fs::remove(fs::path(dir) / (schema + ".db-journal"), ec);
                }
            }
            throw;
        }
        std::printf("%s\n", fmt::format("Base de demonstração criada em {}: {} empresas, {} participantes, {} itens, "
                                        "{} documentos com {} itens em {:02d}/{} ({:.1f} s).",
                                        dir, s.companies, s.participants, s.items, s.documents, s.documentItems,
                                        opt.month, opt.year, s.seconds)
                                .c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erpdb-demo: %s\n", e.what());
        return 1;
    }
}
