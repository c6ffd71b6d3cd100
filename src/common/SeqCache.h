// nsSeqCache: the files each scene will load, entered into the file cache
// under the caller's group key ahead of the scene. The functions only enter
// paths; queuing, loading and freeing are the caller's.
#pragma once

#include "game/GameEnum.h"

class clCarConstructParam;
class clCarData;

namespace nsSeqCache {

// One row of a preload list.
struct stCacheRow {
    int kind;          // 0 explicit path, 1 image id, 2 animation file index
    int index;         // image id or animation index; -1 for a path
    const char* path;  // kind 0 only; null rows are skipped
};

// A car's textures for its parts (defined with the car display). The first
// form reads the car's tables through a temporary clCarData(param, menuScreen).
void EntryCarCache(const clCarConstructParam& param, bool menuScreen, int key);
void EntryCarCache(const clCarData& car, int key);
int EntryStageCache(enGameCourseId course, int key);  // row count of the course's list; 0 for others
void EntrySeqNitroGet(enGameCarId car, int key);
void EntrySeqDressup(enGameCarId car, int key);
void EntrySeqPixcamYN(int key);
void EntrySeqContinue(int key);
void EntrySeqGameOver(int key);
void EntrySeqTips(bool pin, int key);  // then the battle tips
void EntrySeqAttruntCache(int key);
void EntrySeqCarSelectCache(int key);
void EntrySeqPinInputCache(int key);
void EntrySeqEntryList2DCache(int key);

// The row counts of the screens' own lists (the files their screens read).
extern const int kNitroGetRows, kDressupRows, kAttractRows, kCarSelectRows, kPinInputRows, kEntryList2DRows;

// Enters the rows in order; returns the row count.
int EntryRows(const stCacheRow* rows, int count, int key);

}  // namespace nsSeqCache
