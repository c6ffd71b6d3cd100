// The operator store's coin options and coin file go to the coin unit while
// it exists: clCoin installs this as the store's peers and removes it again.
#pragma once

#include "testmode/TestModePeers.h"

class clCoinTestModePeers : public clTestModePeers {
public:
    void setCost(int kind, int credits) override;
    void setFreePlay(bool on) override;
    int getCoin(int slot) override;
    int getServiceOnly(int slot) override;
    void clearTotal(int slot) override;
};
