/*
 * Shows a customer statement line by line and prints the same statement. statement_lines turns it
 * into styled lines, and build_content maps each style to a font, a colour and a placement, or to
 * a thin rule.
 */
#include "previews/statement_preview.h"

#include <QLabel>

#include "core/translator.h"
#include "previews/preview_layout.h"
#include "ui/colors.h"

namespace pos::previews {

// The statement is no sale: the frame's invoice stays empty and Print sends the statement.
StatementPreviewWindow::StatementPreviewWindow(QWidget* parent,
                                               const printing::CustomerStatement& statement,
                                               platform::PrinterSystem& printers)
    : BasePreviewWindow(parent, _(QStringLiteral("crm_statement_print_title")), {}, printers,
                        _(QStringLiteral("crm_statement_print_title")), 500, 700,
                        [statement, &printers](const printing::InvoiceDocument&,
                                               const printing::PrintTarget& target) {
                          // The callback holds its own copy of the statement and ignores the
                          // invoice it is handed; statement_ is a second copy, used for drawing.
                          printing::print_customer_statement(statement, printers, target);
                        }),
      statement_(statement) {
  setObjectName(QStringLiteral("statement_preview"));
  // build_content reads statement_, so this call has to wait until that member is initialised.
  assemble();
}

void StatementPreviewWindow::build_content(QWidget* parent) {
  using Style = printing::StatementLine::Style;
  const Direction dir = current_direction();
  for (const printing::StatementLine& line : printing::statement_lines(statement_)) {
    // A separator becomes a 1 px rule, and its text is not used.
    if (line.style == Style::Separator) {
      auto* rule = make_box(QStringLiteral("separator"), QStringLiteral("#eee"));
      rule->setFixedHeight(1);
      stack(parent, rule, Fill::Stretch, margins_xy(20, 8));
      continue;
    }
    // Any style not named here falls to the plain 12 px font.
    const QFont font = line.style == Style::Title   ? cairo(18, true)
                       : line.style == Style::Bold  ? cairo(14, true)
                       : line.style == Style::Small ? cairo(11)
                                                    : cairo(12);
    QLabel* label = make_label(line.text, font,
                               line.style == Style::Small ? QStringLiteral("gray") : QString());
    label->setObjectName(QStringLiteral("statement_line"));
    label->setWordWrap(true);
    // An uncentred label is stretched over the full width, so its place within the line comes from
    // this text alignment: right in Arabic, left in English.
    label->setAlignment(line.centered ? Qt::AlignCenter : (dir.text_start | Qt::AlignVCenter));
    stack(parent, label, line.centered ? Fill::Center : Fill::Stretch, margins_xy(20, 2));
  }
}

}  // namespace pos::previews
