// clFileSaveSystemASyncRemove: removes both copies of one save file through
// the save thread (synchronously when there is none or its table is full).
#pragma once

#include <memory>
#include <string>

class clFileSaveSystemASyncRemove {
public:
    clFileSaveSystemASyncRemove();
    explicit clFileSaveSystemASyncRemove(const std::string& name);
    // A removal still queued is done before this returns.
    ~clFileSaveSystemASyncRemove();

    // A removal still queued for an earlier file is done at once first.
    void SetFile(const std::string& name);
    // False on the call that finds the removal done, true on the next one.
    bool Sync();
    bool IsASyncFinish() const;
    void Finish();

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
