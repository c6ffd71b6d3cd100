// clFileSaveSystem: one save file kept twice, as save0/<name> and save1/<name>,
// each copy framed by a CRC-16 before and after the data. The object behaves
// like a small stdio file held in memory: opening for input loads the first
// intact copy, closing a file opened for output stores the buffer in both
// directories.
//
// A save rewrites the two copies in place with no temporary file or rename.
// While this process knows copy 1 (it wrote it last and the file is still
// that file, with those bytes), copy 1 is synced if it is still pending, copy
// 0 is rewritten and synced, and the save reports success: one data sync on
// the way. Copy 1 then gets the new record without a wait and is synced
// before copy 0 is touched again (at the next save of that file, in
// syncPending, or as the process ends; copy 1 stays open for it, for at most
// 32 files at a time). A file this process does not know goes the same way
// when copy 1 is on the disk, whole, and holds what a reader finds now (the
// record copy 0 holds, or copy 0 is damaged or missing): copy 1 is on the
// disk when this process has not written it since a file-system flush
// (syncAll) began that has ended, else it is synced first. Otherwise (copy 1
// missing, damaged, behind copy 0 or in doubt, a failure, or a change by
// another writer) both copies are first synced as they are and then rewritten
// one after the other, each synced before the next is touched: a copy left in
// doubt by a failure goes first, else copy 0 only when it is damaged or
// missing. So at every instant one copy holds a whole record, old or new, on
// the disk, and the CRC frame tells which copy is whole. A save reports success once copy 0 (the copy read
// first) holds the new record on the disk; a first copy that cannot be written
// ends the save with the other copy untouched. A full disk is found before a
// byte of a copy changes (the room is reserved first). Opening for output
// checks that a copy can be written by opening it without changing it; a
// missing copy is made empty there, which reads as missing.
//
// Names are relative to the save directories. A name that is empty, starts
// with '/', has a "." or ".." component or is longer than 255 characters is
// refused everywhere: opens fail with the error flag, static operations give
// false. Linked cabinets influence some names, so this is the path check.
#pragma once

#include <ios>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class clCSVObject;

class clFileSaveSystem {
public:
    static const char* const Save0Path;  // "save0/"
    static const char* const Save1Path;  // "save1/"
    static const char* const TmpExt;     // ".tmp"

    clFileSaveSystem();
    clFileSaveSystem(const std::string& name, const char* mode, bool flag = true);
    clFileSaveSystem(const std::string& name, std::ios::openmode mode, bool flag = true);
    // Open for output: stores the file as close() does.
    virtual ~clFileSaveSystem();
    clFileSaveSystem(const clFileSaveSystem&) = delete;
    clFileSaveSystem& operator=(const clFileSaveSystem&) = delete;

    // "r" opens for input (before "w" is looked at), "w" for output; "a" adds
    // app, "b" binary. Neither "r" nor "w": false, nothing changes. With bits,
    // out wins over in.
    bool open(const std::string& name, const char* mode, bool flag = true);
    bool open(const std::string& name, std::ios::openmode mode, bool flag = true);
    // Output without probing the directories now; the probe happens at close.
    bool openWriteNoCheck(const std::string& name, const char* mode, bool flag = true);
    bool openWriteNoCheck(const std::string& name, std::ios::openmode mode, bool flag = true);

    // Buffer operations; on a closed file they do nothing and give 0 or null.
    unsigned write(const void* p, unsigned size, unsigned count);
    // Copies every byte there is and sets the end state when data runs out;
    // returns the number of whole items copied.
    unsigned read(void* p, unsigned size, unsigned count);
    // One line without its line feed; null once nothing more can be read.
    const char* gets(char* buf, int size);
    void print(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    int tell();
    void seek(long offset, int whence);
    void seek(long offset, std::ios::seekdir dir);
    bool isEOF() const;
    bool isOpen() const;
    bool isError() const;
    // errno of the step that failed (EIO when it left none), 0 after success.
    // Callers tell a full disk (ENOSPC, EDQUOT) from other failures by it.
    int getErrorNumber() const;
    int getBackupNo() const;  // the copy read (0, 1), -1 while none

    // Output: runs the write sequence; isError() tells how it went.
    void close();

    bool setupCSV(clCSVObject* csv);
    bool writeCSV(const clCSVObject& csv);

    static bool remove(std::string name);              // both copies
    static bool remove(const clFileSaveSystem& file);  // the copy it was read from
    static bool remove(std::string name, int copy);
    // Files matching pattern under save0/<dir>, then those only save1/<dir> has.
    static std::vector<std::string> getFileLists(std::string dir, std::string pattern);
    static bool copy(std::string* resultPath, std::string source, std::string target, bool bothCopies,
                     bool addChecksum, bool sourceIsSaveFile, bool throughTemporary);
    static bool copyFromData(std::string sourcePath, std::string target);
    // Repairs a damaged copy from the intact one; true when one is intact.
    static bool marge(std::string name);
    static bool isBreak(std::string name);
    static bool isSave();
    static void clearSaveFlag();

    // For writers that must not lose data: writes the file; on an error
    // removes only stale temporary files and writes once more; a second error
    // prints one line naming the file on standard error and gives false. The
    // copies are never removed: one of them may be the last good one.
    static bool writeWithRetry(const std::string& name, const void* data, unsigned size);

    // Makes every copy 1 still pending after its save durable; false when a
    // sync failed (that copy is rewritten first at the next save). The save
    // thread calls it as it ends, and so does the end of the process.
    static bool syncPending();
    // Forgets what this process knows of the copies, without syncing, as a
    // process that was killed: the next save of each file checks both copies,
    // and a flush counts only once one begins after this.
    static void forgetCopies();
    // Flushes every file system (sync) and notes that the copies written
    // before it began are on the disk. The frame loop's syncs go through it;
    // no other program writes the save tree while this one runs.
    static void syncAll();

    // CRC-16/ARC of the data ("123456789" gives 0xBB3D).
    static unsigned short GenerateCheckSum(const char* data, unsigned length);
    static bool isValidName(const std::string& name);

protected:
    virtual bool openOutput(const std::string& name, std::ios::openmode mode, bool check);
    virtual bool openInput(const std::string& name, std::ios::openmode mode);
    virtual bool finalOutput(const std::stringstream& buffer, bool flag);
    virtual bool finalInput(const std::stringstream& buffer, bool flag);

    std::stringstream& getBuffer();
    const std::string& getName() const;
    std::ios::openmode getMode() const;
    void setNameMode(const std::string& name, std::ios::openmode mode);
    void setBackupNo(int copy);
    void setOpenFlag(bool open);
    void setErrorFlag(bool error);
    void clearBuffer();

private:
    bool openRead(const std::string& name, std::ios::openmode mode, bool flag);
    bool openWrite(const std::string& name, std::ios::openmode mode, bool flag, bool check);

    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
