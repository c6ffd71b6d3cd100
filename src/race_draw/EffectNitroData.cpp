/*
 * Moves the nitro settings between a CSV table and two records per view, one for the timelines and
 * one for the depth of field. A key table ties each block and key of the file to a word of a
 * record, and one walk over views, blocks and keys serves both loading and saving, so the two
 * cannot disagree about where a value lives. Loading overwrites just the words whose cells could
 * be read. Saving parses the file again, changes only the cells whose value differs, and then
 * replaces the file as a whole. A separate pair of depth-of-field records is kept in memory and
 * takes no part in either.
 */
#include "race_draw/EffectNitroData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CSVObject.h"
#include "race_draw/EffectTable.h"

using nsEffectTable::stRange;

// Starts with the defaults of the two structs, which stay in place for any key the file lacks.
// Being reached through a pointer, it can be written by the const setters.
struct clEffectNitroData::stPimpl {
    stDOFEffectParam dof[2];       // first-person, third-person; stored only
    stDOFEffectParam nitroDof1st;  // the file's
    stNitroEffectParam nitro1st;
    stDOFEffectParam nitroDof3rd;
    stNitroEffectParam nitro3rd;
};

namespace {

// Chooses the record, the type and the limits: INT and FLOAT go to the nitro record as read,
// DOF_RATE is held to 0..1 and DOF_DISTANCE to 0 or more, both in the DOF record. Load and
// SaveText each apply these limits and have to be changed together.
enum emKind { INT, FLOAT, DOF_RATE, DOF_DISTANCE };

// The block is part of the identity, because names repeat: RestoreStart is word 8, 16 or 33
// depending on its block.
struct stKey {
    const char* block;
    const char* key;
    // Times 4 this is the byte offset: word 15, the 2ndEnd of the DOF block, is DofEnd2 at byte
    // 60. The size check in the header does not notice two fields swapped, so a reordered struct
    // needs new numbers here.
    int word;  // of the nitro record, or of the DOF record for the DOF kinds
    emKind kind;
};

// The start titles have to match the block texts of kKeys exactly, as they are compared with
// strcmp; keys of a block not listed here are never visited.
const char* const kBlocks[5][2] = {{"<<system>>", "<<end-system>>"},
                                   {"<<monitor3d-screen>>", "<<end-monitor3d-screen>>"},
                                   {"<<dof>>", "<<end-dof>>"},
                                   {"<<dashline>>", "<<end-dashline>>"},
                                   {"<<camera>>", "<<end-camera>>"}};

// In block order; the x offsets (words 23 and 28) have no key.
const stKey kKeys[] = {
    {"<<system>>", "Pattern", 0, INT},
    {"<<system>>", "BlurRate", 1, FLOAT},
    {"<<monitor3d-screen>>", "1stLength", 2, FLOAT},
    {"<<monitor3d-screen>>", "1stStart", 3, INT},
    {"<<monitor3d-screen>>", "1stEnd", 4, INT},
    {"<<monitor3d-screen>>", "2ndLength", 5, FLOAT},
    {"<<monitor3d-screen>>", "2ndStart", 6, INT},
    {"<<monitor3d-screen>>", "2ndEnd", 7, INT},
    {"<<monitor3d-screen>>", "RestoreStart", 8, INT},
    {"<<monitor3d-screen>>", "RestoreEnd", 9, INT},
    {"<<dof>>", "NearMax", 0, DOF_RATE},
    {"<<dof>>", "FarMax", 1, DOF_RATE},
    {"<<dof>>", "FocusNear", 2, DOF_DISTANCE},
    {"<<dof>>", "FocusFar", 3, DOF_DISTANCE},
    {"<<dof>>", "MaxNear", 4, DOF_DISTANCE},
    {"<<dof>>", "MaxFar", 5, DOF_DISTANCE},
    {"<<dof>>", "1stRate", 10, FLOAT},
    {"<<dof>>", "1stStart", 11, INT},
    {"<<dof>>", "1stEnd", 12, INT},
    {"<<dof>>", "2ndRate", 13, FLOAT},
    {"<<dof>>", "2ndStart", 14, INT},
    {"<<dof>>", "2ndEnd", 15, INT},
    {"<<dof>>", "RestoreStart", 16, INT},
    {"<<dof>>", "RestoreEnd", 17, INT},
    {"<<dashline>>", "OnStart", 18, INT},
    {"<<dashline>>", "OnEnd", 19, INT},
    {"<<dashline>>", "OffStart", 20, INT},
    {"<<dashline>>", "OffEnd", 21, INT},
    {"<<dashline>>", "MaxRate", 22, FLOAT},
    {"<<camera>>", "1stPosY", 24, FLOAT},
    {"<<camera>>", "1stPosZ", 25, FLOAT},
    {"<<camera>>", "1stStart", 26, INT},
    {"<<camera>>", "1stEnd", 27, INT},
    {"<<camera>>", "2ndPosY", 29, FLOAT},
    {"<<camera>>", "2ndPosZ", 30, FLOAT},
    {"<<camera>>", "2ndStart", 31, INT},
    {"<<camera>>", "2ndEnd", 32, INT},
    {"<<camera>>", "RestoreStart", 33, INT},
    {"<<camera>>", "RestoreEnd", 34, INT},
};

// Word access by index: every word of both records is 4 bytes.
template <class T>
T GetWord(const void* record, int word) {
    // Copying the bytes reads an int or a float from the record without breaking the aliasing
    // rules. T has to be 4 bytes, and has to be the type the field really has.
    T v;
    std::memcpy(&v, static_cast<const char*>(record) + 4 * word, 4);
    return v;
}
template <class T>
void SetWord(void* record, int word, T v) {
    std::memcpy(static_cast<char*>(record) + 4 * word, &v, 4);
}

// The pointers lead into the pimpl's records: Load writes through them, SaveText only reads.
struct stView {
    const char* start;
    const char* end;
    stDOFEffectParam* dof;
    stNitroEffectParam* nitro;
};

// Calls fn(key, range, column) for every key of a view whose block and value
// column were found; keys of blocks without a "Param" title are reported.
template <class F>
void ForEachKey(const clCSVObject& csv, const stView& view, F fn) {
    // Each block is looked up inside its view's range, which keeps the equally named blocks of the
    // two views apart. A view or block that isn't found is skipped and its words keep their
    // values.
    const stRange v = nsEffectTable::Section(csv, view.start, view.end, nsEffectTable::Whole(csv));
    if (v.empty()) return;
    for (const auto& b : kBlocks) {
        const stRange r = nsEffectTable::Section(csv, b[0], b[1], v);
        if (r.empty()) continue;
        // A negative column is not filtered out here: Load hands it on to ReadInt and ReadFloat,
        // while SaveText tests for it itself.
        const int column = nsEffectTable::FindCell(csv, "Param", r);
        for (const stKey& k : kKeys)
            if (std::strcmp(k.block, b[0]) == 0) fn(k, r, column);
    }
}

}  // namespace

clEffectNitroData::clEffectNitroData() : m_p(new stPimpl) {}
// Defined here because unique_ptr needs the complete stPimpl to delete it, and the header only
// declares that type.
clEffectNitroData::~clEffectNitroData() = default;

void clEffectNitroData::Load() {
    const clCSVObject csv(PATH);
    if (!csv.isOpen()) {
        nsEffectTable::clReport report(PATH);
        report.Unreadable();
        report.Print();
        return;
    }
    Load(csv, PATH);
}

void clEffectNitroData::Load(const clCSVObject& csv, const char* file) {
    // One report collects the problems of both views and is printed once at the end.
    nsEffectTable::clReport report(file ? file : PATH);
    const stView views[2] = {{"<<1stview>>", "<<end-1stview>>", &m_p->nitroDof1st, &m_p->nitro1st},
                             {"<<3rdview>>", "<<end-3rdview>>", &m_p->nitroDof3rd, &m_p->nitro3rd}};
    for (const stView& view : views)
        ForEachKey(csv, view, [&](const stKey& k, stRange r, int column) {
            if (k.kind == INT) {
                int v = 0;
                // The local v reaches the record only on success, so a failed read keeps the
                // earlier value instead of storing 0.
                if (nsEffectTable::ReadInt(csv, r, column, k.key, &v, &report))
                    SetWord(view.nitro, k.word, v);
                return;
            }
            float v = 0;
            if (!nsEffectTable::ReadFloat(csv, r, column, k.key, &v, &report)) return;
            if (k.kind == FLOAT) {
                SetWord(view.nitro, k.word, v);
            } else {
                // A rate of 1.4 is stored as 1 and a distance of -5 as 0; a large distance is
                // kept.
                v = k.kind == DOF_RATE ? std::min(std::max(v, 0.0f), 1.0f) : std::max(v, 0.0f);
                SetWord(view.dof, k.word, v);
            }
        });
    report.Print();
}

bool clEffectNitroData::SaveText(const clCSVObject& csv, std::string* text) const {
    if (!text || csv.getSheet().empty()) return false;
    // Changes go into this copy while the lookups keep using the untouched csv, so the line and
    // column found there stay valid for both.
    clCSVObject::tdSheet sheet = csv.getSheet();
    const stView views[2] = {{"<<1stview>>", "<<end-1stview>>", &m_p->nitroDof1st, &m_p->nitro1st},
                             {"<<3rdview>>", "<<end-3rdview>>", &m_p->nitroDof3rd, &m_p->nitro3rd}};
    for (const stView& view : views)
        ForEachKey(csv, view, [&](const stKey& k, stRange r, int column) {
            // A key missing from the file is left out, not added.
            const int line = nsEffectTable::FindLine(csv, k.key, r);
            if (line < 0 || column < 0) return;
            // A cell that already reads as the stored value keeps its text.
            const clCSVObject::tdLine& was = csv.getSheet()[line];
            // A line too short to reach the column has no old cell to compare, so it goes straight
            // to being written.
            if (column < static_cast<int>(was.size())) {
                const std::string& c = was[column];
                if (k.kind == INT && csv.getCellInt(column, line) == GetWord<int>(view.nitro, k.word)) return;
                const float f = strToFloat(c.data(), static_cast<int>(c.size()));
                if (k.kind == FLOAT && f == GetWord<float>(view.nitro, k.word)) return;
                // Compares after the same limits as in Load: a cell of 1.4 was loaded as 1, so it
                // counts as unchanged and keeps its text instead of becoming 1.000000.
                if (k.kind == DOF_RATE && std::min(std::max(f, 0.0f), 1.0f) == GetWord<float>(view.dof, k.word))
                    return;
                if (k.kind == DOF_DISTANCE && std::max(f, 0.0f) == GetWord<float>(view.dof, k.word)) return;
            }
            // Large enough for any float in %f: the biggest has 39 digits before the point, which
            // with sign, point and six decimals makes 47 characters. Six decimals also round:
            // 0.1234567 is written as 0.123457.
            char cell[64];
            if (k.kind == INT)
                std::snprintf(cell, sizeof cell, "%d", GetWord<int>(view.nitro, k.word));
            else if (k.kind == FLOAT)
                std::snprintf(cell, sizeof cell, "%f", GetWord<float>(view.nitro, k.word));
            else
                std::snprintf(cell, sizeof cell, "%f", GetWord<float>(view.dof, k.word));
            nsEffectTable::SetCell(sheet, line, column, cell);
        });
    *text = nsEffectTable::TableText(sheet);
    return true;
}

bool clEffectNitroData::Save() const {
    const clCSVObject csv(PATH);
    if (!csv.isOpen()) return false;
    std::string text;
    // The file is replaced only after the whole text has been built, so a failed SaveText never
    // gets as far as writing.
    return SaveText(csv, &text) && nsEffectTable::ReplaceFile(PATH, text);
}

// Neither Load nor SaveText touches this pair, so a value set here is not saved.
void clEffectNitroData::SetDOFParam(const stDOFEffectParam& p, bool firstPerson) const {
    m_p->dof[firstPerson ? 0 : 1] = p;
}
const stDOFEffectParam& clEffectNitroData::GetDOFParam(bool firstPerson) const {
    return m_p->dof[firstPerson ? 0 : 1];
}
// Stores the values without limits: a rate of 1.4 is saved as 1.400000 and comes back as 1 from
// the next Load.
void clEffectNitroData::SetNitroDOFParam(const stDOFEffectParam& p, bool firstPerson) const {
    (firstPerson ? m_p->nitroDof1st : m_p->nitroDof3rd) = p;
}
const stDOFEffectParam& clEffectNitroData::GetNitroDOFParam(bool firstPerson) const {
    return firstPerson ? m_p->nitroDof1st : m_p->nitroDof3rd;
}
void clEffectNitroData::SetNitroParam(const stNitroEffectParam& p, bool firstPerson) const {
    std::memcpy(firstPerson ? &m_p->nitro1st : &m_p->nitro3rd, &p, sizeof p);
}
void clEffectNitroData::SetNitroParam(const stNitroEffectParam* p, bool firstPerson) const {
    if (p) SetNitroParam(*p, firstPerson);
}
// Refers to the stored record itself, so a later Load or setter shows through it and it dies with
// the object; copy it to keep the values.
const stNitroEffectParam& clEffectNitroData::GetNitroParam(bool firstPerson) const {
    return firstPerson ? m_p->nitro1st : m_p->nitro3rd;
}
