// The generated coding tables against their text, and the decoder's lookups
// against every code word.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sound/core/Is14Decoder.h"
#include "sound/core/Is14Tables.h"

using namespace nsIs14Tables;

namespace {

using tdRows = std::vector<std::vector<std::string>>;

// Reads the table text into sections, keyed by the words between the brackets, so "[max_bin]"
// gives the key "max_bin". Rows are split at white space, which means a list of levels has to be
// written without spaces, as in "1,0", to stay one word.
std::map<std::string, tdRows> ReadText() {
    std::map<std::string, tdRows> sections;
    std::ifstream in(IS14_TABLES_TEXT);
    // An ASSERT cannot be used in a function that returns a value. After a failed open the map
    // stays empty, and the row counts checked by the callers fail in turn.
    EXPECT_TRUE(in.good()) << IS14_TABLES_TEXT;
    std::string line, cur;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // Dropping two characters relies on the closing bracket being the last one of the
            // line.
            cur = line.substr(1, line.size() - 2);
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        sections[cur].push_back(row);
    }
    return sections;
}

// Writes the highest bit first and keeps leading zeros, as the length is part of the code: Word(5,
// 4) gives "0101", not "101".
std::string Word(uint32_t bits, int length) {
    std::string s;
    for (int b = length - 1; b >= 0; --b) s += char('0' + ((bits >> b) & 1));
    return s;
}

// The bits of a code word as a frame holds them.
std::vector<uint8_t> Frame(const std::string& word) {
    std::vector<uint8_t> f(64, 0);
    for (size_t pos = 0; pos < word.size(); ++pos) {
        // The frame is a row of 16-bit words, filled from bit 15 down and stored low byte first.
        // Position 0 is bit 15 of word 0, which is mask 0x80 in byte 1; position 8 is bit 7, mask
        // 0x80 in byte 0. The 64 bytes hold words of up to 512 bits.
        const int w = int(pos >> 4), bit = 15 - int(pos & 15);
        if (word[pos] == '1') f[2 * w + (bit >= 8)] |= uint8_t(1u << (bit & 7));
    }
    return f;
}

// Compares a section of a single row with an array. The text is converted to the array's own type
// before the exact comparison, so a decimal is rounded the same way as the stored value. A failed
// ASSERT leaves only this helper, and the calling test goes on.
template <class T>
void ExpectRow(const tdRows& rows, const T* values, size_t count, const char* name) {
    ASSERT_EQ(rows.size(), 1u) << name;
    ASSERT_EQ(rows[0].size(), count) << name;
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(values[i], T(std::stod(rows[0][i]))) << name << " " << i;
}

}  // namespace

TEST(Is14Tables, GeneratedArraysEqualTheText) {
    // The map is not const because the lookups use operator[]. A section that is absent comes back
    // empty and fails its row count before any row is touched.
    auto text = ReadText();
    for (int r = 1; r <= 27; ++r) {
        const tdRows& rows = text["region_power_diff " + std::to_string(r)];
        ASSERT_EQ(rows.size(), 24u);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Regions count from 1 in the text and in DecodeDiff, but from 0 in the array.
            const stDiffCode& c = kRegionPowerDiff[r - 1][i];
            EXPECT_EQ(std::to_string(c.nValue), rows[i][0]);
            EXPECT_EQ(Word(c.nBits, c.nLength), rows[i][1]) << "region " << r;
        }
    }
    for (int cat = 0; cat < 7; ++cat) {
        const tdRows& rows = text["category_codes " + std::to_string(cat)];
        ASSERT_EQ(int(rows.size()), kCategoryCodeCount[cat]);
        for (size_t i = 0; i < rows.size(); ++i) {
            const stVectorCode& c = kCategoryCodes[cat][i];
            EXPECT_EQ(std::to_string(c.nIndex), rows[i][0]);
            EXPECT_EQ(Word(c.nBits, c.nLength), rows[i][1]);
            std::string levels;
            // Levels are joined the way the text writes them: 1 and 0 become "1,0".
            for (int d = 0; d < kVectorDimension[cat]; ++d) levels += (d ? "," : "") + std::to_string(c.nLevel[d]);
            EXPECT_EQ(levels, rows[i][2]) << "category " << cat << " row " << i;
        }
        // Bins run from 0 to the maximum inclusive, hence one value more than kMaxBin.
        ExpectRow(text["reconstruction_levels " + std::to_string(cat)], kReconstructionLevels[cat],
                  size_t(kMaxBin[cat] + 1), "reconstruction_levels");
    }
    ExpectRow(text["vector_dimension"], kVectorDimension, 7, "vector_dimension");
    ExpectRow(text["number_of_vectors"], kNumberOfVectors, 7, "number_of_vectors");
    ExpectRow(text["max_bin"], kMaxBin, 7, "max_bin");
    ExpectRow(text["expected_bits"], kExpectedBits, 8, "expected_bits");
    ExpectRow(text["standard_deviation"], kStandardDeviation, 64, "standard_deviation");
    ExpectRow(text["noise_category"], kNoiseCategory, 3, "noise_category");
    ExpectRow(text["noise_category_q15"], kNoiseCategoryQ15, 3, "noise_category_q15");
    ExpectRow(text["noise_by_nonzero_count 5"], kNoiseByNonzeroCount5, 21, "noise_by_nonzero_count 5");
    ExpectRow(text["noise_by_nonzero_count 6"], kNoiseByNonzeroCount6, 21, "noise_by_nonzero_count 6");
    ExpectRow(text["annex_c_frame"], kAnnexCFrame, 6, "annex_c_frame");
    ExpectRow(text["annex_c_rates"], kAnnexCRates, 3, "annex_c_rates");
    ExpectRow(text["annex_c_bits_per_frame"], kAnnexCBitsPerFrame, 3, "annex_c_bits_per_frame");
}

TEST(Is14Tables, EveryCodeWordDecodesToItsValue) {
    for (int r = 1; r <= 27; ++r) {
        for (const stDiffCode& c : kRegionPowerDiff[r - 1]) {
            const auto f = Frame(Word(c.nBits, c.nLength));
            // The reader is limited to the length of the code word, so nothing remaining
            // afterwards proves that the lookup took the whole word and no less.
            nsIs14::clBitReader bits(f.data(), c.nLength);
            EXPECT_EQ(nsIs14::DecodeDiff(r, bits), c.nValue) << "region " << r;
            EXPECT_EQ(bits.Remaining(), 0);
        }
    }
    for (int cat = 0; cat < 7; ++cat) {
        for (int i = 0; i < kCategoryCodeCount[cat]; ++i) {
            const stVectorCode& c = kCategoryCodes[cat][i];
            const auto f = Frame(Word(c.nBits, c.nLength));
            nsIs14::clBitReader bits(f.data(), c.nLength);
            // DecodeVector returns the row in kCategoryCodes, not the nIndex stored in that row.
            // Since rows start at 0, the -1 for an incomplete word cannot be mistaken for one.
            EXPECT_EQ(nsIs14::DecodeVector(cat, bits), i) << "category " << cat;
            EXPECT_EQ(bits.Remaining(), 0);
            // One bit short, the word is not complete.
            nsIs14::clBitReader shorter(f.data(), c.nLength - 1);
            EXPECT_EQ(nsIs14::DecodeVector(cat, shorter), -1);
        }
    }
}
