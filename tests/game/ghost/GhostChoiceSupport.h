// A chooser on a small store: the game object on London, the player
// database in memory with the run files the usable-record test opens, and
// the default players' runs as plain files.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostDefaultData.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/Mkdata.h"
#include "mkdata/PlayerDbTree.h"

namespace nsGhostTest {

class clChoiceTest : public clSaveTreeTest {
protected:
    static constexpr int kCourse = 2;

    void SetUp() override {
        game.m_pcbId = 0;
        game.m_course = enGameCourseId(kCourse);
        game.m_battlePcbBits = 0;
        ghost.SetRandom(77);
        ghost.SetDefaultFacePoint(0);
        // A last play younger than 6 hours must be set by the test itself.
        stGhostLastPlayData none;
        none.m_date.set(clDateTime::noDate());
        for (int i = 0; i < 4; ++i) db.Save(none, i);
    }

    // The default players' runs of the course, so that they count as usable.
    void DefaultRuns(int course = kCourse) {
        for (int r = 0; r < 80; ++r) {
            const stGhostDefaultTableRow& row = g_default_data_list[course - 1][r];
            std::string error;
            ASSERT_TRUE(nsMkdata::WriteDataFile(
                m_dir.path(), nsGhostData::GetTrailFileName(row.trail, course, row.level), "run", error))
                << error;
        }
    }

    stGhostPinPlayerData& Pin(int number, int skill, int life = 0, bool files = true) {
        stGhostPinPlayerData r =
            nsPlayerDbTree::MakePin(number, 1, Ago(number * 60), 100000000000LL + number);
        r.m_trail[kCourse - 1].m_skill = int8_t(skill);
        r.m_life_time = uint8_t(life);
        if (files) nsPlayerDbTree::WriteTrail(r.GetId(), kCourse);
        db.Save(r);
        m_pins.push_back(r.GetId());
        return Stored(r.GetId());
    }

    stGhostNonPinPlayerData Guest(int number, int skill, int life = 0) {
        stGhostNonPinPlayerData r = nsPlayerDbTree::MakeNonPin(number, 1, Ago(number * 60), skill);
        r.m_photo.m_active = 1;
        r.m_life_time = uint8_t(life);
        nsPlayerDbTree::WriteTrail(r.GetId(), kCourse);
        db.Save(r, kCourse - 1);
        return r;
    }

    stGhostPinPlayerData& Stored(const clGhostId& id) {
        return const_cast<stGhostPinPlayerData&>(db.pinTable().at(id));
    }

    // This cabinet's last player of the course, now.
    void LastPlay(const clGhostId& id, bool pin) {
        stGhostLastPlayData last;
        last.m_id = id;
        last.m_is_player = pin ? 1 : 0;
        last.m_date.set(clDateTime());
        db.Save(last, kCourse - 1);
    }

    // The own player enters with the PIN of a stored record.
    void PinPlayer(const clGhostId& id) {
        const stGhostPinPlayerData& r = Stored(id);
        game.m_pinLoaded = true;
        game.m_pinData = r;
        int8_t pin[12];
        for (int i = 0; i < 12; ++i) pin[i] = int8_t(r.m_pin[i]);
        clGame::SetStGamePlayerPinCode(&game.m_player[game.m_pcbId], pin);
    }

    static int Level(const stGhostPinPlayerData& r) { return int8_t(r.m_trail[kCourse - 1].m_skill); }
    static int Level(const stGhostNonPinPlayerData& r) { return int8_t(r.m_trail.m_skill); }
    static int Level(const stGhostDefaultPlayerData& r) { return int8_t(r.m_trail.m_skill); }

    std::vector<int> Skills() {
        std::vector<int> s;
        for (int k = 0; k < 7; ++k)
            if (!ghost.GetExtract(k)->IsFree()) s.push_back(ghost.GetExtract(k)->m_skill);
        return s;
    }

    std::string Block() {
        return std::string(reinterpret_cast<const char*>(ghost.GetExtract(0)), 7 * sizeof(stGhostExtract));
    }

    clGame game;
    clGhost ghost;
    clGhostManager db;
    std::vector<clGhostId> m_pins;
};

}  // namespace nsGhostTest
