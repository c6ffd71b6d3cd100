// clCSVObject: the game's only CSV reader. A table is a sheet of lines, each a
// list of byte-string cells, kept exactly as parsed. Readers find a key cell and
// read the cells beside it. Note the interface's naming: a "row number" is a
// cell's position within its line, a "column number" is a line's index.
//
// Dialect: ',' ends a cell, '\n' ends a line, '\r' is dropped everywhere, a
// quote toggles quoting (commas and line feeds are data inside), two quote
// characters in a row give one quote character, nothing is trimmed, and a line
// whose first cell contains "//" is a comment. dumpFile writes every cell
// followed by a comma, doubles quotes and quotes cells holding ',' or '\n', so a
// written table reads back with the same cells plus one trailing empty cell per
// line (carriage returns are lost; a first cell holding "//" reads as a comment).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class clCSVObject {
public:
    using tdCell = std::string;
    using tdLine = std::vector<tdCell>;
    using tdSheet = std::vector<tdLine>;

    clCSVObject();
    // Reads and parses the file; a missing or unreadable file leaves the sheet
    // empty and isOpen() false.
    explicit clCSVObject(const char* path);
    ~clCSVObject();
    clCSVObject(const clCSVObject&) = delete;
    clCSVObject& operator=(const clCSVObject&) = delete;

    // Appends the file's lines after those already held.
    void load(const char* path);
    // Appends the parsed lines and sets the open flag (also for an empty text).
    void loadString(const std::string& text);
    void loadString(const char* data, std::size_t size);
    bool isOpen() const;

    // No bounds checks: pass positions found by the lookups.
    const tdSheet& getSheet() const;
    const tdLine& getRow(unsigned y) const;
    const tdCell& getCell(unsigned x, unsigned y) const;
    // An optional leading byte ('-' makes it negative), then decimal digits up
    // to the first non-digit; 0 when the scan ends on a non-digit. Wraps at 32 bits.
    int getCellInt(unsigned x, unsigned y) const;
    float getCellFloat(unsigned x, unsigned y) const;
    // Bounds-checked: a position outside the sheet or past the end of a short
    // line reads as an empty cell. For readers whose files may be damaged.
    const tdCell& getCellOrEmpty(int x, int y) const;
    // A cell's float value as an int: truncated toward zero and held to the
    // int range (NaN reads 0), so a damaged cell never converts out of range.
    static int cellFloatToInt(float value);

    // First cell equal to key in lines y0.. (ny lines, 0 = all) and positions
    // x0.. (nx cells, 0 = to the end); -1 when none.
    int getRowNo(const std::string& key, unsigned x0, unsigned y0, unsigned nx, unsigned ny) const;
    int getColumnNo(const std::string& key, unsigned x0, unsigned y0, unsigned nx, unsigned ny) const;

    // Grows the sheet so that (x, y) exists, padding every short line.
    void setCell(const std::string& text, unsigned x, unsigned y);
    // Makes the sheet y+1 lines of x+1 cells (last indices, not counts).
    void setSheetSize(unsigned x, unsigned y);

    void dumpFile(const char* path);
    void dump() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};

// A cell as the table writers store it: quote characters doubled, and the
// whole between quote characters when it holds a comma or a line feed.
std::string CSVQuoteCell(const std::string& cell);

// The decimal reader of the tables over exactly `length` bytes: the integer
// part by getCellInt's rule plus a fraction summed in single precision; no
// exponent ("1e5" reads 1.0).
float strToFloat(const char* text, int length);
// The same with an out value: 0 (out = 0.0) when the text has neither an
// integer part nor a fraction digit or out is null, else 1.
int strToFloat(float* out, const char* text, int length);
