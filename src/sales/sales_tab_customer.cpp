// The sale's customer: suggestions under the customer entry, the highlight moved by the
// arrows, and the selection that sets the price type and re-prices the cards.
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "sales/sales_tab.h"
#include "sales/sales_tab_style.h"
#include "ui/logic/bidi_text.h"

namespace pos::sales {

// Turns the text of the customer entry into a list of suggestion buttons and the chosen one into
// the sale's customer. A search fills customers_list, draw_customer_suggestions paints it, and
// selected_customer_idx, where -1 means none, marks the highlighted row. The arrows move that
// index and search again; a click or select_customer_from_entry ends in select_customer, which
// clears the suggestions. An empty entry clears them too.
void SalesTab::on_customer_search() {
  const QString text = customer_search_entry->text().trimmed();
  if (text.isEmpty()) {
    reset_customer_search();
    return;
  }
  auto conn = connect_db();
  customers_list = search_customers(conn, text);
  draw_customer_suggestions();
}

void SalesTab::draw_customer_suggestions() {
  clear_children(customer_suggestions_frame);
  if (customers_list.empty()) {
    customer_suggestions_frame->setFixedHeight(0);
    return;
  }
  // Each suggestion gets 35 pixels for a button of 30, so three of them make the frame 105 high.
  customer_suggestions_frame->setFixedHeight(35 * static_cast<int>(customers_list.size()));
  // The frame must already have its layout; the buttons are added to it without a check.
  auto* layout = customer_suggestions_frame->layout();
  for (size_t i = 0; i < customers_list.size(); ++i) {
    const CustomerSuggestion& row = customers_list[i];
    // The debt marker is Arabic in every language.
    const QString text =
        fix_arabic_bidi(translate_customer_name(row.name) + QStringLiteral(" (دين: ") +
                        format_amount(row.debt.value_or(0.0)) + QStringLiteral(")"));
    auto* button = new QPushButton(text, customer_suggestions_frame);
    button->setFixedHeight(30);
    button->setFont(cairo_font(13));
    // Focus stays in the customer entry, so the cashier can go on typing or using the arrows.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    const bool highlighted = static_cast<int>(i) == selected_customer_idx;
    const ColorPair fill = highlighted ? ColorPair("#f0f0f0", "#2b2b2b") : ColorPair("transparent");
    style_button(button, fill, ColorPair("#f0f0f0"), ColorPair("black", "#ecf0f1"), 4);
    // setStyleSheet replaces the whole sheet, so the alignment is appended to what style_button
    // has just set.
    button->setStyleSheet(button->styleSheet() +
                          QStringLiteral("QPushButton { text-align: right; }"));
    button->setProperty("highlighted", highlighted);
    // Copies for the click handler: selecting a customer clears customers_list, and row with it.
    const QString name = row.name;
    const QString price_type = row.price_type;
    connect(button, &QPushButton::clicked, this,
            guarded([this, name, price_type] { select_customer(name, price_type); }));
    layout->addWidget(button);
  }
}

// An empty price type counts as kRetail. The entry shows the translated name, while
// selected_customer keeps the name as it was passed.
void SalesTab::select_customer(const QString& name, const QString& price_type) {
  selected_customer = name;
  selected_customer_price_type = price_type.isEmpty() ? QString::fromUtf8(kRetail) : price_type;
  customer_search_entry->setText(translate_customer_name(name));
  reset_customer_search();
  update_debt_labels();
  on_product_search();
  barcode_entry->setFocus(Qt::OtherFocusReason);
}

bool SalesTab::select_customer_from_entry() {
  if (selected_customer_idx >= 0 &&
      selected_customer_idx < static_cast<int>(customers_list.size())) {
    // A copy, because select_customer empties the list this row lives in.
    const CustomerSuggestion row = customers_list[static_cast<size_t>(selected_customer_idx)];
    select_customer(row.name, row.price_type);
    return true;
  }
  const QString text = customer_search_entry->text().trimmed();
  // The typed name becomes the customer, at retail prices.
  if (!text.isEmpty()) select_customer(text, QString::fromUtf8(kRetail));
  return true;
}

void SalesTab::reset_customer_search() {
  // Without this, the next search would open with an old row highlighted.
  selected_customer_idx = -1;
  customers_list.clear();
  clear_children(customer_suggestions_frame);
  customer_suggestions_frame->setFixedHeight(0);
}

bool SalesTab::on_f4_customer_search() {
  customer_search_entry->setFocus(Qt::ShortcutFocusReason);
  // With the old text selected, typing replaces it.
  customer_search_entry->selectAll();
  return true;
}

// The index stops at both ends. With three rows, "down" from -1 gives 0, 1, 2 and then stays at 2;
// any other direction moves up, and from -1 it lands on 0.
void SalesTab::navigate_customer_suggestions(const QString& direction) {
  if (customers_list.empty()) return;
  const int last = static_cast<int>(customers_list.size()) - 1;
  if (direction == QLatin1String("down")) {
    selected_customer_idx = std::min(selected_customer_idx + 1, last);
  } else {
    selected_customer_idx = std::max(selected_customer_idx - 1, 0);
  }
  // A search with text in the entry leaves the index alone, so the redraw shows the new highlight.
  on_customer_search();
}

}  // namespace pos::sales
