// The sale's customer: suggestions under the customer entry, the highlight moved by the
// arrows, and the selection that sets the price type.
#include "sales/customer_search.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "sales/sales_tab_style.h"
#include "ui/caption.h"
#include "ui/logic/bidi_text.h"
#include "ui/select_on_focus.h"
#include "ui/widget_style.h"

namespace pos::sales {

CustomerSearch::CustomerSearch(QWidget* parent, bool is_ltr) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  entry_ = make_entry(this, _("customer_search"), is_ltr);
  entry_->installEventFilter(this);
  // Typing replaces the name shown.
  ui::select_all_on_focus(entry_);
  suggestions_frame_ = new QFrame(this);
  style_frame(suggestions_frame_, QStringLiteral("customer_suggestions_frame"),
              {"#ffffff", "#242424"}, 8);
  suggestions_frame_->setFixedHeight(0);
  auto* suggestions_layout = new QVBoxLayout(suggestions_frame_);
  suggestions_layout->setContentsMargins(0, 0, 0, 0);
  suggestions_layout->setSpacing(5);
  suggestions_layout->setAlignment(Qt::AlignTop);
  layout->addWidget(entry_);
  layout->addSpacing(5);
  layout->addWidget(suggestions_frame_);
  // The sale starts with the walk-in customer at retail prices.
  show_customer(QString::fromUtf8(kCashCustomer), QString::fromUtf8(catalog::kRetail));
}

void CustomerSearch::show_customer(const QString& name, const QString& price_type) {
  customer_ = name;
  price_type_ = price_type;
  entry_->clear();
  entry_->setText(translate_customer_name(name));
}

void CustomerSearch::search() {
  const QString text = entry_->text().trimmed();
  if (text.isEmpty()) {
    reset_suggestions();
    return;
  }
  auto conn = connect_db();
  suggestions_ = search_customers(conn, text);
  draw_suggestions();
}

void CustomerSearch::draw_suggestions() {
  clear_children(suggestions_frame_);
  if (suggestions_.empty()) {
    suggestions_frame_->setFixedHeight(0);
    return;
  }
  suggestions_frame_->setFixedHeight(35 * static_cast<int>(suggestions_.size()));
  auto* layout = suggestions_frame_->layout();
  for (size_t i = 0; i < suggestions_.size(); ++i) {
    const CustomerSuggestion& row = suggestions_[i];
    const QString text = mixed_text("customer_suggestion", {translate_customer_name(row.name),
                                                            format_amount(row.debt.value_or(0.0))});
    auto* button = new QPushButton(ui::caption(text), suggestions_frame_);
    button->setFont(cairo_font(13));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    const bool highlighted = static_cast<int>(i) == highlighted_;
    const ColorPair fill = highlighted ? ColorPair("#f0f0f0", "#2b2b2b") : ColorPair("transparent");
    style_button(button, fill, ColorPair("#f0f0f0", "#3b3b3b"), ColorPair("black", "#ecf0f1"), 4,
                 QStringLiteral("QPushButton { text-align: right; }"));
    ui_style::hold_height(button, 30);
    button->setProperty("highlighted", highlighted);
    const QString name = row.name;
    const QString price_type = row.price_type;
    connect(button, &QPushButton::clicked, this,
            guarded([this, name, price_type] { select(name, price_type); }));
    layout->addWidget(button);
  }
}

void CustomerSearch::select(const QString& name, const QString& price_type) {
  customer_ = name;
  price_type_ = price_type.isEmpty() ? QString::fromUtf8(catalog::kRetail) : price_type;
  entry_->setText(translate_customer_name(name));
  reset_suggestions();
  emit selected(customer_, price_type_);
}

bool CustomerSearch::select_from_entry() {
  if (highlighted_ >= 0 && highlighted_ < static_cast<int>(suggestions_.size())) {
    const CustomerSuggestion row = suggestions_[static_cast<size_t>(highlighted_)];
    select(row.name, row.price_type);
    return true;
  }
  const QString text = entry_->text().trimmed();
  // The typed name becomes the customer, at retail prices.
  if (!text.isEmpty()) select(text, QString::fromUtf8(catalog::kRetail));
  return true;
}

void CustomerSearch::reset_suggestions() {
  highlighted_ = -1;
  suggestions_.clear();
  clear_children(suggestions_frame_);
  suggestions_frame_->setFixedHeight(0);
}

void CustomerSearch::focus_entry() {
  entry_->setFocus(Qt::ShortcutFocusReason);
  entry_->selectAll();
}

void CustomerSearch::navigate(bool down) {
  if (suggestions_.empty()) return;
  const int last = static_cast<int>(suggestions_.size()) - 1;
  highlighted_ = down ? std::min(highlighted_ + 1, last) : std::max(highlighted_ - 1, 0);
  search();
}

bool CustomerSearch::key_press(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return select_from_entry();
  if (e->modifiers() &
      (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) {
    return false;
  }
  switch (e->key()) {
    case Qt::Key_Escape:
      reset_suggestions();
      return false;
    case Qt::Key_F4:
      focus_entry();
      return true;
    case Qt::Key_Down:
      navigate(true);
      return false;
    case Qt::Key_Up:
      navigate(false);
      return false;
    default:
      return false;
  }
}

bool CustomerSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched != entry_) return QWidget::eventFilter(watched, event);
  bool result = false;
  run_guarded([&] {
    switch (event->type()) {
      case QEvent::ShortcutOverride: {
        // F4 in the entry is the entry's own, ahead of the page's window-wide key.
        auto* e = static_cast<QKeyEvent*>(event);
        const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                               Qt::AltModifier | Qt::MetaModifier));
        if (plain && e->key() == Qt::Key_F4) {
          e->accept();
          result = true;
        }
        break;
      }
      case QEvent::KeyPress:
        result = key_press(static_cast<QKeyEvent*>(event));
        break;
      case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) search();
        break;
      default:
        break;
    }
  });
  return result;
}

}  // namespace pos::sales
