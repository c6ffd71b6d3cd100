#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "common/CSVObjectManager.h"
#include "common/PixcamImageResourceManager.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/check_profile/ProfileWindow.h"
#include "system/ProgramEntry.h"

namespace {

// Shown and Expect both use this value, so an undrawn part compares as equal to an expected blank
// one.
const int E = -1;  // a part showing the empty picture
// Parts of the photo clip in the order the test file draws them.
const std::vector<int> kPhotoParts = {401, 1084, 1085, 1087, 1088, 1233, 1268};
const long long kPin = 123456789012LL;

class ProfileWindowTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        std::string error;
        // Filling the placeholder with one byte value lets a test recognise a photo slot into
        // which no real photo was loaded.
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/other/pixcam_nodata.bin",
                                            std::string(static_cast<size_t>(PIXCAM_BUFFER_SIZE), '\x11'),
                                            error));
        clMenuWidgetTest::SetUp();
        Anime(129, 100, {81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91});
        Anime(130, 400, {1095, 1104, 1222, 1231, 1245, 1254});
        Anime(131, 100, kPhotoParts);
    }
    // The assertion leaves only this helper when it fails; the calling test runs on. To replace a
    // table within one test, call FreeAll on m_tables first, as the damaged-table test does.
    void Table(const std::string& text) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/csv/load_csv/seq_param.csv", text, error));
    }
    // What each part of a photo shows (by place), with the clip made visible.
    std::vector<int> Shown(clPhoto& p) {
        // The clip is moved to a stretch where the parts are visible, and the update applies it
        // before drawing. This changes the photo's animation, so read its own frame beforehand if
        // a test needs it.
        p.anime->setAnime(4, 70, 30, 1);
        p.anime->update();
        Drawn([&] { p.Draw(); });
        // Parts start out blank and are overwritten only by entries really drawn, so an empty tens
        // digit stays E instead of shifting the later parts down.
        std::vector<int> place(kPhotoParts.size(), E);
        for (int i = 0; i < m_sprites.getDrawCount(); ++i) {
            const auto& e = *m_sprites.getDrawEntry(i);
            // The parts stand 100 apart, and adding 0.5 rounds to the nearest place: x = 300 gives
            // 3.5, cut to place 3.
            const size_t at = size_t(e.corner[0][0] / 100.0f + 0.5f);
            if (at < place.size()) place[at] = e.image;
        }
        return place;
    }
    // Expected parts for a friend at a position: slot, month digits, day
    // digits, month name, frame picture.
    static std::vector<int> Expect(int position, int month, int day, int frame, int car, int colour) {
        return {2331 + position,
                month >= 10 ? 1083 + month / 10 : E,
                1083 + month % 10,
                day >= 10 ? 1083 + day / 10 : E,
                1083 + day % 10,
                1232 + month,
                clGame::GetCamFrameImageId(0, std::max(frame, 1), 0, car, colour)};
    }
    // Copies the photo buffer behind an image id. The check is an EXPECT because a fatal assertion
    // cannot be used in a function that returns a value.
    std::vector<unsigned char> Slot(int id) {
        std::vector<unsigned char> out(static_cast<size_t>(PIXCAM_BUFFER_SIZE));
        EXPECT_TRUE(images().getPixcamBuffer(id, out.data(), PIXCAM_BUFFER_SIZE));
        return out;
    }
    // Maps each regular file's path under the two save directories to its full contents, so
    // comparing two results shows a file added, removed or changed. The paths are relative, so the
    // current directory must be the one holding the saves.
    std::map<std::string, std::string> SaveTree() {
        std::map<std::string, std::string> files;
        for (const char* top : {"save0", "save1"}) {
            if (!boost::filesystem::exists(top)) continue;
            for (auto it = boost::filesystem::recursive_directory_iterator(top);
                 it != boost::filesystem::recursive_directory_iterator(); ++it) {
                if (!boost::filesystem::is_regular_file(it->path())) continue;
                std::ifstream in(it->path().string(), std::ios::binary);
                files[it->path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return files;
    }
    // Makes player 0 the local player and gives it the PIN, highest digit first. The number must
    // have twelve digits without a leading zero, because to_string would drop the zero and the
    // loop would read past the text.
    void OwnPin(clGame& game, long long digits) {
        const std::string text = std::to_string(digits);
        int8_t pin[12];
        for (int i = 0; i < 12; ++i) pin[i] = int8_t(text[size_t(i)] - '0');
        game.m_pcbId = 0;
        clGame::SetStGamePlayerPinCode(&game.m_player[0], pin);
    }

    clCSVObjectManager m_tables{8};
};

// Months stand in the key's row and days in the row below, paired by column: the fifth pair, 13
// and 5, becomes 12/5 and sorts second. The cell under the days is the friend count.
TEST_F(ProfileWindowTest, PreviewFromTheTableSortedNewestFirstAndClamped) {
    Table(
        "// profile preview\n"
        "x\n"
        "<<param_data>>\n"
        ",,Test Youser1,a,b,c,d,e,f,g,h,i\n"
        ",Profile Window Month,2,4,12,1,13,0,7,7,3,11\n"
        ",,30,31,24,1,5,0,9,10,5,25\n"
        ",,12.9\n"
        "<<end_param_data>>\n");
    clProfileWindow card;
    EXPECT_EQ(card.photoCount, 10);
    EXPECT_EQ(card.friendLevel, 0);  // 12.9 reads as 12
    // Months and days after clamping (13 to 12, 0 to 1, 31 April to 30,
    // 30 February to 29), newest first.
    const int want[10][2] = {{12, 24}, {12, 5}, {11, 25}, {7, 10}, {7, 9},
                             {4, 30},  {3, 5},  {2, 29},  {1, 1},  {1, 1}};
    // The table gives neither camera frame, car nor colour, so each preview photo is expected with
    // 1 for all three.
    for (int j = 0; j < 10; ++j) {
        ASSERT_TRUE(card.photos[j]);
        EXPECT_EQ(Shown(*card.photos[j]), Expect(j, want[j][0], want[j][1], 1, 1, 1)) << j;
    }
}

// In each of these tables the values cannot be reached through a complete section, so the ten
// photos must keep the date 1 January.
TEST_F(ProfileWindowTest, DamagedTablesKeepTheDefaults) {
    const char* tables[] = {
        "",
        ",Profile Window Month,5\n,,6\n",                                                 // no section
        "<<param_data>>\n,,Test Youser1\n,Profile Window Month,5,5\n",                    // no end marker
        "<<param_data>>\n,,Test Youser1\n<<end_param_data>>\n,Profile Window Month,5\n",  // key past the end
    };
    for (const char* text : tables) {
        // Tables loaded for the previous card are freed before the file is rewritten, so that the
        // next card is built from the new text.
        m_tables.FreeAll();
        Table(text);
        clProfileWindow card;
        for (int j = 0; j < 10; ++j) EXPECT_EQ(Shown(*card.photos[j]), Expect(j, 1, 1, 1, 1, 1)) << text;
    }
    // A key on the last line before the end marker: the cells beyond are missing.
    m_tables.FreeAll();
    // Months 9 and 8 are present, but the section ends before a day row or a count, so the days
    // stay 1 and the level stays 0.
    Table("<<param_data>>\n,,Test Youser1\n,Profile Window Month,9,8\n<<end_param_data>>\n");
    clProfileWindow card;
    EXPECT_EQ(Shown(*card.photos[0]), Expect(0, 9, 1, 1, 1, 1));
    EXPECT_EQ(Shown(*card.photos[1]), Expect(1, 8, 1, 1, 1, 1));
    EXPECT_EQ(card.friendLevel, 0);
}

// Covers the whole path of LoadPin: find the player by PIN, add up each friend's plays over the
// courses, drop friends without an active photo, sort by plays, cut to ten, load the photos and
// write the record back.
TEST_F(ProfileWindowTest, LoadPinMergesSortsAndShowsTheFirstTen) {
    clGhostManager db;
    clGame game;
    OwnPin(game, kPin);
    const clDateTime now;
    stGhostPinPlayerData player = nsPlayerDbTree::MakePin(1000, 0, now, kPin);
    struct stFriend {
        int number, month, day, car, colour, frame;
        bool active, photo;
    };
    // Friend 12 has its photo flag clear; friend 7 has no photo file.
    std::vector<stFriend> friends;
    // The fields are derived from i with different divisors, so a mix-up between friends shows in
    // the picture. Friend 3's day is 5, which also covers a day without a tens digit.
    for (int i = 1; i <= 12; ++i)
        friends.push_back(
            {i, i == 12 ? 12 : i, i == 3 ? 5 : 10 + i, (i % 8) + 1, (i % 5) + 1, i % 11, i != 12, i != 7});
    for (const stFriend& f : friends) {
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(f.number, 0, now, 100000000000LL + f.number);
        r.m_photo.m_active = f.active ? 1 : 0;
        r.m_photo.m_camera_frame = f.frame;
        r.m_history.m_car = int8_t(f.car);
        // Car numbers start at 1 and m_custom at 0, so the colour must go into the entry of the
        // friend's own car, one below its number.
        r.m_custom[f.car - 1].m_dress.set(f.colour, 1, 1, 1, 1, 1, 1);
        db.Save(r);
        // The photo file is separate from the active flag: friend 7 is active without a file, so
        // it must still get a position while its slot keeps the placeholder.
        if (f.photo) {
            ASSERT_TRUE(nsPlayerDbTree::WritePhoto(r.GetId(), 0));
        }
    }
    auto mate = [&](int course, int slot, int number, unsigned count, int month, int day) {
        stGhostMate& m = player.m_course_mate[course][slot];
        // No PIN is passed here, yet the id must match the friend's saved record, which was made
        // from the same number.
        m.m_id = nsPlayerDbTree::MakePin(number, 0, now).GetId();
        m.m_count = count;
        m.m_date.set(clDateTime(2026, month, day, 12, 0, 0, 0, 0));
    };
    const auto& F = friends;
    // Records a single meeting on the friend's own month and day, so the expected date can be read
    // straight from the friends list.
    auto own = [&](int n, unsigned count, int course, int slot) {
        mate(course, slot, n, count, F[size_t(n - 1)].month, F[size_t(n - 1)].day);
    };
    // Friend 1 is met on three courses: 5 + 7 + 2 plays, latest on 25 November.
    mate(3, 0, 1, 5, 3, 1);
    mate(0, 0, 1, 7, 11, 25);
    mate(1, 0, 1, 2, 1, 10);
    own(2, 13, 0, 1);
    own(3, 12, 0, 2);
    own(4, 11, 0, 3);
    own(5, 10, 0, 4);
    own(6, 9, 1, 1);
    own(7, 8, 1, 2);
    own(8, 6, 1, 3);
    own(9, 4, 2, 0);
    own(10, 3, 2, 1);
    own(11, 1, 2, 2);
    // With 20 plays friend 12 would lead the list; its cleared photo flag must keep it out
    // altogether.
    own(12, 20, 2, 3);
    // Twenty-five friends are registered though only twelve have saved records, so the friend
    // level must come from the registrations and not from the records found.
    for (int i = 0; i < 25; ++i) player.m_mate[i] = nsPlayerDbTree::MakePin(i + 1, 0, now).GetId();
    db.Save(player);
    ASSERT_TRUE(nsPlayerDbTree::WritePhoto(player.GetId(), 0));

    const std::vector<unsigned char> placeholder(static_cast<size_t>(PIXCAM_BUFFER_SIZE), 0x11);
    clProfileWindow card;
    card.LoadPin();
    EXPECT_EQ(card.photoCount, 10);
    EXPECT_EQ(card.friendLevel, 1);  // 25 registered friends
    // Positions by play count: friend 1 (14), 2, 3, 4, 5, 6, 7, 8, 9, 10; 11 is the eleventh.
    const int order[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int n = 0; n < 10; ++n) {
        const stFriend& f = F[size_t(order[n] - 1)];
        // Friend 1 takes the date of its newest meeting, 25 November; the others were met once, on
        // their own date.
        const int month = n == 0 ? 11 : f.month, day = n == 0 ? 25 : f.day;
        ASSERT_TRUE(card.photos[n]) << n;
        EXPECT_EQ(Shown(*card.photos[n]), Expect(n, month, day, f.frame, f.car, f.colour))
            << "position " << n;
        // The comparison holds in both directions: position 6, friend 7, must show the
        // placeholder, and the other nine must not.
        EXPECT_EQ(Slot(2331 + n) == placeholder, !f.photo) << "position " << n;
    }
    EXPECT_NE(Slot(2326), placeholder);  // the player's own photo
    // The stored record was refreshed and written back.
    stGhostPinPlayerData stored;
    ASSERT_TRUE(db.searchById(player.GetId(), stored));
    EXPECT_EQ(stored.GetMateSum(true), 25);
}

TEST_F(ProfileWindowTest, MissingRecordWritesNothingAndShowsNoFriend) {
    clGhostManager db;
    clGame game;
    OwnPin(game, 999999999999LL);
    const clDateTime now;
    // A record and a photo exist, but under another PIN, so the lookup has something to confuse
    // with the missing player.
    stGhostPinPlayerData other = nsPlayerDbTree::MakePin(5, 0, now, kPin);
    db.Save(other);
    ASSERT_TRUE(nsPlayerDbTree::WritePhoto(other.GetId(), 0));
    clProfileWindow card;
    // The snapshot is taken after the card is built, so a difference can only come from LoadPin.
    const auto before = SaveTree();
    ASSERT_FALSE(before.empty());
    card.LoadPin();
    EXPECT_EQ(SaveTree(), before);
    // A default id in the database would mean that an empty record had been saved for the unknown
    // PIN.
    EXPECT_FALSE(db.has(clGhostId()));
    EXPECT_EQ(card.photoCount, 0);
    EXPECT_EQ(card.friendLevel, 0);
    for (const auto& p : card.photos) EXPECT_FALSE(p);
    const std::vector<unsigned char> placeholder(static_cast<size_t>(PIXCAM_BUFFER_SIZE), 0x11);
    EXPECT_EQ(Slot(2326), placeholder);
    // Every dot of the card shows the empty picture; the friend count still draws.
    for (int i = 0; i < 40; ++i) card.Update();
    const auto shown = Drawn([&] { card.Draw(); });
    for (int dot = 81; dot <= 90; ++dot) EXPECT_EQ(std::count(shown.begin(), shown.end(), dot), 0) << dot;
}

// Each of the grades 0 to 2 has its own pair of digit pictures, tens then ones, starting at 1095,
// 1222 and 1245. Only the pair of the current grade changes: 25 at grade 1 gives 1222 + 2 and 1222
// + 5. A count of -3 shows as 00.
TEST_F(ProfileWindowTest, FriendCountDigitsAndGrades) {
    const struct {
        int grade, count;
        std::vector<int> shown;  // of the six authored digit pictures, in order
    } cases[] = {
        {0, 7, {1095, 1102, 1222, 1231, 1245, 1254}},
        {1, 25, {1095, 1104, 1224, 1227, 1245, 1254}},
        {2, 63, {1095, 1104, 1222, 1231, 1251, 1248}},
        {4, 150, {1095, 1104, 1222, 1231, 1245, 1254}},  // grades 3 and 4 carry their own artwork
        {0, -3, {1095, 1095, 1222, 1231, 1245, 1254}},
    };
    for (const auto& c : cases) {
        clFriendCount count(c.grade, c.count);
        count.Change(c.grade);
        count.Update();
        EXPECT_EQ(Drawn([&] { count.Draw(); }), c.shown) << c.count;
    }
    // A second change before the first has ended: the loop is the second grade's.
    clFriendCount count(0, 0);
    count.Change(0);
    count.Update();
    // The second Change comes one update into the first grade's clip. After 15 more updates the
    // frame must lie in grade 3's loop, 220 to 291, so nothing of the first change may still be
    // pending.
    count.Change(3);
    for (int i = 0; i < 15; ++i) count.Update();
    EXPECT_GE(count.anime->getFrame(), 220);
    EXPECT_LT(count.anime->getFrame(), 292);
}

// Each damaged value must end at the nearest end of its range: car 100 as 8, frame 50 as 10,
// colour 15 as 8. The unreadable date falls back to 1 January.
TEST_F(ProfileWindowTest, DamagedFriendRecordStaysInsideTheCardsTables) {
    clGhostManager db;
    clGame game;
    OwnPin(game, kPin);
    const clDateTime now;
    stGhostPinPlayerData player = nsPlayerDbTree::MakePin(1000, 0, now, kPin);
    stGhostPinPlayerData mate = nsPlayerDbTree::MakePin(1, 0, now, 100000000001LL);
    mate.m_photo.m_active = 1;
    // Bytes as a damaged file could hold them: bounded fields unclamped.
    const int8_t car = 100;
    const int32_t frame = 50;
    // The raw copies put the values in without going through the fields' own assignment, which
    // would limit them.
    std::memcpy(static_cast<void*>(&mate.m_history.m_car), &car, sizeof car);
    std::memcpy(static_cast<void*>(&mate.m_photo.m_camera_frame), &frame, sizeof frame);
    // Entry 7 belongs to car 8, the car that 100 is limited to, so the colour is read from here.
    mate.m_custom[7].m_dress.set(15, 1, 1, 1, 1, 1, 1);  // colour 15
    db.Save(mate);
    stGhostMate& m = player.m_course_mate[0][0];
    m.m_id = mate.GetId();
    m.m_count = 3;
    std::memset(m.m_date.m_bytes, 0xFF, sizeof m.m_date.m_bytes);  // no calendar date
    db.Save(player);
    clProfileWindow card;
    card.LoadPin();
    ASSERT_EQ(card.photoCount, 1);
    ASSERT_TRUE(card.photos[0]);
    EXPECT_EQ(Shown(*card.photos[0]), Expect(0, 1, 1, 10, 8, 8));
}

}  // namespace
