/*
 * Turns the command line into options, prepares the save directories and converts the outcome of
 * the game flow into an exit status. The parsed options are kept in one shared copy for code that
 * runs later. Errors in the directory and flow steps are written to the stream the caller passes
 * in.
 */
#include "system/ProgramEntry.h"

#include <cxxabi.h>

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <ostream>
#include <typeinfo>

namespace nsProgramEntry {

// A parent must stand before its children, because each entry is created one level deep.
const char* const DIRECTORY_LIST[DIRECTORY_COUNT] = {
    "./save0",
    "./save1",
    "./save0/testmode",
    "./save1/testmode",
    "./save0/tmp",
    "./save1/tmp",
    "./save0/ghost",
    "./save1/ghost",
    "./save0/ghost/player",
    "./save1/ghost/player",
    "./save0/ghost/player/pinplayer",
    "./save1/ghost/player/pinplayer",
    "./save0/ghost/player/nonpinplayer",
    "./save1/ghost/player/nonpinplayer",
    "./save0/ghost/player/last",
    "./save1/ghost/player/last",
    "./save0/ghost/trail",
    "./save1/ghost/trail",
    "./save0/ghost/camera",
    "./save1/ghost/camera",
    "./save0/usb_csv",
    "./save1/usb_csv",
    "./save0/tmp/kxjv",
    "./save1/tmp/kxjv",
};

stOptions ParseOptions(int argc, const char* const* argv) {
    stOptions opt;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!arg || arg[0] != '-') continue;
        // The text may stand anywhere in the argument, so "--fullscreen" matches "-full". The
        // order of the tests decides when several would match.
        if (std::strstr(arg, "-dev")) {
            // The name is the next argument; a name that starts with '-' is an option.
            opt.dev = true;
            if (i + 1 < argc && argv[i + 1] && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0') {
                // Steps over the name so that the loop does not look at it again.
                opt.devName = argv[++i];
            } else {
                opt.usageError = true;
                return opt;
            }
        } else if (std::strstr(arg, "-full")) {
            opt.fullScreen = true;
        } else if (std::strstr(arg, "-nosync")) {
            opt.vsync = false;
        } else if (std::strstr(arg, "-net")) {
            // accepted, no effect
        } else if (std::strstr(arg, "-h")) {
            opt.usage = true;
            return opt;
        }
    }
    return opt;
}

void PrintUsage(std::ostream& out) {
    out << "./racegame.elf [OPTIONS]\n"
        << "  -full : Full Screen Mode\n"
        << "  -net  : Use Network\n"
        << "  -nosync  : no sync v blank\n"
        << "  -dev NAME : run a developer screen\n";
}

namespace {
stOptions s_active;
}  // namespace

void SetActiveOptions(const stOptions& opt) { s_active = opt; }
const stOptions& ActiveOptions() { return s_active; }

void CreateSaveDirectories(std::ostream& out) {
    namespace fs = boost::filesystem;
    for (const char* dir : DIRECTORY_LIST) {
        try {
            // The try block sits inside the loop, so one failed entry does not stop the rest.
            if (!fs::exists(dir)) fs::create_directory(dir);
        } catch (const std::exception& e) {
            out << e.what() << "\n";
        }
    }
}

int RunGameFlow(int (*flow)(), std::ostream& err) {
    // Only exceptions derived from std::exception are caught; others pass through to the caller.
    try {
        flow();  // its result picks no status: a normal end is 0
    } catch (const std::exception& e) {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        err << "racegame: the game flow ended by an exception: " << (name && status == 0 ? name : typeid(e).name())
            << ": " << e.what() << std::endl;
        // The demangled name is allocated with malloc and belongs to the caller; free() accepts
        // the null of a failed call.
        std::free(name);
        return 1;
    }
    return 0;
}

}  // namespace nsProgramEntry
