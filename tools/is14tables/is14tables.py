#!/usr/bin/env python3
"""Turns the IS14 coding-table text into the decoder's C++ arrays.
Usage: is14tables.py TABLES.txt OUT.cpp
The decoder runs on the mixing thread and never reads the text itself."""
import re
import sys


def parse(path):
    sections, cur = {}, None
    for raw in open(path):
        line = raw.rstrip('\n')
        if line.startswith('#') or not line.strip():
            continue
        m = re.match(r'^\[(.+)\]$', line)
        if m:
            cur = m.group(1)
            sections[cur] = []
        elif cur is None:
            raise SystemExit('%s: data before the first section' % path)
        else:
            sections[cur].append(line.split())
    return sections


def code(bits):
    return '0x%xu, %d' % (int(bits, 2), len(bits))


def floats(row):
    return ', '.join('%sf' % x if '.' in x or 'e' in x else '%s.0f' % x for x in row)


def main():
    src, out = sys.argv[1], sys.argv[2]
    sec = parse(src)
    num = lambda k: sec[k][0]
    maxbin = [int(x) for x in num('max_bin')]
    dim = [int(x) for x in num('vector_dimension')]
    o = ['// Generated from %s by tools/is14tables/is14tables.py; do not edit.' % src.split('/')[-1],
         '#include "sound/core/Is14Tables.h"', '', 'namespace nsIs14Tables {', '']
    o.append('const stDiffCode kRegionPowerDiff[27][24] = {')
    for r in range(1, 28):
        rows = sec['region_power_diff %d' % r]
        o.append('    {' + ', '.join('{%s, %s}' % (code(w), v) for v, w in rows) + '},')
    o.append('};')
    for c in range(7):
        rows = sec['category_codes %d' % c]
        o.append('const stVectorCode kCategoryCodes%d[%d] = {' % (c, len(rows)))
        for ix, w, lv in rows:
            levels = [int(x) for x in lv.split(',')]
            assert len(levels) == dim[c] and max(levels) <= maxbin[c]
            o.append('    {%s, %s, {%s}},' % (code(w), ix, ', '.join(map(str, levels))))
        o.append('};')
    o.append('const stVectorCode* const kCategoryCodes[7] = {%s};' %
             ', '.join('kCategoryCodes%d' % c for c in range(7)))
    o.append('const int kCategoryCodeCount[7] = {%s};' %
             ', '.join(str(len(sec['category_codes %d' % c])) for c in range(7)))
    for name, key in (('kVectorDimension', 'vector_dimension'), ('kNumberOfVectors', 'number_of_vectors'),
                      ('kMaxBin', 'max_bin'), ('kExpectedBits', 'expected_bits'),
                      ('kNoiseCategoryQ15', 'noise_category_q15'), ('kAnnexCFrame', 'annex_c_frame'),
                      ('kAnnexCRates', 'annex_c_rates'), ('kAnnexCBitsPerFrame', 'annex_c_bits_per_frame')):
        o.append('const int %s[%d] = {%s};' % (name, len(num(key)), ', '.join(num(key))))
    for c in range(7):
        o.append('const float kReconstructionLevels%d[%d] = {%s};' %
                 (c, maxbin[c] + 1, floats(num('reconstruction_levels %d' % c))))
    o.append('const float* const kReconstructionLevels[7] = {%s};' %
             ', '.join('kReconstructionLevels%d' % c for c in range(7)))
    for name, key in (('kStandardDeviation', 'standard_deviation'), ('kNoiseCategory', 'noise_category'),
                      ('kNoiseByNonzeroCount5', 'noise_by_nonzero_count 5'),
                      ('kNoiseByNonzeroCount6', 'noise_by_nonzero_count 6')):
        o.append('const float %s[%d] = {%s};' % (name, len(num(key)), floats(num(key))))
    o += ['', '}  // namespace nsIs14Tables', '']
    text = '\n'.join(o)
    try:
        if open(out).read() == text:
            return 0
    except OSError:
        pass
    with open(out, 'w') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
