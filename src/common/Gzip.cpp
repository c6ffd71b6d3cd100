#include "common/Gzip.h"

#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <istream>
#include <sstream>

namespace io = boost::iostreams;

namespace {

// Runs the chain to its end; the result is built whole before anything
// reaches `out`, so a failure in the middle leaves `out` untouched.
template <class Filter>
bool Run(Filter filter, std::istream& in, std::ostream& out) {
    std::ostringstream result;
    try {
        io::filtering_istream chain;
        chain.push(filter);
        chain.push(in);
        char block[4096];
        while (chain) {
            chain.read(block, sizeof block);
            result.write(block, chain.gcount());
        }
        if (chain.bad()) return false;
        chain.reset();
    } catch (const std::exception&) {
        return false;
    }
    out << result.str();
    return static_cast<bool>(out);
}

}  // namespace

bool Gzip(std::istream& in, std::ostream& out) { return Run(io::gzip_compressor(), in, out); }

bool Ungzip(std::istream& in, std::ostream& out) { return Run(io::gzip_decompressor(), in, out); }
