#pragma once
// The customer statement on screen before it goes to the roll printer: the same lines as on
// paper, in the same order and weights.

#include "platform/print_printers.h"
#include "previews/preview_window.h"
#include "printing/logic/receipt_printer.h"

namespace pos::previews {

class StatementPreviewWindow : public BasePreviewWindow {
  Q_OBJECT

 public:
  // Print sends the statement to print_customer_statement on `printers`.
  StatementPreviewWindow(QWidget* parent, const printing::CustomerStatement& statement,
                         platform::PrinterSystem& printers = platform::system_printers());

  const printing::CustomerStatement& statement() const { return statement_; }

 protected:
  void build_content(QWidget* parent) override;

 private:
  printing::CustomerStatement statement_;
};

}  // namespace pos::previews
