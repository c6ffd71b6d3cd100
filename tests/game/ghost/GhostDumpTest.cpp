/*
 * Checks the spreadsheet text that clGhostManager::dump writes. Each test fills or loads the
 * store, dumps it to a file in the temporary folder and reads that file back as one string. The
 * checks are plain text searches plus a comparison with a golden file, so spacing and line breaks
 * in the output count. The platform setting is shared by the whole process and shows up in the
 * dump, so the fixture puts it back after each test.
 */
#include <gtest/gtest.h>

#include <regex>

#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"
#include "system/PlatformSetting.h"

namespace {

using T = clGhostId;

class GhostDumpTest : public nsGhostTest::clSaveTreeTest {
protected:
    // Done in the destructor so that a test that changed the serial number cannot affect later
    // ones, even when it ends early on a failed assertion.
    ~GhostDumpTest() override { nsPlatformSetting::Set(stPlatformSetting()); }

    std::string Dump() {
        const std::string path = m_dir.file("dump.xml");
        EXPECT_TRUE(db.dump(path.c_str()));
        return nsTest::ReadFile(path);
    }

    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        // Steps on by one character, not by the length of the match, so overlapping matches would
        // count too.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    // The cells of the header rows of each sheet, in sheet order.
    static std::vector<int> HeaderCells(const std::string& text) {
        std::vector<int> cells;
        // Header rows are recognised by this exact text, style id and line break included. A
        // change of style or layout in the dump makes the result empty instead of giving wrong
        // counts.
        const std::string row = "<Row ss:AutoFitHeight=\"0\" ss:StyleID=\"s21\">\n";
        for (size_t at = text.find(row); at != std::string::npos; at = text.find(row, at + 1)) {
            const size_t end = text.find("   </Row>", at);
            cells.push_back(Count(text.substr(at, end - at), "<Cell>"));
        }
        return cells;
    }

    clGhostManager db;
};

TEST_F(GhostDumpTest, EmptyDatabaseGivesSevenSheetsWithTheirHeaders) {
    db.load();
    const std::string text = Dump();
    EXPECT_EQ(Count(text, "<Worksheet "), 7);
    for (const char* name :
         {"Use PIN", "Not Use PIN-Chicago", "Not Use PIN-London", "Not Use PIN-San Francisco",
          "Not Use PIN-New York", "Last Play", "Output Status"})
        EXPECT_NE(text.find(std::string("<Worksheet ss:Name=\"") + name + "\""), std::string::npos) << name;
    // Fourteen header rows over seven sheets: 52 cells twice, 16 eight times and 5 four times.
    const std::vector<int> want = {52, 52, 16, 16, 16, 16, 16, 16, 16, 16, 5, 5, 5, 5};
    EXPECT_EQ(HeaderCells(text), want);
    EXPECT_EQ(Count(text, "<Style ss:ID=\"Default\">"), 1);
}

// A small store against the golden workbook; the clock is fixed.
TEST_F(GhostDumpTest, SmallStoreMatchesTheGoldenText) {
    stGhostPinPlayerData p = nsPlayerDbTree::MakePin(3, 1, clDateTime(2026, 5, 31, 10, 0, 0, 0, 0));
    p.m_pin = nsPlayerDbTree::PinFromDigits("123456");
    // One real mate and two dummies, which the dump shows as 3(exclude dummy:1).
    p.m_mate[0] = T(T::PPL, 1, 1);
    p.m_mate[1] = T(T::DMY, 2, 1);
    p.m_mate[2] = T(T::DMY, 3, 1);
    p.m_trail[0].m_time = 83.25f;
    // Large enough to leave plain notation: with six significant digits it prints as 1.23457e+06.
    // That text also does not contain the PIN digits, which the search for 123456 below relies on.
    p.m_trail[1].m_time = 1234567.0f;
    p.m_custom[2].m_dress.set(3, 2, 1, 3, 4, 17, 13);
    p.m_star = 9999;
    db.Save(p);
    stGhostPinPlayerData odd = nsPlayerDbTree::MakePin(4, 1, clDateTime(2026, 5, 31, 11, 0, 0, 0, 0));
    odd.m_header.m_id.m_type = 6;  // neither kind: no run file names
    db.Save(odd);
    db.Save(nsPlayerDbTree::MakeNonPin(5, 2, clDateTime(2026, 6, 1, 9, 0, 0, 0, 0)), 2);
    stGhostLastPlayData last;
    last.m_id = T(T::NPL, 5, 2);
    last.m_pcb = 2;
    db.Save(last, 2);
    const std::string text = Dump();
    const std::string golden =
        nsTest::ReadFile(nsTest::SourceDir() + "/tests/game/ghost/golden/ghost_dump.xml");
    EXPECT_EQ(text, golden);
    // EXPECT_EQ does not stop the test, so this line is reached after a mismatch and leaves the
    // actual text on disk to compare with the golden file.
    if (text != golden) nsTest::WriteFile(nsTest::BinDir() + "/ghost_dump.actual.xml", text);
    EXPECT_NE(text.find("     <Cell><Data ss:Type=\"String\">******</Data></Cell>"), std::string::npos);
    EXPECT_NE(text.find(">3(exclude dummy:1)<"), std::string::npos);
    EXPECT_NE(text.find(">83.25<"), std::string::npos);
    EXPECT_NE(text.find(">1.23457e+06<"), std::string::npos);
    EXPECT_NE(text.find(">000000 000000<"), std::string::npos);
    EXPECT_EQ(text.find("123456"), std::string::npos);  // the PIN never shows

    stPlatformSetting s;
    s.serial_number.clear();
    nsPlatformSetting::Set(s);
    EXPECT_NE(Dump().find(">------ ------<"), std::string::npos);
}

TEST_F(GhostDumpTest, UnwritablePathGivesFalse) {
    // The dump does not create missing folders.
    EXPECT_FALSE(db.dump(m_dir.file("missing/dir/dump.xml").c_str()));
    EXPECT_FALSE(db.dump(nullptr));
}

}  // namespace
