// erpdb-demo --db DIR [--documents N] [--seed S] [--month YYYY-MM]
// Creates the ERP demo database in DIR: the schema and a deterministic month of demo data.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "erpdb/demo.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: erpdb-demo --db DIR [--documents N] [--seed S] [--month YYYY-MM]\n"
                 "  --db DIR       the folder of the database (made when missing; it must hold no database)\n"
                 "  --documents N  documents of the month over all companies, 0 to 10000000 (default 3500,\n"
                 "                 about 500 each)\n"
                 "  --seed S       seed of the generator, a whole number from 0 (default 20241101)\n"
                 "  --month M      month of the documents, 2009-01 to 2100-12 (default 2024-11)\n");
}

int usageError(const std::string& problem) {
    std::fprintf(stderr, "erpdb-demo: %s\n", problem.c_str());
    usage();
    return 2;
}

std::optional<long long> wholeNumber(const std::string& s, long long low, long long high) {
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long n = std::stoll(s);
    if (n < low || n > high) return std::nullopt;
    return n;
}

} // namespace

int main(int argc, char** argv) {
    std::string dir;
    erpdb::DemoOptions opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            usage();
            return 0;
        }
        if (a != "--db" && a != "--documents" && a != "--seed" && a != "--month")
            return usageError("unknown argument '" + a + "'");
        if (i + 1 >= argc) return usageError(a + " needs a value");
        const std::string v = argv[++i];
        if (a == "--db") {
            dir = v;
        } else if (a == "--documents") {
            const auto n = wholeNumber(v, 0, 10000000);
            if (!n) return usageError("--documents '" + v + "': a whole number from 0 to 10000000");
            opt.documents = static_cast<int>(*n);
        } else if (a == "--seed") {
            const auto n = wholeNumber(v, 0, 999999999999999999LL);
            if (!n) return usageError("--seed '" + v + "': a whole number from 0");
            opt.seed = static_cast<std::uint64_t>(*n);
        } else {
            const auto y =
                v.size() == 7 && v[4] == '-' ? wholeNumber(v.substr(0, 4), 2009, 2100) : std::nullopt;
            const auto m = y ? wholeNumber(v.substr(5), 1, 12) : std::nullopt;
            if (!m) return usageError("--month '" + v + "': a month from 2009-01 to 2100-12, as YYYY-MM");
            opt.year = static_cast<int>(*y);
            opt.month = static_cast<int>(*m);
        }
    }
    if (dir.empty()) return usageError("--db DIR is required");
    try {
        const erpdb::DemoSummary s = erpdb::createDemoDatabase(dir, opt, [](const std::string& message) {
            std::fprintf(stderr, "erpdb-demo: %s\n", message.c_str());
        });
        std::printf("%s\n", erpdb::describeDemo(dir, opt, s).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erpdb-demo: %s\n", erpdb::errorWithCause(e).c_str());
        return 1;
    }
    // The database is there; a report that cannot be written is still a failure to say.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "erpdb-demo: cannot write to the standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
