/*
 * Reads data files ahead of use on a background thread and keeps them in a fixed table of entries.
 * entry reserves a slot and its buffer, loadWait queues it, and the loader thread fills it piece
 * by piece while startLoad is in force. convert then hands loaded bytes to the model, motion,
 * texture or sprite code, and freeConvert gives those resources back. One mutex guards the table,
 * the switches and the counters. Locks on an entry put off its freeing and its conversion until
 * the last holder lets go.
 */
#include "common/FileCacheManager.h"

#include <pthread.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/FileSizeManager.h"
#include "common/ImageResourceManager.h"
#include "common/ThreadConf.h"

namespace {
// An entry moves up one state at a time; cancelWait takes it back from LOAD_WAIT to ENTRY, and
// reset returns it to NON. The values index kStateName, so both lists keep the same order.
enum emState { STATE_NON = 0, STATE_ENTRY = 1, STATE_LOAD_WAIT = 2, STATE_LOAD = 3 };
const char* const kStateName[] = {"NON", "ENTRY", "LOAD-WAIT", "LOAD"};

// About 1/120 second between passes with nothing to read, and about 1/240 second after a piece was
// read.
constexpr long kIdleSleepNs = 8333333;
constexpr long kBusySleepNs = 4166666;
// Counts the terminating zero, so the longest name has 127 characters.
constexpr std::size_t kNameMax = 128;

// Makes "./a/b.bin" and "a/b.bin" the same name. The result points into the argument and lives as
// long as it does.
const char* StripDot(const char* path) { return (path[0] == '.' && path[1] == '/') ? path + 2 : path; }

// The byte sum modulo 256, a quick filter before the string compare. It ignores order: "ab" and
// "ba" both give 97 + 98 = 195, so a match proves nothing alone.
unsigned char Checksum(const char* s) {
    unsigned char sum = 0;
    for (; *s; ++s) sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(*s));
    return sum;
}

// The order of the tests decides: "_m.bin" also contains ".bin", so motions come before models,
// and a .dds file below "/sprite/" is a sprite, not a texture.
int KindOf(const char* name) {
    if (std::strstr(name, "_m.bin")) return clFileCacheManager::TYPE_MOTION;
    if (std::strstr(name, ".bin")) return clFileCacheManager::TYPE_MODEL;
    if (std::strstr(name, "/sprite/")) return clFileCacheManager::TYPE_SPRITE;
    if (std::strstr(name, ".dds")) return clFileCacheManager::TYPE_TEXTURE;
    if (std::strstr(name, "/anime/")) return clFileCacheManager::TYPE_ANIME;
    return clFileCacheManager::TYPE_OTHER;
}

// Size of a data file in bytes, 0 when it is missing, empty or too large: from
// the start-up size table when there is one, else from the file system.
int FileSize(const char* path) {
    // With a size table its answer is final: a file it reports as 0 is not looked up on disk.
    if (const clFileSizeManager* sizes = clFileSizeManager::getInstance()) return sizes->getSize(path);
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT_MAX) return 0;
    return static_cast<int>(st.st_size);
}

// Installed by the model drawing; see setModelConverter.
struct stConverters {
    clFileCacheManager::tdLoadFile loadModel = nullptr;
    clFileCacheManager::tdFreeFile freeModel = nullptr;
    clFileCacheManager::tdLoadFile loadMotion = nullptr;
    clFileCacheManager::tdFreeFile freeMotion = nullptr;
    clFileCacheManager::tdAcquireTexture acquireTexture = nullptr;
    clFileCacheManager::tdReleaseTexture releaseTexture = nullptr;
};
// Shared by the whole program and not covered by the mutex, so the converters are to be installed
// before conversion starts.
stConverters s_converters;

// A kind without its converter is passed over by convert; the entry stays loaded and its bytes
// remain readable through getData.
bool CanConvert(int kind) {
    switch (kind) {
        case clFileCacheManager::TYPE_MODEL:
            return s_converters.loadModel != nullptr;
        case clFileCacheManager::TYPE_MOTION:
            return s_converters.loadMotion != nullptr;
        case clFileCacheManager::TYPE_TEXTURE:
            return s_converters.acquireTexture != nullptr;
        case clFileCacheManager::TYPE_SPRITE:
            return clImageResourceManager::getInstance() != nullptr;
        case clFileCacheManager::TYPE_ANIME:
            return true;
        default:
            return false;
    }
}

// A negative key selects all entries; any other key selects just the entries stored with that
// value.
bool KeyMatches(int entryKey, int key) { return key < 0 || entryKey == key; }

void SleepNs(long ns) {
    // An interrupted sleep starts again with the whole interval.
    const timespec request{0, ns};
    while (nanosleep(&request, nullptr) != 0 && errno == EINTR) {
    }
}
}  // namespace

// One cached file.
class clFileCache {
public:
    clFileCache() { reset(); }
    ~clFileCache() { delete[] buffer; }
    // An entry owns its buffer, so a copy would delete the same memory twice.
    clFileCache(const clFileCache&) = delete;
    clFileCache& operator=(const clFileCache&) = delete;

    bool isEntered() const { return state != STATE_NON; }

    // Frees the buffer and returns to the free values.
    void reset() {
        // Does nothing for a buffer that was handed to a pool or already deleted, because convert
        // sets the pointer to null.
        delete[] buffer;
        name[0] = '\0';
        path[0] = '\0';
        base = name;
        state = STATE_NON;
        checksum = 0;
        size = 0;
        buffer = nullptr;
        key = -1;
        offset = 0;
        lockCount = 0;
        converted = false;
        kind = clFileCacheManager::TYPE_NONE;
        resource = 0;
        releaseOnUnlock = false;
        freeOnUnlock = false;
    }

    char name[kNameMax];
    char path[kNameMax];
    // Points at the file name inside name, so it is valid only while name keeps its text.
    const char* base;
    int state;
    unsigned char checksum;
    int size;
    // Needs its initial null: the constructor calls reset, which deletes the buffer before setting
    // it.
    char* buffer = nullptr;
    int key;
    // Bytes read so far while the file is loading; back to 0 once it is complete.
    int offset;
    int lockCount;
    bool converted;
    int kind;
    // The texture handle or the picture's row, depending on kind; 0 until one is set.
    int resource;
    // Set when freeConvert meets a locked entry; freeOnUnlock is the same for free and freeKey.
    bool releaseOnUnlock;
    bool freeOnUnlock;
};

struct clFileCacheManager::stPimpl {
    clFileCache entries[ENTRY_MAX];
    mutable pthread_mutex_t mutex;
    pthread_t thread{};
    bool loadEnabled = false;
    int split = SPLIT_NONE;
    int pieces = 0;
    int misses = 0;
    std::vector<std::string> missed;
    // One flag for all managers, not one for each.
    static bool sm_bExit;

    // The caller holds the mutex, and the pointer is good only under it unless the entry is locked
    // or otherwise kept. Null finds nothing.
    clFileCache* find(const char* path) {
        if (!path) return nullptr;
        const char* name = StripDot(path);
        const unsigned char sum = Checksum(name);
        for (clFileCache& e : entries)
            if (e.isEntered() && e.checksum == sum && std::strcmp(e.name, name) == 0) return &e;
        return nullptr;
    }
    int count(int state) const {
        int n = 0;
        for (const clFileCache& e : entries)
            if (e.state == state) ++n;
        return n;
    }
    // Animations keep their data in the entry.
    void releaseResource(clFileCache& e) {
        // Runs with the mutex held, so the release functions must not call back into the cache
        // methods that lock it. Models and motions are given back by name, textures and sprites by
        // the stored resource. The caller resets the entry afterwards.
        switch (e.kind) {
            case TYPE_MODEL:
                if (s_converters.freeModel) s_converters.freeModel(e.name);
                break;
            case TYPE_MOTION:
                if (s_converters.freeMotion) s_converters.freeMotion(e.name);
                break;
            case TYPE_TEXTURE:
                if (s_converters.releaseTexture) s_converters.releaseTexture(e.resource);
                break;
            case TYPE_SPRITE:
                if (clImageResourceManager* images = clImageResourceManager::getInstance())
                    images->free(e.resource, true);
                break;
            default:
                break;
        }
    }

    void freeEntry(clFileCache& e) {
        // Converted entries are left to freeConvert, which knows how to give the resource back.
        if (e.converted) return;
        if (e.lockCount > 0)
            e.freeOnUnlock = true;
        else
            e.reset();
    }
    // What a lock deferred, done when the last holder lets go.
    void afterLastUnlock(clFileCache& e) {
        // reset also clears converted and both flags, so the test for freeOnUnlock below does not
        // act a second time.
        if (e.releaseOnUnlock && e.converted && e.state == STATE_LOAD) {
            releaseResource(e);
            e.reset();
        }
        if (e.freeOnUnlock && !e.converted) e.reset();
        e.releaseOnUnlock = false;
        e.freeOnUnlock = false;
    }
    // One piece of the entry, with the mutex held. A file that cannot be read
    // to its recorded size is dropped from the cache: waits still drain, and
    // its loader reads it directly.
    void readPiece(clFileCache& e) {
        const int piece = SplitSize[split];
        // A split of 0 takes all that remains. With 131072, a file of 300000 bytes is read as
        // 131072, 131072 and 37856 bytes.
        const int want = piece == 0 ? e.size - e.offset : std::min(e.size - e.offset, piece);
        std::size_t got = 0;
        // The file is opened anew for each piece, so no handle is left over when an entry is
        // cancelled or freed between two pieces.
        if (FILE* f = std::fopen(e.path, "rb")) {
            if (std::fseek(f, e.offset, SEEK_SET) == 0)
                got = std::fread(e.buffer + e.offset, 1, static_cast<std::size_t>(want), f);
            std::fclose(f);
        }
        // Failed reads count as pieces too.
        ++pieces;
        if (got != static_cast<std::size_t>(want)) {
            std::fprintf(stderr, "clFileCacheManager: cannot read %s\n", e.path);
            // Drops the entry even while it is locked; its holder then finds no entry to unlock.
            e.reset();
            return;
        }
        e.offset += want;
        // Only now do isLoad and getData see the file; a partly read one stays in LOAD_WAIT.
        if (e.offset >= e.size) {
            e.offset = 0;
            e.state = STATE_LOAD;
        }
    }

    static void* loaderThread(void* self);
    void loaderLoop();
};

bool clFileCacheManager::stPimpl::sm_bExit = false;
const int clFileCacheManager::SplitSize[3] = {0, 131072, 262144};

void* clFileCacheManager::stPimpl::loaderThread(void* self) {
    // The thread sets its own affinity before it does any reading.
    unsigned long id = static_cast<unsigned long>(pthread_self());
    nsThreadConf::SetThreadAffinity(nsThreadConf::THREAD_FILE_CACHE, &id);
    static_cast<stPimpl*>(self)->loaderLoop();
    return nullptr;
}

void clFileCacheManager::stPimpl::loaderLoop() {
    bool busy = false;
    for (;;) {
        // The pause is taken without the mutex, which gives callers their turn between pieces.
        SleepNs(busy ? kBusySleepNs : kIdleSleepNs);
        busy = false;
        pthread_mutex_lock(&mutex);
        // Tested before loadEnabled, so the thread also ends while loading is stopped. Files still
        // waiting are not read.
        if (sm_bExit) {
            pthread_mutex_unlock(&mutex);
            return;
        }
        if (loadEnabled) {
            // Reads one piece per pass, from the first waiting slot. A file is therefore finished
            // before later slots get their turn, unless an earlier slot is queued meanwhile. The
            // mutex is held for the whole read, so callers wait for at most one piece, or one file
            // without a split.
            for (clFileCache& e : entries) {
                if (e.state != STATE_LOAD_WAIT) continue;
                readPiece(e);
                busy = true;
                break;
            }
        }
        pthread_mutex_unlock(&mutex);
    }
}

// The mutex and the exit flag must be ready before the thread starts. A flag left true by an
// earlier manager would end the new loader on its first pass.
clFileCacheManager::clFileCacheManager() : m_pimpl(new stPimpl) {
    pthread_mutex_init(&m_pimpl->mutex, nullptr);
    stPimpl::sm_bExit = false;
    pthread_create(&m_pimpl->thread, nullptr, &stPimpl::loaderThread, m_pimpl.get());
}

clFileCacheManager::~clFileCacheManager() {
    pthread_mutex_lock(&m_pimpl->mutex);
    stPimpl::sm_bExit = true;
    pthread_mutex_unlock(&m_pimpl->mutex);
    // The join comes before the mutex is destroyed and the entries go, since the loader uses both.
    // Buffers are deleted with the entries, but converted resources are given back only by
    // freeConvert.
    pthread_join(m_pimpl->thread, nullptr);
    pthread_mutex_destroy(&m_pimpl->mutex);
}

// Returns 1 only when the path already has an entry, which then keeps its first key. A new entry
// returns 0, as do a null or overlong path, a full table, an empty or missing file and a failed
// allocation; isEntry tells these apart.
int clFileCacheManager::entry(const char* path, int key) {
    if (!path) return 0;
    const char* name = StripDot(path);
    // A cut name would stand for another file.
    if (std::strlen(name) >= kNameMax) return 0;
    pthread_mutex_lock(&m_pimpl->mutex);
    int result = 0;
    if (m_pimpl->find(name)) {
        result = 1;
    } else {
        clFileCache* e = nullptr;
        for (clFileCache& c : m_pimpl->entries)
            if (!c.isEntered()) {
                e = &c;
                break;
            }
        const int size = e ? FileSize(name) : 0;
        // The whole buffer is taken here, before any reading. nothrow matters because an exception
        // would leave the mutex locked.
        char* buffer = size > 0 ? new (std::nothrow) char[size] : nullptr;
        if (buffer) {
            std::strcpy(e->name, name);
            std::strcpy(e->path, name);
            const char* slash = std::strrchr(e->name, '/');
            // For "a/b/c.dds" this is "c.dds"; it is taken from the entry's copy, because the
            // caller's string may go away.
            e->base = slash ? slash + 1 : e->name;
            e->kind = KindOf(e->name);
            e->size = size;
            e->buffer = buffer;
            e->key = key;
            e->offset = 0;
            e->lockCount = 0;
            e->converted = false;
            e->releaseOnUnlock = false;
            e->freeOnUnlock = false;
            e->checksum = Checksum(e->name);
            e->state = STATE_ENTRY;
        }
    }
    pthread_mutex_unlock(&m_pimpl->mutex);
    return result;
}

// Only queues the files; they are read while startLoad is in force, and the two calls may come in
// either order.
void clFileCacheManager::loadWait(int key) {
    pthread_mutex_lock(&m_pimpl->mutex);
    for (clFileCache& e : m_pimpl->entries)
        if (e.state == STATE_ENTRY && KeyMatches(e.key, key)) e.state = STATE_LOAD_WAIT;
    pthread_mutex_unlock(&m_pimpl->mutex);
}

// Keeps offset and the bytes already read, so a later loadWait carries on where the loader
// stopped.
void clFileCacheManager::cancelWait(int key) {
    pthread_mutex_lock(&m_pimpl->mutex);
    for (clFileCache& e : m_pimpl->entries)
        if (e.state == STATE_LOAD_WAIT && KeyMatches(e.key, key)) e.state = STATE_ENTRY;
    pthread_mutex_unlock(&m_pimpl->mutex);
}

void clFileCacheManager::startLoad(emSplitType split) {
    pthread_mutex_lock(&m_pimpl->mutex);
    m_pimpl->loadEnabled = true;
    // The value indexes SplitSize, so one out of range falls back to reading whole files.
    m_pimpl->split = (split >= SPLIT_NONE && split <= SPLIT_256K) ? split : SPLIT_NONE;
    pthread_mutex_unlock(&m_pimpl->mutex);
}

// Waits for a piece in progress. Queued files stay in LOAD_WAIT, so getLoadWaitCount does not fall
// to 0 by reading until startLoad is called again.
void clFileCacheManager::stop() {
    pthread_mutex_lock(&m_pimpl->mutex);
    m_pimpl->loadEnabled = false;
    pthread_mutex_unlock(&m_pimpl->mutex);
}

// Reports the switch, not the work left; getLoadWaitCount tells that.
bool clFileCacheManager::isStartLoad() const {
    pthread_mutex_lock(&m_pimpl->mutex);
    const bool on = m_pimpl->loadEnabled;
    pthread_mutex_unlock(&m_pimpl->mutex);
    return on;
}

clFileCacheManager::emSplitType clFileCacheManager::getSplitLoad() const {
    pthread_mutex_lock(&m_pimpl->mutex);
    const int split = m_pimpl->split;
    pthread_mutex_unlock(&m_pimpl->mutex);
    return static_cast<emSplitType>(split);
}

// Counts only files entered but not queued, not all entries in the table.
int clFileCacheManager::getEntryCount() const {
    pthread_mutex_lock(&m_pimpl->mutex);
    const int n = m_pimpl->count(STATE_ENTRY);
    pthread_mutex_unlock(&m_pimpl->mutex);
    return n;
}

int clFileCacheManager::getLoadWaitCount() const {
    pthread_mutex_lock(&m_pimpl->mutex);
    const int n = m_pimpl->count(STATE_LOAD_WAIT);
    pthread_mutex_unlock(&m_pimpl->mutex);
    return n;
}

// Includes converted entries, which stay in LOAD until they are released.
int clFileCacheManager::getLoadCount() const {
    pthread_mutex_lock(&m_pimpl->mutex);
    const int n = m_pimpl->count(STATE_LOAD);
    pthread_mutex_unlock(&m_pimpl->mutex);
    return n;
}

bool clFileCacheManager::isEntry(const char* path) const {
    pthread_mutex_lock(&m_pimpl->mutex);
    const bool found = m_pimpl->find(path) != nullptr;
    pthread_mutex_unlock(&m_pimpl->mutex);
    return found;
}

bool clFileCacheManager::isLoad(const char* path) const {
    pthread_mutex_lock(&m_pimpl->mutex);
    const clFileCache* e = m_pimpl->find(path);
    const bool loaded = e && e->state == STATE_LOAD;
    pthread_mutex_unlock(&m_pimpl->mutex);
    return loaded;
}

// Gives the cache's own buffer, not a copy. Hold a lock while using it, since convert and the free
// calls put off locked entries. For a converted model, motion, texture or sprite the pointer is
// null, though the result is true and the size is still set. On false the outputs are untouched.
bool clFileCacheManager::getData(const char* path, char** data, unsigned* size) const {
    pthread_mutex_lock(&m_pimpl->mutex);
    const clFileCache* e = m_pimpl->find(path);
    const bool loaded = e && e->state == STATE_LOAD;
    if (loaded) {
        if (data) *data = e->buffer;
        if (size) *size = static_cast<unsigned>(e->size);
    }
    pthread_mutex_unlock(&m_pimpl->mutex);
    return loaded;
}

// Works in any state of an entry. Locks nest: two calls need two unlocks before a deferred release
// happens.
bool clFileCacheManager::lock(const char* path) {
    pthread_mutex_lock(&m_pimpl->mutex);
    clFileCache* e = m_pimpl->find(path);
    if (e) ++e->lockCount;
    pthread_mutex_unlock(&m_pimpl->mutex);
    return e != nullptr;
}

bool clFileCacheManager::unlock(const char* path) {
    pthread_mutex_lock(&m_pimpl->mutex);
    clFileCache* e = m_pimpl->find(path);
    if (e) {
        // Stops at 0, so a surplus unlock cannot make the count negative.
        if (e->lockCount > 0) --e->lockCount;
        if (e->lockCount == 0) m_pimpl->afterLastUnlock(*e);
    }
    pthread_mutex_unlock(&m_pimpl->mutex);
    return e != nullptr;
}

// Drops all holders of an entry at once and carries out what their locks deferred, so data
// pointers they still keep may be gone afterwards.
void clFileCacheManager::unlockForce(int key) {
    for (clFileCache& e : m_pimpl->entries) {
        pthread_mutex_lock(&m_pimpl->mutex);
        if (e.isEntered() && e.lockCount > 0 && KeyMatches(e.key, key)) {
            e.lockCount = 0;
            m_pimpl->afterLastUnlock(e);
        }
        pthread_mutex_unlock(&m_pimpl->mutex);
    }
}

void clFileCacheManager::free(const char* path) {
    pthread_mutex_lock(&m_pimpl->mutex);
    if (clFileCache* e = m_pimpl->find(path)) m_pimpl->freeEntry(*e);
    pthread_mutex_unlock(&m_pimpl->mutex);
}

// Also drops files that are queued or partly read. That cannot hit a read in progress, because the
// loader holds the mutex for the whole piece.
void clFileCacheManager::freeKey(int key) {
    pthread_mutex_lock(&m_pimpl->mutex);
    for (clFileCache& e : m_pimpl->entries)
        if (e.isEntered() && KeyMatches(e.key, key)) m_pimpl->freeEntry(e);
    pthread_mutex_unlock(&m_pimpl->mutex);
}

void clFileCacheManager::freeAll() { freeKey(-1); }

void clFileCacheManager::convert(int kinds, int key) {
    for (clFileCache& e : m_pimpl->entries) {
        pthread_mutex_lock(&m_pimpl->mutex);
        // Locked entries are passed over, because conversion takes away the buffer a holder may be
        // reading. kinds is a set of type bits, so several kinds can be converted in one call.
        const bool take = e.state == STATE_LOAD && KeyMatches(e.key, key) && e.lockCount == 0 &&
                          !e.converted && (e.kind & kinds) != 0 && CanConvert(e.kind);
        // The sprite case needs the mutex free as well: the image code looks up its bytes in this
        // cache, and a lookup locks it.
        pthread_mutex_unlock(&m_pimpl->mutex);
        if (!take) continue;
        // A LOAD entry is never touched by the loader, so it is converted
        // without the mutex: the pools and the texture table may take time.
        switch (e.kind) {
            case TYPE_MODEL:
            case TYPE_MOTION: {
                const tdLoadFile load =
                    e.kind == TYPE_MODEL ? s_converters.loadModel : s_converters.loadMotion;
                // Only a result of 1 passes the buffer on. Otherwise the entry keeps it, stays
                // unconverted and is tried again by the next convert.
                if (e.buffer && load(e.name, e.buffer, static_cast<unsigned>(e.size)) == 1) {
                    e.buffer = nullptr;  // the pool owns it now
                    e.converted = true;
                }
                break;
            }
            case TYPE_TEXTURE:
                e.resource =
                    s_converters.acquireTexture(e.path, e.base, e.buffer, static_cast<unsigned>(e.size));
                e.converted = true;
                // The bytes go once the texture is acquired, so the converter must not keep a
                // pointer to them.
                delete[] e.buffer;
                e.buffer = nullptr;
                break;
            case TYPE_SPRITE: {
                // The picture's row: the first whose path has the entry's
                // checksum and holds its file name. The image resources take
                // the bytes from the cache while the entry still has them.
                clImageResourceManager* images = clImageResourceManager::getInstance();
                for (int id = 0; id < images->getFileCount(); ++id) {
                    const clImageResourceManager::stFileData* row = images->getFileData(id);
                    // The sums agree only if the row's path is written like the stored name; a
                    // leading "./" would add 46 + 47 = 93.
                    if (row && row->fileName && Checksum(row->fileName) == e.checksum &&
                        std::strstr(row->fileName, e.base)) {
                        e.resource = id;
                        break;
                    }
                }
                // 0 stands for no row found; the entry then stays loaded and unconverted.
                if (e.resource != 0) {
                    e.converted = true;
                    images->load(e.resource, false);
                    delete[] e.buffer;
                    e.buffer = nullptr;
                }
                break;
            }
            default:  // animations: read through getData
                // The buffer stays, but from here on free passes the entry by and only freeConvert
                // drops it.
                e.converted = true;
                break;
        }
    }
}

// A null load turns model conversion off. With a null free, releasing an entry drops it without
// telling the pool.
void clFileCacheManager::setModelConverter(tdLoadFile load, tdFreeFile free) {
    s_converters.loadModel = load;
    s_converters.freeModel = free;
}

void clFileCacheManager::setMotionConverter(tdLoadFile load, tdFreeFile free) {
    s_converters.loadMotion = load;
    s_converters.freeMotion = free;
}

void clFileCacheManager::setTextureConverter(tdAcquireTexture acquire, tdReleaseTexture release) {
    s_converters.acquireTexture = acquire;
    s_converters.releaseTexture = release;
}

// Gives back what convert took and empties the slots; loaded files that were not converted are
// left to free.
void clFileCacheManager::freeConvert(int kinds, int key) {
    pthread_mutex_lock(&m_pimpl->mutex);
    for (clFileCache& e : m_pimpl->entries) {
        if (!e.converted || e.state != STATE_LOAD || !KeyMatches(e.key, key)) continue;
        if (e.lockCount > 0) {
            e.releaseOnUnlock = true;
            continue;
        }
        e.releaseOnUnlock = false;
        if ((e.kind & kinds) != 0) {
            // Must come before reset, which clears the name, kind and resource it reads. For
            // animations it does nothing, and reset deletes their buffer.
            m_pimpl->releaseResource(e);
            e.reset();
        }
    }
    pthread_mutex_unlock(&m_pimpl->mutex);
}

void clFileCacheManager::dumpList() const {
    pthread_mutex_lock(&m_pimpl->mutex);
    std::printf("[dump clFileCacheManager]\n");
    for (const clFileCache& e : m_pimpl->entries)
        if (e.isEntered())
            std::printf("%s : %s : %s\n", e.name, kStateName[e.state], e.converted ? "Converted" : "");
    std::fflush(stdout);
    pthread_mutex_unlock(&m_pimpl->mutex);
}

// Needs no manager at hand: it finds the current one, and does nothing when there is none.
void clFileCacheManager::noteMiss(const char* path) {
    clFileCacheManager* cache = getInstance();
    if (!cache || !path) return;
    stPimpl& p = *cache->m_pimpl;
    pthread_mutex_lock(&p.mutex);
    ++p.misses;
    // The count rises on each call, but the list takes a path once and stops at its limit: five
    // misses of one path give count 5 and one line. Paths are compared as given, so "./a" and "a"
    // are listed separately.
    if (int(p.missed.size()) < kMissedPathMax && std::find(p.missed.begin(), p.missed.end(), path) == p.missed.end())
        p.missed.emplace_back(path);
    pthread_mutex_unlock(&p.mutex);
}

int clFileCacheManager::getMissCount() const {
    pthread_mutex_lock(&m_pimpl->mutex);
    const int n = m_pimpl->misses;
    pthread_mutex_unlock(&m_pimpl->mutex);
    return n;
}

std::vector<std::string> clFileCacheManager::getMissedPaths() const {
    pthread_mutex_lock(&m_pimpl->mutex);
    // Copied under the mutex, so the caller can walk the list while other threads note misses.
    std::vector<std::string> out = m_pimpl->missed;
    pthread_mutex_unlock(&m_pimpl->mutex);
    return out;
}

// Clears count and list together so they describe the same period; the piece counter runs on.
void clFileCacheManager::resetMissCount() {
    pthread_mutex_lock(&m_pimpl->mutex);
    m_pimpl->misses = 0;
    m_pimpl->missed.clear();
    pthread_mutex_unlock(&m_pimpl->mutex);
}

// Counts read attempts since the manager was built, so one file adds several when loading is
// split.
int clFileCacheManager::getReadPieceCount() const {
    pthread_mutex_lock(&m_pimpl->mutex);
    const int n = m_pimpl->pieces;
    pthread_mutex_unlock(&m_pimpl->mutex);
    return n;
}
