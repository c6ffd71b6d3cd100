// The main of every benchmark program (racegame_bench puts this header before
// each source, so BENCHMARK_MAIN() expands to it): a benchmark that cannot
// run says why (its SkipWithError text, again at the end on standard error)
// and the program ends with status 1, so that a broken benchmark fails a run
// instead of passing without a figure.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace nsBench {

// "name: why" of every run that ended in an error.
inline std::vector<std::string>& Failures() {
    static std::vector<std::string> s_failures;
    return s_failures;
}

template <class tReporter>
class teCheckedReporter : public tReporter {
public:
    using tReporter::tReporter;
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
        for (const benchmark::BenchmarkReporter::Run& r : runs)
            if (r.error_occurred) Failures().push_back(r.benchmark_name() + ": " + r.error_message);
        tReporter::ReportRuns(runs);
    }
};

// The library's own main with the display reporter it would pick for
// --benchmark_format (console in colour only on a terminal, as its default).
inline int RunBenchmarks(int argc, char** argv) {
    std::string format = "console";
    const char* const key = "--benchmark_format=";
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strncmp(argv[i], key, std::strlen(key)) == 0) format = argv[i] + std::strlen(key);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::unique_ptr<benchmark::BenchmarkReporter> reporter;
    if (format == "json") {
        reporter = std::make_unique<teCheckedReporter<benchmark::JSONReporter>>();
    } else if (format == "csv") {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // still the library's own csv output
        reporter = std::make_unique<teCheckedReporter<benchmark::CSVReporter>>();
#pragma GCC diagnostic pop
    } else {
        reporter = std::make_unique<teCheckedReporter<benchmark::ConsoleReporter>>(
            isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None);
    }
    benchmark::RunSpecifiedBenchmarks(reporter.get());
    benchmark::Shutdown();
    if (Failures().empty()) return 0;
    std::fprintf(stderr, "benchmarks that could not run:\n");
    for (const std::string& f : Failures()) std::fprintf(stderr, "  %s\n", f.c_str());
    return 1;
}

// A benchmark's own minimum time, unless the command line gives one
// (--benchmark_min_time=S), which the library would otherwise let the
// benchmark's own override: the suite runs every benchmark for a moment, and
// the few with minutes of their own (a new GL program compiled at every run
// of a case, seconds of saves) made it wait for them. Read from the process's
// own arguments, as registration runs before main.
inline double MinTime(double own) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string key = "--benchmark_min_time=";
    std::string arg;
    while (std::getline(in, arg, '\0')) {
        if (arg.compare(0, key.size(), key) != 0) continue;
        char* end = nullptr;
        const double s = std::strtod(arg.c_str() + key.size(), &end);
        if (end != arg.c_str() + key.size() && s > 0) return s;
    }
    return own;
}

}  // namespace nsBench

#undef BENCHMARK_MAIN
#define BENCHMARK_MAIN()                                                          \
    int main(int argc, char** argv) { return nsBench::RunBenchmarks(argc, argv); } \
    int main(int, char**)
