/*
 * Checks how clGame turns texts into ids and ids into texts, and how it fills a player entry. A
 * text has to match exactly, and an unknown or null car name gives 0. An id out of range gives a
 * fixed default in some tables and the game's current mode, course or scene in others, which is
 * why some tests set that state first. The ek functions take no game object and answer from the
 * entries of the clGame alive in the test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/ekExtEnum.h"
#include "game/Game.h"

TEST(GameName, LookupsByTextAreExactAndFirstMatch) {
    EXPECT_EQ(clGame::GetCarId("Mazda RX-7"), 7);
    EXPECT_EQ(clGame::GetCarId("mazda rx-7"), 0);
    EXPECT_EQ(clGame::GetCarId(nullptr), 0);
    EXPECT_EQ(clGame::GetMode("Time Attack"), GAME_MODE_TIME_ATTACK);
    EXPECT_EQ(clGame::GetCourse("San Francisco"), GAME_COURSE_SAN_FRANCISCO);
    EXPECT_EQ(clGame::GetTransmission("MT"), GAME_TRANSMISSION_MT);
    EXPECT_EQ(clGame::GetGameTime("Night"), GAME_TIME_NIGHT);
    EXPECT_EQ(clGame::GetType("LOCA TEST"), GAME_TYPE_LOCA_TEST);
}

TEST(GameName, OutOfRangeNamesFollowEachTablesRule) {
    clGame game;
    game.ClearAll(GAME_MODE_BATTLE, GAME_COURSE_LONDON);
    EXPECT_STREQ(clGame::GetCarIdName(enGameCarId(12)), "Subaru Impreza");
    EXPECT_STREQ(clGame::GetCarIdName(enGameCarId(-1)), "None");
    EXPECT_STREQ(clGame::GetTransmissionName(enGameTransmission(5)), "AT");
    EXPECT_STREQ(clGame::GetGameTimeName(enGameTime(3)), "Night");
    EXPECT_STREQ(game.GetModeName(enGameMode(7)), "Battle");
    EXPECT_STREQ(game.GetCourseName(enGameCourseId(-2)), "London");
    EXPECT_STREQ(game.GetCourseName(GAME_COURSE_NEW_YORK), "New York");
    // Scenes without a name give the empty text, never null.
    for (int scene = 16; scene <= 34; ++scene)
        EXPECT_STREQ(game.GetSceneName(enGameScene(scene)), "") << scene;
    // An out-of-range scene is replaced by m_scene once only. If m_scene is itself unnamed (20) or
    // out of range (-3) the text is empty; with 9 the answer is "Race Play".
    game.m_scene = enGameScene(20);
    EXPECT_STREQ(game.GetSceneName(enGameScene(40)), "");
    game.m_scene = enGameScene(-3);
    EXPECT_STREQ(game.GetSceneName(enGameScene(99)), "");
    game.m_scene = enGameScene(9);
    EXPECT_STREQ(game.GetSceneName(enGameScene(40)), "Race Play");
    EXPECT_STREQ(game.GetSceneName(enGameScene(2)), "Select [MODE}");
    EXPECT_STREQ(game.GetTypeName(), "MASTER");
}

TEST(GameName, EntryAccessorsIgnoreOutOfRangeAndKeepNamesTerminated) {
    stGamePlayer p;
    clGame::SetStGamePlayerCarId(&p, enGameCarId(9));
    EXPECT_EQ(p.m_car, 1);
    clGame::SetStGamePlayerCarId(&p, enGameCarId(8));
    EXPECT_STREQ(clGame::GetStGamePlayerCarIdName(&p), "Mitubishi EvoX");
    clGame::SetStGamePlayerTransmission(&p, enGameTransmission(0));
    EXPECT_EQ(p.m_transmission, GAME_TRANSMISSION_AT);
    clGame::SetStGamePlayer(&p, enGamePlayer(8));
    EXPECT_EQ(p.m_kind, GAME_PLAYER_NONE);
    clGame::SetStGamePlayerName(&p, "ABCDEF");
    EXPECT_STREQ(clGame::GetStGamePlayerName(&p), "ABC");
    // Copying ends at the first -1: the 5 behind it is not taken, and m_pin[4] reads -1.
    const int8_t pin[] = {1, 2, 3, -1, 5};
    clGame::SetStGamePlayerPinCode(&p, pin);
    EXPECT_EQ(p.m_pin[2], 3);
    EXPECT_EQ(p.m_pin[3], -1);
    EXPECT_EQ(p.m_pin[4], -1);
}

TEST(GameName, EngineNamesReadThePlayerEntries) {
    clGame game;
    // For the two ek name functions the argument is an entry number, not a car or transmission: 5
    // reads entry 5, whose car 6 gives "Nissan R34".
    game.m_player[5].m_car = enGameCarId(6);
    game.m_player[5].m_transmission = GAME_TRANSMISSION_MT;
    EXPECT_STREQ(ek::GetECarTypeName(enGameCarId(5)), "Nissan R34");
    EXPECT_STREQ(ek::GetETransmissionName(enGameTransmission(5)), "MT");
    // -1 is this cabinet's entry (entry 0 here, car 3 after ClearAll).
    EXPECT_STREQ(ek::GetECarTypeName(enGameCarId(-1)), "Mazda RX-8");
    EXPECT_STREQ(ek::GetECarTypeName(enGameCarId(40)), "Mazda RX-8");
    EXPECT_EQ(ek::GetECarType_FromName("Nissan Z34"), 5);
    EXPECT_EQ(ek::GetEGameMode_FromName("Debug"), GAME_MODE_DEBUG);
    EXPECT_STREQ(ek::GetEGameModeName(GAME_MODE_SINGLE), "Single");
}
