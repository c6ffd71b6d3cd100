// playerdb SAVEROOT COMMAND: the player database on the save tree below
// SAVEROOT (its save0/ and save1/), outside the game.
//   list                       tables, counts, ids, dates and the list dates
//   add-pin N [--pin DIGITS]   N new PIN players with runs, photo and mates
//   add-guest COURSE N         N new guest runs on course 1..4
//   prune | clean | clear      the size limits, the orphan clean-up, the full clear
//   dump FILE                  the workbook
//   choose COURSE [--skill S] [--humans N --place P] [--priority] [--seed N]
//                              the seven opponent slots the chooser fills: a
//                              single race (with the first PIN player of skill
//                              S on the course as this cabinet's player), or
//                              this cabinet's share of a battle of N humans
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "system/ProgramEntry.h"

namespace {

int Usage() {
    std::cerr
        << "usage: playerdb SAVEROOT list | add-pin N [--pin DIGITS] | add-guest COURSE N | prune | clean |"
           " clear | dump FILE | choose COURSE [--skill S] [--humans N --place P] [--priority] [--seed N]\n";
    return 2;
}

bool ParseCount(const char* text, int lo, int hi, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < lo || v > hi) return false;
    *out = int(v);
    return true;
}

void List(clGhostManager& db) {
    std::cout << "PIN players: " << db.getPinPlayerSize() << " (list date " << db.getPinDataListDate()
              << ")\n";
    for (const auto& e : db.pinTable()) {
        const stGhostPinPlayerData& r = e.second;
        std::cout << "  " << e.first.getFileName() << "  played " << r.m_history.m_date.get() << "  mates "
                  << r.GetMateSum(false) << "  dummy " << r.m_dummy.getFileName() << "\n";
    }
    std::cout << "guest list date " << db.getNonPinDataListDate() << "\n";
    for (int i = 0; i < 4; ++i) {
        std::cout << "guests " << nsGhostData::CourseName(i + 1) << ": " << db.getNonPinPlayerSize(i) << "\n";
        for (const auto& e : db.nonPinTable(i))
            std::cout << "  " << e.first.getFileName() << "  played " << e.second.m_history.m_date.get()
                      << "  skill " << int(int8_t(e.second.m_trail.m_skill)) << "\n";
    }
    for (const auto& e : db.lastTable())
        std::cout << "last play " << nsGhostData::CourseName(e.first + 1) << ": "
                  << e.second.m_id.getFileName() << (e.second.m_is_player ? " (PIN)" : "") << "  saved "
                  << e.second.m_date.get() << "\n";
}

// The next free number of a type in the tables.
template <class Table>
int NextNumber(const Table& t, int n) {
    for (const auto& e : t)
        if (int(e.first.m_number) >= n) n = int(e.first.m_number) + 1;
    return n;
}

int AddPin(clGhostManager& db, int count, const std::string& pin) {
    int number = NextNumber(db.pinTable(), 0);
    std::vector<clGhostId> previous;
    for (const auto& e : db.pinTable()) previous.push_back(e.first);
    for (int i = 0; i < count; ++i, ++number) {
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(number, 0, clDateTime());
        if (i == 0 && !pin.empty()) r.m_pin = nsPlayerDbTree::PinFromDigits(pin);
        std::vector<clGhostId> mates(previous.end() - std::min<size_t>(previous.size(), 3), previous.end());
        r.AddMate(mates);
        r.AddCourseMate(mates, number % 4);
        // Runs and photo before the record: a record file on disk always has its files.
        for (int c = 1; c <= 4; ++c) nsPlayerDbTree::WriteTrail(r.GetId(), c);
        nsPlayerDbTree::WritePhoto(r.GetId(), 0);
        if (!nsPlayerDbTree::WritePin(r)) {
            std::cerr << "playerdb: cannot write " << nsGhostData::GetGhostFileName(r.GetId(), 0) << "\n";
            return 1;
        }
        db.addPinPlayerData(r);
        previous.push_back(r.GetId());
    }
    return 0;
}

int AddGuest(clGhostManager& db, int course, int count) {
    int number = NextNumber(db.nonPinTable(course - 1), 0);
    for (int i = 0; i < count; ++i, ++number) {
        const stGhostNonPinPlayerData r = nsPlayerDbTree::MakeNonPin(number, 0, clDateTime(), number % 8 + 1);
        nsPlayerDbTree::WriteTrail(r.GetId(), course);
        nsPlayerDbTree::WritePhoto(r.GetId(), course);
        if (!nsPlayerDbTree::WriteNonPin(r, course)) {
            std::cerr << "playerdb: cannot write " << nsGhostData::GetGhostFileName(r.GetId(), course)
                      << "\n";
            return 1;
        }
        db.addNonPinPlayerData(course - 1, r);
    }
    return 0;
}

void PrintSlots(clGhost& ghost) {
    for (int k = 0; k < clGhost::EXTRACT_NUM; ++k) {
        const stGhostExtract& e = *ghost.GetExtract(k);
        std::cout << "slot " << k << ": ";
        if (e.IsFree()) {
            std::cout << "free\n";
            continue;
        }
        std::cout << e.m_id.getFileName() << "  skill " << int(e.m_skill) << "  db " << int(e.m_db)
                  << "  type " << int(e.m_type) << "  car " << e.m_car << "  owner " << int(e.m_pcb)
                  << "  life " << int(uint8_t(e.m_life)) << "  photo " << e.GetPhotoPath() << "\n";
    }
}

int Choose(clGhostManager& db, int argc, char** argv) {
    int course = 0, skill = 0, humans = 0, place = 0;
    unsigned seed = 1;
    bool priority = false;
    if (argc < 4 || !ParseCount(argv[3], 1, 4, &course)) return Usage();
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        int v = 0;
        if (a == "--priority") {
            priority = true;
        } else if (i + 1 < argc && a == "--skill" && ParseCount(argv[i + 1], 1, 8, &v)) {
            skill = v;
            ++i;
        } else if (i + 1 < argc && a == "--humans" && ParseCount(argv[i + 1], 1, 4, &v)) {
            humans = v;
            ++i;
        } else if (i + 1 < argc && a == "--place" && ParseCount(argv[i + 1], 0, 3, &v)) {
            place = v;
            ++i;
        } else if (i + 1 < argc && a == "--seed" && ParseCount(argv[i + 1], 0, 2147483647, &v)) {
            seed = unsigned(v);
            ++i;
        } else {
            return Usage();
        }
    }
    if (humans && place >= humans) {
        std::cerr << "playerdb: the place is below the number of humans\n";
        return 2;
    }
    clGame game;
    clGhost ghost;
    game.m_course = enGameCourseId(course);
    game.m_pcbId = humans ? place : 0;
    game.m_battlePcbBits = uint8_t(humans ? (1u << humans) - 1u : 0u);
    if (skill) {
        const std::vector<stGhostPinPlayerData> players =
            db.getPinPlayerDataList(enGameCourseId(course), skill, 1, false);
        if (players.empty()) {
            std::cerr << "playerdb: no PIN player of skill " << skill << " on course " << course << "\n";
            return 1;
        }
        game.m_pinLoaded = true;
        game.m_pinData = players.front();
        int8_t pin[12];
        for (int d = 0; d < 12; ++d) pin[d] = int8_t(players.front().m_pin[d]);
        clGame::SetStGamePlayerPinCode(&game.m_player[game.m_pcbId], pin);
        std::cout << "player " << players.front().GetId().getFileName() << "  skill " << skill << "\n";
    }
    ghost.SetRandom(seed);
    if (humans && priority) {
        ghost.ExtractClear(-1);
        ghost.ExtractSetPlayerPin();
        ghost.ExtractExec(-1);
    } else if (humans) {
        ghost.OptionBattle();
    } else if (priority) {
        ghost.ExtractSingle();
    } else {
        ghost.OptionSingle();
    }
    PrintSlots(ghost);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    if (chdir(argv[1]) != 0) {
        std::cerr << "playerdb: cannot enter " << argv[1] << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    nsProgramEntry::CreateSaveDirectories(std::cerr);
    const std::string cmd = argv[2];
    clGhostManager db;
    if (cmd == "list") {
        if (argc != 3) return Usage();
        // What is on disk, without the pruning of the boot load.
        db.loadPlayerData();
        db.loadNonPlayerData();
        db.loadLastData();
        List(db);
        return 0;
    }
    db.load();
    if (cmd == "add-pin") {
        int n = 0;
        std::string pin;
        if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--pin") == 0)) return Usage();
        if (!ParseCount(argv[3], 1, 100000, &n)) return Usage();
        if (argc == 6) {
            pin = argv[5];
            if (pin.empty() || pin.size() > 12 || pin.find_first_not_of("0123456789") != std::string::npos) {
                std::cerr << "playerdb: a PIN is 1 to 12 digits\n";
                return 2;
            }
        }
        return AddPin(db, n, pin);
    }
    if (cmd == "add-guest") {
        int course = 0, n = 0;
        if (argc != 5 || !ParseCount(argv[3], 1, 4, &course) || !ParseCount(argv[4], 1, 100000, &n))
            return Usage();
        return AddGuest(db, course, n);
    }
    if (argc == 3 && cmd == "prune") {
        db.removeOldPinPlayerData();
        db.removeOldNonPinPlayerData();
        return 0;
    }
    if (argc == 3 && cmd == "clean") {
        db.removeUnuseData();
        return 0;
    }
    if (argc == 3 && cmd == "clear") {
        db.clear();
        return 0;
    }
    if (cmd == "choose") return Choose(db, argc, argv);
    if (argc == 4 && cmd == "dump") {
        if (!db.dump(argv[3])) {
            std::cerr << "playerdb: cannot write " << argv[3] << "\n";
            return 1;
        }
        return 0;
    }
    return Usage();
}
