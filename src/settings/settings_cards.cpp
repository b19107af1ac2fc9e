/*
 * Makes the styled cards, buttons, labels and option tiles of the settings pages, and carries
 * printer names into and out of an editable list. The factory functions return widgets owned by
 * their Qt parent and leave placing them to the caller. The printer helpers work on a list of
 * keyed items, falling back to the typed text when no item matches. A TileChoice holds the current
 * value, and its OptionTiles supply the radio buttons that change it.
 */
#include "settings/settings_cards.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "platform/print_printers.h"
#include "settings/settings_style.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/option_menu.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {

// An empty `name` falls back to "settings_card", so a card always has an object name to be found
// by.
QFrame* settings_card(QWidget* parent, const QString& name) {
  auto* card = new QFrame(parent);
  card->setObjectName(name.isEmpty() ? QStringLiteral("settings_card") : name);
  ui_style::style_panel(card, ColorPair("white", "#242424"), 10, ColorPair("#ecf0f1", "#ecf0f1"),
                        1);
  return card;
}

TextLabel* card_title(const QString& text, QWidget* parent) {
  auto* title = new TextLabel(text, parent);
  title->setFont(cairo_font(16, true));
  ui_style::set_text_color(title, kTitleText);
  return title;
}

// `width` is only a lower limit, so a longer translation can still widen the button; 0 sets no
// limit.
QPushButton* action_button(const QString& text, const ColorPair& fill, const ColorPair& hover,
                           int font_size, int height, int width, QWidget* parent) {
  auto* button = new QPushButton(ui::caption(text), parent);
  button->setFont(cairo_font(font_size, true));
  if (width > 0) button->setMinimumWidth(width);
  // Inside a QDialog, Qt makes push buttons auto-default, and Return could then press one of them.
  // This turns that off.
  button->setAutoDefault(false);
  ui_style::style_button(button, fill, hover, ColorPair("#ffffff", "#ffffff"), 6);
  ui_style::hold_height(button, height);
  return button;
}

// The buttons come back unconnected. The stretch after them keeps both at the start side at their
// own widths.
SaveTestButtons save_test_row(const FootButton& save, const FootButton& test, bool from_left,
                              QWidget* parent) {
  SaveTestButtons made;
  made.row = new QWidget(parent);
  auto* row = side_row(from_left, made.row);
  row->setContentsMargins(10, 0, 10, 0);
  row->setSpacing(20);
  made.save = action_button(save.text, ColorPair("#2ecc71"), ColorPair("#27ae60"), 15, 45,
                            save.min_width, made.row);
  made.save->setObjectName(save.name);
  made.test = action_button(test.text, ColorPair("#9b59b6"), ColorPair("#8e44ad"), 15, 45,
                            test.min_width, made.row);
  made.test->setObjectName(test.name);
  row->addWidget(made.save);
  row->addWidget(made.test);
  row->addStretch(1);
  return made;
}

// Only the label of the built-in PDF printer is translated. Its key stays the system name, so a
// stored choice still matches after a change of language.
std::vector<Choice> printer_choices(const QStringList& names) {
  std::vector<Choice> out;
  for (const QString& name : names) {
    out.push_back({name, name == QLatin1String(platform::kBuiltInPdfPrinter)
                             ? _(QStringLiteral("print_to_pdf_printer"))
                             : name});
  }
  return out;
}

// The key goes first because the visible text may be a translation that no printer answers to. The
// text is used for a name typed by hand, and the result is empty when nothing is chosen or typed.
QString chosen_printer(const QComboBox* combo) {
  const QString key = chosen_key(combo);
  return key.isEmpty() ? combo->currentText() : key;
}

// Needs an editable box for the fallback: setEditText has no effect on a box without a line edit.
// This keeps a stored printer visible while it is not installed.
void show_printer(QComboBox* combo, const QString& printer) {
  if (!choose_key(combo, printer)) combo->setEditText(printer);
}

void refill_printers(QComboBox* combo, const QStringList& printers, const QString& first_item) {
  // Read before clear(), which empties the items and the edit text; afterwards the user's choice
  // would be lost.
  const QString current = chosen_printer(combo);
  combo->clear();
  if (!first_item.isEmpty()) add_choices(combo, {{first_item, first_item}});
  add_choices(combo, printer_choices(printers));
  show_printer(combo, current);
  // Counts the printers alone: three printers under a first item are reported as 3, though the
  // list has four entries.
  show_info(combo->window(), _(QStringLiteral("success")),
            _(QStringLiteral("printers_count"), {static_cast<int>(printers.size())}));
}

QCheckBox* accent_check_box(const QString& text, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(ui::caption(text), parent);
  box->setFont(cairo_font(13, true));
  box->setChecked(checked);
  box->setStyleSheet(
      QStringLiteral("QCheckBox::indicator { width: 18px; height: 18px; border: 2px solid "
                     "#720eec; border-radius: 4px; } QCheckBox::indicator:checked { "
                     "background: #720eec; }"));
  return box;
}

// The radius of 11 is half the height of 22, which gives the track round ends. The off colour
// comes from the themed pair through %1, while the on colour is the same in both themes.
QCheckBox* accent_switch(bool on, QWidget* parent) {
  auto* sw = new QCheckBox(parent);
  set_themed_style(sw,
                   QStringLiteral("QCheckBox::indicator { width: 44px; height: 22px; "
                                  "border-radius: 11px; background: %1; } "
                                  "QCheckBox::indicator:checked { background: #720eec; }"),
                   {ColorPair("#bdc3c7", "#555555")});
  sw->setChecked(on);
  return sw;
}

TextLabel* side_label(const QString& text, int size, bool bold, const ColorPair& color,
                      bool from_left, QWidget* parent) {
  auto* label = new TextLabel(text, parent);
  label->setFont(cairo_font(size, bold));
  label->setAlignment(physical_start(from_left) | Qt::AlignVCenter);
  ui_style::set_text_color(label, color);
  return label;
}

// Aligned to the top, so that a short text in a tall space starts at the first line instead of
// floating in the middle.
QLabel* side_wrapped_label(const QString& text, int size, const ColorPair& color, bool from_left,
                           QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(cairo_font(size));
  label->setWordWrap(true);
  label->setAlignment(physical_start(from_left) | Qt::AlignTop);
  ui_style::set_text_color(label, color);
  return label;
}

// Only the left value carries AlignAbsolute. Qt mirrors a plain AlignRight where the layout
// direction is right-to-left, so use physical_start where the side must stay fixed.
Qt::Alignment start_alignment(bool from_left) {
  return from_left ? (Qt::AlignLeft | Qt::AlignAbsolute) : Qt::AlignRight;
}

Qt::Alignment physical_start(bool from_left) {
  return (from_left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
}

// `is_selected` sets the border but does not check the radio button; TileChoice does that when it
// adds the tile. The border is styled only here, which is why it does not follow later picks.
OptionTile::OptionTile(const QString& value, const QString& title_text, const QString& desc_text,
                       bool is_selected, const Look& look, QWidget* parent)
    : QFrame(parent), value_(value), accent_(is_selected) {
  setObjectName(QStringLiteral("option_tile"));
  ui_style::style_panel(this, ColorPair("#f8f9fa", "#1a1a1a"), 8,
                        is_selected ? ColorPair("#720eec") : ColorPair("#ecf0f1"), 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, look.top_pad, 8, look.bottom_pad);
  layout->setSpacing(look.gap);
  radio_ = new QRadioButton(ui::caption(title_text), this);
  radio_->setFont(cairo_font(13, look.bold_title));
  layout->addWidget(radio_, 0, Qt::AlignHCenter);
  auto* desc = new TextLabel(desc_text, this);
  desc->setObjectName(QStringLiteral("option_tile_desc"));
  desc->setFont(cairo_font(10));
  desc->setAlignment(Qt::AlignHCenter);
  ui_style::set_text_color(desc, ColorPair("#7f8c8d"));
  layout->addWidget(desc);
}

// The explicit group is needed because Qt makes radio buttons exclusive by themselves only among
// siblings, and here each one has its own tile as parent.
TileChoice::TileChoice(const QString& initial, bool from_left, QWidget* parent)
    : QWidget(parent), value_(initial), group_(new QButtonGroup(this)) {
  row_ = side_row(from_left, this);
  row_->setSpacing(10);
  group_->setExclusive(true);
}

// Compares with the value held now. With "3" stored and tiles "2" and "1", neither is selected,
// and value() goes on returning "3" until the user picks one.
OptionTile* TileChoice::_build_option_tile(const QString& value, const QString& title_text,
                                           const QString& desc_text, const OptionTile::Look& look) {
  const bool selected = value_ == value;
  auto* tile = new OptionTile(value, title_text, desc_text, selected, look, this);
  tile->radio()->setChecked(selected);
  group_->addButton(tile->radio());
  // A pick makes two radio buttons emit toggled: going from "2" to "1" sends false for "2" and
  // true for "1". Only the true one is taken; otherwise the order of the signals would decide the
  // value.
  connect(tile->radio(), &QRadioButton::toggled, this, [this, value](bool on) {
    if (on) value_ = value;
  });
  // The same stretch for each tile shares the row's width between them.
  row_->addWidget(tile, 1);
  tiles_.append(tile);
  return tile;
}

// Finds a tile by its value, not its title. Returns null when no tile offers the value, which can
// happen even for the current value(), so check the result.
OptionTile* TileChoice::tile(const QString& value) const {
  for (OptionTile* t : tiles_) {
    if (t->value() == value) return t;
  }
  return nullptr;
}

}  // namespace pos::settings_ui
