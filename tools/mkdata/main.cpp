// mkdata <dir> [writer...]: writes the sample data tree into <dir> (the game's
// working directory), unless the tree there is complete and this same binary
// wrote it (-f writes it all the same); with names, only those writers run.
// -l lists them.
// mkdata --piece-table <file> writes the game's piece-record source table.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "mkdata/BreakObjectModels.h"
#include "mkdata/Mkdata.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "-l") == 0) {
        for (const auto& n : nsMkdata::WriterNames()) std::cout << n << "\n";
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--piece-table") == 0) {
        std::ofstream out(argv[2], std::ios::binary);
        out << nsMkdata::BreakObjectPieceTableSource();
        return out ? 0 : 1;
    }
    const bool force = argc == 3 && std::strcmp(argv[1], "-f") == 0;
    if (force) argv[1] = argv[2], argc = 2;
    if (argc < 2 || argv[1][0] == '-') {
        std::cerr << "usage: mkdata [-f] <dir> | mkdata <dir> writer... | mkdata -l\n";
        return 2;
    }
    std::string error;
    if (argc == 2) {
        if (!force && nsMkdata::TreeIsCurrent(argv[1])) {
            std::printf(
                "mkdata: %s is complete and was written by this mkdata: kept as it is (-f writes it anew)\n",
                argv[1]);
            return 0;
        }
        nsMkdata::RemoveStamp(argv[1]);
        // One line a stage, so a long generation shows where it is.
        const auto done = [](const std::string& stage, int writers, double seconds) {
            std::printf("mkdata: %-8s %2d writer%s %5.2f s\n", stage.c_str(), writers,
                        writers == 1 ? " " : "s", seconds);
            std::fflush(stdout);
        };
        if (!nsMkdata::WriteAll(argv[1], error, done) || !nsMkdata::WriteStamp(argv[1], error)) {
            std::cerr << "mkdata: " << error << "\n";
            return 1;
        }
        return 0;
    }
    for (int i = 2; i < argc; ++i) {
        if (!nsMkdata::Write(argv[i], argv[1], error)) {
            std::cerr << "mkdata: " << argv[i] << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}
