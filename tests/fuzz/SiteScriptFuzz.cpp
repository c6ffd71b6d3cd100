// The site scripts' result files are outside input: the duplicate-address
// probe's answer lists, the interface description and the ping reports are
// read within what they hold, whatever lines they carry.
//
// Input: two bytes of length (little-endian) and the probe's answer file,
// two more and the interface file, the rest the ping reports.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/CommandRunner.h"
#include "network/IPConflictChecker.h"
#include "network/Net.h"
#include "network/NetPimpl.h"
#include "support/ScratchDir.h"

namespace {

bool InScratchDir() {
    char dir[] = "/tmp/rg-sitefuzz-XXXXXX";
    if (!nsTest::ScratchDtemp(dir) || chdir(dir) != 0) return false;
    for (const char* d : {"save0", "save1", "save0/tmp", "save1/tmp", "data"})
        if (mkdir(d, 0755) != 0) return false;
    // Root commands and site scripts are recorded, never run.
    clCommandRunner::getInstance().setRecord(true);
    return true;
}

void Put(const char* path, const uint8_t* bytes, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    if (size) std::fwrite(bytes, 1, size, f);
    std::fclose(f);
}

// Takes a length-prefixed piece off the front.
void Piece(const uint8_t*& data, size_t& size, const uint8_t** piece, size_t* length) {
    *piece = data;
    *length = 0;
    if (size < 2) return;
    *length = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    *piece = data + 2;
    data += 2 + *length;
    size -= 2 + *length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = InScratchDir();
    if (!ready) std::abort();
    static std::unique_ptr<clNet> net(new clNet);
    static long stamp = 1000;
    const uint8_t* piece;
    size_t length;

    Piece(data, size, &piece, &length);
    Put("save0/tmp/arping.txt", piece, length);
    static const int kMac[6] = {2, 0, 0, 0, 0, 1};
    clIPConflictChecker checker(true, [] { return std::string("192.168.1.105"); }, [] { return kMac; });
    (void)checker.checkFile("save0/tmp/arping.txt");
    for (int i = 0; i < 4; ++i) checker.update();
    (void)checker.isConflict();

    Piece(data, size, &piece, &length);
    Put("save0/ifconfig.txt", piece, length);
    int values[16];
    (void)nsNet::ReadInterfaceFile("save0/ifconfig.txt", values);

    // The reports are read when their time stamp changes, once a cycle of updates.
    Put("save0/ping-reports.txt", data, size);
    const timespec times[2] = {{++stamp, 0}, {stamp, 0}};
    utimensat(AT_FDCWD, "save0/ping-reports.txt", times, 0);
    for (int i = 0; i < 30; ++i) net->update();
    return 0;
}
