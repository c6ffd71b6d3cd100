#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/PrintFormat.h"

namespace {

// The callers' pattern: one apply and one insertion per argument, then the rest.
template <class CharT>
void FormatInto(std::basic_ostream<CharT>&, const CharT*&) {}

template <class CharT, class A, class... Rest>
void FormatInto(std::basic_ostream<CharT>& out, const CharT*& p, const A& a, const Rest&... rest) {
    p = PrintFormatApply(out, p);
    out << a;
    FormatInto(out, p, rest...);
}

template <class... Args>
std::string Format(const char* fmt, const Args&... args) {
    std::ostringstream out;
    const char* p = fmt;
    FormatInto(out, p, args...);
    out << p;
    return out.str();
}

template <class... Args>
std::wstring WFormat(const wchar_t* fmt, const Args&... args) {
    std::wostringstream out;
    const wchar_t* p = fmt;
    FormatInto(out, p, args...);
    out << p;
    return out.str();
}

}  // namespace

TEST(PrintFormatTest, ConversionsAsTheCallersUseThem) {
    EXPECT_EQ(Format("%s-%d-%06d", "DMY", 12, 345), "DMY-12-000345");
    EXPECT_EQ(Format("%02d%02d%02d%02d%04d.%02d", 3, 1, 19, 8, 2011, 26), "030119082011.26");
    EXPECT_EQ(Format("%04d-%02d-%02d-%02d-%02d-%03d-%03d-%03d", 2011, 3, 4, 5, 6, 7, 8, 9),
              "2011-03-04-05-06-007-008-009");
    EXPECT_EQ(Format("[%5d]", -12), "[-  12]");  // internal adjustment
    EXPECT_EQ(Format("[%-5d]", -12), "[-12  ]");
    EXPECT_EQ(Format("[%05d]", -12), "[-0012]");
    EXPECT_EQ(Format("[%8s]", "ab"), "[      ab]");
    EXPECT_EQ(Format("%ld/%hd", 7L, 8), "7/8");
    EXPECT_EQ(Format("%.3f", 2.5), "2.500");
    EXPECT_EQ(Format("%e", 1500.0), "1.500000e+03");
    EXPECT_EQ(Format("%o", 8), "10");
    EXPECT_EQ(Format("%#x", 255), "0xff");
    EXPECT_EQ(Format("%c%c", 'o', 'k'), "ok");
}

TEST(PrintFormatTest, SettingsAccumulateOnTheStream) {
    EXPECT_EQ(Format("%+d %d", 5, 6), "+5 +6");
    EXPECT_EQ(Format("%x %d", 255, 255), "ff 255");
    EXPECT_EQ(Format("%X %x", 255, 255), "FF FF");
    EXPECT_EQ(Format("%f %g", 1.5, 2.25), "1.500000 2.250000");  // g does not undo fixed
    EXPECT_EQ(Format("%-4d|%4d|", 1, 2), "1   |   2|");
    EXPECT_EQ(Format("%4d|%d|", 1, 2), "   1|2|");  // the width lasts one insertion
}

TEST(PrintFormatTest, LiteralTextAndOddConversions) {
    // %% before a conversion is one '%'; the rest after the last one is not scanned.
    EXPECT_EQ(Format("100%% %d %%", 5), "100% 5 %%");
    EXPECT_EQ(Format("%q", 5), "5q");  // unknown letter: argument first, then the letter
    EXPECT_EQ(Format("end%", 5), "end5");

    std::ostringstream out;
    const char* fmt = "100%%";
    const char* p = PrintFormatApply(out, fmt);
    EXPECT_EQ(out.str(), "100%");
    EXPECT_EQ(p, fmt + 5);
    EXPECT_EQ(*p, '\0');

    // A width too long for an int neither overflows nor misreads what follows.
    std::ostringstream big;
    const char* q = PrintFormatApply(big, "%99999999999999999999.2fZ");
    EXPECT_EQ(big.precision(), 2);
    EXPECT_STREQ(q, "Z");
}

TEST(PrintFormatTest, WideStreamsFollowTheSameRules) {
    EXPECT_EQ(WFormat(L"%s-%d-%06d", L"DMY", 12, 345), L"DMY-12-000345");
    EXPECT_EQ(WFormat(L"[%5d] %X%%", -12, 255), L"[-  12] FF%%");
    EXPECT_EQ(WFormat(L"100%% %-3d|", 7), L"100% 7  |");
}
