/*
 * Formats debug text for the sink, counts error reports and sums bytes. The error count and the
 * text buffer are plain globals shared by all callers, without locking.
 */
#include "engine/ekDebug.h"

#include <cmath>
#include <cstdarg>

namespace ek {

int nErrCnt = 0;
int nErrMaxCnt = 20;
char s_ekdebugStrBuf[256];
MesSinkFunc pMesSink = nullptr;

void MesSinkV(int column, int row, const char* format, va_list ap) {
    char line[512];
    // Text beyond 511 characters is cut. The buffer lives on the stack, so a sink that keeps the
    // text has to copy it.
    vsnprintf(line, sizeof line, format, ap);
    if (pMesSink) pMesSink(column, row, line);
}

int ErrPrint(const char* format, ...) {
    int before = nErrCnt++;
    if (before >= nErrMaxCnt) return nErrCnt;
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(s_ekdebugStrBuf, sizeof s_ekdebugStrBuf, format, ap);
    va_end(ap);
    // vsnprintf returns the length the full text would have had, so it is cut to the 255
    // characters that fit.
    if (n > 255) n = 255;
    return n;
}

void ErrPrintGeo(const geo::CVector2&) { ++nErrCnt; }
void ErrPrintGeo(const geo::CVector3&) { ++nErrCnt; }
void ErrPrintGeo(const geo::CMatrix&) { ++nErrCnt; }
void ErrPrintGeo(const RwV2d&) { ++nErrCnt; }
void ErrPrintGeo(const RwV3d&) { ++nErrCnt; }
void ErrPrintGeo(const RwMatrix&) { ++nErrCnt; }
void ErrResetCnt() { nErrCnt = 0; }
void ErrConfigMaxCnt(int n) { nErrMaxCnt = n; }

int GetCheckSum(const void* data, int length) {
    const signed char* p = static_cast<const signed char*>(data);
    int sum = 0;
    // A byte of 0xFF counts as -1 here, but as 255 in the two file sums below.
    for (int i = 0; i < length; ++i) sum += p[i];
    return sum;
}

int CheckInvalidFloat(float v) { return std::isnan(v) ? 1 : 0; }

size_t Sum_fwrite(const void* buf, unsigned int size, unsigned int count, FILE* fp, unsigned int* sum) {
    const unsigned char* p = static_cast<const unsigned char*>(buf);
    size_t n = static_cast<size_t>(size) * count;
    // Adds to the caller's sum without resetting it, so one sum can run over several calls and
    // must be initialised first.
    for (size_t i = 0; i < n; ++i) *sum += p[i];
    return fwrite(buf, size, count, fp);
}

size_t Sum_fread(void* buf, unsigned int size, unsigned int count, FILE* fp, unsigned int* sum) {
    size_t r = fread(buf, size, count, fp);
    const unsigned char* p = static_cast<const unsigned char*>(buf);
    size_t n = static_cast<size_t>(size) * count;
    for (size_t i = 0; i < n; ++i) *sum += p[i];
    return r;
}

}  // namespace ek
