#pragma once
// The pieces the print, label, field and about pages are made of: cards, card titles, option
// tiles sharing one choice, switches and the buttons of the settings look.

#include <QFrame>
#include <QList>
#include <QString>
#include <vector>

#include "core/choice.h"
#include "settings/settings_style.h"
#include "ui/colors.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace pos::settings_ui {

// A section card: ("white", "#242424"), 1 px "#ecf0f1" border, radius 10.
QFrame* settings_card(QWidget* parent, const QString& name = QString());
// "Cairo" 16 bold in the heading colour.
TextLabel* card_title(const QString& text, QWidget* parent);
// A flat button with white text; `height` fixed, `width` a minimum (0: its text's).
QPushButton* action_button(const QString& text, const ColorPair& fill, const ColorPair& hover,
                           int font_size, int height, int width, QWidget* parent);
// A check box in the accent colour, "Cairo" 13 bold.
QCheckBox* accent_check_box(const QString& text, bool checked, QWidget* parent);
// A text-less on/off switch that fills with the accent colour when on.
QCheckBox* accent_switch(bool on, QWidget* parent);
// Labels whose text stands at the start side (`from_left`: the left): one line, or wrapped to the
// width it is given.
TextLabel* side_label(const QString& text, int size, bool bold, const ColorPair& color,
                      bool from_left, QWidget* parent);
QLabel* side_wrapped_label(const QString& text, int size, const ColorPair& color, bool from_left,
                           QWidget* parent);
// The horizontal alignment of the start side.
Qt::Alignment start_alignment(bool from_left);
// The same, never flipped by the direction of the text it holds.
Qt::Alignment physical_start(bool from_left);

// The printers as a list's choices, each keyed by the name that is stored and printed to: the
// built-in PDF printer shows under its translated name, every other printer as the system
// names it.
std::vector<Choice> printer_choices(const QStringList& names);
// The printer a printer list names: the shown item's key, else the name as typed.
QString chosen_printer(const QComboBox* combo);
// Shows the item of `printer`, else `printer` as typed.
void show_printer(QComboBox* combo, const QString& printer);

// The foot of a print page: a green save button then a purple test button from the start side.
struct FootButton {
  QString text;
  QString name;
  int min_width = 0;
};
struct SaveTestButtons {
  QWidget* row = nullptr;
  QPushButton* save = nullptr;
  QPushButton* test = nullptr;
};
SaveTestButtons save_test_row(const FootButton& save, const FootButton& test, bool from_left,
                              QWidget* parent);
// Lists the printers again under an optional first item, keeping what the user typed, and
// tells how many were found.
void refill_printers(QComboBox* combo, const QStringList& printers,
                     const QString& first_item = QString());

// A framed choice: a radio button over a short grey text. The accent border marks the tile
// whose value was stored when the page was built and stays there while the user picks others.
class OptionTile : public QFrame {
  Q_OBJECT

 public:
  struct Look {
    bool bold_title = true;
    int top_pad = 12;
    int gap = 2;
    int bottom_pad = 12;
  };
  OptionTile(const QString& value, const QString& title_text, const QString& desc_text,
             bool is_selected, const Look& look, QWidget* parent);

  QString value() const { return value_; }
  QRadioButton* radio() const { return radio_; }
  bool accent_border() const { return accent_; }

 private:
  QString value_;
  QRadioButton* radio_ = nullptr;
  bool accent_ = false;
};

// One choice made of tiles side by side from the start side, like a shared string variable:
// it holds the stored value until a tile is picked, also a value no tile offers.
class TileChoice : public QWidget {
  Q_OBJECT

 public:
  TileChoice(const QString& initial, bool from_left, QWidget* parent);

  // Adds the tile, selected (radio and border) when the choice holds `value` now.
  OptionTile* build_option_tile(const QString& value, const QString& title_text,
                                const QString& desc_text,
                                const OptionTile::Look& look = OptionTile::Look()) {
    return _build_option_tile(value, title_text, desc_text, look);
  }
  QString value() const { return value_; }
  const QList<OptionTile*>& tiles() const { return tiles_; }
  OptionTile* tile(const QString& value) const;

 private:
  OptionTile* _build_option_tile(const QString& value, const QString& title_text,
                                 const QString& desc_text, const OptionTile::Look& look);

  QString value_;
  QButtonGroup* group_ = nullptr;
  QBoxLayout* row_ = nullptr;
  QList<OptionTile*> tiles_;
};

}  // namespace pos::settings_ui
