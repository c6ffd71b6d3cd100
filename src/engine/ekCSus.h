// The suspension of every car body: a progressive spring with end stops and
// a damper of two force tables (compression, extension). Millimetres, mm/s.
#pragma once

#include <cstdint>

namespace ek {

struct SSpringData {
    float fK1, fK2;  // linear and quadratic coefficients
    float fLength;   // free length
    float fMin;      // bump stop
    float fMax;      // full extension
};

struct SDumperData {
    float fForce[65];  // sample i at speed i fRange / nNum
    int32_t nNum;
    float fRange;
};

struct SSusData {
    SSpringData Spring;
    SDumperData Comp;
    SDumperData Ext;
};

extern const SSusData normalSus;
extern const SSusData hardSus;
extern const SSusData heavySus;
extern const SSusData* const SusPtAry[3];

class CSpring {
public:
    const SSpringData* pData = nullptr;
    uint8_t bBottom = 0, bBottomPrev = 0, bOver = 0, bOverPrev = 0;

    static float Formula(const SSpringData& d, float x);
    float GetForce(float stroke);
};

class CDumper {
public:
    const SDumperData* pComp = nullptr;
    const SDumperData* pExt = nullptr;

    static float GetTableForce(const SDumperData& t, float speed);
    float GetForce(float speed) const;
};

class CSus {
public:
    const SDumperData* pComp = nullptr;
    const SDumperData* pExt = nullptr;
    const SSpringData* pSpring = nullptr;
    uint8_t bBottom = 0, bBottomPrev = 0, bOver = 0, bOverPrev = 0;

    void Init(const SSusData& d) { Init(d.Comp, d.Ext, d.Spring); }
    void Init(const SDumperData& comp, const SDumperData& ext, const SSpringData& spring);
    // Supporting force, not below 0; 0 with the wheel hanging free.
    float GetForce(float stroke, float speed);
};

}  // namespace ek
