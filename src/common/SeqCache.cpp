#include "common/SeqCache.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/BreakObjectNames.h"
#include "common/FileCacheManager.h"
#include "common/ImageResourceManager.h"
#include "common/SpriteAnimeHeader.h"

namespace nsSeqCache {

namespace {

#define IMG(id) \
    { 1, id, nullptr }
#define ANM(index) \
    { 2, index, nullptr }
#define PATH(p) \
    { 0, -1, p }

// Animation file indexes of the lists below.
enum {
    ANM_SEL_BOTTOM_SEL_DCD = 44,
    ANM_SEL_COMMON_LO_TIME = 65,
    ANM_SEL_COMMON_BG = 69,
    ANM_SEL_COMMON_PART_TIME = 73,
    ANM_SEL_CONTINUE = 74,
    ANM_SEL_GAMEOVER = 87,
    ANM_SEL_PIXCAM_YN = 113,
    ANM_SEL_RULE0_TITLE = 132,
    ANM_SEL_RULE0_TITLE_2 = 133,
    ANM_SEL_RULE1 = 134,
    ANM_SEL_RULE2 = 136,
    ANM_SEL_RULE3 = 137,
};

const stCacheRow kPixcamYN[] = {
    IMG(531),
    IMG(774),
    IMG(883),
    IMG(530),
    IMG(1217),
    IMG(529),
    IMG(1657),
    IMG(1216),
    IMG(327),
    IMG(528),
    ANM(ANM_SEL_PIXCAM_YN),
    ANM(ANM_SEL_COMMON_BG),
    ANM(ANM_SEL_BOTTOM_SEL_DCD),
    ANM(ANM_SEL_COMMON_PART_TIME),
    ANM(ANM_SEL_COMMON_LO_TIME),
};

const stCacheRow kContinue[] = {
    IMG(515),
    PATH("data/model/menu/billboard/Continue/ef_cn_smoke_set.bin"),
    PATH("data/model/menu/billboard/Continue/ef_cn_smoke_set_m.bin"),
    PATH("data/model/menu/billboard/Continue/ef_ch_smoke_w02.dds"),
    ANM(ANM_SEL_COMMON_BG),
    ANM(ANM_SEL_COMMON_PART_TIME),
    ANM(ANM_SEL_CONTINUE),
    IMG(1408),
    IMG(1409),
    IMG(1410),
    IMG(1411),
    IMG(1412),
    IMG(1413),
    IMG(1414),
    IMG(1415),
    IMG(1416),
    IMG(1417),
    IMG(2143),
    IMG(2144),
    IMG(2145),
    IMG(2146),
    IMG(2147),
    IMG(2148),
    IMG(2149),
    IMG(2150),
    IMG(2151),
    IMG(2152),
    IMG(849),
    IMG(850),
    IMG(603),
    IMG(938),
    IMG(754),
    IMG(510),
    IMG(1306),
    IMG(1614),
};

const stCacheRow kGameOver[] = {
    ANM(ANM_SEL_GAMEOVER), IMG(607), IMG(942), IMG(943), IMG(940), IMG(941), IMG(608),
};

const stCacheRow kTips[] = {
    IMG(171),           IMG(466),           IMG(643), IMG(644), IMG(645),           IMG(646), IMG(467),
    IMG(468),           ANM(ANM_SEL_RULE1), IMG(173), IMG(381), IMG(797),           IMG(382), IMG(798),
    ANM(ANM_SEL_RULE2), IMG(799),           IMG(383), IMG(172), ANM(ANM_SEL_RULE3),
};
// The PIN variant loads the same rows.
const stCacheRow* const kTipsPin = kTips;

const stCacheRow kBattleTips[] = {
    IMG(1179),
    IMG(755),
    IMG(1679),
    IMG(1180),
    IMG(1442),
    IMG(1178),
    ANM(ANM_SEL_RULE0_TITLE),
    ANM(ANM_SEL_RULE0_TITLE_2),
    IMG(373),
    IMG(794),
    IMG(978),
    IMG(979),
    IMG(980),
    IMG(981),
    IMG(982),
    IMG(983),
    IMG(984),
    IMG(985),
    IMG(986),
    IMG(987),
    IMG(988),
    IMG(989),
    IMG(990),
    IMG(991),
    IMG(992),
    IMG(993),
    IMG(994),
    IMG(1107),
    IMG(1108),
};

#undef IMG
#undef ANM
#undef PATH

template <int N>
int Entry(const stCacheRow (&rows)[N], int key) {
    return EntryRows(rows, N, key);
}

}  // namespace

int EntryRows(const stCacheRow* rows, int count, int key) {
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    const clImageResourceManager* images = clImageResourceManager::getInstance();
    for (int i = 0; cache && i < count; ++i) {
        const stCacheRow& r = rows[i];
        const char* path = nullptr;
        if (r.kind == 1)
            path = images ? images->getFileName(r.index) : nullptr;
        else if (r.kind == 2)
            path =
                r.index >= 0 && r.index < SPRITE_ANIME_FILE_COUNT ? sprite_anime_data_file[r.index] : nullptr;
        else
            path = r.path;
        if (path && *path) cache->entry(path, key);
    }
    return count;
}

namespace {

// The race console's animations, the same for every course.
const stCacheRow kRaceConsole[18] = {
    {2, 23, nullptr}, {2, 24, nullptr}, {2, 30, nullptr}, {2, 32, nullptr}, {2, 33, nullptr},
    {2, 35, nullptr}, {2, 26, nullptr}, {2, 28, nullptr}, {2, 29, nullptr}, {2, 27, nullptr},
    {2, 36, nullptr}, {2, 38, nullptr}, {2, 21, nullptr}, {2, 22, nullptr}, {2, 31, nullptr},
    {2, 34, nullptr}, {2, 17, nullptr}, {2, 18, nullptr},
};
const char* const kStageDir[4] = {"chicago", "london", "sanfrancisco", "newyork"};
const int kStartCityImage[4] = {912, 833, 420, 419};

// The files of one folder with the extension, in name order.
void FolderFiles(const std::string& dir, const char* ext, std::vector<std::string>* out) {
    namespace fs = boost::filesystem;
    boost::system::error_code ec;
    std::vector<std::string> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ext && fs::is_regular_file(it->path(), ec))
            found.push_back(dir + it->path().filename().string());
    std::sort(found.begin(), found.end());
    out->insert(out->end(), found.begin(), found.end());
}

// The types the course's placement file places (a count that does not fit
// the file places nothing, as for the objects themselves).
std::vector<bool> PlacedTypes(const char* city) {
    std::vector<bool> placed(BREAK_OBJECT_TYPES, false);
    std::ifstream in(std::string("data/editor/object_bin_file/ajust_game/") + city + ".bin",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12) return placed;
    int32_t count;
    std::memcpy(&count, bytes.data(), 4);
    if (count <= 0 || static_cast<uint64_t>(count) > (bytes.size() - 12) / 160) return placed;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type;
        std::memcpy(&type, bytes.data() + 12 + 160 * static_cast<size_t>(i), 4);
        if (type >= 0 && type < BREAK_OBJECT_TYPES) placed[static_cast<size_t>(type)] = true;
    }
    return placed;
}

}  // namespace

// Built from what the course's folders and placement file hold, so the list
// follows the course data as it is generated.
int EntryStageCache(enGameCourseId course, int key) {
    if (course < GAME_COURSE_CHICAGO || course > GAME_COURSE_CHICAGO + 3) return 0;
    const int k = course - GAME_COURSE_CHICAGO;
    std::vector<std::string> paths;
    const std::string stage = std::string("data/model/stage/") + kStageDir[k];
    for (const std::string& dir : {stage + "/", stage + "_other/"}) {
        FolderFiles(dir, ".dds", &paths);
        FolderFiles(dir, ".bin", &paths);
    }
    const std::vector<bool> placed = PlacedTypes(kStageDir[k]);
    for (int t = 0; t < BREAK_OBJECT_TYPES; ++t) {
        if (!placed[static_cast<size_t>(t)]) continue;
        paths.push_back(std::string("data/model/effect/destroy_object/") + BreakObjectModelName(t) + ".bin");
        for (const char* b : BreakObjectBrokenModels(t).name)
            if (b) paths.push_back(std::string("data/model/effect/break_object_after/") + b + ".bin");
    }
    paths.push_back("data/xcl/kamifubuki/mbr_ef_kamifubuki01.dds");
    paths.push_back("data/xcl/leaf/leaf.dds");

    std::vector<stCacheRow> rows(std::begin(kRaceConsole), std::end(kRaceConsole));
    for (const std::string& p : paths) rows.push_back(stCacheRow{0, -1, p.c_str()});
    rows.push_back(stCacheRow{1, kStartCityImage[k], nullptr});
    return EntryRows(rows.data(), static_cast<int>(rows.size()), key);
}
void EntrySeqNitroGet(enGameCarId, int) {}
void EntrySeqDressup(enGameCarId, int) {}
void EntrySeqAttruntCache(int) {}
void EntrySeqCarSelectCache(int) {}
void EntrySeqPinInputCache(int) {}
void EntrySeqEntryList2DCache(int) {}

void EntrySeqPixcamYN(int key) { Entry(kPixcamYN, key); }
void EntrySeqContinue(int key) { Entry(kContinue, key); }
void EntrySeqGameOver(int key) { Entry(kGameOver, key); }

void EntrySeqTips(bool pin, int key) {
    EntryRows(pin ? kTipsPin : kTips, sizeof kTips / sizeof kTips[0], key);
    Entry(kBattleTips, key);
}

}  // namespace nsSeqCache
