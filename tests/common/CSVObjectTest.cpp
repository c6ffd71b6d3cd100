#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "common/CSVObject.h"
#include "support/TestSupport.h"

namespace {

using tdSheet = clCSVObject::tdSheet;

tdSheet Parse(const std::string& text) {
    clCSVObject t;
    t.loadString(text);
    return t.getSheet();
}

struct stParseCase {
    const char* name;
    std::string text;
    tdSheet sheet;
};

TEST(CSVObjectTest, ParsesTheDialect) {
    const stParseCase cases[] = {
        {"empty text", "", {}},
        {"last line without line feed", "a,b\nc", {{"a", "b"}, {"c"}}},
        {"final line feed adds no line", "a,b\n", {{"a", "b"}}},
        {"empty middle cell", "a,,b", {{"a", "", "b"}}},
        {"comma alone", ",\n", {{"", ""}}},
        {"empty line is one empty cell", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"crlf", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"cr dropped inside quotes", "\"x\r,y\"\n", {{"x,y"}}},
        {"quoted comma", "\"x,y\",z", {{"x,y", "z"}}},
        {"quoted line feed", "\"a\nb\",c\nd", {{"a\nb", "c"}, {"d"}}},
        {"quoted lines", "\"abc\"\n\"def\"\n", {{"abc"}, {"def"}}},
        {"doubled quote in quotes", "\"a\"\"b\"", {{"a\"b"}}},
        {"doubled quote bare", "x\"\"y", {{"x\"y"}}},
        {"two quotes alone", "\"\",b", {{"\"", "b"}}},
        {"quoting mid cell", "ab\"c,d\"e", {{"abc,de"}}},
        {"spaces kept", " a , b ", {{" a ", " b "}}},
        {"comment line", "// note,x\nk,v\n", {{"k", "v"}}},
        {"comment anywhere in first cell", "a//b\nc", {{"c"}}},
        {"slashes in second cell kept", "a,//b\n", {{"a", "//b"}}},
        {"unterminated quote ends with the text", "\"abc", {{"abc"}}},
        {"bytes kept as they are", std::string("\x00\xff,\x80", 4), {{std::string("\x00\xff", 2), "\x80"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.sheet) << c.name;
}

TEST(CSVObjectTest, OpenFlagAndLoadingAppend) {
    nsTest::clTempDir dir;
    nsTest::WriteFile(dir.file("t.csv"), "k,1\n");

    clCSVObject empty;
    EXPECT_FALSE(empty.isOpen());
    empty.loadString("");
    EXPECT_TRUE(empty.isOpen());
    EXPECT_TRUE(empty.getSheet().empty());

    clCSVObject t(dir.file("t.csv").c_str());
    ASSERT_TRUE(t.isOpen());
    t.load(dir.file("t.csv").c_str());
    t.loadString("m,2");
    EXPECT_EQ(t.getSheet(), (tdSheet{{"k", "1"}, {"k", "1"}, {"m", "2"}}));

    // A failed load reports closed but keeps what the table already held.
    t.load(dir.file("missing.csv").c_str());
    EXPECT_FALSE(t.isOpen());
    EXPECT_EQ(t.getSheet().size(), 3u);

    for (const std::string& bad : {dir.file("missing.csv"), dir.path()}) {
        clCSVObject m(bad.c_str());
        EXPECT_FALSE(m.isOpen()) << bad;
        EXPECT_TRUE(m.getSheet().empty()) << bad;
    }
    clCSVObject null(nullptr);
    EXPECT_FALSE(null.isOpen());
}

TEST(CSVObjectTest, BinaryAndTruncatedFilesParseWithoutHarm) {
    nsTest::clTempDir dir;
    std::string bin;
    for (int i = 0; i < 4096; ++i) bin.push_back(static_cast<char>((i * 131 + 7) & 0xff));
    nsTest::WriteFile(dir.file("bin.csv"), bin);
    clCSVObject b(dir.file("bin.csv").c_str());
    EXPECT_TRUE(b.isOpen());
    for (unsigned y = 0; y < b.getSheet().size(); ++y)
        for (unsigned x = 0; x < b.getRow(y).size(); ++x)
            (void)b.getCellFloat(x, y), (void)b.getCellInt(x, y);

    // Cut inside a quoted cell: the rest of the text is that cell.
    nsTest::WriteFile(dir.file("cut.csv"), "k,1\n\"open,cell\nmore");
    clCSVObject c(dir.file("cut.csv").c_str());
    EXPECT_EQ(c.getSheet(), (tdSheet{{"k", "1"}, {"open,cell\nmore"}}));
}

TEST(CSVObjectTest, IntegerRule) {
    const std::pair<const char*, int> cases[] = {
        {"123", 123},      {"-45", -45},
        {"+7", 7},         {" 7", 7},
        {"12ab", 12},      {"1.9", 1},
        {"abc", 0},        {"", 0},
        {"-", 0},          {"--5", 0},
        {"x-5", 0},        {"007", 7},
        {"-0", 0},         {"2147483647", 2147483647},
        {"4294967297", 1},  // 32-bit wrap
    };
    for (const auto& c : cases) {
        clCSVObject t;
        t.setCell(c.first, 0, 0);
        EXPECT_EQ(t.getCellInt(0, 0), c.second) << "«" << c.first << "»";
    }
}

TEST(CSVObjectTest, DecimalReader) {
    const std::pair<const char*, float> cases[] = {
        {"1.5", 1.5f}, {"-0.5", -0.5f}, {"-.5", -0.5f},  {".5", 0.5f}, {"5.", 5.0f}, {" 2.25", 2.25f},
        {"abc", 0.0f}, {"1e5", 1.0f},   {"-1.5", -1.5f}, {"3", 3.0f},  {"", 0.0f},   {"-2.5x9", -2.5f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strToFloat(c.first, static_cast<int>(std::strlen(c.first))), c.second)
            << "«" << c.first << "»";
    }
    // Only `length` bytes count; no terminator needed.
    EXPECT_EQ(strToFloat("12.75", 4), 12.7f);

    // The fraction is summed with place values made by repeated * 0.1f.
    volatile float p1 = 0.1f, p2 = p1 * 0.1f;
    volatile float frac = 2.0f * p1;
    frac = frac + 5.0f * p2;
    EXPECT_EQ(strToFloat("1.25", 4), 1.0f + frac);

    float out = 9.0f;
    EXPECT_EQ(strToFloat(&out, "abc", 3), 0);
    EXPECT_EQ(out, 0.0f);
    out = 9.0f;
    EXPECT_EQ(strToFloat(&out, ".", 1), 0);
    EXPECT_EQ(out, 0.0f);
    EXPECT_EQ(strToFloat(&out, "-.25", 4), 1);
    EXPECT_EQ(out, -0.25f);
    EXPECT_EQ(strToFloat(nullptr, "1", 1), 0);

    clCSVObject t;
    t.setCell("-3.5", 0, 0);
    EXPECT_EQ(t.getCellFloat(0, 0), -3.5f);
}

TEST(CSVObjectTest, KeySearch) {
    clCSVObject t;
    t.loadString("a,b,k\nk,c\nx,y,z,k\n");
    EXPECT_EQ(t.getColumnNo("k", 0, 0, 0, 0), 0);
    EXPECT_EQ(t.getRowNo("k", 0, 0, 0, 0), 2);
    // Lines from 1 on: the earlier of two later matches wins.
    EXPECT_EQ(t.getColumnNo("k", 0, 1, 0, 0), 1);
    EXPECT_EQ(t.getRowNo("k", 0, 1, 0, 0), 0);
    // Cells from position 1 on, at most 2 of them.
    EXPECT_EQ(t.getColumnNo("k", 1, 0, 2, 0), 0);
    EXPECT_EQ(t.getColumnNo("k", 1, 1, 2, 0), -1);
    EXPECT_EQ(t.getRowNo("k", 3, 1, 0, 0), 3);
    // Exactly one line.
    EXPECT_EQ(t.getColumnNo("z", 0, 1, 0, 1), -1);
    EXPECT_EQ(t.getColumnNo("z", 0, 2, 0, 1), 2);
    // Equal means same length and bytes.
    EXPECT_EQ(t.getColumnNo("K", 0, 0, 0, 0), -1);
    EXPECT_EQ(t.getColumnNo("k ", 0, 0, 0, 0), -1);
    // Start at or past the end.
    EXPECT_EQ(t.getColumnNo("k", 0, 3, 0, 0), -1);
    EXPECT_EQ(t.getRowNo("k", 0, 99, 0, 0), -1);
    EXPECT_EQ(t.getRowNo("k", 0, 0xffffffffu, 0, 5), -1);
}

TEST(CSVObjectTest, BoundsCheckedReadGivesEmptyOutsideTheSheet) {
    clCSVObject t;
    t.loadString("a,b,c\nd\n");
    EXPECT_EQ(t.getCellOrEmpty(2, 0), "c");
    EXPECT_EQ(t.getCellOrEmpty(0, 1), "d");
    const int outside[][2] = {{1, 1}, {3, 0}, {0, 2}, {-1, 0}, {0, -1}, {0x7fffffff, 0x7fffffff}};
    for (const auto& p : outside) EXPECT_EQ(t.getCellOrEmpty(p[0], p[1]), "") << p[0] << "," << p[1];
}

// A cell read as a float and taken as an int: out-of-range values hold at the
// int range instead of converting undefined.
TEST(CSVObjectTest, CellFloatsBecomeIntsInsideTheIntRange) {
    const struct {
        const char* cell;
        int want;
    } cases[] = {
        {"2147483647", 2147483647},  // the nearest float is 2^31
        {"2147483600", 2147483647}, {"2147483520", 2147483520}, {"-2147483648", -2147483647 - 1},
        {"12.9", 12},               {"-12.9", -12},             {"0.5", 0},
        {"x", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clCSVObject::cellFloatToInt(strToFloat(c.cell, static_cast<int>(std::strlen(c.cell)))), c.want)
            << c.cell;
    EXPECT_EQ(clCSVObject::cellFloatToInt(3e9f), 2147483647);
    EXPECT_EQ(clCSVObject::cellFloatToInt(-3e9f), -2147483647 - 1);
    EXPECT_EQ(clCSVObject::cellFloatToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(clCSVObject::cellFloatToInt(std::numeric_limits<float>::infinity()), 2147483647);
    EXPECT_EQ(clCSVObject::cellFloatToInt(-std::numeric_limits<float>::infinity()), -2147483647 - 1);
}

TEST(CSVObjectTest, SettingCellsGrowsTheSheet) {
    clCSVObject t;
    t.setCell("v", 2, 3);
    EXPECT_EQ(t.getSheet(), (tdSheet{{"", "", ""}, {"", "", ""}, {"", "", ""}, {"", "", "v"}}));
    t.setCell("w", 0, 5);
    EXPECT_EQ(t.getSheet(), (tdSheet{{"", "", ""}, {"", "", ""}, {"", "", ""}, {"", "", "v"}, {""}, {"w"}}));
    // Short lines are padded; a longer line keeps all its cells.
    t.setCell("z", 1, 5);
    EXPECT_EQ(t.getRow(5), (clCSVObject::tdLine{"w", "z"}));
    EXPECT_EQ(t.getRow(4).size(), 2u);
    EXPECT_EQ(t.getRow(0).size(), 3u);
    // Inside an existing line nothing is padded.
    t.setCell("q", 0, 4);
    EXPECT_EQ(t.getRow(4), (clCSVObject::tdLine{"q", ""}));
}

TEST(CSVObjectTest, SheetSize) {
    clCSVObject t;
    t.loadString("a,b,c\nd\ne,f\n");
    t.setSheetSize(1, 1);
    EXPECT_EQ(t.getSheet(), (tdSheet{{"a", "b"}, {"d", ""}}));
    t.setSheetSize(2, 3);
    EXPECT_EQ(t.getSheet(), (tdSheet{{"a", "b", ""}, {"d", "", ""}, {"", "", ""}, {"", "", ""}}));
}

TEST(CSVObjectTest, DumpFileLayoutAndRoundTrip) {
    nsTest::clTempDir dir;
    const std::string path = dir.file("out.csv");

    // Every cell is followed by a comma; only the cell with a comma is quoted.
    clCSVObject ex;
    ex.setCell("a", 0, 0);
    ex.setCell("b,c", 1, 0);
    ex.setCell("", 0, 1);
    ex.dumpFile(path.c_str());
    EXPECT_EQ(nsTest::ReadFile(path), "a,\"b,c\",\n,\n");

    const clCSVObject::tdLine tricky = {"plain",      "with,comma", "quote\"inside", "\"",    "\"\"",   "",
                                        "line\nfeed", "\",\"",      " spaced ",      "end\"", "x\"\",y"};
    clCSVObject src;
    for (unsigned x = 0; x < tricky.size(); ++x) src.setCell(tricky[x], x, 0);
    src.setCell("second", 0, 1);
    src.dumpFile(path.c_str());
    const std::string head = "plain,\"with,comma\",quote\"\"inside,\"\",\"\"\"\",,\"line\nfeed\",";
    EXPECT_EQ(nsTest::ReadFile(path).substr(0, head.size()), head);
    clCSVObject back(path.c_str());
    ASSERT_EQ(back.getSheet().size(), 2u);
    clCSVObject::tdLine expect = tricky;
    expect.push_back("");  // the trailing comma's empty cell
    EXPECT_EQ(back.getRow(0), expect);
    EXPECT_EQ(back.getRow(1), (clCSVObject::tdLine{"second", ""}));

    // Documented losses: carriage returns, and a first cell holding "//".
    clCSVObject lossy;
    lossy.setCell("a\rb", 0, 0);
    lossy.setCell("//x", 0, 1);
    lossy.dumpFile(path.c_str());
    EXPECT_EQ(nsTest::ReadFile(path), "a\rb,\n//x,\n");
    clCSVObject lossyBack(path.c_str());
    EXPECT_EQ(lossyBack.getSheet(), (tdSheet{{"ab", ""}}));

    // A file that cannot be created is not reported and nothing else happens.
    src.dumpFile(dir.file("no/such/dir.csv").c_str());
    src.dumpFile(nullptr);
}

TEST(CSVObjectTest, DumpPrintsQuotedCells) {
    clCSVObject t;
    t.loadString("a,b\nc\n");
    testing::internal::CaptureStdout();
    t.dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"a\", \"b\", \n\"c\", \n");
}

}  // namespace
