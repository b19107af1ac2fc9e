/*
 * Builds a dialog as a child of an overlay that covers the whole window. Opening grabs the window,
 * shrinks and darkens the picture, reads the four corner colours from it, moves the dialog on to
 * the overlay and enters it in the window's stack last. After that, layout events let the dialog
 * grow, and overlay resizes centre it again. Closing runs once: it takes the dialog off the stack
 * at once and leaves deleting the overlay, and the dialog with it, to the event loop. The dialog
 * holds window, overlay and stack through guarded pointers, since they can be gone before it.
 */
#include "ui/modal_window.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "core/translator.h"
#include "ui/fonts.h"
#include "ui/page_keys.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos {
namespace {

constexpr int kCornerRadius = 25;
const ColorPair kDefaultFill{"#ffffff", "#242424"};
const ColorPair kCloseTextColor{"black", "white"};
// "gray85" and "gray30", as style sheets write them.
const ColorPair kSeparatorColor{"#d9d9d9", "#4d4d4d"};
constexpr const char* kFallbackCover = "#1a1a1a";

// One slot for the whole program; while it is empty, grab_window takes the picture from the widget
// itself.
SnapshotGrabber& grabber_slot() {
  static SnapshotGrabber grabber;
  return grabber;
}

QImage grab_window(QWidget* root) {
  if (const SnapshotGrabber& grabber = grabber_slot()) return grabber(root);
  return root->grab().toImage();
}

// Rounds down for negative values too, where integer division would round towards zero: -5 gives
// -3, not -2. The value is negative when a dialog is larger than its window.
int floor_half(int value) { return static_cast<int>(std::floor(value / 2.0)); }

// Works in place and reads each pixel as a 32-bit QRgb, so the image must already be in a 32-bit
// format such as RGB32. Channels are cut to whole numbers: at 0.45, 255 becomes 114.
void darken(QImage& image, double darkness) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb px = line[x];
      auto scale = [darkness](int c) { return std::clamp(static_cast<int>(c * darkness), 0, 255); };
      line[x] = qRgb(scale(qRed(px)), scale(qGreen(px)), scale(qBlue(px)));
    }
  }
}

// A dialog's title: one line as long as it has the room, else wrapped on to the next line,
// clear of the close button (a title naming a customer can be longer than the window is wide).
class TitleLabel : public QLabel {
 public:
  TitleLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }
  // Its one line, where a wrapping label would ask for a narrower block.
  QSize sizeHint() const override {
    const QMargins m = contentsMargins();
    // The two spare pixels keep the text from wrapping when its measured width is rounded.
    const int line = fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2;
    return {line, heightForWidth(line)};
  }
};

// The dialog's rounded border and what lies outside it, painted above the content, so a form
// that reaches the dialog's edge never covers the border or the corners.
class DialogEdge : public QWidget {
 public:
  // Holds a pointer to the dialog's colours, not a copy, so the array must stay in place for as
  // long as this widget paints.
  DialogEdge(QWidget* dialog, const std::array<QString, 4>* corners)
      : QWidget(dialog), corners_(corners) {
    // This widget covers the whole dialog; without the attribute it would take the clicks meant
    // for the content beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(dialog->rect());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int w = width();
    const int h = height();
    // Held to half of each side, so the corner squares cannot overlap in a very small dialog.
    const int r = std::min({kCornerRadius, w / 2, h / 2});
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), r, r);
    const QRect corners[4] = {QRect(0, 0, r, r), QRect(w - r, 0, r, r), QRect(w - r, h - r, r, r),
                              QRect(0, h - r, r, r)};
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
      QPainterPath outside;
      outside.addRect(corners[i]);
      // Only the part of the square beyond the rounded outline is filled, so content inside the
      // curve stays visible.
      p.fillPath(outside.subtracted(path), to_qcolor((*corners_)[static_cast<size_t>(i)]));
    }
    p.strokePath(path, QPen(QColor(QString::fromLatin1(kAccentColor)), 2));
  }

 private:
  const std::array<QString, 4>* corners_;
};

}  // namespace

DimOverlay::DimOverlay(QWidget* root) : QWidget(root) {
  // Mouse events end here instead of passing on to the window the overlay covers.
  setAttribute(Qt::WA_NoMousePropagation);
  setGeometry(root->rect());
  // A child is not resized along with its parent unless a layout does it, so the overlay watches
  // the window and follows its size itself.
  root->installEventFilter(this);
}

void DimOverlay::set_picture(const QImage& picture) {
  picture_ = picture;
  update();
}

bool DimOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
  }
  // The event is only observed; the window still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

void DimOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (picture_.isNull()) {
    p.fillRect(rect(), QColor(QString::fromLatin1(kFallbackCover)));
  } else {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is smaller than the window and is stretched to the present size, so it still
    // fills the overlay after a resize without a new grab.
    p.drawImage(rect(), picture_);
  }
}

void DimOverlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Sent once the overlay has its new size, which the dialog reads when it centres itself again.
  emit resized();
}

void DimOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }
void DimOverlay::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void DimOverlay::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

SnapshotGrabber set_snapshot_grabber(SnapshotGrabber grabber) {
  SnapshotGrabber previous = std::move(grabber_slot());
  grabber_slot() = std::move(grabber);
  return previous;
}

DimmedOverlay create_dimmed_overlay(QWidget* root, double darkness) {
  if (!root) throw std::invalid_argument("no window to cover");
  // Layout work still waiting is done first, so the picture and the size taken below show the
  // window as it is about to be, not as it was before its last change.
  QCoreApplication::sendPostedEvents(root, QEvent::LayoutRequest);
  if (root->layout()) root->layout()->activate();
  DimmedOverlay result;
  result.width = root->width();
  result.height = root->height();
  // Made hidden, so the picture shows the window as it was.
  result.overlay = new DimOverlay(root);
  result.overlay->hide();
  try {
    const QImage grab = grab_window(root);
    if (grab.isNull()) throw std::runtime_error("the window gave no picture");
    // At least one pixel each way: a window 1 pixel wide would otherwise scale to 0 and leave no
    // picture.
    const QSize small(std::max(1, static_cast<int>(result.width * OVERLAY_SNAPSHOT_SCALE)),
                      std::max(1, static_cast<int>(result.height * OVERLAY_SNAPSHOT_SCALE)));
    QImage picture = grab.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    darken(picture, darkness);
    // Set only when every step before it has worked. After a failure it stays empty, so the
    // overlay paints its plain cover and the dialog's corners take the fallback colour.
    result.dimmed = picture;
    result.overlay->set_picture(picture);
  } catch (const std::exception& e) {
    std::cerr << "Error capturing background snapshot: " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "Error capturing background snapshot: unknown error" << std::endl;
  }
  // Runs after a failed grab as well: the window is covered with or without a picture.
  result.overlay->show();
  result.overlay->raise();
  return result;
}

std::array<QString, 4> sample_corner_colors(const std::optional<QImage>& dimmed_image, int x, int y,
                                            int width, int height, const QString& fallback,
                                            double scale) {
  if (!dimmed_image || dimmed_image->isNull()) return {fallback, fallback, fallback, fallback};
  const QImage& img = *dimmed_image;
  auto px = [&](int px_x, int px_y) {
    // Window pixels become picture pixels and are held inside the picture: at scale 0.5, x 700
    // reads column 350, and in a picture 400 wide anything past 399 reads column 399.
    const int col = std::max(0, std::min(img.width() - 1, static_cast<int>(px_x * scale)));
    const int row = std::max(0, std::min(img.height() - 1, static_cast<int>(px_y * scale)));
    const QRgb c = img.pixel(col, row);
    return QStringLiteral("#%1%2%3")
        .arg(qRed(c), 2, 16, QLatin1Char('0'))
        .arg(qGreen(c), 2, 16, QLatin1Char('0'))
        .arg(qBlue(c), 2, 16, QLatin1Char('0'));
  };
  // The last pixel inside a rectangle is at x + width - 1: a dialog at 100 and 500 wide is read at
  // 100 and 599.
  return {px(x, y), px(x + width - 1, y), px(x + width - 1, y + height - 1), px(x, y + height - 1)};
}

void set_transparent_scroll_body(QScrollArea* area, QWidget* body) {
  body->setAttribute(Qt::WA_TranslucentBackground);
  area->viewport()->setAutoFillBackground(false);
  area->setWidget(body);
  // Must come after setWidget, which switches this filling on.
  body->setAutoFillBackground(false);
}

ModalStack::ModalStack(QWidget* root) : QObject(root) {
  setObjectName(QStringLiteral("_modal_stack"));
}

// Null and repeated entries are ignored, so an entry stands in the list once at most.
void ModalStack::append(ModalEntry* entry) {
  if (entry && !entries_.contains(entry)) entries_.append(entry);
}

void ModalStack::remove(ModalEntry* entry) {
  // Both closing and the destructor come here; only a call that really takes out the last entry
  // sends the signal, so a repeated removal stays silent.
  if (entries_.removeAll(entry) > 0 && entries_.isEmpty()) emit emptied();
}

ModalStack* modal_stack(QWidget* root) {
  if (!root) return nullptr;
  // Looks only among the window's direct children, so a stack belonging to something nested deeper
  // is not mistaken for this window's.
  return root->findChild<ModalStack*>(QString(), Qt::FindDirectChildrenOnly);
}

ModalStack* ensure_modal_stack(QWidget* root) {
  if (!root) return nullptr;
  ui::install_dialog_keys();
  if (ModalStack* stack = modal_stack(root)) return stack;
  return new ModalStack(root);
}

// Starts without a parent, because the overlay it will live on is made in build. A standard
// exception does not leave the constructor: it is logged and the dialog is closed, so a caller can
// learn of the failure from winfo_exists().
ModalWindow::ModalWindow(QWidget* parent, const QString& title, int width, int height,
                         std::optional<ColorPair> fg_color)
    : QFrame(nullptr) {
  _is_closing = false;
  // One filled-in colour of the pair is enough to use the pair as given; only when both are empty
  // does the default stand in.
  const bool has_fill = fg_color && !(fg_color->light.isEmpty() && fg_color->dark.isEmpty());
  fill_ = has_fill ? *fg_color : kDefaultFill;
  try {
    if (!parent) throw std::invalid_argument("the dialog has no parent window");
    root_ = parent->window();
    build(title, width, height);
  } catch (const std::exception& e) {
    std::cerr << "Critical Modal Error: " << e.what() << std::endl;
    close_modal();
  }
}

ModalWindow::~ModalWindow() {
  // Covers a dialog deleted without being closed, for instance along with its window, so the stack
  // keeps no pointer to it. The guarded pointer is null if the stack went first.
  if (ModalStack* stack = stack_.data()) stack->remove(this);
}

void ModalWindow::build(const QString& title, int width, int height) {
  const DimmedOverlay cover = create_dimmed_overlay(root_);
  overlay_ = cover.overlay;
  // In a window 800 wide the limit is 760, so 1000 becomes 760 and 500 stays. The 200 is a floor
  // for the limit, not for the dialog: a requested width of 150 stays 150.
  const int w = std::min(width, std::max(cover.width - 40, 200));
  const int h = std::min(height, std::max(cover.height - 40, 200));
  const int x = floor_half(cover.width - w);
  const int y = floor_half(cover.height - h);
  corner_colors_ = sample_corner_colors(cover.dimmed, x, y, w, h, QStringLiteral("#2b2b2b"),
                                        OVERLAY_SNAPSHOT_SCALE);

  // The overlay now owns the dialog, so deleting the one deletes the other. Giving a widget a new
  // parent hides it, hence the show() at the end.
  setParent(overlay_);
  setFixedSize(w, h);
  move(x, y);
  connect(overlay_, &DimOverlay::resized, this, &ModalWindow::recentre);

  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);

  auto* header_row = new QHBoxLayout();
  header_row->setContentsMargins(15, 10, 15, 0);
  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("header"));
  header->setMinimumHeight(40);
  auto* header_layout = new QHBoxLayout(header);
  header_layout->setContentsMargins(0, 0, 0, 0);
  header_layout->setSpacing(0);

  // The title stands where the language starts reading, the close button at the other end.
  btn_close_ = new QPushButton(QStringLiteral("✕"), header);
  btn_close_->setFixedWidth(28);
  btn_close_->setFont(cairo_font(12, true));
  ui_style::hold_height(btn_close_, 28);
  btn_close_->setFlat(true);
  btn_close_->setCursor(Qt::PointingHandCursor);
  set_themed_style(
      btn_close_,
      QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 6px; "
                     "color: %1; } QPushButton:hover { background: #e74c3c; }"),
      {kCloseTextColor});
  connect(btn_close_, &QPushButton::clicked, this, [this]() { close_modal(); });

  lbl_title_ = new TitleLabel(title, header);
  lbl_title_->setFont(cairo_font(14, true));
  lbl_title_->setAlignment((is_ltr() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  if (is_ltr()) {
    header_layout->addSpacing(10);
    header_layout->addWidget(lbl_title_);
    header_layout->addStretch(1);
    header_layout->addWidget(btn_close_);
  } else {
    header_layout->addWidget(btn_close_);
    header_layout->addStretch(1);
    header_layout->addWidget(lbl_title_);
    header_layout->addSpacing(10);
  }
  header_row->addWidget(header);
  layout_->addLayout(header_row);

  auto* separator_row = new QHBoxLayout();
  separator_row->setContentsMargins(20, 5, 20, 5);
  auto* separator = new QFrame(this);
  separator->setObjectName(QStringLiteral("separator"));
  separator->setFixedHeight(1);
  set_themed_style(separator, QStringLiteral("QFrame#separator { background: %1; }"),
                   {kSeparatorColor});
  separator_row->addWidget(separator);
  layout_->addLayout(separator_row);

  // Until this point edge_ is null, which event() allows for while the header and separator are
  // being added.
  edge_ = new DialogEdge(this, &corner_colors_);
  show();
  stack_ = ensure_modal_stack(root_);
  // Joining the stack is the last step, so a build that throws earlier never leaves a half-made
  // dialog on it.
  stack_->append(this);
}

bool ModalWindow::event(QEvent* event) {
  // The edge stays above every widget the dialog is given, at its full size.
  if (edge_) {
    // A widget added later is stacked above its siblings, so the edge has to be raised again each
    // time.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutRequest)
      edge_->raise();
    if (event->type() == QEvent::Resize) edge_->setGeometry(rect());
  }
  // The base class comes first, so the layout has been applied before fit_height measures the
  // labels.
  const bool done = QFrame::event(event);
  // Laid out, the texts have their widths: the height follows what they need.
  if (heightens_ && event->type() == QEvent::LayoutRequest) fit_height();
  return done;
}

void ModalWindow::recentre() {
  if (!overlay_) return;
  move(floor_half(overlay_->width() - width()), floor_half(overlay_->height() - height()));
}

void ModalWindow::close_modal() {
  if (_is_closing) return;
  // Set before any other work, because closing the dialogs below or the emptied signal may lead
  // back here; the second call then returns at once.
  _is_closing = true;
  // Dialogs opened on this one go with it, the newest first.
  if (ModalStack* stack = modal_stack(root_)) {
    // A copy, since closing an entry changes the stack's own list while this loop is running.
    const QList<ModalEntry*> entries = stack->entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      auto* widget = dynamic_cast<QWidget*>(*it);
      if (widget && isAncestorOf(widget) && stack->contains(*it)) (*it)->close_modal();
    }
  }
  try {
    // Done now rather than on deletion, so the next dialog is on top, or emptied is sent, before
    // control returns to the caller.
    if (ModalStack* stack = modal_stack(root_)) stack->remove(this);
  } catch (...) {
  }
  try {
    // Deleted once control is back in the event loop: the request may come from a widget on
    // the overlay, such as the close button.
    if (DimOverlay* overlay = overlay_.data()) {
      overlay->hide();
      overlay->deleteLater();
    }
  } catch (...) {
  }
}

// The dialog's own deletion is needed when opening failed before there was an overlay to delete it
// with. When both are queued, whichever runs first is enough, as Qt drops the events waiting for a
// deleted object.
void ModalWindow::destroy() {
  if (!_is_closing) close_modal();
  deleteLater();
}

// Only ever widens: a width no larger than the present one changes nothing.
void ModalWindow::widen_to(int width) {
  if (!overlay_ || width <= this->width()) return;
  setFixedWidth(std::min(width, std::max(overlay_->width() - 40, 200)));
  recentre();
}

void ModalWindow::heighten_to_content() {
  heightens_ = true;
  fit_height();
}

// Two measures are taken and the larger wins. In a dialog 400 high, a text laid out at 20 that
// needs 60 lacks 40. If the content's least height is 390 and that text counts as 20 in it, the
// least becomes 430, which lacks 30. The dialog grows to 440, or to the overlay's limit if that is
// lower.
void ModalWindow::fit_height() {
  if (!overlay_ || !layout_) return;
  // What the wrapped texts lack at their laid-out widths, added to the height.
  int lacking = 0;
  // The least height of the content counts each wrapped text at one line: the lines they take
  // beyond it are added (the rows beneath a title of three lines were laid over one another).
  int least = layout_->totalMinimumSize().height();
  for (const QLabel* label : findChildren<QLabel*>()) {
    // Asks whether the label would show once the dialog does, so this also works before the dialog
    // is on screen; hidden labels take no room and are passed over.
    if (!label->wordWrap() || !label->isVisibleTo(this)) continue;
    const int wrapped = label->heightForWidth(label->width());
    lacking += std::max(0, wrapped - label->height());
    least += std::max(0, wrapped - label->minimumSizeHint().height());
  }
  lacking = std::max(lacking, least - height());
  const int need = std::min(height() + lacking, std::max(overlay_->height() - 40, 200));
  // The height never shrinks, so layouts that bring no new need leave the dialog as it is.
  if (need <= height()) return;
  setFixedHeight(need);
  recentre();
}

void ModalWindow::focus_force() { setFocus(Qt::OtherFocusReason); }

void ModalWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width();
  const int h = height();
  const int r = std::min({kCornerRadius, w / 2, h / 2});
  // What lies behind each rounded corner, so the corners blend into the picture.
  const QRect corners[4] = {QRect(0, 0, r, r), QRect(w - r, 0, r, r), QRect(w - r, h - r, r, r),
                            QRect(0, h - r, r, r)};
  // The squares are painted before the rounded fill, whose smoothed edge then mixes with the
  // picture's colours. DialogEdge paints the corners and border again above the content.
  for (int i = 0; i < 4; ++i) p.fillRect(corners[i], to_qcolor(corner_colors_[i]));
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), r, r);
  p.fillPath(path, resolve_qcolor(fill_));
  p.strokePath(path, QPen(QColor(QString::fromLatin1(kAccentColor)), 2));
}

}  // namespace pos
