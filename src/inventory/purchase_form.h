#pragma once
// The new-purchase sub-tab: the supplier row, the entry row, the lines and the footer, and the
// three operations that join them: adding a line, the figures, and saving the purchase.

#include <QWidget>
#include <optional>

#include "core/user.h"
#include "ui/live_scaling.h"

namespace pos::suppliers {
struct PurchaseLine;
}

namespace pos::inventory {

using suppliers::PurchaseLine;
class EntryRow;
class OcrImport;
class PurchaseFooter;
class PurchaseLinesList;
class SupplierRow;
namespace ocr {
struct OcrMatchResult;
}

class PurchaseForm : public QWidget {
  Q_OBJECT

 public:
  // `scale`: the page's live scaling, which every part of the form registers its widgets with.
  PurchaseForm(QWidget* parent, bool is_ltr, std::optional<UserData> user,
               const ComponentScaling& scale = {});

  void add_to_purchase_list();
  void update_debt_calculation();
  void save_inventory();
  // The lines of an invoice photo appended after those already listed, the figures once;
  // throws, leaving the list as it was, when they cannot all be added.
  void add_ocr_items(const ocr::OcrMatchResult& result) { _add_ocr_items(result); }

  SupplierRow* supplier_row() const { return supplier_; }
  EntryRow* entry_row() const { return entry_; }
  PurchaseLinesList* lines_list() const { return lines_; }
  PurchaseFooter* footer() const { return footer_; }
  // None while the "invoice_ocr" feature was off when the form was built.
  OcrImport* ocr_import() const { return ocr_; }

 signals:
  // After the commit and the form's reset: the stock table and the main window follow.
  void purchase_saved();

 private:
  void _add_ocr_items(const ocr::OcrMatchResult& result);
  void edit_line(const PurchaseLine& line);

  std::optional<UserData> user_;
  SupplierRow* supplier_ = nullptr;
  EntryRow* entry_ = nullptr;
  PurchaseLinesList* lines_ = nullptr;
  PurchaseFooter* footer_ = nullptr;
  OcrImport* ocr_ = nullptr;
};

}  // namespace pos::inventory
