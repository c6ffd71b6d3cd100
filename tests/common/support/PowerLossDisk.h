// A model of what a disk holds after a power loss: fed the calls a
// clDiskRecorder logged, it keeps what the syncs made durable and the changes
// since, and builds the disk any chosen subset of those changes would leave.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "common/support/DiskRecorder.h"

namespace nsTest {

// The disk takes writes in sectors of this size, each on its own.
constexpr off_t kPowerLossSector = 512;

// What the disk holds of one path: whether its directory entry is there, and
// the file's size and bytes.
struct stPowerLossFile {
    bool exists = false;
    off_t size = 0;
    std::string bytes;
    std::string content() const;
};
using tdPowerLossDisk = std::map<std::string, stPowerLossFile>;

// A change the disk may or may not have taken when the power goes.
struct stPowerLossPiece {
    enum emKind { DATA, SIZE, CREATE, UNLINK, RENAME } kind = DATA;
    std::string path, path2;
    off_t at = 0;
    std::string bytes;
};

void ApplyPowerLossPiece(tdPowerLossDisk& disk, const stPowerLossPiece& p);

class clPowerLossDiskModel {
public:
    explicit clPowerLossDiskModel(const tdPowerLossDisk& initial);

    void take(const stDiskOp& op);
    const std::vector<stPowerLossPiece>& pending() const { return m_pending; }

    // The disk after a power loss that let through the pending changes chosen.
    // A file grows only with the data written before its growth (ext4 keeps
    // its data ordered before the size): a file of zeros would pass a CRC
    // frame, whose checksum of zero bytes is zero.
    tdPowerLossDisk crashed(const std::vector<bool>& chosen) const;

private:
    void push(stPowerLossPiece::emKind kind, const std::string& path, const std::string& path2 = std::string(),
              off_t at = 0, const std::string& bytes = std::string());
    // Makes durable the pending changes a sync covers.
    template <class F>
    void settle(F match);

    tdPowerLossDisk m_durable;
    std::map<std::string, off_t> m_size;  // the sizes as the program sees them
    std::vector<stPowerLossPiece> m_pending;
};

}  // namespace nsTest
