#pragma once
// The returns list: its title and the seven-column table of every returned line, newest first,
// the invoice number at the reading start. Rows are read in the background; a long history is
// put in the table a slice per event-loop turn, so the window keeps answering while it fills.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "reports/logic/returns_report.h"
#include "ui/live_scaling.h"

class QLabel;
class QVBoxLayout;

namespace pos {
class CustomTreeTable;
}

namespace pos::reports {

class LoadingPanel;

class ReturnsPage : public QWidget {
  Q_OBJECT

 public:
  ReturnsPage(QWidget* parent, bool is_ltr, const ComponentScaling& scaling);

  // What shows above the table while the rows are read; replaced by the next call.
  LoadingPanel* show_loading(const QString& text);
  void show_note(const QString& text);
  // Puts the rows in the table, then drops the loading panel or note.
  void fill(std::vector<ReturnRow> rows);

  CustomTreeTable* table() const { return table_; }
  bool filled() const { return filled_; }
  // The cell texts of a table row, left to right.
  QStringList row_texts(int index) const;

 signals:
  void filled_all();

 private:
  void clear_status();
  void fill_slice();

  QVBoxLayout* status_box_ = nullptr;
  CustomTreeTable* table_ = nullptr;
  std::vector<const char*> keys_;  // column keys, left to right
  std::vector<ReturnRow> pending_;
  size_t next_ = 0;
  bool filled_ = false;
};

}  // namespace pos::reports
