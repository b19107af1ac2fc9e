/*
 * Builds the widgets that the print pages have in common and reports the results of their save and
 * test actions. The builders return plain structs or layouts of raw pointers: Qt parents own the
 * widgets, while the caller places the row or card in its own layout and connects the buttons.
 * printer_card relies on the list helpers of settings_cards, so a printer is shown and read back
 * by the same key. The two message functions hold no state and work only from the results handed
 * to them.
 */
#include "settings/print_form_page.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "settings/settings_cards.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/option_menu.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {

// The returned row is not yet in a layout; the caller adds it and can register the two labels for
// scaling. The stretch at the end takes the spare width, so title and icon stay together at the
// start side.
PageTitle page_title_row(const QString& title_text, const QString& icon_text, bool from_left,
                         QWidget* parent) {
  PageTitle out;
  out.row = new QWidget(parent);
  auto* header_row = side_row(from_left, out.row);
  header_row->setContentsMargins(0, 0, 0, 15);
  out.title = new TextLabel(title_text, out.row);
  out.title->setFont(cairo_font(20, true));
  ui_style::set_text_color(out.title, kTitleText);
  out.icon = new TextLabel(icon_text, out.row);
  out.icon->setFont(cairo_font(20));
  header_row->addWidget(out.title);
  header_row->addSpacing(10);
  header_row->addWidget(out.icon);
  header_row->addStretch(1);
  return out;
}

// Installs the grid as the layout of `frame`, so the frame must not have a layout yet. Equal
// stretch shares the width left after margins and spacing: a 620 px frame leaves 620 - 20 - 20 =
// 580, or 290 for each column, as long as the cards' minimum widths allow it.
QGridLayout* card_grid(QWidget* frame, int bottom) {
  frame->setObjectName(QStringLiteral("grid_frame"));
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(10, 0, 10, bottom);
  grid->setHorizontalSpacing(20);
  grid->setVerticalSpacing(20);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  return grid;
}

PrinterCard printer_card(const PrinterCardSpec& spec, bool from_left, QWidget* parent) {
  PrinterCard out;
  out.card = settings_card(parent, QStringLiteral("printer_card"));
  auto* layout = new QVBoxLayout(out.card);
  layout->setContentsMargins(20, 15, 20, 15);
  layout->addWidget(card_title(spec.title, out.card), 0, start_alignment(from_left));
  if (spec.title_gap > 0) layout->addSpacing(spec.title_gap);
  out.combo = new QComboBox(out.card);
  out.combo->setObjectName(spec.combo_name);
  // Must come before show_printer: a name missing from the list is shown through setEditText,
  // which needs an editable box.
  out.combo->setEditable(true);
  out.combo->setFont(cairo_font(13));
  out.combo->setMinimumWidth(250);
  ui_style::hold_height(out.combo, 40);
  if (!spec.first_item.isEmpty()) add_choices(out.combo, {{spec.first_item, spec.first_item}});
  add_choices(out.combo, printer_choices(spec.printers));
  // Runs after both add_choices calls because it looks for the stored printer among the items; on
  // an empty list the name would just stand as typed text.
  show_printer(out.combo, spec.current);
  layout->addWidget(out.combo, 0, Qt::AlignHCenter);
  layout->addSpacing(10);
  // Left unconnected here; the page that owns the list connects it to its own refresh.
  out.refresh = action_button(_(QStringLiteral("refresh_list")), ColorPair("#3498db"),
                              ColorPair("#2980b9"), 13, 35, 0, out.card);
  out.refresh->setObjectName(spec.refresh_name);
  layout->addWidget(out.refresh, 0, Qt::AlignHCenter);
  layout->addStretch(1);
  return out;
}

// Expects values that are already checked. The user is told about both outcomes here, so a caller
// may ignore the result; the return value is for callers that have more to do after a successful
// save.
bool save_print_page(QWidget* window, settings::SettingsPageCache& cache,
                     const std::vector<settings::SettingValue>& values, const QString& saved_key) {
  const auto result = settings::save_page_values(cache, values);
  if (!result.saved) {
    show_error(window, _(QStringLiteral("error")),
               _(QStringLiteral("print_settings_failed"), {result.error}));
    return false;
  }
  show_info(window, _(QStringLiteral("success")), _(saved_key));
  return true;
}

void show_test_summary(QWidget* window, const settings::TestSummary& summary) {
  if (!summary.ready) {
    show_warning(window, summary.title, summary.text);
    return;
  }
  show_info(window, summary.title, summary.text);
}

}  // namespace pos::settings_ui
