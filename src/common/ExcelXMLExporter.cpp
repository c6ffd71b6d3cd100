/*
 * Collects document properties, styles and worksheets as ready XML text and writes them out as one
 * SpreadsheetML workbook. The add calls only append to two lists, whose order is kept in the file;
 * nothing touches the disk until Dump. Dump leaves the lists as they are, so a second call writes
 * the same workbook again. The header has to be set before Dump, because its values are read
 * there.
 */
#include "common/ExcelXMLExporter.h"

#include <cstdio>
#include <fstream>

namespace {

const char* const DEFAULT_OPTIONS =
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

// Null becomes an empty string, because building a std::string from a null pointer is undefined.
std::string Text(const char* s) { return s ? s : ""; }

}  // namespace

// These texts reach the file when SetHeader is not called.
clExcelXMLExporter::clExcelXMLExporter() {
    m_header.author = "author";
    m_header.lastAuthor = "last author";
    m_header.company = "company";
    m_header.version = "version";
}

clExcelXMLExporter::~clExcelXMLExporter() = default;

// Replaces the whole header, so a text left empty in the argument is written as an empty element,
// not as the constructor's text.
void clExcelXMLExporter::SetHeader(const stHeader& header) { m_header = header; }

void clExcelXMLExporter::AddStyle(const char* id, const char* body) {
    m_styles.emplace_back(Text(id), Text(body));
}

void clExcelXMLExporter::AddSheet(const char* name, const char* table, const char* options) {
    // Only null selects the defaults; an empty string adds no options at all.
    m_sheets.emplace_back(Text(name), Text(table) + (options ? options : DEFAULT_OPTIONS));
}

bool clExcelXMLExporter::Dump(const char* path) {
    if (!path) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Flushing each line brings a write error into the stream state during the pass. That state
    // stays set, so one test at the end covers all the lines.
    auto line = [&out](const std::string& text) { out << text << '\n' << std::flush; };

    const clDateTime& t = m_header.created;
    char created[64];
    // Single digits are padded: month 3, hour 9 and second 5 come out as 03, 09 and 05.
    std::snprintf(created, sizeof created, "%d-%02d-%02dT%02d:%02d:%02dZ", t.getYear(), t.getMonth(),
                  t.getDay(), static_cast<int>(t.getHour()), static_cast<int>(t.getMinute()),
                  static_cast<int>(t.getSecond()));

    line("<?xml version=\"1.0\"?>");
    line("<?mso-application progid=\"Excel.Sheet\"?>");
    line("<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"");
    line(" xmlns:o=\"urn:schemas-microsoft-com:office:office\"");
    line(" xmlns:x=\"urn:schemas-microsoft-com:office:excel\"");
    line(" xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"");
    line(" xmlns:html=\"http://www.w3.org/TR/REC-html40\">");
    line("<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">");
    line(" <Author>" + m_header.author + "</Author>");
    line(" <LastAuthor>" + m_header.lastAuthor + "</LastAuthor>");
    line(std::string(" <Created>") + created + "</Created>");
    line(" <Company>" + m_header.company + "</Company>");
    line(" <Version>" + m_header.version + "</Version>");
    line("</DocumentProperties>");
    line(" <ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">");
    line("  <WindowHeight>10005</WindowHeight>");
    line("  <WindowWidth>10005</WindowWidth>");
    line("  <WindowTopX>0</WindowTopX>");
    line("  <WindowTopY>0</WindowTopY>");
    line("  <ProtectStructure>False</ProtectStructure>");
    line("  <ProtectWindows>False</ProtectWindows>");
    line(" </ExcelWorkbook>");
    line(" <Styles>");
    bool hasDefault = false;
    for (const auto& s : m_styles) {
        hasDefault = hasDefault || s.first == "Default";
        line("  <Style ss:ID=\"" + s.first + "\">");
        line(s.second);
        line("  </Style>");
    }
    // Added just when no caller style has exactly this id, so a caller's own Default is not
    // followed by a second one.
    if (!hasDefault) {
        line("  <Style ss:ID=\"Default\">");
        line("   <Borders/>");
        line("   <Font x:CharSet=\"128\" x:Family=\"Modern\" ss:Size=\"11\"/>");
        line("   <Interior/>");
        line("   <NumberFormat/>");
        line("   <Protection/>");
        line("  </Style>");
    }
    line(" </Styles>");
    for (const auto& s : m_sheets) {
        line(" <Worksheet ss:Name=\"" + s.first + "\">");
        line(s.second);
        line(" </Worksheet>");
    }
    line("</Workbook>");

    // An export to a USB stick must not report success when the stick failed.
    const bool written = static_cast<bool>(out);
    // Closing can fail on its own and then sets the stream's fail state, so the stream is tested
    // again afterwards.
    out.close();
    return written && static_cast<bool>(out);
}
