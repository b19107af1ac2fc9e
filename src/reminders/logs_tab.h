#pragma once
// The activity log page: the newest log rows, filtered by text, action and date, every stored
// Arabic value shown in the interface language. Loads run off the user-interface thread; a newer
// load supersedes a running one.

#include <QHash>
#include <QWidget>
#include <memory>

#include "reminders/logic/log_viewer.h"
#include "ui/live_scaling.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pos {
class CustomTreeTable;
class LatestJob;
}  // namespace pos

namespace pos::reminders {

class LogsTab : public QWidget, public LiveScalingMixin {
  Q_OBJECT

 public:
  explicit LogsTab(QWidget* parent);
  ~LogsTab() override;

  // Starts a reload from the current filters; the rows arrive later.
  void load_data();
  void set_date_filter(LogDateMode mode, bool reload = true);
  void apply_custom_date();

  LogDateMode date_filter() const { return date_filter_; }
  QLineEdit* search_entry() const { return search_entry_; }
  QComboBox* type_filter() const { return type_filter_; }
  QPushButton* date_button(LogDateMode mode) const {
    return date_btns_.value(static_cast<int>(mode));
  }
  QLineEdit* start_date_entry() const { return start_date_entry_; }
  QLineEdit* end_date_entry() const { return end_date_entry_; }
  CustomTreeTable* table() const { return tree_; }
  bool loading() const;

 private:
  void create_layout();
  void show_rows(const std::vector<LogDisplayRow>& rows);

  bool is_ltr_;
  LogDateMode date_filter_ = LogDateMode::All;
  QLineEdit* search_entry_ = nullptr;
  QComboBox* type_filter_ = nullptr;
  QHash<int, QPushButton*> date_btns_;
  QLineEdit* start_date_entry_ = nullptr;
  QLineEdit* end_date_entry_ = nullptr;
  CustomTreeTable* tree_ = nullptr;
  std::unique_ptr<LatestJob> job_;
};

}  // namespace pos::reminders
