/*
 * Checks the game object's state outside a running race: what construction and ClearAll leave in
 * it, the star table it loads, its small getters and setters, and the choice of photo frame
 * images. A separate test covers the car part names and the construction parameters. Tests on the
 * fixture run in an empty scratch directory, so a data table is found only if the test wrote it
 * there, and it has to do so before building its clGame. The operator's store is likewise absent
 * until a test asks for it, and the game then takes its cabinet number from it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>

#include "common/ImageTable.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"
#include "testmode/TestMode.h"

namespace {

// A scratch working directory, with the operator store when a test asks for it.
class GameStateTest : public ::testing::Test {
protected:
    GameStateTest() : m_cwd(m_dir.path()) {}
    // Builds the store on the first call and afterwards only changes its number. The game is not
    // handed the store; a new number shows in it at the next ClearAll.
    clTestMode& Store(int cabinet) {
        if (!m_store) m_store.reset(new clTestMode);
        m_store->m_pcbId = cabinet;
        return *m_store;
    }

    // The order matters: m_cwd is built from m_dir's path, and on the way out the store goes
    // first, then the old directory is restored, then the scratch one is removed.
    nsTest::clTempDir m_dir;
    nsTest::clScopedCwd m_cwd;
    std::unique_ptr<clTestMode> m_store;
};

// The car type before any set-up. Its front wheel z of 14 is not the 12.85 that SetSConfigCarType
// gives car 1, so these values come from the defaults and not from the wheel rows.
void ExpectDefaultCarType(const ek::SConfigCarType& t) {
    EXPECT_EQ(t.eCarId, 1);
    EXPECT_FLOAT_EQ(t.vFrontWheel.x, 7.0f);
    EXPECT_FLOAT_EQ(t.vFrontWheel.y, 2.5f);
    EXPECT_FLOAT_EQ(t.vFrontWheel.z, 14.0f);
    EXPECT_FLOAT_EQ(t.vRearWheel.z, -14.0f);
    EXPECT_EQ(t.nSpork, 5);
}

}  // namespace

TEST_F(GameStateTest, ConstructionGivesTheDefaults) {
    clGame game;  // no store: cabinet number 1
    // The constructor registers the object as the current instance.
    EXPECT_EQ(clGame::getInstance(), &game);
    EXPECT_EQ(game.m_pcbId, 0);
    EXPECT_EQ(game.m_type, GAME_TYPE_MASTER);
    EXPECT_EQ(game.m_mode, GAME_MODE_SINGLE);
    EXPECT_EQ(game.m_course, GAME_COURSE_CHICAGO);
    EXPECT_EQ(game.m_scene, 33);
    EXPECT_EQ(game.m_pinChoice, 2);
    EXPECT_TRUE(game.m_photoUse);
    EXPECT_TRUE(game.m_recordRun);
    EXPECT_TRUE(game.m_bootFlag);
    EXPECT_TRUE(game.m_logoFlag);
    EXPECT_EQ(game.m_syncPcbMin, 4);
    EXPECT_STREQ(game.m_runFile, "tmp/trail.bin");
    EXPECT_FALSE(game.m_mergeReceiving.load());
    for (int i = 0; i < clGame::kPlayerNum; ++i) {
        SCOPED_TRACE(i);
        const stGamePlayer& p = game.m_player[i];
        EXPECT_STREQ(p.m_name, "KRV");
        // -1 marks a digit not entered, since 0 is a valid one.
        for (int8_t d : p.m_pin) EXPECT_EQ(d, -1);
        EXPECT_EQ(p.m_parts.m_vinyl, 1);
        EXPECT_EQ(p.m_parts.m_wheel, 1);
        EXPECT_EQ(p.m_kind, i == 0 ? GAME_PLAYER_OWN : GAME_PLAYER_NONE);
        // Only the own entry starts with car 3; the others have car 1.
        EXPECT_EQ(p.m_car, i == 0 ? 3 : 1);
        EXPECT_EQ(p.m_parts.m_bodyColor, 1);
        EXPECT_EQ(p.m_transmission, GAME_TRANSMISSION_AT);
        EXPECT_EQ(p.m_dummyId.m_type, clGhostId::DMY);
    }
    const ek::SConfigPlay& c = game.m_configPlay;
    EXPECT_FLOAT_EQ(c.fFrameRate, 60);
    ExpectDefaultCarType(c.MyCar.CarType);
    for (int i = 0; i < 7; ++i) {
        // Owner 4 lies outside the cabinets 0..3 and means that the target is not taken.
        EXPECT_EQ(c.Target.nOwnerPcbAry[i], 4);
        ExpectDefaultCarType(c.Target.CarType[i]);
        EXPECT_EQ(c.Target.pTrailFileAry[i], nullptr);
    }
    EXPECT_EQ(c.Sampling.pFile, nullptr);
    // The largest float stands for an unknown distance, so such a slot is not taken for one at the
    // goal.
    EXPECT_EQ(game.m_info2DPlay.fDistance[10], FLT_MAX);
    EXPECT_FLOAT_EQ(game.m_info2DPlay.fRetireRest, 5.0f);
    EXPECT_EQ(game.m_info2DMeter.bValid, 1);
    EXPECT_EQ(game.m_info2DMeter.eView, 2);
    EXPECT_EQ(game.m_info2DMeter.nGear, 1);
    EXPECT_EQ(game.m_playState.bFlag0, 1);
    for (int m = 0; m < 8; ++m) EXPECT_EQ(game.m_starThresholds[m], 0);  // no table
    for (const auto& d : game.m_newPin) EXPECT_EQ(d, -1);
}

TEST_F(GameStateTest, ClearAllFollowsTheOperatorsCabinetNumber) {
    // The operator counts cabinets from 1 and the game from 0, so 3 becomes 2. Cabinet 0 becomes
    // -1, meaning no own entry.
    const struct { int cabinet, pcb; } cases[] = {{1, 0}, {3, 2}, {4, 3}, {0, -1}};
    clGame game;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cabinet);
        Store(c.cabinet);
        // Fills some fields with values that differ from the defaults, so each pass proves that
        // ClearAll resets them and not just that they were untouched.
        game.m_player[5].m_car = enGameCarId(8);
        game.m_pinPlayer = game.m_raceFinished = true;
        game.m_stars = 500;
        game.m_photoFrame[3] = 7;
        game.ClearAll(GAME_MODE_BATTLE, GAME_COURSE_LONDON);
        EXPECT_EQ(game.m_pcbId, c.pcb);
        EXPECT_EQ(game.m_mode, GAME_MODE_BATTLE);
        EXPECT_EQ(game.m_requestedMode, 2);
        EXPECT_FALSE(game.m_pinPlayer);
        EXPECT_FALSE(game.m_raceFinished);
        EXPECT_EQ(game.m_stars, 0);
        EXPECT_EQ(game.m_photoFrame[3], 0);
        EXPECT_EQ(game.m_player[5].m_car, 1);
        for (int i = 0; i < clGame::kPlayerNum; ++i) {
            // With pcb -1 this holds for no entry, so all of them must be empty and carry car 1.
            const bool own = i == c.pcb;
            EXPECT_EQ(game.m_player[i].m_kind, own ? GAME_PLAYER_OWN : GAME_PLAYER_NONE) << i;
            EXPECT_EQ(game.m_player[i].m_car, own ? 3 : 1) << i;
        }
    }
    // A mode or course outside 1..4 keeps the old one but is recorded.
    game.ClearAll(enGameMode(0), enGameCourseId(9));
    // The requested mode and the mode in force are kept apart: 0 is recorded in m_requestedMode
    // while m_mode stays at battle.
    EXPECT_EQ(game.m_mode, GAME_MODE_BATTLE);
    EXPECT_EQ(game.m_course, GAME_COURSE_LONDON);
    EXPECT_EQ(game.m_requestedMode, 0);

    // ClearEntryCar(false) keeps this cabinet's entry.
    Store(2);
    game.ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
    // Cabinet 2 is entry 1. Entries 1 and 2 get the same car, so only the ownership can explain
    // why one is kept and the other reset.
    game.m_player[1].m_car = enGameCarId(6);
    game.m_player[2].m_car = enGameCarId(6);
    game.ClearEntryCar(false);
    EXPECT_EQ(game.m_player[1].m_car, 6);
    EXPECT_EQ(game.m_player[2].m_car, 1);
    // With true the own entry is reset as well, to car 1 and not to the 3 that ClearAll gives it.
    // Its kind stays, so the entry still belongs to this cabinet.
    game.ClearEntryCar(true);
    EXPECT_EQ(game.m_player[1].m_car, 1);  // no own-entry overrides here
    EXPECT_EQ(game.m_player[1].m_kind, GAME_PLAYER_OWN);
}

TEST_F(GameStateTest, StarThresholdsComeFromTheGeneratedTable) {
    std::string error;
    // Written before the game is built, because the thresholds are loaded by then. ASSERT stops
    // here, as the checks below mean nothing without the table.
    ASSERT_TRUE(nsMkdata::Write("csv/change_bg_star", m_dir.path(), error)) << error;
    clGame game;
    const int want[8] = {10, 30, 60, 100, 200, 400, 700, 1000};
    for (int m = 0; m < 8; ++m) EXPECT_EQ(game.GetStarChCount(m), want[m]);
    // An index outside 0..7 is clamped to the nearer end: -3 reads entry 0 and 12 reads entry 7.
    EXPECT_EQ(game.GetStarChCount(-3), 10);
    EXPECT_EQ(game.GetStarChCount(12), 1000);
}

TEST_F(GameStateTest, ShortOrDamagedStarTableLeavesTheRestAtZero) {
    std::string error;
    // A header, one good row and one that is not a number. Entry 0 becomes 15, entry 1 cannot be
    // read and stays 0, and the entries after it have no row at all.
    ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/csv/change_bg_star/change_bg_star.csv",
                                        "Stars\n15\nabc\n", error));
    clGame game;
    EXPECT_EQ(game.GetStarChCount(0), 15);
    EXPECT_EQ(game.GetStarChCount(1), 0);
    EXPECT_EQ(game.GetStarChCount(7), 0);
}

TEST_F(GameStateTest, SmallServices) {
    clGame game;
    // Ranks count from 0, so 7 is the last that earns a star; ranks outside 0..7 earn none. The
    // flag lowers the first rank's reward from 10 to 1.
    EXPECT_EQ(clGame::GetRankStar(0, false), 10);
    EXPECT_EQ(clGame::GetRankStar(7, false), 1);
    EXPECT_EQ(clGame::GetRankStar(8, false), 0);
    EXPECT_EQ(clGame::GetRankStar(-1, false), 0);
    EXPECT_EQ(clGame::GetRankStar(0, true), 1);

    // Stepping past either end wraps.
    std::string cycle;
    game.SetAttractSound(0);
    // Reads nine times while stepping up by one: 0..7, and then the step to 8 wraps, so the ninth
    // read is 0 again.
    for (int i = 0; i < 9; ++i) {
        cycle += char('0' + game.GetAttractSound());
        game.SetAttractSound(static_cast<char>(game.GetAttractSound() + 1));
    }
    EXPECT_EQ(cycle, "012345670");
    game.SetAttractSound(-1);
    EXPECT_EQ(game.GetAttractSound(), 7);
    // Written past the setter, so only the getter can correct it. It clamps to 7; wrapping would
    // have given 40 mod 8 = 0.
    game.m_attractSound = 40;  // whatever it holds is clamped
    EXPECT_EQ(game.GetAttractSound(), 7);

    // The index is clamped to 0..3, so 9 means entry 3 and -4 means entry 0. The value wraps
    // between 0 and 1 instead: 2 reads back as 0, and -1 as 1.
    game.SetRaceSound(9, 1);
    EXPECT_EQ(game.GetRaceSound(3), 1);
    game.SetRaceSound(-4, 2);
    EXPECT_EQ(game.GetRaceSound(0), 0);
    game.SetRaceSound(1, -1);
    EXPECT_EQ(game.GetRaceSound(1), 1);

    // Wraps within 0..3: one below goes to 3 and one above to 0.
    const struct { int in, stored; } waits[] = {{2, 2}, {-1, 3}, {4, 0}};
    for (const auto& w : waits) {
        game.SetWaitChallengerCount(w.in);
        EXPECT_EQ(game.GetWaitChallengerCount(), w.stored) << w.in;
    }

    // The time of day is worked out from the course on each call, so setting m_course alone is
    // enough to change it.
    game.m_course = GAME_COURSE_NEW_YORK;
    EXPECT_EQ(game.GetGameTime(), GAME_TIME_NIGHT);
    game.m_course = GAME_COURSE_SAN_FRANCISCO;
    EXPECT_EQ(game.GetGameTime(), GAME_TIME_DAYTIME);

    // A null name is refused and leaves the old one in place. A name that is too long is accepted,
    // but cut to its first 255 characters.
    EXPECT_FALSE(game.SetGhostFileName(nullptr));
    EXPECT_STREQ(game.m_runFile, "tmp/trail.bin");
    const std::string longName(300, 'x');
    EXPECT_TRUE(game.SetGhostFileName(longName.c_str()));
    EXPECT_EQ(std::string(game.m_runFile), longName.substr(0, 255));

    game.m_pcbId = 2;
    game.m_battlePcbBits = 0x0F | 0x30;  // bits above 3 are not cabinets
    int count = -1;
    // The result is the number of battling cabinets below this one: bits 0 and 1 for cabinet 2, so
    // 2. The count covers bits 0..3 only, so 0x3F gives 4.
    EXPECT_EQ(game.GetBattleNumber(&count), 2);
    EXPECT_EQ(count, 4);
    // Bits 1 and 3: only bit 1 is below cabinet 2, hence 1. The count pointer may be null.
    game.m_battlePcbBits = 0x0A;
    EXPECT_EQ(game.GetBattleNumber(nullptr), 1);

    // A seed of 0 means none yet: the call makes a positive one, stores it and returns the same
    // value.
    game.m_seed = 0;
    const int seed = game.GetSRand();
    EXPECT_GT(seed, 0);
    EXPECT_EQ(game.m_seed, seed);
}

TEST(CarParts, NamesIdsAndConstructionParameters) {
    // 18 is one past the last vinyl, and an id out of range gives a fixed text and not a null
    // pointer.
    EXPECT_STREQ(CarParts::GetVinylIdName(18), "unknown");
    EXPECT_STREQ(CarParts::GetWheelIdName(-1), "unknown");
    EXPECT_STREQ(CarParts::GetWheelIdName(13), "X401 - Deep Black");
    EXPECT_EQ(CarParts::GetWingId("GT-Wing 3D"), 3);
    EXPECT_EQ(CarParts::GetWingId(""), 0);
    EXPECT_EQ(CarParts::GetWingId(nullptr), 0);
    // Names are matched with their case, so only the exact spelling finds id 5. An unknown, empty
    // or null name gives 0, which is no valid part.
    EXPECT_EQ(CarParts::GetBonnetId("engine(carbon)"), 0);
    EXPECT_EQ(CarParts::GetBonnetId("Engine(Carbon)"), 5);
    EXPECT_EQ(CarParts::GetAeroId("NotUse"), 1);
    EXPECT_EQ(CarParts::GetFinId("Set"), 2);
    EXPECT_EQ(CarParts::GetBodyColorId("Color 08"), 8);
    EXPECT_EQ(CarParts::GetVinylId("Graffiti 02"), 17);
    EXPECT_EQ(CarParts::GetWheelId("TE37 - White"), 5);

    const clCarConstructParam def;
    EXPECT_FALSE(def.m_screen);
    EXPECT_EQ(def.m_car, 7);
    for (int v : def.m_parts) EXPECT_EQ(v, 1);
    EXPECT_EQ(def.m_stage, 0);
    EXPECT_FALSE(def.m_nitro);

    // Each argument is checked by itself. Car 0, colour 9, fin 3 and bonnet 0 are out of range and
    // fall back to the defaults 7, 1, 1 and 1, while vinyl 17, aero 2, wing 3 and wheel 13 are
    // kept.
    const clCarConstructParam bad(true, enGameCarId(0), enCarPartsBodyColorId(9), enCarPartsVinylId(17),
                                  enCarPartsAeroId(2), enCarPartsFinId(3), enCarPartsWingId(3),
                                  enCarPartsBonnetId(0), enCarPartsWheelId(13), true);
    EXPECT_TRUE(bad.m_screen);
    EXPECT_TRUE(bad.m_nitro);
    EXPECT_EQ(bad.m_car, 7);
    const stCarParts got = bad.GetParts();
    EXPECT_EQ(got.m_bodyColor, 1);
    EXPECT_EQ(got.m_vinyl, 17);
    EXPECT_EQ(got.m_aero, 2);
    EXPECT_EQ(got.m_fin, 1);
    EXPECT_EQ(got.m_wing, 3);
    EXPECT_EQ(got.m_bonnet, 1);
    EXPECT_EQ(got.m_wheel, 13);

    // Unlike the constructor, a setter given a value out of range keeps the current one: stage 5
    // is ignored after New York, and car 9 leaves the 7.
    clCarConstructParam p;
    p.SetStageId(GAME_COURSE_NEW_YORK);
    p.SetStageId(enGameCourseId(5));
    EXPECT_EQ(p.m_stage, 4);
    p.SetCarId(enGameCarId(9));
    EXPECT_EQ(p.m_car, 7);
    stCarParts in;
    in.m_bodyColor = 4;
    in.m_vinyl = 18;
    in.m_aero = 2;
    in.m_fin = 2;
    in.m_wing = 2;
    in.m_bonnet = 4;
    in.m_wheel = 0;
    // Set to values other than the default 1, so that keeping the old part can be told from
    // falling back to the default.
    p.SetVinylId(enCarPartsVinylId(6));
    p.SetWheelId(enCarPartsWheelId(9));
    p.SetParts(in);
    const stCarParts out = p.GetParts();
    EXPECT_EQ(out.m_bodyColor, 4);
    EXPECT_EQ(out.m_vinyl, 6);  // 18 is out of range: kept
    EXPECT_EQ(out.m_aero, 2);
    EXPECT_EQ(out.m_fin, 2);
    EXPECT_EQ(out.m_wing, 2);
    EXPECT_EQ(out.m_bonnet, 4);
    EXPECT_EQ(out.m_wheel, 9);  // 0 is out of range: kept
}

// For every car, colour, frame and type the id names the image whose file the
// frame rule builds: a prefix per type, the frame as two digits, and for
// variants 1..6 the suffix "_" and variant + 1.
TEST_F(GameStateTest, PhotoFrameImagesAreTheFilesOfTheImageTable) {
    // The variant by car (row) and body colour (column), both counted from 1; 0 means the image
    // without a suffix.
    const int variant[8][8] = {{6, 1, 1, 6, 2, 3, 4, 0}, {6, 4, 2, 1, 6, 5, 3, 0}, {2, 6, 1, 6, 4, 0, 4, 3},
                               {6, 2, 0, 1, 4, 0, 1, 3}, {6, 0, 3, 1, 2, 4, 5, 3}, {1, 0, 2, 6, 6, 4, 5, 3},
                               {3, 1, 2, 0, 6, 4, 5, 1}, {2, 6, 1, 4, 3, 2, 0, 5}};
    const char* const prefix[3] = {"cp_pixcam_frame_image_", "cp_rival_pixcam_image_",
                                   "sel_pixcam_frame_image_"};
    clGame game;
    for (int car = 0; car <= 9; ++car) {
        // Cars and colours outside 1..8 must use the nearest valid one: the loops run from 0 to 9,
        // so car 0 expects row 1 and car 9 row 8.
        const int row = car < 1 ? 1 : (car > 8 ? 8 : car);
        for (int colour = 0; colour <= 9; ++colour) {
            const int v = variant[row - 1][colour < 1 ? 0 : (colour > 8 ? 7 : colour - 1)];
            for (int type = 0; type < 3; ++type) {
                for (int frame = 1; frame <= 10; ++frame) {
                    char name[96];
                    if (v == 0)
                        std::snprintf(name, sizeof name, "data/sprite/jp/resource/%s%02d.dds", prefix[type],
                                      frame);
                    else
                        std::snprintf(name, sizeof name, "data/sprite/jp/resource/%s%02d_%d.dds",
                                      prefix[type], frame, v + 1);
                    const int id = clGame::GetCamFrameImageId(-1, frame, type, car, colour);
                    // 1 is the answer for a frame of 0, so a real frame must be above it. Together
                    // with the upper bound this also guards the table access below.
                    ASSERT_GT(id, 1);
                    ASSERT_LT(id, IMAGE_FILE_COUNT);
                    ASSERT_STREQ(ImageFileList[id].fileName, name)
                        << "car " << car << " colour " << colour << " type " << type << " frame " << frame;
                }
                // Frame 0 gives the fixed id 1, and frames above 10 use the tenth. An unknown
                // type, such as 3 below, gives 0.
                EXPECT_EQ(clGame::GetCamFrameImageId(-1, 0, type, car, colour), 1);
                EXPECT_EQ(clGame::GetCamFrameImageId(-1, 14, type, car, colour),
                          clGame::GetCamFrameImageId(-1, 10, type, car, colour));
            }
            EXPECT_EQ(clGame::GetCamFrameImageId(-1, 3, 3, car, colour), 0);
        }
    }
    // Pins one id by number. Car 1 with colour 1 has variant 6, so frame 10 of type 2 is
    // "sel_pixcam_frame_image_10_7.dds".
    EXPECT_EQ(clGame::GetCamFrameImageId(-1, 10, 2, 1, 1), 1752);

    // The entry form reads the entry's car and colour; -1 is this cabinet's own.
    game.m_player[0].m_car = enGameCarId(8);
    game.m_player[0].m_parts.m_bodyColor = 2;
    game.m_player[6].m_car = enGameCarId(4);
    game.m_player[6].m_parts.m_bodyColor = 3;
    // Entry -1 and an entry out of range such as 11 both mean the own cabinet's, here entry 0 with
    // car 8 and colour 2. Entry 6 is read as given.
    EXPECT_EQ(game.GetCamFrameImageId(-1, 5, 1), clGame::GetCamFrameImageId(0, 5, 1, 8, 2));
    EXPECT_EQ(game.GetCamFrameImageId(6, 5, 1), clGame::GetCamFrameImageId(0, 5, 1, 4, 3));
    EXPECT_EQ(game.GetCamFrameImageId(11, 5, 1), clGame::GetCamFrameImageId(0, 5, 1, 8, 2));
    // After the cabinet number changes, -1 must follow it to entry 6, so the own entry is looked
    // up on each call.
    game.m_pcbId = 6;
    EXPECT_EQ(game.GetCamFrameImageId(-1, 5, 1), clGame::GetCamFrameImageId(0, 5, 1, 4, 3));
}
