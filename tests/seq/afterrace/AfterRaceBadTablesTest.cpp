// Damaged settings tables under the after-race screens: a file cut in the
// middle of a line, words where numbers belong, a key line with nothing below
// it, no section marks, binary noise. Each screen builds, runs and goes; a
// cell that is not a number leaves the default, and no value read is left
// non-finite.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/CSVObjectManager.h"
#include "game/Game.h"
#include "seq/afterrace/SeqContinue.h"
#include "seq/afterrace/SeqDressUpParts.h"
#include "seq/afterrace/SeqNitroInfoToPinRegister.h"
#include "seq/entry/DressUpCarDisp.h"
#include "seq/entry/DressupParts.h"
#include "seq/entry/PinScreenFixture.h"
#include "system/InputDeviceKey.h"
#include "system/MenuInput.h"

namespace {

// Writes damaged settings text into the table files and checks that the dress-up, nitro
// information and continue screens still build, run and end. The fixture puts one text into all
// five tables and replaces the CSV manager, so the screen built next reads that text. The test
// then compares the cameras with the defaults or the cells read, and RunBriefly draws each screen,
// kills it and counts the fibers left. Tables must be written before a screen is built, and each
// screen is gone before the next one starts.
const char* const kKinds[] = {"Wheel", "Vinyl", "Aero", "Bonnet", "Fin", "Wing"};
const char* const kTables[] = {"seq_camera", "seq_pin_camera", "seq_param", "seq_car_mat", "seq_lighting"};

// One damaged line of every key the screens look up, in the shape `line`
// gives it.
std::string Lines(std::string (*line)(const std::string& key)) {
    // `line` is a plain function pointer, so just lambdas without a capture can be passed. Six
    // kinds with two endings and three single keys give 15 lines.
    std::string text;
    for (const char* kind : kKinds) {
        text += line(std::string("Dress Up Parts ") + kind + " Left");
        text += line(std::string("Dress Up Parts ") + kind + " Get");
    }
    for (const char* key : {"Continue", "Dress Up", "Continue Light1"}) text += line(key);
    return text;
}

// The same body stands in all four sections, so one text suits each table file whichever section
// is looked up in it. The header row starts with three empty cells, which puts POS_X over the
// fourth cell, the first value after a key.
std::string Sectioned(const std::string& body) {
    std::string text;
    for (const char* s : {"camera_data", "param_data", "car_mat_data", "lighting_data"})
        text += std::string("<<") + s + ">>\n,,,POS_X,POS_Y,POS_Z,turn speed,tire speed,AXIS_X,ambient\n" +
                body + "<<end_" + s + ">>\n";
    return text;
}

class AfterRaceBadTablesTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        // A return or skip in the base SetUp leaves that function alone, so its outcome has to be
        // asked for here.
        if (IsSkipped() || HasFatalFailure()) return;
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_KEY);
        clMenuInput::create();
        std::string error;
        for (const char* w : {"csv/car", "model/car"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
    }
    void TearDown() override {
        delete clMenuInput::getInstance();
        clPinScreenTest::TearDown();
    }
    void WriteTables(const std::string& text) {
        std::string error;
        for (const char* t : kTables)
            ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), std::string("data/csv/load_csv/") + t + ".csv",
                                                text, error))
                << error;
        // The old manager goes before the new one is made; a plain assignment would build the
        // second while the first still lives, and the old destructor would run last.
        m_csv.reset();  // read afresh
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        ASSERT_EQ(clCSVObjectManager::getInstance(), m_csv.get());
    }
    // Runs the fiber a few frames and kills it.
    void RunBriefly(clFiber* f) {
        ASSERT_NE(f, nullptr);
        m_app->RegisterDrawFiber(f);
        for (int i = 0; i < 5; ++i) Frame();
        m_app->KillAll();
        // The killed fibers get three more runs in which to go before the count is taken.
        for (int i = 0; i < 3; ++i) m_app->Run();
        EXPECT_EQ(LiveFibers(), 0);
    }
};

bool Finite(const clVector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(AfterRaceBadTablesTest, EachScreenBuildsRunsAndGoes) {
    m_game->m_carProgress = 1;
    const int step = int(GetDressupStep(1, *clGame::GetStGamePlayerParts(&m_game->m_player[0])));
    // The rows that write a single key must name the kind this step looks up, or the cutSlots row
    // would find the defaults instead of 1 and 11. The table is indexed with step - 1, so step has
    // to be at least 1.
    const std::string kind = nsDressUpParts::PartsTypeName(enGetPartsType(GetPartsData[step - 1].partsType));
    // A row with both flags false checks just that the values are finite. The noise row passes its
    // length because its first byte is a NUL, which would otherwise end the string at once.
    const struct {
        const char* name;
        std::string text;
        bool defaults;  // every camera keeps its built-in value
        bool cutSlots;  // slots 0 and 1 read; the section ends before slot 2's line
    } cases[] = {
        {"cut in the middle of a line",
         "<<camera_data>>\n,,,POS_X,POS_Y\n,Dress Up Parts " + kind + " Left,,-20.2", false, false},
        {"words where numbers belong",
         Sectioned(Lines([](const std::string& k) { return "," + k + ",,abc,x y,--,inf?,e,.,\"\"\n"; })),
         true, false},
        {"the slot lines cut short by the section's end",
         "<<camera_data>>\n,,,POS_X\n,Dress Up Parts " + kind +
             " Left,,1,2,3,4,5,6,7\n,,,11,12,13,14,15,16,17\n" +
             "<<end_camera_data>>\n,,,21,22,23,24,25,26,27\n",
         false, true},
        {"no section marks", Lines([](const std::string& k) { return "," + k + ",,1,2,3,4,5,6,7\n"; }), true,
         false},
        {"binary noise", std::string("\0\xff<<camera_data>>\xfe,\0,\n,,,POS_X\r\r\n", 30), true, false},
        {"empty", "", true, false},
    };
    const nsDressUpParts::stDressUpCarParam defaults = nsDressUpParts::stDressUpCarParam::Defaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTables(c.text);
        // Set again for each row, because `kind` was worked out for progress 1.
        m_game->m_carProgress = 1;
        m_game->m_continueOption = true;
        auto* dress = static_cast<clSeqDressUpPartsThread*>(CreateDressUpParts());
        ASSERT_NE(dress, nullptr);
        const nsDressUpParts::cl2DMenuForCarDisp& d = dress->CarDisp();
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(Finite(d.slotCamera[k].eye));
            EXPECT_TRUE(Finite(d.slotCamera[k].target));
            // Slot 0 takes the key's own line (1), slot 1 the line below it (11). The line with 21
            // lies behind the end mark, so slot 2 keeps its default.
            const float readX[3] = {1.0f, 11.0f, defaults.camera[2].position.x};
            if (c.defaults) {
                EXPECT_EQ(d.slotCamera[k].eye.x, defaults.camera[k].position.x);
                EXPECT_EQ(d.slotCamera[k].target.z, defaults.camera[k].target.z);
            } else if (c.cutSlots) {
                EXPECT_EQ(d.slotCamera[k].eye.x, readX[k]);
            }
        }
        EXPECT_TRUE(Finite(d.getCamera.eye));
        RunBriefly(dress);

        auto* nitro = static_cast<clSeqNitroInfoToPinRegisterThread*>(CreateNitroInfoToPinRegister());
        ASSERT_NE(nitro, nullptr);
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(Finite(nitro->CarDisp().slotCamera[k].eye)) << k;
        EXPECT_TRUE(Finite(nitro->CarDisp().getCamera.eye));
        RunBriefly(nitro);

        // With the option on, the continue screen comes without its widgets, so it is turned off
        // here.
        m_game->m_continueOption = false;
        RunBriefly(m_app->CreateFiber<clSeqContinueThread>());
    }
}

}  // namespace
