// Linux: every thread is asked through a real-time signal to record its own return addresses
// with backtrace(); the dumping thread then turns the addresses into file, line and function.
#ifndef _WIN32

#include <cxxabi.h>
#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/logic/watchdog_stack_dump.h"

#ifdef POS_HAVE_LIBBACKTRACE
#include <backtrace.h>
#endif

namespace pos::platform {

namespace {

constexpr int kMaxFrames = 64;
// Frames of the signal handler and the kernel's return trampoline above the interrupted code.
constexpr int kHandlerFrames = 2;

// The single mailbox between the dumping thread and the signal handler. A count of -1 means no
// answer yet; the handler stores the count after the frames are filled, so a reader that sees 0 or
// more can read that many frames.
struct Capture {
  std::atomic<pid_t> target{0};
  std::atomic<int> count{-1};
  void* frames[kMaxFrames];
};

Capture g_capture;
// Held for a whole dump, because g_capture serves one request at a time and two dumps would mix
// their output.
std::mutex g_dump_mutex;
std::atomic<bool> g_prepared{false};
int g_signal = 0;

#ifdef POS_HAVE_LIBBACKTRACE
backtrace_state* g_bt_state = nullptr;
#endif

pid_t current_tid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Runs on the thread being asked. It answers only when that thread is still the target, so a
// signal delivered after the wait has ended writes nothing. errno is put back because the
// interrupted code may be about to read it.
void on_dump_signal(int, siginfo_t*, void*) {
  const int saved_errno = errno;
  if (g_capture.target.load() == current_tid()) {
    g_capture.count.store(backtrace(g_capture.frames, kMaxFrames));
  }
  errno = saved_errno;
}

// Names that are not mangled C++ names, such as those of C functions, make the demangler fail and
// are returned as they are. The demangler's buffer comes from malloc, hence the free.
std::string demangle(const char* name) {
  if (!name || !*name) return "??";
  int status = 0;
  char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status == 0 && plain) {
    std::string result(plain);
    std::free(plain);
    return result;
  }
  return name;
}

struct FrameLines {
  std::vector<std::string> lines;
};

#ifdef POS_HAVE_LIBBACKTRACE
// Called once for each function at the address, inlined ones included, so one frame may add
// several lines. Returning 0 lets the lookup go on.
int on_pcinfo(void* data, uintptr_t, const char* file, int line, const char* function) {
  if (!file && !function) return 0;
  auto* out = static_cast<FrameLines*>(data);
  out->lines.push_back("  File \"" + std::string(file ? file : "??") + "\", line " +
                       std::to_string(line) + " in " + demangle(function));
  return 0;
}
// Lookup errors are dropped here; describe_frame notices that nothing was added and tries its next
// source.
void on_bt_error(void*, const char*, int) {}

struct SymbolName {
  const char* name = nullptr;
  uintptr_t start = 0;
};
void on_syminfo(void* data, uintptr_t, const char* symname, uintptr_t symval, uintptr_t) {
  auto* out = static_cast<SymbolName*>(data);
  out->name = symname;
  out->start = symval;
}
#endif

// Tries the most precise source first: file and line from debug information, then the symbol
// table, then dladdr, and last the bare address. Offsets are taken from the stepped-back address,
// so a return address of 0x1005 in a function starting at 0x1000 prints as +0x4.
void describe_frame(void* address, bool return_address, FrameLines& out) {
  auto pc = reinterpret_cast<uintptr_t>(address);
  // A return address points after the call; step back into the calling line.
  if (return_address && pc > 0) --pc;
#ifdef POS_HAVE_LIBBACKTRACE
  const std::size_t before = out.lines.size();
  if (g_bt_state) backtrace_pcinfo(g_bt_state, pc, on_pcinfo, on_bt_error, &out);
  if (out.lines.size() > before) return;
#endif
  Dl_info info{};
#ifdef POS_HAVE_LIBBACKTRACE
  // No line information: the symbol table still names the function.
  SymbolName symbol;
  if (g_bt_state) backtrace_syminfo(g_bt_state, pc, on_syminfo, on_bt_error, &symbol);
  if (symbol.name) {
    const bool found = dladdr(reinterpret_cast<void*>(pc), &info) != 0;
    char offset[32];
    std::snprintf(offset, sizeof offset, "+0x%lx", static_cast<unsigned long>(pc - symbol.start));
    out.lines.push_back("  File \"" + std::string(found && info.dli_fname ? info.dli_fname : "??") +
                        "\", line 0 in " + demangle(symbol.name) + offset);
    return;
  }
#endif
  if (dladdr(reinterpret_cast<void*>(pc), &info) && (info.dli_sname || info.dli_fname)) {
    char offset[32];
    // Without a symbol the offset counts from where the module is loaded, which still allows the
    // address to be looked up in that module's file.
    const uintptr_t base =
        reinterpret_cast<uintptr_t>(info.dli_saddr ? info.dli_saddr : info.dli_fbase);
    std::snprintf(offset, sizeof offset, "+0x%lx", static_cast<unsigned long>(pc - base));
    out.lines.push_back("  File \"" + std::string(info.dli_fname ? info.dli_fname : "??") +
                        "\", line 0 in " +
                        (info.dli_sname ? demangle(info.dli_sname) : std::string("??")) + offset);
    return;
  }
  char raw[40];
  std::snprintf(raw, sizeof raw, "  File \"??\", line 0 in 0x%lx", static_cast<unsigned long>(pc));
  out.lines.emplace_back(raw);
}

std::vector<pid_t> list_threads() {
  std::vector<pid_t> tids;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return tids;
  while (dirent* entry = readdir(dir)) {
    // Skips "." and ".."; the remaining entries are named by thread identifier.
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    tids.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
  }
  closedir(dir);
  return tids;
}

// Gives an empty name when the entry cannot be read, for instance because the thread has ended
// since it was listed.
std::string thread_name(pid_t tid) {
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/comm";
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return {};
  char name[64] = {};
  if (!std::fgets(name, sizeof name, f)) name[0] = 0;
  std::fclose(f);
  std::string result(name);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result;
}

// The frames of another thread, or -1 when it did not answer in time.
int capture_thread(pid_t tid, void** frames) {
  // The count is reset before the target is set and the signal sent; the other way round, a quick
  // answer could be overwritten with -1.
  g_capture.count.store(-1);
  g_capture.target.store(tid);
  // Fails when the thread has already ended, so there is nothing to wait for.
  if (syscall(SYS_tgkill, getpid(), tid, g_signal) != 0) {
    g_capture.target.store(0);
    return -1;
  }
  // Bounds the wait for a thread that blocks the signal or cannot run; each such thread delays the
  // dump by about half a second.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  int count = -1;
  while ((count = g_capture.count.load()) < 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  g_capture.target.store(0);
  if (count < 0) return -1;
  // Copied out because the next thread asked overwrites the shared array.
  std::memcpy(frames, g_capture.frames, sizeof(void*) * static_cast<std::size_t>(count));
  return count;
}

}  // namespace

bool prepare_stack_dumps() {
  if (g_prepared.load()) return true;
  // The first backtrace() loads the unwinder; do it now, never inside the signal handler.
  void* warm[4];
  backtrace(warm, 4);
#ifdef POS_HAVE_LIBBACKTRACE
  g_bt_state = backtrace_create_state(nullptr, 1, on_bt_error, nullptr);
#endif
  // SIGRTMIN is a run-time value in the C library, so the signal number is worked out here and
  // kept for capture_thread.
  g_signal = SIGRTMIN + 4;
  struct sigaction action {};
  action.sa_sigaction = on_dump_signal;
  // SA_RESTART lets many interrupted system calls resume instead of failing with EINTR in threads
  // that know nothing of the dump.
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  if (sigaction(g_signal, &action, nullptr) != 0) return false;
  // Set last, so a thread that sees it true also finds the signal number and the handler in place.
  // After a failure it stays false and a later call tries again.
  g_prepared.store(true);
  return true;
}

void write_all_thread_stacks(std::FILE* out, int timeout_seconds) {
  if (!out) return;
  std::lock_guard guard(g_dump_mutex);
  // Hours, minutes and seconds: 3725 prints as 1:02:05.
  std::fprintf(out, "Timeout (%d:%02d:%02d)!\n", timeout_seconds / 3600,
               (timeout_seconds / 60) % 60, timeout_seconds % 60);
  const pid_t self = current_tid();
  for (pid_t tid : list_threads()) {
    void* frames[kMaxFrames];
    int count = 0;
    int skip = 0;
    // The dumping thread reads its own stack directly, with no handler frames to skip.
    if (tid == self) {
      count = backtrace(frames, kMaxFrames);
    } else if (g_prepared.load()) {
      count = capture_thread(tid, frames);
      skip = kHandlerFrames;
    } else {
      // Without a successful prepare_stack_dumps there is no handler to answer, so other threads
      // are listed without frames.
      count = -1;
    }
    std::string name = thread_name(tid);
    std::fprintf(out, "\nThread %d%s%s%s (most recent call first):\n", static_cast<int>(tid),
                 name.empty() ? "" : " (", name.c_str(), name.empty() ? "" : ")");
    if (count < 0) {
      std::fprintf(out, "  <no answer>\n");
      continue;
    }
    FrameLines lines;
    // The first frame kept from a signalled thread is the exact instruction it was interrupted at,
    // so it is not stepped back. The rest, and all frames of the dumping thread, are return
    // addresses.
    for (int i = skip; i < count; ++i) describe_frame(frames[i], i > skip || tid == self, lines);
    for (const auto& line : lines.lines) std::fprintf(out, "%s\n", line.c_str());
  }
  std::fprintf(out, "\n");
  std::fflush(out);
}

}  // namespace pos::platform

#endif  // !_WIN32
