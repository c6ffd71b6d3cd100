// Every store file damaged in both save folders: each screen that shows
// stored values opens with the values of a store that has no files at all,
// never with a damaged file's values, and without a crash.
#include <boost/filesystem.hpp>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "testmode_screen/SeqTestModeBookKeeping.h"
#include "testmode_screen/SeqTestModeCamSet.h"
#include "testmode_screen/SeqTestModeCoinOption.h"
#include "testmode_screen/SeqTestModeEmergency.h"
#include "testmode_screen/SeqTestModeGameOptions.h"
#include "testmode_screen/SeqTestModeSoundTest.h"
#include "testmode_screen/SeqTestOther.h"

using namespace nsScreenTest;

namespace {

namespace fs = boost::filesystem;

// Compares what the screens draw in three states of the store: without files, with whole files,
// and with damaged ones. SaveOthers writes the files, Damage spoils them on disk, and Screens
// turns each state into text that can be compared. A Reload has to come between a change on disk
// and Screens, because the screens draw from the store in memory.
class DamagedStoreScreens : public clScreenTest {
protected:
    // Each screen's first frame, its texts one line each.
    std::map<std::string, std::string> Screens() {
        // Each entry is a function, so a screen is started only when its turn comes and not while
        // the list is built.
        const std::vector<std::pair<std::string, std::function<clFiber*()>>> screens = {
            {"coin", [&] { return Start<clSeqTestModeCoinOptionThread>(); }},
            {"game", [&] { return Start<clSeqTestModeGameOptionsThread>(); }},
            {"sound", [&] { return Start<clSeqTestModeSoundTestThread>(); }},
            {"camera", [&] { return Start<clSeqTestModeCamSetThread>(); }},
            {"bookkeeping1", [&] { return Start<clSeqTestModeBookKeeping1Thread>(); }},
            {"bookkeeping2", [&] { return Start<clSeqTestModeBookKeeping2Thread>(); }},
            {"bookkeeping3", [&] { return Start<clSeqTestModeBookKeeping3Thread>(); }},
            {"others", [&] { return Start<clSeqTestOtherThread>(); }},
            {"emergency", [&] { return Start<clSeqTestModeEmergencyThread>(); }},
        };
        std::map<std::string, std::string> out;
        for (const auto& s : screens) {
            clFiber* f = s.second();
            // A screen that does not start gets no entry in the map. The count of nine in the test
            // catches that for the first run, and at() throws for a later one.
            if (!f) continue;
            Frame(0, f);
            std::string text;
            // Position and colour go into the line with the text, so a value that keeps its
            // wording but turns red or moves still counts as a difference.
            for (const nsTestMode::stTraceText& t : nsTestMode::FrameTexts())
                text += std::to_string(int(t.x)) + " " + std::to_string(int(t.y)) + " " +
                        std::to_string(t.colour) + " " + t.text + "\n";
            out[s.first] = text;
            // Ends this screen before the next one starts, so that the next frame holds the texts
            // of one screen only.
            KillAll();
        }
        return out;
    }
    // Every settings and counter file, with values other than the start ones.
    void SaveOthers() {
        // The values are set in memory first and reach the disk only through the saves below. Each
        // screen needs at least one value here that changes its first frame, or the test's check
        // for stored values fails.
        clTestMode& s = *m_store;
        s.m_gameCost = 5;
        s.m_continueCost = 4;
        s.m_freePlay = 1;
        s.m_pcbId = 1;  // CLOCK SETTING is offered only on PCB 1
        s.m_totalMachine = 3;
        s.m_volume[clTestMode::VOLUME_GAME] = 3;
        s.m_volume[clTestMode::VOLUME_ATTRACT] = 2;
        s.m_camSet[0] = -4;
        s.m_camSet[1] = 6;
        s.m_units = 0;
        s.m_steeringPower = 0;
        s.m_effect3D = 0;
        const float cal[clTestMode::CALIBRATION_NUM] = {30000, 5000, 0, 0, 511, 10000, 50000, 55000, 2000};
        std::copy(cal, cal + clTestMode::CALIBRATION_NUM, s.m_calibration);
        s.m_clockDifference[0] = 3;
        s.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] = 77;
        s.m_bookKeeping1[clTestMode::BK1_CONTINUE_COUNT] = 6;
        s.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT] = 21;
        s.m_bookKeeping2[clTestMode::BK2_SINGLE] = 21;
        s.m_bookKeeping3[0] = 8;
        s.m_bookKeeping3[19] = 5;
        s.m_bookKeeping4[clTestMode::BK4_PIN_PLAY_COUNT] = 9;
        // Every save is wrapped to return true on success, with a name for the failure message.
        // The bookkeeping entry chains its saves with &&, so the first failure skips the rest.
        const std::vector<std::pair<const char*, std::function<bool()>>> saves = {
            {"game options", [&] { return s.saveGameOptionsParam(false); }},
            {"calibration", [&] { return s.saveIFInitParam(false); }},
            {"sound", [&] { return s.SaveSoundParam(); }},
            {"sound test", [&] { return s.saveSoundTestParam(false); }},
            {"coin options", [&] { return s.SaveCoinParam(); }},
            {"camera", [&] { return s.SaveCamSetParam(); }},
            {"camera error", [&] { return s.SaveCamErrorFlag(); }},
            {"others", [&] { return s.SaveOtherModeParam(); }},
            {"clock", [&] { return s.SaveClockDifference() == 0; }},  // 0: the seam reports no failure
            {"bookkeeping", [&] {
                 return s.SaveParamBK1() && s.SaveParamBK2() && s.SaveParamBK3() && s.SaveParamBK4() &&
                        s.SaveParamBK5() && s.SaveParamBK6() && s.SaveCoin() && s.SavePowerTime();
             }}};
        // A failed ASSERT returns from this function only; the caller has to ask HasFatalFailure
        // to stop as well.
        for (const auto& save : saves) ASSERT_TRUE(save.second()) << save.first;
    }
    // Every file under both save folders' testmode/, damaged by `damage`.
    std::vector<std::string> Damage(const std::function<void(std::string&)>& damage) {
        // Holds bare file names, so a file present in both folders is listed twice. Both copies
        // are damaged, which leaves no whole one to fall back on.
        std::vector<std::string> files;
        for (const char* save : {"save0/testmode", "save1/testmode"})
            for (fs::directory_iterator it(m_dir.file(save)), end; it != end; ++it) {
                if (!fs::is_regular_file(it->path())) continue;
                std::string raw = nsTest::ReadFile(it->path().string());
                damage(raw);
                nsTest::WriteFile(it->path().string(), raw);
                files.push_back(it->path().filename().string());
            }
        return files;
    }
};

TEST_F(DamagedStoreScreens, EveryScreenShowsTheStartValues) {
    // Taken before anything is saved, as the reference for every case below.
    const std::map<std::string, std::string> start = Screens();
    ASSERT_EQ(start.size(), 9u);
    // The flip uses a mask that is not zero, so the middle byte is sure to change while the length
    // stays. The cut rounds down: 9 bytes become 4.
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"a byte flipped", [](std::string& raw) { raw[raw.size() / 2] ^= 0x5A; }},
        {"cut to half", [](std::string& raw) { raw.resize(raw.size() / 2); }},
        {"empty", [](std::string& raw) { raw.clear(); }},
    };
    // Every round saves again, because the round before left damaged files and a store reloaded
    // from them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveOthers();
        if (HasFatalFailure()) return;
        // The stored values show while the files are whole.
        const std::map<std::string, std::string> saved = (Reload(), Screens());
        // Without this check a screen that ignores the store would pass the comparison after the
        // damage too.
        for (const auto& s : start)
            EXPECT_NE(saved.at(s.first), s.second) << s.first << " shows no stored value";
        const std::vector<std::string> files = Damage(c.damage);
        // At least fifteen files in each of the two folders, 30 in all, so the round cannot pass
        // by damaging next to nothing.
        ASSERT_GE(files.size(), 2u * 15);
        // Drops the good values still in memory, so that the screens depend on what loading makes
        // of the damaged files.
        Reload();
        const std::map<std::string, std::string> damaged = Screens();
        for (const auto& s : start) EXPECT_EQ(damaged.at(s.first), s.second) << s.first;
    }
}

}  // namespace
