// Client of the cabinet's thread-priority daemon: the game runs unprivileged,
// so its real-time threads ask the daemon, through a FIFO, to raise them. Each
// request is one 36-byte record; no answer comes back. Results: 0 sent, -1 the
// FIFO cannot be opened (no daemon), -2 the record was not written whole.
#pragma once

#include <cstdint>
#include <string>

constexpr int SYSPRIO_REQUEST_SIZE = 36;
constexpr uint32_t SYSPRIO_MARKER = 0xFFFFFFFFu;

enum emSysPrioCommand : int32_t {
    SYSPRIO_SET_PROCESS_PRIORITY = 30,
    SYSPRIO_SET_THREAD_PRIORITY = 31,
    SYSPRIO_SET_PROCESS_AFFINITY = 40,
    SYSPRIO_SET_THREAD_AFFINITY = 41,
};

// The FIFO the requests go to; the cabinet's is "/var/syspriod/pipe".
void sysprio_set_fifo_path(const std::string& path);
std::string sysprio_get_fifo_path();

// The record as sent (little-endian machine order).
void sysprio_build_request(uint8_t out[SYSPRIO_REQUEST_SIZE], int32_t target, int32_t command, int32_t value1,
                           int32_t value2, const char* name);

int send_command(int32_t target, int32_t command, int32_t value1, int32_t value2, const char* name);
int sysprio_set_process_priority(int32_t pid, int policy, int priority, const char* name);
int sysprio_set_thread_priority(uintptr_t thread, int policy, int priority, const char* name);
void sysprio_set_my_priority(int policy, int priority, const char* name);
int sysprio_set_process_priority_throttle(int32_t pid, int policy, float level, const char* name);
int sysprio_set_thread_priority_throttle(uintptr_t thread, int policy, float level, const char* name);
int sysprio_set_my_priority_throttle(int policy, float level, const char* name);
int sysprio_set_process_affinity(int32_t pid, uint32_t mask, const char* name);
int sysprio_set_thread_affinity(uintptr_t thread, uint32_t mask, const char* name);
int sysprio_set_my_affinity(uint32_t mask, const char* name);
int32_t sysprio_get_my_pid();
// Kernel id of the calling thread: the target of a thread's own requests.
int32_t sysprio_get_my_tid();
// The priority a level 0..1 stands for under a policy.
int sysprio_priority_from_level(int policy, float level);
