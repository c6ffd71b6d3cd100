#include "seq/util/menu/dress_up/GetPartsData.h"

// The wheel pictures do not follow the id order; the table is the authority.
const stGetPartsData GetPartsData[GET_PARTS_DATA_NUM] = {
    {"vinal", 6, GET_PARTS_VINYL, 1314},   {"bonnet", 2, GET_PARTS_BONNET, 1419},
    {"vinal", 12, GET_PARTS_VINYL, 1320},  {"wing", 2, GET_PARTS_WING, 1176},
    {"wheel", 4, GET_PARTS_WHEEL, 1330},   {"vinal", 3, GET_PARTS_VINYL, 1311},
    {"vinal", 7, GET_PARTS_VINYL, 1315},   {"fin", 2, GET_PARTS_FIN, 855},
    {"wheel", 10, GET_PARTS_WHEEL, 1333},  {"vinal", 8, GET_PARTS_VINYL, 1316},
    {"aero", 2, GET_PARTS_AERO, 854},      {"vinal", 17, GET_PARTS_VINYL, 1325},
    {"wheel", 6, GET_PARTS_WHEEL, 1332},   {"vinal", 11, GET_PARTS_VINYL, 1319},
    {"bonnet", 3, GET_PARTS_BONNET, 1420}, {"vinal", 2, GET_PARTS_VINYL, 1310},
    {"wheel", 8, GET_PARTS_WHEEL, 1328},   {"vinal", 13, GET_PARTS_VINYL, 1321},
    {"wing", 3, GET_PARTS_WING, 1177},     {"wheel", 3, GET_PARTS_WHEEL, 1326},
    {"vinal", 9, GET_PARTS_VINYL, 1317},   {"wheel", 12, GET_PARTS_WHEEL, 1336},
    {"vinal", 14, GET_PARTS_VINYL, 1322},  {"bonnet", 4, GET_PARTS_BONNET, 1421},
    {"wheel", 5, GET_PARTS_WHEEL, 1331},   {"vinal", 5, GET_PARTS_VINYL, 1313},
    {"wheel", 13, GET_PARTS_WHEEL, 1337},  {"vinal", 16, GET_PARTS_VINYL, 1324},
    {"wheel", 9, GET_PARTS_WHEEL, 1329},   {"vinal", 4, GET_PARTS_VINYL, 1312},
    {"wheel", 2, GET_PARTS_WHEEL, 1327},   {"vinal", 15, GET_PARTS_VINYL, 1323},
    {"wheel", 11, GET_PARTS_WHEEL, 1334},  {"bonnet", 5, GET_PARTS_BONNET, 1422},
    {"wheel", 7, GET_PARTS_WHEEL, 1335},   {"vinal", 10, GET_PARTS_VINYL, 1318},
};
