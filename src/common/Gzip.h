// Whole-stream gzip compression in memory, for recorded runs stored on disk and
// sent between cabinets. The output is one gzip member with modification time
// 0 and OS 255, so the same input always gives the same bytes.
#pragma once

#include <cstddef>
#include <iosfwd>

// Compresses `in` from its position to its end into `out`; false only when
// `out` could not take the result.
bool Gzip(std::istream& in, std::ostream& out);
// Decompresses `in` into `out`. Damaged, truncated or non-gzip input gives
// false and writes nothing to `out`.
bool Ungzip(std::istream& in, std::ostream& out);
// The same with a bound on the result: a stream that inflates to more than
// `limit` bytes is given up once it passes the bound, and counts as damaged
// (false, nothing written). For input from outside, where a small stream may
// claim a huge result.
bool Ungzip(std::istream& in, std::ostream& out, std::size_t limit);
