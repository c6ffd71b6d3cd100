/*
 * Replays a recorded log into a picture of the disk. take() breaks each operation into pieces and
 * queues them in m_pending; a sync has settle() move the pieces it covers into m_durable, and the
 * rest stay open. crashed() copies the durable state and applies a chosen subset of the open
 * pieces. Contents, sizes and directory entries are separate pieces, so any of them can be lost
 * without the others.
 */
#include "common/support/PowerLossDisk.h"

#include <boost/filesystem.hpp>

#include <algorithm>

namespace nsTest {

namespace {

// Trailing slashes are cut so that two spellings of a directory compare equal; the root "/" is
// kept.
std::string Dir(const std::string& path) {
    std::string d = boost::filesystem::path(path).parent_path().string();
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

}  // namespace

// Fits the bytes to the recorded size: data beyond it is hidden, and a size beyond the data reads
// as zeros. Size 4 with bytes "ab" gives "ab" and two zero bytes.
std::string stPowerLossFile::content() const {
    std::string c = bytes.substr(0, std::min(bytes.size(), static_cast<std::size_t>(size)));
    c.resize(static_cast<std::size_t>(size), '\0');
    return c;
}

// DATA leaves the size alone, so bytes past the end stay invisible until a SIZE piece arrives.
void ApplyPowerLossPiece(tdPowerLossDisk& disk, const stPowerLossPiece& p) {
    stPowerLossFile& f = disk[p.path];
    switch (p.kind) {
        case stPowerLossPiece::DATA:
            if (f.bytes.size() < static_cast<std::size_t>(p.at) + p.bytes.size())
                f.bytes.resize(static_cast<std::size_t>(p.at) + p.bytes.size(), '\0');
            f.bytes.replace(static_cast<std::size_t>(p.at), p.bytes.size(), p.bytes);
            break;
        case stPowerLossPiece::SIZE:
            f.size = p.at;
            // The cut bytes are dropped for good, so a later growth shows zeros there and not the
            // old data.
            if (f.bytes.size() > static_cast<std::size_t>(p.at)) f.bytes.resize(static_cast<std::size_t>(p.at));
            break;
        case stPowerLossPiece::CREATE:
            f.exists = true;
            break;
        case stPowerLossPiece::UNLINK:
            f = stPowerLossFile{};
            break;
        case stPowerLossPiece::RENAME: {
            const stPowerLossFile moved = f;
            disk[p.path2] = moved;
            // The target gets its entry from the rename itself, even if the CREATE of the source
            // was lost.
            disk[p.path2].exists = true;
            disk[p.path] = stPowerLossFile{};
            break;
        }
    }
}

clPowerLossDiskModel::clPowerLossDiskModel(const tdPowerLossDisk& initial) : m_durable(initial) {
    for (const auto& e : initial) m_size[e.first] = e.second.size;
}

void clPowerLossDiskModel::take(const stDiskOp& op) {
    switch (op.kind) {
        case stDiskOp::CREATE:
            // exists stays false here until the CREATE piece is applied, even if the contents have
            // been synced by then.
            m_durable[op.path] = stPowerLossFile{};  // a new file: only its entry is pending
            push(stPowerLossPiece::CREATE, op.path);
            m_size[op.path] = 0;
            break;
        case stDiskOp::WRITE: {
            off_t at = op.at;
            std::size_t done = 0;
            while (done < op.bytes.size()) {
                // Cuts at sector borders, not every 512 bytes from the start. A write of 600 bytes
                // at offset 500 becomes pieces of 12, 512 and 76 bytes.
                const std::size_t n = std::min<std::size_t>(
                    op.bytes.size() - done, static_cast<std::size_t>(kPowerLossSector - at % kPowerLossSector));
                push(stPowerLossPiece::DATA, op.path, "", at, op.bytes.substr(done, n));
                done += n;
                at += static_cast<off_t>(n);
            }
            // at is now the end of the write. Growth is queued behind its data, an order crashed()
            // relies on; overwriting inside the file queues no size.
            if (at > m_size[op.path]) {
                m_size[op.path] = at;
                push(stPowerLossPiece::SIZE, op.path, "", at);
            }
            break;
        }
        case stDiskOp::SIZE:
            m_size[op.path] = op.at;
            push(stPowerLossPiece::SIZE, op.path, "", op.at);
            break;
        case stDiskOp::SYNC:
            // Syncing a file covers its data and size but not its name, which waits for a sync of
            // the directory.
            settle([&](const stPowerLossPiece& p) {
                return (p.kind == stPowerLossPiece::DATA || p.kind == stPowerLossPiece::SIZE) && p.path == op.path;
            });
            break;
        case stDiskOp::DIR_SYNC: {
            // Adding a dummy name and taking it off again puts the directory in the same form as
            // the parents it is compared with. A rename matches if either of its ends lies in it.
            const std::string dir = Dir(op.path + "/x");
            settle([&](const stPowerLossPiece& p) {
                return (p.kind == stPowerLossPiece::CREATE || p.kind == stPowerLossPiece::UNLINK ||
                        p.kind == stPowerLossPiece::RENAME) &&
                       (Dir(p.path) == dir || (!p.path2.empty() && Dir(p.path2) == dir));
            });
            break;
        }
        case stDiskOp::RENAME:
            push(stPowerLossPiece::RENAME, op.path, op.path2);
            // The program sees the new name at once, although the disk may still hold the old one.
            m_size[op.path2] = m_size[op.path];
            m_size.erase(op.path);
            break;
        case stDiskOp::UNLINK:
            push(stPowerLossPiece::UNLINK, op.path);
            m_size.erase(op.path);
            break;
        case stDiskOp::SYNC_ALL:
            settle([](const stPowerLossPiece&) { return true; });
            break;
        case stDiskOp::MARK:
            break;
    }
}

// chosen needs one flag for each entry of pending(), in the same order. m_durable is not changed,
// so many outcomes can be tried from one state.
tdPowerLossDisk clPowerLossDiskModel::crashed(const std::vector<bool>& chosen) const {
    tdPowerLossDisk disk = m_durable;
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        if (!chosen[i]) continue;
        const stPowerLossPiece& p = m_pending[i];
        // Compares with the disk as built so far. Growth is skipped if an earlier DATA piece of
        // the same path was not chosen; shrinking is not held back.
        if (p.kind == stPowerLossPiece::SIZE && p.at > disk[p.path].size) {
            bool dataIn = true;
            for (std::size_t j = 0; j < i; ++j)
                dataIn = dataIn && (chosen[j] || m_pending[j].kind != stPowerLossPiece::DATA ||
                                    m_pending[j].path != p.path);
            if (!dataIn) continue;
        }
        ApplyPowerLossPiece(disk, p);
    }
    return disk;
}

void clPowerLossDiskModel::push(stPowerLossPiece::emKind kind, const std::string& path, const std::string& path2,
                                off_t at, const std::string& bytes) {
    stPowerLossPiece p;
    p.kind = kind;
    p.path = path;
    p.path2 = path2;
    p.at = at;
    p.bytes = bytes;
    m_pending.push_back(p);
}

// Applies the matching pieces in the order they were made, so a later write to the same bytes
// wins, and keeps the others in their order.
template <class F>
void clPowerLossDiskModel::settle(F match) {
    std::vector<stPowerLossPiece> rest;
    for (const stPowerLossPiece& p : m_pending) {
        if (match(p)) {
            ApplyPowerLossPiece(m_durable, p);
        } else {
            rest.push_back(p);
        }
    }
    m_pending.swap(rest);
}

}  // namespace nsTest
