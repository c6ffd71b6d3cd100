// The dress-up step over three plays of one credit, through the flow: the
// select menu's step, the flow's result cars, the dress-up screen on them and
// the record saving. The part the title offers is the part the centre car
// wears, the decision fits it, and the next play offers the step after it.
#include <gtest/gtest.h>

#include <vector>

#include "common/FileCacheManager.h"
#include "game/Game.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarResourceManager.h"
#include "seq/SeqFlowMain.h"
#include "seq/afterrace/SeqContinue.h"
#include "seq/afterrace/SeqDressUpParts.h"
#include "seq/entry/DressupParts.h"
#include "mkdata/PlayerDbTree.h"
#include "seq/entry/PinScreenFixture.h"
#include "seq/util/menu/dress_up/GetPartsData.h"
#include "system/MenuInput.h"

namespace {

constexpr int kCar = 2;
const char* const kPin = "123412341234";

struct stPlay {
    int stored = -1;     // the step the select menu took from the record
    int titled = 0;      // the step the dress-up screen titles
    stCarParts before;   // the parts the car raced with
    stCarParts centre;   // the centre car's parts at the start of the choice
    stCarParts decided;  // the entry's parts after the decision
    int saved = -1;      // the step the record holds after the save
};

bool l_pin = false;
std::vector<stPlay> l_plays;

stPlay& Current() { return l_plays.back(); }

bool SameParts(const stCarParts& a, const stCarParts& b) {
    return a.m_vinyl == b.m_vinyl && a.m_aero == b.m_aero && a.m_fin == b.m_fin && a.m_wing == b.m_wing &&
           a.m_bonnet == b.m_bonnet && a.m_wheel == b.m_wheel;
}

stCarParts OwnParts() { return *clGame::GetStGamePlayerParts(&clGame::getInstance()->m_player[0]); }

// The select menu's write of the chosen car: the PIN player's stored car and
// step, or an empty record's stock car and step 0 for a guest.
int Select() {
    clGame* game = clGame::getInstance();
    stGamePlayer* own = &game->m_player[0];
    l_plays.emplace_back();
    clGame::SetStGamePlayerCarId(own, enGameCarId(kCar));
    if (l_pin) {
        int8_t code[12];
        for (int i = 0; i < 12; ++i) code[i] = int8_t(kPin[i] - '0');
        clGame::SetStGamePlayerPinCode(own, code);
        game->m_pinPlayer = true;
        game->SetPinPlayerData(reinterpret_cast<const char*>(code));
        game->SetPpdSelectCar(kCar);
    } else {
        stCarParts stock = OwnParts();
        stock.m_vinyl = stock.m_aero = stock.m_fin = stock.m_wing = stock.m_bonnet = stock.m_wheel = 1;
        clGame::SetStGamePlayerParts(own, stock);
        game->m_carProgress = 0;
    }
    Current().stored = game->m_carProgress;
    return 0;
}

// The race fiber's part of the dress-up screen: built with the race fiber,
// held until the race is over, then run to its end with no input.
class clRaceWithDressUp : public clFiber {
public:
    clRaceWithDressUp() {
        Current().before = OwnParts();
        m_dressUp = CreateDressUpParts();
        if (m_dressUp) m_dressUp->Suspend();
        Current().titled = clGame::getInstance()->m_carProgress;
        if (const clCarResourceManager* cars = clCarResourceManager::getInstance())
            if (clCarDisp2* centre = cars->GetResultCarDisp(clCarResourceManager::RESULT_CAR_1))
                Current().centre = centre->GetParam().GetParts();
    }
    void Run(void*) {
        if (m_dressUp) {
            m_dressUp->Resume();
            clApplication::getInstance()->RegisterDrawFiber(m_dressUp);
            while (!m_dressUp->IsKilled()) Yield();
        }
        Current().decided = OwnParts();
        clApplication::getInstance()->m_next_seq = 0;
    }

private:
    clFiber* m_dressUp = nullptr;
};

clFiber* MakeRace() { return clApplication::getInstance()->CreateFiber<clRaceWithDressUp>(); }

class clEndNow : public clFiber {
public:
    void Run(void*) { clApplication::getInstance()->m_next_seq = 0; }
};
clFiber* MakeEntryList() { return clApplication::getInstance()->CreateFiber<clEndNow>(); }

// The continue screen's save, then a continue for the first two plays.
int Continue() {
    clGame* game = clGame::getInstance();
    clSeqContinueThread screen;
    screen.SaveGhostFiles();
    stGhostPinPlayerData record;
    const std::string pin = kPin;
    if (l_pin && clGhostManager::getInstance()->searchByPin(nsPlayerDbTree::PinFromDigits(pin), record))
        Current().saved = record.m_custom[kCar - 1].m_progress;
    game->m_continuePlay = l_plays.size() < 3;
    return 0;
}

class DressUpStepFlowTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        clMenuInput::create();
        m_cache = std::make_unique<clFileCacheManager>();
        m_config->USE_CAMERA_DEVICE = false;
        nsSeqFlow::ResetSubFlows();
        nsSeqFlow::stSubFlows& f = nsSeqFlow::SubFlows();
        f.attract = [] { return 0; };
        f.selectMenu = &Select;
        f.pixcamShot = [] { return 0; };
        f.gameRuleSingle = [] { return 0; };
        f.createRaceSingle = &MakeRace;
        f.createEntryList = &MakeEntryList;
        f.continueScreen = &Continue;
        l_plays.clear();
    }
    void TearDown() override {
        nsSeqFlow::ResetSubFlows();
        m_cache.reset();
        delete clMenuInput::getInstance();
        clPinScreenTest::TearDown();
    }
    // Three plays of one credit; every play's offer checked.
    void ThreePlays() {
        ASSERT_EQ(SeqFlowApp(), 0);
        ASSERT_EQ(l_plays.size(), 3u);
        for (size_t i = 0; i < l_plays.size(); ++i) {
            const stPlay& p = l_plays[i];
            SCOPED_TRACE("play " + std::to_string(i + 1));
            ASSERT_GE(p.titled, 1);
            ASSERT_LE(p.titled, 36);
            EXPECT_EQ(p.titled, int(GetDressupStep(p.stored + 1, p.before)))
                << "the step after the stored one, passing over parts the car wears";
            const stCarParts offered = GetDressupNextCarParts(enGameCarParts(p.titled), p.before);
            EXPECT_TRUE(SameParts(p.centre, offered)) << "the centre car wears the titled part";
            EXPECT_TRUE(SameParts(p.decided, offered)) << "the decision fits the titled part";
            if (l_pin) {
                EXPECT_EQ(p.saved, p.titled) << "the record keeps the offered step";
            }
            if (i > 0 && l_pin) {
                EXPECT_EQ(p.stored, l_plays[i - 1].saved) << "the next play starts from the saved step";
            }
        }
    }
    std::unique_ptr<clFileCacheManager> m_cache;
};

TEST_F(DressUpStepFlowTest, AGuestIsOfferedTheFirstStepNotFittedEveryPlay) {
    l_pin = false;
    ThreePlays();
    for (const stPlay& p : l_plays) EXPECT_EQ(p.titled, 1) << "a guest's car comes back stock";
}

TEST_F(DressUpStepFlowTest, APinPlayerWalksOnFromTheStoredStep) {
    l_pin = true;
    stGhostPinPlayerData r = nsPlayerDbTree::MakePin(1, 0, clDateTime());
    r.m_pin = nsPlayerDbTree::PinFromDigits(kPin);
    r.m_custom[kCar - 1].m_progress = 5;  // a stock car that has come this far
    ASSERT_TRUE(m_db->addPinPlayerData(r));
    ThreePlays();
    std::vector<int> titled;
    for (const stPlay& p : l_plays) titled.push_back(p.titled);
    // Vinyl 3, vinyl 7, then the fin.
    EXPECT_EQ(titled, (std::vector<int>{6, 7, 8}));
}

}  // namespace
