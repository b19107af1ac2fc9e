/*
 * Shows the current value on a button and, when pressed, lays a list of rows over the overlay
 * parent as a child frame. A non-null dropdown_frame_ is the open state; it is a QPointer, so it
 * also clears itself if the overlay parent is destroyed with the list in it. While the list is
 * open, an event filter on the application watches for left presses outside it. Picking a row,
 * pressing the button again, pressing elsewhere on the overlay parent and destroying the picker
 * all end in hide_dropdown.
 */
#include "customers/internal_combo_box.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

constexpr int kRowHeight = 35;
// Height reckoned for each value when the list is sized, a little over what a row takes: 35 for
// the row and 4 of spacing. Three values give 3 * 40 + 10 = 130, while the rows need 113 and the
// frame's margins 4. Raising kRowHeight or the spacing means raising this too, or short lists
// start to scroll.
constexpr int kPerValue = 40;
constexpr int kMinWidth = 100;

QString text_align(const QString& anchor) {
  if (anchor == QLatin1String("e")) return QStringLiteral("right");
  if (anchor == QLatin1String("w")) return QStringLiteral("left");
  return QStringLiteral("center");
}

// Edges count as inside.
bool inside(const QRect& r, const QPoint& p) {
  // Includes the far edge, unlike QRect::contains: a rectangle at x 10 with width 100 takes 10 to
  // 110, not 10 to 109.
  return p.x() >= r.x() && p.x() <= r.x() + r.width() && p.y() >= r.y() &&
         p.y() <= r.y() + r.height();
}

QRect screen_rect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

// The initial value is shown as given, without a check that it is among the values. The items have
// no keys until set_choices is called, so key() stays empty until then.
InternalComboBox::InternalComboBox(QWidget* master, const QStringList& values, int width,
                                   int height, const QString& initial_value,
                                   QWidget* overlay_parent, const QString& anchor)
    : QFrame(master),
      values_(values),
      current_value_(initial_value),
      overlay_parent_(overlay_parent),
      width_pref_(width),
      text_anchor_(anchor) {
  setFixedSize(width, height);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  btn_ = new QPushButton(ui::caption(initial_value), this);
  btn_->setFont(cairo_font(14));
  // Inside a dialog, Enter would otherwise be able to press this button and open the list.
  btn_->setAutoDefault(false);
  set_themed_style(
      btn_,
      QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid #d0d0d0; "
                     "border-radius: 10px; padding: 0 10px; text-align: ") +
          text_align(anchor) + QStringLiteral("; }"),
      {ColorPair("white", "#242424"), ColorPair("black", "#ecf0f1")});
  btn_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  layout->addWidget(btn_);
  connect(btn_, &QPushButton::clicked, this, &InternalComboBox::toggle_dropdown);
}

// The open list is a child of the overlay parent, not of the picker, so it would stay on screen if
// it were not taken down here.
InternalComboBox::~InternalComboBox() { hide_dropdown(); }

void InternalComboBox::set(const QString& value) {
  current_value_ = value;
  btn_->setText(ui::caption(value));
}

// Fills labels and keys in step, so index i in one belongs to index i in the other; key() depends
// on that.
void InternalComboBox::set_choices(const std::vector<Choice>& choices, const QString& key) {
  values_.clear();
  keys_.clear();
  QString shown;
  for (const Choice& c : choices) {
    values_ << c.label;
    keys_ << c.key;
    if (c.key == key) shown = c.label;
  }
  set(shown);
}

// The lookup goes by label, so labels need to differ from each other. A value not in the list
// gives index -1, and value() answers an empty string for that as well as for keys cleared by
// set_values.
QString InternalComboBox::key() const { return keys_.value(values_.indexOf(current_value_)); }

void InternalComboBox::select_value(const QString& value) {
  set(value);
  hide_dropdown();
}

void InternalComboBox::toggle_dropdown() {
  if (is_open()) {
    hide_dropdown();
  } else {
    show_dropdown();
  }
}

void InternalComboBox::show_dropdown() {
  QWidget* overlay = overlay_parent_.data();
  if (!overlay || is_open()) return;
  QPoint at;
  try {
    // Settles any pending layout first, so the position read next is the current one.
    if (overlay->layout()) overlay->layout()->activate();
    at = mapToGlobal(QPoint(0, 0)) - overlay->mapToGlobal(QPoint(0, 0));
  } catch (const std::exception& e) {
    std::printf("Error calculating coordinates: %s\n", e.what());
    return;
  }
  // As wide as the picker, but no wider than the overlay parent and never under 100: a picker of
  // 320 over a parent of 250 gives 250. A width of 1 or less means no real size yet, so the
  // requested width is used.
  const int w = std::max(kMinWidth, std::min(width() <= 1 ? width_pref_ : width(),
                                             std::max(kMinWidth, overlay->width())));
  int h = std::max(kPerValue, kPerValue * static_cast<int>(values_.size()) + 10);
  // Below the picker; above it when it does not fit below; else on the roomier side, scrolling.
  const int below = overlay->height() - (at.y() + height());
  const int above = at.y();
  int y = at.y() + height();
  // With a parent 400 high and a picker 45 high at y 300, there is 55 below and 300 above. Five
  // values need 210 and open upwards at y 90; eight need 330, so the list takes all 300 from y 0
  // and scrolls.
  if (h > below) {
    if (h <= above) {
      y = above - h;
    } else if (above > below) {
      h = above;
      y = 0;
    } else {
      h = std::max(0, below);
    }
  }
  // Shifts the list left when it would pass the right edge: at x 200 in a parent 400 wide, a list
  // of 320 starts at 80.
  const int x = std::max(0, std::min(at.x(), overlay->width() - w));

  auto* frame = new QFrame(overlay);
  frame->setObjectName(QStringLiteral("internal_combo_list"));
  set_themed_style(frame,
                   QStringLiteral("QFrame#internal_combo_list { background: %1; border: 2px "
                                  "solid #720eec; border-radius: 10px; }"),
                   {ColorPair("white", "#242424")});
  frame->setGeometry(x, y, w, h);
  auto* outer = new QVBoxLayout(frame);
  outer->setContentsMargins(2, 2, 2, 2);
  auto* scroll = new QScrollArea(frame);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  auto* list = new QWidget(scroll);
  list->setObjectName(QStringLiteral("internal_combo_rows"));
  list->setStyleSheet(QStringLiteral("QWidget#internal_combo_rows { background: transparent; }"));
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(3, 0, 3, 0);
  rows->setSpacing(4);
  for (const QString& value : values_) {
    auto* row = new QPushButton(ui::caption(value), list);
    row->setObjectName(QStringLiteral("internal_combo_row"));
    row->setFont(cairo_font(13));
    row->setAutoDefault(false);
    set_themed_style(row,
                     QStringLiteral("QPushButton { background: transparent; color: %1; border: "
                                    "none; border-radius: 5px; padding: 0 8px; text-align: ") +
                         text_align(text_anchor_) +
                         QStringLiteral("; } QPushButton:hover { background: %2; }"),
                     {ColorPair("black", "#ecf0f1"), ColorPair("#f0f0f0", "#3b3b3b")});
    ui_style::hold_height(row, kRowHeight);
    connect(row, &QPushButton::clicked, this, [this, value] { select_value(value); });
    rows->addWidget(row);
  }
  rows->addStretch(1);
  scroll->setWidget(list);
  outer->addWidget(scroll);
  frame->show();
  frame->raise();
  dropdown_frame_ = frame;
  // Presses anywhere on the overlay parent, its children included, are seen while it is open.
  qApp->installEventFilter(this);
  filtering_ = true;
}

void InternalComboBox::hide_dropdown() {
  // Tested apart from the frame: if the overlay parent took the list down with it, dropdown_frame_
  // is already null while the filter is still installed.
  if (filtering_) {
    qApp->removeEventFilter(this);
    filtering_ = false;
  }
  if (!dropdown_frame_) return;
  QFrame* frame = dropdown_frame_.data();
  // Cleared before hide(), so is_open() already answers false for anything that runs during the
  // hiding.
  dropdown_frame_ = nullptr;
  // The press that closes it may be running inside it.
  frame->hide();
  frame->deleteLater();
}

void InternalComboBox::check_click_outside(const QPoint& global_pos) {
  if (!is_open()) return;
  if (inside(screen_rect(dropdown_frame_), global_pos)) return;
  // The button's own command closes the list; closing here too would reopen it.
  if (inside(screen_rect(btn_), global_pos)) return;
  hide_dropdown();
}

// Only watches: the press still goes on to its target, so a click outside both closes the list and
// does its own work.
bool InternalComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && is_open() && overlay_parent_) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // An application filter also sees objects that are not widgets, such as the native window; the
    // cast gives null for those and they are passed over.
    auto* w = qobject_cast<QWidget*>(watched);
    if (mouse->button() == Qt::LeftButton && w &&
        (w == overlay_parent_ || overlay_parent_->isAncestorOf(w))) {
      check_click_outside(mouse->globalPosition().toPoint());
    }
  }
  return QFrame::eventFilter(watched, event);
}

// Finds the rows by the object name given in show_dropdown, so the two strings must stay the same.
QList<QPushButton*> InternalComboBox::rows() const {
  if (!dropdown_frame_) return {};
  return dropdown_frame_->findChildren<QPushButton*>(QStringLiteral("internal_combo_row"));
}

}  // namespace pos
