/*
 * Follows a PIN player through clGame: the digits find a record in the database, and the record
 * fills the cabinet's own entry, the car's dress and progress, and the photo image. Saving takes
 * the opposite way and adds a new player to the database. The other tests set player entries by
 * hand and ask CheckUsePin about own, linked and ghost entries. The game is not handed the
 * database or the ghost chooser, so these must be alive when it is asked.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/PixcamImageResourceManager.h"
#include "common/SpriteTestSupport.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "system/ProgramEntry.h"

namespace {

// Save folders, the player database and the photo images over a GL context.
class GamePinPlayerTest : public nsTest::clSpriteTest {
protected:
    void SetUp() override {
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        std::string error;
        // The folders and this image file are put on disk before the base SetUp runs. Its constant
        // fill cannot be mistaken for the rising bytes of a real photo.
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/other/pixcam_nodata.bin",
                                            std::string(static_cast<size_t>(PIXCAM_BUFFER_SIZE), '\x11'),
                                            error));
        nsTest::clSpriteTest::SetUp();
    }
    std::vector<unsigned char> Photo(int id) {
        std::vector<unsigned char> out(static_cast<size_t>(PIXCAM_BUFFER_SIZE));
        EXPECT_TRUE(images().getPixcamBuffer(id, out.data(), PIXCAM_BUFFER_SIZE));
        return out;
    }
    static std::vector<int8_t> Pin(const char* digits) {
        // One value per digit, not characters, with -1 in the unused places: "42" gives 4, 2 and
        // ten times -1.
        std::vector<int8_t> pin(12, -1);
        for (int i = 0; i < 12 && digits[i]; ++i) pin[i] = static_cast<int8_t>(digits[i] - '0');
        return pin;
    }

    clGhostManager db;
};

}  // namespace

TEST_F(GamePinPlayerTest, StoredPinLoadsTheRecordDressAndPhoto) {
    stGhostPinPlayerData r = nsPlayerDbTree::MakePin(42, 0, clDateTime(), 123456789012LL);
    r.m_history.m_car = 5;
    // Dress and progress are kept per car at index car - 1, so the record's car 5 uses
    // m_custom[4]. The expectations below read the seven values back as body colour 3, aero 2, fin
    // 2, wing 3, bonnet 4, vinyl 12 and wheel 9.
    r.m_custom[4].m_dress.set(3, 2, 2, 3, 4, 12, 9);
    r.m_custom[4].m_progress = 7;
    r.m_star = 321;
    db.Save(r);
    ASSERT_TRUE(nsPlayerDbTree::WritePhoto(r.GetId(), 0));
    const std::string photoFile = nsGhostData::GetPhotoFileName(r.GetId(), 0);

    clGame game;
    const std::vector<unsigned char> before = Photo(2326);
    const std::vector<int8_t> unknown = Pin("999999999999");
    game.SetPinPlayerData(reinterpret_cast<const char*>(unknown.data()));
    EXPECT_FALSE(game.CheckPinPlayerData());
    EXPECT_EQ(game.GetPinPlayerData().GetId(), clGhostId());
    // Without a record the car is still set, but there is no progress to take over.
    game.SetPpdSelectCar(3);  // nothing before a record is loaded
    EXPECT_EQ(game.m_player[0].m_car, 3);
    EXPECT_EQ(game.m_carProgress, 0);
    EXPECT_EQ(Photo(2326), before);

    const std::vector<int8_t> pin = Pin("123456789012");
    game.SetPinPlayerData(reinterpret_cast<const char*>(pin.data()));
    ASSERT_TRUE(game.CheckPinPlayerData());
    EXPECT_EQ(game.GetPinPlayerData().GetId(), r.GetId());
    const stGamePlayer& own = game.m_player[0];
    EXPECT_EQ(own.m_car, 5);  // the car of the last play
    EXPECT_EQ(own.m_transmission, GAME_TRANSMISSION_AT);
    EXPECT_EQ(own.m_parts.m_bodyColor, 3);
    EXPECT_EQ(own.m_parts.m_aero, 2);
    EXPECT_EQ(own.m_parts.m_fin, 2);
    EXPECT_EQ(own.m_parts.m_wing, 3);
    EXPECT_EQ(own.m_parts.m_bonnet, 4);
    EXPECT_EQ(own.m_parts.m_vinyl, 12);
    EXPECT_EQ(own.m_parts.m_wheel, 9);
    EXPECT_EQ(own.m_stars, 321);
    EXPECT_EQ(game.m_stars, 321);
    EXPECT_EQ(game.m_carProgress, 7);
    EXPECT_EQ(own.m_dummyId, r.m_dummy);
    // The photo writer's pixels: byte i is i + the id's number.
    std::vector<unsigned char> want(static_cast<size_t>(PIXCAM_BUFFER_SIZE));
    // The cast wraps at 256: byte 0 is 42 and byte 214 is 0 again.
    for (size_t i = 0; i < want.size(); ++i) want[i] = static_cast<unsigned char>(i + 42);
    EXPECT_EQ(Photo(2326), want);

    // A null PIN drops the record.
    game.SetPinPlayerData(nullptr);
    EXPECT_FALSE(game.CheckPinPlayerData());

    // A new player is added to the store on saving.
    stGhostPinPlayerData fresh = nsPlayerDbTree::MakePin(43, 0, clDateTime(), 555555555555LL);
    // GetPinPlayerData gives a reference, so this writes straight into the game's record. The null
    // PIN above left the game without a player; after SavePinPlayerData the check is true again.
    game.GetPinPlayerData() = fresh;
    game.SavePinPlayerData();
    EXPECT_TRUE(game.CheckPinPlayerData());
    EXPECT_TRUE(db.has(fresh.GetId()));
    game.ClearPinPlayerData();
    EXPECT_FALSE(game.CheckPinPlayerData());
    EXPECT_EQ(game.GetPinPlayerData().m_star, 0);

    // LoadPixcamData reads a save file into any photo image.
    EXPECT_FALSE(game.LoadPixcamData(nullptr, 2330));
    EXPECT_FALSE(game.LoadPixcamData("ghost/camera/none.bin", 2330));
    EXPECT_TRUE(game.LoadPixcamData(photoFile.c_str(), 2330));
    EXPECT_EQ(Photo(2330), want);
}

TEST(GameCheckUsePin, OwnEntryOnEveryCabinetNumberAndHumansByTheirPin) {
    clGame game;
    for (int pcb = -1; pcb <= 3; ++pcb) {
        SCOPED_TRACE(pcb);
        game.m_pcbId = pcb;
        for (int i = 0; i < clGame::kPlayerNum; ++i) {
            game.m_player[i].m_kind = i == pcb ? GAME_PLAYER_OWN : GAME_PLAYER_NONE;
            game.m_player[i].m_pin[0] = -1;
        }
        game.m_pinPlayer = true;
        // With no link number the own entry is entry 0, which has no PIN.
        EXPECT_EQ(game.CheckUsePin(-1), pcb >= 0);
        game.m_pinPlayer = false;
        EXPECT_FALSE(game.CheckUsePin(-1));
        // For pcb 2 the digit goes to the own entry, which follows m_pinPlayer alone, so the
        // answer is false. For pcb -1 it goes to entry 0, which is not marked as own, and there
        // the digit is enough.
        game.m_player[pcb < 0 ? 0 : pcb].m_pin[0] = 4;  // a digit alone does not count for the own player
        EXPECT_EQ(game.CheckUsePin(-1), pcb < 0);
    }
    // A linked human counts by the first digit of the entry's PIN; entries below
    // -1 read entry 0.
    game.m_pcbId = 0;
    game.m_player[0].m_kind = GAME_PLAYER_OWN;
    game.m_pinPlayer = true;
    game.m_player[2].m_kind = enGamePlayer(4);
    // 0 is a valid first digit; only -1 means that there is no PIN.
    game.m_player[2].m_pin[0] = 0;
    game.m_player[3].m_kind = GAME_PLAYER_NONE;
    game.m_player[3].m_pin[0] = -1;
    EXPECT_TRUE(game.CheckUsePin(2));
    EXPECT_FALSE(game.CheckUsePin(3));
    EXPECT_TRUE(game.CheckUsePin(-7));
    EXPECT_FALSE(game.CheckUsePin(11));
    EXPECT_FALSE(game.CheckUsePin(4));  // not a ghost entry
}

TEST(GameCheckUsePin, GhostSlotsBySource) {
    clGame game;
    game.m_player[6].m_kind = GAME_PLAYER_GHOST;
    EXPECT_FALSE(game.CheckUsePin(6));  // no chooser
    clGhost chooser;
    const struct {
        enGhostDB db;
        bool pin;
    } cases[] = {{GHOST_DB_PIN, true},
                 {GHOST_DB_NEAREST_PIN, true},
                 {GHOST_DB_NON_PIN, false},
                 {GHOST_DB_NEAREST_NON_PIN, false},
                 {GHOST_DB_DEFAULT, false}};
    for (const auto& c : cases) {
        stGhostExtract e;
        e.m_pcb = 0;
        e.m_car = 2;
        e.m_db = c.db;
        // Extract 2 belongs to player entry 6, four places further on. The game finds the chooser
        // without being given it, and the source in m_db alone decides the answer.
        ASSERT_TRUE(chooser.SetExtract(2, &e));
        EXPECT_EQ(game.CheckUsePin(6), c.pin) << c.db;
    }
    game.m_player[6].m_kind = GAME_PLAYER_NONE;  // not a ghost entry
    EXPECT_FALSE(game.CheckUsePin(6));
}
