// The generated data tree of a test that runs the game in a work folder.
// ./test.sh generates one per run and names it in RG_DATA_TREE: a test copies
// it in a fraction of a second instead of generating its own (seconds, many
// more under a sanitizer). Without it (a test program run by hand) the test
// generates the tree itself.
#pragma once

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <string>

#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace nsTest {

// The whole sample tree into `dir` (made if missing); false with a message.
inline bool WriteDataTree(const std::string& dir, std::string& error) {
    const char* tree = std::getenv("RG_DATA_TREE");
    if (!tree || !*tree) return nsMkdata::WriteAll(dir, error);
    boost::system::error_code ec;
    boost::filesystem::create_directories(dir, ec);
    const stRunResult r = Run({"/bin/cp", "-a", std::string(tree) + "/.", dir});
    if (r.status == 0) return true;
    error = "cannot copy the data tree " + std::string(tree) + " (RG_DATA_TREE): " + r.err;
    return false;
}

}  // namespace nsTest
