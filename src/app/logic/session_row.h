#pragma once
// The employee's `user_sessions` row of one main window: opened when the window is built,
// closed once, on close or logout, whichever comes first.

#include <QtGlobal>
#include <optional>

namespace pos::app {

class SessionRow {
 public:
  // Inserts the row for the employee (NULL when the record carries no id); prints
  // "Session Start Error: " and keeps no id when the write fails.
  void open(std::optional<qint64> employee_id);
  // Writes the logout time once; later calls do nothing. A failed write prints
  // "Session End Error: " and is not tried again.
  void end();

  std::optional<qint64> id() const { return id_; }
  bool ended() const { return ended_; }

 private:
  std::optional<qint64> id_;
  bool ended_ = false;
};

}  // namespace pos::app
