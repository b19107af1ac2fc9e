#pragma once
// The strip of held orders above the product grid: one chip per held order (customer and line
// count) that resumes it, with a small button that deletes it.

#include <QFrame>

namespace pos::sales {

class HeldOrdersStrip : public QFrame {
  Q_OBJECT

 public:
  HeldOrdersStrip(QWidget* parent, bool is_ltr);

  // Reads the held orders again and rebuilds the chips.
  void refresh();

 signals:
  void resume_requested(qint64 order_id);
  void delete_requested(qint64 order_id);
  // The chips were rebuilt (the strip's height may have changed).
  void refreshed();

 private:
  bool is_ltr_;
};

}  // namespace pos::sales
