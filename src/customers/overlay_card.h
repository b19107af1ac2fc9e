#pragma once
// The cards the customer windows lay inside another window: a cover over the whole of it that
// swallows clicks, and a rounded card at its centre, of the asked size (taller when what it
// holds needs it) but never larger than the cover less 40, with a title and a close mark above
// its body. A card is an in-window dialog: it stands on its window's dialog stack from its
// opening to its removal, so Escape closes it first and no key of what lies beneath acts while
// it is open.

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QSize>
#include <QString>

#include "ui/modal_window.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace pos {

// A cover of one plain colour over `host` that follows its size and swallows clicks.
DimOverlay* plain_cover(QWidget* host, const QColor& color);

class OverlayCard : public QFrame, public ModalEntry {
  Q_OBJECT

 public:
  // The card lives on `cover` and goes with it.
  OverlayCard(QWidget* cover, QSize size, const QString& title, bool is_ltr);
  ~OverlayCard() override;

  // Escape and the window's closing: the card is removed.
  void close_modal() override { remove(); }

  QVBoxLayout* body() const { return body_; }
  QPushButton* close_mark() const { return close_mark_; }
  QLabel* title_label() const { return title_; }
  QWidget* cover() const { return cover_; }
  // Removes the cover with the card on it, once.
  void remove();
  // The one wide button centred at the bottom of the body.
  QPushButton* add_bottom_button(const QString& text, const char* fill, const char* hover,
                                 int min_width);

 signals:
  void close_clicked();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void recentre();

  QWidget* cover_;
  QSize wanted_;
  QPointer<ModalStack> stack_;
  bool removed_ = false;
  QVBoxLayout* body_ = nullptr;
  QLabel* title_ = nullptr;
  QPushButton* close_mark_ = nullptr;
};

}  // namespace pos
