// The single-race rule screen: the general page, then the page for a player
// with or without a PIN. Meanwhile it chooses the seven ghost opponents,
// builds the race set-up and preloads the cars of every entry; it ends when
// the pages and the loading are both done.
#pragma once

#include <memory>

#include "system/Fiber.h"

int SeqGameRuleSingle();

class clSeqGameRuleSingleThread : public clFiber {
public:
    clSeqGameRuleSingleThread();
    ~clSeqGameRuleSingleThread() override;
    void Run(void*);
    void Yield();
    void Draw() override;
    const char* SeqName() const override { return "RULES"; }
    // The current page (0, then 1 or 2) and whether page n was built.
    int GetPage() const;
    bool HasPage(int n) const;

    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
