/*
 * Reads one printf conversion from a format string and turns it into stream settings for the next
 * insertion. The steps follow printf's order: literal text, flags, width, precision, length
 * letter, conversion letter. For "x=%05.2f m" it writes "x=", sets fill 0, width 5, precision 2
 * and fixed notation, and returns " m"; inserting 3.14159 then gives 03.14.
 */
#include "common/PrintFormat.h"

#include <climits>

namespace {

template <class CharT>
bool isDigit(CharT c) {
    return c >= CharT('0') && c <= CharT('9');
}

// A run of digits; saturates instead of overflowing.
template <class CharT>
int readNumber(const CharT*& p) {
    long long n = 0;
    while (isDigit(*p)) {
        // Digits past the limit are still consumed, so the rest of a long number is not taken for
        // the conversion letter. Testing n before each step keeps it far below the limit of long
        // long.
        if (n < INT_MAX) n = n * 10 + (*p - CharT('0'));
        ++p;
    }
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

}  // namespace

template <class CharT>
const CharT* PrintFormatApply(std::basic_ostream<CharT>& out, const CharT* p) {
    typedef std::ios_base io;
    for (;;) {
        // No conversion is left: the pointer stays on the terminator, so calling again writes
        // nothing.
        if (*p == CharT(0)) return p;
        if (*p != CharT('%')) {
            out.put(*p++);
            continue;
        }
        if (p[1] == CharT('%')) {
            out.put(CharT('%'));
            p += 2;
            continue;
        }
        ++p;
        break;
    }

    CharT fill = CharT(' ');
    bool left = false;
    // Flags may come in any order, and a 0 met here is a flag: in %05d the width read afterwards
    // is 5.
    for (;; ++p) {
        const CharT c = *p;
        if (c == CharT(' ')) {
            fill = CharT(' ');
        } else if (c == CharT('0')) {
            fill = CharT('0');
        } else if (c == CharT('-')) {
            out.setf(io::left, io::adjustfield);
            left = true;
        } else if (c == CharT('+')) {
            out.setf(io::showpos);
        } else if (c == CharT('#')) {
            out.setf(io::showbase);
        } else {
            break;
        }
    }
    if (!left) {
        // Padding goes between the sign or base prefix and the digits.
        out.setf(io::internal, io::adjustfield);
        out.fill(fill);
    }

    // Without digits this sets width 0, which means no padding.
    out.width(readNumber(p));
    if (*p == CharT('.')) {
        ++p;
        out.precision(readNumber(p));
    }
    if (*p == CharT('l') || *p == CharT('h')) ++p;

    switch (static_cast<int>(*p)) {
        case 'd':
        case 'i':
        case 'u':
            out.setf(io::dec, io::basefield);
            break;
        case 'o':
        case 'O':
            out.setf(io::oct, io::basefield);
            break;
        case 'x':
            out.setf(io::hex, io::basefield);
            break;
        case 'X':
            out.setf(io::hex, io::basefield);
            out.setf(io::uppercase);
            break;
        case 'e':
            out.setf(io::scientific, io::floatfield);
            break;
        case 'E':
            out.setf(io::scientific, io::floatfield);
            out.setf(io::uppercase);
            break;
        case 'f':
            out.setf(io::fixed, io::floatfield);
            break;
        case 'F':
            out.setf(io::fixed, io::floatfield);
            out.setf(io::uppercase);
            break;
        case 'G':
            out.setf(io::uppercase);
            break;
        case 'g':
        case 'c':
        case 'C':
        case 'n':
        case 'N':
        case 'p':
        case 's':
            break;
        default:
            return p;  // not a conversion letter: it belongs to the text after
    }
    return p + 1;
}

// The template body exists only in this unit, so other character types would not link.
template const char* PrintFormatApply<char>(std::basic_ostream<char>&, const char*);
template const wchar_t* PrintFormatApply<wchar_t>(std::basic_ostream<wchar_t>&, const wchar_t*);
