#pragma once
// The threads and timers that write the database on their own (the sync loop, the top-up
// polling, the reminder check) register here, so that replacing or emptying the whole database
// can hold them still and no write lands half in the old content and half in the new.

#include <functional>

namespace pos {

struct BackgroundWriter {
  // Returns once the writer has stopped writing; called from any thread.
  std::function<void()> pause;
  // Lets it go on as before the pause.
  std::function<void()> resume;
};

// Returns an id for unregister_background_writer.
int register_background_writer(BackgroundWriter writer);
void unregister_background_writer(int id);

// Pauses every registered writer (in registration order) for its lifetime and resumes them in
// reverse order when it ends, unless keep_paused() was called (the process ends next).
class PausedWriters {
 public:
  PausedWriters();
  ~PausedWriters();
  PausedWriters(const PausedWriters&) = delete;
  PausedWriters& operator=(const PausedWriters&) = delete;

  void keep_paused() { keep_ = true; }
  void resume_now();

 private:
  std::function<void()> resume_all_;
  bool keep_ = false;
};

// Ends the process at once with `status`: no orderly shutdown step runs (no session stamp, no
// closing report), because the database under the running program was replaced or emptied.
void end_process_now(int status);
// Test seam: end_process_now calls `handler` instead (empty: back to the real exit).
void set_process_end_for_tests(std::function<void(int)> handler);

}  // namespace pos
