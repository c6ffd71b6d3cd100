/*
 * Moves a material's texture coordinates or shader phase over time. The constructor turns the
 * record's flags into motion state, update() advances that state by the frame factor, and setup()
 * passes it on: the offsets as a pushed texture matrix, the phase as a shader uniform. A setup()
 * that pushed needs its cancel() before the next setup(), or the texture matrix stack keeps
 * growing. clear() rewinds the motion but keeps speeds and flags.
 */
#include "draw/DrawMaterialEx.h"

#include "draw/DrawShader.h"
#include "draw/ModelFormat.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "common/FrameRate.h"

clDrawMaterialEx::clDrawMaterialEx(const char* directory, const MDLRoot* root, const MDLMaterial* record,
                                   bool materialFlagA, bool materialFlagB, enCourseId course)
    : clDrawMaterial(directory, root, record, materialFlagA, materialFlagB, course) {
    if (record && *record) {
        const uint32_t rf = record->flags();
        const MDLMaterialAnim a = record->animRecord();
        if (rf & MDLMaterial::FLAG_UV_SCROLL) {
            stepU = a.stepU();
            stepV = a.stepV();
            flags |= FLAG_UV_SCROLL | FLAG_TEXTURE_MATRIX;
        }
        if (rf & MDLMaterial::FLAG_CELL_ANIME) {
            cell = 0;
            cellCount = a.cellCount();
            cellTimer = 1.0f;
            cellSpeed = a.cellSpeed();
            stepU = a.stepU();
            stepV = a.stepV();
            flags |= FLAG_CELL | FLAG_TEXTURE_MATRIX;
        }
        if (rf & MDLMaterial::FLAG_COLOR_UV_SCROLL) {
            phaseStep = a.stepU();
            phase = 0;
            flags |= FLAG_PHASE;
        }
    }
    flags |= FLAG_ANIMATED;
}

clDrawMaterialEx::~clDrawMaterialEx() = default;

void clDrawMaterialEx::update() {
    const clFrameRate* app = clFrameRate::getInstance();
    const float f = app ? app->getFramePer() : 1.0f;
    float& u = textureMatrix[12];
    float& v = textureMatrix[13];
    if (flags & FLAG_UV_SCROLL) {
        float nu = u + stepU * f, nv = v + stepV * f;
        // One correction by 1 suffices while a step stays below a whole texture: 0.95 + 0.1 gives
        // 1.05, which becomes 0.05.
        if (nu > 1.0f) nu -= 1.0f;
        if (nv > 1.0f) nv -= 1.0f;
        if (nu < 0.0f) nu += 1.0f;
        if (nv < 0.0f) nv += 1.0f;
        u = nu;
        v = nv;
    }
    if (flags & FLAG_CELL) {
        cellTimer -= cellSpeed * f;
        if (cellTimer <= 0.0f) {
            // Adding 1 instead of setting 1 keeps the overshoot, so the average speed holds. At
            // cellSpeed 0.25 and f = 1 the cell changes every fourth update.
            cellTimer += 1.0f;
            if (cell + 1 < cellCount) {
                ++cell;
                // With stepU 0.25 the offset runs 0, 0.25, 0.5, 0.75, then returns to 0 on another
                // row. A stepU of 0 means one column, so each new cell changes the row.
                if (u + stepU >= 1.0f || stepU == 0.0f) {
                    u = 0.0f;
                    v -= stepV;  // next row
                } else {
                    u += stepU;
                }
            } else {
                cell = 0;
                u = v = 0.0f;
            }
        }
    }
    if (flags & FLAG_PHASE) {
        phase += phaseStep * f;
        if (phase > 1.0f) phase -= 1.0f;
        if (phase < 0.0f) phase += 1.0f;
    }
}

clDrawShader* clDrawMaterialEx::setup(float alpha, int featureBits, bool hasColors) {
    clDrawShader* shader = clDrawMaterial::setup(alpha, featureBits, hasColors);
    // Sent on every setup, even when the base class applied nothing new, because the phase moves
    // between frames.
    if ((flags & FLAG_PHASE) && shader && (shader->mask & 0x200))
        glUniform2f(shader->location[clDrawShader::COL_COORD], 0.0f, phase);
    if (flags & FLAG_TEXTURE_MATRIX) {
        if (clMatrixStack* ms = clMatrixStack::getInstance()) {
            ms->PushMatrix(MATRIX_TEXTURE0);
            ms->MultMatrix(MATRIX_TEXTURE0, textureMatrix);
            ms->SetType(MATRIX_MODEL);
            flags |= FLAG_TEXTURE_MATRIX_PUSHED;
        }
    }
    return shader;
}

void clDrawMaterialEx::cancel(bool popState) {
    clDrawMaterial::cancel(popState);
    // Popped whatever popState says, since setup() pushes each time; clearing the flag keeps a
    // second cancel() from popping again.
    if (flags & FLAG_TEXTURE_MATRIX_PUSHED) {
        if (clMatrixStack* ms = clMatrixStack::getInstance()) {
            ms->PopMatrix(MATRIX_TEXTURE0);
            ms->SetType(MATRIX_MODEL);
        }
        flags &= ~FLAG_TEXTURE_MATRIX_PUSHED;
    }
}

void clDrawMaterialEx::clear() {
    textureMatrix[12] = 0.0f;
    textureMatrix[13] = 0.0f;
    cellTimer = 1.0f;
    cell = 0;
    phase = 0.0f;
}
