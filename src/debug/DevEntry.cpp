/*
 * Maps names to developer screens and runs the chosen one. Names come from a fixed table and from
 * entries added through Install; Find asks the fixed table first, so a fixed name wins over an
 * installed one. Run looks the name up before it changes anything, then keeps the console and the
 * development keys on just for the entry's call.
 */
#include "debug/DevEntry.h"

#include <ostream>

#include "debug/SeqDebugDHalvikInput.h"
#include "debug/SeqDebugDHalvikStar.h"
#include "debug/SeqDebugDHalvikXclTest.h"
#include "debug/SeqDebugMerow.h"
#include "debug/SeqDebugYDorsen.h"
#include "debug/SeqVMJSampleTest.h"
#include "game/ghost/GhostManager.h"
#include "system/Console.h"
#include "system/InputDeviceKey.h"

namespace nsDevEntry {

namespace {
struct stNamedEntry {
    const char* name;
    tdEntry entry;
};
const stNamedEntry kEntries[] = {
    {"merow", &SeqDebugFMerow},
    {"merow-select", &SeqMerowMenuSelect},
    {"quell", &SeqDebugMQuell},
    {"hpellar", &SeqDebugHPellar},
    {"dhalvik", &SeqDebugDHalvik},
    {"joystick", &SeqDebugDHalvikJoystick},
    {"keyboard", &SeqDebugDHalvikKeyboard},
    {"xcl", &SeqDebugDHalvikXclTest},
    {"star", &SeqDebugDHalvikStar},
    {"vmj", &SeqVMJSampleTest},
    {"ydorsen", &SeqDebugYDorsen},
};
constexpr int kInstalledMax = 8;
// Holds the name pointers, not copies of the text, so an installed name must stay valid for as
// long as names are looked up or printed; a string literal does.
stNamedEntry s_installed[kInstalledMax] = {};
int s_installedCount = 0;
}  // namespace

void Install(const char* name, tdEntry entry) {
    if (!name || !entry) return;
    for (int i = 0; i < s_installedCount; ++i)
        if (std::string(name) == s_installed[i].name) {
            s_installed[i].entry = entry;
            return;
        }
    // With eight entries in place a ninth name is dropped without a message, while replacing a
    // known one still works.
    if (s_installedCount < kInstalledMax) s_installed[s_installedCount++] = {name, entry};
}

tdEntry Find(const std::string& name) {
    for (const stNamedEntry& e : kEntries)
        if (name == e.name) return e.entry;
    for (int i = 0; i < s_installedCount; ++i)
        if (name == s_installed[i].name) return s_installed[i].entry;
    return nullptr;
}

void PrintNames(std::ostream& out) {
    for (const stNamedEntry& e : kEntries) out << "  " << e.name << "\n";
    for (int i = 0; i < s_installedCount; ++i) out << "  " << s_installed[i].name << "\n";
}

int Run(const std::string& name) {
    const tdEntry entry = Find(name);
    if (!entry) return -1;
    if (clGhostManager* db = clGhostManager::getInstance()) db->load();
    clConsole::SetVisible(true);
    clInputDeviceKey::SetDevelopmentKeys(true);
    const int result = entry();
    clInputDeviceKey::SetDevelopmentKeys(false);
    clConsole::SetVisible(false);
    return result;
}

}  // namespace nsDevEntry
