/*
 * Builds the activity log page and keeps its table in step with its filters. The constructor
 * creates the widgets through create_layout, marks the All date filter and starts the first load.
 * The search entry, the action list, the refresh button, the date buttons and the date search all
 * lead to load_data, the last two by way of set_date_filter. load_data copies the filter values
 * into a query, has job_ read the rows on a worker, and show_rows then replaces the table's
 * contents. date_filter_ links the two halves: set_date_filter writes it and load_data reads it,
 * so it must be set before a load starts.
 */
#include "reminders/logs_tab.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/translator.h"
#include "ui/background_job.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/option_menu.h"
#include "ui/page_frame.h"
#include "ui/widget_style.h"

namespace pos::reminders {

namespace {

// An employee cell holds two lines: the device, then the name.
constexpr int kLogRowHeight = 58;
// Colours of the date buttons: kActive marks the one whose mode is in force, kIdle the others,
// each with its hover shade.
const ColorPair kActive("#8e44ad");
const ColorPair kActiveHover("#9b59b6");
const ColorPair kIdle("#7f8c8d");
const ColorPair kIdleHover("#95a5a6");

// Every key released in the search entry reloads, as the log screen always has.
class KeyReleaseReload : public QObject {
 public:
  // `parent` owns the filter, since installEventFilter takes no ownership; `reload` must stay
  // callable as long as the parent lives.
  KeyReleaseReload(QObject* parent, std::function<void()> reload)
      : QObject(parent), reload_(std::move(reload)) {}

 protected:
  // Reacts to the release, not the press: the entry has taken in the character on the press, so
  // reload_ reads the new text. The event is passed on, so the entry still handles it. Arrow and
  // modifier keys reload too, as the text is not compared.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) reload_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> reload_;
};

}  // namespace

// The order matters: job_ must exist before load_data uses it, and create_layout must have made
// the entries, the list and the buttons before they are filled, styled or read.
LogsTab::LogsTab(QWidget* parent) : QWidget(parent), is_ltr_(pos::is_ltr()) {
  set_page_background(this, "logs_tab");
  job_ = std::make_unique<LatestJob>(this, QStringLiteral("Error loading logs: "));
  // `key` only picks the translated label, while `value` is the Arabic action word that goes into
  // the query, so the filter stays the same whatever the interface language.
  const struct {
    const char* key;
    const char* value;
  } types[] = {{"all", "الكل"},   {"add", "إضافة"},           {"edit", "تعديل"},
               {"delete", "حذف"}, {"log_sale_action", "بيع"}, {"log_purchase_action", "شراء"}};
  _init_live_scaling(1366);
  create_layout();
  // Each choice carries the action word it filters by.
  for (const auto& t : types)
    add_choices(type_filter_, {{QString::fromUtf8(t.value), _(QString::fromLatin1(t.key))}});
  // Styles the buttons without a reload, because load_data follows at once; with the default
  // argument the page would start two loads.
  set_date_filter(LogDateMode::All, false);
  load_data();
}

// Defined here, where LatestJob is a complete type: the header only declares it, and the
// unique_ptr needs the full class to delete it.
LogsTab::~LogsTab() = default;

bool LogsTab::loading() const { return job_->running(); }

// Stacks three bands: the title, the filter panel and the table. It fills the widget pointers that
// the other methods use unchecked, so it must run first and only once.
void LogsTab::create_layout() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  // Mirrors a row by hand. The lists come by value, so reversing them leaves the caller's alone.
  // Right to left, start {A, B} and end {X, Y} are added as Y, X, stretch, B, A, which puts A at
  // the right edge and Y at the left.
  const auto row_of = [this](QBoxLayout* row, QList<QWidget*> start, QList<QWidget*> end) {
    // Start widgets from the start edge, end widgets from the end edge.
    if (!is_ltr_) {
      std::reverse(start.begin(), start.end());
      std::reverse(end.begin(), end.end());
      for (QWidget* w : end) row->addWidget(w);
      row->addStretch(1);
      for (QWidget* w : start) row->addWidget(w);
    } else {
      for (QWidget* w : start) row->addWidget(w);
      row->addStretch(1);
      for (QWidget* w : end) row->addWidget(w);
    }
  };

  auto* header = new QHBoxLayout;
  header->setContentsMargins(20, 20, 20, 10);
  auto* title = new QLabel(_(QStringLiteral("logs_title")), this);
  title->setFont(cairo_font(24, true));
  _register_scale(title, std::nullopt, std::nullopt, 24, QStringLiteral("Cairo"), true);
  row_of(header, {title}, {});
  page->addLayout(header);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("filter_container"));
  ui_style::style_panel(panel, ColorPair("white", "#242424"), 15);
  auto* panel_col = new QVBoxLayout(panel);
  panel_col->setContentsMargins(15, 10, 15, 15);
  panel_col->setSpacing(10);

  search_entry_ = new QLineEdit(panel);
  search_entry_->setObjectName(QStringLiteral("search_entry"));
  search_entry_->setPlaceholderText(_(QStringLiteral("logs_search_placeholder")));
  search_entry_->setFont(cairo_font(14));
  search_entry_->setFixedWidth(400);
  ui_style::hold_height(search_entry_, 40);
  search_entry_->setProperty("pos_elides", true);
  apply_text_direction(search_entry_);
  // Parented to the page, so the filter and the `this` in its callback go together.
  search_entry_->installEventFilter(new KeyReleaseReload(this, [this] { load_data(); }));
  _register_scale(search_entry_, 40, 400, 14);
  type_filter_ = new QComboBox(panel);
  type_filter_->setObjectName(QStringLiteral("type_filter"));
  type_filter_->setFont(cairo_font(13));
  ui_style::hold_height(type_filter_, 40);
  type_filter_->setMinimumWidth(120);
  apply_text_direction(type_filter_);
  _register_scale(type_filter_, 40, std::nullopt, 13);
  // `activated` fires only when the user picks an entry, so filling the list in the constructor
  // starts no load.
  connect(type_filter_, &QComboBox::activated, this, [this](int) { load_data(); });
  auto* refresh =
      new QPushButton(ui::caption(ic(QStringLiteral("🔄 ") + _(QStringLiteral("refresh")))), panel);
  refresh->setFont(cairo_font(13, true));
  refresh->setMinimumWidth(120);
  ui_style::style_button(refresh, ColorPair("#3498db"), ColorPair("#2980b9"));
  ui_style::hold_height(refresh, 40);
  _register_scale(refresh, 40, std::nullopt, 13, QStringLiteral("Cairo"), true);
  connect(refresh, &QPushButton::clicked, this, &LogsTab::load_data);
  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  row_of(top, {search_entry_, type_filter_}, {refresh});
  panel_col->addLayout(top);

  // Custom has no button here: it is entered through the search button beside the date entries.
  const struct {
    LogDateMode mode;
    const char* key;
  } dates[] = {{LogDateMode::Month, "crm_filter_month"},
               {LogDateMode::Week, "crm_filter_week"},
               {LogDateMode::Yesterday, "crm_filter_yesterday"},
               {LogDateMode::Today, "crm_filter_today"},
               {LogDateMode::All, "all"}};
  QList<QWidget*> date_buttons;
  for (const auto& d : dates) {
    auto* b = new QPushButton(ui::caption(_(QString::fromLatin1(d.key))), panel);
    b->setFont(cairo_font(12));
    ui_style::hold_height(b, 35);
    // Wide enough for the translated caption plus 16 px, but at least 80: a 100 px text gives 116,
    // a 50 px text gives 80. The font must be set before this measurement.
    b->setMinimumWidth(std::max(80, b->fontMetrics().horizontalAdvance(b->text()) + 16));
    _register_scale(b, 35, std::nullopt, 12);
    // The lambda outlives the loop and its array, so it captures a copy of the mode.
    const LogDateMode mode = d.mode;
    connect(b, &QPushButton::clicked, this, [this, mode] { set_date_filter(mode); });
    date_btns_.insert(static_cast<int>(mode), b);
    date_buttons << b;
  }
  // Both ends of the range start at today; the placeholders appear only once an entry is emptied.
  const QString today = clock::today_text();
  const auto date_entry = [&](const char* placeholder) {
    auto* e = new QLineEdit(panel);
    e->setFont(cairo_font(12));
    ui_style::hold_height(e, 35);
    e->setMinimumWidth(120);
    e->setPlaceholderText(_(QString::fromLatin1(placeholder)));
    e->setProperty("pos_elides", true);
    e->setText(today);
    apply_text_direction(e);
    _register_scale(e, 35, std::nullopt, 12);
    return e;
  };
  start_date_entry_ = date_entry("logs_date_from_placeholder");
  end_date_entry_ = date_entry("logs_date_to_placeholder");
  auto* search_btn = new QPushButton(
      ui::caption(ic(QStringLiteral("🔍 ") + _(QStringLiteral("search_btn")))), panel);
  search_btn->setFont(cairo_font(12, true));
  ui_style::hold_height(search_btn, 35);
  search_btn->setMinimumWidth(80);
  _register_scale(search_btn, 35, std::nullopt, 12, QStringLiteral("Cairo"), true);
  // Editing a date starts no load by itself. Once Custom is in force, though, each later reload
  // reads whatever the two entries hold at that moment.
  connect(search_btn, &QPushButton::clicked, this, &LogsTab::apply_custom_date);
  auto* date_row = new QHBoxLayout;
  date_row->setSpacing(5);
  // The range reads start date, end date, search button from the start side, the button at the
  // end edge.
  row_of(date_row, date_buttons, {start_date_entry_, end_date_entry_, search_btn});
  panel_col->addLayout(date_row);
  auto* panel_box = new QHBoxLayout;
  panel_box->setContentsMargins(20, 10, 20, 10);
  panel_box->addWidget(panel);
  page->addLayout(panel_box);

  auto* table_frame = new QFrame(this);
  table_frame->setObjectName(QStringLiteral("table_frame"));
  ui_style::style_panel(table_frame, ColorPair("white", "#242424"), 10);
  auto* table_col = new QVBoxLayout(table_frame);
  table_col->setContentsMargins(5, 5, 5, 5);
  TableOptions options;
  options.row_height = kLogRowHeight;
  // show_rows inserts its values in this same order, so a column added or moved here must change
  // there too.
  const QStringList columns = {"id",          "timestamp",   "user_name", "action_type",
                               "entity_type", "entity_name", "details"};
  tree_ = new CustomTreeTable(table_frame, columns, options);
  tree_->setObjectName(QStringLiteral("logs_tree"));
  const struct {
    const char* col;
    const char* key;
    int width;
  } heads[] = {{"id", nullptr, 50},
               {"timestamp", "crm_sl_col_datetime", 150},
               {"user_name", "logs_col_employee", 120},
               {"action_type", "suppliers_col_type", 120},
               {"entity_type", "type", 100},
               {"entity_name", "logs_col_name_id", 150},
               {"details", "logs_col_details", 450}};
  for (const auto& h : heads) {
    const QString col = QString::fromLatin1(h.col);
    tree_->heading(col, h.key ? _(QString::fromLatin1(h.key)) : QStringLiteral("#"));
    // The details text is anchored at the language's start side, "w" left to right and "e"
    // otherwise; the other columns are centred.
    tree_->column(col, h.width,
                  col == QLatin1String("details")
                      ? (is_ltr_ ? QStringLiteral("w") : QStringLiteral("e"))
                      : QStringLiteral("center"));
  }
  table_col->addWidget(tree_);
  _register_custom_table_scale(tree_, kLogRowHeight, 11, 12);
  auto* table_box = new QHBoxLayout;
  table_box->setContentsMargins(20, 10, 20, 10);
  table_box->addWidget(table_frame);
  // The stretch gives the table the height that the title and the filters leave over.
  page->addLayout(table_box, 1);
}

// Stores the mode before reloading, because load_data takes it from date_filter_. Custom matches
// no key in date_btns_, so it leaves every button idle. Choosing the mode already in force still
// reloads, which is how a changed date range is applied.
void LogsTab::set_date_filter(LogDateMode mode, bool reload) {
  date_filter_ = mode;
  for (auto it = date_btns_.cbegin(); it != date_btns_.cend(); ++it) {
    const bool on = it.key() == static_cast<int>(mode);
    ui_style::style_button(it.value(), on ? kActive : kIdle, on ? kActiveHover : kIdleHover);
    it.value()->setProperty("active", on);
  }
  if (reload) load_data();
}

void LogsTab::apply_custom_date() { set_date_filter(LogDateMode::Custom); }

void LogsTab::load_data() {
  // The filters are read here, on the user-interface thread; the worker gets copies.
  const LogQuery query =
      build_log_query(search_entry_->text(), chosen_key(type_filter_), date_filter_,
                      start_date_entry_->text(), end_date_entry_->text());
  // The connection is opened inside the job and closes with it. log_rows gets a callback to ask
  // whether the load was cancelled, so that it can stop early.
  job_->start<std::vector<LogDisplayRow>>(
      [query](JobControl& control) {
        auto conn = control.connect();
        return log_rows(conn, query, [&control] { return control.cancelled(); });
      },
      [this](std::vector<LogDisplayRow> rows) { show_rows(rows); });
}

// Replaces the whole table. The old rows stay on view until this point, as load_data does not
// clear them; an empty result leaves an empty table.
void LogsTab::show_rows(const std::vector<LogDisplayRow>& rows) {
  for (const QString& id : tree_->get_children()) tree_->delete_item(id);
  for (const LogDisplayRow& r : rows)
    tree_->insert(
        {r.id, r.timestamp, r.user_name, r.action_type, r.entity_type, r.entity_name, r.details});
}

}  // namespace pos::reminders
