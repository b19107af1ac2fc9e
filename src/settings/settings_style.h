#pragma once
// Look and placement helpers of the settings pages: colour pairs that follow the appearance
// mode, and rows that start from the side the language reads from.

#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QString>

#include "ui/colors.h"

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace pos::settings_ui {

// A row whose first widget stands at the left (`from_left`) or at the right; the page mirrors
// it itself, the application's direction stays left to right.
QBoxLayout* side_row(bool from_left, QWidget* parent = nullptr);
// A page's vertically scrolling body without a background of its own, clear of its scroll bar;
// `body_layout` receives the body's column.
QScrollArea* page_scroll(QWidget* parent, QVBoxLayout** body_layout);
// A sub-tab button in its active or idle colours (`idle_fill` its idle ground); under the
// pointer each keeps its label readable in both modes.
void paint_subtab(QPushButton* button, bool active, const ColorPair& idle_fill);

// Page titles: "Cairo" 20 bold in the heading colour.
inline const ColorPair kTitleText{"#2c3e50", "#ecf0f1"};
inline const ColorPair kGreyText{"#95a5a6", "#95a5a6"};
inline const ColorPair kAccent{"#720eec", "#720eec"};
inline const ColorPair kAccentHover{"#6609c2", "#6609c2"};

// A label at least as tall as its font's lines: Arabic text laid out with a fallback font can
// measure shorter than the font, and the label would cut it.
class TextLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TextLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

// Items in lines that wrap when the width runs out, each line starting from the left or the
// right; the layout asks for the height its lines need.
class FlowRow : public QLayout {
 public:
  explicit FlowRow(bool from_left, QWidget* parent = nullptr, int spacing = 10);
  ~FlowRow() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override { return items_.value(index); }
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
  void setGeometry(const QRect& rect) override;
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSize() const override;

 private:
  int arrange(const QRect& rect, bool apply) const;

  bool from_left_;
  int spacing_;
  QList<QLayoutItem*> items_;
};

}  // namespace pos::settings_ui
