// nsLog: the one channel for the program's own log lines. Each call writes one
// line to standard error, tagged with its area and the seconds since the
// process started, so a start-up can be read step by step with its times.
#pragma once

namespace nsLog {

// Seconds since the process started (its first static initialisation).
double Uptime();

void Info(const char* area, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Error(const char* area, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

}  // namespace nsLog
