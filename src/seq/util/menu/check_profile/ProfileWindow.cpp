/*
 * Fills the profile card in two ways that share the same helpers: the constructor takes preview
 * values from a table, and LoadPin takes them from the stored player record. Both reduce their
 * source to ten stEntry values, force these into range, set friendLevel, build the count widget
 * and then place the photos. LoadPin also merges the per-course friend lists into one list before
 * it picks the first ten. Update holds the photos and the count back until the card's own clip is
 * bound, then starts each one's appear clip once.
 */
#include "seq/util/menu/check_profile/ProfileWindow.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/ImageResourceManager.h"
#include "common/PixcamImageResourceManager.h"
#include "game/Game.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"

namespace {

const int kCardFile = 129;
const int kEmpty = 1;
const int kFriendCountSpot = 91;
const int kOwnSlot = 2326, kFirstFriendSlot = 2331;
const char* const kNodataPhoto = "data/other/pixcam_nodata.bin";
const char* const kPreviewTable = "data/csv/load_csv/seq_param.csv";

const int day_img_id[10] = {1083, 1084, 1085, 1086, 1087, 1088, 1089, 1090, 1091, 1092};
const int month_img_id[12] = {1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241, 1242, 1243, 1244};
const int img_dot_id[10] = {81, 82, 83, 84, 85, 86, 87, 88, 89, 90};
// February allows 29 because an entry carries no year.
const int last_day[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// Grade 0-4 of a friend count; a negative count keeps the grade.
int FriendLevel(int n, int current) {
    // Exactly 100 has a grade of its own: 99 gives 2, 100 gives 3 and 101 gives 4.
    if (n < 0) return current;
    if (n < 20) return 0;
    if (n < 50) return 1;
    if (n < 100) return 2;
    return n == 100 ? 3 : 4;
}

// A cell read only when it exists: a damaged table keeps the default.
bool CellInt(const clCSVObject& csv, int x, int y, int* out) {
    if (csv.getCellOrEmpty(x, y).empty()) return false;
    *out = csv.getCellInt(static_cast<unsigned>(x), static_cast<unsigned>(y));
    return true;
}

// Equal ids match only while the store still has the record, so entries for an id it does not hold
// are never merged.
bool SameStoredId(const clGhostManager* db, const clGhostId& a, const clGhostId& b) {
    return db && db->has(a) && a == b;
}

}  // namespace

bool clProfileWindow::LoadNodataImage(const char* path, int slot) const {
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    std::vector<unsigned char> buffer(static_cast<size_t>(PIXCAM_BUFFER_SIZE));
    // The number of bytes really read is passed on, so a shorter file does not pass the buffer's
    // zero filling off as picture data, and a longer one is cut at the buffer size.
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    clImageResourceManager* images = clImageResourceManager::getInstance();
    return images && images->setPixcamBuffer(slot, buffer.data(), static_cast<int>(n));
}

clProfileWindow::clProfileWindow() {
    stEntry entries[PHOTO_NUM];
    int previewCount = 0;
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) {
        for (int id : day_img_id) images->load(id, false);
        for (int id : month_img_id) images->load(id, false);
    }

    const clCSVObjectManager* tables = clCSVObjectManager::getInstance();
    const clCSVObject* csv = tables ? tables->LoadObject(kPreviewTable) : nullptr;
    if (csv && csv->isOpen()) {
        // The results of getColumnNo are used as line numbers (y) and that of getRowNo as the
        // position within a line (x), whatever the names suggest. Keep r as y and k as x in the
        // cell reads below.
        const int s = csv->getColumnNo("<<param_data>>", 0, 0, 0, 0);
        const int e = csv->getColumnNo("<<end_param_data>>", 0, 0, 0, 0);
        if (s >= 0 && e >= 0) {
            // The end marker's line index is the line count from the start line.
            const int r = csv->getColumnNo("Profile Window Month", 0, unsigned(s), 0, unsigned(e));
            const int k = csv->getRowNo("Test Youser1", 0, unsigned(s), 0, unsigned(e));
            if (r >= 0 && k >= 0) {
                // Friend j sits j cells to the right of k, with the month on line r and the day on
                // line r + 1. The friend count is a single cell, at k on line r + 2.
                for (int j = 0; j < PHOTO_NUM; ++j) {
                    CellInt(*csv, k + j, r, &entries[j].month);
                    CellInt(*csv, k + j, r + 1, &entries[j].day);
                }
                const std::string& cell = csv->getCellOrEmpty(k, r + 2);
                if (!cell.empty())
                    previewCount = clCSVObject::cellFloatToInt(strToFloat(cell.data(), static_cast<int>(cell.size())));
            }
        }
    }

    photoCount = PHOTO_NUM;
    for (stEntry& en : entries) {
        // The month must be limited first because it selects the day's upper bound: month 2 with
        // day 31 becomes day 29, and month 0 would otherwise index before last_day.
        en.month = Clamp(en.month, 1, 12);
        en.day = Clamp(en.day, 1, last_day[en.month - 1]);
    }
    // SetFriendCount builds the widget with friendLevel, so the grade has to be set before the
    // call.
    friendLevel = FriendLevel(previewCount, friendLevel);
    SetFriendCount(previewCount);
    anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    // Preview friends are ordered by latest month, then latest day; equal dates keep their order
    // from the table.
    std::stable_sort(entries, entries + PHOTO_NUM, [](const stEntry& a, const stEntry& b) {
        return a.month != b.month ? a.month > b.month : a.day > b.day;
    });
    LoadNodataImage(kNodataPhoto, kOwnSlot);
    for (int i = 0; i < PHOTO_NUM; ++i) LoadNodataImage(kNodataPhoto, kFirstFriendSlot + i);
    for (int j = 0; j < PHOTO_NUM; ++j) PlacePhoto(j, entries[j]);
}

clProfileWindow::~clProfileWindow() {
    // The photos' animations are placed on the card's clip, so they are released before the card
    // gives its own images back. The count widget goes later, with the members.
    for (auto& p : photos) p.reset();
    anime->freeSprite();
}

void clProfileWindow::SetFriendCount(int count) {
    // A fresh widget starts with appearStarted false, so the next Update that finds the card bound
    // plays its appear clip again.
    friendCount.reset(new clFriendCount(friendLevel, count));
    // From a count of 100 on, the card uses the clip that starts at frame 70.
    anime->setAnime(kCardFile, 4, count >= 100 ? 70 : 0, 30, 1);
    anime->setImageReplace(kFriendCountSpot, friendCount->anime.get());
    anime->loadSprite();
}

void clProfileWindow::PlacePhoto(int position, const stEntry& e) {
    // Day 27 passes pictures 1085 and 1090 for its digits. The frame is raised to at least 1
    // because entries may still hold 0, the default of the preview values. Day and month must
    // already be in range.
    photos[position].reset(new clPhoto(unsigned(position), e.day, day_img_id[(e.day % 100) / 10],
                                       day_img_id[e.day % 10], e.month, std::max(e.frame, 1), e.car,
                                       e.colour));
    anime->setImageReplace(img_dot_id[position], photos[position]->anime.get());
}

void clProfileWindow::ResetPositions() {
    LoadNodataImage(kNodataPhoto, kOwnSlot);
    for (int i = 0; i < PHOTO_NUM; ++i) {
        LoadNodataImage(kNodataPhoto, kFirstFriendSlot + i);
        // The spot is set to the empty picture before the photo is deleted, so the card does not
        // keep pointing at a destroyed animation.
        anime->setImageReplace(img_dot_id[i], kEmpty);
        photos[i].reset();
    }
}

void clProfileWindow::LoadPin() {
    photoCount = 0;
    clGame* game = clGame::getInstance();
    clGhostManager* db = clGhostManager::getInstance();

    playerData.Init();
    bool found = false;
    if (game && db) {
        int own = game->m_pcbId;
        // A cabinet number outside 0-10 falls back to player 0 rather than indexing m_player with
        // it.
        if (own < 0 || own > 10) own = 0;
        const int8_t* pin = clGame::GetStGamePlayerPinCode(&game->m_player[own]);
        found = pin && db->searchByPin(pin, playerData);
    }
    if (!found) {
        // No record: nothing to refresh or store, and no friend to show.
        playerData.Init();
        mateData.Init();
        ResetPositions();
        friendLevel = FriendLevel(0, friendLevel);
        SetFriendCount(0);
        return;
    }

    // Reaching this point means both game and db were found, so neither is tested again below. The
    // record is refreshed before it is written and stored, and the merge below reads the refreshed
    // lists.
    playerData.UpdateCourseMate();
    playerData.UpdateMateSum();
    playerData.Save("");
    db->Save(playerData);
    mateData.Init();

    // 16 empty entries: count 0, the empty id, no date.
    std::vector<stGhostMate> list(stGhostPinPlayerData::COURSE_MATE_NUM, stGhostCourseMate());
    size_t seeded = 0;
    // List 3 seeds the result; friends without a stored record or an active photo are left out,
    // and seeded closes the gaps they would leave. mateData is just the lookup buffer here.
    for (const stGhostMate& m : playerData.m_course_mate[3]) {
        if (db->has(m.m_id) && db->searchById(m.m_id, mateData) && mateData.m_photo.m_active)
            list[seeded++] = m;
    }
    for (int course = 0; course < 3; ++course) {
        for (const stGhostMate& m : playerData.m_course_mate[course]) {
            if (!db->has(m.m_id)) continue;
            // A friend already listed gets the counts added and the later date kept: 3 meetings on
            // one course and 2 on another become 5. Others are appended, so the list can grow past
            // its 16 starting entries.
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const stGhostMate& l) { return SameStoredId(db, l.m_id, m.m_id); });
            if (it != list.end()) {
                it->m_count = uint32_t(it->m_count) + uint32_t(m.m_count);
                if (m.m_date.key() > it->m_date.key()) it->m_date = m.m_date;
            } else if (db->searchById(m.m_id, mateData) && mateData.m_photo.m_active) {
                list.push_back(m);
            }
        }
    }
    std::sort(list.begin(), list.end(), stGhostSorter());

    // These pointers refer to elements of list, so the list must not be sorted or extended after
    // this step.
    std::vector<const stGhostMate*> stored;
    for (const stGhostMate& m : list)
        if (db->has(m.m_id)) stored.push_back(&m);
    photoCount = Clamp(static_cast<int>(stored.size()), 0, PHOTO_NUM);

    // This writes the placeholder into all the photo slots, so it has to come before the real
    // photos are loaded into them.
    ResetPositions();
    stEntry entries[PHOTO_NUM];
    for (int n = 0; n < PHOTO_NUM && n < static_cast<int>(stored.size()); ++n) {
        const stGhostMate& m = *stored[size_t(n)];
        const clDateTime date = m.m_date.get();
        stEntry& en = entries[n];
        en.day = date.getDay();
        en.month = date.getMonth();
        stGhostPinPlayerData mate;
        if (db->searchById(m.m_id, mate)) {
            en.frame = mate.m_photo.m_camera_frame;
            en.car = mate.m_history.m_car;
        } else {
            en.frame = 5;
            en.car = 1;
        }
        // Customisation is kept per car, so car 3 reads entry 2. The index is clamped here because
        // en.car is not limited until the loop below. If the lookup failed, the colour comes from
        // a newly constructed record.
        en.colour = mate.m_custom[Clamp(en.car - 1, 0, 7)].m_dress.color();
        game->LoadPixcamData(nsGhostData::GetPhotoFileName(m.m_id, 0).c_str(), kFirstFriendSlot + n);
    }
    game->LoadPixcamData(nsGhostData::GetPhotoFileName(playerData.GetId(), 0).c_str(), kOwnSlot);
    for (stEntry& en : entries) {
        en.month = Clamp(en.month, 1, 12);
        en.car = Clamp(en.car, 1, 8);
        en.colour = Clamp(en.colour, 1, 8);
        en.day = Clamp(en.day, 1, last_day[en.month - 1]);
        en.frame = Clamp(en.frame, 0, 10);
    }

    // The number shown comes from the player's record, not from the photos placed, so it can be
    // larger than ten.
    const int mates = playerData.GetMateSum(true);
    friendLevel = FriendLevel(mates, friendLevel);
    SetFriendCount(mates);
    // A friend with a count of 0 gets no photo. The position stays null, which Update and Draw
    // skip.
    for (int n = 0; n < photoCount; ++n)
        if (uint32_t(stored[size_t(n)]->m_count) != 0) PlacePhoto(n, entries[n]);
}

void clProfileWindow::Update() {
    if (anime->isBound()) {
        for (int i = 0; i < photoCount; ++i) {
            clPhoto* p = photos[i].get();
            if (!p) continue;
            // The flag belongs to the photo object, so a photo rebuilt by LoadPin plays its appear
            // clip again.
            if (!p->appearStarted) {
                p->appearStarted = true;
                p->anime->setAnime(4, 70, 30, 1);
            }
            p->Update();
        }
        if (friendCount && !friendCount->appearStarted) {
            friendCount->appearStarted = true;
            friendCount->Change(friendLevel);
        }
    }
    anime->update();
    if (friendCount) friendCount->Update();
}

void clProfileWindow::Draw() {
    anime->draw(false);
    if (friendCount) friendCount->Draw();
    for (int i = 0; i < photoCount; ++i)
        if (photos[i]) photos[i]->Draw();
}
