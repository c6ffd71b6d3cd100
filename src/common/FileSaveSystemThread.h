// clFileSaveSystemThread: the save worker. A write costs one or two disk syncs and a
// read may scan two copies, so screens and link handlers queue them here
// instead: 20 request slots, served one per pass, lowest slot first. A caller
// queues, polls IsFinish, takes the result and frees the slot with Erase.
// Pending writes are still stored when the worker is destroyed.
#pragma once

#include <ios>
#include <memory>
#include <sstream>

#include "common/Singleton.h"

class clFileSaveSystemThread : public teSingleton<clFileSaveSystemThread> {
public:
    static constexpr int SLOT_COUNT = 20;

    clFileSaveSystemThread();
    ~clFileSaveSystemThread();

    // Slot index, -1 for a refused name (or a write that cannot open), -2 when
    // all slots are used, -3 for a mode without in (read) or out (write). Only
    // one thread queues at a time.
    int EntryRead(const char* name, std::ios::openmode mode);
    int EntryWrite(const char* name, std::ios::openmode mode, const std::stringstream& data);
    int EntryRemove(const char* name);

    bool IsFinish(int index);  // true for a free slot or a negative index
    bool IsError(int index);   // the served request's result
    // Takes a served read's data and copy number: 0; -1 no intact copy; -3 not
    // a read (or no outputs, or a bad index); -4 not served yet. The slot stays
    // used until Erase.
    int GetBuffer(std::stringstream* data, int* copyNumber, int index);
    // Frees the slot; a write still pending is performed now, in the caller.
    void Erase(int index);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
