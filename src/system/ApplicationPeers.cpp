/*
 * Gives the application's tick one object through which it reads and drives the game, the link,
 * the coin unit, the sound, the fades and the test mode store. Callers fetch it with get(), which
 * returns the object installed by set() or else a built-in default. Its queries look the subsystem
 * up at the moment of the call and use a fixed value or a member of this object when there is
 * none, so the tick can run before a subsystem exists or after it is gone. Values kept in those
 * fallback members are not handed to a subsystem that appears later.
 */
#include "system/ApplicationPeers.h"

#include "audio/SNDApi.h"
#include "audio/clAudio.h"
#include "audio/clAudioEnvSound.h"
#include "common/DateTime.h"
#include "common/Fader.h"
#include "network/Net.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/CameraDeviceManager.h"
#include "system/Coin.h"
#include "system/GameHooks.h"
#include "system/Graphics.h"
#include "system/Kickback.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"
#include "testmode/TestMode.h"
#include "testmode/TestModeFile.h"

namespace {
// Serves the calls while nothing is installed, and its members then hold the fallback state.
clApplicationPeers l_default;
clApplicationPeers* l_installed = nullptr;
}  // namespace

clApplicationPeers::~clApplicationPeers() = default;

clApplicationPeers& clApplicationPeers::get() { return l_installed ? *l_installed : l_default; }
// Keeps the bare pointer and takes no ownership: the object must stay alive while installed.
// Passing null brings the default back.
void clApplicationPeers::set(clApplicationPeers* peers) { l_installed = peers; }

// The game object belongs to the game library, which builds on this one: its
// state and steps go through the hooks the object installs while it exists.
bool clApplicationPeers::hasGame() const { return nsGameHooks::pGameScene != nullptr; }
// Without a game the scene is 0, which lies outside the battle range 15 to 22, so the link check
// stays idle.
int clApplicationPeers::getScene() const { return nsGameHooks::pGameScene ? nsGameHooks::pGameScene() : 0; }
int clApplicationPeers::getMode() const { return nsGameHooks::pGameMode ? nsGameHooks::pGameMode() : 0; }
int clApplicationPeers::getClearMode() const {
    // The fallback is written by clearAll when there is no game to take the mode.
    return nsGameHooks::pGameRequestedMode ? nsGameHooks::pGameRequestedMode() : m_clear_mode;
}
int clApplicationPeers::getLinkIndex() const {
    return nsGameHooks::pGamePcbId ? nsGameHooks::pGamePcbId() : 0;
}
bool clApplicationPeers::getMember(int j) const {
    // The valid cabinets are 0 to 3. Others read as no member, and neither the hook nor the array
    // sees the bad index.
    if (j < 0 || j >= 4) return false;
    return nsGameHooks::pGameBattleMember ? nsGameHooks::pGameBattleMember(j) : m_member[j];
}
void clApplicationPeers::setMember(int j, bool on) {
    if (j < 0 || j >= 4) return;
    // Reading and writing test different hooks, so the game must install both together; with only
    // one of them, a member set here would not be the one getMember returns.
    if (nsGameHooks::pGameSetBattleMember)
        nsGameHooks::pGameSetBattleMember(j, on);
    else
        m_member[j] = on;
}
// A missing hook means no permit. The battle-entry watchdog then counts up and withdraws the entry
// once it passes 80 ticks.
bool clApplicationPeers::isBattleEntryPermit() const {
    return nsGameHooks::pGameLinkGroupAgree && nsGameHooks::pGameLinkGroupAgree();
}
bool clApplicationPeers::isAttractFlag() const {
    return nsGameHooks::pGameCoinStart && nsGameHooks::pGameCoinStart();
}
void clApplicationPeers::clearTitleCredit() {
    if (nsGameHooks::pGameClearLogoFlag) nsGameHooks::pGameClearLogoFlag();
}
bool clApplicationPeers::isAttractStartReady() const {
    return nsGameHooks::pIsAttractStartReady && nsGameHooks::pIsAttractStartReady();
}
void clApplicationPeers::clearAttractLoop() {
    if (nsGameHooks::pClearAttractLoop) nsGameHooks::pClearAttractLoop();
}
// Clears the game's record only. The link holds its own mask, set through setBattlePcbBitOld, and
// the end of a battle resets both.
void clApplicationPeers::clearBattleFlag() {
    if (nsGameHooks::pGameClearBattlePcbBitsOld) nsGameHooks::pGameClearBattlePcbBitsOld();
}
void clApplicationPeers::gameUpdate() {
    if (nsGameHooks::pGameUpdate) nsGameHooks::pGameUpdate();
}
void clApplicationPeers::gameDraw() {
    if (nsGameHooks::pGameDraw) nsGameHooks::pGameDraw();
}
// Without a game only the mode is kept, for getClearMode; the course is dropped.
void clApplicationPeers::clearAll(int mode, int course) {
    if (nsGameHooks::pGameClearAll)
        nsGameHooks::pGameClearAll(mode, course);
    else
        m_clear_mode = mode;
}
void clApplicationPeers::updateNewPinCode() {
    if (nsGameHooks::pGameUpdateNewPinCode) nsGameHooks::pGameUpdateNewPinCode();
}

bool clApplicationPeers::isIOBoardError() const { return clSystemR5::isError(); }

bool clApplicationPeers::hasNet() const { return clNet::getInstance() != nullptr; }

void clApplicationPeers::cameraUpdate() {
    if (clCameraDeviceManager* camera = clCameraDeviceManager::getInstance()) camera->Update();
}

void clApplicationPeers::netUpdate() {
    if (clNet* net = clNet::getInstance()) net->update();
}

// Expands to two statements, the second a return, so it must end the function body. The expression
// may use the local net and is evaluated only when a link exists.
#define RG_NET_QUERY(expr, fallback)         \
    const clNet* net = clNet::getInstance(); \
    return net ? (expr) : (fallback)

// True without a link, so a missing link does not count as disagreement in the battle-entry
// watchdog.
bool clApplicationPeers::checkAgreeLinkGroupId() const { RG_NET_QUERY(net->checkAgreeLinkGroupId(), true); }
bool clApplicationPeers::CheckFound(int j) const { RG_NET_QUERY(net->CheckFound(j), false); }
bool clApplicationPeers::isFound(int j) const { RG_NET_QUERY(net->isFound(j), false); }
bool clApplicationPeers::isPlay(int j) const { RG_NET_QUERY(net->isPlay(j), false); }
// The one link query here besides the group check that falls back to true: with no link a cabinet
// counts as playing alone.
bool clApplicationPeers::isSingle(int j) const { RG_NET_QUERY(net->isSingle(j), true); }
bool clApplicationPeers::isBattle(int j) const { RG_NET_QUERY(net->isBattle(j), false); }
bool clApplicationPeers::isBattleEntry(int j) const { RG_NET_QUERY(net->isBattleEntry(j), false); }
int clApplicationPeers::getJoinState(int j) const { RG_NET_QUERY(net->getJoinState(j), 0); }
bool clApplicationPeers::isBattleEntryStalled(int j) const {
    // Fetched before the macro, which returns. Without an application the rate is 60, the same
    // default the link check uses for its limit.
    const clAppSystem* app = clAppSystem::getInstance();
    RG_NET_QUERY(net->isBattleEntryStalled(j, app ? app->getFrameRate() : 60), false);
}
bool clApplicationPeers::isJoinState(int j, int state) const {
    RG_NET_QUERY(net->isJoinState(j, state), false);
}
bool clApplicationPeers::getConnectError(int j) const { RG_NET_QUERY(net->getConnectError(j), false); }

#undef RG_NET_QUERY

void clApplicationPeers::setConnectError(bool on) {
    if (clNet* net = clNet::getInstance()) net->setConnectError(on);
}

void clApplicationPeers::setBattleEntry(bool on) {
    if (clNet* net = clNet::getInstance()) net->setBattleEntry(on);
}

void clApplicationPeers::setBattlePcbBitOld(int mask) {
    if (clNet* net = clNet::getInstance()) net->setBattlePcbBitOld(mask);
}

// Puts the link flags back to a cabinet playing alone, which is why single is the one set to true.
// The short form leaves the live camera, title and logo flags as they are; full clears them too.
void clApplicationPeers::clearLinkPlay(bool full) {
    clNet* net = clNet::getInstance();
    if (!net) return;
    net->setPlay(false);
    net->setSingle(true);
    net->setBattleEntry(false);
    net->setBattlePcbBit(0);
    net->setBattlePcbBitOld(0);
    net->setJoinAttractSync(false);
    net->setJoinAttractLoadSync(false);
    net->setJoinAttractStart(false);
    net->setJoinAttractEnd(false);
    if (!full) return;
    net->setJoinAttractLiveCamera(false);
    net->setJoinAttractTitle(false);
    net->setJoinAttractDreloLogo(false);
}

// Without a store the cabinet behaves as with the store's start values.
namespace {
// Looked up anew on each call, so a store created later takes over from the fallbacks at once.
clTestMode* Store() { return clTestMode::getInstance(); }
}  // namespace

bool clApplicationPeers::isSteeringPower() const { return Store() ? Store()->m_steeringPower != 0 : true; }
// Needs the running test mode, the store's overlay flag and no monitor pattern on screen. A
// missing application or store gives false.
bool clApplicationPeers::isTestModeMenu() const {
    const clApplication* app = clApplication::getInstance();
    const clTestMode* store = Store();
    return app && app->m_test_mode && store && store->m_errorOverlay && !store->m_monitorPattern;
}
bool clApplicationPeers::isEffect3D() const { return Store() ? Store()->m_effect3D != 0 : true; }
// Reads the same place setExitRequest writes, chosen by whether the store exists. A request made
// before the store was created is not seen through it afterwards.
bool clApplicationPeers::getExitRequest() const {
    return Store() ? Store()->m_leaveTestMode != 0 : m_exit_request;
}
void clApplicationPeers::setExitRequest(bool on) {
    if (Store()) {
        Store()->m_leaveTestMode = on ? 1 : 0;
    } else {
        m_exit_request = on;
    }
}
int clApplicationPeers::getAttractVolume() const {
    return Store() ? Store()->m_volume[clTestMode::VOLUME_ATTRACT] : 0;
}
void clApplicationPeers::saveCoin() {
    if (!Store()) return;
    // Written beside the frames; the coin file's next load waits for it.
    const nsTestModeFile::clSavesLater later;
    // The guard object above is still in scope here, and it must stay so during the save for the
    // deferred writing to apply.
    Store()->SaveCoin();
}
void clApplicationPeers::countCoin() {
    // Changes the count in memory only; the callers ask for the save separately.
    if (Store()) ++Store()->m_bookKeeping1[clTestMode::BK1_TOTAL_COIN];
}
void clApplicationPeers::countService() {
    if (Store()) ++Store()->m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE];
}
bool clApplicationPeers::isCameraOn() const { return Store() ? Store()->m_manualCamera != 0 : true; }
bool clApplicationPeers::isCameraAuto() const { return Store() ? Store()->m_cameraMode != 0 : true; }
bool clApplicationPeers::getCameraFailure() const {
    return Store() ? Store()->m_cameraError != 0 : m_camera_failure;
}
void clApplicationPeers::setCameraFailure(bool on) {
    if (Store()) {
        Store()->m_cameraError = on ? 1 : 0;
    } else {
        m_camera_failure = on;
    }
}
int clApplicationPeers::getLastLeftCredit() const { return Store() ? Store()->m_entryCredits : 0; }
int clApplicationPeers::getLastServiceCredit() const { return Store() ? Store()->m_entryServiceCredits : 0; }
int clApplicationPeers::getLastUseCredit() const { return Store() ? Store()->m_usedCredits : 0; }
void clApplicationPeers::resetPowerOnStamps() {
    if (!Store()) return;
    // Read once so that both stamps are identical; two readings could fall on different seconds.
    const clDateTime now;
    Store()->m_powerTimeMark = now;
    Store()->m_powerOnMark = now;
}

bool clApplicationPeers::hasKickback() const { return clKickback::getInstance() != nullptr; }
std::string clApplicationPeers::getKickbackError() const {
    clKickback* k = clKickback::getInstance();
    // An empty string stands for no error as well as for no kickback unit; hasKickback tells them
    // apart.
    return k ? k->getErrorString() : std::string();
}

namespace {
// Null when there is no graphics object or it has no fader, and both fade functions then use
// m_fade.
clFader* Fader() {
    const clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}
}  // namespace

void clApplicationPeers::setFade(float from, float to, float seconds, bool black) {
    if (clFader* f = Fader()) {
        f->setFade(from, to, seconds, black);
    } else if (seconds <= 0.0f) {
        m_fade = to;
    }
}

float clApplicationPeers::getFade() const {
    const clFader* f = Fader();
    return f ? f->getFade() : m_fade;
}

namespace {
// The coin unit's own getInstance creates it; here only an existing one counts.
clCoin* Coin() { return teSingleton<clCoin>::getInstance(); }
}  // namespace

void clApplicationPeers::audioUpdate() {
    if (nsAudio::clAudio* a = nsAudio::clAudio::getInstance()) a->update();
}
void clApplicationPeers::envSoundUpdate() {
    if (nsAudio::clAudioEnvSound* e = nsAudio::clAudioEnvSound::getInstance()) e->Update();
}
void clApplicationPeers::streamStop() { nsAudio::SNDStreamStop(); }
// The number is cast to the sound type without a range check, so callers must pass a valid one.
void clApplicationPeers::oneshotPlay(int id) { nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id)); }
void clApplicationPeers::oneshotStop(int id) { nsAudio::SNDOneshotStop(nsAudio::emOneshotType(id)); }
void clApplicationPeers::setAttractVolume(int volume, bool attract) {
    nsAudio::SNDSetAttractVolume(volume, attract);
}
bool clApplicationPeers::isPlayCoinZeroVolume() const { return nsAudio::SNDIsPlayCoinZeroVolume(); }

bool clApplicationPeers::hasCoin() const { return Coin() != nullptr; }

bool clApplicationPeers::hasGhostManager() const {
    return nsGameHooks::pHasGhostManager && nsGameHooks::pHasGhostManager();
}

bool clApplicationPeers::dumpGhostManager(const char* path) {
    // Also false when the hook is missing, so a caller sees one failure result for both cases.
    return nsGameHooks::pDumpGhostManager && nsGameHooks::pDumpGhostManager(path);
}
int clApplicationPeers::getCoin() const { return Coin() ? Coin()->getCoin(0) : 0; }
// The default cost of 1 against the default credit of 0 means a cabinet without a coin unit never
// appears to have enough credit for a start.
int clApplicationPeers::getCost() const { return Coin() ? Coin()->getCost(COIN_COST_GAME) : 1; }
bool clApplicationPeers::isFreePlay() const { return Coin() && Coin()->isFreePlay(); }
bool clApplicationPeers::enoughCoin() { return Coin() && Coin()->enoughCoin(0, COIN_COST_GAME); }
void clApplicationPeers::setcheckCoinFlag(bool on) {
    if (Coin()) Coin()->setcheckCoinFlag(on);
}
void clApplicationPeers::coinUpdate() {
    if (Coin()) Coin()->update();
}
int clApplicationPeers::getCoinError() const {
    const int e = Coin() ? Coin()->getError(0) : 0;
    // Only codes 1 and 2 pass; another code, such as 3, is reported as 0, no error.
    return e == 1 || e == 2 ? e : 0;
}
// The error itself comes from the JVIO layer, but it is asked for only while a coin unit exists.
bool clApplicationPeers::getServiceError() const { return Coin() && r5JvioGetServiceError() != 0; }
void clApplicationPeers::addCoin(int n) {
    if (Coin()) Coin()->addCoin(0, n);
}
void clApplicationPeers::addService(int n) {
    if (Coin()) Coin()->addService(0, n);
}
// Either mode is enough to refuse the coin and service shortcuts. Without a coin unit this is
// false, and addCoin and addService then do nothing.
bool clApplicationPeers::isCoinTestOrBootMode() const {
    return Coin() && (Coin()->getTestMode() || Coin()->getBootMode());
}
