// The benchmark screen's frame: a title and a one-entry selection that the
// decide button leaves. It measures nothing; no flow starts it.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSeqBenchmarkThread : public clFiber {
public:
    static constexpr const char* kTitle = "== Benchmark ==";

    clSeqBenchmarkThread();
    ~clSeqBenchmarkThread() override;
    void Run(void*);
    void Yield() { clFiber::Yield(); }
    void Draw() override;

    int GetCursor() const { return *m_cursor; }

private:
    std::unique_ptr<int> m_cursor;
};

int SeqBenchmark();
