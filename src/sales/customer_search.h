#pragma once
// The sale's customer: the entry with up to five suggestions under it, moved through with the
// arrows, and the choice that sets the customer and its price type. The walk-in customer at
// retail prices until another is chosen.

#include <QString>
#include <QWidget>
#include <vector>

#include "sales/logic/customer_lookup.h"

class QFrame;
class QKeyEvent;
class QLineEdit;

namespace pos::sales {

class CustomerSearch : public QWidget {
  Q_OBJECT

 public:
  CustomerSearch(QWidget* parent, bool is_ltr);

  // The stored name and price-type word of the sale's customer.
  QString customer() const { return customer_; }
  QString price_type() const { return price_type_; }

  // Sets the customer, shows its name and emits `selected`.
  void select(const QString& name, const QString& price_type = QString());
  // Sets the customer and shows its name without telling the page (a reset or a resumed order).
  void show_customer(const QString& name, const QString& price_type);
  // Enter: the highlighted suggestion, else the typed name at retail prices.
  bool select_from_entry();
  // F4: the entry with its text selected.
  void focus_entry();
  void search();
  void navigate(bool down);
  void reset_suggestions();

  // For the page's layout and tests.
  QLineEdit* entry() const { return entry_; }
  QFrame* suggestions_frame() const { return suggestions_frame_; }
  const std::vector<CustomerSuggestion>& suggestions() const { return suggestions_; }
  int highlighted() const { return highlighted_; }

 signals:
  void selected(const QString& name, const QString& price_type);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void draw_suggestions();
  bool key_press(QKeyEvent* event);

  QLineEdit* entry_ = nullptr;
  QFrame* suggestions_frame_ = nullptr;
  std::vector<CustomerSuggestion> suggestions_;
  int highlighted_ = -1;
  QString customer_;
  QString price_type_;
};

}  // namespace pos::sales
