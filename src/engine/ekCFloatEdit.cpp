/*
 * Collects tunable floats in a fixed table, with the shorter Regist forms ending in the one that
 * stores the entry.
 */
#include "engine/ekCFloatEdit.h"

namespace ek {

CFloatEdit ExtFloatEdit;

void CFloatEdit::Regist(int column, int row, float* target, float min, float max, float step,
                        const char* label) {
    // A 33rd entry is dropped without notice.
    if (nNum >= kMaxEntry) return;
    Entry[nNum++] = {target, min, max, step, label, column, row};
}

void CFloatEdit::Regist(float* target, float min, float max, float step, const char* label) {
    // The automatic row advances also when the table is full.
    int row = nAutoRow++;
    Regist(0, row, target, min, max, step, label);
}

void CFloatEdit::Regist(int column, int row, float init, float* target, float min, float max, float step,
                        const char* label) {
    *target = init;
    // The initial value has been written by now, so the target gets it even if the table is full.
    Regist(column, row, target, min, max, step, label);
}

void CFloatEdit::Regist(float init, float* target, float min, float max, float step, const char* label) {
    *target = init;
    Regist(target, min, max, step, label);
}

}  // namespace ek
