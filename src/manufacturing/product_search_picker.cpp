/*
 * Lets the user find a product by typing into a field and choosing from a list below it. An event
 * filter on the field drives everything: a released key either moves through the list or starts a
 * new search, whose rows go into results_ and are drawn by refresh_ui. A click or Return ends in
 * select, which stores the row, shows its name, hides the list and then tells the owner. results_
 * and selected_idx_ belong together, so a newly opened list starts without a highlight.
 */
#include "manufacturing/product_search_picker.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/colon_label.h"
#include "core/format.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos::manufacturing {

namespace {

constexpr int kRowHeight = 32;
constexpr int kMaxListHeight = 190;

QString row_text(const ProductSearchRow& row) {
  const QString lang = translator().current_language();
  return in_interface_direction(isolated(localized_product_name(row, lang)) + QStringLiteral(" (") +
                                colon_line(_(QStringLiteral("stock")), format_quantity(row.stock)) +
                                QStringLiteral(")"));
}

}  // namespace

ProductSearchPicker::ProductSearchPicker(QWidget* parent, const QString& placeholder, int width,
                                         OnSelect on_select, bool raw_material_only)
    : QObject(parent), on_select_(std::move(on_select)), raw_material_only_(raw_material_only) {
  entry_ = new QLineEdit(parent);
  entry_->setPlaceholderText(placeholder);
  entry_->setMinimumWidth(width);
  entry_->setFont(cairo_font(12));
  // A long product name scrolls inside the field.
  entry_->setProperty("pos_elides", true);
  apply_text_direction(entry_);
  entry_->installEventFilter(this);
}

// The list is a child of the window and not of the picker, so it would stay behind if it were not
// deleted here.
ProductSearchPicker::~ProductSearchPicker() {
  if (list_) list_->deleteLater();
}

// Presets a choice without calling on_select_. The picker reacts to keys and not to text changes,
// so setting the text starts no search.
void ProductSearchPicker::set_selected(const ProductSearchRow& row, const QString& shown_text) {
  show_name(shown_text);
  selected_row_ = row;
}

void ProductSearchPicker::show_name(const QString& name) {
  entry_->setText(name);
  // With the cursor at the front, a name longer than the field shows its beginning.
  entry_->setCursorPosition(0);
}

bool ProductSearchPicker::list_open() const { return list_ && list_->isVisible(); }

QList<QPushButton*> ProductSearchPicker::row_buttons() const {
  return list_ ? list_->findChildren<QPushButton*>() : QList<QPushButton*>{};
}

bool ProductSearchPicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == entry_) {
    if (event->type() == QEvent::KeyRelease) {
      on_key_release(static_cast<QKeyEvent*>(event)->key());
    } else if (event->type() == QEvent::KeyPress) {
      // Return stays with the picker: it must not press a button of the dialog.
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Only the press is swallowed. The release still arrives in the branch above and makes the
      // choice.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    } else if (event->type() == QEvent::FocusOut) {
      // A click on a row comes after the field lost the focus; the list waits for it.
      const QPointer<ProductSearchPicker> self(this);
      _safe_after(this, 150, [self] {
        if (self) self->close_list();
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

void ProductSearchPicker::on_key_release(int key) {
  if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
    handle_nav_keys(key);
    return;
  }
  // Once the text is edited it no longer stands for the chosen row, so the choice is dropped
  // before the search, even if the field is now empty or the search fails.
  selected_row_.reset();
  const QString text = entry_->text().trimmed();
  if (text.isEmpty()) {
    close_list();
    return;
  }
  try {
    auto conn = connect_db();
    results_ = search_products(conn, text, raw_material_only_);
  } catch (const std::exception& e) {
    fprintf(stderr, "Error searching products: %s\n", e.what());
    return;
  }
  if (results_.empty())
    close_list();
  else
    open_list();
}

void ProductSearchPicker::handle_nav_keys(int key) {
  const int n = static_cast<int>(results_.size());
  if (n == 0) return;
  // The mathematical modulo: Up with nothing highlighted lands on the second to last row.
  const auto mod = [n](int v) { return ((v % n) + n) % n; };
  // With 5 rows and no highlight (-1), Down gives 0 and Up gives mod(-2) = 3; from row 0 Up wraps
  // round to 4.
  if (key == Qt::Key_Down) {
    selected_idx_ = mod(selected_idx_ + 1);
    refresh_ui();
  } else if (key == Qt::Key_Up) {
    selected_idx_ = mod(selected_idx_ - 1);
    refresh_ui();
  } else if (selected_idx_ >= 0 && selected_idx_ < n) {
    select(results_[selected_idx_]);
  } else if (n == 1) {
    // Return without a highlight chooses only when there is a single result; with several it does
    // nothing.
    select(results_.front());
  }
}

void ProductSearchPicker::open_list() {
  QWidget* window = entry_->window();
  if (!list_) {
    // As a child of the window the list can lie over the widgets around the field. It is made once
    // and used again for later searches.
    list_ = new QFrame(window);
    list_->setObjectName(QStringLiteral("picker_list"));
    list_->setFrameShape(QFrame::Box);
    list_->setStyleSheet(
        QStringLiteral("QFrame#picker_list { background: white; border: 1px "
                       "solid #bdc3c7; }"));
    auto* col = new QVBoxLayout(list_);
    col->setContentsMargins(2, 1, 2, 1);
    col->setSpacing(0);
  }
  // Under the field, as wide as it, moved into the window when the window ends sooner.
  const QPoint at = entry_->mapTo(window, QPoint(0, entry_->height()));
  // Five rows give 5 * 32 + 2 = 162; six would give 194 and are held at 190.
  const int height = std::min(kRowHeight * static_cast<int>(results_.size()) + 2, kMaxListHeight);
  QRect r(at, QSize(entry_->width(), height));
  // For a field at y 500, 30 high, in a window 600 high, a list of 162 would end at 691, so its
  // bottom moves to 499, just above the field.
  if (r.bottom() > window->height()) r.moveBottom(entry_->mapTo(window, QPoint(0, 0)).y() - 1);
  list_->setGeometry(r);
  // Reset before refresh_ui, which draws the highlight from it.
  selected_idx_ = -1;
  refresh_ui();
  list_->show();
  list_->raise();
}

void ProductSearchPicker::refresh_ui() {
  if (!list_) return;
  // Never called from a row's own click, so the rows can go at once.
  qDeleteAll(list_->findChildren<QPushButton*>());
  const bool ar = translator().current_language() == QLatin1String("ar");
  for (size_t i = 0; i < results_.size(); ++i) {
    auto* b = new QPushButton(ui::caption(row_text(results_[i])), list_);
    // A click leaves the focus in the field, so the arrow keys keep reaching the event filter.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(cairo_font(10));
    b->setFlat(true);
    b->setProperty("pos_elides", true);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; text-align: %2; "
                                    "padding: 3px 6px; }")
                         .arg(static_cast<int>(i) == selected_idx_ ? QStringLiteral("#e1e1e1")
                                                                   : QStringLiteral("white"),
                              ar ? QStringLiteral("right") : QStringLiteral("left")));
    ui_style::hold_height(b, kRowHeight - 2);
    // The button keeps its own copy, because the next search replaces results_ and a reference
    // into it would dangle.
    const ProductSearchRow row = results_[i];
    connect(b, &QPushButton::clicked, this, [this, row] { select(row); });
    list_->layout()->addWidget(b);
  }
}

// The row is stored and the list hidden before the callback runs, so the owner finds the picker in
// its final state.
void ProductSearchPicker::select(const ProductSearchRow& row) {
  selected_row_ = row;
  show_name(localized_product_name(row, translator().current_language()));
  close_list();
  if (on_select_) on_select_(row);
}

// Hides and does not delete: select() can run inside the click of a row button, which has to
// outlive its own signal.
void ProductSearchPicker::close_list() {
  if (list_) list_->hide();
}

}  // namespace pos::manufacturing
