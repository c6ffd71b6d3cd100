#!/usr/bin/env python3
"""Writes the image table and the atlas rectangle table as C++ sources.

Usage: ImageTableGen.py <output dir>
Reads ImageFiles.txt (picture rows), ImageGroups.txt (scene groups) and
AnimeFiles.txt (the animation file table) beside this script. The output is committed under src/common/; run this again after
editing either list.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROWS = 2341
PHOTO_FIRST, PHOTO_LAST = 2326, 2340

# Pictures whose texture has no alpha channel.
NO_ALPHA = {35, 37, 38, 62, 63, 64, 122, 330, 388, 479, 484, 580, 581, 582, 583, 651, 1069, 1389, 1462, 1684}

# Pixel sizes known from the pictures themselves; every other row is 64 x 64.
FONT_PAGES = [44, 45, 46, 47, 54, 55, 56, 57, 58, 59, 60, 61, 200, 201]
ATLASES = [68, 69, 70, 71, 72, 73, 197, 901, 828, 408, 409, 202]
# 170: the game over's closing picture, drawn unscaled at x 228 (a 904 x 768
# panel in the middle of the 1360 x 768 screen).
SIZES = {2: (1360, 768), 51: (1360, 768), 62: (1360, 768), 64: (64, 64), 122: (1024, 512), 170: (904, 768),
         243: (1440, 768), 485: (1360, 768), 486: (1360, 768),
         580: (1, 1), 582: (1, 1), 581: (2, 2), 583: (2, 2)}
for i in range(4, 44):
    SIZES[i] = (640, 480)
# The star counts: digits on the counter's 25-pixel pitch after its 70-pixel icon.
for i in range(343, 353):
    SIZES[i] = (24, 36)
for i in (615, 1074, 1205):
    SIZES[i] = (64, 36)
for i in FONT_PAGES:
    SIZES[i] = (1024, 1024)  # every font's grid of cells fits 1024 pixels
for i in ATLASES:
    SIZES[i] = (256, 256)

# Atlas blocks of the rectangle table: first row, last row, atlas image id.
UV_BLOCKS = [(2, 106, 68), (107, 124, 69), (125, 200, 70), (201, 302, 71), (303, 317, 72),
             (318, 343, 73), (344, 357, 197), (358, 367, 901), (368, 376, 828), (377, 388, 408),
             (389, 400, 409), (401, 406, 202)]
UV_ROWS = 407


def read_lines(name):
    with open(os.path.join(HERE, name)) as f:
        return [l.strip() for l in f if l.strip() and not l.startswith('#')]


def stems():
    out = {}
    for line in read_lines('ImageFiles.txt'):
        m = re.fullmatch(r'(\d+)-(\d+) (\S+) to (\S+)', line)
        if m:
            first, last, a = int(m.group(1)), int(m.group(2)), m.group(3)
            # The counting number is the digit run whose count gives the last stem.
            for num in reversed(list(re.finditer(r'\d+', a))):
                w = len(num.group())
                run = [a[:num.start()] + str(int(num.group()) + k).zfill(w) + a[num.end():]
                       for k in range(last - first + 1)]
                if run[-1] == m.group(4):
                    break
            else:
                sys.exit('run %s does not end in %s' % (line, m.group(4)))
            for k, i in enumerate(range(first, last + 1)):
                out[i] = run[k]
            continue
        m = re.fullmatch(r'(\d+) (\S+)', line)
        if not m:
            sys.exit('bad row: ' + line)
        out[int(m.group(1))] = m.group(2)
    return out


def groups():
    out = {}
    for line in read_lines('ImageGroups.txt'):
        m = re.fullmatch(r'(\d+) \((\d+)\): (.*)', line)
        g, count = int(m.group(1)), int(m.group(2))
        ids = []
        for part in m.group(3).split(', '):
            a, _, b = part.partition('-')
            ids.extend(range(int(a), int(b or a) + 1))
        if len(ids) != count:
            sys.exit('group %d lists %d ids, not %d' % (g, len(ids), count))
        for i in ids:
            if i in out:
                sys.exit('id %d in groups %d and %d' % (i, out[i], g))
            out[i] = g
    return out


def f(v):
    return repr(float(v)) + 'f'


def main():
    names, scene = stems(), groups()
    if sorted(names) != list(range(2, PHOTO_FIRST)) or sorted(scene) != list(range(ROWS)):
        sys.exit('the lists do not cover every id once')
    rows = []
    for i in range(ROWS):
        if i in names:
            w, h = SIZES.get(i, (64, 64))
            rows.append('{"data/sprite/jp/resource/%s.dds", 0, 0, %s, {%s, %s}, {1.0f, 1.0f}, {%s, %s}, '
                        'nsImage::emSceneID(%d)}' % (names[i], 'false' if i in NO_ALPHA else 'true',
                                                    f(w), f(h), f(w), f(h), scene[i]))
        elif PHOTO_FIRST <= i <= PHOTO_LAST:
            rows.append('{"", 0, 0, false, {float(PIXCAM_SIZE_W), float(PIXCAM_SIZE_H)}, {1.0f, 1.0f}, '
                        '{float(PIXCAM_SIZE_W), float(PIXCAM_SIZE_H)}, nsImage::emSceneID(%d)}' % scene[i])
        else:
            rows.append('{"", 0, 0, false, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, nsImage::emSceneID(%d)}'
                        % scene[i])
    uv = ['{0, {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}}'] * 2
    for first, last, image in UV_BLOCKS:
        for k in range(last - first + 1):
            if image == 202:
                # Tall light strips stacked below each other, reaching below the picture.
                l, t, r, b = 0, k * 170, 256, (k + 1) * 170
            else:
                # Cells of 30 x 16 on a pitch of 32 x 17, eight to a row.
                l, t = 1 + (k % 8) * 32, 1 + (k // 8) * 17
                r, b = l + 30, t + 16
            vals = [x / 256.0 for x in (l, t, r, b)]
            uv.append('{%d, {%s, %s, %s, %s}, {%s, %s}, {0.5f, 0.5f}}' % (
                image, f(vals[0]), f(vals[1]), f(vals[2]), f(vals[3]), f(vals[2] - vals[0]), f(vals[3] - vals[1])))
    assert len(uv) == UV_ROWS
    head = '// Generated by tools/imagetable/ImageTableGen.py; edit its lists, not this file.\n'
    with open(os.path.join(sys.argv[1], 'ImageFileList.cpp'), 'w') as out:
        out.write(head + '#include "common/ImageTable.h"\n#include "common/PixcamImageResourceManager.h"\n\n'
                  'clImageResourceManager::stFileData ImageFileList[IMAGE_FILE_COUNT] = {\n')
        out.write(''.join('    %s,  // %d\n' % (r, i) for i, r in enumerate(rows)))
        out.write('};\n')
    with open(os.path.join(sys.argv[1], 'ImageUVList.cpp'), 'w') as out:
        out.write(head + '#include "common/ImageTable.h"\n\nconst stImageUVData ImageUVList[IMAGE_UV_COUNT] = {\n')
        out.write(''.join('    %s,  // %d\n' % (r, i) for i, r in enumerate(uv)))
        out.write('};\n')
    anime = ['""']
    for k, line in enumerate(read_lines('AnimeFiles.txt'), start=1):
        index, name = line.split(' ')
        if int(index) != k:
            sys.exit('animation %s out of order' % line)
        anime.append('"data/anime/jp/resource/%s.anm"' % name)
    with open(os.path.join(sys.argv[1], 'SpriteAnimeDataFile.cpp'), 'w') as out:
        out.write(head + '#include "common/SpriteAnimeHeader.h"\n\n'
                  'const char* const sprite_anime_data_file[SPRITE_ANIME_FILE_COUNT] = {\n')
        out.write(''.join('    %s,  // %d\n' % (a, i) for i, a in enumerate(anime)))
        out.write('};\n')


main()
