#pragma once
// In-window dialogs: a rounded frame drawn inside the top-level window over a dimmed picture of
// it. Dialogs stack per window and Escape closes the newest one; they are never separate
// windows and never block the window's event loop. While one is open, keys act in the newest
// dialog only, from the moment it opens (ui/page_keys.h).

#include <QFrame>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "ui/colors.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace pos {

// Scale at which overlays keep their dimmed snapshot of the window.
inline constexpr double OVERLAY_SNAPSHOT_SCALE = 0.5;

// The cover laid over a whole window: the dimmed picture, or a plain dark cover when the picture
// could not be taken. It swallows every click that reaches it.
class DimOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit DimOverlay(QWidget* root);
  void set_picture(const QImage& picture);
  bool has_picture() const { return !picture_.isNull(); }

 signals:
  void resized();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
};

struct DimmedOverlay {
  DimOverlay* overlay = nullptr;
  std::optional<QImage> dimmed;  // none when the window could not be grabbed
  int width = 0;
  int height = 0;
};

// Covers `root` with a new overlay showing its dimmed picture at OVERLAY_SNAPSHOT_SCALE.
DimmedOverlay create_dimmed_overlay(QWidget* root, double darkness = 0.45);

// Test seam: how the window's picture is taken; a null image or an exception means failure.
using SnapshotGrabber = std::function<QImage(QWidget* root)>;
// An empty grabber restores the real one; returns the previous grabber.
SnapshotGrabber set_snapshot_grabber(SnapshotGrabber grabber);

// "#rrggbb" of the picture just inside a rectangle's corners (window pixels times `scale`),
// top-left, top-right, bottom-right, bottom-left; `fallback` four times without a picture.
std::array<QString, 4> sample_corner_colors(const std::optional<QImage>& dimmed_image, int x, int y,
                                            int width, int height,
                                            const QString& fallback = QStringLiteral("#2b2b2b"),
                                            double scale = 1.0);

// Anything that sits on a window's dialog stack: it closes on request.
class ModalEntry {
 public:
  virtual ~ModalEntry() = default;
  virtual void close_modal() = 0;
};

// The open dialogs of one top-level window, oldest first.
class ModalStack : public QObject {
  Q_OBJECT

 public:
  explicit ModalStack(QWidget* root);
  const QList<ModalEntry*>& entries() const { return entries_; }
  bool empty() const { return entries_.isEmpty(); }
  ModalEntry* top() const { return entries_.isEmpty() ? nullptr : entries_.back(); }
  bool contains(ModalEntry* entry) const { return entries_.contains(entry); }
  void append(ModalEntry* entry);
  void remove(ModalEntry* entry);

 signals:
  // The last open dialog of the window closed: the page under it has the keyboard again.
  void emptied();

 private:
  QList<ModalEntry*> entries_;
};

// The stack of a top-level window, or null while no dialog was ever opened over it.
ModalStack* modal_stack(QWidget* root);
// The stack of a top-level window, made on first use.
ModalStack* ensure_modal_stack(QWidget* root);

// Puts `body` in `area` without a background of its own, so a dialog's rounded fill shows behind
// it. A scroll area makes the widget it holds fill its background, which a translucent widget
// never paints: the body would be left unpainted, showing what lies beneath and smearing when
// scrolled.
void set_transparent_scroll_body(QScrollArea* area, QWidget* body);

class ModalWindow : public QFrame, public ModalEntry {
  Q_OBJECT

 public:
  // `parent`: any widget inside the target window. Size is clamped to the window less 40 but
  // never below 200; `fg_color` none gives ("#ffffff", "#242424").
  explicit ModalWindow(QWidget* parent, const QString& title = QStringLiteral("Modal"),
                       int width = 500, int height = 400,
                       std::optional<ColorPair> fg_color = std::nullopt);
  ~ModalWindow() override;

  // Closes once: leaves the stack and removes the overlay with everything on it.
  void close_modal() override;
  // The same closing for callers that destroy the dialog like a widget.
  void destroy();
  void focus_force();
  // Widens a dialog whose content needs more than the width it opened with (a long
  // translation), within the same limits as at opening, and centres it again.
  void widen_to(int width);
  // A dialog grows, within the same limits as at opening and centred again, when what it holds
  // needs more height than it opened with: a wrapped text (a long name in the font's taller
  // lines), controls held at the height their font asks for. This fits it at once, before its
  // next layout.
  void heighten_to_content();
  // Open from construction until closing starts.
  bool winfo_exists() const { return !_is_closing; }

  // Calls kept from separate dialog windows; a frame inside the window has nothing to do.
  void set_topmost_state(bool) {}
  void grab_set() {}
  void grab_release() {}
  void withdraw() {}
  void deiconify() {}

  // Content goes below the header and the separator.
  QVBoxLayout* content_layout() const { return layout_; }
  QWidget* root() const { return root_; }
  // The owner of message boxes raised from inside the dialog.
  QWidget* dialog_win() const { return root_; }
  DimOverlay* overlay() const { return overlay_; }
  QPushButton* btn_close() const { return btn_close_; }
  QLabel* lbl_title() const { return lbl_title_; }
  const std::array<QString, 4>& corner_colors() const { return corner_colors_; }
  bool is_closing() const { return _is_closing; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void build(const QString& title, int width, int height);
  void recentre();
  void fit_height();

  bool _is_closing = false;
  bool heightens_ = true;
  QPointer<QWidget> root_;
  QPointer<DimOverlay> overlay_;
  QPointer<ModalStack> stack_;
  ColorPair fill_;
  std::array<QString, 4> corner_colors_;
  QVBoxLayout* layout_ = nullptr;
  QPushButton* btn_close_ = nullptr;
  QLabel* lbl_title_ = nullptr;
  QWidget* edge_ = nullptr;  // the rounded border, drawn over the content
};

}  // namespace pos
