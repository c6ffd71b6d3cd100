/*
 * Steps the cabinet through its start-up checks one frame at a time and draws their status.
 * SeqBoot saves the old drive's power error, destroys the drive and runs the fiber; Run then moves
 * m_step from steering to camera, link and preload. Child fibers do the work and leave result
 * flags, which the step methods read once a child has ended and before its reference is reset. The
 * link fiber is created first but waits until CameraStep sets its m_go. Waiting frames must go
 * through this class's Yield, since it refreshes m_link and notices the end of the preload.
 */
#include "seq/SeqBoot.h"

#include <cstdio>
#include <string>

#include "audio/SNDApi.h"
#include "common/Config.h"
#include "common/SpriteAnime.h"
#include "common/SpriteFont.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "network/Net.h"
#include "seq/SeqBootDevice.h"
#include "seq/SeqBootNet.h"
#include "seq/SeqBootRun.h"
#include "system/Application.h"
#include "system/BuildQueue.h"
#include "system/CameraDeviceManager.h"
#include "system/CoinErrorProc.h"
#include "system/DrawError.h"
#include "system/Graphics.h"
#include "system/Kickback.h"
#include "system/LampPack.h"
#include "system/SignalService.h"
#include "system/SystemR5.h"
#include "testmode/TestMode.h"

namespace {

constexpr int kBootScene = 32;
constexpr int kAsteriskAnime = 82;
constexpr int kAnimeLoop = 6;
constexpr int kFont = 6;
constexpr int kPanelConnection = 13;  // "E30"
constexpr int kPanelCamera = 14;      // "E50"
constexpr int kPanelEmergency = 19;   // the camera switched off by the operator
constexpr int kHideAfter = 300;       // frames the emergency text stays
const nsSpriteLayer::em2DLayerId kLayer = nsSpriteLayer::LAYER_SCREEN;

struct stColour {
    float r, g, b, a;
};
constexpr stColour kWhite{1, 1, 1, 1};

// The start position is written only when both pointers are given and a sprite manager exists, so
// a caller must initialise its variables first.
void Text(float x, float y, int datum, const std::string& s, stColour c = kWhite, float* startX = nullptr,
          float* startY = nullptr) {
    const clGraphics* g = clGraphics::getInstance();
    clSpriteManager* manager = g ? g->getSpriteManager() : nullptr;
    if (!manager) return;
    clSpriteFont f(manager);
    f.layer = kLayer;
    f.setFontType(kFont);
    f.setDatrums(datum);
    f.setPosition(x, y);
    f.setModulateColor(c.r, c.g, c.b, c.a);
    f.setString(s, false);
    if (startX && startY) {
        float ax = 0, ay = 0;
        f.getStartPosition(startX, startY, &ax, &ay);
    }
    f.draw();
}

clTestMode* Store() { return clTestMode::getInstance(); }
// Without a test-mode store the power counts as on and the drive check is not skipped; PowerOnBoot
// takes the opposite default, which leaves out the database load.
bool SteeringPower() { return !Store() || Store()->m_steeringPower != 0; }
bool PowerOnBoot() { return Store() && Store()->m_powerOn != 0; }

bool CoinErrorShown() {
    const clDrawError* e = clDrawError::getInstance();
    return e && e->m_disp_coin;
}

// A coin error on display keeps its place: the new panel is dropped, not queued.
void ShowPanel(int number) {
    if (CoinErrorShown()) return;
    if (clDrawError* e = clDrawError::getInstance()) e->setError(number, 0);
}

void LatchHardwareError() {
    if (clApplication* app = clApplication::getInstance()) app->m_error_pending = true;
}

void SetBootFlag(bool on) {
    if (clApplication* app = clApplication::getInstance()) app->m_no_error_check = on;
}

int Volume(int which) { return Store() ? Store()->m_volume[which] : 0; }

// Each text is 11 characters long, so the rows stay equally wide. Here 2 is the good result and 3
// the bad one, the reverse of SteeringText.
const char* LinkStateText(int state) {
    switch (state) {
        case 1:
            return "CHECKING...";
        case 2:
            return "LINK OK    ";
        case 3:
            return "NG         ";
        default:
            return "           ";
    }
}

const char* SteeringText(int state) {
    switch (state) {
        case 1:
            return "CHECKING...";
        case 2:
            return "ERROR";
        case 3:
            return "OK";
        default:
            return "NO CHECK";
    }
}

}  // namespace

clSeqBootThread::clSeqBootThread() {
    clLampPack::OffAllLamp();
    const clConfig* cfg = clConfig::getInstance();
    const bool jamma = cfg && cfg->USE_JAMMA_DEVICE;
    // With the drive's power off and no I/O fault the state stays CHECK_NONE: the check fiber
    // still runs, but SteeringStep ignores its result.
    m_steerState = (SteeringPower() || clSystemR5::isError()) && jamma ? CHECK_RUNNING : CHECK_NONE;
    m_cameraState = cfg && cfg->USE_CAMERA_DEVICE ? CHECK_RUNNING : CHECK_NONE;
    if (clApplication* app = clApplication::getInstance()) {
        app->m_test_mode = false;
        // Stays set through the steering check; CameraStep clears it, or the end of Run when the
        // loop stops earlier.
        app->m_no_error_check = true;
    }

    m_asterisk = new clSpriteAnime;
    m_asterisk->setAnime(kAsteriskAnime, kAnimeLoop, 0, 0, 1);
    m_asterisk->loadSprite();
    m_asterisk->setLayer(kLayer);

    clApplication* app = clApplication::getInstance();
    // From course 5 on no preload is created, and LinkStep then ends the loop as soon as the link
    // check has finished.
    if (app && cfg && cfg->USE_BOOT_RUN && nsBoot::nsRun::GetBootRunCourse() < 5) {
        // The preload's cars and its first scene are several frames' worth:
        // built a piece a frame while the held frame is presented.
        clBuildQueue build;
        build.Add([this, app] { m_preload.set(app->CreateFiber<clSeqBootRunThread>()); });
        build.Run();
        if (m_preload.live()) {
            app->RegisterDrawFiber(m_preload.get());
            // Silent and without texts during the checks.
            m_preload.get()->m_texts = false;
            SetSeqRaceRunBootDrawFont(m_preload.get()->GetCurrentRun(), false);
        }
    }
    if (clCoinErrorProc* c = clCoinErrorProc::getInstance()) c->m_enable = true;
    m_ghostLoadPending = PowerOnBoot();
}

clSeqBootThread::~clSeqBootThread() {
    if (m_asterisk) m_asterisk->freeSprite();
    if (clDrawError* e = clDrawError::getInstance()) e->m_disp = e->m_disp_coin = false;
    if (clCoinErrorProc* c = clCoinErrorProc::getInstance()) {
        c->m_enable = false;
        c->m_error = false;
    }
    // An interrupted boot: the next one goes on with the first unfinished course.
    if (m_preload.live()) m_preload.get()->Kill();
    m_preload.reset();
    // Run muted the sound for the preload, so the operator's volumes come back only after the
    // preload is gone.
    SetAudioConf();
    delete m_asterisk;
}

void clSeqBootThread::SetNetConf() {
    clNet* net = clNet::getInstance();
    const clTestMode* t = Store();
    if (!net || !t) return;
    // The operator's id counts from 1, the link's from 0: id 1 becomes slot 0, which Draw prints
    // as "PCB ID:1" again.
    net->setPcbId(t->m_pcbId - 1);
    net->setTotalMachine(t->m_totalMachine);
    net->setInterfaceAddress();
}

void clSeqBootThread::SetAudioConf() {
    nsAudio::SNDLoadVolumeCSVData();
    nsAudio::SNDSetBgmVolume(Volume(clTestMode::VOLUME_BGM));
    nsAudio::SNDSetSeVolume(Volume(clTestMode::VOLUME_SE));
    nsAudio::SNDSetEngineVolume(Volume(clTestMode::VOLUME_ENGINE));
    nsAudio::SNDSetVoiceVolume(Volume(clTestMode::VOLUME_VOICE));
    nsAudio::SNDSetMasterVolume(Volume(clTestMode::VOLUME_GAME), true);
    nsAudio::SNDSetAttractVolume(Volume(clTestMode::VOLUME_ATTRACT), true);
    nsAudio::SNDSwitchVolumeType(nsAudio::VOLUME_TYPE_MASTER);
}

// Copies first and drops the reference afterwards, so the last states of an ended link fiber stay
// in m_link for the screen and for Run's final test. With no fiber at all, finished becomes true
// and LinkStep does not wait.
void clSeqBootThread::SyncLink() {
    if (clSeqBootNetThread* n = m_net.get()) {
        m_link.ng = n->m_ng;
        m_link.remainingTime = n->m_remainingTime;
        for (int i = 0; i < 4; ++i) m_link.linkState[i] = n->m_linkState[i];
        m_link.mergeRunning = n->m_mergeRunning;
        m_link.finished = !m_net.live();
    } else {
        m_link.mergeRunning = false;
        m_link.finished = true;
    }
    if (m_link.finished) m_net.reset();
}

void clSeqBootThread::Yield() {
    if (clGame* game = clGame::getInstance()) game->m_scene = static_cast<enGameScene>(kBootScene);
    clFiber::Yield();
    if (clDrawError* e = clDrawError::getInstance()) e->update();
    SyncLink();
    // Forgotten as soon as it has ended: its slot may be reaped and reused.
    if (!m_preload.empty() && !m_preload.live()) {
        m_preload.reset();
        // The reference is empty from here on, so this flag is what lets PreloadStep tell a
        // preload that ended from one that was never there.
        m_preloadFinished = true;
    }
}

// Returns true while the check fiber runs. A false return ends Run's loop before CameraStep, so
// the link fiber is not released and no link check takes place. The I/O board fault is tested
// before the drive's own code because the check fiber reports both through the same m_failed.
bool clSeqBootThread::SteeringStep() {
    // A check that could not be started counts as finished without failure.
    if (m_steer.live()) return true;
    const clSeqBootSteerDeviceThread* steer = m_steer.get();
    const bool failed = steer && steer->m_failed;
    m_steer.reset();
    if (m_steerState == CHECK_RUNNING) {
        if (failed) {
            m_steerState = CHECK_ERROR;
            if (clSystemR5::isError()) {
                ShowPanel(kPanelConnection);
                LatchHardwareError();
                return false;
            }
            if (!SteeringPower()) return false;
            if (!CoinErrorShown())
                if (clDrawError* e = clDrawError::getInstance()) {
                    clKickback* kb = clKickback::getInstance();
                    const std::string code = kb ? kb->getErrorString() : std::string();
                    // No drive object, or a drive without an error text, shows E20.
                    e->setError(code.empty() ? "E20" : code.c_str(), 0);
                }
            LatchHardwareError();
            return false;
        }
        m_steerState = CHECK_OK;
    }
    // The camera fiber starts only now, so the two device checks do not overlap.
    m_step = STEP_CAMERA;
    if (clApplication* app = clApplication::getInstance())
        m_camera.set(app->CreateFiber<clSeqBootCameraDeviceThread>());
    return true;
}

// A camera failure is shown but does not stop the boot: once the fiber has ended, the step always
// moves on to the link check.
void clSeqBootThread::CameraStep() {
    SetBootFlag(false);  // the test switch works from here on
    if (m_camera.live()) return;
    const clSeqBootCameraDeviceThread* cam = m_camera.get();
    const bool failed = cam && cam->m_failed;
    m_camera.reset();
    if (m_cameraState == CHECK_RUNNING) {
        const clTestMode* t = Store();
        // With both settings at 0 the camera fiber releases the device and leaves m_failed false,
        // so the test below keeps CHECK_OK and the notice stays until Run's timer hides it.
        if (t && t->m_cameraMode == 0 && t->m_manualCamera == 0) {
            ShowPanel(kPanelEmergency);
            m_cameraState = CHECK_OK;
            m_hideTimerOn = true;
            m_hideTimer = 0;
        }
        if (failed) {
            m_cameraState = CHECK_ERROR;
            ShowPanel(kPanelCamera);
        } else {
            m_cameraState = CHECK_OK;
        }
    }
    // Releases the link fiber, which has waited for this flag since Run created it. Its countdown
    // therefore starts after the device checks, however long they took.
    if (clSeqBootNetThread* n = m_net.get()) n->m_go = true;
    m_step = STEP_LINK;
}

// A preload that ended during the checks ends the loop here, without going through STEP_PRELOAD.
bool clSeqBootThread::LinkStep() {
    clSeqBootRunThread* preload = m_preload.live() ? m_preload.get() : nullptr;
    // The preload waits while the boot merge of the player databases runs.
    if (preload && m_link.mergeRunning) preload->Stop();
    if (!m_link.finished) return true;
    if (!m_preload.live()) {
        m_preload.reset();
        return false;
    }
    // Ends the pause that the Stop calls above began; it is called even when no merge ran.
    preload->Start();
    preload->m_texts = true;
    SetSeqRaceRunBootDrawFont(preload->GetCurrentRun(), true);
    m_step = STEP_PRELOAD;
    return true;
}

bool clSeqBootThread::PreloadStep() {
    if (m_preload.live()) return true;
    m_preload.reset();
    if (m_preloadFinished)
        if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(false);
    return false;
}

void clSeqBootThread::Run(void*) {
    clApplication* app = clApplication::getInstance();
    if (app) m_net.set(app->CreateFiber<clSeqBootNetThread>());
    SyncLink();
    if (m_net.live()) m_link.finished = false;

    SetAudioConf();
    if (!m_preload.empty()) {
        // Must follow SetAudioConf, which would bring the volumes back.
        nsAudio::SNDSetSeVolume(0);
        nsAudio::SNDSetEngineVolume(0);
        nsAudio::SNDSetVoiceVolume(0);
        nsAudio::SNDSetMasterVolume(0, true);
        nsAudio::SNDSetAttractVolume(0, true);
    }
    SetNetConf();

    // The enum values do not give the order: STEP_LINK is 1 but runs third. Each step method sets
    // its successor in m_step.
    m_step = STEP_STEERING;
    Yield();  // one frame of "PLEASE WAIT..." before the blocking load
    if (PowerOnBoot())
        if (clGhostManager* db = clGhostManager::getInstance()) {
            db->load();
            db->removeUnuseData();
        }
    m_ghostLoadPending = false;
    // Started after the blocking load, so that the load does not stall the drive's frame-by-frame
    // polling.
    if (app) m_steer.set(app->CreateFiber<clSeqBootSteerDeviceThread>());

    for (bool go = true; go;) {
        switch (m_step) {
            case STEP_STEERING:
                go = SteeringStep();
                break;
            case STEP_CAMERA:
                CameraStep();
                break;
            case STEP_LINK:
                go = LinkStep();
                break;
            case STEP_PRELOAD:
                go = PreloadStep();
                break;
            default:
                go = false;
                break;
        }
        // CameraStep zeroes the timer and this line counts in the same pass, so the panel goes on
        // the 301st pass: 300 > 300 is still false.
        if (m_hideTimerOn && ++m_hideTimer > kHideAfter) {
            if (clDrawError* e = clDrawError::getInstance()) e->m_disp = false;
            m_hideTimerOn = false;
        }
        if (go) Yield();
    }

    if (clGame* game = clGame::getInstance()) game->m_mergeIdleScreen = true;
    // Needed for a boot that ended in the steering step, where CameraStep never cleared the flag:
    // the waiting loop below can only be left if the test switch works.
    SetBootFlag(false);
    // A failed drive with its power on, or a duplicate PCB id: only the test
    // switch leads on.
    if ((m_steerState == CHECK_ERROR && SteeringPower()) || m_link.ng)
        for (;;) Yield();
}

void clSeqBootThread::Draw() {
    if (m_ghostLoadPending) {
        Text(704, 656, 4, "PLEASE WAIT...");
        return;
    }
    char line[128];
    if (!m_link.ng && m_link.remainingTime != 0) {
        // Frames at 60 a second become seconds and hundredths: 1234 frames give 20 and 2056 % 100
        // = 56, printed as "020.56".
        const float t = static_cast<float>(m_link.remainingTime);
        std::snprintf(line, sizeof line, "%03d.%02d", static_cast<int>(t * 0.016666668f),
                      static_cast<int>(t * 1.6666667f) % 100);
        Text(1120, 656, 1, line);
    }
    Text(320, 192, 1, "              LINK                   ");
    const clNet* net = clNet::getInstance();
    const int own = net ? net->getPcbId() : -1;
    for (int i = 0; i < 4; ++i) {
        std::snprintf(line, sizeof line, "PCB ID:%d %s   %s", i + 1, LinkStateText(m_link.linkState[i]),
                      "           ");
        float x = 0, y = 0;
        Text(380, 224 + 32.0f * i, 1, line, kWhite, &x, &y);
        // The own row's label is printed again in yellow from the start position the whole row
        // returned, so the two prints coincide. Without a link object own is -1 and no row
        // matches.
        if (i == own) {
            std::snprintf(line, sizeof line, "PCB ID:%d", i + 1);
            Text(x, y, 0, line, {1, 1, 0.5f, 1});
        }
    }
    // Tells the operator that the PCB id is a duplicate and that the PCB-ID and TOTAL MACHINE
    // settings must be changed under GAME OPTION in the test mode.
    if (m_link.ng)
        Text(320, 416, 1,
             "\u3000\u3000\u3000\u3000PCB-IDが重複しています。\n"
             "\u3000\u3000\u3000\u3000TEST MODEの、GAME OPTIONで\n"
             "\u3000\u3000\u3000\u3000PCB-IDとTOTAL MACHINEの設定を変更してください。\n");
    // Asks people to keep their hands off the steering wheel while the self check runs; it goes
    // when SteeringStep sets a result.
    if (m_steerState == CHECK_RUNNING)
        Text(600, 400, 1, "ハンドルに手を触れないでください。", {1, 0.5f, 0.5f, 1});
    Text(112, 90, 1, "STEERING CHECK");
    Text(380, 90, 1, SteeringPower() ? SteeringText(m_steerState) : "Steering wheel Power OFF");
    if (clSeqBootNetThread* n = m_net.get()) n->Draw();
    if (m_asterisk) {
        m_asterisk->update();
        m_asterisk->draw(false);
    }
    if (clDrawError* e = clDrawError::getInstance()) e->draw();
}

int SeqBoot() {
    const float depth = clSpriteAnime::getDefaultStereoVisualZ();
    clSpriteAnime::setDefaultStereoVisualZ(0.0f);
    // The camera check fiber reaches the manager through getInstance, so it has to exist before
    // the sequence runs.
    if (!clCameraDeviceManager::getInstance()) new clCameraDeviceManager;

    clSignalService* service = clSignalService::getInstance();
    // Held while the old drive is read and destroyed, just as the steering check holds it while
    // creating the new one.
    if (service) service->lock();
    // Cleared first, so that without a drive object no error is carried over. The error must be
    // read before destroy; the steering check acts on it later.
    nsBoot::SetKickbackPowerError(false);
    if (clKickback* kb = clKickback::getInstance()) nsBoot::SetKickbackPowerError(kb->getPowerError());
    clKickback::destroy();
    if (service) service->unlock();

    clApplication* app = clApplication::getInstance();
    const int result = app ? app->RunSequence<clSeqBootThread>() : 0;
    if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(true);
    clSpriteAnime::setDefaultStereoVisualZ(depth);
    return result;
}
