/*
 * Compares the workbook file that clExcelXMLExporter writes with text assembled from the constants
 * below. Styles and sheets are queued with AddStyle and AddSheet, then Dump writes the frame, the
 * styles, the sheets and the closing tag in that order. The Export helper sets a fixed header
 * first, which makes the whole file predictable byte for byte. The last test covers the return
 * value of Dump when the file cannot be written.
 */
#include <gtest/gtest.h>

#include "common/ExcelXMLExporter.h"
#include "support/TestSupport.h"

namespace {

// Runs up to the open Styles element, so a test appends its styles and then the closing tag. The
// author, company, version and creation time match what Export sets; change them together.
const char* const FRAME_HEAD =
    "<?xml version=\"1.0\"?>\n"
    "<?mso-application progid=\"Excel.Sheet\"?>\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
    " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
    " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
    " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
    " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
    "<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\n"
    " <Author>author</Author>\n"
    " <LastAuthor>last author</LastAuthor>\n"
    " <Created>2011-03-03T09:05:07Z</Created>\n"
    " <Company>company</Company>\n"
    " <Version>version</Version>\n"
    "</DocumentProperties>\n"
    " <ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">\n"
    "  <WindowHeight>10005</WindowHeight>\n"
    "  <WindowWidth>10005</WindowWidth>\n"
    "  <WindowTopX>0</WindowTopX>\n"
    "  <WindowTopY>0</WindowTopY>\n"
    "  <ProtectStructure>False</ProtectStructure>\n"
    "  <ProtectWindows>False</ProtectWindows>\n"
    " </ExcelWorkbook>\n"
    " <Styles>\n";

// Follows the added styles unless one of them has exactly the id "Default".
const char* const DEFAULT_STYLE =
    "  <Style ss:ID=\"Default\">\n"
    "   <Borders/>\n"
    "   <Font x:CharSet=\"128\" x:Family=\"Modern\" ss:Size=\"11\"/>\n"
    "   <Interior/>\n"
    "   <NumberFormat/>\n"
    "   <Protection/>\n"
    "  </Style>\n";

// The options block a sheet gets when AddSheet receives null as its third argument. It ends in a
// line break and the exporter adds another before the closing Worksheet tag, so an empty line
// there is expected.
const std::string OPTIONS =
    "  <WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">\n"
    "   <PageSetup>\n"
    "    <Header x:Margin=\"0.512\"/>\n"
    "    <Footer x:Margin=\"0.512\"/>\n"
    "    <PageMargins x:Bottom=\"1.0\" x:Left=\"0.8\"\n"
    "     x:Right=\"0.8\" x:Top=\"1.0\"/>\n"
    "   </PageSetup>\n"
    "   <Unsynced/>\n"
    "   <Selected/>\n"
    "   <ProtectObjects>False</ProtectObjects>\n"
    "   <ProtectScenarios>False</ProtectScenarios>\n"
    "  </WorksheetOptions>\n";

// The exporter keeps its styles and sheets, so a test can call this again after adding more. A
// failed Dump is recorded, but the file is still read and its text returned.
std::string Export(clExcelXMLExporter& x, const nsTest::clTempDir& dir) {
    clExcelXMLExporter::stHeader h;
    h.created = clDateTime(2011, 3, 3, 9, 5, 7, 0, 0);
    h.author = "author";
    h.lastAuthor = "last author";
    h.company = "company";
    h.version = "version";
    x.SetHeader(h);
    // The name is the same on each call, so a second export in one directory replaces the first.
    const std::string path = dir.file("book.xml");
    EXPECT_TRUE(x.Dump(path.c_str()));
    return nsTest::ReadFile(path);
}

TEST(ExcelXMLExporterTest, EmptyWorkbookHasTheFrameAndTheDefaultStyle) {
    nsTest::clTempDir dir;
    clExcelXMLExporter x;
    // The explicit std::string is needed because two plain character pointers cannot be joined
    // with +.
    EXPECT_EQ(Export(x, dir), std::string(FRAME_HEAD) + DEFAULT_STYLE + " </Styles>\n</Workbook>\n");
    // Checks the length of the test's own constant, so an accidental edit to it is noticed here.
    EXPECT_EQ(OPTIONS.size(), 379u);
}

TEST(ExcelXMLExporterTest, StylesAndSheetsInOrder) {
    nsTest::clTempDir dir;
    clExcelXMLExporter x;
    x.AddStyle("s21", "   <Font ss:Bold=\"1\"/>");
    x.AddStyle("default", "   <Interior/>");  // not the built-in id: the default still follows
    x.AddSheet("players", "  <Table>\n  </Table>\n", nullptr);
    // Body and options are written as given with nothing between them, which is why the expected
    // text has <Table/><Opts/> on one line.
    x.AddSheet("plays", "<Table/>", "<Opts/>");
    const std::string expect =
        std::string(FRAME_HEAD) +
        "  <Style ss:ID=\"s21\">\n   <Font ss:Bold=\"1\"/>\n  </Style>\n"
        "  <Style ss:ID=\"default\">\n   <Interior/>\n  </Style>\n" +
        DEFAULT_STYLE + " </Styles>\n" + " <Worksheet ss:Name=\"players\">\n" + "  <Table>\n  </Table>\n" +
        OPTIONS + "\n </Worksheet>\n" +
        " <Worksheet ss:Name=\"plays\">\n<Table/><Opts/>\n </Worksheet>\n</Workbook>\n";
    EXPECT_EQ(Export(x, dir), expect);

    // A style named exactly "Default" replaces the built-in one; Dump keeps
    // its lists, so a second dump writes them again.
    x.AddStyle("Default", "   <Borders/>");
    const std::string again = Export(x, dir);
    // Of the styles used here only the built-in one contains this text; the font of s21 starts
    // with ss:Bold. Its absence therefore shows that the built-in style was left out.
    EXPECT_EQ(again.find("<Font x:CharSet"), std::string::npos);
    EXPECT_NE(again.find("<Worksheet ss:Name=\"players\">"), std::string::npos);
}

TEST(ExcelXMLExporterTest, DefaultsAndFailures) {
    nsTest::clTempDir dir;
    clExcelXMLExporter x;
    const std::string path = dir.file("d.xml");
    // No SetHeader call comes before this, so the author names checked below are the exporter's
    // own defaults.
    ASSERT_TRUE(x.Dump(path.c_str()));
    const std::string text = nsTest::ReadFile(path);
    EXPECT_NE(text.find(" <Author>author</Author>\n <LastAuthor>last author</LastAuthor>\n"),
              std::string::npos);

    EXPECT_FALSE(x.Dump(nullptr));
    // The parent directories do not exist, and Dump is expected to fail, not to create them.
    EXPECT_FALSE(x.Dump(dir.file("no/such/dir.xml").c_str()));
    // A medium that takes nothing: the export is not reported as done.
    x.AddSheet("big", std::string(100000, 'x').c_str(), nullptr);
    // On Linux this device opens normally but refuses each write as if the disk were full, so the
    // failure can only be noticed from the writing itself.
    EXPECT_FALSE(x.Dump("/dev/full"));
}

}  // namespace
