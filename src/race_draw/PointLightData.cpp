/*
 * Builds a course's point lights from a compiled table and a light model, and answers lookups by
 * lamp id. Build copies colours and a start and end value per group from the table and takes lamp
 * positions from the children of the group's node in the model. An id packs the group number into
 * its upper 16 bits and the lamp number into the lower 16. The getters all check it through Group
 * and fall back to shared zero values, so callers get something readable for a bad id too.
 */
#include "race_draw/PointLightData.h"

#include <algorithm>

#include "draw/DrawNode.h"
#include "draw/DrawObject.h"

namespace {

// A row's place in the table is its group number and so part of every lamp id in it; inserting or
// moving rows changes the ids of those behind. The name must match a node of the light model. Its
// RGB digits are not read: chikaG_R00G00B00 still carries 0.5, 0.35, 0.
const clPointLightData::stGroupRow POINT_NODE_GROUP_CHICAGO[] = {
    {"chikaA_R07G04B00", {0.35f, 0.2f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 108, 113},
    {"chikaC_R07G05B04", {0.35f, 0.25f, 0.2f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 128, 139},
    {"chikaD_R10G05B00", {0.50484f, 0.275359f, 0.102421f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 137, 178},
    {"chikaE_R07G07B07", {0.35f, 0.35f, 0.349687f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 188, 199},
    {"chikaF_R10G07B00", {0.798346f, 0.404638f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 206, 210},
    {"chikaG_R00G00B00", {0.5f, 0.35f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 113, 118},
    {"chikaH_R00G00B00", {0.748859f, 0.347159f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 137, 157},
    {"chikaI_R00G00B00", {0.00144322f, 0.0f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 113, 118},
    {"chikaJ_R00G00B00", {0.750051f, 0.35433f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 137, 178},
    {"chikaK_R00G00B00", {0.750051f, 0.35433f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 137, 179},
    {"chikaL_R00G00B00",
     {0.735817f, 0.742575f, 0.735667f, 1},
     {0.101854f, 0.0962335f, 0.0999984f, 1},
     {0, 0, 0, 1},
     137,
     179},
    {"chikaM_R00G00B00", {0.0f, 0.0f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 209, 210},
};
// The last two numbers of a row need not ascend: C2_R00G00B00 has 208 and 1, and some rows have 0
// and 0. Build copies them as they are, so code that reads them must cope with both.
const clPointLightData::stGroupRow POINT_NODE_GROUP_NEWYORK[] = {
    {"A1_R08G07B04", {0.513144f, 0.45134f, 0.295979f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 190, 206},
    {"C2_R00G00B00", {0.575307f, 0.460153f, 0.265566f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 208, 1},
    {"A3_R08G07B04",
     {0.70381f, 0.351744f, 0.0209271f, 1},
     {0.369379f, 0.374329f, 0.0f, 1},
     {0, 0, 0, 1},
     0,
     0},
    {"Z3_R08G09B06", {0.4f, 0.45f, 0.3f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 0, 0},
    {"A4_R08G07B04", {0.716391f, 0.635438f, 0.491441f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 21, 37},
    {"B5_R04G08B08",
     {0.403039f, 0.39701f, 0.447422f, 1},
     {0.0847421f, 0.0769074f, 0.0768032f, 1},
     {0, 0, 0, 1},
     43,
     53},
    {"C5_R07G07B07",
     {0.719941f, 0.642365f, 0.489071f, 1},
     {0.00324702f, 0.0f, 0.00180395f, 1},
     {0, 0, 0, 1},
     35,
     44},
    {"B6_R04G08B08", {0.403294f, 0.403608f, 0.451183f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 53, 71},
    {"C6_R00G00B00", {0.244774f, 0.223389f, 0.204526f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 52, 58},
    {"D6_R00G00B00", {0.22731f, 0.212466f, 0.185047f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 62, 70},
    {"E6_R00G00B00", {0.228332f, 0.209427f, 0.186074f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 58, 63},
    {"B7_R04G08B8", {0.61824f, 0.51679f, 0.401848f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 70, 83},
    {"A8_R08G07B04", {0.4f, 0.35f, 0.2f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 84, 96},
    {"A9_R08G07B04", {0.4f, 0.35f, 0.2f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 96, 109},
    {"C9_R07G07B07", {0.404635f, 0.35f, 0.196288f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 96, 106},
    {"C10_R07G07B07",
     {0.764584f, 0.736492f, 0.638759f, 1},
     {0.255722f, 0.239638f, 0.204124f, 1},
     {0, 0, 0, 1},
     107,
     122},
    {"D10_R00G00B00",
     {0.764584f, 0.736492f, 0.638759f, 1},
     {0.255722f, 0.239638f, 0.204124f, 1},
     {0, 0, 0, 1},
     107,
     112},
    {"A11_R08G07B04", {0.598193f, 0.48479f, 0.35f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 121, 129},
    {"C11_R07G07B07", {0.35f, 0.35f, 0.35f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 121, 138},
    {"B12_R04G08B08", {0.2f, 0.4f, 0.4f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 137, 147},
    {"C12_R07G07B07", {0.35f, 0.35f, 0.35f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 148, 152},
    {"B13_R04G08B08", {0.2f, 0.4f, 0.4f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 157, 169},
    {"C13_R07G07B07", {0.35f, 0.35f, 0.35f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 157, 169},
    {"D13_R10G08B05", {0.5f, 0.4f, 0.25f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 158, 165},
    {"C14_R07G07B07", {0.35f, 0.35f, 0.35f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 168, 189},
    {"A15_R10G00B00",
     {0.64958f, 0.499892f, 0.00304101f, 1},
     {0.0462346f, 0.0177316f, 0.0f, 1},
     {0, 0, 0, 1},
     3,
     13},
    {"B15_R00G10B00", {0.596681f, 0.446478f, 0.0f, 1}, {0.149461f, 0.0972547f, 0.0f, 1}, {0, 0, 0, 1}, 3, 22},
    {"C15_R00G00B00",
     {0.596681f, 0.299673f, 0.0f, 1},
     {0.149461f, 0.0972547f, 0.0f, 1},
     {0, 0, 0, 1},
     12,
     20},
    {"A16_R10G00B00",
     {0.699827f, 0.540657f, 0.208657f, 1},
     {0.0531442f, 0.0325259f, 0.0229896f, 1},
     {0, 0, 0, 1},
     65,
     76},
    {"B16_R00G10B00",
     {0.648397f, 0.50005f, 0.00113376f, 1},
     {0.0456622f, 0.0237626f, 0.0f, 1},
     {0, 0, 0, 1},
     79,
     85},
    {"C16_R00G00B00",
     {0.703033f, 0.574625f, 0.26371f, 1},
     {0.0517525f, 0.0475254f, 0.0464948f, 1},
     {0, 0, 0, 1},
     75,
     80},
    {"D16_R00G00B00", {0.551743f, 0.360037f, 0.179483f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 91, 94},
    {"E16_R00G00B00", {0.513445f, 0.383649f, 0.146494f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 93, 97},
    {"F16_R00G00B00", {0.678808f, 0.516433f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 84, 86},
    {"G16_R00G00B00", {0.514269f, 0.429315f, 0.132938f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 83, 93},
    {"H16_R00G00B00",
     {0.717313f, 0.546432f, 0.00221641f, 1},
     {0.097835f, 0.068918f, 0.0f, 1},
     {0, 0, 0, 1},
     71,
     74},
    {"I16_R00G00B00", {0.608754f, 0.440605f, 0.132938f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 64, 68},
    {"J16_R00G00B00", {0.678808f, 0.484422f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 66, 70},
    {"K16_R00G00B00", {0.678808f, 0.516433f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 74, 82},
    {"L16_R00G00B00", {0.552207f, 0.445967f, 0.172423f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 85, 91},
    {"A17_R10G00B00",
     {0.649581f, 0.495307f, 0.000618458f, 1},
     {0.0478353f, 0.0178851f, 0.0f, 1},
     {0, 0, 0, 1},
     128,
     156},
    {"B17_R00G10B00", {0.43112f, 0.303186f, 0.0471636f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 131, 136},
    {"A18_R00G10B00",
     {0.623144f, 0.527371f, 0.00355647f, 1},
     {0.0272142f, 0.00773186f, 0.0f, 1},
     {0, 0, 0, 1},
     177,
     203},
    {"B18_R10G00B00",
     {0.654585f, 0.49958f, 0.0f, 1},
     {0.0474169f, 0.0184452f, 0.0f, 1},
     {0, 0, 0, 1},
     181,
     192},
    {"C18_R00G00B10",
     {0.0512371f, 0.274889f, 0.387051f, 1},
     {0.202265f, 0.237729f, 0.220565f, 1},
     {0, 0, 0, 1},
     192,
     209},
    {"A19_R10G10B10", {0.828916f, 0.757625f, 0.661954f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 193, 196},
    {"B19_R10G10B00", {0.252368f, 0.247163f, 0.248815f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 154, 158},
    {"C19_R00G10B00", {0.475926f, 0.334329f, 0.0135051f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 22, 24},
    {"D19_R00G10B00", {0.477885f, 0.393758f, 0.22345f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 23, 26},
    {"A20_R10G10B10",
     {0.650561f, 0.496077f, 0.0f, 1},
     {0.0479808f, 0.0193286f, 0.0f, 1},
     {0, 0, 0, 1},
     29,
     35},
    {"B20_R00G00B00",
     {0.648709f, 0.504327f, 0.0f, 1},
     {0.0521082f, 0.0215979f, 0.0f, 1},
     {0, 0, 0, 1},
     38,
     45},
    {"C20_R00G00B00", {0.203756f, 0.398191f, 0.397833f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 137, 139},
    {"D20_R00G00B00", {0.439577f, 0.408498f, 0.304996f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 195, 197},
    {"E20_R00G00B00", {0.441953f, 0.37922f, 0.155206f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 192, 208},
    {"H20_R00G00B00", {0.566694f, 0.43288f, 0.172629f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 69, 72},
    {"I20_R00G00B00", {0.373342f, 0.24437f, 0.082936f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 132, 138},
    {"K20_R00G00B00", {0.583241f, 0.408394f, 0.0303613f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 130, 136},
    {"M20_R00G00B00", {0.441953f, 0.37922f, 0.155206f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 151, 155},
    {"P20_R00G00B00", {0.582675f, 0.464633f, 0.267216f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 0, 4},
    {"Q20_R00G00B00", {0.580046f, 0.464684f, 0.269897f, 1}, {0.0f, 0.0f, 0.0f, 1}, {0, 0, 0, 1}, 206, 209},
};

// Indexed by course id, with row 0 serving ids outside 1 to 4. The row pointer carries no array
// size, so the counts must follow the tables above: a larger count reads past the end, a smaller
// one hides the last groups.
const clPointLightData::stCourseRow POINT_LIGHT_DATA[5] = {
    {nullptr, nullptr, 0},
    {"data/model/stage/chicago_other/light_RGB.bin", POINT_NODE_GROUP_CHICAGO, 12},
    {nullptr, nullptr, 0},
    {nullptr, nullptr, 0},
    {"data/model/stage/newyork_other/ny_light_RGB.bin", POINT_NODE_GROUP_NEWYORK, 60},
};

// Static, because the getters hand out references and pointers to them that must outlive the call.
// The alpha is 0 here, while the table colours have 1.
const stVector3 s_zeroPos = {0, 0, 0};
const float s_zeroColour[4] = {0, 0, 0, 0};

}  // namespace

// Defined where clDrawObject is a complete type, which deleting the owned model requires.
clPointLightData::clPointLightData() = default;
clPointLightData::~clPointLightData() = default;

// Gives a valid row for any number: course 7 or -1 lands on the empty row 0.
const clPointLightData::stCourseRow& clPointLightData::CourseRow(int course) {
    return POINT_LIGHT_DATA[course >= 1 && course <= 4 ? course : 0];
}

// The result is never null. A course without lights gets an object with no groups, on which each
// lookup ends at the zero values, so callers need no special case.
std::unique_ptr<clPointLightData> clPointLightData::Build(int course) {
    std::unique_ptr<clPointLightData> d(new clPointLightData);
    const stCourseRow& row = CourseRow(course);
    if (!row.model || !row.groups || row.count <= 0) return d;
    d->m_model.reset(new clDrawObject(row.model, false, true, false, COURSE_NONE));
    d->m_groupCount = row.count;
    // Sized before the loop so that group g sits at index g, even if its node turns out to be
    // missing.
    d->m_groups.resize(static_cast<size_t>(row.count));
    for (int g = 0; g < row.count; ++g) {
        const stGroupRow& r = row.groups[g];
        stAreaData& a = d->m_groups[static_cast<size_t>(g)];
        // Colours are copied, four floats each, so a group does not refer back to the table.
        std::copy(r.diffuse, r.diffuse + 4, a.diffuse);
        std::copy(r.ambient, r.ambient + 4, a.ambient);
        std::copy(r.specular, r.specular + 4, a.specular);
        a.start = r.start;
        a.end = r.end;
        const clDrawNode* node = d->m_model->getNamedNode2(r.node);
        // A group without its node keeps its colours and its start and end, but has no lamps.
        // Skipping it instead of removing it leaves the numbers of later groups unchanged.
        if (!node) continue;
        // One lamp per direct child, numbered in child order; deeper descendants are not visited.
        // The order of the children in the model therefore fixes the lower half of the ids.
        for (const clDrawNode* child : node->children) {
            clMatrix44f m;
            child->getModelMatrix(&m);
            // Elements 12 to 14 are the translation of the child's model matrix; its rotation and
            // scale are not kept.
            a.positions.push_back({m[12], m[13], m[14]});
        }
    }
    return d;
}

// Splits and checks an id. 0x00020005 means group 2, lamp 5, and is valid only if there are at
// least three groups and the third has six lamps or more. Negative ids, such as -1, are refused
// before the group number is used as an index.
const clPointLightData::stAreaData* clPointLightData::Group(int id) const {
    const int g = id >> 16, lamp = id & 0xffff;
    if (id < 0 || g >= static_cast<int>(m_groups.size())) return nullptr;
    const stAreaData& a = m_groups[static_cast<size_t>(g)];
    // The lamp is checked even for colour lookups, so a group without lamps yields no colour
    // either.
    return lamp < static_cast<int>(a.positions.size()) ? &a : nullptr;
}

// The index needs no second check, since Group returns a group only when this lamp exists in it.
// The reference points into the group's own vector and is valid only as long as this object lives.
const stVector3& clPointLightData::GetPos(int id) const {
    const stAreaData* a = Group(id);
    return a ? a->positions[static_cast<size_t>(id & 0xffff)] : s_zeroPos;
}
// Colours belong to the group, not the lamp: ids 0x00020000 and 0x00020005 return the same pointer
// if both lamps exist. It leads to four floats, and must not be kept beyond the life of this
// object.
const float* clPointLightData::GetDiffuse(int id) const {
    const stAreaData* a = Group(id);
    return a ? a->diffuse : s_zeroColour;
}
// Zero from here can mean a bad id or a group without ambient light; only the fourth value tells
// them apart, 1 in the table rows and 0 in the fallback.
const float* clPointLightData::GetAmbient(int id) const {
    const stAreaData* a = Group(id);
    return a ? a->ambient : s_zeroColour;
}
const float* clPointLightData::GetSpecular(int id) const {
    const stAreaData* a = Group(id);
    return a ? a->specular : s_zeroColour;
}
