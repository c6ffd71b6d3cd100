// The player-database screens on a generated database in both save folders,
// driven through the frame loop.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <set>
#include <string>

#include "debug/DebugGhost.h"
#include "debug/DebugScreenTestSupport.h"
#include "game/Game.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostHostileCases.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"
#include "system/ProgramEntry.h"

namespace {

using namespace nsDebugTest;
namespace fs = boost::filesystem;

constexpr int U = BUTTON_UP, D = BUTTON_DOWN, L = BUTTON_LEFT, R = BUTTON_RIGHT, OK = BUTTON_DECIDE,
              BACK = BUTTON_BACK;

class DebugGhostTest : public DebugScreenFixture {
protected:
    void SetUp() override {
        DebugScreenFixture::SetUp();
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        nsGhostTest::SetClock(2026, 6, 1, 12, 0, 0);
        m_game.m_pcbId = 2;
    }
    void TearDown() override {
        clLocale::setSystemClock(nullptr);
        DebugScreenFixture::TearDown();
    }
    void LoadSmallTree() {
        m_tree = nsPlayerDbTree::WriteSmallTree(clDateTime());
        m_db.load();
    }
    // Every file under ghost/ of one save folder, save-relative.
    std::set<std::string> Files(int copy) const {
        std::set<std::string> out;
        const fs::path root = fs::path(m_dir.path()) / (copy ? "save1" : "save0");
        for (fs::recursive_directory_iterator it(root / "ghost"), end; it != end; ++it)
            if (fs::is_regular_file(it->path())) out.insert(it->path().lexically_relative(root).string());
        return out;
    }
    bool Exists(const std::string& rel, int copy) const {
        return fs::exists(fs::path(m_dir.path()) / (copy ? "save1" : "save0") / rel);
    }

    clGame m_game;
    clGhostManager m_db;
    nsPlayerDbTree::stSmallTree m_tree;
};

// A PIN typed digit by digit, CREATE, and the same PIN again: one record, in
// both folders, named by the count of PIN records and this cabinet.
TEST_F(DebugGhostTest, CreateWritesOneRecordPerNewPin) {
    LoadSmallTree();
    ASSERT_EQ(m_db.getPinPlayerSize(), 3u);
    std::string pinShown;
    // PIN: up, up (1), right, up (0), decide; then CREATE twice; then EXIT.
    Script(Presses({OK, U, U, R, U, OK, D, D, OK, OK, D, OK}), [&](int) {
        if (auto* s = FindFiber<clDebugGhostCreate>()) pinShown = nsDebugGhost::PinText(s->Pin());
    });
    EXPECT_EQ(SeqDebugFMerowGhostCreatePinPlayer(0), 0);
    EXPECT_FALSE(m_timed_out);
    EXPECT_EQ(pinShown, "10**********");
    EXPECT_EQ(m_db.getPinPlayerSize(), 4u);
    EXPECT_TRUE(m_db.has(nsPlayerDbTree::PinFromDigits("10")));
    for (int copy : {0, 1}) EXPECT_TRUE(Exists("ghost/player/pinplayer/PPL-2-000003.gst", copy)) << copy;
}

// The next id number already stored (this cabinet 0 holds PPL-0-000003):
// nothing is written.
TEST_F(DebugGhostTest, CreateWithAnIdAlreadyStoredWritesNothing) {
    m_game.m_pcbId = 0;
    LoadSmallTree();
    const std::set<std::string> before = Files(0);
    Script(Presses({OK, U, OK, D, D, OK, D, OK}));
    EXPECT_EQ(SeqDebugFMerowGhostCreatePinPlayer(0), 0);
    EXPECT_EQ(m_db.getPinPlayerSize(), 3u);
    EXPECT_EQ(Files(0), before);
}

// A save that fails adds nothing to the store.
TEST_F(DebugGhostTest, FailedSaveAddsNothing) {
    LoadSmallTree();
    for (const char* save : {"save0", "save1"}) {
        const fs::path dir = fs::path(m_dir.path()) / save / "ghost/player/pinplayer";
        fs::remove_all(dir);
        nsTest::WriteFile(dir.string(), "not a folder");
    }
    Script(Presses({OK, U, OK, D, D, OK, D, OK}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(SeqDebugFMerowGhostCreatePinPlayer(0), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_db.getPinPlayerSize(), 3u);
    EXPECT_NE(err.find("not added"), std::string::npos) << err;
}

// The create screen's cursors: digits within -1..9 and 0..11, parts within
// their ranges, the menu moved before decide.
TEST_F(DebugGhostTest, CreateCursorsStayInTheirRanges) {
    int digitMax = -2, firstDigit = 5, wheel = 0, partsCursor = -2, car = 0;
    // PIN: down on unset (stays), left (stays on 0), 12 rights (stop at 11),
    // back. PARTS: up to WHEEL, 13 rights (stop at 13), back. Then down and
    // decide together on CREATE's row: EXIT.
    std::vector<int> steps = Presses({OK, D, L});
    for (int i = 0; i < 12; ++i) steps.insert(steps.end(), {R, 0});
    for (int s : Presses({BACK, D, OK, U})) steps.push_back(s);
    for (int i = 0; i < 13; ++i) steps.insert(steps.end(), {R, 0});
    for (int s : Presses({BACK, D, D | OK})) steps.push_back(s);
    Script(steps, [&](int) {
        auto* s = FindFiber<clDebugGhostCreate>();
        if (!s) return;
        digitMax = std::max(digitMax, s->DigitCursor());
        firstDigit = int(s->Pin()[0]);
        wheel = s->Part(7);
        if (s->PartsCursor() >= 0) partsCursor = s->PartsCursor();
        car = s->Part(0);
    });
    EXPECT_EQ(SeqDebugFMerowGhostCreatePinPlayer(0), 0);
    EXPECT_FALSE(m_timed_out);
    EXPECT_EQ(digitMax, 11);
    EXPECT_EQ(firstDigit, -1);
    EXPECT_EQ(partsCursor, 7);
    EXPECT_EQ(wheel, 13);
    EXPECT_EQ(car, 1);
    EXPECT_EQ(m_db.getPinPlayerSize(), 0u);
}

// The PIN list stops on its last row; the record view's car page stays
// within 1..8; unset digits read "*".
TEST_F(DebugGhostTest, PinSearchListsCodesAndPagesCars) {
    LoadSmallTree();
    int cursorMax = -1, pageMin = 99, pageMax = 0;
    bool found = false;
    std::set<std::string> rows;
    std::vector<int> steps = Presses({D, D, D, D, OK, L});
    for (int i = 0; i < 9; ++i) steps.insert(steps.end(), {R, 0});
    for (int s : Presses({BACK, BACK})) steps.push_back(s);
    Script(steps, [&](int) {
        auto* s = FindFiber<clDebugGhostSearchPinPlayer>();
        if (!s) return;
        cursorMax = std::max(cursorMax, s->Cursor());
        pageMin = std::min(pageMin, s->CarPage());
        pageMax = std::max(pageMax, s->CarPage());
        found = found || s->Found();
        for (const auto& t : Texts())
            if (t.x == 200) rows.insert(t.text);
        ClearTexts();
    });
    EXPECT_EQ(SeqDebugFMerowGhostSearchPinPlayer(0), 0);
    EXPECT_FALSE(m_timed_out);
    EXPECT_EQ(cursorMax, 2);
    EXPECT_TRUE(found);
    EXPECT_EQ(pageMin, 1);
    EXPECT_EQ(pageMax, 8);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.count("123456******\n"), 1u);
}

// A store of 15 PIN records lists ten.
TEST_F(DebugGhostTest, PinSearchListsAtMostTen) {
    for (int i = 0; i < 15; ++i)
        nsPlayerDbTree::WritePin(
            nsPlayerDbTree::MakePin(i + 1, 0, nsGhostTest::Ago(100 + i), 555000000000LL + i));
    m_db.load();
    ASSERT_EQ(m_db.getPinPlayerSize(), 15u);
    int shown = 0, cursorMax = 0;
    std::vector<int> steps;
    for (int i = 0; i < 14; ++i) steps.insert(steps.end(), {D, 0});
    steps.insert(steps.end(), {BACK, 0});
    Script(steps, [&](int) {
        if (auto* s = FindFiber<clDebugGhostSearchPinPlayer>()) {
            shown = s->ShownCount();
            cursorMax = std::max(cursorMax, s->Cursor());
        }
    });
    EXPECT_EQ(SeqDebugFMerowGhostSearchPinPlayer(0), 0);
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(cursorMax, 9);
}

// A course's guests oldest first; an empty course shows the mark on the
// first row and no rows.
TEST_F(DebugGhostTest, NonPinSearchListsACourseOldestFirst) {
    LoadSmallTree();
    std::vector<std::string> listed;
    int count = -1;
    Script(Presses({OK, D, BACK, BACK}), [&](int) {
        auto* s = FindFiber<clDebugGhostSearchNonPinPlayer>();
        if (s && s->EntryCursor() >= 0 && listed.empty()) {
            count = s->EntryCount();
            for (const auto& t : Texts())
                if (t.x == 410) listed.push_back(t.text);
        }
        ClearTexts();
    });
    EXPECT_EQ(SeqDebugFMerowGhostSearchNonPinPlayer(0), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(listed, (std::vector<std::string>{"NPL-1-000012", "NPL-1-000011", "NPL-1-000010"}));

    m_db.clear();
    std::string mark;
    count = -1;
    Script(Presses({OK, BACK, BACK}), [&](int) {
        auto* s = FindFiber<clDebugGhostSearchNonPinPlayer>();
        if (s && s->EntryCursor() == 0) {
            count = s->EntryCount();
            mark = TextAt(380, 100);
        }
        ClearTexts();
    });
    EXPECT_EQ(SeqDebugFMerowGhostSearchNonPinPlayer(0), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(mark, ">");
}

// Last plays younger than six hours by the game clock; older ones read as
// the empty id.
TEST_F(DebugGhostTest, LastSearchShowsRecentPlaysOnly) {
    LoadSmallTree();
    auto shown = [&] {
        std::vector<std::string> out;
        Script(Presses({0, OK}), [&](int) {
            if (FindFiber<clDebugGhostSearchLast>() && out.empty() && !TextAt(230, 100).empty()) {
                for (int i = 0; i < 4; ++i) out.push_back(TextAt(230, 100 + 18 * i));
            }
            ClearTexts();
        });
        EXPECT_EQ(SeqDebugFMerowGhostSearchLast(0), 0);
        return out;
    };
    const std::vector<std::string> fresh = shown();
    ASSERT_EQ(fresh.size(), 4u);
    EXPECT_EQ(fresh[0], m_tree.nonPins[0][0].getFileName());
    nsGhostTest::AdvanceClock(6 * 3600 + 60);
    EXPECT_EQ(shown(), std::vector<std::string>(4, "INVALID-0-000000"));
}

// The built-in players of a course and skill, with the run name at level 0.
TEST_F(DebugGhostTest, DefaultSearchListsBuiltInPlayers) {
    int skill = 0;
    for (int s = 1; s <= 8 && !skill; ++s)
        if (!m_db.getDefaultPlayerDataList(GAME_COURSE_CHICAGO, s, 10).empty()) skill = s;
    ASSERT_NE(skill, 0);
    std::vector<int> steps = Presses({OK, L, R});  // 1 -> 8 -> 1
    for (int i = 1; i < skill; ++i) steps.insert(steps.end(), {R, 0});
    for (int s : Presses({OK, 0, BACK, BACK, BACK})) steps.push_back(s);
    std::string run;
    int minSkill = 99, maxSkill = 0;
    Script(steps, [&](int) {
        auto* s = FindFiber<clDebugGhostSearchDefault>();
        if (!s) return;
        if (s->Skill() > 0) {
            minSkill = std::min(minSkill, s->Skill());
            maxSkill = std::max(maxSkill, s->Skill());
        }
        if (s->EntryCursor() == 0 && run.empty()) run = TextAt(610, 370);
        ClearTexts();
    });
    EXPECT_EQ(SeqDebugFMerowGhostSearchDefault(0), 0);
    EXPECT_FALSE(m_timed_out);
    EXPECT_EQ(maxSkill, std::max(8, skill));
    EXPECT_EQ(minSkill, 1);
    ASSERT_GE(run.size(), 8u) << run;
    EXPECT_EQ(run.substr(run.size() - 8), "_Lv0.bin");
    EXPECT_EQ(run.find("data/ghost/default_trail/Chicago/"), 0u) << run;
}

// DELETE_UNUSE removes the orphan runs and photos of both folders and keeps
// every other file; DELETE then empties the store, and again deletes nothing.
TEST_F(DebugGhostTest, DeletionsRemoveWhatTheySay) {
    LoadSmallTree();
    std::set<std::string> before[2] = {Files(0), Files(1)};
    for (const std::string& o : m_tree.orphans) ASSERT_TRUE(before[0].count(o) && before[1].count(o)) << o;
    Script(Presses({OK, D, OK}));
    EXPECT_EQ(SeqDebugFMerowGhostDeleteUnuse(0), 0);
    for (int copy : {0, 1}) {
        std::set<std::string> expect = before[copy];
        for (const std::string& o : m_tree.orphans) expect.erase(o);
        EXPECT_EQ(Files(copy), expect) << copy;
    }
    EXPECT_EQ(m_db.getPinPlayerSize(), 3u);

    Script(Presses({OK, OK, D, OK}));
    EXPECT_EQ(SeqDebugFMerowGhostDelete(0), 0);
    EXPECT_EQ(m_db.getPinPlayerSize(), 0u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_db.getNonPinPlayerSize(i), 0u);
    for (int copy : {0, 1})
        for (const std::string& f : Files(copy))
            EXPECT_EQ(f.find("ghost/player/pinplayer/"), std::string::npos) << f;
}

// The deletion screens: no wrap, and down with decide from the first row ends
// the screen without deleting.
TEST_F(DebugGhostTest, DeletionScreensCursorAndExit) {
    LoadSmallTree();
    for (int (*entry)(int) : {&SeqDebugFMerowGhostDelete, &SeqDebugFMerowGhostDeleteUnuse}) {
        const std::set<std::string> before = Files(0);
        int cursorMin = 9, cursorMax = -1;
        Script(Presses({U, D, D, U, D | OK}), [&](int) {
            int c = -1;
            if (auto* a = FindFiber<clDebugGhostDelete>()) c = a->Cursor();
            if (auto* b = FindFiber<clDebugGhostDeleteUnuse>()) c = b->Cursor();
            if (c < 0) return;
            cursorMin = std::min(cursorMin, c);
            cursorMax = std::max(cursorMax, c);
        });
        EXPECT_EQ(entry(0), 0);
        EXPECT_FALSE(m_timed_out);
        EXPECT_EQ(cursorMin, 0);
        EXPECT_EQ(cursorMax, 1);
        EXPECT_EQ(Files(0), before);
    }
}

// Damaged and hostile records beside a good one through every search screen:
// each screen lists, pages and ends as usual (the sanitizer build checks that
// nothing is read outside a record).
TEST_F(DebugGhostTest, SearchScreensSurviveDamagedRecords) {
    for (const nsGhostHostile::stHostile& h : nsGhostHostile::Cases()) {
        SCOPED_TRACE(h.name);
        m_db.clear();
        nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(1, 0, nsGhostTest::Ago(100), 123));
        std::string pin = nsGhostHostile::Bytes(nsPlayerDbTree::MakePin(2, 0, nsGhostTest::Ago(50), 456));
        std::string guest = nsGhostHostile::Bytes(nsPlayerDbTree::MakeNonPin(3, 0, nsGhostTest::Ago(50)));
        h.damage(pin, guest);
        nsPlayerDbTree::WriteRaw("ghost/player/pinplayer/PPL-0-000002.gst", pin);
        nsPlayerDbTree::WriteRaw("ghost/player/nonpinplayer/NPL-0-000003_London.gst", guest);
        nsPlayerDbTree::WriteRaw("ghost/player/last/LST-0-000000_London.gst",
                                 pin.substr(0, std::min<size_t>(pin.size(), 40)));
        m_db.load();
        ASSERT_GE(m_db.getPinPlayerSize(), 1u);

        // PIN search: both rows shown, each with every car page.
        std::vector<int> steps;
        for (int row = 0; row < 2; ++row) {
            for (int s : Presses({OK})) steps.push_back(s);
            for (int i = 0; i < 9; ++i) steps.insert(steps.end(), {R, 0});
            for (int s : Presses({BACK, D})) steps.push_back(s);
        }
        for (int s : Presses({BACK})) steps.push_back(s);
        Script(steps);
        EXPECT_EQ(SeqDebugFMerowGhostSearchPinPlayer(0), 0);
        EXPECT_FALSE(m_timed_out);

        // Guest search: every course's list, walked down.
        steps.clear();
        for (int course = 0; course < 4; ++course)
            for (int s : Presses({OK, D, D, BACK, D})) steps.push_back(s);
        for (int s : Presses({BACK})) steps.push_back(s);
        Script(steps);
        EXPECT_EQ(SeqDebugFMerowGhostSearchNonPinPlayer(0), 0);
        EXPECT_FALSE(m_timed_out);

        Script(Presses({0, OK}));
        EXPECT_EQ(SeqDebugFMerowGhostSearchLast(0), 0);
        EXPECT_FALSE(m_timed_out);
    }
}

}  // namespace
