/*
 * Replays recorded camera and car placements over four courses at boot, so that each scene loads
 * and draws what lies along the path. One clSeqRaceRunBoot fiber plays one course: its Run sets up
 * a record and yields, its Draw renders it. The controller chains these fibers: its Run waits for
 * the current one to end and raises m_nextRunReady, and its Draw then creates the next and queues
 * the stage files of the one after. l_boot_run_course holds the progress and outlives the
 * controller. SeqRaceRunBoot plays the same courses back to back without the controller.
 */
#include "seq/SeqBootRun.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/SNDApi.h"
#include "audio/clAudioEnvSound.h"
#include "common/Config.h"
#include "common/Fader.h"
#include "common/FileCacheManager.h"
#include "common/Log.h"
#include "common/ScreenSize.h"
#include "common/SeqCache.h"
#include "common/SpriteFont.h"
#include "game/Game.h"
#include "game/RaceCarParam.h"
#include "game/ghost/Ghost.h"
#include "graphics/GL.h"
#include "race_draw/CarResourceManager.h"
#include "race_draw/EffectManager.h"
#include "race_draw/Map.h"
#include "seq/BootFiberRef.h"
#include "seq/RaceReadyCamera.h"
#include "seq/RaceScene.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/BuildQueue.h"
#include "system/Graphics.h"
#include "system/Kickback.h"

namespace {

// The next course to finish, 1 to 4, or 5 when all are done. The controller moves it on only after
// a course has ended, so one created again after a stop midway starts that course over.
int l_boot_run_course = 1;

constexpr int kStageCacheKey = 9;
constexpr int kAllKinds = 255;
constexpr int kLastCourse = 4;
constexpr int kAllDone = 5;
constexpr int kRecordStep = 10;        // only every tenth record is replayed
constexpr int kLookAroundEvery = 120;  // records
constexpr int kLookAroundViews = 5;
constexpr float kFov = 0.8f;  // radians
constexpr float kNear = 5.0f;
constexpr float kFar = 1000000.0f;
constexpr float kPullBack = 15.0f;
constexpr int kDrivingFrom = 600;  // records up to here show the start smoke
const nsSpriteLayer::em2DLayerId kLayer = nsSpriteLayer::LAYER_SCREEN;

// Car id, then body colour, vinyl, aero, fin, wing, bonnet, wheel.
const int kBootCars[clRaceCarParam::kEntryNum][8] = {
    {5, 1, 7, 2, 2, 3, 5, 2}, {5, 1, 7, 2, 2, 3, 5, 2}, {5, 1, 7, 2, 2, 3, 5, 2}, {5, 1, 7, 2, 2, 3, 5, 2},
    {6, 2, 2, 2, 2, 3, 5, 3}, {7, 3, 3, 2, 2, 3, 5, 4}, {8, 4, 4, 2, 2, 3, 5, 5}, {1, 5, 5, 2, 2, 3, 5, 6},
    {2, 6, 6, 2, 2, 3, 5, 7}, {3, 7, 8, 2, 2, 3, 5, 8}, {4, 8, 9, 2, 2, 3, 5, 9},
};

clGame* Game() { return clGame::getInstance(); }

bool EntryInUse(int entry) {
    const clGame* game = Game();
    return game && clGame::GetStGamePlayer(&game->m_player[entry]) != 0;
}

int OwnEntry() {
    const clGame* game = Game();
    const int own = game ? game->m_pcbId : 0;
    return own >= 0 && own < clRaceCarParam::kEntryNum ? own : 0;
}

void ExtractCars() {
    if (clGhost* ghost = clGhost::getInstance()) ghost->ExtractSingle();
    if (clGame* game = Game()) game->SetSConfigPlay(false);
}

// Each car is a piece of the build queue running, if any: one car's models
// and textures are a frame's worth.
void CreateCarModels() {
    // Without the manager nothing is queued, and the run's constructor later creates the cars
    // without a prepared display object. Create the manager before calling this.
    clCarResourceManager* cars = clCarResourceManager::getInstance();
    if (!cars) return;
    for (int e = 0; e < clRaceCarParam::kEntryNum; ++e)
        if (EntryInUse(e))
            clBuildQueue::Later([cars, e] {
                cars->CreateCarDisp(static_cast<enGameEntry>(e), GetSeqRaceRunBootCarParam(e), false);
            });
}

clSpriteFont* MakeText(float x, float y) {
    const clGraphics* g = clGraphics::getInstance();
    clSpriteManager* manager = g ? g->getSpriteManager() : nullptr;
    if (!manager) return nullptr;
    auto* f = new clSpriteFont(manager);
    f->layer = kLayer;
    f->setFontType(6);
    f->setDatrums(3);
    f->setPosition(x, y);
    f->setModulateColor(1.0f, 0.2f, 0.2f, 1.0f);
    return f;
}

// The camera placement turned on the spot about the world's vertical axis.
clMatrix44f TurnAboutVertical(const clMatrix44f& view, float degrees) {
    // Inverting the view gives the camera's placement in the world. Only the three axis columns
    // are turned and the position in elements 12 to 14 stays, so the camera turns without moving.
    // At 90 degrees an axis (0, 0, 1) becomes (1, 0, 0).
    clMatrix44f w = view.inverse();
    const float a = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    for (int col = 0; col < 3; ++col) {
        const float x = w[4 * col], z = w[4 * col + 2];
        w[4 * col] = c * x + s * z;
        w[4 * col + 2] = -s * x + c * z;
    }
    return w.inverse();
}

}  // namespace

namespace nsBoot {
namespace nsRun {

std::string RecordFile(int course) {
    static const char* const kCity[] = {"chicago", "london", "sanfrancisco", "newyork"};
    if (course < 1 || course > kLastCourse) return {};
    return std::string("data/boot/boot_run_") + kCity[course - 1] + ".bin";
}

// Reads a four-byte count and then records of RECORD_SIZE bytes, each starting with a 64-byte view
// matrix followed by the car data. A missing file gives an empty list and no error text; a short
// header or a count larger than the file sets the text if error is not null. A read that fails
// midway keeps the records already complete.
std::vector<stRecord> ReadRecords(const std::string& path, std::string* error) {
    std::vector<stRecord> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;  // no file: no records
    struct stat st {};
    uint8_t head[4];
    if (fstat(fileno(f), &st) != 0 || st.st_size < 4 || std::fread(head, 1, 4, f) != 4) {
        if (error) *error = path + ": no record count";
        std::fclose(f);
        return out;
    }
    // The count is little-endian: bytes 58 02 00 00 give 600. The top byte is cast first because
    // shifting it as a signed int could overflow.
    const uint32_t count = head[0] | head[1] << 8 | head[2] << 16 | static_cast<uint32_t>(head[3]) << 24;
    // Only whole records inside the file: the stored count is not trusted.
    const uint64_t whole = static_cast<uint64_t>(st.st_size - 4) / RECORD_SIZE;
    const uint64_t n = std::min<uint64_t>(count, whole);
    if (n < count && error)
        *error =
            path + ": " + std::to_string(count) + " records announced, " + std::to_string(n) + " in the file";
    out.resize(n);
    for (uint64_t k = 0; k < n; ++k) {
        uint8_t raw[RECORD_SIZE];
        if (std::fread(raw, 1, RECORD_SIZE, f) != RECORD_SIZE) {
            out.resize(k);
            break;
        }
        std::memcpy(out[k].view.data(), raw, 64);
        std::memcpy(&out[k].disp, raw + 64, sizeof(ek::SInfoCarDisp));
    }
    std::fclose(f);
    return out;
}

// Makes up the effects for record f from the car's position p and its forward axis a. Up to record
// 600 there is only start smoke; after that marks, tire smoke and sparks stay on, and a cycle of
// 180 records switches the rest.
ek::SInfoCarEffect MakeEffect(int f, const clVector3f& p, const clVector3f& a) {
    ek::SInfoCarEffect e{};
    for (clVector3f& w : e.vWheelPos) w = p;
    if (f <= kDrivingFrom) {
        e.fStartSmoke = 1.0f;
        return e;
    }
    // Three phases of 60 records. Record 720 leaves 0, phase 0, and sets bBackFire; 780 leaves 60,
    // phase 1, for bBackFireWAccel; 840 leaves 120, phase 2, for nitro and fire marks. bBackFire
    // needs a remainder of exactly 0, which the replay step of 10 does hit.
    const int phase = (f % 180) / 60;
    const bool third = phase == 2;
    e.vVelocity = clVector3f(a.x * 10000.0f, a.y * 10000.0f, a.z * 10000.0f);
    for (int i = 0; i < 4; ++i) {
        e.fBlackMark[i] = 1.0f;
        e.fFireMark[i] = third ? 1.0f : 0.0f;
    }
    e.fTireSmoke[2] = e.fTireSmoke[3] = 1.0f;
    e.fWallSpark = 1.0f;
    e.fCarSpark = 1.0f;
    e.vWallSparkPos = e.vCarSparkPos = p;
    // A zero axis is kept as it is, which avoids a division by zero. Direction times scale comes
    // to a * 300, so a unit axis gives a spark vector of length 300.
    const float len = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const clVector3f dir = len != 0.0f ? clVector3f(a.x / len, a.y / len, a.z / len) : a;
    const float scale = len * 10000.0f * 0.03f;
    e.vWallSparkDir = e.vCarSparkDir = clVector3f(dir.x * scale, dir.y * scale, dir.z * scale);
    e.bBackFire = phase == 0 && f % 180 == 0 ? 1 : 0;
    e.bBackFireWAccel = phase == 1 ? 1 : 0;
    e.bBackFireNitro = third ? 1 : 0;
    e.fNitroVapour = third ? 1.0f : 0.0f;
    return e;
}

// Estimates how many frames Run will yield: one for each tenth record and five for each
// look-around, counted per 120 records and per area. Areas count double on courses 2 and 4. With
// 1200 records, course 1 and 3 areas it is 120 + (10 + 3) * 5 - 5 = 180. The result is at least 1
// because UpdateTexts divides by it.
int64_t ExpectedFrames(uint32_t records, int course, int areaCount) {
    const int64_t c = course == 2 || course == 4 ? 2 : 1;
    const int64_t n =
        static_cast<int64_t>(records) / 10 + (static_cast<int64_t>(records) / 120 + c * areaCount) * 5 - 5;
    return n < 1 ? 1 : n;
}

clCarConstructParam GetCarParam(int entry) {
    clCarConstructParam p;
    if (entry < 0 || entry >= clRaceCarParam::kEntryNum) entry = 0;
    const int* row = kBootCars[entry];
    p.SetCarId(static_cast<enGameCarId>(row[0]));
    for (int i = 0; i < 7; ++i) p.m_parts[i] = row[1 + i];
    p.SetScreenEnv(true);
    return p;
}

int GetBootRunCourse() { return l_boot_run_course; }
void SetBootRunCourse(int course) { l_boot_run_course = course; }

}  // namespace nsRun
}  // namespace nsBoot

// --- one course's run ---

clSeqRaceRunBoot::clSeqRaceRunBoot() : m_carParam(new clRaceCarParam) {
    clGame* game = Game();
    ExtractCars();
    // The course comes from the game object, so m_course must be set before a run is constructed,
    // as CreateSeqRaceRunBootThread and SeqRaceRunBoot do for courses 1 to 4.
    const enGameCourseId course = game ? game->m_course : GAME_COURSE_NONE;
    clRaceScene::stConstructParam param{4, course, true, true, true, true, false};
    m_scene = new clRaceScene(param);
    m_readyCamera = new clRaceReadyCamera;

    const int own = OwnEntry();
    clCarResourceManager* cars = clCarResourceManager::getInstance();
    for (int e = 0; e < clRaceCarParam::kEntryNum; ++e) {
        if (!EntryInUse(e)) continue;
        clCarConstructParam cp = GetSeqRaceRunBootCarParam(e);
        cp.SetStageId(course);
        clCarDisp2* disp = cars ? cars->GetCarDisp(static_cast<enGameEntry>(e)) : nullptr;
        if (disp)
            m_scene->CreateCar(e, disp, cp, e == own);
        else
            m_scene->CreateCar(e, cp, e == own);
    }
    if (game) game->m_raceActive = true;
    if (clGhost* ghost = clGhost::getInstance()) ghost->ExtractFaceLoad();
    m_scene->SetPreDraw(false);

    m_camera.mCamera.identity();
    m_camera.fFov = kFov;
    m_camera.fNear = kNear;
    m_fader = new clFader(nullptr);
    m_fader->setFade(0, 0, 0, true);

    std::string error;
    m_records = nsBoot::nsRun::ReadRecords(nsBoot::nsRun::RecordFile(course), &error);
    if (!error.empty()) nsLog::Error("boot", "%s", error.c_str());

    const float w2 = static_cast<float>(SCREEN_W / 2);
    m_text[0] = MakeText(w2 - 160, 700);
    m_text[1] = MakeText(w2 + 110, 700);
    m_text[2] = MakeText(w2 - 60, 730);
    if (m_text[0]) m_text[0]->setString(std::string("GAME DATA LOADING"), false);
}

clSeqRaceRunBoot::~clSeqRaceRunBoot() {
    if (clGame* game = Game()) game->m_raceActive = false;
    nsAudio::SNDStreamStop();
    if (nsAudio::clAudioEnvSound* env = nsAudio::clAudioEnvSound::getInstance()) env->Reset();
    for (clSpriteFont*& t : m_text) {
        delete t;
        t = nullptr;
    }
    delete m_fader;
    delete m_readyCamera;
    delete m_scene;
}

// The percentage spans all four courses, a quarter each: course 2 at half of its expected frames
// shows (1 + 0.5) * 25 = 37.5%. The dots change every five frames in a cycle of 25: one full-width
// space, then one to four middle dots.
void clSeqRaceRunBoot::UpdateTexts() {
    const clGame* game = Game();
    const int course = game ? game->m_course : 1;
    const clMap* map = m_scene ? m_scene->GetMap() : nullptr;
    const int areas = map ? map->GetAreaIndexMax() : 0;
    const int64_t n = nsBoot::nsRun::ExpectedFrames(static_cast<uint32_t>(m_records.size()), course, areas);
    const int dots = (m_frame / 5) % 5;
    m_dots = dots == 0 ? std::wstring(1, L'\u3000') : std::wstring(dots, L'\u30FB');
    const float share =
        (static_cast<float>(course - 1) + static_cast<float>(m_frame) / static_cast<float>(n)) * 0.25f *
        100.0f;
    char line[32];
    std::snprintf(line, sizeof line, "%.1f%%", static_cast<double>(share));
    m_percent = line;
    if (m_text[1]) m_text[1]->setString(m_dots, false);
    if (m_text[2]) m_text[2]->setString(m_percent, false);
}

// Hides clFiber::Yield so that each wait in Run also counts a frame, moves the fader and refreshes
// the texts. Calling the base version there would stall the percentage.
void clSeqRaceRunBoot::Yield() {
    ++m_frame;
    if (m_fader) m_fader->update();
    UpdateTexts();
    clFiber::Yield();
}

int clSeqRaceRunBoot::AreaIndex() {
    const clMap* map = m_scene->GetMap();
    return map ? map->GetAreaIndex() : 0;
}

// Puts the scene in the state of record f, which must be below the record count. Cars, effects and
// camera are set before the scene's Update, so it works with this record and not the last one.
void clSeqRaceRunBoot::SetupRecord(size_t f) {
    clGame* game = Game();
    const int own = OwnEntry();
    m_camera.mCamera = m_records[f].view;
    m_carParam->Init();

    const ek::SInfoCarDisp& disp = m_records[f].disp;
    const clVector3f position(disp.mBody[12], disp.mBody[13], disp.mBody[14]);
    const clVector3f forward(disp.mBody[8], disp.mBody[9], disp.mBody[10]);
    const ek::SInfoCarEffect effect = nsBoot::nsRun::MakeEffect(static_cast<int>(f), position, forward);
    // Every car stands at the recorded car's place, the own car first.
    for (int k = -1; k < clRaceCarParam::kEntryNum; ++k) {
        // k = -1 stands for the own entry, and the test below skips it when the loop meets it
        // again, so no car is set twice. With own = 2 the order is 2, 0, 1, 3 and so on.
        const int e = k < 0 ? own : k;
        if ((k >= 0 && e == own) || !EntryInUse(e)) continue;
        m_scene->SetCarParam(e, disp, effect);
        m_carParam->SetSInfoCarDisp(static_cast<enGameEntry>(e), disp);
        m_carParam->SetSInfoCarEffect(static_cast<enGameEntry>(e), effect);
    }
    m_carParam->SetSInfoCarCamera(m_camera);
    if (game) game->m_carParam = *m_carParam;
    if (clEffectManager* fx = clEffectManager::getInstance()) {
        const float b = f % 1000 < 500 ? 0.0f : 1.0f;
        fx->SetBlurParameter(b, 1.0f);
        fx->SetNitroFlag(b == 1.0f);
    }
    m_scene->SetCameraParam(kFov * 57.29577951308232f, kFar, kNear);

    clMatrix44f w = m_camera.mCamera.inverse();
    // Moves the camera 15 units along its own z axis, which points backwards in an OpenGL view.
    // The moved camera stays in m_camera, so the look-around turns about this point and not the
    // recorded one.
    for (int i = 0; i < 3; ++i) w[12 + i] += kPullBack * w[8 + i];
    m_camera.mCamera = w.inverse();
    m_scene->SetViewMatrix(m_camera.mCamera);
    m_scene->Update();
    if (clKickback* kb = clKickback::getInstance()) kb->initLamp();
}

void clSeqRaceRunBoot::DrawFirstRecord() {
    // A second call would start the race again. Run reads the same flag to skip StartRace and the
    // setup of record 0.
    if (m_firstRecordSet) return;
    m_firstRecordSet = true;
    m_scene->StartRace();
    // Read before SetupRecord updates the scene, the same order as in Run, so that Run can use it
    // for record 0.
    m_firstArea = AreaIndex();
    if (!m_records.empty()) SetupRecord(0);
    // The warm-up passes drew the textures and the map; the cars, the effect
    // passes, the composite and the console meet draw states of their own,
    // and a software renderer compiles a program variant at the first draw
    // with each (some 60 ms of the boot's first frame). Drawn into the
    // frame's own target: its format is part of those states.
    clGraphics* g = clGraphics::getInstance();
    if (g) g->bindSequence();
    m_scene->SetDraw2D(true);
    m_scene->Draw();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (g) g->unbindSequence();
}

void clSeqRaceRunBoot::Run(void*) {
    const bool prepared = m_firstRecordSet;
    if (!prepared) m_scene->StartRace();
    bool looked = false;
    int lastArea = 0;
    for (size_t f = 0; f < m_records.size(); f += kRecordStep) {
        // The area is read before this record's update, so a change caused by one record is
        // noticed at the next one played.
        const int area = f == 0 && prepared ? m_firstArea : AreaIndex();
        if (f != 0 || !prepared) SetupRecord(f);
        Yield();

        // Look around now and then, and in every new area, so the scene loads
        // what lies beside and behind the path.
        if (f % kLookAroundEvery == 0 || !looked || area != lastArea) {
            looked = true;
            lastArea = area;
            for (int k = 0; k < kLookAroundViews; ++k) {
                // Five turns of 72 degrees cover the full circle, beginning with the straight
                // view. Each starts from the unchanged m_camera, so the angles do not add up, and
                // the next SetupRecord sets the view forward again.
                m_scene->SetViewMatrix(TurnAboutVertical(m_camera.mCamera, 72.0f * k));
                Yield();
            }
        }
    }
}

void clSeqRaceRunBoot::Draw() {
    m_scene->SetDraw2D(true);
    m_scene->Draw();
    if (m_fader) m_fader->draw();
    if (!m_showTexts) return;
    for (clSpriteFont* t : m_text)
        if (t) t->draw();
}

// --- the controller ---

void clSeqBootRunThread::EntryNextStage(int nextCourse) {
    // The argument is the course being played and the files queued are those of the one after it:
    // 1 queues course 2. After course 4 there is nothing to queue.
    if (nextCourse >= kLastCourse) return;
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (!cache) return;
    nsSeqCache::EntryStageCache(static_cast<enGameCourseId>(nextCourse + 1), kStageCacheKey);
    cache->loadWait(kStageCacheKey);
    cache->startLoad(clFileCacheManager::SPLIT_NONE);
}

void clSeqBootRunThread::FreeStageKey() {
    if (clFileCacheManager* cache = clFileCacheManager::getInstance()) {
        cache->freeConvert(kAllKinds, kStageCacheKey);
        cache->freeKey(kStageCacheKey);
    }
}

// The work is handed over in order: the cars, then the first run, then its warm-up and first
// record. The pieces hold this, so the controller must live until they have run.
clSeqBootRunThread::clSeqBootRunThread() {
    m_nextCourse = l_boot_run_course;
    if (!clCarResourceManager::getInstance()) new clCarResourceManager;
    ExtractCars();
    CreateCarModels();
    // The first run's scene is a piece of its own, after the cars.
    clBuildQueue::Later([this] {
        m_currentRun = CreateSeqRaceRunBootThread(static_cast<enGameCourseId>(m_nextCourse));
        m_runRef.set(m_currentRun);
        EntryNextStage(m_nextCourse);
        ++m_nextCourse;
        // The scene's first draw compiles and uploads what the whole course
        // needs (some 300-600 ms on a software renderer): the race's warm-up
        // pieces do it behind the held frame, so the boot's first frame is a
        // frame's worth.
        if (auto* run = dynamic_cast<clSeqRaceRunBoot*>(m_currentRun))
            if (run->m_scene) run->m_scene->DrawFirst();
        // After the warm-up pieces: the run's first record, drawn once.
        clBuildQueue::Later([this] {
            if (auto* run = dynamic_cast<clSeqRaceRunBoot*>(m_runRef.get())) run->DrawFirstRecord();
        });
    });
}

// The run is killed before the car manager is deleted, because its scene may hold display objects
// taken from that manager.
clSeqBootRunThread::~clSeqBootRunThread() {
    if (m_runRef.live()) m_runRef.get()->Kill();
    m_runRef.reset();
    m_currentRun = nullptr;
    delete clCarResourceManager::getInstance();
    FreeStageKey();
}

void clSeqBootRunThread::Start() {
    Resume();
    if (m_runRef.live()) m_runRef.get()->Resume();
}

void clSeqBootRunThread::Stop() {
    if (m_runRef.live()) m_runRef.get()->Suspend();
    Suspend();
}

// Waits for each course to end and has Draw build the next. When course 1 ends m_nextCourse is 2;
// Draw builds that course and the number becomes 3. When course 4 ends it is 5, so Draw builds
// nothing and the loop stops.
void clSeqBootRunThread::Run(void*) {
    Yield();
    if (m_nextCourse <= kAllDone) {
        while (m_currentRun) {
            while (m_runRef.live()) Yield();
            // Its slot may be reaped and reused from the next pass on.
            m_runRef.reset();
            Yield();
            l_boot_run_course = m_nextCourse;
            m_currentRun = nullptr;
            m_nextRunReady = true;
            Yield();  // this frame's Draw builds the next run
            if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(true);
            if (++m_nextCourse > kAllDone) break;
        }
    }
    for (int i = 0; i < 10; ++i) Yield();
}

void clSeqBootRunThread::Draw() {
    if (m_nextRunReady) {
        m_nextRunReady = false;
        if (m_nextCourse < kAllDone) {
            m_currentRun = CreateSeqRaceRunBootThread(static_cast<enGameCourseId>(m_nextCourse));
            m_runRef.set(m_currentRun);
            SetSeqRaceRunBootDrawFont(m_currentRun, m_texts);
            // The stage key is freed only after the run has been created, and before
            // EntryNextStage uses the same key for the following course.
            FreeStageKey();
            EntryNextStage(m_nextCourse);
        }
    }
    if (clFiber* run = m_runRef.get()) {
        run->Draw();
    } else if (m_texts && !m_currentRun) {
        const clGraphics* g = clGraphics::getInstance();
        if (clSpriteManager* manager = g ? g->getSpriteManager() : nullptr) {
            clSpriteFont f(manager);
            f.layer = kLayer;
            f.setFontType(6);
            f.setDatrums(3);
            f.setPosition(static_cast<float>(SCREEN_W / 2 - 80), 700.0f);
            f.setString(std::string("COMPLETED!"), false);
            f.draw();
        }
    }
}

// With USE_BOOT_RUN off the run counts as finished from the start; without a config only the
// course number decides.
bool IsFinishBootRun() {
    const clConfig* cfg = clConfig::getInstance();
    return (cfg && !cfg->USE_BOOT_RUN) || l_boot_run_course >= kAllDone;
}

// m_course is set before the fiber is created because the run's constructor reads it. A course
// outside 1 to 4 leaves m_course as it was, and without an application the result is null.
clFiber* CreateSeqRaceRunBootThread(enGameCourseId course) {
    if (course >= 1 && course <= kLastCourse)
        if (clGame* game = Game()) game->m_course = course;
    clApplication* app = clApplication::getInstance();
    return app ? app->CreateFiber<clSeqRaceRunBoot>() : nullptr;
}

clCarConstructParam GetSeqRaceRunBootCarParam(int entry) { return nsBoot::nsRun::GetCarParam(entry); }

void SetSeqRaceRunBootDrawFont(clFiber* run, bool show) {
    if (auto* r = dynamic_cast<clSeqRaceRunBoot*>(run)) r->m_showTexts = show;
}

// Plays the four courses in turn and stops early if a sequence returns a nonzero result. It leaves
// l_boot_run_course alone, so what IsFinishBootRun reports does not change through it. Frame
// control is off meanwhile and then goes back to its earlier setting.
int SeqRaceRunBoot() {
    clAppSystem* sys = clAppSystem::getInstance();
    const bool pacing = sys && sys->isFrameControl();
    if (sys) sys->setFrameControl(false);
    clGraphics* g = clGraphics::getInstance();
    clFader* fader = g ? g->getFader() : nullptr;
    if (fader) fader->setFade(1, 1, 0, true);
    nsAudio::SNDLoadVolumeCSVData();
    const bool ownCars = !clCarResourceManager::getInstance();
    if (ownCars) new clCarResourceManager;
    ExtractCars();
    CreateCarModels();
    nsAudio::SNDSetMasterVolume(0, true);
    clGame* game = Game();
    if (game) game->m_course = static_cast<enGameCourseId>(1);
    clApplication* app = clApplication::getInstance();
    for (int course = 1; app && course <= kLastCourse; ++course) {
        if (app->RunSequence<clSeqRaceRunBoot>() != 0) break;
        // Set here for the next pass, whose constructor reads it; after the last course it stays
        // at 4.
        if (game && course < kLastCourse) game->m_course = static_cast<enGameCourseId>(course + 1);
    }
    delete clCarResourceManager::getInstance();
    if (sys) sys->setFrameControl(pacing);
    if (fader) fader->setFade(1, 1, 0, true);
    return 0;
}
