#include "common/Gzip.h"

#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <istream>
#include <string>

namespace io = boost::iostreams;

namespace {

constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

// Runs the chain to its end; the result is built whole before anything
// reaches `out`, so a failure in the middle (or passing `limit`) leaves `out`
// untouched.
template <class Filter>
bool Run(Filter filter, std::istream& in, std::ostream& out, std::size_t limit = kNoLimit) {
    std::string result;
    try {
        io::filtering_istream chain;
        chain.push(filter);
        chain.push(in);
        char block[4096];
        while (chain) {
            chain.read(block, sizeof block);
            const auto n = static_cast<std::size_t>(chain.gcount());
            if (n > limit - result.size()) return false;
            result.append(block, n);
        }
        if (chain.bad()) return false;
        chain.reset();
    } catch (const std::exception&) {
        return false;
    }
    out.write(result.data(), static_cast<std::streamsize>(result.size()));
    return static_cast<bool>(out);
}

}  // namespace

bool Gzip(std::istream& in, std::ostream& out) { return Run(io::gzip_compressor(), in, out); }

bool Ungzip(std::istream& in, std::ostream& out) { return Run(io::gzip_decompressor(), in, out); }

bool Ungzip(std::istream& in, std::ostream& out, std::size_t limit) {
    return Run(io::gzip_decompressor(), in, out, limit);
}
