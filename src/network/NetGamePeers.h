// clNetGamePeers: what the link needs of the game, installed by the game when
// it is built (the link library does not depend on the game's). Without a
// table, received bundles are counted and dropped and the own target list is
// empty.
#pragma once

#include <vector>

#include "network/ProtocolTarget.h"

class clNetGamePeers {
public:
    virtual ~clNetGamePeers() = default;

    // A received merge bundle, unpacked; runs on a LAN thread under the link mutex.
    virtual bool SetMerge(bool pin, char* bundle, int size) = 0;
    virtual void setMergeReceiving(bool on) = 0;
    // While set, stacked bundles may be written into the player database.
    virtual bool isStoreAllowed() const = 0;
    // The checks a merge bundle passes before anything of it is written.
    virtual bool checkBundle(bool pin, const char* bundle, int size) const = 0;
    // One summary per record of the player database: PIN records, then the
    // guest records of courses 1..4.
    virtual std::vector<stNetTargetEntry> targetList() = 0;
    // A stacked PIN record written into the save tree joins the database.
    virtual void addPinPlayerData(const char* recordFile) = 0;

    static clNetGamePeers* get();
    // Null removes the table.
    static void install(clNetGamePeers* peers);
};
