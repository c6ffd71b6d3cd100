/*
 * Reads a course's CSV tables into fixed arrays and answers lookups by name, id or row. A table's
 * loadResource opens the file and hands it to read, which packs the usable lines into consecutive
 * rows. The texture table also holds a counted reference on the texture slot of each entry it
 * makes, and gives it back in leaveTexture or the destructor. The file table starts loads into
 * handles that are still null.
 */
#include "particle/XclResource.h"

#include <cstdio>
#include <cstring>

#include "common/CSVObject.h"
#include "common/Log.h"
#include "draw/QVTexture.h"
#include "graphics/GL.h"
#include "particle/XclBinary.h"

namespace nsXcl {

// Accepts relative names without control characters or a ".." component: "a/../b" is refused,
// "a..b" passes. Empty text passes too, so setTextureFileName tests for it separately.
bool NamesFile(const char* cell) {
    if (!cell) return false;
    if (cell[0] == '/') return false;
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and being
    // refused.
    for (const char* c = cell; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20) return false;
    // A ".." component anywhere: between slashes, or the whole text.
    for (const char* c = cell; *c;) {
        const char* end = std::strchr(c, '/');
        const size_t n = end ? static_cast<size_t>(end - c) : std::strlen(c);
        if (n == 2 && c[0] == '.' && c[1] == '.') return false;
        if (!end) break;
        c = end + 1;
    }
    return true;
}

namespace {

// Cuts text that is too long and always terminates it. The "%s" keeps a percent sign in a cell
// from being read as a format.
void Copy(char* out, size_t size, const std::string& text) { std::snprintf(out, size, "%s", text.c_str()); }

// Walks the kept lines of a table: at most kRows lines with `cells` cells,
// in order, calling take(line); reports what it left out once per file.
template <class Take>
uint32_t ReadRows(const clCSVObject& csv, const char* name, size_t cells, size_t lines, Take take) {
    uint32_t rows = 0, shortLines = 0, extra = 0;
    for (size_t y = 0; y < lines; ++y) {
        // Once the table is full the loop goes on only to count, so later short lines are reported
        // as extra lines.
        if (rows == static_cast<uint32_t>(kRows)) {
            ++extra;
            continue;
        }
        // This width check lets the callbacks read their columns without checking again.
        if (csv.getRow(static_cast<unsigned>(y)).size() < cells) {
            ++shortLines;
            continue;
        }
        take(static_cast<int>(y), rows++);
    }
    if (shortLines)
        nsLog::Error("xcl", "%s: %u lines with fewer than %zu cells skipped", name ? name : "?", shortLines, cells);
    if (extra) nsLog::Error("xcl", "%s: %u lines beyond %d rows ignored", name ? name : "?", extra, kRows);
    return rows;
}

}  // namespace
}  // namespace nsXcl

// Returns 0 whether or not the file opened; when it did not, the table keeps what it held.
int clXclTableResource::loadResource(const char* path) {
    clCSVObject csv(path);
    if (csv.isOpen()) read(csv, path);
    return 0;
}

void clXclTableResource::read(const clCSVObject& csv, const char* name) {
    m_Count = nsXcl::ReadRows(csv, name, 3, csv.getSheet().size(), [&](int y, uint32_t r) {
        ResData& d = m_Data[r];
        d.m_EffectID = csv.getCellInt(0, static_cast<unsigned>(y));
        nsXcl::Copy(d.m_EffectPath, sizeof d.m_EffectPath, csv.getCellOrEmpty(1, y));
        nsXcl::Copy(d.m_EffectName, sizeof d.m_EffectName, csv.getCellOrEmpty(2, y));
        // Tests the stored copies, after any cut, so the flag describes the text that the getters
        // hand out.
        d.m_NamesFile = nsXcl::NamesFile(d.m_EffectPath) && nsXcl::NamesFile(d.m_EffectName);
    });
}

// With duplicate names the first row wins, and case matters. The getters return pointers into this
// table, so they last no longer than it does.
const clXclTableResource::ResData* clXclTableResource::find(const char* name) const {
    if (!name) return nullptr;
    for (uint32_t i = 0; i < m_Count; ++i)
        if (std::strcmp(m_Data[i].m_EffectName, name) == 0) return &m_Data[i];
    return nullptr;
}

const char* clXclTableResource::getPath(const char* name) const {
    const ResData* d = find(name);
    return d ? d->m_EffectPath : nullptr;
}
const char* clXclTableResource::getName(const char* name) const {
    const ResData* d = find(name);
    return d ? d->m_EffectName : nullptr;
}
// The bound is the array size, not m_Count: a row that no line filled gives its stored text rather
// than null. Lookups by name stay within m_Count.
const char* clXclTableResource::getPath(unsigned index) const {
    return index < static_cast<unsigned>(nsXcl::kRows) ? m_Data[index].m_EffectPath : nullptr;
}
const char* clXclTableResource::getName(unsigned index) const {
    return index < static_cast<unsigned>(nsXcl::kRows) ? m_Data[index].m_EffectName : nullptr;
}

int clXclCourseResource::loadResource(const char* path) {
    clCSVObject csv(path);
    if (csv.isOpen()) read(csv, path);
    return 0;
}

void clXclCourseResource::read(const clCSVObject& csv, const char* name) {
    m_Count = nsXcl::ReadRows(csv, name, 10, csv.getSheet().size(), [&](int y, uint32_t r) {
        ResData& d = m_Data[r];
        const unsigned line = static_cast<unsigned>(y);
        d.m_PlaceID = csv.getCellInt(0, line);
        nsXcl::Copy(d.m_PlaceName, sizeof d.m_PlaceName, csv.getCellOrEmpty(1, y));
        d.m_PosX = csv.getCellFloat(2, line);
        d.m_PosY = csv.getCellFloat(3, line);
        d.m_PosZ = csv.getCellFloat(4, line);
        d.m_Rotate = csv.getCellInt(5, line);
        // The casts keep the bits of a negative cell: -1 is stored as 0xFFFFFFFF.
        d.m_StartType = static_cast<uint32_t>(csv.getCellInt(6, line));
        d.m_StartPoint = static_cast<uint32_t>(csv.getCellInt(7, line));
        d.m_EndType = static_cast<uint32_t>(csv.getCellInt(8, line));
        d.m_EndPoint = static_cast<uint32_t>(csv.getCellInt(9, line));
    });
}

// Turns a row number into a placement id. The other getters take the id, which need not equal the
// row.
int32_t clXclCourseResource::getId(unsigned index) const {
    return index < m_Count ? m_Data[index].m_PlaceID : -1;
}

const clXclCourseResource::ResData* clXclCourseResource::find(int32_t id) const {
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_Data[i].m_PlaceID == id) return &m_Data[i];
    return nullptr;
}

const char* clXclCourseResource::getName(int32_t id) const {
    const ResData* d = find(id);
    return d ? d->m_PlaceName : nullptr;
}

// An unknown id gives the origin, the same as a row placed there; use getName to tell them apart.
// Null outputs are skipped.
void clXclCourseResource::getPos(int32_t id, float* x, float* y, float* z) const {
    const ResData* d = find(id);
    if (x) *x = d ? d->m_PosX : 0.0f;
    if (y) *y = d ? d->m_PosY : 0.0f;
    if (z) *z = d ? d->m_PosZ : 0.0f;
}

// The table stores whole degrees: 90 comes out as about 1.5708.
void clXclCourseResource::getRotate(int32_t id, float* radians) const {
    const ResData* d = find(id);
    if (radians) *radians = d ? static_cast<float>(d->m_Rotate) * 3.14159265358979f / 180.0f : 0.0f;
}

// The last row with the id wins here, while the other getters take the first. If rows 2 and 5
// share an id, its start comes from row 5 and its position and end from row 2. The return value is
// the row count, not whether the id was found.
int clXclCourseResource::getStartTimming(int32_t id, uint32_t* type, uint32_t* point) const {
    const ResData* last = nullptr;
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_Data[i].m_PlaceID == id) last = &m_Data[i];
    if (type) *type = last ? last->m_StartType : 0;
    if (point) *point = last ? last->m_StartPoint : 0;
    return static_cast<int>(m_Count);
}

void clXclCourseResource::getEndTimming(int32_t id, uint32_t* type, uint32_t* point) const {
    const ResData* d = find(id);
    if (type) *type = d ? d->m_EndType : 0;
    if (point) *point = d ? d->m_EndPoint : 0;
}

namespace {
// Tells whether a slot can be used or released: the slot array must exist, the index be in range,
// someone hold a count and the GL name be positive as a signed int.
bool LiveSlot(int slot) {
    if (!qv_control_texture || slot < 0 || slot >= clQVTEXCTRL::SLOT_COUNT) return false;
    const clQVTEXCTRL& s = qv_control_texture[slot];
    return s.refCount >= 1 && static_cast<int>(s.glTexture) > 0;
}
}  // namespace

clXclTexResource::~clXclTexResource() {
    // Without this every race scene would leave one more count on each texture.
    for (ResData& d : m_Data)
        if (LiveSlot(d.m_TexSlot)) clQVTEXCTRL::releaseTexture(d.m_TexSlot);
}

int clXclTexResource::loadResource(const char* listPath, const char* folder) {
    clCSVObject csv(listPath);
    if (csv.isOpen()) read(csv, listPath, folder);
    return 0;
}

void clXclTexResource::read(const clCSVObject& csv, const char* name, const char* folder) {
    // The test for zero below keeps lines - 1 from wrapping round on an empty sheet. A list of 5
    // lines offers 4 names, and a list of one line offers none.
    const size_t lines = csv.getSheet().size();
    // Kept as authored: the list's last line names no texture.
    nsXcl::ReadRows(csv, name, 1, lines ? lines - 1 : 0, [&](int y, uint32_t) {
        setTextureFileName(folder, csv.getCellOrEmpty(0, y).c_str());
    });
}

// Returns 1 only when a new entry was made. Duplicates and a full table are ruled out before the
// texture is acquired, so no count is taken without an entry to release it from.
int clXclTexResource::setTextureFileName(const char* folder, const char* name) {
    if (!name || !*name || !nsXcl::NamesFile(name)) return 0;
    // Entries store the cut name, so the duplicate check must use it too; a longer name would
    // never match and would be acquired again. Names that agree up to the cut count as one.
    char cut[NAME_SIZE];
    std::snprintf(cut, sizeof cut, "%s", name);
    if (checkEntryTable(cut)) return 0;
    const int entry = getFreeTable();
    if (entry < 0) return 0;
    char path[128];
    // The path uses the full name, not the cut one. Nothing is put between the parts, so the
    // folder must bring its own slash.
    std::snprintf(path, sizeof path, "%s%s", folder ? folder : "", name);
    const int slot = clQVTEXCTRL::acquireTexture(path, GL_REPEAT);
    if (slot < 0) return 0;
    ResData& d = m_Data[entry];
    d.m_TexSlot = slot;
    // Records the GL name as it is at this moment. A slot that is not live yet keeps -1 here,
    // though the entry is still made.
    d.m_GLTextureID = LiveSlot(slot) ? static_cast<int>(qv_control_texture[slot].glTexture) : -1;
    std::snprintf(d.m_TexName, sizeof d.m_TexName, "%s", cut);
    return 1;
}

// Searches the whole array, since leaveTexture can free entries in the middle.
int clXclTexResource::getEntryTable(const char* name) const {
    if (!name || !*name) return -1;
    for (int i = 0; i < nsXcl::kRows; ++i)
        if (m_Data[i].m_TexSlot != -1 && std::strcmp(m_Data[i].m_TexName, name) == 0) return i;
    return -1;
}

int clXclTexResource::getTextureId(const char* name) const {
    const int i = getEntryTable(name);
    return i >= 0 ? m_Data[i].m_TexSlot : -1;
}

int clXclTexResource::getGLTextureId(const char* name) const {
    const int i = getEntryTable(name);
    return i >= 0 ? m_Data[i].m_GLTextureID : -1;
}

int clXclTexResource::getTextureSlot(const char* name, size_t size) const {
    if (!name) return -1;
    const size_t n = XclTextLength(name, size);
    // A stored name has at most NAME_SIZE - 1 characters, so a longer field cannot match.
    if (n == 0 || n >= NAME_SIZE) return -1;
    for (int i = 0; i < nsXcl::kRows; ++i) {
        const ResData& d = m_Data[i];
        // After n equal characters the stored name must end, so "fire" does not match "fire2" and
        // the field needs no terminator.
        if (d.m_TexSlot != -1 && std::strncmp(d.m_TexName, name, n) == 0 && d.m_TexName[n] == '\0')
            return d.m_TexSlot;
    }
    return -1;
}

// Returns 1 when the name has no entry, 0 when its slot is not live and the entry stays, and -1
// when it was released. The release comes first because clearing the entry loses the slot number.
int clXclTexResource::leaveTexture(const char* name) {
    const int i = getEntryTable(name);
    if (i < 0) return 1;
    ResData& d = m_Data[i];
    if (!LiveSlot(d.m_TexSlot)) return 0;
    clQVTEXCTRL::releaseTexture(d.m_TexSlot);
    d = ResData();
    return -1;
}

// The 1 says that the name had an entry, whatever leaveTexture returned.
int clXclTexResource::deleteTexture(const char* name) {
    if (getEntryTable(name) < 0) return 0;
    leaveTexture(name);
    return 1;
}

int clXclTexResource::getFreeTable() const {
    for (int i = 0; i < nsXcl::kRows; ++i)
        if (m_Data[i].m_TexSlot == -1) return i;
    return -1;
}

// Resets the entries without releasing their textures, so the destructor finds no slots to release
// afterwards.
int clXclTexResource::init() {
    for (ResData& d : m_Data) d = ResData();
    return 1;
}
int clXclTexResource::clearTable() {
    init();
    return -1;
}
int clXclTexResource::cleanup() {
    init();
    return -1;
}

int clXclResource::getFreeTable() const {
    for (int i = 0; i < FILES; ++i)
        if (m_Data[i].m_Handle.IsNull()) return i;
    return -1;
}

// Returns 1 once the load has been requested, not when it has succeeded, and 0 when no handle is
// free or there is no file manager. Paths are not compared, so asking twice for one file calls
// Load twice.
int clXclResource::setResource(const char* path) {
    const int i = getFreeTable();
    clFileManager* files = clFileManager::getInstance();
    if (i < 0 || !files) return 0;
    files->Load(m_Data[i].m_Handle, path);
    return 1;
}
