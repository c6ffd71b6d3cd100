// The steering and pedal calibration of a fresh cabinet tree, as I/F
// INITIALIZE would measure it on the simulated board (wheel centre 0x8000,
// the channels' full 16-bit ranges, pedals resting at 0) and the simulated
// drive (centre 511), so a newcomer steers and brakes before any operator
// step. Both save copies are written only where neither exists: an
// operator's own calibration in a kept tree stays.
#include <boost/filesystem.hpp>
#include <cstring>
#include <string>

#include "common/FileSaveSystem.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {

const char kFile[] = "testmode/testmode_if_initialize.bin";

// In the store's order: steering centre, accelerator rest, two carried
// values, drive centre, full left, full right, accelerator full travel,
// brake rest.
const float kCalibration[9] = {32768.0f, 0.0f, 0.0f, 0.0f, 511.0f, 0.0f, 65535.0f, 65535.0f, 0.0f};

std::string Framed(const std::string& data) {
    const unsigned short crc = clFileSaveSystem::GenerateCheckSum(data.data(), static_cast<unsigned>(data.size()));
    const char word[2] = {static_cast<char>(crc & 0xff), static_cast<char>(crc >> 8)};
    return std::string(word, 2) + data + std::string(word, 2);
}

bool WriteCalibration(const std::string& root, std::string& error) {
    namespace fs = boost::filesystem;
    boost::system::error_code ec;
    for (const char* copy : {"save0/", "save1/"})
        if (fs::exists(fs::path(root) / (std::string(copy) + kFile), ec)) return true;
    std::string payload(sizeof kCalibration, '\0');
    // Little-endian float32, as the store reads it on this machine.
    std::memcpy(&payload[0], kCalibration, sizeof kCalibration);
    const std::string bytes = Framed(payload);
    return WriteDataFile(root, std::string("save0/") + kFile, bytes, error) &&
           WriteDataFile(root, std::string("save1/") + kFile, bytes, error);
}

}  // namespace

}  // namespace nsMkdata

MKDATA_WRITER("save/if_calibration", nsMkdata::WriteCalibration);
