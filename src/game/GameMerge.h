// The merge intake's slots and queue: a bundle of one player's files sent by a
// linked cabinet is parked in a slot, written one part per frame through the
// save thread, and its record file queued for the player database.
#pragma once

#include <cstdint>
#include <memory>

#include "common/FileSaveSystemASync.h"

struct stMergeHeader {
    std::unique_ptr<char[]> m_data;  // the copied bundle; null = slot free
    uint8_t m_step = 0;              // next step of the write sequence, 0..12
    bool m_pin = true;
    int32_t m_size = 0;    // bytes in m_data
    int32_t m_cursor = 0;  // offset in m_data of the next part to write
    clFileSaveSystemASync m_saver;
};

struct stMergeQueueEntry {
    bool m_used = false;
    bool m_pin = true;
    int8_t m_course = 0;  // course index 0..3 of a non-PIN record
    char m_file[256] = {};
};
