// gamerun COURSE [--level L]
// Runs a single race through the game object in the current directory (a
// generated data tree): the seven opponents are the course's default players
// of level L (1 by default). Prints the places and distances once per second;
// the own run goes to save0/tmp/trail.bin (or save1, whichever holds the copy).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/CSVObjectManager.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "gamerun/GameRun.h"

int main(int argc, char** argv) {
    nsGameRun::stOptions o;
    o.course = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) {
            o.level = std::atoi(argv[++i]);
            if (o.level < 1 || o.level > 8) {
                std::fprintf(stderr, "gamerun: --level takes 1..8\n");
                return 2;
            }
        } else if (a == "-h" || a == "--help") {
            std::printf("usage: gamerun 1..4|Chicago|London|SanFrancisco|NewYork [--level 1..8]\n");
            return 0;
        } else if (int c = nsGameRun::ParseCourse(a)) {
            o.course = c;
        } else {
            std::fprintf(stderr, "gamerun: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (!o.course) {
        std::fprintf(stderr, "usage: gamerun COURSE [--level L]\n");
        return 2;
    }
    // Start-up makes the save folders; so does this program.
    for (const char* d : {"save0", "save0/tmp", "save1", "save1/tmp"}) mkdir(d, 0755);
    clCSVObjectManager csv(64);
    clGame game;
    clGhost ghost;
    game.ClearAll(GAME_MODE_SINGLE, static_cast<enGameCourseId>(o.course));
    if (!nsGameRun::FillDefaultSlots(o.course, o.level)) {
        std::fprintf(stderr, "gamerun: no default players of level %d on course %d\n", o.level, o.course);
        return 1;
    }
    const nsGameRun::stResult r = nsGameRun::Run(o);
    std::fputs(r.trace.c_str(), stdout);
    if (game.m_runPath[0]) std::printf("own run %s\n", game.m_runPath);
    return r.initOk ? 0 : 1;
}
