/*
 * Holds on-screen text in a zero-filled character grid, where a 0 byte marks a cell nobody has
 * printed to. Print() formats into the grid and Draw() turns each row that has text into one
 * string. Init() has to succeed before either has an effect, and text stays until Clear() or
 * another print replaces it.
 */
#include "system/Console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/SpriteFont.h"

#include "system/ProgramEntry.h"
#include "system/TestModeFont.h"

char* clConsole::buffer = nullptr;
int clConsole::width = SCREEN_REAL_W / clConsole::CELL_W;
int clConsole::height = SCREEN_REAL_H / clConsole::CELL_H;
int clConsole::target = 0;
int clConsole::capacity = 0;

void clConsole::Init() {
    width = SCREEN_REAL_W / CELL_W;
    height = SCREEN_REAL_H / CELL_H;
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    // Each row has one byte more than its cells, which Print() never writes, so a 160 x 36 grid
    // takes 36 * 161 = 5796 bytes.
    const long need = static_cast<long>(height) * (width + 1);
    // A grid grown since the first Init gets a buffer that holds it.
    if (buffer && need > capacity) Quit();
    if (!buffer) {
        buffer = new (std::nothrow) char[need > 0 ? need : 1];
        // A failed allocation leaves buffer null, which the other methods test for.
        if (!buffer) return;
        capacity = static_cast<int>(need);
    }
    std::memset(buffer, 0, capacity);
}

void clConsole::Quit() {
    delete[] buffer;
    buffer = nullptr;
    capacity = 0;
}

void clConsole::Clear() {
    if (buffer) std::memset(buffer, 0, capacity);
}

void clConsole::SetTarget(int page) {
    // The remainder keeps the sign of page: -1 gives -1 and then 14, while 16 gives 1.
    target = page % TARGET_MAX;
    if (target < 0) target += TARGET_MAX;
}

namespace {
bool s_visible = false;
}  // namespace

void clConsole::SetVisible(bool on) { s_visible = on; }
bool clConsole::IsVisible() { return s_visible; }

// Cells left of x keep their text; a line past the grid's right edge is cut
// and a row outside the grid is dropped. The colour is not kept: the grid is
// drawn in white.
void clConsole::Print(int x, int y, int, const char* format, ...) {
    if (!s_visible || !buffer || !format || x < 0 || y < 0 || y >= height || x >= width) return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    char* row = buffer + static_cast<long>(y) * (width + 1);
    const int room = width - x;
    const int n = static_cast<int>(std::strlen(line));
    // The terminator is not copied, so text printed earlier to the right of this line survives.
    std::memcpy(row + x, line, static_cast<size_t>(n < room ? n : room));
}

void clConsole::Draw() {
    if (!s_visible || !buffer) return;
    for (int y = 0; y < height; ++y) {
        const char* row = buffer + static_cast<long>(y) * (width + 1);
        int end = width;
        while (end > 0 && row[end - 1] == 0) --end;
        if (end == 0) continue;
        // Gaps before the last printed cell become spaces, so text printed at x = 5 keeps its
        // column.
        std::string text(row, static_cast<size_t>(end));
        for (char& c : text)
            if (c == 0) c = ' ';
        const float top = static_cast<float>(y * CELL_H);
        nsTestMode::AddFrameText({text, 0.0f, top, 0, 0xFFFFFFFFu});
        clSpriteFont font;
        font.setFontType(1);
        font.setDatrums(0);
        font.setPosition(0.0f, top);
        font.setString(text, false);
        font.draw();
    }
}
