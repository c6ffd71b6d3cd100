// clFileManager: the effect system's own file loader. A file is read whole,
// once, and shared by every user of the same path through a reference count;
// a user holds a clFileHandle, which names the file by its id. A file that
// could not be read (missing, empty, a short read, above kMaxFileSize) still
// gets an id, but no bytes and no reference: users test the size first.
//
// Handles never hold a pointer: every use goes through operator->, which is
// null once the file has been freed (a never-read file can be freed by its
// second user's release while an earlier handle still names it).
// No locks: only the race scene's update and drawing call it, never at once.
#pragma once

#include <cstdint>
#include <list>

#include "common/Singleton.h"

class clFileManager;

class clFileClient {
public:
    enum { PATH_SIZE = 256 };

    clFileClient(uint32_t id, const char* path);
    ~clFileClient();
    clFileClient(const clFileClient&) = delete;
    clFileClient& operator=(const clFileClient&) = delete;

    // Reads the whole file; anything short of that leaves the client unread.
    void Load();
    void LoadAsync() {}
    int UpdateLoadAsync() { return 1; }
    void AddReff() { ++m_ReffCount; }
    // The last reference frees the client through the manager.
    void Release();

    uint32_t GetID() const { return m_ID; }
    const char* GetPath() const { return m_Path; }
    const unsigned char* GetData() const { return m_pData; }
    uint32_t GetSize() const { return m_Size; }
    uint32_t GetReffCount() const { return m_ReffCount; }
    bool IsLoaded() const { return m_IsLoaded; }

private:
    uint32_t m_ID;
    char m_Path[PATH_SIZE];  // cut to 255 characters
    uint32_t m_Size = 0;
    uint32_t m_LoadedSize = 0;
    unsigned char* m_pData = nullptr;
    [[maybe_unused]] uint32_t m_AsyncWork = 0;  // reserved for an asynchronous read
    uint32_t m_ReffCount = 0;
    bool m_IsLoaded = false;
};

// One reference to a file. Not copyable: it stands for exactly one count.
class clFileHandle {
public:
    clFileHandle() = default;
    ~clFileHandle() { Release(); }
    clFileHandle(const clFileHandle&) = delete;
    clFileHandle& operator=(const clFileHandle&) = delete;

    void SetID(uint32_t id) { m_ID = id; }
    uint32_t GetID() const { return m_ID; }
    bool IsNull() const { return m_ID == 0; }
    // The file, or null when it is no longer listed (or no manager exists).
    clFileClient* operator->() const;
    // Gives the reference back at most once, then the handle is null.
    void Release();

private:
    uint32_t m_ID = 0;
};

class clFileManager : public teSingleton<clFileManager> {
public:
    // Larger files are not read: no effect file comes near it.
    static constexpr uint32_t kMaxFileSize = 16u << 20;

    clFileManager();
    virtual ~clFileManager();

    // Shares the listed client of the path, else creates and reads one.
    void Load(clFileHandle& handle, const char* path);
    // As Load, but a new client is queued instead of read (the queue reads nothing).
    void LoadAsync(clFileHandle& handle, const char* path);
    // Takes at most one completed entry off the queue.
    void Update();
    bool IsCompleteLoadAsync() const { return m_AsyncList.empty(); }
    bool IsExist(const char*) const { return true; }
    clFileClient* Get(uint32_t id) const;
    void Release(clFileClient* client);
    void CancelLoadAsync(clFileClient* client);
    void Initialize() {}
    void Finalize() {}

private:
    clFileClient* find(const char* path) const;

    uint32_t m_Count = 0;
    std::list<clFileClient*> m_ClientList;
    std::list<clFileClient*> m_AsyncList;
};
