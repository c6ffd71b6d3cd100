// The developer entry: "racegame -dev NAME" runs one developer screen in
// place of the game's boot and main loop. Nothing else reaches these screens.
#pragma once

#include <iosfwd>
#include <string>

namespace nsDevEntry {

using tdEntry = int (*)();

// Adds an entry of a library above this one (the program installs them
// before it checks the name); a known name is replaced. At most 8.
void Install(const char* name, tdEntry entry);

// The entry of that name, or null.
tdEntry Find(const std::string& name);
// One name a line, as the unknown-name message lists them.
void PrintNames(std::ostream& out);

// Loads the player database as the boot does (unused files are kept, so
// that their deletion screen has something to do), switches on the console
// and the development keys, runs the entry and switches them off again.
// The entry's result; -1 for an unknown name.
int Run(const std::string& name);

}  // namespace nsDevEntry
