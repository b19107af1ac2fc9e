/*
 * Builds a panel with a search box and an editable category filter over a table, and refills that
 * table from the database. An edit or a choice leads to refresh_inventory_table, which reads both
 * inputs on the user-interface thread, hands the copies to a background load and gets the rows
 * back in show_rows. The filter's values are read separately by reload_categories, which has to
 * run before the first refill because the refill asks the filter for its chosen key. A successful
 * category pull renews those values without refilling the table.
 */
#include "inventory/stock_table.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/db.h"
#include "core/format.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "inventory/inventory_style.h"
#include "inventory/logic/stock_list.h"
#include "ui/custom_tree_table.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/option_menu.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::inventory {

namespace {

struct Column {
  const char* key;
  const char* heading;
  int width;
};
// The order here is the order of the table's columns, and show_rows inserts its values by
// position, so a column added or moved here needs the same change there.
constexpr Column kColumns[] = {
    {"barcode", "inv_col_barcode", 110},   {"name", "inv_col_name", 180},
    {"category", "inv_col_category", 110}, {"stock", "inv_col_stock", 90},
    {"price", "inv_col_price", 100},       {"status", "inv_col_status", 100},
};

// Available leaves the switch and shares the final return, so a value outside the three cases
// would also read as available.
QString status_text(StockStatus s) {
  switch (s) {
    case StockStatus::Out:
      return _(QStringLiteral("inv_status_out"));
    case StockStatus::Low:
      return _(QStringLiteral("inv_status_low"));
    case StockStatus::Available:
      break;
  }
  return _(QStringLiteral("inv_status_available"));
}

}  // namespace

StockTable::StockTable(QWidget* parent, bool is_ltr, const ComponentScaling& scale)
    : QFrame(parent) {
  setObjectName(QStringLiteral("tab_inventory"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  QHBoxLayout* bar = start_row(is_ltr, 20);
  search_entry_ =
      entry(this, "inv_search_entry", _(QStringLiteral("inv_search_placeholder")), is_ltr);
  ui_style::hold_height(search_entry_, 40);
  search_entry_->setMinimumWidth(260);
  search_entry_->setMaximumWidth(400);
  cat_filter_ = new QComboBox(this);
  cat_filter_->setObjectName(QStringLiteral("cat_filter"));
  // Its own text can be typed; the next refill matches it against the three names.
  cat_filter_->setEditable(true);
  // Without NoInsert, pressing Return on typed text would add that text to the list as if it were
  // a category.
  cat_filter_->setInsertPolicy(QComboBox::NoInsert);
  cat_filter_->setFont(cairo_font(12));
  ui_style::hold_height(cat_filter_, 40);
  cat_filter_->setMinimumWidth(200);
  apply_text_direction(cat_filter_);
  scaled(scale.widget, search_entry_, 40, 12);
  scaled(scale.widget, cat_filter_, 40, 12);
  bar->addWidget(search_entry_, 1);
  bar->addWidget(cat_filter_);
  // The entry and this stretch share the spare width equally until the entry reaches its 400
  // maximum; after that the stretch takes the rest.
  bar->addStretch(1);
  layout->addLayout(bar);

  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("table_frame"));
  ui_style::style_panel(frame, kBlockColor, 10);
  auto* frame_layout = new QVBoxLayout(frame);
  frame_layout->setContentsMargins(5, 5, 5, 5);
  QStringList keys;
  for (const Column& c : kColumns) keys << QString::fromLatin1(c.key);
  inv_tree_ = new CustomTreeTable(frame, keys, TableOptions{35, 11, 12});
  for (const Column& c : kColumns) {
    inv_tree_->heading(QString::fromLatin1(c.key), _(QString::fromLatin1(c.heading)));
    inv_tree_->column(QString::fromLatin1(c.key), c.width, QStringLiteral("center"));
  }
  frame_layout->addWidget(inv_tree_);
  if (scale.table) scale.table(inv_tree_);
  layout->addWidget(frame, 1);

  // Filled before the signals are connected and before the first refill. Index 0 is the "all"
  // choice, because reload_categories adds it ahead of the categories.
  reload_categories();
  cat_filter_->setCurrentIndex(0);
  connect(search_entry_, &QLineEdit::textEdited, this, [this] {
    run_guarded("refresh_inventory_table", [this] { refresh_inventory_table(); });
  });
  connect(cat_filter_, &QComboBox::activated, this, [this] {
    run_guarded("refresh_inventory_table", [this] { refresh_inventory_table(); });
  });
  run_guarded("refresh_inventory_table", [this] { refresh_inventory_table(); });
}

// The names are read before the filter is cleared, so a failed read leaves the old values in
// place. Changes made here by code do not emit activated, so the table is not refilled. On the
// first call the filter is empty, which counts as "all".
void StockTable::reload_categories() {
  auto conn = connect_db();
  const QStringList names = get_categories_list(conn, translator().current_language());
  const QString shown = cat_filter_->currentText();
  // The "all" choice stays chosen in the language of the moment; a category keeps its text.
  const bool all = shown.isEmpty() || chosen_key(cat_filter_) == QLatin1String("all");
  cat_filter_->clear();
  add_choices(cat_filter_, translated_choices({QStringLiteral("all")}));
  cat_filter_->addItems(names);
  if (all) {
    choose_key(cat_filter_, QStringLiteral("all"));
  } else {
    // Set as text rather than by index, so a category missing from the new names still stays in
    // the field.
    cat_filter_->setEditText(shown);
  }
}

// Does nothing without a pull function or with the plugin off. The job keeps its own copy of
// `pull`, since it can outlive this call.
void StockTable::pull_categories(const std::function<bool()>& pull) {
  if (!pull || !is_plugin_enabled(QStringLiteral("cloud_sync"))) return;
  pull_job_.start<bool>(
      [pull](JobControl&) {
        // A false result becomes an exception, so the success handler below, which reloads the
        // categories, runs only after a pull that returned true.
        if (!pull()) throw std::runtime_error("the cloud service gave no categories");
        return true;
      },
      [this](bool) { run_guarded("reload_categories", [this] { reload_categories(); }); });
}

void StockTable::refresh_inventory_table() {
  std::optional<QString> category;
  if (chosen_key(cat_filter_) != QLatin1String("all")) category = cat_filter_->currentText();
  const QString search = search_entry_->text();
  const QString lang = translator().current_language();
  // Set before the load starts and cleared by show_rows or by the error handler, so refilling()
  // covers the whole wait.
  refilling_ = true;
  load_.start<std::vector<StockRow>>(
      this, "Error refreshing the stock table: ",
      [search, category, lang] {
        // The job works on captured copies and opens its own connection, because widgets must not
        // be touched outside the user-interface thread.
        auto conn = connect_db();
        return list_stock(conn, search, category, lang);
      },
      [this](std::vector<StockRow>&& rows) { show_rows(rows); },
      [this](const QString& error) {
        // The rows shown stay; the next key or choice refills again.
        refilling_ = false;
        show_error(window(), _(QStringLiteral("error")),
                   _(QStringLiteral("pt_load_failed"), {error}));
      });
}

void StockTable::show_rows(const std::vector<StockRow>& rows) {
  // The old rows go only once the new ones have arrived, so the table is not blank during the
  // read. An empty result leaves it empty.
  for (const QString& id : inv_tree_->get_children()) inv_tree_->delete_item(id);
  for (const StockRow& r : rows) {
    inv_tree_->insert({r.barcode, r.name,
                       r.category.isEmpty() ? _(QStringLiteral("inv_no_category")) : r.category,
                       r.stock_text, format_amount(r.price), status_text(r.status)});
  }
  refilling_ = false;
}

}  // namespace pos::inventory
