// The platform settings of a development machine: root commands are recorded,
// never run, so neither the run command nor a test changes this machine.
#include "mkdata/Mkdata.h"

namespace {

bool WritePlatform(const std::string& root, std::string& error) {
    const std::string text =
        "// platform settings: the Value cell of each key line is read\n"
        "Key,Value,Note\n"
        "ROOT_COMMAND_RECORD,TRUE,record root shell commands instead of running them\n"
        "SERIAL_NUMBER,01234-567 890,cabinet serial number\n"
        "USB_DEVICE,/dev/sdb1,the USB stick's partition the bookkeeping export mounts\n"
        "TEXT_TRACE_FILE,,file the test-mode texts of each changed frame are appended to (empty: none)\n"
        "FRAME_LOG_FILE,,file each buffer swap's time and screen are appended to (empty: none)\n";
    return nsMkdata::WriteDataFile(root, "data/csv/platform.csv", text, error);
}

}  // namespace

MKDATA_WRITER("csv/platform", WritePlatform);
