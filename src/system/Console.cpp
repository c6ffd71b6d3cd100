#include "system/Console.h"

#include <cstring>
#include <new>

#include "system/ProgramEntry.h"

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
    const long need = static_cast<long>(height) * (width + 1);
    // A grid grown since the first Init gets a buffer that holds it.
    if (buffer && need > capacity) Quit();
    if (!buffer) {
        buffer = new (std::nothrow) char[need > 0 ? need : 1];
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
    target = page % TARGET_MAX;
    if (target < 0) target += TARGET_MAX;
}

void clConsole::Print(int, int, int, const char*, ...) {}

void clConsole::Draw() {}
