#include "common/CSVObject.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>

struct clCSVObject::stPimpl {
    bool open = false;
    tdSheet sheet;
};

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsSpecial(char c) { return c == ',' || c == '\n' || c == '\r' || c == '"'; }

// The integer rule over [text, text + length): returns false when the scan
// ends on a non-digit (no number there).
bool ReadInt(const char* text, int length, int* value) {
    if (length <= 0) return false;
    int end = 1;
    while (end < length && IsDigit(text[end])) ++end;
    const int last = end - 1;
    if (!IsDigit(text[last])) return false;
    // Unsigned so that a long digit run wraps instead of overflowing.
    unsigned v = 0, place = 1;
    for (int i = last; i >= 0 && IsDigit(text[i]); --i) {
        v += static_cast<unsigned>(text[i] - '0') * place;
        place *= 10u;
    }
    if (text[0] == '-') v = 0u - v;
    *value = static_cast<int>(v);
    return true;
}

// Shared by both forms of strToFloat; false when there is neither an integer
// part nor a fraction digit.
bool ReadFloat(const char* text, int length, float* value) {
    if (!text || length <= 0) return false;
    int point = 0;
    while (point < length && text[point] != '.') ++point;

    float fraction = 0.0f;
    int fractionDigits = 0;
    if (point < length) {
        float place = 0.1f;
        for (int i = point + 1; i < length && IsDigit(text[i]); ++i) {
            fraction += static_cast<float>(text[i] - '0') * place;
            place *= 0.1f;
            ++fractionDigits;
        }
        for (int i = 0; i < point; ++i) {
            if (text[i] == '-') {
                fraction = -fraction;
                break;
            }
        }
    }

    int integer = 0;
    if (ReadInt(text, point, &integer)) {
        *value = static_cast<float>(integer) + fraction;
        return true;
    }
    if (fractionDigits > 0) {
        *value = fraction;
        return true;
    }
    return false;
}

int FindKey(const clCSVObject::tdSheet& sheet, const std::string& key, unsigned x0, unsigned y0, unsigned nx,
            unsigned ny, bool wantLine) {
    const std::size_t lines = sheet.size();
    std::size_t limit = lines;
    if (ny != 0 && static_cast<std::size_t>(y0) + ny < lines) limit = static_cast<std::size_t>(y0) + ny;
    for (std::size_t y = y0; y < limit; ++y) {
        const clCSVObject::tdLine& line = sheet[y];
        std::size_t cells = line.size();
        if (nx != 0 && static_cast<std::size_t>(x0) + nx < cells) cells = static_cast<std::size_t>(x0) + nx;
        for (std::size_t x = x0; x < cells; ++x) {
            if (line[x] == key) return static_cast<int>(wantLine ? y : x);
        }
    }
    return -1;
}

// Reads a whole file; false when it cannot be opened or read (a directory, a
// read error), so a half-read file never passes for a table.
bool ReadWholeFile(const char* path, std::string* text) {
    if (!path) return false;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

clCSVObject::clCSVObject() : m_pimpl(new stPimpl) {}

clCSVObject::clCSVObject(const char* path) : m_pimpl(new stPimpl) { load(path); }

clCSVObject::~clCSVObject() = default;

void clCSVObject::load(const char* path) {
    std::string text;
    m_pimpl->open = ReadWholeFile(path, &text);
    if (m_pimpl->open) loadString(text);
}

void clCSVObject::loadString(const std::string& text) { loadString(text.data(), text.size()); }

void clCSVObject::loadString(const char* data, std::size_t size) {
    m_pimpl->open = true;
    tdSheet& sheet = m_pimpl->sheet;
    bool quoting = false;
    int quotes = 0;
    bool pending = false;  // bytes seen since the last line end
    tdLine line;
    std::string cell;

    auto endLine = [&] {
        line.push_back(std::move(cell));
        cell.clear();
        if (line.front().find("//") == std::string::npos) sheet.push_back(std::move(line));
        line.clear();
        quoting = false;
        pending = false;
    };

    if (!data) size = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\r') continue;
        pending = true;
        if (c == '"') {
            quoting = !quoting;
            if (++quotes == 2) {
                cell.push_back('"');
                quotes = 0;
            }
            continue;
        }
        quotes = 0;
        if (!quoting && c == ',') {
            line.push_back(std::move(cell));
            cell.clear();
        } else if (!quoting && c == '\n') {
            endLine();
        } else {
            // Take the run of ordinary bytes in one append.
            std::size_t end = i + 1;
            while (end < size && !IsSpecial(data[end])) ++end;
            cell.append(data + i, end - i);
            i = end - 1;
        }
    }
    if (pending) endLine();
}

bool clCSVObject::isOpen() const { return m_pimpl->open; }

const clCSVObject::tdSheet& clCSVObject::getSheet() const { return m_pimpl->sheet; }

const clCSVObject::tdLine& clCSVObject::getRow(unsigned y) const { return m_pimpl->sheet[y]; }

const clCSVObject::tdCell& clCSVObject::getCell(unsigned x, unsigned y) const { return m_pimpl->sheet[y][x]; }

const clCSVObject::tdCell& clCSVObject::getCellOrEmpty(int x, int y) const {
    static const tdCell s_empty;
    const tdSheet& sheet = m_pimpl->sheet;
    if (x < 0 || y < 0 || static_cast<std::size_t>(y) >= sheet.size()) return s_empty;
    const tdLine& line = sheet[static_cast<std::size_t>(y)];
    return static_cast<std::size_t>(x) < line.size() ? line[static_cast<std::size_t>(x)] : s_empty;
}

int clCSVObject::cellFloatToInt(float value) {
    if (!(value == value)) return 0;
    // 2^31 is exact in a float; every float below it in magnitude truncates into range.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int clCSVObject::getCellInt(unsigned x, unsigned y) const {
    const tdCell& cell = getCell(x, y);
    int value = 0;
    return ReadInt(cell.data(), static_cast<int>(cell.size()), &value) ? value : 0;
}

float clCSVObject::getCellFloat(unsigned x, unsigned y) const {
    const tdCell& cell = getCell(x, y);
    return strToFloat(cell.data(), static_cast<int>(cell.size()));
}

int clCSVObject::getRowNo(const std::string& key, unsigned x0, unsigned y0, unsigned nx, unsigned ny) const {
    return FindKey(m_pimpl->sheet, key, x0, y0, nx, ny, false);
}

int clCSVObject::getColumnNo(const std::string& key, unsigned x0, unsigned y0, unsigned nx,
                             unsigned ny) const {
    return FindKey(m_pimpl->sheet, key, x0, y0, nx, ny, true);
}

void clCSVObject::setCell(const std::string& text, unsigned x, unsigned y) {
    tdSheet& sheet = m_pimpl->sheet;
    if (sheet.size() <= y) sheet.resize(static_cast<std::size_t>(y) + 1);
    if (sheet[y].size() <= x) {
        for (tdLine& line : sheet) {
            if (line.size() <= x) line.resize(static_cast<std::size_t>(x) + 1);
        }
    }
    sheet[y][x] = text;
}

void clCSVObject::setSheetSize(unsigned x, unsigned y) {
    tdSheet& sheet = m_pimpl->sheet;
    const std::size_t lines = static_cast<std::size_t>(y) + 1;
    const std::size_t cells = static_cast<std::size_t>(x) + 1;
    if (sheet.size() != lines) sheet.resize(lines);
    if (sheet[y].size() != cells) {
        for (tdLine& line : sheet) line.resize(cells);
    }
}

void clCSVObject::dumpFile(const char* path) {
    if (!path) return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return;
    std::string text;
    for (const tdLine& line : m_pimpl->sheet) {
        text.clear();
        for (const tdCell& cell : line) {
            text += CSVQuoteCell(cell);
            text.push_back(',');
        }
        text.push_back('\n');
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
    }
}

void clCSVObject::dump() const {
    for (const tdLine& line : m_pimpl->sheet) {
        for (const tdCell& cell : line) std::cout << '"' << cell << "\", ";
        std::cout << '\n';
    }
}

std::string CSVQuoteCell(const std::string& cell) {
    const bool quoted = cell.find_first_of(",\n") != std::string::npos;
    std::string out;
    out.reserve(cell.size() + 2);
    if (quoted) out.push_back('"');
    for (char c : cell) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    if (quoted) out.push_back('"');
    return out;
}

float strToFloat(const char* text, int length) {
    float value = 0.0f;
    return ReadFloat(text, length, &value) ? value : 0.0f;
}

int strToFloat(float* out, const char* text, int length) {
    if (!out) return 0;
    *out = 0.0f;
    float value = 0.0f;
    if (!ReadFloat(text, length, &value)) return 0;
    *out = value;
    return 1;
}
