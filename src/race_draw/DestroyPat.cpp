/*
 * Turns the debris colour sheet into a table and looks tints up in it. LoadDestroyPat opens the
 * file, ReadDestroyPat fills the table by line position and returns the damaged lines, and the
 * loader logs them together. The constructor makes the fixed colours white, so a failed load still
 * leaves a usable table.
 */
#include "race_draw/DestroyPat.h"

#include "common/CSVObject.h"
#include "common/Log.h"

namespace {

const clVector4f kWhite(1, 1, 1, 1);

}  // namespace

stDestroyPat::stDestroyPat() : newYorkColor(kWhite) {
    for (auto& c : courseColors) c[0] = c[1] = kWhite;
    newYorkLightColors.reserve(28);
}

// Expects a freshly constructed table, because the New York light colours are appended to what is
// there.
std::vector<int> ReadDestroyPat(const clCSVObject& csv, stDestroyPat* out) {
    std::vector<int> bad;
    std::vector<clVector4f> read;
    const int lines = static_cast<int>(csv.getSheet().size());
    for (int y = 1; y <= stDestroyPat::LINE_COUNT; ++y) {
        // -1 marks a line beyond the sheet's end, which keeps it apart from an empty line with 0
        // cells.
        const int cells = y < lines ? static_cast<int>(csv.getRow(static_cast<unsigned>(y)).size()) : -1;
        if (cells < 4) {
            // An empty line is white by design; a missing or short one is damage.
            if (cells != 0) bad.push_back(y);
            // The white entry holds the line's place; without it all later colours would move up
            // one slot.
            read.push_back(kWhite);
            continue;
        }
        read.emplace_back(csv.getCellFloat(1, static_cast<unsigned>(y)), csv.getCellFloat(2, static_cast<unsigned>(y)),
                          csv.getCellFloat(3, static_cast<unsigned>(y)), 1.0f);
    }
    for (size_t k = 0; k < read.size(); ++k) {
        if (k < 3)
            out->courseColors[k][0] = read[k];
        else if (k < 6)
            out->courseColors[k - 3][1] = read[k];
        else if (k == 6)
            out->newYorkColor = read[k];
        else
            out->newYorkLightColors.push_back(read[k]);
    }
    out->newYorkLightColorCount = static_cast<int>(out->newYorkLightColors.size());
    return bad;
}

void LoadDestroyPat(const char* path, stDestroyPat* out) {
    const clCSVObject csv(path);
    if (!csv.isOpen()) {
        nsLog::Error("effect", "%s: missing or unreadable; debris keeps its white colours", path);
        return;
    }
    const std::vector<int> bad = ReadDestroyPat(csv, out);
    if (bad.empty()) return;
    std::string lines;
    for (int y : bad) lines += (lines.empty() ? "" : ", ") + std::to_string(y);
    nsLog::Error("effect", "%s: line%s %s missing or short of its colour; read as white", path,
                 bad.size() > 1 ? "s" : "", lines.c_str());
}

clVector4f DestroyPatColor(const stDestroyPat& t, int course, int lightIndex) {
    if (lightIndex < -2) lightIndex = -1;
    if (course >= 1 && course <= 3) return t.courseColors[course - 1][lightIndex == -2 ? 0 : 1];
    if (course == 4) {
        if (lightIndex < 0) return t.newYorkColor;
        return lightIndex < t.newYorkLightColorCount ? t.newYorkLightColors[static_cast<size_t>(lightIndex)] : kWhite;
    }
    // Any course outside 1 to 4 gets opaque black, not white.
    return clVector4f(0, 0, 0, 1);
}
