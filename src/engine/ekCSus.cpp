/*
 * Works out the force a suspension gives for a stroke and a stroke speed. MakeDumper fills the
 * force tables of the ready-made settings; CSus adds the progressive spring to the damper table
 * that fits the direction of movement. Strokes grow as the wheel extends, so a negative speed is
 * compression.
 */
#include "engine/ekCSus.h"

#include <cmath>
#include <initializer_list>

namespace ek {

namespace {

// 33 samples over 0..3000 mm/s: the listed head, the last two, and a straight
// run between them (the curves rise by an even step there).
SDumperData MakeDumper(std::initializer_list<float> head, float last1, float last0) {
    SDumperData d{};
    d.nNum = 32;
    d.fRange = 3000;
    int n = 0;
    for (float v : head) d.fForce[n++] = v;
    // head must hold 1 to 31 values. For the normal compression table, sample 6 becomes 423.6 +
    // 969.5 / 26, about 460.9.
    const int from = n - 1, to = 31;
    for (int i = n; i < to; ++i)
        d.fForce[i] = d.fForce[from] + (last1 - d.fForce[from]) * (i - from) / float(to - from);
    d.fForce[31] = last1;
    d.fForce[32] = last0;
    return d;
}

SSusData MakeSus(SSpringData s, SDumperData c, SDumperData e) { return {s, c, e}; }

}  // namespace

const SSusData normalSus =
    MakeSus({0, 0.080006f, 247.478f, -105, 65},
            MakeDumper({0, 200.9f, 289.3f, 342.5f, 384.8f, 423.6f}, 1393.1f, 1430.4f),
            MakeDumper({0, 688.4f, 938.8f, 1130.0f, 1291.6f, 1434.8f}, 3630.2f, 3694.6f));
// All three springs give about 4900 at stroke 0 (here 0.16 x 175 x 175); heavySus differs from
// this one just in its nearer bump stop.
const SSusData hardSus =
    MakeSus({0, 0.16f, 175, -90, 120}, MakeDumper({0, 270.1f, 389.0f, 460.5f, 517.4f}, 1873.1f, 1923.2f),
            MakeDumper({0, 897.1f, 1223.4f, 1472.5f, 1683.1f}, 4730.6f, 4814.5f));
const SSusData heavySus =
    MakeSus({0, 0.16f, 175, -70, 120}, MakeDumper({0, 270.1f, 389.0f, 460.5f, 517.4f}, 1873.1f, 1923.2f),
            MakeDumper({0, 897.1f, 1223.4f, 1472.5f, 1683.1f}, 4730.6f, 4814.5f));
const SSusData* const SusPtAry[3] = {&normalSus, &hardSus, &heavySus};

float CSpring::Formula(const SSpringData& d, float x) {
    if (x < d.fMin) x = d.fMin;
    // Callers must rule out strokes past fMax first, because a negative l would square to a rising
    // force.
    float l = d.fLength - x;
    return l * (d.fK2 * l + d.fK1);
}

float CSpring::GetForce(float x) {
    bBottomPrev = bBottom;
    bOverPrev = bOver;
    bBottom = bOver = 0;
    if (x > pData->fMax) {
        bOver = 1;
        return 0;
    }
    if (x < pData->fMin) bBottom = 1;
    return Formula(*pData, x);
}

float CDumper::GetTableForce(const SDumperData& t, float v) {
    if (v < 0) return 0;
    const float step = t.fRange / t.nNum;
    int i = static_cast<int>(v / step);
    // Past the last sample the force stays flat, which also keeps i + 1 within the table.
    if (i >= t.nNum) return t.fForce[t.nNum];
    float u = (v - i * step) / step;
    return t.fForce[i] + (t.fForce[i + 1] - t.fForce[i]) * u;
}

float CDumper::GetForce(float v) const {
    if (v < 0) return GetTableForce(*pComp, -v);
    return -GetTableForce(*pExt, v);
}

// Keeps pointers, so the tables must outlive the object.
void CSus::Init(const SDumperData& comp, const SDumperData& ext, const SSpringData& spring) {
    pComp = &comp;
    pExt = &ext;
    pSpring = &spring;
    bBottom = bBottomPrev = bOver = bOverPrev = 0;
}

float CSus::GetForce(float x, float v) {
    if (x > pSpring->fMax) return 0;
    bBottomPrev = bBottom;
    bOverPrev = bOver;
    bBottom = bOver = 0;
    if (x < pSpring->fMin) {
        bBottom = 1;
        x = pSpring->fMin;
    }
    CDumper d{pComp, pExt};
    float f = CSpring::Formula(*pSpring, x) + d.GetForce(v);
    // Fast extension can make the damper outpull the spring: on normalSus, stroke 60 at 3000 mm/s
    // gives 2812 - 3694.6, which becomes 0.
    return f < 0 ? 0 : f;
}

}  // namespace ek
