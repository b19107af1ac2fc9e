/*
 * Lays out a text field with five buttons and turns typing and clicks into signals for the owner;
 * it loads nothing itself. Each edit by the user restarts a single-shot timer, and only its
 * timeout emits search_requested, so a burst of typing leads to one request. The owner then reads
 * the field through text(). Field and buttons are also passed to the scale registrar with their
 * unscaled sizes.
 */
#include "products/search_row.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::products {

SearchRow::SearchRow(QWidget* parent, bool is_ltr, const ScaleRegistrar& register_scale)
    : QWidget(parent) {
  search_entry_ = new QLineEdit(this);
  search_entry_->setObjectName(QStringLiteral("products_search_entry"));
  search_entry_->setPlaceholderText(_(QStringLiteral("barcode_placeholder")));
  search_entry_->setFont(cairo_font(14));
  ui_style::hold_height(search_entry_, 45);
  search_entry_->setMinimumWidth(200);
  search_entry_->setMaximumWidth(500);
  apply_text_direction(search_entry_);
  // The 45 and the 14 repeat the height and the font size set above; change them together. The
  // buttons below follow the same rule.
  register_scale(search_entry_, 45, std::nullopt, 14, false);

  const auto button = [&](const QString& text, int width, int font, bool bold,
                          const ColorPair& fill, const ColorPair& hover, const ColorPair& color) {
    auto* b = new QPushButton(ui::caption(text), this);
    b->setFont(cairo_font(font, bold));
    // A long translation widens the button beyond its minimum: with width 100 and a text 90 pixels
    // wide it becomes 106.
    b->setMinimumWidth(std::max(width, b->fontMetrics().horizontalAdvance(text) + 16));
    // Clicking a button leaves the keyboard focus where it was, so the user can go on typing in
    // the field.
    b->setFocusPolicy(Qt::NoFocus);
    ui_style::style_button(b, fill, hover, color);
    ui_style::hold_height(b, 45);
    register_scale(b, 45, std::nullopt, font, bold);
    return b;
  };
  filter_btn_ = button(_(QStringLiteral("pt_filter_btn")), 100, 13, false, ui_style::kSoftButton,
                       ui_style::kSoftButtonHover, ui_style::kSoftButtonText);
  refresh_btn_ = button(ic(QStringLiteral("🔄")), 45, 16, false, ColorPair("#720eec"),
                        ColorPair("#5f0dc7"), ColorPair("white"));
  columns_btn_ = button(_(QStringLiteral("pt_columns_btn")), 100, 13, false, ui_style::kSoftButton,
                        ui_style::kSoftButtonHover, ui_style::kSoftButtonText);
  font_dec_btn_ = button(QStringLiteral("A-"), 40, 13, true, ui_style::kSoftButton,
                         ui_style::kSoftButtonHover, ui_style::kSoftButtonText);
  font_inc_btn_ = button(QStringLiteral("A+"), 40, 13, true, ui_style::kSoftButton,
                         ui_style::kSoftButtonHover, ui_style::kSoftButtonText);

  // From the end edge inwards: filter, reload, columns, "A-", "A+"; the field at the start.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(15, 15, 15, 15);
  row->setSpacing(5);
  // One list serves both directions. Left to right it is added backwards, giving "A+", "A-",
  // columns, reload, filter, so that filter ends at the right edge; otherwise it is added as it
  // stands and filter is at the left edge.
  const QList<QWidget*> inward = {filter_btn_, refresh_btn_, columns_btn_, font_dec_btn_,
                                  font_inc_btn_};
  if (is_ltr) {
    row->addSpacing(5);
    row->addWidget(search_entry_, 1);
    row->addStretch(0);
    for (auto it = inward.crbegin(); it != inward.crend(); ++it) row->addWidget(*it);
  } else {
    for (QWidget* w : inward) row->addWidget(w);
    row->addStretch(0);
    row->addWidget(search_entry_, 1);
    row->addSpacing(5);
  }

  search_job_ = new QTimer(this);
  // Calling start() on a running timer begins the wait again: edits at 0, 200 and 350 ms give one
  // request at 750 ms.
  search_job_->setSingleShot(true);
  search_job_->setInterval(kDebounceMs);
  connect(search_job_, &QTimer::timeout, this, &SearchRow::search_requested);
  // textEdited reports changes made by the user only, so setting the field's text from code starts
  // no search.
  connect(search_entry_, &QLineEdit::textEdited, this, &SearchRow::on_search_change);
  connect(filter_btn_, &QPushButton::clicked, this, &SearchRow::filter_clicked);
  connect(refresh_btn_, &QPushButton::clicked, this, &SearchRow::refresh_clicked);
  connect(columns_btn_, &QPushButton::clicked, this, &SearchRow::columns_clicked);
  // The signal carries a direction, -1 or 1, and not a font size; the receiver keeps the size.
  connect(font_dec_btn_, &QPushButton::clicked, this, [this] { emit font_step(-1); });
  connect(font_inc_btn_, &QPushButton::clicked, this, [this] { emit font_step(1); });
}

// The text is returned as typed, with any spaces around it.
QString SearchRow::text() const { return search_entry_->text(); }

void SearchRow::on_search_change() { search_job_->start(); }

// True from an edit until the wait runs out.
bool SearchRow::search_pending() const { return search_job_->isActive(); }

}  // namespace pos::products
