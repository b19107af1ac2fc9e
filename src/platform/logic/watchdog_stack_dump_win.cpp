// Windows: each other thread is held for the moment its context is read, then walked with
// StackWalk64 and named through the debug-help symbol tables.
#ifdef _WIN32

#include <windows.h>
// dbghelp.h and tlhelp32.h need windows.h first.
#include <dbghelp.h>
#include <tlhelp32.h>

#include <mutex>

#include "platform/logic/watchdog_stack_dump.h"

namespace pos::platform {

namespace {

constexpr int kMaxFrames = 64;
// Held for a whole dump: the debug-help functions are single-threaded, and two dumps at once would
// also mix their output.
std::mutex g_dump_mutex;
bool g_prepared = false;

// Walks the stack into `pcs`; the symbols are looked up later, once the thread runs again, so
// that a thread held while owning the heap lock cannot block the dump.
int collect_frames(HANDLE thread, CONTEXT context, DWORD64* pcs) {
  int count = 0;
  HANDLE process = GetCurrentProcess();
  STACKFRAME64 frame{};
#if defined(_M_X64) || defined(__x86_64__)
  const DWORD machine = IMAGE_FILE_MACHINE_AMD64;
  frame.AddrPC.Offset = context.Rip;
  frame.AddrFrame.Offset = context.Rbp;
  frame.AddrStack.Offset = context.Rsp;
#elif defined(_M_ARM64) || defined(__aarch64__)
  const DWORD machine = IMAGE_FILE_MACHINE_ARM64;
  frame.AddrPC.Offset = context.Pc;
  frame.AddrFrame.Offset = context.Fp;
  frame.AddrStack.Offset = context.Sp;
#else
  const DWORD machine = IMAGE_FILE_MACHINE_I386;
  frame.AddrPC.Offset = context.Eip;
  frame.AddrFrame.Offset = context.Ebp;
  frame.AddrStack.Offset = context.Esp;
#endif
  frame.AddrPC.Mode = AddrModeFlat;
  frame.AddrFrame.Mode = AddrModeFlat;
  frame.AddrStack.Mode = AddrModeFlat;
  // Ends at kMaxFrames, when the walk fails, or at a zero program counter, which marks the end of
  // the stack. Deeper stacks lose their oldest calls.
  while (count < kMaxFrames) {
    if (!StackWalk64(machine, process, thread, &frame, &context, nullptr, SymFunctionTableAccess64,
                     SymGetModuleBase64, nullptr) ||
        frame.AddrPC.Offset == 0) {
      break;
    }
    pcs[count++] = frame.AddrPC.Offset;
  }
  return count;
}

void write_frames(std::FILE* out, const DWORD64* pcs, int count) {
  HANDLE process = GetCurrentProcess();
  for (int i = 0; i < count; ++i) {
    // SYMBOL_INFO ends in the name's first character, so the extra bytes hold the rest of it.
    // Names longer than the limit given in MaxNameLen are cut.
    char buffer[sizeof(SYMBOL_INFO) + 256] = {};
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = 255;
    DWORD64 displacement = 0;
    const char* function =
        SymFromAddr(process, pcs[i], &displacement, symbol) ? symbol->Name : "??";
    IMAGEHLP_LINE64 line{};
    line.SizeOfStruct = sizeof(line);
    DWORD line_displacement = 0;
    if (SymGetLineFromAddr64(process, pcs[i], &line_displacement, &line)) {
      std::fprintf(out, "  File \"%s\", line %lu in %s\n", line.FileName,
                   static_cast<unsigned long>(line.LineNumber), function);
    } else {
      std::fprintf(out, "  File \"??\", line 0 in %s\n", function);
    }
  }
}

}  // namespace

bool prepare_stack_dumps() {
  if (g_prepared) return true;
  // Set before SymInitialize so that the options hold for the modules it enumerates. Deferred
  // loading puts off reading a module's symbols until an address in it is first looked up.
  SymSetOptions(SymGetOptions() | SYMOPT_LOAD_LINES | SYMOPT_DEFERRED_LOADS | SYMOPT_UNDNAME);
  g_prepared = SymInitialize(GetCurrentProcess(), nullptr, TRUE) != FALSE;
  return g_prepared;
}

void write_all_thread_stacks(std::FILE* out, int timeout_seconds) {
  if (!out) return;
  std::lock_guard guard(g_dump_mutex);
  std::fprintf(out, "Timeout (%d:%02d:%02d)!\n", timeout_seconds / 3600,
               (timeout_seconds / 60) % 60, timeout_seconds % 60);
  const DWORD pid = GetCurrentProcessId();
  const DWORD self = GetCurrentThreadId();
  // A thread snapshot covers the whole system whatever process identifier is passed, hence the
  // owner check in the loop.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot != INVALID_HANDLE_VALUE) {
    THREADENTRY32 entry{};
    // Thread32First fails unless the structure's size is filled in.
    entry.dwSize = sizeof(entry);
    for (BOOL ok = Thread32First(snapshot, &entry); ok; ok = Thread32Next(snapshot, &entry)) {
      if (entry.th32OwnerProcessID != pid) continue;
      std::fprintf(out, "\nThread 0x%08lx (most recent call first):\n",
                   static_cast<unsigned long>(entry.th32ThreadID));
      // A thread that suspended itself could not go on to resume itself, so the dumping thread
      // captures its own registers and walks from there.
      if (entry.th32ThreadID == self) {
        CONTEXT context{};
        RtlCaptureContext(&context);
        DWORD64 pcs[kMaxFrames];
        write_frames(out, pcs, collect_frames(GetCurrentThread(), context, pcs));
        continue;
      }
      HANDLE thread =
          OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE,
                     entry.th32ThreadID);
      if (!thread) {
        std::fprintf(out, "  <no answer>\n");
        continue;
      }
      DWORD64 pcs[kMaxFrames];
      // Stays -1 when the thread cannot be suspended or its registers cannot be read, which prints
      // as no answer; 0 would mean a walk that found no frames.
      int count = -1;
      if (SuspendThread(thread) != static_cast<DWORD>(-1)) {
        CONTEXT context{};
        // Tells GetThreadContext which registers to fetch; the walk needs the control registers
        // among them.
        context.ContextFlags = CONTEXT_FULL;
        if (GetThreadContext(thread, &context)) count = collect_frames(thread, context, pcs);
        // Undoes the suspension even when the context could not be read, or the thread would stay
        // stopped. It comes before write_frames, because printing and symbol lookup may need locks
        // the held thread owns.
        ResumeThread(thread);
      }
      if (count < 0) {
        std::fprintf(out, "  <no answer>\n");
      } else {
        write_frames(out, pcs, count);
      }
      CloseHandle(thread);
    }
    CloseHandle(snapshot);
  }
  std::fprintf(out, "\n");
  std::fflush(out);
}

}  // namespace pos::platform

#endif  // _WIN32
