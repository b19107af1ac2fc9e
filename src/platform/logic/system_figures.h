#pragma once
// Processor and memory use of the whole computer, in percent, for the sidebar's resource line.

#include <optional>

namespace pos::platform {

// Processor use since the previous reading; it never waits. The first reading has nothing to
// compare with and gives 0.
class CpuUsageMeter {
 public:
  std::optional<double> read_percent();

 private:
  bool has_previous_ = false;
  unsigned long long previous_idle_ = 0;
  unsigned long long previous_total_ = 0;
};

// Share of physical memory in use; nullopt when the system does not say.
std::optional<double> memory_percent();

// Parsers of the Linux figures, kept apart so that they can be checked on fixed texts.
struct CpuTimes {
  unsigned long long idle = 0;
  unsigned long long total = 0;
};
std::optional<CpuTimes> parse_proc_stat(const char* text);
std::optional<double> parse_proc_meminfo(const char* text);

}  // namespace pos::platform
