/*
 * Turns the board's running coin and service counters into credits, totals, bookkeeping calls and
 * sounds. Each update() first calls updateDevice(), which compares the counters with the last ones
 * seen and credits the difference; update() then tries a pending clear and plays at most one coin
 * and one service sound. Paid and service credits are kept apart but count together towards a
 * price. Test, boot and sound-test modes hold back parts of this, while the last counter readings
 * are followed throughout.
 */
#include "system/Coin.h"

#include <algorithm>

#include "system/CoinPeers.h"
#include "system/CoinTestModePeers.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"
#include "testmode/TestMode.h"

namespace {

// Scenes 1-8 are the attract loop; in scene 22 coins are counted but not saved.
bool IsAttractScene(int scene) { return scene >= 1 && scene <= 8; }
const int SCENE_NO_SAVE = 22;
const int SOUND_GAP_FRAMES = 20;
clCoinTestModePeers l_store_peers;

enum { SE_COIN_ZERO_VOLUME = 0, SE_COIN = 1, SE_SERVICE = 29, SE_SERVICE_ZERO_VOLUME = 30 };

}  // namespace

struct clCoin::stPimpl {
    bool testMode = false;
    bool freePlay = false;
    bool clearPending = false;
    bool bootMode = false;
    bool soundTestMode = false;
    bool switchTest = false;
    int cost[2] = {2, 2};
    int credits = 0;
    // -1 means no usable reading so far; the next one only becomes the reference and credits
    // nothing.
    int lastDeviceCoin = -1;
    int lastDeviceService = -1;
    int totalCoin = 0, totalService = 0;
    int coinOnly = 0;
    int serviceCredits = 0;
    int coinChute = 1;
    bool coinThisFrame = false, serviceThisFrame = false;
    int pendingCoinSounds = 0, pendingServiceSounds = 0;
    int soundGap = 0;
    bool firstLook = true;
    int useCoin = 0;
    bool checkCoinFlag = false;
    int error = 0;
    bool serviceError = false;  // the board's service error in the last look

    // The cap applies to paid and service credits separately, so their sum can exceed it.
    int cap() const { return switchTest ? COIN_MAX_TEST_MODE : COIN_MAX; }
    // false, changing nothing, when the count would go negative.
    bool add(int& count, int amount) {
        if (testMode || amount == 0) return true;
        const int next = count + amount;
        if (next < 0) return false;
        count = std::min(next, cap());
        return true;
    }
};

clCoin::clCoin() : m_p(new stPimpl) {
    // If the board can be read now, its present counts become the reference, so coins it counted
    // before this object existed are not credited.
    m_p->lastDeviceCoin = getDeviceCoin(0);
    m_p->lastDeviceService = getDeviceService(0);
    clTestModePeers::set(&l_store_peers);
    // The store is created first and handed its coin options to no coin unit:
    // take them here, or a restart would sell games at the start values.
    if (const clTestMode* t = clTestMode::getInstance()) {
        setCost(COIN_COST_GAME, t->m_gameCost);
        setCost(COIN_COST_CONTINUE, t->m_continueCost);
        setFreePlay(t->m_freePlay != 0);
    }
}

clCoin::~clCoin() {
    if (&clTestModePeers::get() == &l_store_peers) clTestModePeers::set(nullptr);
}

clCoin* clCoin::getInstance() {
    if (clCoin* c = teSingleton<clCoin>::getInstance()) return c;
    static std::unique_ptr<clCoin> l_created;
    l_created.reset(new clCoin);
    return l_created.get();
}

bool clCoin::isFreePlay() const { return m_p->freePlay; }
void clCoin::setFreePlay(bool on) { m_p->freePlay = on; }
void clCoin::setCost(COIN_COST kind, int cost) { m_p->cost[kind == COIN_COST_CONTINUE ? 1 : 0] = cost; }
int clCoin::getCost(COIN_COST kind) const { return m_p->cost[kind == COIN_COST_CONTINUE ? 1 : 0]; }
void clCoin::setCoinChute(int credits) { m_p->coinChute = credits; }
int clCoin::getCoinChute() const { return m_p->coinChute; }

int clCoin::getCoin(int) const { return m_p->credits + m_p->serviceCredits; }
int clCoin::getTotalCoin(int) const { return m_p->totalCoin; }
int clCoin::getTotalService(int) const { return m_p->totalService; }
int clCoin::getCoinOnly(int) const { return m_p->coinOnly; }
int clCoin::getServiceOnly(int) const { return m_p->serviceCredits; }
int clCoin::getUseCoin(int) const { return m_p->useCoin; }
int clCoin::getError(int) const { return m_p->error; }
void clCoin::setServiceOnly(int value, int) { m_p->serviceCredits = value; }
void clCoin::clearTotal(int) { m_p->totalCoin = m_p->totalService = 0; }

// Only asks; enoughCoin is the call that takes the price.
bool clCoin::checkCoin(int, COIN_COST kind) const {
    return m_p->freePlay || m_p->credits + m_p->serviceCredits >= getCost(kind);
}

bool clCoin::enoughCoin(int, COIN_COST kind) {
    if (m_p->freePlay) return true;
    const int cost = getCost(kind);
    if (m_p->credits + m_p->serviceCredits < cost) return false;
    // Service credits are spent first. With cost 2, one service credit and three paid ones, the
    // service credit and one paid credit go, leaving 0 and 2.
    const int fromService = std::min(m_p->serviceCredits, cost);
    m_p->serviceCredits -= fromService;
    m_p->credits -= cost - fromService;
    m_p->useCoin += cost;
    return true;
}

bool clCoin::addCoin(int, int amount) { return m_p->add(m_p->credits, amount); }
bool clCoin::addService(int, int amount) { return m_p->add(m_p->serviceCredits, amount); }

void clCoin::clear() {
    // The credits themselves stay until update() carries out the clear; queued sounds go at once.
    m_p->clearPending = true;
    m_p->pendingCoinSounds = m_p->pendingServiceSounds = 0;
}

int clCoin::setTestMode(bool on, int, bool clear) {
    m_p->testMode = on;
    // Only leaving test mode with `clear` set drops the credits here; the return value is the paid
    // credits left.
    if (!on && clear) {
        m_p->clearPending = true;
        m_p->credits = m_p->coinOnly = m_p->serviceCredits = 0;
    }
    return m_p->credits;
}

bool clCoin::getTestMode() const { return m_p->testMode; }

void clCoin::setBootMode(bool on) {
    m_p->bootMode = on;
    m_p->pendingCoinSounds = m_p->pendingServiceSounds = 0;
}

bool clCoin::getBootMode() const { return m_p->bootMode; }
void clCoin::setSoundTestMode(bool on) { m_p->soundTestMode = on; }
void clCoin::SetTestModeSwitchTest(bool on) { m_p->switchTest = on; }
void clCoin::setcheckCoinFlag(bool on) { m_p->checkCoinFlag = on; }
bool clCoin::getcheckCoinFlag() const { return m_p->checkCoinFlag; }
void clCoin::setClearCoinFlag(bool on) { m_p->clearPending = on; }

namespace {
// The board's entry must be ready and its last request answered: before the
// first answer, or after a failed one, the record holds no board reading, and
// taking such a 0 as the reference would credit every coin the board counted.
// A counter is taken once two answers have agreed on it.
int DeviceCoin(const clSystemR5::stBoardRecord& board) {
    // -1 stands for no usable reading, which keeps it distinct from a counter at 0.
    if (!clSystemR5::sm_jamma_flag || !board.fresh()) return -1;
    const R5JVIO_COIN& c = board.io.coin[0];
    if (c.confirmed && (c.status == 0 || c.status == 2) && c.inc == 0 && c.dec == 0) return c.coin;
    return -1;
}

int DeviceService(const clSystemR5::stBoardRecord& board) {
    if (!clSystemR5::sm_jamma_flag || !board.fresh()) return -1;
    const R5JVIO_SERVICE& s = board.io.service[0];
    if (s.inc == 0 && s.dec == 0) return s.service;
    return -1;
}
}  // namespace

int clCoin::getDeviceCoin(int) { return DeviceCoin(clSystemR5::getBoardRecord()); }

int clCoin::getDeviceService(int) { return DeviceService(clSystemR5::getBoardRecord()); }

void clCoin::update() {
    stPimpl& p = *m_p;
    clCoinPeers& peers = clCoinPeers::get();
    p.coinThisFrame = p.serviceThisFrame = false;
    // The device look comes first, so coins it credits are already included when a pending clear
    // takes its amount.
    updateDevice(0);

    if (p.clearPending && (getCoin(0) == 0 || addCoin(0, -getCoin(0)))) p.clearPending = false;
    if (p.error == 1 && p.serviceError) return;
    if (p.testMode || p.bootMode || p.soundTestMode) return;
    // After a sound sets the gap to 20, the next 19 updates that get this far stop here and the
    // 20th may play again. Waiting sounds stay queued, so three coins at once are heard one after
    // another.
    if (p.soundGap > 0 && --p.soundGap > 0) return;

    // The volume question is asked once, and only when a sound is waiting, so a coin and a service
    // sound in the same update get the same answer.
    const bool quiet =
        (p.pendingCoinSounds > 0 || p.pendingServiceSounds > 0) && peers.SNDIsPlayCoinZeroVolume();
    if (p.pendingCoinSounds > 0) {
        peers.SNDOneshotPlay(quiet ? SE_COIN_ZERO_VOLUME : SE_COIN);
        if (IsAttractScene(peers.GetSceneNumber())) peers.SetCoinInAttract();
        --p.pendingCoinSounds;
        p.soundGap = SOUND_GAP_FRAMES;
    }
    if (p.pendingServiceSounds > 0) {
        peers.SNDOneshotPlay(quiet ? SE_SERVICE_ZERO_VOLUME : SE_SERVICE);
        if (IsAttractScene(peers.GetSceneNumber())) peers.SetCoinInAttract();
        --p.pendingServiceSounds;
        p.soundGap = SOUND_GAP_FRAMES;
    }
}

void clCoin::updateDevice(int) {
    stPimpl& p = *m_p;
    clCoinPeers& peers = clCoinPeers::get();
    // One copy of the board's entry for the whole look.
    const clSystemR5::stBoardRecord board = clSystemR5::getBoardRecord();
    const int deviceCoin = DeviceCoin(board);
    const int deviceService = DeviceService(board);
    const bool serviceError = clSystemR5::sm_jamma_flag && board.serviceError != 0;
    p.serviceError = board.serviceError != 0;
    // The error of the previous look decides whether coins count in this one, since p.error is
    // only renewed at the end.
    const int error = p.error;

    if (!p.testMode && !p.bootMode) {
        if (error != 1 && deviceCoin >= 0) {
            if (p.lastDeviceCoin == -1 || deviceCoin <= p.lastDeviceCoin) {
                p.firstLook = false;  // a first reading, or a counter that went back: only a reference
            } else {
                // The counter is cumulative, so one look may find several coins. With coinChute 2
                // and a counter going from 5 to 8, delta is 3: six credits are added, up to the
                // cap, while totalCoin and coinOnly rise by 3.
                const int delta = deviceCoin - p.lastDeviceCoin;
                if (!p.clearPending) {
                    p.coinThisFrame = true;
                    // Coins found in the very first look share a single sound, however many there
                    // were.
                    p.pendingCoinSounds += p.firstLook ? 1 : delta;
                }
                if (!p.soundTestMode) peers.AddBookKeepingCoin(p.coinChute * delta);
                if (peers.GetSceneNumber() != SCENE_NO_SAVE && !p.soundTestMode) peers.SaveCoin();
                p.credits = std::min(p.credits + p.coinChute * delta, p.cap());
                p.firstLook = false;
                p.totalCoin += delta;
                p.coinOnly += delta;
            }
        }
        // A service error blocks only the service count; sound-test mode also blocks it, whereas
        // coins are still credited there without bookkeeping.
        if (!serviceError && !p.soundTestMode && deviceService >= 0) {
            if (p.lastDeviceService == -1 || deviceService <= p.lastDeviceService) {
                p.firstLook = false;
            } else {
                const int delta = deviceService - p.lastDeviceService;
                if (!p.clearPending) {
                    p.serviceThisFrame = true;
                    p.pendingServiceSounds += p.firstLook ? 1 : delta;
                }
                peers.AddBookKeepingService(p.coinChute * delta);
                if (peers.GetSceneNumber() != SCENE_NO_SAVE) peers.SaveCoin();
                p.serviceCredits = std::min(p.serviceCredits + p.coinChute * delta, p.cap());
                p.firstLook = false;
                p.totalService += delta;
            }
        }
    }
    // The reference moves even when nothing was credited, so coins counted in test mode or during
    // error 1 are not credited later. An unreadable look leaves it alone, so coins counted
    // meanwhile show up in the next good reading.
    if (deviceCoin != -1) p.lastDeviceCoin = deviceCoin;
    if (deviceService != -1) p.lastDeviceService = deviceService;

    const int condition = clSystemR5::sm_jamma_flag ? board.io.coin[0].status : 0;
    // Conditions above 3 are folded into 4; with sm_jamma_flag off the condition is 0, so no error
    // is reported.
    p.error = condition <= 3 ? condition : 4;
}
