#pragma once
// The QObjects alive in the process and the timers they hold, counted through Qt's object hooks
// from the moment a LiveObjects is made: what a session leaves behind shows here even when it has
// no parent, lives under the event dispatcher or on another thread.

#include <QString>
#include <map>

namespace pos::test {

class LiveObjects {
 public:
  // Only one at a time; the hooks it replaces are called too and put back when it goes.
  LiveObjects();
  ~LiveObjects();
  LiveObjects(const LiveObjects&) = delete;
  LiveObjects& operator=(const LiveObjects&) = delete;

  // Objects made since construction and not yet destroyed.
  int objects() const;
  // Timers of those objects still registered with the user-interface thread's event loop.
  int timers() const;
  // The live objects by class name, and their timers ("QLineEdit's timers"), for a failure
  // message; call it on the user-interface thread
  // while no other thread makes or destroys objects.
  std::map<QString, int> by_class() const;
};

}  // namespace pos::test
