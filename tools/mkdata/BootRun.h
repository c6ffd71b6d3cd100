// The boot preload's record files: one per city, each the camera and the
// player car of a headless auto-pilot race, one record per frame of driving.
#pragma once

#include <cstdint>
#include <string>

namespace nsMkdata {

constexpr const char* kBootRunWriter = "boot/boot_run";
constexpr int kBootRunRecords = 300;  // 5 s at 60 frames per second

// A record file of `count` records whose car drives along +z from the origin,
// `announced` as the stored count (for damaged-file fixtures).
std::string BootRunBytes(uint32_t announced, int count);

}  // namespace nsMkdata
