#pragma once
// The option menu (a button showing the chosen value, opening the list of choices), mirrored in
// the Arabic interface: the drop-down square and its arrow at the left, the text right-aligned.

#include <QComboBox>
#include <QPointF>
#include <QRectF>
#include <vector>

#include "core/choice.h"
#include "ui/colors.h"

namespace pos {

// Where the parts of the control lie, in widget pixels. `scaling` is the widget scaling applied
// to every length.
struct OptionMenuGeometry {
  QRectF body;
  QRectF button_part;  // the square, as wide as the control is high, holding the arrow
  QRectF text_part;
  QPointF arrow_centre;
  double arrow_size = 0;
  double text_margin_left = 0;
  double text_margin_right = 0;
  Qt::Alignment text_alignment;
};
OptionMenuGeometry option_menu_geometry(double width, double height, double corner_radius,
                                        bool mirrored, double scaling = 1.0);

// The control's colours and corner radius; the defaults are the standard control's.
struct OptionMenuLook {
  ColorPair fg_color{"#3B8ED0", "#1F6AA5"};  // the text part
  ColorPair button_color{"#36719F", "#144870"};
  ColorPair text_color{"#DCE4EE", "#DCE4EE"};
  ColorPair text_color_disabled{"gray74", "gray60"};
  ColorPair bg_color{"transparent"};  // behind the rounded corners
  int corner_radius = 6;
};

// A drop-down's items carry their keys (the item's data): the one way a choice is told, never
// by the text it shows.
void add_choices(QComboBox* menu, const std::vector<Choice>& choices);
// The chosen item's key. In an editable drop-down, the key of the item whose text is shown;
// empty when the typed text is no item's.
QString chosen_key(const QComboBox* menu);
// Chooses the item carrying `key`; false, and the choice stays, when no item carries it.
bool choose_key(QComboBox* menu, const QString& key);

class RTLOptionMenu : public QComboBox {
  Q_OBJECT

 public:
  using Look = OptionMenuLook;
  // The colours resolved for the current appearance mode and state.
  struct Paint {
    QColor background;
    QColor button_part;
    QColor text_part;
    QColor text;
    QColor arrow;
  };

  explicit RTLOptionMenu(QWidget* parent = nullptr, const QStringList& values = {},
                         const OptionMenuLook& look = OptionMenuLook());

  const Look& look() const { return look_; }
  void set_look(const Look& look);
  // The form of the current language: mirrored for "ar", read every time.
  bool mirrored() const;
  OptionMenuGeometry current_geometry() const;
  Paint current_paint() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
};

}  // namespace pos
