// data/csv/adjust_2d/menu_param.csv: per-screen adjustments, one line per
// user under a header line naming the columns. The race-ready camera pulls
// back about 27 m at the start of the count and glides in over 2.5 s; the
// photo shot counts down from 3.
#include "mkdata/Mkdata.h"

namespace {

bool WriteMenuParam(const std::string& root, std::string& error) {
    const std::string text =
        "<<menu_param>>\n"
        "name,distance,remain_time,scale_magni,sllow_change\n"
        "RaceReadyCamera,200.0,2.5,0.4,0.6\n"
        "name,start_count\n"
        "PixcamShot,3\n"
        "<<end_menu_param>>\n";
    return nsMkdata::WriteDataFile(root, "data/csv/adjust_2d/menu_param.csv", text, error);
}

}  // namespace

MKDATA_WRITER("csv/menu_param", WriteMenuParam);
