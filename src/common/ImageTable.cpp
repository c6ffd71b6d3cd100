/*
 * Swaps path pointers inside an image table and can swap them back. For each changed row a list
 * keeps the old pointer and owns the string the new one points into. Restoring must come before
 * the next fix-up, because refilling the list frees strings that rows still use.
 */
#include "common/ImageTable.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct stExchangeImageName {
    std::string replacement;  // storage of the row's new path
    const char* previous = nullptr;
    bool used = false;
};

// One pair per row of the table last fixed up.
std::vector<stExchangeImageName> ExchangeImageNameList;
const clImageResourceManager::stFileData* s_exchangedTable = nullptr;

bool FileExists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0;
}

}  // namespace

void ExchangeImageFileNames(clImageResourceManager::stFileData* table, int count) {
    static const char kFragment[] = "-nitro_nos";
    // Sized once before the loop: growing it later could move the strings and leave rows pointing
    // at old storage.
    ExchangeImageNameList.assign(count > 0 ? count : 0, stExchangeImageName());
    s_exchangedTable = table;
    for (int i = 0; i < count; ++i) {
        const char* path = table[i].fileName;
        if (!path) continue;
        const char* hit = std::strstr(path, kFragment);
        if (!hit || FileExists(path)) continue;
        // Cuts the fragment out: a/b-nitro_nos.png becomes a/b plus .png, sizeof counting the
        // final zero byte as well.
        std::string reduced(path, hit);
        reduced += hit + sizeof(kFragment) - 1;
        if (reduced.size() >= 512) continue;
        stExchangeImageName& pair = ExchangeImageNameList[i];
        pair.replacement = reduced;
        pair.previous = path;
        pair.used = true;
        table[i].fileName = pair.replacement.c_str();
    }
}

void RestoreImageFileNames(clImageResourceManager::stFileData* table, int count) {
    // The saved pointers fit only the table last fixed up.
    if (table != s_exchangedTable) return;
    for (int i = 0; i < count && i < static_cast<int>(ExchangeImageNameList.size()); ++i)
        if (ExchangeImageNameList[i].used) table[i].fileName = ExchangeImageNameList[i].previous;
    ExchangeImageNameList.clear();
    s_exchangedTable = nullptr;
}

void ExchangeImageFileNames() { ExchangeImageFileNames(ImageFileList, IMAGE_FILE_COUNT); }
void RestoreImageFileNames() { RestoreImageFileNames(ImageFileList, IMAGE_FILE_COUNT); }
