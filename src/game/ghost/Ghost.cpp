/*
 * Holds the seven opponent slots and moves them between the chooser, the databases, the link and
 * the photo images. Slots are filled by SetExtract or through the pointer from GetExtract, default
 * players take their photos in turn from a shared cursor, and ExtractFaceLoad then reads the
 * photos the slots name. The game, database and link objects are looked up at each use, and work
 * that needs a missing one is skipped. SetBattleCountExtract and SetNetNearest both overwrite the
 * scratch record m_tmp[0], so nothing there survives either call.
 */
#include "game/ghost/Ghost.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/FileSaveSystem.h"
#include "common/ImageResourceManager.h"
#include "common/PixcamImageResourceManager.h"
#include "game/Game.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostIdNet.h"
#include "game/ghost/GhostManager.h"
#include "network/Net.h"
#include "testmode/TestMode.h"

namespace {

constexpr int kRandomMax = 2147483647;

// Leaves m_id, m_frame and the padding untouched, which is why the searches test IsFree before
// they compare anything.
void ClearSlot(stGhostExtract& e) {
    e.m_pcb = stGhostExtract::FREE;
    e.m_skill = -1;
    e.m_life = -1;
    e.m_car = 0;
    e.m_db = GHOST_DB_NONE;
    e.m_type = GHOST_TYPE_NONE;
    e.m_count = 0;
    e.m_dress.m_word = 0;
    e.m_dress.set(1, 1, 1, 1, 1, 1, 1);
    e.m_progress = 0;
    std::memset(e.m_trail, 0, sizeof e.m_trail);
    std::memset(e.m_photo, 0, sizeof e.m_photo);
    std::memset(e.m_pin, -1, sizeof e.m_pin);
    e.m_star = 0;
}

int OwnCabinet() {
    const clGame* game = clGame::getInstance();
    return game ? game->m_pcbId : -1;
}

// The game state's photo frame of race entry k + 4.
void SetEntryFrame(int k, int frame) {
    clGame* game = clGame::getInstance();
    if (!game) return;
    // A slot may carry any frame number, so it is bounded here: -3 is stored as 0 and 25 as 10.
    game->m_photoFrame[k + 4] = frame < 0 ? 0 : (frame > 10 ? 10 : frame);
}

// Reads up to one photo from a plain game-data file; -1 when it does not open.
int ReadPlainPhoto(const std::string& path, unsigned char* buffer) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    const size_t n = std::fread(buffer, 1, static_cast<size_t>(PIXCAM_BUFFER_SIZE), f);
    std::fclose(f);
    // An empty file gives 0, not -1, so ExtractFaceLoad still hands it over and counts it.
    return static_cast<int>(n);
}

// Reads up to one photo through the save system, whose name check refuses
// absolute and ".." names; -1 when it does not open.
int ReadSavePhoto(const std::string& path, unsigned char* buffer) {
    clFileSaveSystem f;
    if (!f.open(path, "rb") || !f.isOpen() || f.isError()) return -1;
    return static_cast<int>(f.read(buffer, 1, static_cast<unsigned>(PIXCAM_BUFFER_SIZE)));
}

}  // namespace

void stGhostExtract::SetPath(char (&field)[PATH_SIZE], const std::string& path) {
    // Clearing the whole field first supplies the ending 0 and removes the tail of a longer
    // earlier path. A path of 70 characters keeps its first 59.
    std::memset(field, 0, PATH_SIZE);
    std::memcpy(field, path.data(), path.size() < PATH_SIZE - 1 ? path.size() : PATH_SIZE - 1);
}

std::string stGhostExtract::Text(const char (&field)[PATH_SIZE]) {
    // The search stops at the field's 60 bytes, so text without an end cannot run on into the next
    // member.
    const void* end = std::memchr(field, 0, PATH_SIZE);
    if (!end) return std::string();
    return std::string(field, static_cast<const char*>(end) - field);
}

clGhost::clGhost()
    : m_random(new clMTRandom(0, kRandomMax)),
      m_player(new stGhostPlayer[PLAYER_NUM]),
      m_mates(new stGhostMates[MATES_NUM]),
      m_nearest(new stGhostNearest[NEAREST_NUM]),
      m_tmp(new stGhostPinPlayerData[4]) {
    for (stGhostExtract& e : m_extract) {
        // Also zeroes the id, photo frame and padding, which ClearSlot does not touch, so the
        // block sent over the link starts with defined bytes.
        std::memset(static_cast<void*>(&e), 0, sizeof e);
        ClearSlot(e);
    }
}

clGhost::~clGhost() = default;

void clGhost::Init() {
    for (stGhostExtract& e : m_extract) ClearSlot(e);
}

stGhostExtract* clGhost::GetExtract(int k) { return k >= 0 && k < EXTRACT_NUM ? &m_extract[k] : nullptr; }

bool clGhost::SetExtract(int k, stGhostExtract* record) {
    if (k < 0 || k >= EXTRACT_NUM || !record) return false;
    std::memcpy(static_cast<void*>(&m_extract[k]), record, sizeof(stGhostExtract));
    // Keeps the game's photo frame in step with the slot; a write through the GetExtract pointer
    // does not do this.
    SetEntryFrame(k, m_extract[k].m_frame);
    return true;
}

void clGhost::ExtractClear(int k) {
    if (k == -1)
        Init();
    else if (k >= 0 && k < EXTRACT_NUM)
        ClearSlot(m_extract[k]);
}

void clGhost::ExtractClear(stGhostExtract* record) {
    if (!record) return;
    ClearSlot(*record);
    // Unlike the clear by index, this one also resets the photo frame. The game's own frame table
    // is not changed.
    record->m_frame = 1;
}

int clGhost::GetExtractSize() const {
    int n = 0;
    for (const stGhostExtract& e : m_extract)
        if (!e.IsFree()) ++n;
    return n;
}

bool clGhost::CheckExtract() const { return GetExtractSize() == EXTRACT_NUM; }

int clGhost::GetExtractFree() const {
    // With own cabinet 0, battle bits 0111 and two slots filled, 7 - 2 leaves 5, and cabinets 1
    // and 2 take it down to 3. The result stops at 0 when the humans outnumber the slots left.
    int free = EXTRACT_NUM - GetExtractSize();
    if (const clGame* game = clGame::getInstance())
        for (int n = 0; n < 4; ++n)
            if (n != game->m_pcbId && (game->m_battlePcbBits >> n) & 1) --free;
    return free < 0 ? 0 : free;
}

// A human marked as used counts as found too, so a caller that passes over hits also keeps that
// player's own record out of the opponents.
bool clGhost::SearchExtract(const clGhostId& id) const {
    for (int i = 0; i < PLAYER_NUM; ++i)
        if (m_player[i].m_used && m_player[i].m_id == id) return true;
    for (const stGhostExtract& e : m_extract)
        if (!e.IsFree() && e.m_id == id) return true;
    return false;
}

// Looks only at slots holding default players; SearchSkill is the form that counts a slot from any
// source.
bool clGhost::SearchExtract(int skill) const {
    for (const stGhostExtract& e : m_extract)
        if (!e.IsFree() && e.m_db == GHOST_DB_DEFAULT && e.m_skill == skill) return true;
    return false;
}

// A default player is recognised by skill and car together; the id plays no part.
bool clGhost::SearchExtract(const stGhostDefaultPlayerData& data) const {
    for (const stGhostExtract& e : m_extract)
        if (!e.IsFree() && e.m_db == GHOST_DB_DEFAULT && e.m_skill == int8_t(data.m_trail.m_skill) &&
            e.m_car == int8_t(data.m_history.m_car))
            return true;
    return false;
}

bool clGhost::SearchSkill(int skill) const {
    for (const stGhostExtract& e : m_extract)
        if (!e.IsFree() && e.m_skill == skill) return true;
    return false;
}

const stGhostDefaultFaceList& clGhost::GetDefaultFaceList() {
    const clTestMode* store = clTestMode::getInstance();
    const int region = store ? store->m_regionIndex : 0;
    // Without a test mode object, or with a region outside 0..3, the first set is used.
    return ghost_defalut_face_list[region >= 0 && region <= 3 ? region : 0];
}

bool clGhost::IsDefaultFacePath(const std::string& path) {
    // Goes through all four sets, not just this cabinet's region, so a slot filled under another
    // region setting is still recognised.
    for (const stGhostDefaultFaceList& set : ghost_defalut_face_list)
        for (int r = 0; r < set.m_count; ++r)
            if (path == set.m_rows[r].m_path) return true;
    return false;
}

void clGhost::SetNextDefaultFace(stGhostExtract& slot, int k) {
    const stGhostDefaultFaceList& set = GetDefaultFaceList();
    // A cursor from the link may be anything: take the row in 0..rows - 1.
    int row = m_facePoint % set.m_count;
    // The remainder keeps the sign of the cursor: with 5 rows, -7 gives -2, which becomes row 3.
    if (row < 0) row += set.m_count;
    const stGhostDefaultFace& face = set.m_rows[row];
    stGhostExtract::SetPath(slot.m_photo, face.m_path);
    slot.m_frame = face.m_frame;
    // An index outside the seven slots serves a record that is not in the table; only the record
    // and the cursor change then.
    if (k >= 0 && k < EXTRACT_NUM) SetEntryFrame(k, face.m_frame);
    // Stored already wrapped, so after the last row the next default player gets row 0 again.
    m_facePoint = (row + 1) % set.m_count;
}

bool clGhost::SetExtractDefaultFace(int k) {
    if (k < 0 || k >= EXTRACT_NUM) return false;
    // A slot from another source counts as success, but keeps its photo and does not advance the
    // cursor.
    if (m_extract[k].m_db != GHOST_DB_DEFAULT) return true;
    SetNextDefaultFace(m_extract[k], k);
    return true;
}

int clGhost::ExtractFaceLoad() {
    clImageResourceManager* images = clImageResourceManager::getInstance();
    if (!images) return 0;
    const int own = OwnCabinet();
    std::vector<unsigned char> buffer(static_cast<size_t>(PIXCAM_BUFFER_SIZE));
    int loaded = 0;
    for (int k = 0; k < EXTRACT_NUM; ++k) {
        const stGhostExtract& e = m_extract[k];
        if (e.IsFree()) continue;
        const std::string path = e.GetPhotoPath();
        int bytes = -1;
        // Received slots may hold any path: a default player's photo is read
        // only when it is one of the built-in photos, and a database player's
        // only when this cabinet chose it (its own save folders).
        if (e.m_db == GHOST_DB_DEFAULT) {
            if (IsDefaultFacePath(path)) bytes = ReadPlainPhoto(path, buffer.data());
        } else if (own >= 0 && e.m_pcb == own && !path.empty()) {
            bytes = ReadSavePhoto(path, buffer.data());
        }
        // A slot skipped here leaves its image as it was, so an earlier photo can remain in it.
        if (bytes < 0) continue;
        images->setPixcamBuffer(FIRST_FACE_IMAGE + k, buffer.data(), bytes);
        ++loaded;
    }
    return loaded;
}

// Does not test for a free slot, which gives its cleared values, such as car 0 and no stars.
// Header members not assigned here keep what the caller had in them.
bool clGhost::GetExtractGameHeader(int k, stGameHeader* header) const {
    if (k < 0 || k >= EXTRACT_NUM || !header) return false;
    const stGhostExtract& e = m_extract[k];
    header->m_car = static_cast<enGameCarId>(e.m_car);
    header->m_parts.m_bodyColor = e.m_dress.color();
    header->m_parts.m_vinyl = e.m_dress.vinyl();
    header->m_parts.m_aero = e.m_dress.aero();
    header->m_parts.m_fin = e.m_dress.fin();
    header->m_parts.m_wing = e.m_dress.wing();
    header->m_parts.m_bonnet = e.m_dress.bonnet();
    header->m_parts.m_wheel = e.m_dress.wheel();
    header->m_stars = e.m_star;
    return true;
}

int clGhost::SetBattleCountExtract() {
    clGhostManager* db = clGhostManager::getInstance();
    if (!db) return 0;
    const clGame* game = clGame::getInstance();
    const int course = game ? static_cast<int>(game->m_course) : 0;
    int saved = 0;
    for (const stGhostExtract& e : m_extract) {
        if (e.IsFree()) continue;
        // Only these two sources are counted; slots taken from the nearest players or the default
        // players pass through unchanged.
        if (e.m_db == GHOST_DB_PIN) {
            stGhostPinPlayerData& r = m_tmp[0];
            if (!db->searchById(e.m_id, r)) continue;
            // Held at 255, because one more would wrap the byte to 0.
            if (r.m_life_time != 255) r.m_life_time = uint8_t(r.m_life_time + 1);
            r.Save(std::string());
            db->Save(r);
            ++saved;
        } else if (e.m_db == GHOST_DB_NON_PIN) {
            // Non-PIN records are looked up by course. Without a game object the course is 0, so
            // these slots are skipped while PIN slots are still counted.
            if (course < 1 || course > 4) continue;
            stGhostNonPinPlayerData r;
            if (!db->searchById(e.m_id, static_cast<enGameCourseId>(course), r)) continue;
            if (r.m_life_time != 255) r.m_life_time = uint8_t(r.m_life_time + 1);
            r.Save(nsGhostData::CourseName(course));
            // The look-up takes the course as 1..4 but this save takes it from 0: course 3 is
            // saved under 2.
            db->Save(r, course - 1);
            ++saved;
        }
    }
    return saved;
}

void clGhost::SetRandom(unsigned int seed) { m_random.reset(new clMTRandom(0, kRandomMax, seed)); }

int clGhost::Next() {
    if (!m_random) m_random.reset(new clMTRandom(0, kRandomMax));
    return (*m_random)();
}

int clGhost::GetRandom(int lo, int hi) {
    // An empty or reversed range gives lo without using up a draw, so the random sequence does not
    // move.
    if (hi <= lo) return lo;
    // In 64 bits: the span of two far-apart ints does not fit in an int.
    const int64_t span = int64_t(hi) - int64_t(lo) + 1;
    // Both ends can come up: lo = -2 and hi = 3 give a span of 6, and a draw of 10 leaves 4, so
    // the result is 2.
    return static_cast<int>(int64_t(lo) + int64_t(Next()) % span);
}

void clGhost::SetNetNearest() {
    clNet* net = clNet::getInstance();
    clGhostManager* db = clGhostManager::getInstance();
    if (!net || !db) return;
    for (int course = 1; course <= 4; ++course) {
        const enGameCourseId c = static_cast<enGameCourseId>(course);
        stGhostLastPlayData last;
        if (!db->searchByCourse(c, last)) {
            // Says outright that the course has no last player, so an entry published earlier does
            // not stay. The link counts courses from 0, the database from 1.
            net->setNearPin(course - 1, false);
            continue;
        }
        // This flag decides which database holds the record. If the look-up there fails, nothing
        // is published and the course's entry on the link stays as it was.
        if (last.m_is_player) {
            stGhostPinPlayerData& r = m_tmp[0];
            if (db->searchById(last.m_id, r))
                net->setNearPin(course - 1, true, true, ToNetGhostId(r.GetId()), r.m_history.m_date.get());
        } else {
            stGhostNonPinPlayerData r;
            if (db->searchById(last.m_id, c, r))
                net->setNearPin(course - 1, true, false, ToNetGhostId(r.GetId()), r.m_history.m_date.get());
        }
    }
}
