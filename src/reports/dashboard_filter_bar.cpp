/*
 * Lays out one row: two date entries and a search button at the reading start, then five
 * quick-period buttons at the end. The constructor does all the building and marks the chosen
 * period once; later presses only emit signals, so the marking stays until a new bar is built.
 * Presses on the date entries reach the bar through eventFilter, which opens a calendar for the
 * pressed one. The dates are not checked here: search_requested carries no text, and listeners
 * read the entries themselves.
 */
#include "reports/dashboard_filter_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "core/translator.h"
#include "reports/report_colors.h"
#include "ui/calendar_popup.h"
#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::reports {

namespace {

// The toolkit's own button blue, as the search button has always had.
const ColorPair kSearchFill("#3B8ED0", "#1F6AA5");
const ColorPair kSearchHover("#36719F", "#144870");

// Fill %1, hover %2.
constexpr const char* kButtonStyle =
    "QPushButton { background: %1; color: white; border: none; "
    "border-radius: 6px; padding: 0 10px; }"
    "QPushButton:hover { background: %2; }";

// Wide enough for its text: the given width is the least.
void size_button(QPushButton* b, int least_width) {
  ui_style::hold_height(b, 32);
  b->setMinimumWidth(least_width);
  b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

}  // namespace

DashboardFilterBar::DashboardFilterBar(QWidget* parent, bool is_ltr, const QString& current_filter,
                                       const QString& custom_from, const QString& custom_to,
                                       const QString& today, const RegisterScale& register_scale)
    : QFrame(parent) {
  // The style sheet below selects the bar by this name, so the fill and the rounding do not spread
  // to its children. Change the two together, or the bar loses its background.
  setObjectName(QStringLiteral("filter_bar"));
  set_themed_style(this,
                   QStringLiteral("QFrame#filter_bar { background: %1; border-radius: 10px; }"),
                   {kReportFill});
  auto* row = new QHBoxLayout(this);
  // Right to left, the first widget added sits at the right edge, so the adds below are written
  // once, in reading order, for both directions.
  row->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  row->setContentsMargins(10, 15, 10, 15);
  row->setSpacing(0);

  // In reading order: from, to, Search.
  from_date_ent_ = date_entry(QStringLiteral("rpt_from_date_placeholder"),
                              custom_from.isEmpty() ? today : custom_from);
  to_date_ent_ = date_entry(QStringLiteral("rpt_to_date_placeholder"),
                            custom_to.isEmpty() ? today : custom_to);
  search_btn_ = new QPushButton(ui::caption(_(QStringLiteral("crm_search_btn"))), this);
  search_btn_->setFont(cairo_font(13, true));
  size_button(search_btn_, 60);
  set_themed_style(search_btn_, kButtonStyle, {kSearchFill, kSearchHover});
  connect(search_btn_, &QPushButton::clicked, this, &DashboardFilterBar::search_requested);
  for (QWidget* w : {static_cast<QWidget*>(from_date_ent_), static_cast<QWidget*>(to_date_ent_),
                     static_cast<QWidget*>(search_btn_)}) {
    row->addSpacing(5);
    row->addWidget(w);
    row->addSpacing(5);
  }
  // Takes up the spare width and so holds the two groups at opposite ends.
  row->addStretch(1);

  // The quick periods read Month, Week, Yesterday, Today, All, with All at the end edge.
  const int n = static_cast<int>(kQuickFilterKeys.size());
  quick_buttons_.resize(n);
  quick_active_.resize(n);
  // Counts down because kQuickFilterKeys runs inwards from the end edge while the row fills from
  // the start: i = 4 adds crm_filter_month first and i = 0 adds crm_filter_all last. The vectors
  // are sized beforehand so each button is stored under its key's own index, as quick_button and
  // quick_active expect.
  for (int i = n - 1; i >= 0; --i) {
    const QString key = QString::fromLatin1(kQuickFilterKeys[i]);
    auto* b = new QPushButton(ui::caption(_(key)), this);
    b->setObjectName(key);
    b->setFont(cairo_font(13, true));
    size_button(b, 70);
    // The five keys differ, so at most one button is marked; a filter that is none of them leaves
    // all five gray.
    quick_active_[i] = current_filter == key;
    b->setStyleSheet(QString(kButtonStyle)
                         .arg(quick_active_[i] ? QString::fromLatin1(kAccentColor) : "gray",
                              quick_active_[i] ? "#5a0bbd" : "#9a9a9a"));
    connect(b, &QPushButton::clicked, this, [this, key] { emit quick_filter_chosen(key); });
    quick_buttons_[i] = b;
    row->addSpacing(2);
    row->addWidget(b);
    row->addSpacing(2);
  }
  // Heights grow with the fonts, so a larger screen never cuts the captions.
  if (register_scale) {
    // 32 and 13 repeat the height and font size set above; a change there is needed here too.
    register_scale(search_btn_, 32, std::nullopt, 13, true);
    for (QPushButton* b : quick_buttons_) register_scale(b, 32, std::nullopt, 13, true);
  }
}

QLineEdit* DashboardFilterBar::date_entry(const QString& placeholder_key, const QString& text) {
  auto* e = new QLineEdit(this);
  e->setFont(cairo_font(12));
  e->setPlaceholderText(_(placeholder_key));
  e->setText(text);
  apply_text_direction(e);
  // Room for the placeholder, never below the width the bar was drawn for.
  const int need = e->fontMetrics().horizontalAdvance(e->placeholderText()) + 16;
  // Measured after the font and placeholder are set, since both decide the width: 120 pixels of
  // text give 136, while 80 give 96 and are raised to 110.
  e->setFixedWidth(std::max(110, need));
  ui_style::hold_height(e, 32);
  e->installEventFilter(this);
  return e;
}

// The type is tested first because the cast to QMouseEvent holds only for mouse events, and the
// identity test is what makes the cast to QLineEdit valid. The press is not consumed: the base
// returns false, so the entry still gets its focus and cursor. A double click's second press has
// another event type and opens no second calendar.
bool DashboardFilterBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      (watched == from_date_ent_ || watched == to_date_ent_)) {
    // The calendar deletes itself when it closes.
    new CalendarPopup(window(), static_cast<QLineEdit*>(watched));
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace pos::reports
