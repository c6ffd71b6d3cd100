// The attract demo's recorded race, made with the headless race engine on the
// generated London course: seven auto-pilot runs at cruise speeds close to the
// player's become the target cars of one more race, whose per-frame records of
// engine steps 2400..4399 are stored as the demo replays them. Also the cue
// list, the showcase recording with its break-object flight, the showcase
// parameters and the demo photos.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "common/MatrixBuilder.h"
#include "engine/ekCIdExc.h"
#include "engine/ekSeq.h"
#include "mkdata/PictureWords.h"
#include "mkdata/Mkdata.h"
#include "racerun/RaceRun.h"

namespace nsMkdata {

namespace {

constexpr int kLondon = 2;
constexpr int kFirst = 2400, kLast = 4400;  // the recording window (engine steps)
constexpr float kPlayerKmh = 172.0f;
// Close to the player's speed, so the rivals stay near it through the window.
constexpr float kRivalKmh[7] = {166, 168, 170, 174, 176, 178, 180};
constexpr int kProductRecords = 400;
constexpr int kProductKey = 320, kStageRecord = 330;
// Past the key the car crawls at a fiftieth of a record a frame: ending 12
// records after it gives about five seconds of slow motion.
constexpr int kProductLast = kProductKey + 12;
constexpr float kStageTurn = 0.44f;  // the letters' row about the vertical
// The showcase steps through the objects' entries only from its key record on,
// from entry 0 and ever slower (about 12 entries to its end), so their flight
// starts two entries in and is fast: in slow motion it still shows.
constexpr int kThrowEntry = 2;
constexpr int kPhotoW = 120, kPhotoH = 160;

template <class T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// One car's display, effect and hit records (924 bytes).
void PutCar(std::string& out, int slot) {
    ek::SInfoCarDisp d;
    std::memset(static_cast<void*>(&d), 0, sizeof d);
    ek::SInfoCarEffect e;
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    ek::SInfoCarHit h;
    std::memset(static_cast<void*>(&h), 0, sizeof h);
    if (slot == ek::CIdExc::nVIdMyCar)
        ek::CSeq::GetInfoMyCarDisp(&d, &e);
    else
        ek::CSeq::GetInfoRivalCarDisp(slot, &d, &e);
    ek::CSeq::GetInfoCarHit(slot, &h);
    Put(out, d);
    Put(out, e);
    Put(out, h);
}

// A second view of the player's car: higher and farther behind.
ek::SInfoCarCamera FarCamera(const ek::SInfoCarCamera& near) {
    ek::SInfoCarDisp d;
    std::memset(static_cast<void*>(&d), 0, sizeof d);
    ek::CSeq::GetInfoMyCarDisp(&d, nullptr);
    const float* b = d.mBody.m;
    const float px = b[12], py = b[13], pz = b[14];
    float hx = b[8], hz = b[10];
    const float len = std::sqrt(hx * hx + hz * hz);
    if (len > 1e-6f) hx /= len, hz /= len;
    ek::SInfoCarCamera c = near;
    CreateLookAtMatrix(&c.mCamera, px - hx * 14.0f, py + 6.0f, pz - hz * 14.0f, px + hx * 6.0f, py + 1.0f,
                       pz + hz * 6.0f, 0, 1, 0);
    return c;
}

struct stRace {
    std::string player, hud, camera, cameraFar;
    ek::SInfoCarDisp grid;  // the player's car standing on the grid
    std::vector<std::string> rivals = std::vector<std::string>(7);
};

bool RecordRace(const std::vector<std::string>& targets, stRace& race) {
    nsRaceRun::stOptions o;
    o.course = kLondon;
    o.targetKmh = kPlayerKmh;
    o.maxFrames = kLast + 2;
    o.targets = targets;
    int step = 0;
    o.afterExec = [&]() {
        ++step;
        if (step == 1) ek::CSeq::GetInfoMyCarDisp(&race.grid, nullptr);
        if (step < kFirst || step >= kLast) return;
        PutCar(race.player, ek::CIdExc::nVIdMyCar);
        for (int i = 0; i < 7; ++i) PutCar(race.rivals[static_cast<std::size_t>(i)], ek::CIdExc::nVIdTargetAry[i]);
        ek::SPlayState ps;
        ek::S2DInfoPlay p{};
        ek::S2DInfoMeter m{};
        ek::S2DInfoSign s{};
        ek::S2DInfoRival r{};
        ek::CSeq::GetPlayState(&ps);
        ek::CSeq::Get2DInfoPlay(&p);
        ek::CSeq::Get2DInfoMeter(&m);
        ek::CSeq::Get2DInfoSign(&s);
        ek::CSeq::Get2DInfoRival(&r);
        Put(race.hud, ps), Put(race.hud, p), Put(race.hud, m), Put(race.hud, s), Put(race.hud, r);
        ek::SInfoCarCamera c{};
        ek::CSeq::GetInfoCarCamera(&c);
        // The player marker is hidden over one passage of the race.
        const uint8_t hidden = step >= 3000 && step < 3060 ? 1 : 0;
        Put(race.camera, c), Put(race.camera, hidden);
        Put(race.cameraFar, FarCamera(c)), Put(race.cameraFar, uint8_t{0});
    };
    const nsRaceRun::stResult res = nsRaceRun::Run(o);
    return res.initOk && step >= kLast - 1;
}

// The showcase car from a standing start, one record per engine step.
std::string ProductRecording() {
    std::string out;
    Put(out, static_cast<uint32_t>(kProductRecords));
    nsRaceRun::stOptions o;
    o.course = kLondon;
    o.targetKmh = 120;
    o.maxFrames = kProductRecords;
    int n = 0;
    o.afterExec = [&]() {
        if (n++ < kProductRecords) PutCar(out, ek::CIdExc::nVIdMyCar);
    };
    nsRaceRun::Run(o);
    // A race that ended early still leaves a complete file: repeat the last record.
    const std::size_t want = 4 + static_cast<std::size_t>(kProductRecords) * 924;
    while (out.size() < want && out.size() >= 4 + 924) out.append(out, out.size() - 924, 924);
    if (out.size() < want) out.resize(want, '\0');
    return out;
}

// Where the showcase car is at one of its records (its body translation).
void ProductPlace(const std::string& product, int record, float* p) {
    ek::SInfoCarDisp d;
    std::memcpy(static_cast<void*>(&d), product.data() + 4 + static_cast<std::size_t>(record) * 924, sizeof d);
    p[0] = d.mBody.m[12], p[1] = d.mBody.m[13], p[2] = d.mBody.m[14];
}

// The showcase stage in world units (decimetres). The title letters stand at
// the camera's target, 2 m beside where the car is at the stage record, turned
// as the demo turns them (0.44 about the vertical): the camera faces them
// from 16 m on the side of the car's path away from them, so the car passes
// between. The objects stand in a row 3 m behind the letters.
struct stStage {
    float at[3];      // the car at the stage record
    float target[3];  // where the camera looks, the letters' place
    float eye[3];
    float row[3];   // the way the letters and the objects run
    float away[3];  // from the camera towards the letters, level
};

stStage ProductStage(const std::string& product) {
    stStage s;
    float before[3];
    ProductPlace(product, kStageRecord, s.at);
    ProductPlace(product, kStageRecord - 20, before);
    float fx = s.at[0] - before[0], fz = s.at[2] - before[2];
    const float len = std::sqrt(fx * fx + fz * fz);
    if (len < 1.0f) fx = 0.0f, fz = 1.0f;  // a car that did not move: along z
    else fx /= len, fz /= len;
    const float side[3] = {fz, 0.0f, -fx};
    const float turn = kStageTurn;
    s.row[0] = std::cos(turn), s.row[1] = 0.0f, s.row[2] = std::sin(turn);
    float front[3] = {-std::sin(turn), 0.0f, std::cos(turn)};
    // The camera on the far side of the path from the letters.
    if (front[0] * side[0] + front[2] * side[2] > 0.0f) front[0] = -front[0], front[2] = -front[2];
    for (int k = 0; k < 3; ++k) {
        s.target[k] = s.at[k] + 20.0f * side[k];
        s.eye[k] = s.target[k] + 160.0f * front[k];
        s.away[k] = -front[k];
    }
    s.target[1] += 8.0f, s.eye[1] += 30.0f;
    return s;
}

// 13 objects standing 1.9 m apart in a row behind the title letters, blown up
// and away on ballistic arcs from entry kThrowEntry on.
std::string BreakObjectMatrices(const stStage& st) {
    std::string out;
    for (int f = 0; f < kProductRecords; ++f)
        for (int i = 0; i < 13; ++i) {
            clMatrix44f m;
            const float along = 19.0f * static_cast<float>(i - 6);
            float back = 30.0f, y = st.at[1];
            if (f >= kThrowEntry) {
                const float t = static_cast<float>(f - kThrowEntry) / 60.0f;
                const float up = 280.0f + 20.0f * static_cast<float>(i % 4);
                y += up * t - 0.5f * 98.0f * t * t;
                if (y < st.at[1]) y = st.at[1];
                back += (80.0f + 30.0f * static_cast<float>(i % 3)) * t;
                const float a = 6.0f * t * static_cast<float>(1 + i % 5);
                m.m[0] = std::cos(a), m.m[1] = std::sin(a), m.m[4] = -std::sin(a), m.m[5] = std::cos(a);
            }
            m.m[12] = st.target[0] + st.away[0] * back + st.row[0] * along;
            m.m[13] = y;
            m.m[14] = st.target[2] + st.away[2] * back + st.row[2] * along;
            Put(out, m);
        }
    return out;
}

// A 120 x 160 RGB photo in its own colour with its number drawn large.
std::string Photo(const std::string& text, uint8_t r, uint8_t g, uint8_t b) {
    std::string out(static_cast<std::size_t>(kPhotoW * kPhotoH * 3), '\0');
    clTextLayout layout(text, kPhotoW, kPhotoH);
    for (int y = 0; y < kPhotoH; ++y)
        for (int x = 0; x < kPhotoW; ++x) {
            const bool ink = layout.ink(x, y);
            char* px = &out[static_cast<std::size_t>((y * kPhotoW + x) * 3)];
            px[0] = static_cast<char>(ink ? 255 - r : r);
            px[1] = static_cast<char>(ink ? 255 - g : g);
            px[2] = static_cast<char>(ink ? 255 - b : b);
        }
    return out;
}

const char kCueList[] =
    "NAME,VALUES\n"
    "SLOW,2700,2900,1.0,0.05,0.05,0.2,2710,2820,0\n"
    "SLOW,3300,3450,1.0,0.05,0.05,0.25,3310,3380,1\n"
    "GOAL,4280\n"
    "CUTFRAME,3000,3010\n"
    "PIXCAMSET,2420\n"
    "NITRO,3841,3960\n"
    "NITROANIME,3841,3960\n"
    "BREAKANIME,2500,2520,2600,1.0,0.05,0.05,0.1,2530,2570\n"
    "DEMOFACE,3500,3600,1,1.0,2,1.0\n"
    "CHANGEFACE,0,0,1,2\n"
    "STOP,4300,4360\n"
    "NOVISIB_BREAK,4100,4150\n";

bool WriteAttractDemo(const std::string& root, std::string& error) {
    const boost::filesystem::path tmp =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("mkdata-demo-%%%%%%%%");
    boost::filesystem::create_directories(tmp);
    std::vector<std::string> targets;
    for (int r = 0; r < 7; ++r) {
        nsRaceRun::stOptions o;
        o.course = kLondon;
        o.targetKmh = kRivalKmh[r];
        o.maxFrames = kLast + 60;
        o.record = (tmp / ("rival" + std::to_string(r) + ".bin")).string();
        nsRaceRun::Run(o);
        targets.push_back(o.record);
    }
    stRace race;
    std::memset(static_cast<void*>(&race.grid), 0, sizeof race.grid);
    const bool ok = RecordRace(targets, race);
    boost::system::error_code ec;
    boost::filesystem::remove_all(tmp, ec);
    if (!ok) {
        error = "attract demo: the recorded race did not run through its window";
        return false;
    }
    const std::string dir = "data/atract/slow_run/london/";
    std::string window;
    Put(window, static_cast<int32_t>(kFirst)), Put(window, static_cast<int32_t>(kLast));
    bool good = WriteDataFile(root, dir + "frame_param.bin", window, error) &&
                WriteDataFile(root, dir + "player.bin", race.player, error) &&
                WriteDataFile(root, dir + "2dinfo_play.bin", race.hud, error) &&
                WriteDataFile(root, dir + "camera.bin", race.camera, error) &&
                WriteDataFile(root, dir + "camera_lon.bin", race.cameraFar, error);
    for (int r = 0; good && r < 7; ++r)
        good = WriteDataFile(root, dir + "atract_rival" + std::to_string(r) + ".bin",
                             race.rivals[static_cast<std::size_t>(r)], error);
    if (!good) return false;

    // Each car's wheel matrices (in the car's own frame) standing on the grid,
    // taken from the player's car: the sample cars share its wheel placement.
    std::string tire, special;
    for (int k = 0; k < 8; ++k)
        for (int w = 0; w < 4; ++w) Put(tire, race.grid.mTire[w]);
    for (int r = 0; r < 5; ++r) Put(special, race.grid);
    if (!WriteDataFile(root, dir + "tire_mat.bin", tire, error) ||
        !WriteDataFile(root, "data/atract/slow_run/tire_mat_sp.bin", special, error) ||
        !WriteDataFile(root, "data/atract/save_run/london/london.csv", kCueList, error))
        return false;

    const std::string product = ProductRecording();
    const stStage st = ProductStage(product);
    const float* start = st.at;
    const float* eye = st.eye;
    const float* target = st.target;
    char line[512];
    std::snprintf(line, sizeof line,
                  "fov,eye_x,eye_y,eye_z,target_x,target_y,target_z,first,last,key,bg_angle,bg_height\n"
                  "0.8,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,0,%d,%d,%.2f,%.2f\n"
                  "bg\n"
                  // The stage under the car: its tint and half size, its
                  // edges along the letters' row and clear of the objects.
                  "0.35,0.38,0.45,1.0,25.0\n",
                  eye[0], eye[1], eye[2], target[0], target[1], target[2],
                  kProductLast, kProductKey, kStageTurn, start[1]);
    if (!WriteDataFile(root, "data/atract/product_player.bin", product, error) ||
        !WriteDataFile(root, "data/atract/product_param.csv", line, error) ||
        !WriteDataFile(root, "data/atract/break_object_mat/break_object_mat.bin", BreakObjectMatrices(st),
                       error))
        return false;

    const std::string photos = "data/atract/ghost/camera/jp/";
    for (int k = 1; k <= 8; ++k)
        if (!WriteDataFile(root, photos + "atr_movie_photo_" + std::to_string(k) + "_s.bin",
                           Photo(std::to_string(k), static_cast<uint8_t>(40 + 25 * k), 90,
                                 static_cast<uint8_t>(230 - 20 * k)),
                           error))
            return false;
    return WriteDataFile(root, photos + "atr_nukare_1.bin", Photo("N1", 200, 60, 60), error) &&
           WriteDataFile(root, photos + "atr_nukare_2.bin", Photo("N2", 60, 200, 60), error) &&
           WriteDataFile(root, photos + "atr_oinuku_1.bin", Photo("O1", 60, 60, 200), error);
}

}  // namespace

MKDATA_WRITER("atract/demo", WriteAttractDemo);

}  // namespace nsMkdata
