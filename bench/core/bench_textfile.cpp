// Throughput of the checked text writer against a plain buffered fwrite loop writing the
// same bytes: 1,000,000 lines shaped like EFD records (about 80 characters, one in four
// with accented letters). The writer's commit includes the fsync that makes the file safe
// before it replaces the earlier one; BM_PlainFwriteFsync is the plain loop with that fsync.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/textfile.h"

namespace {

constexpr int kLines = 1000000;

// A thousand distinct record lines, cycled.
const std::vector<std::string>& sampleLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        const char* items[] = {"AÇÚCAR CRISTAL ESPECIAL", "PARAFUSO SEXTAVADO M8X30", "ÓLEO DE SOJA REFINADO",
                               "CABO FLEXIVEL 2,5MM AZUL"};
        for (int i = 0; i < 1000; ++i) {
            char buf[160];
            std::snprintf(buf, sizeof buf,
                          "|C170|%d|%06d|%s|%d,%03d|KG|%d,%02d|0,00|0|000|5102|5102|%d,%02d|18,00|",
                          i % 300 + 1, 100000 + i * 37, items[i % 4], i % 97, i % 1000, 1000 + i * 13,
                          i % 100, 900 + i * 11, (i * 7) % 100);
            v.emplace_back(buf);
        }
        return v;
    }();
    return lines;
}

std::string benchPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(::getpid()) + ".txt"))
        .string();
}

// The bytes the writer produces, ready for the plain loop.
const std::vector<std::string>& convertedLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (const auto& l : sampleLines())
            v.push_back(platform::utf8ToCp1252(l) + "\r\n");
        return v;
    }();
    return lines;
}

// The plain loop; `durable` adds the fsync that the writer's commit does before its rename.
std::uint64_t runPlain(const std::string& path, bool durable = false) {
    const auto& lines = convertedLines();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::uint64_t bytes = 0;
    for (int i = 0; i < kLines; ++i) {
        const std::string& l = lines[static_cast<std::size_t>(i) % lines.size()];
        bytes += std::fwrite(l.data(), 1, l.size(), f);
    }
    if (durable) {
        std::fflush(f);
        ::fsync(::fileno(f));
    }
    std::fclose(f);
    return bytes;
}

std::uint64_t runWriter(const std::string& path) {
    const auto& lines = sampleLines();
    platform::TextFileWriter w(path);
    for (int i = 0; i < kLines; ++i)
        w.writeLine(lines[static_cast<std::size_t>(i) % lines.size()]);
    w.commit();
    return w.bytesWritten();
}

void BM_PlainFwrite(benchmark::State& state) {
    const std::string path = benchPath("bench-plain");
    std::uint64_t bytes = 0;
    for (auto _ : state)
        bytes += runPlain(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * kLines);
    std::filesystem::remove(path);
}

void BM_PlainFwriteFsync(benchmark::State& state) {
    const std::string path = benchPath("bench-plain-fsync");
    std::uint64_t bytes = 0;
    for (auto _ : state)
        bytes += runPlain(path, true);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * kLines);
    std::filesystem::remove(path);
}

void BM_TextFileWriter(benchmark::State& state) {
    const std::string path = benchPath("bench-writer");
    std::uint64_t bytes = 0;
    for (auto _ : state)
        bytes += runWriter(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * kLines);
    std::filesystem::remove(path);
}

double threadCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Both in the same iteration, one after the other, so that the ratio compares like with
// like: elapsed time, and the processor time that the conversion and the calls cost.
void BM_WriterOverPlainRatio(benchmark::State& state) {
    const std::string plainPath = benchPath("bench-ratio-plain"),
                      writerPath = benchPath("bench-ratio-writer");
    using Clock = std::chrono::steady_clock;
    double plainWall = 0, writerWall = 0, plainCpu = 0, writerCpu = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = threadCpuSeconds();
        benchmark::DoNotOptimize(runPlain(plainPath));
        const auto t1 = Clock::now();
        const double c1 = threadCpuSeconds();
        benchmark::DoNotOptimize(runWriter(writerPath));
        const auto t2 = Clock::now();
        const double c2 = threadCpuSeconds();
        plainWall += std::chrono::duration<double>(t1 - t0).count();
        writerWall += std::chrono::duration<double>(t2 - t1).count();
        plainCpu += c1 - c0;
        writerCpu += c2 - c1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainWall / n * 1000;
    state.counters["writer_ms"] = writerWall / n * 1000;
    state.counters["ratio"] = writerWall / plainWall;
    state.counters["plain_cpu_ms"] = plainCpu / n * 1000;
    state.counters["writer_cpu_ms"] = writerCpu / n * 1000;
    state.counters["cpu_ratio"] = writerCpu / plainCpu;
    std::filesystem::remove(plainPath);
    std::filesystem::remove(writerPath);
}

} // namespace

BENCHMARK(BM_PlainFwrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainFwriteFsync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextFileWriter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriterOverPlainRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
