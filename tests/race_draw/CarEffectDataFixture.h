// Car effect data from a table text instead of the data tree.
#pragma once

#include <memory>
#include <string>

#include "common/CSVObject.h"
#include "race_draw/CarEffectData.h"

namespace nsTest {

// An empty text is a missing file: the defaults.
inline std::unique_ptr<clCarEffectData> EffectData(const std::string& csv = "",
                                                   const clCarConstructParam& param = clCarConstructParam()) {
    clCSVObject table;
    if (!csv.empty()) table.loadString(csv);
    return std::make_unique<clCarEffectData>(param, table);
}

// A normal-body tail-light section setting one value of one node.
inline std::string TailLightCsv(const std::string& node, const std::string& column, const std::string& value) {
    return "<<tail-light-Normal>>\nName," + column + "\n" + node + "," + value + "\n<<end-tail-light-Normal>>\n";
}

}  // namespace nsTest
