#pragma once
// The zakat page: the hawl worked out as a small sheet (stock, customer debts, supplier debts,
// the cash as an editable figure, the total), four result cards and a written summary. Editing
// the cash is a what-if for the open page: the total and the hawl and zakat cards follow every
// edit that reads as a number; nothing is stored.

#include <QString>
#include <QWidget>

#include "reports/logic/zakat_figures.h"
#include "reports/report_tab_bar.h"

class QLabel;
class QLineEdit;

namespace pos::reports {

class ZakatCard;

class ZakatPage : public QWidget {
  Q_OBJECT

 public:
  ZakatPage(QWidget* parent, bool is_ltr, const ZakatFigures& figures,
            const RegisterScale& register_scale);

  QLineEdit* cash_entry() const { return cash_entry_; }
  QString total_text() const;
  // From the reading-start side: nisab, customer debts, hawl, zakat due.
  ZakatCard* card(int index) const { return cards_.at(index); }
  ZakatCard* hawl_card() const { return cards_.at(2); }
  ZakatCard* zakat_card() const { return cards_.at(3); }
  QString summary_text() const;

 private:
  void recalculate_zakat();

  ZakatFigures figures_;
  QLineEdit* cash_entry_ = nullptr;
  QLabel* total_lbl_ = nullptr;
  QLabel* summary_ = nullptr;
  std::vector<ZakatCard*> cards_;
};

}  // namespace pos::reports
