/*
 * Builds the borderless start-up window, scales its contents to the height the screen allows, and
 * repaints it whenever start-up reports progress. The constructor settles the window's rectangle
 * first, because its height divided by the design height is the scale factor for the gaps, logo
 * and texts added next. Status updates write to child widgets held by plain pointers; these end
 * with the root window, so the guarded root pointer is tested before they are touched.
 */
#include "app/splash_screen.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "core/db.h"
#include "core/translator.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/logic/window_fit.h"

namespace pos::app {

namespace {

// Design size in device-independent pixels. The height is also the base of the scale factor, so
// changing it alters the scaling on low screens.
constexpr int kWidth = 1300;
constexpr int kHeight = 850;

QLabel* make_label(QWidget* parent, const QString& text, int pixel_size, bool bold,
                   const ColorPair& color) {
  auto* label = new QLabel(text, parent);
  label->setFont(cairo_font_px(pixel_size, bold));
  label->setAlignment(Qt::AlignCenter);
  // The colour is resolved once, here; the label does not follow a later change of appearance.
  label->setStyleSheet(
      QStringLiteral("color: %1; background: transparent;").arg(resolve_color(color)));
  return label;
}

}  // namespace

QRect splash_rect(const QRect& available) {
  return fitted_window_rect(QSize(kWidth, kHeight), available);
}

SplashScreen::SplashScreen(QWidget* master) {
  root_ = new QWidget(master, Qt::Window | Qt::FramelessWindowHint);
  root_->setWindowTitle(QString());
  // Closing only hides the window; the destructor deletes it.
  root_->setAttribute(Qt::WA_DeleteOnClose, false);
  // On the screen the main window will open on.
  QScreen* screen = master ? master->screen() : QGuiApplication::primaryScreen();
  // With no screen the full design size stays, which gives a factor of 1.
  QRect rect(0, 0, kWidth, kHeight);
  if (screen) rect = splash_rect(screen->availableGeometry());
  root_->setGeometry(rect);
  // The style rule below selects this name, so the background is not applied to the child widgets.
  root_->setObjectName(QStringLiteral("splash"));
  root_->setStyleSheet(QStringLiteral("QWidget#splash { background: %1; }")
                           .arg(resolve_color({"white", "#242424"})));
  // A window 680 high gives 680 / 850 = 0.8: the 150 px gap becomes 120 and the 72 px title 58.
  add_content(std::min(1.0, rect.height() / double(kHeight)));
  root_->show();
}

SplashScreen::~SplashScreen() {
  // As a child of the master the window may already have been deleted with it; the pointer is then
  // null.
  if (root_) delete root_.data();
}

void SplashScreen::add_content(double fit) {
  // Gaps, the logo and the texts shrink together on a screen lower than the splash.
  const auto gap = [fit](int px) { return static_cast<int>(std::lround(px * fit)); };
  auto* layout = new QVBoxLayout(root_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const ColorPair title_color{"#2c3e50", "#ecf0f1"};

  layout->addSpacing(gap(150));
  auto* logo = make_label(root_, QString(), gap(48), true, title_color);
  try {
    // A missing or unreadable icon gives a null image: the label stays empty and the splash goes
    // on without a logo.
    const QImage image(QDir(get_app_base_dir()).filePath(QStringLiteral("icon.ico")));
    if (!image.isNull()) {
      logo->setPixmap(QPixmap::fromImage(
          image.convertToFormat(QImage::Format_RGBA8888)
              .scaled(gap(140), gap(140), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
  } catch (...) {
  }
  layout->addWidget(logo);
  layout->addSpacing(gap(20 + 10));
  layout->addWidget(make_label(root_, QStringLiteral("dorvane_Core"), gap(72), true, title_color));
  layout->addSpacing(gap(10));
  layout->addWidget(make_label(root_, _("splash_subtitle"), gap(28), false, kAccentColor));
  layout->addSpacing(gap(50 + 30));
  loading_label_ = make_label(root_, _("splash_loading"), gap(16), false, "#7f8c8d");
  layout->addWidget(loading_label_);
  layout->addSpacing(gap(30 + 20));

  progress_ = new QProgressBar(root_);
  progress_->setRange(0, 1000);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  progress_->setFixedSize(500, 15);
  progress_->setStyleSheet(
      QStringLiteral("QProgressBar { border: 0; border-radius: 7px; background: %1; }"
                     "QProgressBar::chunk { border-radius: 7px; background: %2; }")
          .arg(resolve_color({"#dfe6e9", "#4a4a4a"}), kAccentColor));
  layout->addWidget(progress_, 0, Qt::AlignHCenter);
  layout->addSpacing(gap(20 + 10));

  status_label_ = make_label(root_, QString(), gap(14), false, "#95a5a6");
  layout->addWidget(status_label_);
  layout->addStretch(1);
  layout->addWidget(make_label(root_, _("splash_copyright"), gap(12), false, "#bdc3c7"));
  layout->addSpacing(gap(30));
}

void SplashScreen::update_status(const QString& status_text, double progress_value) {
  try {
    if (!root_) return;
    status_label_->setText(status_text);
    // 0.25 becomes 250 of 1000. Qt ignores a value above the range, so 1.2 leaves the bar as it
    // was.
    progress_->setValue(static_cast<int>(std::lround(progress_value * 1000)));
    // The main window is hidden and may be busy: draw now instead of waiting for the loop.
    root_->repaint();
  } catch (...) {
  }
}

}  // namespace pos::app
