// clExcelXMLExporter: writes one SpreadsheetML 2003 workbook (the XML format
// of Excel 2002/2003). The caller gives the document properties, cell styles
// and worksheets already written as XML text; the exporter adds the fixed frame
// and writes everything in one pass. Bodies, ids, names and header texts are
// written unchanged: the caller keeps XML special characters out of them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/DateTime.h"

class clExcelXMLExporter {
public:
    struct stHeader {
        clDateTime created;
        std::string author;
        std::string lastAuthor;
        std::string company;
        std::string version;
    };

    clExcelXMLExporter();
    ~clExcelXMLExporter();

    void SetHeader(const stHeader& header);
    void AddStyle(const char* id, const char* body);
    // options null: the default worksheet options follow the table.
    void AddSheet(const char* name, const char* table, const char* options);
    // False for a null path, a file that cannot be created or a failed write.
    bool Dump(const char* path);

private:
    stHeader m_header;
    std::vector<std::pair<std::string, std::string>> m_styles;
    std::vector<std::pair<std::string, std::string>> m_sheets;
};
