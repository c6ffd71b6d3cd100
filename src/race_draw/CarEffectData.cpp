/*
 * Turns a car's CSV table into a lamp model path and eight tail-light placements. The constructors
 * pick the table, Read chooses the block names from the fitted part, and the two loaders overwrite
 * defaults cell by cell, so a missing file, block, column or cell leaves the default standing. The
 * getters then serve the result from the pimpl.
 */
#include "race_draw/CarEffectData.h"

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "race_draw/CarCsvSection.h"

namespace {

const char* const TAIL_NODE_NAME[clCarLight::TAIL_NODE_NUM] = {"TR_L1", "TR_L2", "TR_L3", "TR_L4",
                                                             "TR_R1", "TR_R2", "TR_R3", "TR_R4"};
// Same order as the values array in LoadCSVTailLight, which pairs the two by index.
const char* const TAIL_COLUMN[7] = {"RotX", "RotY", "ScaleX", "ScaleY", "TransX", "TransY", "TransZ"};

}  // namespace

struct clCarEffectData::stPimpl {
    explicit stPimpl(const clCarConstructParam& p) : param(p) {}

    void Read(const clCSVObject& table) {
        const char* variant = param.m_parts[2] == 2 ? "Aero" : "Normal";
        LoadCSVLight(table, variant);
        LoadCSVTailLight(table, variant);
    }

    void LoadCSVLight(const clCSVObject& table, const char* variant) {
        const clCarCsvSection s(table, "<<light>>", "<<end-light>>");
        const std::string& cell = s.cell(s.row(variant), s.column("Path"));
        // An unset path stays empty, and clCarLight then builds no lamp model.
        if (clCarCsvSection::isSet(cell)) lightModelPath = cell;
    }

    // Every line from the start marker up to the end marker; none when the
    // end marker is missing, wherever the start marker stands.
    void LoadCSVTailLight(const clCSVObject& table, const char* variant) {
        const std::string start = std::string("<<tail-light-") + variant + ">>";
        const std::string end = std::string("<<end-tail-light-") + variant + ">>";
        // Going by their use here, getColumnNo yields a line and getRowNo a column: first and last
        // bound y below, and nameColumn is passed as the column.
        const int first = table.getColumnNo(start, 0, 0, 0, 0);
        if (first < 0) return;
        const int last = table.getColumnNo(end, 0, static_cast<unsigned>(first), 0, 0);
        if (last < 0) return;
        // Counts both marker lines: a start at 10 and an end at 20 give 11 lines to search for the
        // headings.
        const unsigned lines = static_cast<unsigned>(last - first + 1);
        const int nameColumn = table.getRowNo("Name", 0, static_cast<unsigned>(first), 0, lines);
        if (nameColumn < 0) return;
        int column[7];
        for (int k = 0; k < 7; ++k) column[k] = table.getRowNo(TAIL_COLUMN[k], 0, static_cast<unsigned>(first), 0, lines);
        for (int y = first; y < last; ++y) {
            const std::string& name = table.getCellOrEmpty(nameColumn, y);
            for (int n = 0; n < clCarLight::TAIL_NODE_NUM; ++n) {
                if (name != TAIL_NODE_NAME[n]) continue;
                float* values[7] = {&tail[n].RotX,   &tail[n].RotY,   &tail[n].ScaleX, &tail[n].ScaleY,
                                    &tail[n].TransX, &tail[n].TransY, &tail[n].TransZ};
                for (int k = 0; k < 7; ++k) {
                    // An empty cell must not be read as a number, since the scales default to 1.
                    // When a name occurs twice, the filled cells of the later line win.
                    if (column[k] < 0 || table.getCellOrEmpty(column[k], y).empty()) continue;
                    *values[k] = table.getCellFloat(static_cast<unsigned>(column[k]), static_cast<unsigned>(y));
                }
            }
        }
    }

    clCarConstructParam param;
    std::string lightModelPath;
    stTailLightParam tail[clCarLight::TAIL_NODE_NUM];
    stTailLightParam neutral;
};

clCarEffectData::clCarEffectData(const clCarConstructParam& param) : m_pimpl(new stPimpl(param)) {
    int car = static_cast<int>(param.m_car);
    // Car numbers start at 1: 1 gives index 0, 8 and above give 7, and 0 or below gives -1, which
    // leaves the defaults.
    car = (car < 0 ? 0 : car > 8 ? 8 : car) - 1;
    if (car < 0 || !clCSVObjectManager::hasInstance()) return;
    const clCSVObject* table = clCSVObjectManager::getInstance()->LoadObject(CSV_FILES[car]);
    if (table && table->isOpen()) m_pimpl->Read(*table);
}

clCarEffectData::clCarEffectData(const clCarConstructParam& param, const clCSVObject& table)
    : m_pimpl(new stPimpl(param)) {
    if (table.isOpen()) m_pimpl->Read(table);
}

// Defaulted here because unique_ptr needs the complete stPimpl to delete it.
clCarEffectData::~clCarEffectData() = default;

const clCarConstructParam& clCarEffectData::GetCarParam() const { return m_pimpl->param; }
const std::string& clCarEffectData::GetLightModelPath() const { return m_pimpl->lightModelPath; }

const clCarEffectData::stTailLightParam& clCarEffectData::GetTailLightParam(clCarLight::emTailNodeId node) const {
    return node >= 0 && node < clCarLight::TAIL_NODE_NUM ? m_pimpl->tail[node] : m_pimpl->neutral;
}
