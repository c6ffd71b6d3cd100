// Bounded text building shared by the JVS library: a piece is appended only
// while the text so far is shorter than the buffer, and the running length
// counts what the piece needed, so callers learn the size they were short of.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace nsR5JvioText {

inline unsigned Append(char* text, unsigned size, unsigned length, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));

inline unsigned Append(char* text, unsigned size, unsigned length, const char* fmt, ...) {
    if (!text || length >= size) return length;
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(text + length, size - length, fmt, ap);
    va_end(ap);
    return n > 0 ? length + static_cast<unsigned>(n) : length;
}

}  // namespace nsR5JvioText
