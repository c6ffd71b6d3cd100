// The link clock sync and the new-PIN checks against the other cabinets'
// published records, which the test sets, with the test's system clock.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/DateTime.h"
#include "common/Locale.h"
#include "game/Game.h"
#include "game/GameLink.h"
#include "game/ghost/GhostManager.h"
#include "ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"
#include "testmode/TestMode.h"

namespace {

// One cabinet's published record. The PINs start as -1 in every digit, the same value
// ClearNewPinCode leaves, so an unset record can't match a real PIN of digits 0 to 9.
struct stCabinet {
    bool found = false;
    int joinState = 33;
    int date[6] = {};
    int newPinNum = 0;
    char newPin[12];
    char joinPin[12];
    stCabinet() {
        std::memset(newPin, -1, sizeof newPin);
        std::memset(joinPin, -1, sizeof joinPin);
    }
};

// The other cabinets as the link reports them.
class clFakeLink : public clGameLink {
public:
    // Must agree with the game's m_pcbId, except in the case that tests a cabinet without a link
    // number.
    int own = 1;
    stCabinet cab[4];
    int published = 0;  // setJoinDate calls
    int announcedNum = -1;
    char announced[12] = {};
    struct stAnswer {
        int id, counter, result;
    };
    std::vector<stAnswer> answers;

    int getFoundCount() const override {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += isFound(i);
        return n;
    }
    // The own cabinet counts as found without its flag set, so the found count is 1 when no other
    // cabinet is there. An id out of range is not found.
    bool isFound(int id) const override { return id == own || (id >= 0 && id < 4 && cab[id].found); }
    bool CheckFound(int id) const override { return isFound(id); }
    int getJoinState(int id) const override { return cab[id].joinState; }
    bool getJoinDate(int id, int* y, int* mo, int* d, int* h, int* mi, int* s) const override {
        // The own cabinet has no date to take: false, with the outputs left untouched.
        if (id == own) return false;
        int* out[6] = {y, mo, d, h, mi, s};
        for (int k = 0; k < 6; ++k) *out[k] = cab[id].date[k];
        return true;
    }
    void setJoinDate(const clDateTime&) override { ++published; }
    void setNewPinCode(int counter, const char* code12) override {
        announcedNum = counter;
        std::memcpy(announced, code12, 12);
    }
    int getNewPinCodeNum(int id) const override { return cab[id].newPinNum; }
    bool getNewPinCode(int id, char* out12) const override {
        std::memcpy(out12, cab[id].newPin, 12);
        return id != own;
    }
    void setCheckNewPinCode(int id, int counter, int result) override {
        answers.push_back({id, counter, result});
    }
    void getJoinPinCode(int id, char* out12) const override { std::memcpy(out12, cab[id].joinPin, 12); }
    int getJoinRank(int) const override { return 0; }
};

// Plain fields with no checks, so a test can publish what no calendar has, such as month 13 or 31
// February.
struct stDate {
    int y, mo, d, h, mi, s;
};

// Dates are compared as text to the whole second, so the fraction that passes between setting the
// clock and reading it seldom matters, and a failure prints a readable date.
std::string Text(const clDateTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.getYear(), t.getMonth(), t.getDay(),
                  int(t.getHour()), int(t.getMinute()), int(t.getSecond()));
    return buf;
}
std::string Text(const stDate& d) { return Text(clDateTime(d.y, d.mo, d.d, d.h, d.mi, d.s, 0, 0)); }

// The link and the game hold PIN digits as values 0 to 9, so the character '7' is stored as 7.
void PinDigits(char* out, const char* digits) {
    for (int i = 0; i < 12; ++i) out[i] = char(digits[i] - '0');
}

}  // namespace

// Cabinet 1 on scene 3, with the fake link in place of the real one. The link is installed by
// address and taken out in the destructor body, before the members go. They are destroyed in
// reverse order, the game first and the link last, so keep the link declared ahead of the game.
class GameLinkSyncTest : public nsGhostTest::clSaveTreeTest {
protected:
    GameLinkSyncTest() {
        clGameLink::install(&link);
        game->m_pcbId = 1;
        game->m_scene = enGameScene(3);
    }
    ~GameLinkSyncTest() override { clGameLink::install(nullptr); }

    // Cabinet 0 found, on a sync scene, publishing `d`.
    void Publish(const stDate& d, int id = 0) {
        link.cab[id].found = true;
        const int v[6] = {d.y, d.mo, d.d, d.h, d.mi, d.s};
        std::memcpy(link.cab[id].date, v, sizeof v);
    }
    // The game clock, whatever an earlier adoption left in the offsets.
    void SetGameClock(const stDate& d) {
        locale.setDateTime(clDateTime(d.y, d.mo, d.d, d.h, d.mi, d.s, 0, 0), 0);
    }
    // Switches between scenes 3 and 4, both of which take the date, so each call is a change of
    // screen without leaving the sync screens.
    void ChangeScene() { game->m_scene = enGameScene(game->m_scene == 3 ? 4 : 3); }

    clFakeLink link;
    clLocale locale;
    std::unique_ptr<clTestMode> store{new clTestMode};
    std::unique_ptr<clGhostManager> db{new clGhostManager};
    std::unique_ptr<clGame> game{new clGame};
};

TEST_F(GameLinkSyncTest, TakesTheLowestFoundCabinetsDateOncePerChangeOfScreen) {
    game->m_mergeIdleScreen = true;
    Publish({2026, 6, 1, 14, 30, 5});
    Publish({2026, 6, 1, 9, 0, 0}, 2);
    game->UpdateClockSync();
    EXPECT_EQ(Text(clDateTime()), "2026-06-01 14:30:05");
    EXPECT_EQ(link.published, 1);
    // 4 is one past the highest cabinet number, the value the search for the lowest cabinet is
    // reset to once a date has been dealt with.
    EXPECT_EQ(game->m_syncPcbMin, 4);

    // The same screen: a new date waits for the next change of screen.
    Publish({2026, 6, 1, 16, 0, 0});
    game->UpdateClockSync();
    EXPECT_EQ(Text(clDateTime()), "2026-06-01 14:30:05");
    ChangeScene();
    game->UpdateClockSync();
    EXPECT_EQ(Text(clDateTime()), "2026-06-01 16:00:00");

    // Read on a screen without intake, applied once an idle screen comes.
    game->m_mergeIdleScreen = false;
    // The date is read at the change of screen and kept while m_mergeIdleScreen is false. The
    // later update applies it with no further change of screen, so reading and applying are
    // separate steps.
    Publish({2026, 6, 1, 18, 0, 0});
    ChangeScene();
    game->UpdateClockSync();
    EXPECT_EQ(Text(clDateTime()), "2026-06-01 16:00:00");
    game->m_mergeIdleScreen = true;
    game->UpdateClockSync();
    EXPECT_EQ(Text(clDateTime()), "2026-06-01 18:00:00");
}

TEST_F(GameLinkSyncTest, NoDateIsTakenWhenTheRulesSayNot) {
    // Each row breaks one condition of the intake. An own number of -1 is a cabinet without a link
    // number, and a peer of -1 publishes nothing.
    const struct {
        const char* what;
        int own, scene, peer, year;
    } cases[] = {
        {"not a sync screen", 1, 15, 0, 2026},
        {"race screen 31", 1, 31, 0, 2026},
        {"only this cabinet found", 1, 3, -1, 2026},
        {"this cabinet is the lowest found", 0, 3, 1, 2026},
        {"a zero year", 1, 3, 0, 0},
        {"no link number", -1, 3, 0, 2026},
    };
    for (const auto& c : cases) {
        SetGameClock({2026, 6, 1, 12, 0, 0});
        // Assigning over the member clears the records of the previous row and keeps the address
        // that was installed.
        link = clFakeLink();
        link.own = c.own < 0 ? 1 : c.own;
        game->m_pcbId = c.own;
        game->m_mergeIdleScreen = true;
        if (c.peer >= 0) {
            Publish({c.year, 6, 1, 15, 0, 0}, c.peer);
        }
        game->m_scene = enGameScene(c.scene);
        // Several updates, because a date may be read in one and applied in a later one. For scene
        // 3 the first pass also moves on to scene 4, which gives a change of screen as well.
        for (int i = 0; i < 3; ++i) {
            game->UpdateClockSync();
            game->m_scene = enGameScene(c.scene == 3 ? 4 : c.scene);
        }
        EXPECT_EQ(Text(clDateTime()), "2026-06-01 12:00:00") << c.what;
    }
}

// The stored values make one date: near month ends nothing lands days off,
// and a day past the month's length is cut to its last day.
TEST_F(GameLinkSyncTest, MonthEndsLandExactly) {
    // The published fields replace the local ones together. In the last row month 13, minute 61
    // and second -1 fall back to 7, 20 and 30 while hour 11 is taken, giving 11:20:30 on 15 July.
    const struct {
        stDate local, sent, expected;
    } cases[] = {
        {{2027, 1, 31, 12, 0, 0}, {2027, 2, 1, 6, 0, 0}, {2027, 2, 1, 6, 0, 0}},
        {{2027, 4, 30, 20, 0, 0}, {2027, 5, 1, 8, 15, 0}, {2027, 5, 1, 8, 15, 0}},
        {{2027, 3, 1, 2, 0, 0}, {2027, 2, 28, 23, 0, 0}, {2027, 2, 28, 23, 0, 0}},
        {{2027, 2, 28, 12, 0, 0}, {2027, 2, 31, 6, 0, 0}, {2027, 2, 28, 6, 0, 0}},
        {{2028, 2, 29, 12, 0, 0}, {2028, 2, 30, 6, 0, 0}, {2028, 2, 29, 6, 0, 0}},
        {{2027, 12, 31, 23, 0, 0}, {2028, 1, 1, 1, 2, 3}, {2028, 1, 1, 1, 2, 3}},
        // Units out of range are the local ones.
        {{2027, 7, 15, 10, 20, 30}, {2027, 13, 15, 11, 61, -1}, {2027, 7, 15, 11, 20, 30}},
    };
    game->m_mergeIdleScreen = true;
    for (const auto& c : cases) {
        SetGameClock(c.local);
        Publish(c.sent);
        // Without a change of screen the date of the next row would not be read.
        ChangeScene();
        game->UpdateClockSync();
        EXPECT_EQ(Text(clDateTime()), Text(c.expected))
            << Text(c.local) << " taking " << c.sent.mo << "/" << c.sent.d;
    }
}

TEST_F(GameLinkSyncTest, ADateMoreThanADayAwayIsNotTaken) {
    const struct {
        stDate sent;
        bool taken;
    } cases[] = {
        {{2026, 6, 2, 12, 0, 0}, true},     {{2026, 5, 31, 12, 0, 0}, true}, {{2026, 6, 2, 12, 0, 1}, false},
        {{2026, 5, 31, 11, 59, 59}, false}, {{2099, 6, 1, 12, 0, 0}, false},
    };
    game->m_mergeIdleScreen = true;
    for (const auto& c : cases) {
        // 11:58:20 plus the 100 s below is 12:00:00 on 1 June. The limit is then exact: 12:00:00
        // on 2 June is 24 hours away and taken, 12:00:01 is not, and the same holds backwards on
        // 31 May.
        SetGameClock({2026, 6, 1, 11, 58, 20});
        // Power-on time is counted from this mark. Clearing both counters makes the 100 s the
        // whole amount that an adoption can add to the base.
        store->m_powerOnMark = clDateTime();
        store->m_powerOnBase = store->m_powerOnSeconds = 0;
        nsGhostTest::AdvanceClock(100);
        const clDateTime before;
        Publish(c.sent);
        ChangeScene();
        testing::internal::CaptureStderr();
        game->UpdateClockSync();
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.taken) {
            EXPECT_EQ(Text(clDateTime()), Text(c.sent));
            // Counted up to the change under the old clock, then from the new date.
            EXPECT_EQ(store->m_powerOnBase, 100u) << Text(c.sent);
            EXPECT_EQ(Text(store->m_powerOnMark), Text(c.sent));
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_EQ(Text(clDateTime()), Text(before)) << Text(c.sent);
        // A refused date leaves the power-on counters alone, since the clock did not change and
        // the old mark still holds.
        EXPECT_EQ(store->m_powerOnBase, 0u) << Text(c.sent);
        EXPECT_EQ(store->m_powerOnSeconds, 0u) << Text(c.sent);
        // One line of log for a refusal, and it names the refused date: the first ten characters
        // of the text are year, month and day.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(Text(c.sent).substr(0, 10)), std::string::npos) << err;
        EXPECT_NE(err.find("cabinet 1"), std::string::npos) << err;
        EXPECT_EQ(game->m_syncPcbMin, 4);
        // Reset as after an adoption: nothing more until the screen changes.
        Publish({2026, 6, 1, 13, 0, 0});
        game->UpdateClockSync();
        EXPECT_EQ(Text(clDateTime()), Text(before)) << Text(c.sent);
    }
}

TEST_F(GameLinkSyncTest, NewPinCounterRunsFrom1To98) {
    char pin[12];
    PinDigits(pin, "123456789012");
    // After 98 announcements the counter goes back to 1 and skips 0, because a published 0 means
    // that nothing is announced.
    for (int i = 1; i <= 98; ++i) game->SetNewPinCode(pin);
    EXPECT_EQ(game->m_newPinCounter, 98);
    EXPECT_EQ(link.announcedNum, 98);
    game->SetNewPinCode(pin);
    EXPECT_EQ(game->m_newPinCounter, 1);
    EXPECT_EQ(link.announcedNum, 1);
    EXPECT_EQ(std::memcmp(link.announced, pin, 12), 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(int(game->m_newPin[i]), pin[i]);
    game->ClearNewPinCode();
    for (const auto& d : game->m_newPin) EXPECT_EQ(int(d), -1);
}

TEST_F(GameLinkSyncTest, AnnouncedPinsAreAnsweredOnceEach) {
    stGhostPinPlayerData stored = nsPlayerDbTree::MakePin(5, 1, clDateTime(), 555566667777LL);
    ASSERT_TRUE(db->addPinPlayerData(stored));
    char mine[12];
    PinDigits(mine, "111122223333");
    // This PIN is not added to the database; being the one announced here is enough for the first
    // row to answer 1.
    game->SetNewPinCode(mine);
    const struct {
        const char* what;
        const char* pin;
        int taken;
    } cases[] = {
        {"the PIN this cabinet registers now", "111122223333", 1},
        {"a stored PIN", "555566667777", 1},
        {"a free PIN", "999988887777", 0},
    };
    int counter = 0;
    for (const auto& c : cases) {
        link.answers.clear();
        link.cab[0].found = true;
        // A new number marks a new announcement. With the old number kept, the second and third
        // rows would count as repeats and get no answer.
        link.cab[0].newPinNum = ++counter;
        PinDigits(link.cab[0].newPin, c.pin);
        game->UpdateNewPinCode();
        game->UpdateNewPinCode();  // repeated announcement: answered once
        ASSERT_EQ(link.answers.size(), 1u) << c.what;
        EXPECT_EQ(link.answers[0].id, 0);
        EXPECT_EQ(link.answers[0].counter, counter);
        EXPECT_EQ(link.answers[0].result, c.taken) << c.what;
    }
    // Nothing announced (0), a cabinet not found, and this cabinet itself.
    link.answers.clear();
    // Cabinet 2 has a number but is not found, and cabinet 1 is found but is the own one, so
    // neither gets an answer.
    link.cab[0].newPinNum = 0;
    link.cab[2].newPinNum = 9;
    link.cab[1].newPinNum = 9;
    game->UpdateNewPinCode();
    EXPECT_TRUE(link.answers.empty());
}

TEST_F(GameLinkSyncTest, PinInUseOnAnotherCabinet) {
    char pin[12];
    PinDigits(pin, "424242424242");
    // All join PINs are still -1, so nothing matches.
    EXPECT_FALSE(game->CheckPinCodeUse(pin));
    std::memcpy(link.cab[1].joinPin, pin, 12);  // this cabinet's own entry
    EXPECT_FALSE(game->CheckPinCodeUse(pin));
    std::memcpy(link.cab[3].joinPin, pin, 12);  // a cabinet not found
    EXPECT_FALSE(game->CheckPinCodeUse(pin));
    // The record is the same as before; the found flag alone turns the result to true. A null PIN
    // is answered with false.
    link.cab[3].found = true;
    EXPECT_TRUE(game->CheckPinCodeUse(pin));
    EXPECT_FALSE(game->CheckPinCodeUse(nullptr));
}
