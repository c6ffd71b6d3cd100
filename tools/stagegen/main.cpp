// stagegen DIR: enumerates the stages of every ramp of the compiled-in course
// tables and writes the six table fragments into DIR, to paste into the
// course tables.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/ekRampDB.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr, "usage: stagegen DIR\n");
        return argc == 2 ? 0 : 2;
    }
    ek::Init_AllArea();
    ek::CRampDB db;
    db.Init();
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // a failure shows in the writes below
    struct stFile {
        const char* name;
        bool (ek::CRampDB::*write)(const char*) const;
    };
    const stFile files[] = {
        {"StageEnum.txt", &ek::CRampDB::Write_StageEnum},
        {"StagesAreaAry.txt", &ek::CRampDB::Write_StagesAreaAry},
        {"StageAry.txt", &ek::CRampDB::Write_StageAry},
        {"RampEnum.txt", &ek::CRampDB::Write_RampEnum},
        {"RampsStageAry.txt", &ek::CRampDB::Write_RampsStageAry},
        {"RampAry.txt", &ek::CRampDB::Write_RampAry},
    };
    int failed = 0;
    for (const stFile& f : files) {
        const std::string path = dir + "/" + f.name;
        if ((db.*f.write)(path.c_str())) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "stagegen: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    std::printf("%d ramps, %d stages\n", db.nRampNum, static_cast<int>(db.InfoVec.size()));
    return failed ? 1 : 0;
}
