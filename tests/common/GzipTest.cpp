/*
 * Checks the gzip pack and unpack functions, first directly on string streams and then through the
 * background worker. Inputs come from a repeatable generator, and packed output is compared with
 * what zlib itself produces as well as unpacked again. Streams that must be refused are unpacked
 * into an output that already holds text, so a partial write would show. The worker test goes
 * through start, wait for the end, read the result and reset, in that order.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>

#include "common/Gzip.h"
#include "common/GzipASync.h"

namespace {

std::string Compress(const std::string& data) {
    std::istringstream in(data);
    std::ostringstream out;
    EXPECT_TRUE(Gzip(in, out));
    return out.str();
}

// zlib's own gzip member with the same deflate settings, for the bytes after
// the header (zlib writes its own OS byte).
std::string ZlibMember(const std::string& data) {
    z_stream z{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own wrapper.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    // One call is enough because the buffer is larger than deflateBound asks for, so Z_FINISH can
    // complete the whole member. The real length must be taken from total_out before deflateEnd.
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The seed is fixed, so the same n gives the same bytes on each call and tests may build their
// expected data again.
std::string Sample(std::size_t n) {
    std::string s(n, '\0');
    unsigned v = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        // Steps on every index, also inside runs. Of each 64 bytes the first 40 repeat the block
        // number and the last 24 are noise: index 70 is in block 1 at offset 6 and gets the value
        // 1.
        v = v * 1103515245u + 12345u;
        // Runs of repeated bytes, like a recorded run, mixed with noise.
        s[i] = static_cast<char>((i % 64 < 40) ? (i / 64) & 0xff : (v >> 16) & 0xff);
    }
    return s;
}

TEST(GzipTest, MembersAreByteExactAndRoundTrip) {
    // Covers empty input, one byte, both sides of 4096 and larger sizes.
    for (std::size_t n : {0u, 1u, 4095u, 4096u, 4097u, 65536u, 300000u}) {
        const std::string data = Sample(n);
        const std::string gz = Compress(data);
        // A gzip member has a 10-byte header and an 8-byte trailer, so nothing shorter is valid.
        // Stopping here also keeps the substr(10) calls below in range.
        ASSERT_GE(gz.size(), 18u);
        // The explicit length is needed because the header contains zero bytes, which would end a
        // plain C string.
        const std::string header("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
        EXPECT_EQ(gz.substr(0, 10), header) << n;
        EXPECT_EQ(gz.substr(10), ZlibMember(data).substr(10)) << n;
        EXPECT_EQ(Compress(data), gz) << n;

        std::istringstream in(gz);
        std::ostringstream out;
        ASSERT_TRUE(Ungzip(in, out)) << n;
        EXPECT_EQ(out.str(), data) << n;
    }
}

TEST(GzipTest, ReadsFromTheCurrentPosition) {
    std::istringstream in("skip:the rest");
    in.seekg(5);
    std::ostringstream out;
    ASSERT_TRUE(Gzip(in, out));
    std::istringstream back(out.str());
    std::ostringstream plain;
    ASSERT_TRUE(Ungzip(back, plain));
    EXPECT_EQ(plain.str(), "the rest");
}

TEST(GzipTest, DamagedInputFailsAndWritesNothing) {
    const std::string gz = Compress(Sample(20000));
    std::string crc = gz;
    // The last 8 bytes are the CRC and then the length, 4 bytes each, so size - 6 falls in the
    // CRC.
    crc[crc.size() - 6] ^= 1;
    std::string body = gz;
    body[body.size() / 2] ^= 0x40;
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not gzip", "plain text, not compressed"},
        {"header only", gz.substr(0, 10)},
        {"cut in the data", gz.substr(0, gz.size() / 2)},
        {"cut in the trailer", gz.substr(0, gz.size() - 3)},
        {"trailer crc", crc},
        {"data byte", body},
        {"trailing junk", gz + "junk"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.second);
        std::ostringstream out;
        // Text already in the output must survive a failed call unchanged.
        out << "keep";
        EXPECT_FALSE(Ungzip(in, out)) << c.first;
        EXPECT_EQ(out.str(), "keep") << c.first;
    }
}

TEST(GzipTest, BoundedFormStopsPastItsLimitAndWritesNothing) {
    const std::string data = Sample(100000);
    const std::string gz = Compress(data);
    struct Case {
        std::string packed;
        std::size_t limit;
        bool ok;
        std::string plain;  // what an accepted stream gives
    };
    const Case cases[] = {
        {gz, data.size(), true, data},
        {gz, data.size() + 1, true, data},
        {gz, data.size() - 1, false, ""},
        {gz, 0, false, ""},
        {Compress(""), 0, true, ""},
        // A small stream that claims a large result: 16 MiB of zeros against 4 MiB.
        {Compress(std::string(16u << 20, '\0')), 4u << 20, false, ""},
        {gz.substr(0, gz.size() / 2), data.size(), false, ""},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.packed);
        std::ostringstream out;
        out << "keep";
        // The limit is inclusive: 100000 bytes pass with a limit of 100000 and fail with 99999. An
        // empty result passes even with a limit of 0.
        EXPECT_EQ(Ungzip(in, out, c.limit), c.ok) << c.limit << " of " << c.packed.size();
        EXPECT_EQ(out.str(), "keep" + c.plain) << c.limit;
    }
}

TEST(GzipTest, BackgroundWorkerRunsOneJobAtATime) {
    clGzipASync worker;
    EXPECT_EQ(clGzipASync::getInstance(), &worker);
    EXPECT_TRUE(worker.IsFree());
    const std::string data = Sample(50000);
    std::istringstream in(data);
    std::ostringstream out;
    ASSERT_TRUE(worker.GZip(in, out));
    std::istringstream other("x");
    std::ostringstream otherOut;
    // Refused whether or not the first job has already finished, since a finished job blocks new
    // ones until Reset. The check therefore doesn't depend on timing.
    EXPECT_FALSE(worker.GZip(other, otherOut));
    EXPECT_FALSE(worker.Ungzip(other, otherOut));
    // Polls for at most 300 times 10 ms, about 3 seconds. The output is read only after IsEnd, as
    // the job writes to it until then.
    for (int i = 0; i < 300 && !worker.IsEnd(); ++i) usleep(10000);
    ASSERT_TRUE(worker.IsEnd());
    EXPECT_EQ(out.str(), Compress(data));
    EXPECT_FALSE(worker.GZip(other, otherOut));  // until Reset
    worker.Reset();
    EXPECT_TRUE(worker.IsFree());

    std::istringstream packed(out.str());
    std::ostringstream plain;
    ASSERT_TRUE(worker.Ungzip(packed, plain));
    for (int i = 0; i < 300 && !worker.IsEnd(); ++i) usleep(10000);
    ASSERT_TRUE(worker.IsEnd());
    EXPECT_EQ(plain.str(), data);
    worker.Reset();
}

}  // namespace
