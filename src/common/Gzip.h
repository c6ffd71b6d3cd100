// Whole-stream gzip compression in memory, for recorded runs stored on disk and
// sent between cabinets. The output is one gzip member with modification time
// 0 and OS 255, so the same input always gives the same bytes.
#pragma once

#include <iosfwd>

// Compresses `in` from its position to its end into `out`; false only when
// `out` could not take the result.
bool Gzip(std::istream& in, std::ostream& out);
// Decompresses `in` into `out`. Damaged, truncated or non-gzip input gives
// false and writes nothing to `out`.
bool Ungzip(std::istream& in, std::ostream& out);
