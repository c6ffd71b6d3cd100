// clIPConflictChecker: tells whether another machine answers for this
// cabinet's address. The probe script ./data/arping.sh, started as root,
// writes the MAC addresses that answer into two result files; the checker
// reads them every 120 link updates and latches an answer once it repeats.
#pragma once

#include <functional>
#include <memory>
#include <string>

class clIPConflictChecker {
public:
    using tdIpText = std::function<std::string()>;
    using tdMac = std::function<const int*()>;  // six bytes as ints

    clIPConflictChecker(bool enabled, tdIpText ipText, tdMac mac);
    ~clIPConflictChecker();

    void reset(int unused, bool enabled);
    void start();
    void stop();
    void clear();
    void update();
    bool isConflict() const;

    // One result file: true when a line names a MAC other than this cabinet's.
    bool checkFile(const std::string& path) const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};

// What the checker needs of the game, which builds on this library: the game
// installs it while its object exists.
namespace nsNetGameHooks {
// True while the game object exists: the probe's answers count only then. Null reads as no game.
extern bool (*pGameExists)();
}  // namespace nsNetGameHooks
