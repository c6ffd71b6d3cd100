// The engine's debug printers. They keep their texts and arguments (checked
// against their formats) and show nothing: the text reaches pMesSink, which
// developer tools and tests set, and is not even formatted while it is null.
// Error reports are counted and the first few formatted into a buffer.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "engine/geo/geoGeometry.h"

#define EK_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

namespace ek {

enum EDbgGrpColor { EDbgGrpColor_White = 0, EDbgGrpColor_Red, EDbgGrpColor_Green, EDbgGrpColor_Blue };

extern int nErrCnt;
extern int nErrMaxCnt;
extern char s_ekdebugStrBuf[256];

// The one place the printers' text can go: null in the delivered build, where
// nothing is formatted; developer tools and tests set it to see the text.
// MesPrint hands column and row -127.
using MesSinkFunc = void (*)(int column, int row, const char* text);
extern MesSinkFunc pMesSink;
void MesSinkV(int column, int row, const char* format, va_list ap);

inline void MesPrint(const char*, ...) EK_PRINTF(1, 2);
inline void MesPrint(const char* format, ...) {
    if (!pMesSink) return;
    va_list ap;
    va_start(ap, format);
    MesSinkV(-127, -127, format, ap);
    va_end(ap);
}
inline void MesOutput(int, int, const char*, ...) EK_PRINTF(3, 4);
inline void MesOutput(int column, int row, const char* format, ...) {
    if (!pMesSink) return;
    va_list ap;
    va_start(ap, format);
    MesSinkV(column, row, format, ap);
    va_end(ap);
}
inline void MesFont(int, int, const char*, ...) EK_PRINTF(3, 4);
inline void MesFont(int column, int row, const char* format, ...) {
    if (!pMesSink) return;
    va_list ap;
    va_start(ap, format);
    MesSinkV(column, row, format, ap);
    va_end(ap);
}

inline void MesPrintGeo(const geo::CVector2&) {}
inline void MesPrintGeo(const geo::CVector3&) {}
inline void MesPrintGeo(const geo::CMatrix&) {}
inline void MesPrintGeo(const RwV2d&) {}
inline void MesPrintGeo(const RwV3d&) {}
inline void MesPrintGeo(const RwMatrix&) {}
inline void MesFontGeo(int, int, const geo::CVector2&) {}
inline void MesFontGeo(int, int, const geo::CVector3&) {}
inline void MesFontGeo(int, int, const geo::CMatrix&) {}
inline void MesFontGeo(int, int, const RwV2d&) {}
inline void MesFontGeo(int, int, const RwV3d&) {}
inline void MesFontGeo(int, int, const RwMatrix&) {}

inline void PutLine(const geo::CVector3&, const geo::CVector3&, EDbgGrpColor) {}
inline void PutVerticalLine(const geo::CVector3&, float, EDbgGrpColor) {}
inline void PutLine2D(const geo::CVector2&, const geo::CVector2&, EDbgGrpColor) {}

// Counts the report; formats it into s_ekdebugStrBuf while fewer than
// nErrMaxCnt came before. Returns the formatted length, or the new count.
int ErrPrint(const char* format, ...) EK_PRINTF(1, 2);
void ErrPrintGeo(const geo::CVector2&);
void ErrPrintGeo(const geo::CVector3&);
void ErrPrintGeo(const geo::CMatrix&);
void ErrPrintGeo(const RwV2d&);
void ErrPrintGeo(const RwV3d&);
void ErrPrintGeo(const RwMatrix&);
void ErrResetCnt();
void ErrConfigMaxCnt(int n);

// Sum of the bytes as signed 8-bit values; 0 for a length of 0 or less.
int GetCheckSum(const void* data, int length);
// 1 for a NaN, else 0.
int CheckInvalidFloat(float v);

// fwrite/fread that add every byte (unsigned) to a running 32-bit sum.
size_t Sum_fwrite(const void* buf, unsigned int size, unsigned int count, FILE* fp, unsigned int* sum);
size_t Sum_fread(void* buf, unsigned int size, unsigned int count, FILE* fp, unsigned int* sum);

}  // namespace ek
