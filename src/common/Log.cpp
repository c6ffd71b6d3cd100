/*
 * Formats a printf-style message into a fixed buffer and prints it to standard error with its area
 * and the uptime; the two public calls differ only in the level text they pass to Write.
 */
#include "common/Log.h"

#include <time.h>

#include <cstdarg>
#include <cstdio>

namespace nsLog {
namespace {

double Now() {
    // The monotonic clock keeps the times from jumping when the system clock is set.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

const double l_start = Now();

void Write(const char* level, const char* area, const char* fmt, va_list args) {
    // Longer text is cut to 511 characters.
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, args);
    // One write per line, so lines of two threads never interleave.
    std::fprintf(stderr, "[%s%s %7.3f s] %s\n", level, area, Uptime(), text);
}

}  // namespace

double Uptime() { return Now() - l_start; }

void Info(const char* area, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    Write("", area, fmt, args);
    va_end(args);
}

void Error(const char* area, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    Write("error ", area, fmt, args);
    va_end(args);
}

}  // namespace nsLog
