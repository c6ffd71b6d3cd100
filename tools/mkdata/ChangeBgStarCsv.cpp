// data/csv/change_bg_star/change_bg_star.csv: the star totals at which the
// profile background changes, one per line after the heading line.
#include "mkdata/Mkdata.h"

namespace {

bool WriteChangeBgStar(const std::string& root, std::string& error) {
    const std::string text =
        "Stars,Background\n"
        "10,1\n"
        "30,2\n"
        "60,3\n"
        "100,4\n"
        "200,5\n"
        "400,6\n"
        "700,7\n"
        "1000,8\n";
    return nsMkdata::WriteDataFile(root, "data/csv/change_bg_star/change_bg_star.csv", text, error);
}

}  // namespace

MKDATA_WRITER("csv/change_bg_star", WriteChangeBgStar);
