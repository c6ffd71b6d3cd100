// The frame-interval log of a developer: with FRAME_LOG_FILE set in the
// platform settings, every buffer swap is time-stamped as one line
// "SECONDS FRAME SCREEN" (monotonic seconds, the frame loop's frame count, the
// sequence shown). The lines are kept in memory while frames run and appended
// to the file by a helper thread after each sequence, so that taking the log
// adds no disk wait to a frame.
#pragma once

#include <string>

namespace nsFrameLog {

// A swap of the screen `screen`, frame `frame`.
void Swap(const std::string& screen, long frame);
// Hands the lines so far to the helper thread, which appends them to `path`.
void Flush(const std::string& path);
// Waits until every line handed on is in the file.
void Wait();

}  // namespace nsFrameLog
