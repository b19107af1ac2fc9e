/*
 * Turns cumulative processor counters and memory totals into percentages, taking them from Win32
 * calls on Windows and from texts under /proc elsewhere. Processor use needs two readings:
 * CpuUsageMeter keeps the last idle and total counts and works on the differences, while the
 * memory figure comes from a single reading. The /proc texts go through the two parsers, which
 * hold no state. A failed read or an unusable text travels up as nullopt, not as 0.
 */
#include "platform/logic/system_figures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace pos::platform {

namespace {

#ifndef _WIN32
std::string read_file(const char* path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
#endif

std::optional<CpuTimes> read_cpu_times() {
#ifdef _WIN32
  FILETIME idle, kernel, user;
  if (!GetSystemTimes(&idle, &kernel, &user)) return std::nullopt;
  auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  // Kernel time already contains the idle time.
  return CpuTimes{ticks(idle), ticks(kernel) + ticks(user)};
#else
  const std::string text = read_file("/proc/stat");
  if (text.empty()) return std::nullopt;
  return parse_proc_stat(text.c_str());
#endif
}

}  // namespace

std::optional<CpuTimes> parse_proc_stat(const char* text) {
  if (std::strncmp(text, "cpu ", 4) != 0) return std::nullopt;
  const char* p = text + 4;
  unsigned long long fields[10] = {};
  int count = 0;
  while (count < 10) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(p, &end, 10);
    if (end == p) break;
    fields[count++] = value;
    p = end;
    if (*p == '\n') break;
  }
  if (count < 4) return std::nullopt;
  // At least the first four fields are required, because the fourth is idle. For "cpu 100 0 50 800
  // 50" the total is 1000 and idle is 800 + 50 = 850, since waiting for I/O counts as idle here.
  CpuTimes t;
  // user nice system idle iowait irq softirq steal; guest time is already inside user and nice.
  for (int i = 0; i < count && i < 8; ++i) t.total += fields[i];
  t.idle = fields[3] + (count > 4 ? fields[4] : 0);
  return t;
}

std::optional<double> parse_proc_meminfo(const char* text) {
  auto field = [text](const char* name) -> std::optional<unsigned long long> {
    const char* at = std::strstr(text, name);
    if (!at) return std::nullopt;
    at += std::strlen(name);
    char* end = nullptr;
    const unsigned long long value = std::strtoull(at, &end, 10);
    if (end == at) return std::nullopt;
    return value;
  };
  const auto total = field("MemTotal:");
  const auto available = field("MemAvailable:");
  // Checking available against total first keeps the unsigned subtraction below from wrapping.
  // With 8000 total and 6000 available the result is 25.
  if (!total || !available || *total == 0 || *available > *total) return std::nullopt;
  return 100.0 * static_cast<double>(*total - *available) / static_cast<double>(*total);
}

std::optional<double> CpuUsageMeter::read_percent() {
  const auto now = read_cpu_times();
  // A failed reading leaves the stored counts alone, so the next good one covers the longer
  // interval.
  if (!now) return std::nullopt;
  double percent = 0.0;
  // From idle 850 of 1000 to idle 950 of 1200, 100 of 200 ticks were idle, which gives 50. A total
  // that has not grown gives 0 and avoids dividing by zero.
  if (has_previous_ && now->total > previous_total_) {
    const double total = static_cast<double>(now->total - previous_total_);
    const double idle =
        now->idle >= previous_idle_ ? static_cast<double>(now->idle - previous_idle_) : 0.0;
    percent = total > 0 ? 100.0 * (total - idle) / total : 0.0;
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
  }
  has_previous_ = true;
  previous_idle_ = now->idle;
  previous_total_ = now->total;
  return percent;
}

std::optional<double> memory_percent() {
#ifdef _WIN32
  MEMORYSTATUSEX status;
  status.dwLength = sizeof(status);
  if (!GlobalMemoryStatusEx(&status) || status.ullTotalPhys == 0) return std::nullopt;
  return 100.0 * static_cast<double>(status.ullTotalPhys - status.ullAvailPhys) /
         static_cast<double>(status.ullTotalPhys);
#else
  const std::string text = read_file("/proc/meminfo");
  if (text.empty()) return std::nullopt;
  return parse_proc_meminfo(text.c_str());
#endif
}

}  // namespace pos::platform
