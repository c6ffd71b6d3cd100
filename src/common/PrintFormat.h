// printf-style formats on output streams, one conversion at a time.
// PrintFormatApply writes the literal text up to the next conversion, sets the
// stream's flags, fill, width and precision from it and returns the text after
// it; the caller then inserts the argument with <<. Settings accumulate on the
// stream between conversions (only the width is for one insertion). Callers:
//     const char* p = fmt;
//     p = PrintFormatApply(out, p); out << a1;
//     p = PrintFormatApply(out, p); out << a2;
//     out << p;  // the rest, not scanned
#pragma once

#include <ostream>

template <class CharT>
const CharT* PrintFormatApply(std::basic_ostream<CharT>& out, const CharT* format);

extern template const char* PrintFormatApply<char>(std::basic_ostream<char>&, const char*);
extern template const wchar_t* PrintFormatApply<wchar_t>(std::basic_ostream<wchar_t>&, const wchar_t*);
