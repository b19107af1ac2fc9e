#pragma once
// The columns dialog of a list: a heading, one box per column (shown or not) in a scrolling
// list, and Save. What Save stores is the owner's business; the close button and Escape leave
// without saving.

#include <QHash>
#include <QSet>
#include <QString>
#include <vector>

#include "ui/colors.h"
#include "ui/modal_window.h"

class QCheckBox;
class QPushButton;

namespace pos {

struct ColumnChoice {
  QString key;
  QString label;
  bool shown = true;
  bool fixed = false;  // always shown: its box only tells what is stored
};

class ColumnsDialog : public ModalWindow {
  Q_OBJECT

 public:
  ColumnsDialog(QWidget* parent, const QString& title, const QString& header,
                const std::vector<ColumnChoice>& choices, bool is_ltr);

  // The keys of the unticked boxes, fixed ones left out.
  QSet<QString> unticked() const;
  QCheckBox* box(const QString& key) const { return boxes_.value(key); }
  QPushButton* save_btn() const { return save_btn_; }

 signals:
  void save_requested();

 private:
  QHash<QString, QCheckBox*> boxes_;
  QSet<QString> fixed_;
  QPushButton* save_btn_ = nullptr;
};

}  // namespace pos
