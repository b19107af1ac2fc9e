/*
 * Keeps one process-wide list of writers and holds them still while a PausedWriters object lives.
 * Its constructor copies the list and calls each pause; resume_now, called directly or by the
 * destructor, plays the resumes backwards. An exception from one callback is printed and dropped,
 * so the remaining writers are still called.
 */
#include "core/background_writers.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace pos {

namespace {

struct Registry {
  std::mutex mutex;
  int next_id = 1;
  // Ids only grow and the map is sorted by id, so walking it gives the registration order.
  std::map<int, BackgroundWriter> writers;
};

Registry& registry() {
  static Registry r;
  return r;
}

std::mutex& end_mutex() {
  static std::mutex m;
  return m;
}

std::function<void(int)>& end_handler() {
  static std::function<void(int)> h;
  return h;
}

void run_quietly(const std::function<void()>& f, const char* what) {
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Background writer %s error: %s\n", what, e.what());
  } catch (...) {
    std::fprintf(stderr, "Background writer %s error: unknown error\n", what);
  }
}

}  // namespace

int register_background_writer(BackgroundWriter writer) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const int id = r.next_id++;
  r.writers.emplace(id, std::move(writer));
  return id;
}

void unregister_background_writer(int id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.writers.erase(id);
}

PausedWriters::PausedWriters() {
  std::vector<BackgroundWriter> writers;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& [id, w] : r.writers) writers.push_back(w);
  }
  // Paused outside the registry's lock: a writer that is stopping may unregister others.
  for (const auto& w : writers) run_quietly(w.pause, "pause");
  // Works on the copied list: a writer registered during the pause gets no resume, and one
  // unregistered meanwhile still does.
  resume_all_ = [writers] {
    for (auto it = writers.rbegin(); it != writers.rend(); ++it) run_quietly(it->resume, "resume");
  };
}

PausedWriters::~PausedWriters() {
  if (!keep_) resume_now();
}

void PausedWriters::resume_now() {
  // Emptied before it runs, so a second call, or the destructor after an early resume, does
  // nothing.
  auto resume = std::exchange(resume_all_, nullptr);
  if (resume) resume();
}

void end_process_now(int status) {
  std::function<void(int)> handler;
  {
    std::lock_guard lock(end_mutex());
    handler = end_handler();
  }
  if (handler) {
    handler(status);
    return;
  }
  // _Exit skips destructors and exit handlers, so buffered output is flushed first.
  std::fflush(nullptr);
  std::_Exit(status);
}

void set_process_end_for_tests(std::function<void(int)> handler) {
  std::lock_guard lock(end_mutex());
  end_handler() = std::move(handler);
}

}  // namespace pos
