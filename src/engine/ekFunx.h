// Shaping functions, piecewise-linear tables and the noise curve that tune the
// cars' behaviour. Intervals are passed end first: t = (x - start)/(end - start).
// Trigonometry goes through the 16-bit angle, so results carry its steps.
#pragma once

namespace ek {

float LimiterSmoothReguler(float x, float k);
float LimiterSmooth(float x, float k, float limit);
float SoleSmooth(float x, float p, float end, float start);
float SoleSmoothSym(float x, float p, float end, float start);
float Smooth(float x, float p, float q, float end, float start);
float Parabolic(float x, float end, float start);
float ParabolicCut(float x, float end, float start);
float Quadlic(float x, float k, float end, float start);
float QuadlicCut(float x, float k, float end, float start);
float Sqrtlike(float x, float k);
float AreaSin(float x, float end, float start);
float AreaCos(float x, float end, float start);
float AreaRevSin(float x, float end, float start);
float Wedge(float x, float end, float start);
float UnivWedge(float x, float x0, float x1, float y0, float y1);
float ImpulseLike(float x, float a, float b, float c, float d);
float AreaTri(float x, float end, float start);
float AreaHalfTri(float x, float end, float start);
float AreaSplitTri(float x, float a, float b, float c, float d);
float AreaSplitHalfTri(float x, float a, float b, float c, float d);
float Trapezoid(float x, float a, float b, float c, float d);
float SqrtSin(float x);
float SawWave(float x);
float RevSawWave(float x);

// sin/cos of radians quantised to the 16-bit angle.
float AngSin(float rad);
float AngCos(float rad);

// One period of the noise curve: 1024 samples and sample 0 repeated.
const float* InvFreqTbl();
float GetInvFreq(float x);
// Maps the table's own minimum and maximum to -1 and +1.
float GetInvFreqNormal(float x);

// Evenly spaced samples over [0, 1]: n segments, n + 1 samples (not owned).
struct STableData {
    int nNum;
    const float* pData;
};

class CTable {
public:
    // Linear between samples; the end segments are continued beyond [0, 1].
    static float Get(const STableData& t, float x);
    // The same, held at the end samples outside [0, 1].
    static float GetCut(const STableData& t, float x);
};

}  // namespace ek
