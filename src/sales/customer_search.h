#pragma once
// The sale's customer: the entry with up to five suggestions drawn over the page under it, moved
// through with the arrows, and the choice that sets the customer and its price type. The walk-in
// customer at retail prices until another is chosen.

#include <QString>
#include <QWidget>
#include <vector>

#include "sales/logic/customer_lookup.h"

class QKeyEvent;
class QLineEdit;

namespace pos {
class SearchList;
}

namespace pos::sales {

class CustomerSearch : public QWidget {
  Q_OBJECT

 public:
  // `list_page`: the page the suggestions are drawn over; it holds the entry.
  CustomerSearch(QWidget* parent, QWidget* list_page, bool is_ltr);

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

  // What the entry shows for the sale's customer: her name as the lists show it, marked to be
  // renamed when she reads as a built-in customer.
  QString shown_name() const;
  // The name typed in the entry and not taken by Enter or a click, trimmed; empty while the entry
  // shows the sale's customer or nothing.
  QString name_not_taken() const;
  // The entry shows the sale's customer again, from the start of her name, the list closed.
  void show_sale_customer();

  // For the page's layout and tests.
  QLineEdit* entry() const { return entry_; }
  SearchList* suggestion_list() const { return list_; }
  const std::vector<CustomerSuggestion>& suggestions() const { return suggestions_; }
  int highlighted() const { return highlighted_; }

 signals:
  void selected(const QString& name, const QString& price_type);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void draw_suggestions();
  bool key_press(QKeyEvent* event);
  void show_name(const QString& name);

  QLineEdit* entry_ = nullptr;
  SearchList* list_ = nullptr;
  std::vector<CustomerSuggestion> suggestions_;
  int highlighted_ = -1;
  // A key went down in the entry since it took the focus or last searched.
  bool key_pressed_ = false;
  QString customer_;
  QString price_type_;
};

}  // namespace pos::sales
