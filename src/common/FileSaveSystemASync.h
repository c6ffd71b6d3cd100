// clFileSaveSystemASync: a save file whose read at open and write at close go
// through the save thread, so frames keep running. The caller uses the
// ordinary file interface and polls Sync() once per frame until it is true.
// Without the thread, or with its table full, the work is done at once.
#pragma once

#include <memory>

#include "common/FileSaveSystem.h"

class clFileSaveSystemASync : public clFileSaveSystem {
public:
    clFileSaveSystemASync();
    clFileSaveSystemASync(const std::string& name, const char* mode, bool flag = true);
    clFileSaveSystemASync(const std::string& name, std::ios::openmode mode, bool flag = true);
    // A write still queued is stored before this returns.
    ~clFileSaveSystemASync() override;

    // True when nothing is pending any more; after a read isOpen() tells
    // whether a copy was found, after a write isError() tells how it went.
    bool Sync();
    bool IsASyncFinish() const;
    // Completes a queued read or write now, in the caller's thread.
    void Finish();

protected:
    bool openOutput(const std::string& name, std::ios::openmode mode, bool check) override;
    bool openInput(const std::string& name, std::ios::openmode mode) override;
    bool finalOutput(const std::stringstream& buffer, bool flag) override;
    bool finalInput(const std::stringstream& buffer, bool flag) override;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
