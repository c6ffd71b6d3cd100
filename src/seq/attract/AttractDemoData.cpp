/*
 * Loads the attract demo's recordings, cue table and showcase data into lists, and supplies
 * in-between values for slow motion. LoadAll reads the frame window first and turns it into the
 * record count that the course loaders are given. The car lists are padded with hidden default
 * cars, while the HUD and camera lists stop where their files stop. After loading, Playable and
 * ShowcasePlayable tell whether enough was read, and the nsAttractSlow functions blend record i
 * with the one after it.
 */
#include "seq/attract/AttractDemoData.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/CSVObject.h"

// The recordings are the engine records' memory images: their sizes and the
// offsets the demo reads are part of the file format.
static_assert(sizeof(ek::SInfoCarDisp) == 600, "display record size");
// Several of these offsets are also the borders between float blocks and flag bytes in the
// slow-motion blends: bytes 4 to 323 of a display record are blended as floats, 324 to 327 hold
// the lamps. A moved member would pass through the reads unnoticed and blend flags as numbers.
static_assert(offsetof(ek::SInfoCarDisp, mBody) == 4, "body matrix offset");
static_assert(offsetof(ek::SInfoCarDisp, mWheel) == 68, "spin matrices offset");
static_assert(offsetof(ek::SInfoCarDisp, bBrakeLamp) == 324, "lamp bytes offset");
static_assert(offsetof(ek::SInfoCarDisp, mTire) == 328, "wheel matrices offset");
static_assert(offsetof(ek::SInfoCarDisp, fSpinAngle) == 584, "spin angles offset");
static_assert(sizeof(ek::SInfoCarEffect) == 212, "effect record size");
static_assert(offsetof(ek::SInfoCarEffect, bFlag) == 60, "effect flag offset");
static_assert(offsetof(ek::SInfoCarEffect, fBlackMark) == 64, "effect floats offset");
static_assert(offsetof(ek::SInfoCarEffect, bBackFire) == 200, "back-fire bytes offset");
static_assert(offsetof(ek::SInfoCarEffect, fNitroVapour) == 204, "nitro vapour offset");
static_assert(sizeof(ek::SInfoCarHit) == 112, "hit record size");
static_assert(offsetof(ek::SInfoCarHit, nCount) == 96, "hit count offset");
static_assert(sizeof(ek::SInfoCarCamera) == 92, "camera record size");
static_assert(offsetof(ek::SInfoCarCamera, fFov) == 64, "field of view offset");
static_assert(sizeof(ek::SPlayState) == 8, "play state size");
static_assert(sizeof(ek::S2DInfoPlay) == 84, "2D play record size");
static_assert(sizeof(ek::S2DInfoMeter) == 36, "meter record size");
static_assert(offsetof(ek::S2DInfoMeter, bNitroOn) == 29, "nitro-on byte offset");
static_assert(sizeof(ek::S2DInfoSign) == 8, "sign record size");
static_assert(sizeof(ek::S2DInfoRival) == 64, "rival record size");

namespace {

constexpr const char* kSlowRun = "data/atract/slow_run/";
constexpr const char* kCueList = "data/atract/save_run/london/london.csv";
constexpr const char* kReplayCamera = "data/atract/slow_run/london/camera_lon.bin";
constexpr const char* kTireMatSp = "data/atract/slow_run/tire_mat_sp.bin";
constexpr const char* kProductRun = "data/atract/product_player.bin";
constexpr const char* kProductParam = "data/atract/product_param.csv";
constexpr const char* kBreakObjectMat = "data/atract/break_object_mat/break_object_mat.bin";
// Demo cars whose wheels come from the special file, one per record.
constexpr int kSpecialWheelCars[5] = {0, 1, 2, 3, 6};

struct stFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using tdFile = std::unique_ptr<std::FILE, stFileCloser>;

tdFile Open(const std::string& path) { return tdFile(std::fopen(path.c_str(), "rb")); }

long FileSize(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    return size;
}

// True only for a whole record. A short read may already have changed part of out, so callers put
// a default back or drop the value.
template <class T>
bool ReadRecord(std::FILE* f, T* out) {
    return std::fread(out, sizeof(T), 1, f) == 1;
}

// One frame of a car recording; a frame the file does not hold in full reads
// as a hidden default car.
bool ReadCarFrame(std::FILE* f, stRunData& run) {
    ek::SInfoCarDisp d = DefaultCarDisp();
    ek::SInfoCarEffect e{};
    ek::SInfoCarHit h{};
    // The records follow each other in the file as display, effect and hit, 600 + 212 + 112 = 924
    // bytes a frame. The && stops at the first short one, and the reset below also clears the
    // parts already read.
    const bool ok = ReadRecord(f, &d) && ReadRecord(f, &e) && ReadRecord(f, &h);
    if (!ok) {
        d = DefaultCarDisp();
        e = ek::SInfoCarEffect{};
        h = ek::SInfoCarHit{};
    }
    // Pushed on failure too, so the three lists keep equal lengths; readPos counts only full
    // frames.
    run.disp.push_back(d);
    run.effect.push_back(e);
    run.hit.push_back(h);
    if (ok) run.readPos += clAttractDemoData::kCarRecordBytes;
    return ok;
}

std::string CoursePath(const char* course, const char* file) {
    return std::string(kSlowRun) + course + "/" + file;
}

// Frames of `recordBytes` a file holds, a cut-short last one counted; 0 when
// it does not open.
long FramesHeld(std::FILE* f, long recordBytes) {
    const long at = std::ftell(f);
    const long size = FileSize(f);
    std::fseek(f, at < 0 ? 0 : at, SEEK_SET);
    // Rounds up: with 93-byte records a file of 200 bytes gives (200 + 92) / 93 = 3, two whole
    // records and the cut one.
    return size <= 0 ? 0 : (size + recordBytes - 1) / recordBytes;
}

long FramesHeld(const std::string& path, long recordBytes) {
    tdFile f = Open(path);
    return f ? FramesHeld(f.get(), recordBytes) : 0;
}

int CellInt(const clCSVObject& csv, int x, int y) {
    const std::string& c = csv.getCellOrEmpty(x, y);
    return c.empty() ? 0 : csv.getCellInt(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

float CellFloat(const clCSVObject& csv, int x, int y) {
    const std::string& c = csv.getCellOrEmpty(x, y);
    return c.empty() ? 0.0f : csv.getCellFloat(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

// a + (b - a) * t over the floats of [from, to) of two record images.
void BlendBytes(void* out, const void* a, const void* b, std::size_t from, std::size_t to, float t) {
    // memcpy moves each float in and out, since the records are treated as plain bytes here. The
    // range must hold floats only; a rest shorter than one float is left alone.
    for (std::size_t at = from; at + sizeof(float) <= to; at += sizeof(float)) {
        float x, y;
        std::memcpy(&x, static_cast<const char*>(a) + at, sizeof x);
        std::memcpy(&y, static_cast<const char*>(b) + at, sizeof y);
        const float v = x + (y - x) * t;
        std::memcpy(static_cast<char*>(out) + at, &v, sizeof v);
    }
}

void BlendMatrix(clMatrix44f& out, const clMatrix44f& a, const clMatrix44f& b, float t) {
    for (int k = 0; k < 16; ++k) out.m[k] = a.m[k] + (b.m[k] - a.m[k]) * t;
}

}  // namespace

// The zero fill leaves bVisible off, which makes this the hidden car used for padding; the
// identities keep its body and wheel matrices usable.
ek::SInfoCarDisp DefaultCarDisp() {
    ek::SInfoCarDisp d;
    std::memset(static_cast<void*>(&d), 0, sizeof d);
    d.mBody.identity();
    for (int w = 0; w < 4; ++w) {
        d.mWheel[w].identity();
        d.mTire[w].identity();
    }
    return d;
}

// The first cell of a row picks the kind of cue. List cues are appended in table order, single
// cues are overwritten by a later row of the same name, and a row with an unknown name is skipped.
// The lists are not cleared first, so a second call adds to them.
void stAttractCueList::Read(const clCSVObject& csv) {
    const auto& sheet = csv.getSheet();
    for (std::size_t line = 0; line < sheet.size(); ++line) {
        // A blank line (the reader keeps it as empty cells) ends the table.
        bool blank = true;
        // A row without cells counts as blank too, so the read of cell 0 below has a cell to read.
        for (const std::string& cell : sheet[line]) blank = blank && cell.empty();
        if (blank) break;
        const int y = static_cast<int>(line);
        const std::string& name = sheet[line][0];
        auto I = [&](int x) { return CellInt(csv, x, y); };
        auto F = [&](int x) { return CellFloat(csv, x, y); };
        if (name == "SLOW") {
            slowList.push_back({I(1), I(2), F(3), F(4), F(5), F(6), I(7), I(8), I(9)});
        } else if (name == "GOAL") {
            goalFrame = I(1);
        } else if (name == "CUTFRAME") {
            frameCuts.push_back({I(1), I(2)});
        } else if (name == "PIXCAMSET") {
            pixcamFrame = I(1);
        } else if (name == "NITRO") {
            nitroRanges.push_back({I(1), I(2)});
        } else if (name == "NITROANIME") {
            nitroCautionRanges.push_back({I(1), I(2)});
        } else if (name == "BREAKANIME") {
            demoObjectCues.push_back({I(2), I(3), F(4), F(5), F(6), F(7), I(8), I(9), I(1)});
        } else if (name == "DEMOFACE") {
            faceCue = {I(1), I(2), I(3), F(4), I(5), F(6)};
        } else if (name == "CHANGEFACE") {
            for (int k = 0; k < 4; ++k) changeFace[k] = I(1 + k);
        } else if (name == "STOP") {
            stopFrom = I(1);
            stopTo = I(2);
        } else if (name == "NOVISIB_BREAK") {
            hiddenBreakFrom = I(1);
            hiddenBreakTo = I(2);
        }
    }
}

clAttractDemoData::clAttractDemoData(std::string root) : m_root(std::move(root)) {
    cues.slowList.reserve(10);
    cues.frameCuts.reserve(10);
    cues.nitroRanges.reserve(10);
    cues.nitroCautionRanges.reserve(10);
    cues.demoObjectCues.reserve(10);
}

// Only a missing or unusable frame window fails the load. Recordings that do not open leave their
// lists and flags as they were, which Playable checks later. The showcase CSV must be read before
// the break-object matrices, because it sets the frame range they are cut to.
bool clAttractDemoData::LoadAll(const char* course) {
    ReadCueList();
    if (!LoadFrameParam(course)) return false;
    // A window of 100 to 700 asks for 600 records; if the longest recording holds 450 frames, n is
    // 450 and no course loader goes past it.
    const int n = static_cast<int>(std::min<long>(endFrame - frame, RecordedFrames(course)));
    RunLoad(course, n);
    RunLoadRival(course, n);
    s2DInfoPlayLoad(course, n);
    RunLoadTireMat(course);
    RunUseCameraLoad(course, n);
    LoadProductRunParam();
    LoadProductParamCsv();
    LoadBreakObjectMat();
    return true;
}

bool clAttractDemoData::ReadCueList() {
    clCSVObject csv(Path(kCueList).c_str());
    if (!csv.isOpen()) return false;
    cues.Read(csv);
    return true;
}

bool clAttractDemoData::LoadFrameParam(const char* course) {
    frame = endFrame = 0;
    tdFile f = Open(Path(CoursePath(course, "frame_param.bin")));
    // Two 32-bit integers in the machine's own byte order, start and end. The window is accepted
    // only when both are above 0 and the end is later; otherwise frame and endFrame stay at 0.
    int32_t w[2] = {0, 0};
    if (!f || std::fread(w, sizeof w, 1, f.get()) != 1) return false;
    if (w[0] <= 0 || w[1] <= 0 || w[1] - w[0] <= 0) return false;
    frame = w[0];
    endFrame = w[1];
    return true;
}

long clAttractDemoData::RecordedFrames(const char* course) const {
    // A damaged window never reads past the longest recording: the others are
    // padded to it, so record i stays one moment in every list.
    long held = std::max(FramesHeld(Path(CoursePath(course, "player.bin")), kCarRecordBytes),
                         FramesHeld(Path(CoursePath(course, "2dinfo_play.bin")), kHudRecordBytes));
    held = std::max(held, FramesHeld(Path(CoursePath(course, "camera.bin")), kCameraRecordBytes));
    char name[32];
    for (int r = 0; r < kRivalSlots; ++r) {
        std::snprintf(name, sizeof name, "atract_rival%d.bin", r);
        held = std::max(held, FramesHeld(Path(CoursePath(course, name)), kCarRecordBytes));
    }
    return held;
}

void clAttractDemoData::RunLoad(const char* course, int n) {
    tdFile f = Open(Path(CoursePath(course, "player.bin")));
    if (!f) return;
    runFileOpen = true;
    playerRun.disp.reserve(static_cast<std::size_t>(n));
    playerRun.effect.reserve(static_cast<std::size_t>(n));
    playerRun.hit.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ReadCarFrame(f.get(), playerRun);
}

void clAttractDemoData::RunLoadRival(const char* course, int n) {
    int found = 0;
    char name[32];
    for (int r = 0; r < kRivalSlots; ++r) {
        std::snprintf(name, sizeof name, "atract_rival%d.bin", r);
        tdFile f = Open(Path(CoursePath(course, name)));
        stRunData& run = rivalRuns[r];
        // A missing file leaves the slot's list empty, and the other rivals keep their numbers.
        // rivalsComplete needs kShownRivals files in total, from whichever slots.
        if (!f) continue;
        run.disp.reserve(static_cast<std::size_t>(n));
        run.effect.reserve(static_cast<std::size_t>(n));
        run.hit.reserve(static_cast<std::size_t>(n));
        rivalPresent[r] = true;
        ++found;
        for (int i = 0; i < n; ++i) ReadCarFrame(f.get(), run);
    }
    rivalsComplete = found >= kShownRivals;
}

void clAttractDemoData::s2DInfoPlayLoad(const char* course, int n) {
    tdFile f = Open(Path(CoursePath(course, "2dinfo_play.bin")));
    if (!f) return;
    for (int i = 0; i < n; ++i) {
        ek::SPlayState ps;
        ek::S2DInfoPlay p{};
        ek::S2DInfoMeter m{};
        ek::S2DInfoSign s{};
        ek::S2DInfoRival r{};
        // A frame cut short ends the list: the replay stops at the HUD's end.
        if (!ReadRecord(f.get(), &ps) || !ReadRecord(f.get(), &p) || !ReadRecord(f.get(), &m) ||
            !ReadRecord(f.get(), &s) || !ReadRecord(f.get(), &r))
            break;
        // Pushed only after all five parts were read, 8 + 84 + 36 + 8 + 64 = 200 bytes, so the
        // five lists keep one length and one index.
        hudRun.playState.push_back(ps);
        hudRun.play.push_back(p);
        hudRun.meter.push_back(m);
        hudRun.sign.push_back(s);
        hudRun.rival.push_back(r);
    }
}

void clAttractDemoData::RunUseCameraLoad(const char* course, int n) {
    // Each frame is a 92-byte camera record and one flag byte. The flag is read even when no list
    // wants it, because the next record starts after it. Reading stops at the first incomplete
    // pair, so cameras and flags keep equal lengths.
    auto readCameras = [n](std::FILE* f, std::vector<ek::SInfoCarCamera>& out, std::vector<bool>* flags) {
        const long held = FramesHeld(f, kCameraRecordBytes);
        const std::size_t room = static_cast<std::size_t>(std::min<long>(n, held));
        out.reserve(room);
        if (flags) flags->reserve(room);
        for (int i = 0; i < n; ++i) {
            ek::SInfoCarCamera c{};
            uint8_t flag = 0;
            if (!ReadRecord(f, &c) || !ReadRecord(f, &flag)) break;
            out.push_back(c);
            if (flags) flags->push_back(flag != 0);
        }
    };
    if (tdFile f = Open(Path(CoursePath(course, "camera.bin")))) {
        cameraFileOpen = true;
        readCameras(f.get(), cameraRun, &cameraFlags);
    }
    // Only the replay records the file holds; where one is missing the first
    // camera set keeps showing.
    if (tdFile f = Open(Path(kReplayCamera))) readCameras(f.get(), replayCameraRun, nullptr);
}

void clAttractDemoData::RunLoadTireMat(const char* course) {
    for (auto& list : wheelMats) list.assign(kDemoCars, clMatrix44f());
    if (tdFile f = Open(Path(CoursePath(course, "tire_mat.bin")))) {
        for (int k = 0; k < kDemoCars; ++k)
            for (int w = 0; w < 4; ++w) {
                clMatrix44f m;
                if (!ReadRecord(f.get(), &m)) m.identity();
                wheelMats[w][static_cast<std::size_t>(k)] = m;
            }
    }
    // These start with identity wheels and are copied over the special cars in every case, so
    // without the special file those cars end with identity wheels, whatever tire_mat.bin held.
    // The copy must stay after that read. Record 4 goes to car 6, the others to the car of their
    // own number.
    ek::SInfoCarDisp special[5];
    for (auto& d : special) d = DefaultCarDisp();
    if (tdFile f = Open(Path(kTireMatSp))) {
        for (auto& d : special) {
            ek::SInfoCarDisp read = DefaultCarDisp();
            if (!ReadRecord(f.get(), &read)) break;
            d = read;
        }
    }
    for (int r = 0; r < 5; ++r)
        for (int w = 0; w < 4; ++w)
            wheelMats[w][static_cast<std::size_t>(kSpecialWheelCars[r])] = special[r].mTire[w];
}

// Takes one record per demo car from the special file and appends its wheels behind the entries
// already in the lists, which keep their index. Cars past the end of the file get identity wheels.
void clAttractDemoData::LoadTireMat() {
    std::vector<ek::SInfoCarDisp> records(kDemoCars, DefaultCarDisp());
    if (tdFile f = Open(Path(kTireMatSp))) {
        for (auto& d : records) {
            ek::SInfoCarDisp read = DefaultCarDisp();
            if (!ReadRecord(f.get(), &read)) break;
            d = read;
        }
    }
    for (auto& list : wheelMats) list.reserve(list.size() + kDemoCars);
    for (const auto& d : records)
        for (int w = 0; w < 4; ++w) wheelMats[w].push_back(d.mTire[w]);
}

void clAttractDemoData::LoadProductRunParam() {
    productFrameCount = 0;
    productFileOpen = false;
    tdFile f = Open(Path(kProductRun));
    if (!f) return;
    productFileOpen = true;
    const long size = FileSize(f.get());
    uint32_t count = 0;
    if (size < 4 || !ReadRecord(f.get(), &count)) return;
    // A damaged count never allocates more than the file can hold.
    const uint32_t held = static_cast<uint32_t>((size - 4) / kCarRecordBytes);
    // The division above drops a cut frame: room for two and a half records allows a count of 2.
    if (count > held) count = held;
    productRun.disp.reserve(count);
    productRun.effect.reserve(count);
    productRun.hit.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const std::size_t before = productRun.disp.size();
        // ReadCarFrame appends a hidden car even when it fails. The showcase is not padded, so
        // that entry is taken off again and the count below covers frames read in full.
        if (!ReadCarFrame(f.get(), productRun)) {
            productRun.disp.resize(before);
            productRun.effect.resize(before);
            productRun.hit.resize(before);
            break;
        }
    }
    productFrameCount = static_cast<uint32_t>(productRun.disp.size());
}

void clAttractDemoData::LoadProductParamCsv() {
    clCSVObject csv(Path(kProductParam).c_str());
    if (!csv.isOpen()) return;
    // Row 0 is not read. Row 1 holds the field of view, three eye and three target coordinates,
    // then the break range and the key frame in columns 7 to 9.
    product.fov = CellFloat(csv, 0, 1);
    for (int k = 0; k < 3; ++k) {
        product.eye[k] = CellFloat(csv, 1 + k, 1);
        product.target[k] = CellFloat(csv, 4 + k, 1);
    }
    product.breakFirstFrame = CellInt(csv, 7, 1);
    product.breakLastFrame = CellInt(csv, 8, 1);
    product.productKeyFrame = CellInt(csv, 9, 1);
}

void clAttractDemoData::LoadBreakObjectMat() {
    // The 64-bit values keep last - first + 1 from overflowing: 0 to 2147483647 gives 2147483648.
    const int64_t first = product.breakFirstFrame, last = product.breakLastFrame;
    if (first < 0 || last < first) return;
    tdFile f = Open(Path(kBreakObjectMat));
    if (!f) return;
    // A damaged window never reads (or reserves) past the frames the file holds.
    const int64_t n = std::min<int64_t>(last - first + 1, FramesHeld(f.get(), kBreakFrameBytes));
    for (auto& list : breakObjectMats) list.reserve(static_cast<std::size_t>(n));
    // Each frame holds one matrix per object, so the file is read across the lists. After the
    // first short read no more reading is tried and the rest are identity, which also completes a
    // last frame that FramesHeld counted although it was cut.
    bool good = true;
    for (int64_t fr = 0; fr < n; ++fr)
        for (auto& list : breakObjectMats) {
            clMatrix44f m;
            if (good && !ReadRecord(f.get(), &m)) good = false;
            if (!good) m.identity();
            list.push_back(m);
        }
}

bool clAttractDemoData::Playable() const {
    return runFileOpen && cameraFileOpen && rivalsComplete && !playerRun.disp.empty() && !cameraRun.empty();
}

bool clAttractDemoData::ShowcasePlayable() const {
    const int first = product.breakFirstFrame, last = product.breakLastFrame;
    // The range is inclusive: a last frame of 99 needs 100 recorded frames. The earlier tests
    // prove that last is not negative, which the cast to unsigned depends on.
    return productFrameCount > 0 && first >= 0 && last >= first &&
           static_cast<uint32_t>(last) < productFrameCount;
}

void clAttractDemoData::ApplyWheels(ek::SInfoCarDisp& disp, int k) const {
    // An index outside the demo cars takes the wheels of car 0. Before the wheel lists are loaded,
    // disp keeps its own matrices.
    if (k < 0 || k >= kDemoCars) k = 0;
    const std::size_t e = static_cast<std::size_t>(k);
    // Both courses' row tables give car k entry k of every list.
    for (int w = 0; w < 4; ++w)
        if (e < wheelMats[w].size()) disp.mTire[w] = wheelMats[w][e];
}

bool clAttractDemoData::BreakObjectMat(int i, int f, clMatrix44f* out) const {
    if (i < 0 || i >= kBreakObjects) return false;
    const auto& list = breakObjectMats[i];
    if (list.empty()) return false;
    // Frames outside the list hold its ends: with 5 matrices, -1 gives entry 0 and 9 gives entry
    // 4. When false is returned, out is untouched.
    const std::size_t at = f < 0 ? 0 : static_cast<std::size_t>(f);
    *out = list[at < list.size() ? at : list.size() - 1];
    return true;
}

namespace nsAttractSlow {

// i is the record and p the position on the same scale, so i = 12 and p = 12.25 give t = 0.25. The
// last record blends with itself and stands still; an index outside the list leaves out as it was.
// Visibility and lamps are switches, not amounts, and come from the earlier record.
void SlowMoitonBody(ek::SInfoCarDisp& out, const std::vector<ek::SInfoCarDisp>& frames, int i, float p) {
    if (i < 0 || static_cast<std::size_t>(i) >= frames.size()) return;
    const ek::SInfoCarDisp& a = frames[static_cast<std::size_t>(i)];
    const bool next = static_cast<std::size_t>(i) + 1 < frames.size();
    const ek::SInfoCarDisp& b = next ? frames[static_cast<std::size_t>(i) + 1] : a;
    const float t = p - static_cast<float>(i);
    out.bVisible = a.bVisible;
    out.bBrakeLamp = a.bBrakeLamp;
    out.bLamp2 = a.bLamp2;
    out.bHeadLamp = a.bHeadLamp;
    BlendBytes(&out, &a, &b, offsetof(ek::SInfoCarDisp, mBody), offsetof(ek::SInfoCarDisp, bBrakeLamp), t);
    BlendBytes(&out, &a, &b, offsetof(ek::SInfoCarDisp, mTire), sizeof(ek::SInfoCarDisp), t);
}

void SlowEffect(ek::SInfoCarEffect& out, const std::vector<ek::SInfoCarEffect>& frames, int i, float p) {
    if (i < 0 || static_cast<std::size_t>(i) >= frames.size()) return;
    const ek::SInfoCarEffect& a = frames[static_cast<std::size_t>(i)];
    const bool next = static_cast<std::size_t>(i) + 1 < frames.size();
    const ek::SInfoCarEffect& b = next ? frames[static_cast<std::size_t>(i) + 1] : a;
    const float t = p - static_cast<float>(i);
    // The full copy comes first, so the flag and back-fire bytes, which the three blends leave
    // out, keep the earlier record's values.
    out = a;
    BlendBytes(&out, &a, &b, 0, offsetof(ek::SInfoCarEffect, bFlag), t);
    BlendBytes(&out, &a, &b, offsetof(ek::SInfoCarEffect, fBlackMark), offsetof(ek::SInfoCarEffect, bBackFire), t);
    BlendBytes(&out, &a, &b, offsetof(ek::SInfoCarEffect, fNitroVapour), offsetof(ek::SInfoCarEffect, fStartSmoke),
               t);
}

void SlowHit(ek::SInfoCarHit& out, const std::vector<ek::SInfoCarHit>& frames, int i, float p) {
    if (i < 0 || static_cast<std::size_t>(i) >= frames.size()) return;
    const ek::SInfoCarHit& a = frames[static_cast<std::size_t>(i)];
    const bool next = static_cast<std::size_t>(i) + 1 < frames.size();
    const ek::SInfoCarHit& b = next ? frames[static_cast<std::size_t>(i) + 1] : a;
    const float t = p - static_cast<float>(i);
    BlendBytes(&out, &a, &b, 0, offsetof(ek::SInfoCarHit, nCount), t);
    out.nCount = 8;  // all eight points are blended, whatever was recorded
    BlendBytes(&out, &a, &b, offsetof(ek::SInfoCarHit, vVelocity), sizeof(ek::SInfoCarHit), t);
}

void SlowMotionCameraMat(clMatrix44f& out, const std::vector<ek::SInfoCarCamera>& frames, int i, float p) {
    if (i < 0 || static_cast<std::size_t>(i) >= frames.size()) return;
    const ek::SInfoCarCamera& a = frames[static_cast<std::size_t>(i)];
    const bool next = static_cast<std::size_t>(i) + 1 < frames.size();
    const ek::SInfoCarCamera& b = next ? frames[static_cast<std::size_t>(i) + 1] : a;
    BlendMatrix(out, a.mCamera, b.mCamera, p - static_cast<float>(i));
}

// t is a position on the list's scale like p above, not a fraction: k = 3 and t = 3.5 blend
// halfway to entry 4.
void SlowMotionBreakObjectMat(clMatrix44f& out, const std::vector<clMatrix44f>& list, int k, float t) {
    if (k < 0 || static_cast<std::size_t>(k) >= list.size()) return;
    const clMatrix44f& a = list[static_cast<std::size_t>(k)];
    const bool next = static_cast<std::size_t>(k) + 1 < list.size();
    BlendMatrix(out, a, next ? list[static_cast<std::size_t>(k) + 1] : a, t - static_cast<float>(k));
}

}  // namespace nsAttractSlow
