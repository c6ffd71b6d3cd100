/*
 * Keeps file clients in a list, holding the files' bytes, and shares them between handles by a
 * reference count. A handle stores only an id, which is looked up in that list at each use. A
 * release passes from handle to client to manager, which deletes the client when its count falls
 * to zero. The manager owns the clients; the asynchronous queue merely points at them.
 */
#include "file/FileManager.h"

#include <cstdio>
#include <cstring>
#include <new>

clFileClient::clFileClient(uint32_t id, const char* path) : m_ID(id) {
    std::snprintf(m_Path, sizeof m_Path, "%s", path ? path : "");
}

clFileClient::~clFileClient() { delete[] m_pData; }

void clFileClient::Load() {
    std::FILE* f = std::fopen(m_Path, "rb");
    if (!f) return;
    long end = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) end = std::ftell(f);
    // end is still -1 when the seek or ftell failed, and 0 means an empty file. The limit itself
    // is accepted: 16777216 bytes pass, one more does not.
    if (end <= 0 || static_cast<unsigned long>(end) > clFileManager::kMaxFileSize ||
        std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return;
    }
    const uint32_t size = static_cast<uint32_t>(end);
    unsigned char* data = new (std::nothrow) unsigned char[size];
    const bool whole = data && std::fread(data, 1, size, f) == size;
    std::fclose(f);
    if (!whole) {
        // A short read is treated as a missing file: half an effect is no effect.
        delete[] data;
        return;
    }
    m_pData = data;
    m_Size = m_LoadedSize = size;
    // Counts the handle that asked for this load; a failed read returns earlier and leaves the
    // count at 0.
    m_ReffCount += 1;
    m_IsLoaded = true;
}

// A count of 0 returns early, or it would wrap. At the last reference the manager deletes this
// object, so no member may be used after that call.
void clFileClient::Release() {
    if (m_ReffCount == 0) return;
    if (--m_ReffCount == 0) {
        if (clFileManager* fm = clFileManager::getInstance()) fm->Release(this);
    }
}

clFileClient* clFileHandle::operator->() const {
    const clFileManager* fm = clFileManager::getInstance();
    return fm && m_ID ? fm->Get(m_ID) : nullptr;
}

void clFileHandle::Release() {
    if (m_ID == 0) return;
    if (clFileClient* c = operator->()) c->Release();
    m_ID = 0;
}

clFileManager::clFileManager() = default;

clFileManager::~clFileManager() {
    // Clients still listed are the never-read ones (count 0) and any whose
    // holders outlive the loader; their handles read null from now on.
    for (clFileClient* c : m_ClientList) delete c;
    m_ClientList.clear();
    m_AsyncList.clear();
}

clFileClient* clFileManager::find(const char* path) const {
    const char* p = path ? path : "";
    for (clFileClient* c : m_ClientList)
        if (std::strcmp(c->GetPath(), p) == 0) return c;
    return nullptr;
}

void clFileManager::Load(clFileHandle& handle, const char* path) {
    // A file that could not be read is found here too, so it is not tried again, yet its count
    // rises.
    if (clFileClient* c = find(path)) {
        c->AddReff();
        handle.SetID(c->GetID());
        return;
    }
    clFileClient* c = new clFileClient(++m_Count, path);
    m_ClientList.push_back(c);
    c->Load();
    handle.SetID(c->GetID());
}

void clFileManager::LoadAsync(clFileHandle& handle, const char* path) {
    if (clFileClient* c = find(path)) {
        c->AddReff();
        handle.SetID(c->GetID());
        return;
    }
    clFileClient* c = new clFileClient(++m_Count, path);
    m_ClientList.push_back(c);
    c->LoadAsync();
    m_AsyncList.push_back(c);
    handle.SetID(c->GetID());
}

void clFileManager::Update() {
    for (auto it = m_AsyncList.begin(); it != m_AsyncList.end(); ++it) {
        if ((*it)->UpdateLoadAsync() == 1) {
            m_AsyncList.erase(it);
            // erase has invalidated the iterator, so the loop must end here; three queued files
            // need three calls.
            return;
        }
    }
}

clFileClient* clFileManager::Get(uint32_t id) const {
    for (clFileClient* c : m_ClientList)
        if (c->GetID() == id) return c;
    return nullptr;
}

void clFileManager::Release(clFileClient* client) {
    if (!client) return;
    // Taken off the queue before the delete, or Update would later call through a freed pointer.
    if (!client->IsLoaded()) CancelLoadAsync(client);
    for (auto it = m_ClientList.begin(); it != m_ClientList.end(); ++it) {
        if (*it == client) {
            m_ClientList.erase(it);
            delete client;
            return;
        }
    }
}

void clFileManager::CancelLoadAsync(clFileClient* client) { m_AsyncList.remove(client); }
