// The game object's PIN player, photos and small services, and its per-frame step.
#include <cstring>
#include <ctime>
#include <vector>

#include "common/FileSaveSystem.h"
#include "common/ImageResourceManager.h"
#include "common/PixcamImageResourceManager.h"
#include "common/SpriteFont.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "system/Graphics.h"
#include "system/TestModeFont.h"

namespace {

// Reads at most one photo's bytes of a save file into image imageId.
bool LoadPhoto(const std::string& file, int imageId) {
    clFileSaveSystem f;
    if (!f.open(file, "rb")) return false;
    std::vector<unsigned char> buffer(static_cast<size_t>(PIXCAM_BUFFER_SIZE));
    // The element size is 1, so n is a byte count: a shorter file passes on just what was read,
    // and a longer one is cut at the buffer size.
    const unsigned n = f.read(buffer.data(), 1, static_cast<unsigned>(buffer.size()));
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        images->setPixcamBuffer(imageId, buffer.data(), static_cast<int>(n));
    return true;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Frame variant per car (rows 1..8) and body colour 1..8.
const int8_t kFrameVariant[8][8] = {
    {6, 1, 1, 6, 2, 3, 4, 0}, {6, 4, 2, 1, 6, 5, 3, 0}, {2, 6, 1, 6, 4, 0, 4, 3}, {6, 2, 0, 1, 4, 0, 1, 3},
    {6, 0, 3, 1, 2, 4, 5, 3}, {1, 0, 2, 6, 6, 4, 5, 3}, {3, 1, 2, 0, 6, 4, 5, 1}, {2, 6, 1, 4, 3, 2, 0, 5}};

// Per type: image of frame 1 variant 0 minus 1, and of frame 1 variant 1.
const int kFramePlainBase[3] = {1267, 1277, 1442};
const int kFrameVariantBase[3] = {1472, 1532, 1693};

// Indexed by the 0-based finishing position: the winner gets 10.
const int kRankStars[8] = {10, 5, 4, 3, 2, 1, 1, 1};

}  // namespace

// Clears the loaded flag and the data first, so a null or unknown PIN leaves a blank player
// instead of the one before.
void clGame::SetPinPlayerData(const char* pin) {
    m_pinLoaded = false;
    m_pinData.Init();
    if (!pin) return;
    const clGhostManager* store = clGhostManager::getInstance();
    m_pinLoaded = store && store->searchByPin(reinterpret_cast<const int8_t*>(pin), m_pinData);
    if (!m_pinLoaded) return;
    // Needs m_pinLoaded already set, as SetPpdSelectCar changes nothing without it; -1 picks the
    // car from the player's history.
    SetPpdSelectCar(-1);
    if (m_pcbId >= 0 && m_pcbId < kPlayerNum) m_player[m_pcbId].m_dummyId = m_pinData.m_dummy;
    if (m_pinData.m_photo.m_make) LoadPhoto(nsGhostData::GetPhotoFileName(m_pinData.m_header.m_id, 0), 2326);
}

void clGame::SetPpdSelectCar(int car) {
    if (car == -1) car = m_pinData.m_history.m_car;
    if (car < 1 || car > 8 || !m_pinLoaded) return;
    const stGhostCustom& custom = m_pinData.m_custom[car - 1];
    const stGhostDress& dress = custom.m_dress;
    // Without a valid link number there is no own entry to fill, but the progress and stars below
    // are still taken over.
    if (m_pcbId >= 0 && m_pcbId < kPlayerNum) {
        stGamePlayer& own = m_player[m_pcbId];
        own.m_car = enGameCarId(car);
        own.m_transmission = GAME_TRANSMISSION_AT;
        // Through the checked setters: a damaged dress word reads as part 1
        // instead of indexing a part table.
        clCarConstructParam parts;
        parts.SetColorId(enCarPartsBodyColorId(dress.color()));
        parts.SetVinylId(enCarPartsVinylId(dress.vinyl()));
        parts.SetAeroId(enCarPartsAeroId(dress.aero()));
        parts.SetFinId(enCarPartsFinId(dress.fin()));
        parts.SetWingId(enCarPartsWingId(dress.wing()));
        parts.SetBonnetId(enCarPartsBonnetId(dress.bonnet()));
        parts.SetWheelId(enCarPartsWheelId(dress.wheel()));
        SetStGamePlayerParts(&own, parts.GetParts());
        own.m_stars = m_pinData.m_star;
    }
    m_carProgress = custom.m_progress;
    m_stars = static_cast<int>(m_pinData.m_star);
}

void clGame::SavePinPlayerData() {
    clGhostManager* store = clGhostManager::getInstance();
    if (!store) return;
    // A player found in the store is saved back, a new one is added. Setting the flag afterwards
    // makes the next call save instead of adding the same player twice.
    if (m_pinLoaded)
        store->Save(m_pinData);
    else
        store->addPinPlayerData(m_pinData);
    m_pinLoaded = true;
}

void clGame::ClearPinPlayerData() {
    m_pinLoaded = false;
    m_pinData.Init();
}

// The null test comes first because LoadPhoto takes a std::string, which must not be built from
// null.
bool clGame::LoadPixcamData(const char* file, int imageId) { return file && LoadPhoto(file, imageId); }

bool clGame::CheckUsePin(int entry) {
    if (entry < 4) {
        // -1 is this cabinet's own entry, entry 0 while it has no link number.
        int i = entry == -1 ? m_pcbId : entry;
        if (i < 0 || i >= kPlayerNum) i = 0;
        const stGamePlayer& p = m_player[i];
        // This cabinet's player is judged by the game's own flag; for the others a first PIN digit
        // of -1 means no PIN.
        if (p.m_kind == GAME_PLAYER_OWN) return m_pinPlayer;
        return p.m_pin[0] != -1;
    }
    if (entry >= kPlayerNum || m_player[entry].m_kind != GAME_PLAYER_GHOST) return false;
    // Entries 4..10 are the ghosts, so entry 6 asks for slot 2.
    return CheckGhostSlotPin(entry - 4);
}

// A time-out gives 1 star whatever the position; a position outside 0..7 gives 0.
int clGame::GetRankStar(int position, bool timedOut) {
    if (timedOut) return 1;
    return (position >= 0 && position < 8) ? kRankStars[position] : 0;
}

int clGame::GetStarChCount(int i) const { return m_starThresholds[Clamp(i, 0, kStarThresholdNum - 1)]; }

int clGame::GetCamFrameImageId(int entry, int frame, int type) const {
    int i = entry == -1 ? m_pcbId : entry;
    if (i < 0 || i >= kPlayerNum) i = 0;
    return GetCamFrameImageId(entry, frame, type, m_player[i].m_car, m_player[i].m_parts.m_bodyColor);
}

int clGame::GetCamFrameImageId(int, int frame, int type, int car, int colour) {
    car = Clamp(car, 1, 8);
    const int v = kFrameVariant[car - 1][Clamp(colour - 1, 0, 7)];
    frame = Clamp(frame, 0, 10);
    // Frame 0 is image 1 for any type, so it is answered before the type is checked.
    if (frame == 0) return 1;
    if (type < 0 || type > 2) return 0;
    if (v == 0) return kFramePlainBase[type] + frame;
    // Each frame has six consecutive images for variants 1..6. Car 1 in colour 6 has variant 3, so
    // frame 2 of type 0 gives 1472 + 2 + 6 = 1480; variant 0 would give 1267 + 2 = 1269 from the
    // plain row.
    return kFrameVariantBase[type] + (v - 1) + 6 * (frame - 1);
}

// Returns this cabinet's 0-based place among those in the battle, and their number through count
// if given. With bits 0, 1 and 3 set and link number 3, count is 3 and the result is 2.
int clGame::GetBattleNumber(int* count) const {
    int total = 0, below = 0;
    for (int n = 0; n < 4; ++n) {
        if (!(m_battlePcbBits & (1 << n))) continue;
        ++total;
        if (n < m_pcbId) ++below;
    }
    if (count) *count = total;
    return below;
}

void clGame::SetAttractSound(char v) {
    // Plain char may be unsigned; without the cast, stepping down from 0 would arrive as 255 and
    // wrap to 0 instead of 7.
    const int x = static_cast<signed char>(v);
    m_attractSound = static_cast<int8_t>(x < 0 ? 7 : (x > 7 ? 0 : x));
}

int clGame::GetAttractSound() {
    // Writes the clamped value back, so a stored value out of range is corrected on the first
    // read.
    m_attractSound = static_cast<int8_t>(Clamp(m_attractSound, 0, 7));
    return m_attractSound;
}

void clGame::SetRaceSound(int course, int v) {
    // The course is clamped but the value wraps, so stepping works both ways: -1 becomes 1 and 2
    // becomes 0.
    m_raceSound[Clamp(course, 0, 3)] = v < 0 ? 1 : (v > 1 ? 0 : v);
}

int clGame::GetRaceSound(int course) const { return m_raceSound[Clamp(course, 0, 3)]; }

// Wraps within 0..3: -1 becomes 3 and 4 becomes 0.
void clGame::SetWaitChallengerCount(int n) { m_waitChallengerCount = n < 0 ? 3 : (n > 3 ? 0 : n); }

enGameTime clGame::GetGameTime() const {
    return m_course == GAME_COURSE_NEW_YORK ? GAME_TIME_NIGHT : GAME_TIME_DAYTIME;
}

bool clGame::SetGhostFileName(const char* file) {
    if (!file) return false;
    std::strncpy(m_runFile, file, sizeof m_runFile - 1);
    // strncpy adds no terminator when the name fills the buffer, so the last byte is set by hand
    // and longer names are cut.
    m_runFile[sizeof m_runFile - 1] = 0;
    return true;
}

int clGame::GetSRand() {
    // Whole seconds, so two calls within the same second give the same seed.
    m_seed = static_cast<int32_t>(std::time(nullptr));
    return m_seed;
}

void clGame::DrawPrint(float x, float y, const char* text, FONT_ID font, DATRUMS_ID style) {
    const clGraphics* graphics = clGraphics::getInstance();
    if (!graphics || !text) return;
    nsTestMode::AddFrameText({text, x, y, static_cast<int>(style), 0xFFFFFFFFu});
    clSpriteFont sprite(graphics->getSpriteManager());
    sprite.setFontType(font);
    sprite.setPosition(x, y);
    sprite.setDatrums(style);
    sprite.setString(std::string(text), false);
    sprite.draw();
}

void clGame::Update() {
    // Nothing below runs until the cabinet has a link number.
    if (m_pcbId < 0) return;
    UpdateClockSync();
    UpdateMergeGhostGzip();
    m_runFileSave.Sync();  // frees its save-thread slot once written
    FeedMergeQueue(false);
    // Counted after the feed, so both members show the state this step leaves behind.
    m_mergeSlotsBusy = CountMergeSlotsBusy();
    m_mergeQueued = CountMergeQueued();
}

bool clGame::CheckGhostSlotPin(int slot) const {
    clGhost* chooser = clGhost::getInstance();
    const stGhostExtract* e = chooser ? chooser->GetExtract(slot) : nullptr;
    if (!e) return false;
    // Any source other than the two non-PIN ones and the built-in ghosts counts as a PIN player's.
    return e->m_db != GHOST_DB_NON_PIN && e->m_db != GHOST_DB_NEAREST_NON_PIN && e->m_db != GHOST_DB_DEFAULT;
}
