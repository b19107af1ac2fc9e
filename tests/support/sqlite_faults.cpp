/*
 * Puts a thin layer between SQLite and its real allocator and file system, and makes a chosen call
 * fail. Arming fills `g_armed`; the allocator and file wrappers ask `fails()` before they forward,
 * and it counts down only for the armed kind and thread. The allocator is replaced during static
 * initialization, the file layer at the first arm. There is one armed fault for the whole process,
 * so a new arm replaces the last one.
 */
#include "support/sqlite_faults.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace pos::test {

namespace {

// What is armed, for which thread, and how many calls are left before the fault.
struct Armed {
  std::atomic<int> kind{-1};  // a SqliteFault, -1: nothing
  // The thread whose calls count; calls of other threads pass through and leave `left` alone.
  std::atomic<std::thread::id> thread{};
  std::atomic<int> left{0};
  // Set once the fault has struck; it outlives the disarm, which reports it, and is cleared by the
  // next arm.
  std::atomic<bool> reached{false};
};
Armed g_armed;

// True when this call is the one to fail (or, for a full disk, any call after it).
bool fails(SqliteFault kind) {
  if (g_armed.kind.load(std::memory_order_relaxed) != static_cast<int>(kind)) return false;
  if (g_armed.thread.load() != std::this_thread::get_id()) return false;
  // Past the n-th write the countdown no longer matters: the disk stays full for that thread until
  // a disarm or a new arm.
  if (kind == SqliteFault::disk_full && g_armed.reached.load()) return true;
  // `fetch_sub` gives the value before the subtraction. Armed with 3, the calls see 3, 2 and 1,
  // and the third fails; later ones see 0, -1 and so on, so the other kinds fail just once.
  if (g_armed.left.fetch_sub(1) != 1) return false;
  g_armed.reached = true;
  return true;
}

// ---------------------------------------------------------------- the allocator

sqlite3_mem_methods g_real_memory{};

void* fault_malloc(int n) {
  // Shares one countdown with `fault_realloc`: armed with 2, a malloc followed by a realloc makes
  // the realloc fail.
  return fails(SqliteFault::allocation) ? nullptr : g_real_memory.xMalloc(n);
}
void fault_free(void* p) { g_real_memory.xFree(p); }
void* fault_realloc(void* p, int n) {
  // The real allocator is not called on a failure, so the old block stays valid and still belongs
  // to the caller, as SQLite expects of a failed realloc.
  return fails(SqliteFault::allocation) ? nullptr : g_real_memory.xRealloc(p, n);
}
int fault_size(void* p) { return g_real_memory.xSize(p); }
int fault_roundup(int n) { return g_real_memory.xRoundup(n); }
int fault_init(void* data) { return g_real_memory.xInit(data); }
void fault_shutdown(void* data) { g_real_memory.xShutdown(data); }

// Before main, so before anything of this executable starts SQLite.
const bool g_memory_wrapped = [] {
  // The real methods must be fetched before the wrappers go in, since the wrappers forward to
  // them. SQLite refuses both calls once it is initialized, and then the real allocator stays in
  // place.
  if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_real_memory) != SQLITE_OK) return false;
  static sqlite3_mem_methods wrapped = {
      fault_malloc,  fault_free, fault_realloc,  fault_size,
      fault_roundup, fault_init, fault_shutdown, g_real_memory.pAppData};
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &wrapped) == SQLITE_OK;
}();

// ---------------------------------------------------------------- files

sqlite3_vfs* g_real_vfs = nullptr;

// Our part of an open file, the real file's storage right behind it.
struct FaultFile {
  // Must stay the first member: SQLite hands back a `sqlite3_file*`, which `real_of` casts to the
  // whole `FaultFile`.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* real_of(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int f_close(sqlite3_file* f) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xClose(real);
}
// Ends the process where it stands, nothing flushed or unwound.
void killed_here() {
  // SIGKILL cannot be caught, so no handler or destructor runs. Writes already passed to the
  // system stay in the files, as only the process dies, not the machine.
  if (fails(SqliteFault::kill)) ::kill(::getpid(), SIGKILL);
}

int f_read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  // The kill is tested before the real call, so the n-th operation itself never takes place.
  // Reads, writes, truncations and syncs share this countdown, and likewise the one for `io`.
  killed_here();
  if (fails(SqliteFault::io)) return SQLITE_IOERR_READ;
  sqlite3_file* real = real_of(f);
  return real->pMethods->xRead(real, buffer, amount, offset);
}
int f_write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  killed_here();
  if (fails(SqliteFault::io)) return SQLITE_IOERR_WRITE;
  // Only writes count towards a full disk. The tests before this one do not use up its countdown,
  // because `fails` returns early for a kind that is not armed.
  if (fails(SqliteFault::disk_full)) return SQLITE_FULL;
  sqlite3_file* real = real_of(f);
  return real->pMethods->xWrite(real, buffer, amount, offset);
}
int f_truncate(sqlite3_file* f, sqlite3_int64 size) {
  killed_here();
  if (fails(SqliteFault::io)) return SQLITE_IOERR_TRUNCATE;
  sqlite3_file* real = real_of(f);
  return real->pMethods->xTruncate(real, size);
}
// A test needs no file on the disk's surface, and a sweep runs a write path thousands of times.
int f_sync(sqlite3_file*, int) {
  killed_here();
  return fails(SqliteFault::io) ? SQLITE_IOERR_FSYNC : SQLITE_OK;
}
int f_file_size(sqlite3_file* f, sqlite3_int64* size) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xFileSize(real, size);
}
int f_lock(sqlite3_file* f, int level) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xLock(real, level);
}
int f_unlock(sqlite3_file* f, int level) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xUnlock(real, level);
}
int f_check_reserved(sqlite3_file* f, int* out) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xCheckReservedLock(real, out);
}
int f_file_control(sqlite3_file* f, int op, void* arg) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xFileControl(real, op, arg);
}
int f_sector_size(sqlite3_file* f) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xSectorSize(real);
}
int f_device_characteristics(sqlite3_file* f) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xDeviceCharacteristics(real);
}
int f_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xShmMap(real, page, size, extend, out);
}
int f_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xShmLock(real, offset, n, flags);
}
void f_shm_barrier(sqlite3_file* f) {
  sqlite3_file* real = real_of(f);
  real->pMethods->xShmBarrier(real);
}
int f_shm_unmap(sqlite3_file* f, int remove) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xShmUnmap(real, remove);
}
int f_fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  sqlite3_file* real = real_of(f);
  // Pages read through a mapping obtained here do not pass `f_read`, so they are not counted.
  return real->pMethods->xFetch(real, offset, amount, out);
}
int f_unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  sqlite3_file* real = real_of(f);
  return real->pMethods->xUnfetch(real, offset, p);
}

// One table per version of the real file's methods: SQLite calls the later ones only when the
// version says they are there.
const sqlite3_io_methods& methods_for(int version) {
  static const auto make = [](int v) {
    // The entries are positional and must keep the order of the fields in `sqlite3_io_methods`.
    return sqlite3_io_methods{v,
                              f_close,
                              f_read,
                              f_write,
                              f_truncate,
                              f_sync,
                              f_file_size,
                              f_lock,
                              f_unlock,
                              f_check_reserved,
                              f_file_control,
                              f_sector_size,
                              f_device_characteristics,
                              v >= 2 ? f_shm_map : nullptr,
                              v >= 2 ? f_shm_lock : nullptr,
                              v >= 2 ? f_shm_barrier : nullptr,
                              v >= 2 ? f_shm_unmap : nullptr,
                              v >= 3 ? f_fetch : nullptr,
                              v >= 3 ? f_unfetch : nullptr};
  };
  static const sqlite3_io_methods tables[3] = {make(1), make(2), make(3)};
  // A version above 3 gets the table of version 3, so SQLite does not look for methods the wrapper
  // lacks; version 2 picks `tables[1]`.
  return tables[std::clamp(version, 1, 3) - 1];
}

int v_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  // The space behind `f` exists because `wrap_files` adds the real layer's `szOsFile` to the size
  // of `FaultFile`.
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  // Cleared first so that the test below sees a null if the real open leaves the field untouched.
  f->real->pMethods = nullptr;
  const int rc = g_real_vfs->xOpen(g_real_vfs, name, f->real, flags, out_flags);
  // SQLite calls `xClose` whenever `pMethods` is set, even after a failed open. Following the real
  // file's field makes the close reach the real layer exactly when that layer wants it.
  f->base.pMethods = f->real->pMethods ? &methods_for(f->real->pMethods->iVersion) : nullptr;
  return rc;
}
int v_delete(sqlite3_vfs*, const char* name, int sync_dir) {
  // The real layer gets its own `sqlite3_vfs`, not the wrapper, since its methods may read fields
  // of their own structure, such as `pAppData`. The other forwarding calls do the same.
  return g_real_vfs->xDelete(g_real_vfs, name, sync_dir);
}
int v_access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_real_vfs->xAccess(g_real_vfs, name, flags, out);
}
int v_full_pathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_real_vfs->xFullPathname(g_real_vfs, name, n, out);
}
void* v_dl_open(sqlite3_vfs*, const char* name) { return g_real_vfs->xDlOpen(g_real_vfs, name); }
void v_dl_error(sqlite3_vfs*, int n, char* out) { g_real_vfs->xDlError(g_real_vfs, n, out); }
void (*v_dl_sym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return g_real_vfs->xDlSym(g_real_vfs, handle, symbol);
}
void v_dl_close(sqlite3_vfs*, void* handle) { g_real_vfs->xDlClose(g_real_vfs, handle); }
int v_randomness(sqlite3_vfs*, int n, char* out) {
  return g_real_vfs->xRandomness(g_real_vfs, n, out);
}
int v_sleep(sqlite3_vfs*, int microseconds) { return g_real_vfs->xSleep(g_real_vfs, microseconds); }
int v_current_time(sqlite3_vfs*, double* out) { return g_real_vfs->xCurrentTime(g_real_vfs, out); }
int v_last_error(sqlite3_vfs*, int n, char* out) {
  return g_real_vfs->xGetLastError(g_real_vfs, n, out);
}
int v_current_time_int64(sqlite3_vfs*, sqlite3_int64* out) {
  return g_real_vfs->xCurrentTimeInt64(g_real_vfs, out);
}

std::atomic<bool> g_files_wrapped{false};

// The default file layer wrapped and made the default, once.
void wrap_files() {
  // Read alone once set, so an arm from a signal handler takes no lock.
  if (g_files_wrapped.load()) return;
  static std::once_flag once;
  std::call_once(once, [] {
    // Must come before the registration below: afterwards the default is the wrapper, which would
    // forward to itself without end.
    g_real_vfs = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs vfs{};
    // Version 2 covers `xCurrentTimeInt64`; the system call methods of version 3 are not offered.
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file, enough for our part and the real one behind
    // it.
    vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real_vfs->szOsFile;
    vfs.mxPathname = g_real_vfs->mxPathname;
    vfs.zName = "pos_test_faults";
    vfs.xOpen = v_open;
    vfs.xDelete = v_delete;
    vfs.xAccess = v_access;
    vfs.xFullPathname = v_full_pathname;
    vfs.xDlOpen = v_dl_open;
    vfs.xDlError = v_dl_error;
    vfs.xDlSym = v_dl_sym;
    vfs.xDlClose = v_dl_close;
    vfs.xRandomness = v_randomness;
    vfs.xSleep = v_sleep;
    vfs.xCurrentTime = v_current_time;
    vfs.xGetLastError = v_last_error;
    vfs.xCurrentTimeInt64 = v_current_time_int64;
    // The 1 makes it the default, so connections that name no file layer go through it.
    sqlite3_vfs_register(&vfs, 1);
    // Set last, so the shortcut above is taken only once the wrapper is registered.
    g_files_wrapped = true;
  });
}

}  // namespace

bool sqlite_faults_available() { return g_memory_wrapped; }

void arm_sqlite_fault(SqliteFault kind, int nth) {
  arm_sqlite_fault_on(std::this_thread::get_id(), kind, nth);
}

void arm_sqlite_fault_on(std::thread::id thread, SqliteFault kind, int nth) {
  // Done for every kind, `allocation` included, and before the new count is set, so the
  // registration does not use it up.
  wrap_files();
  // With the kind at -1, calls return at the first test of `fails`, so they do not count while the
  // fields change. The real kind is stored last for the same reason.
  g_armed.kind = -1;
  g_armed.thread = thread;
  g_armed.left = nth;
  g_armed.reached = false;
  g_armed.kind = static_cast<int>(kind);
}

bool disarm_sqlite_fault() {
  g_armed.kind = -1;
  return g_armed.reached.load();
}

}  // namespace pos::test
