// The model folders the file-size table scans at start-up. Folders the sample
// data has no models for still exist, as on a cabinet's disk, so the scan
// finds them empty rather than missing.
#include <boost/filesystem.hpp>

#include "mkdata/Mkdata.h"

namespace {

bool WriteModelFolders(const std::string& root, std::string& error) {
    namespace fs = boost::filesystem;
    for (const char* dir : {"data/model/wheel", "data/model/menu", "data/model/effect/destroy_object",
                            "data/model/effect/break_object_after"}) {
        boost::system::error_code ec;
        fs::create_directories(fs::path(root) / dir, ec);
        if (ec) {
            error = (fs::path(root) / dir).string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

MKDATA_WRITER("model/folders", WriteModelFolders);
