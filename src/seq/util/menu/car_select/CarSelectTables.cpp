/*
 * Holds picture ids in which entry n of each table belongs to slot n, so a change of slot order
 * has to be made in all six tables alike.
 */
#include "seq/util/menu/car_select/CarSelectTables.h"

namespace nsCarSelect {

const int icon_l_after[8] = {1153, 1668, 1299, 1808, 1154, 1044, 1300, 2210};
const int icon_s_after[8] = {1155, 1669, 1302, 1811, 1156, 1048, 1303, 2212};
const int icon_tune_l_car[8] = {1807, 2209, 1833, 2223, 1809, 1780, 1834, 2324};
const int icon_tune_s_car[8] = {1810, 2211, 1836, 2224, 1812, 1784, 1837, 2325};
const int list_logo_id[8] = {918, 1396, 1050, 1670, 919, 843, 1051, 2003};
const int img_dot_id[8] = {80, 81, 82, 83, 84, 85, 86, 87};

}  // namespace nsCarSelect
