// The category strip above the product grid: "all", the top-up button when its plugin is on,
// and one button per category (with its picture when it has one).
#include "sales/category_strip.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>
#include <cstdio>
#include <vector>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "sales/logic/sale_categories.h"
#include "sales/sales_tab_style.h"
#include "ui/caption.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::sales {

CategoryStrip::CategoryStrip(QWidget* parent, bool is_ltr, ScaleRegistrar register_scale)
    : QFrame(parent), register_scale_(std::move(register_scale)) {
  setObjectName(QStringLiteral("cat_frame"));
  setMinimumHeight(50);
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(4);
  // The strip starts at the reading start.
  layout_->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  // The stretch stays the last item and takes the spare room. Buttons go in at count() - 1, just
  // before it: the first at index 0 while the stretch is alone, the next at index 1.
  layout_->addStretch(1);
}

namespace {

// 80 wide, or as wide as the button's text needs (a long category name, a longer translation).
int button_width(const QAbstractButton* button) {
  // The 16 is added to the text's width before the comparison: a text 50 wide gives 66 and so 80,
  // one 100 wide gives 116. The button's font must be set before this is called, as the text is
  // measured with it.
  return std::max(80, QFontMetrics(button->font()).horizontalAdvance(button->text()) + 16);
}

}  // namespace

void CategoryStrip::reload() {
  clear_children(this);
  // With the pointer empty, sync_flexy_button below takes the button as not shown and builds a new
  // one. The two containers are emptied as well, since they refer to the buttons of the previous
  // build.
  flexy_btn_ = nullptr;
  buttons_.clear();
  with_picture_.clear();
  std::vector<SaleCategory> categories;
  {
    // The connection lives only for this block, so it is gone before the widgets are built.
    auto conn = connect_db();
    categories = load_sale_categories(conn);
  }
  auto place = [this](QAbstractButton* button, int height) {
    button->setFont(cairo_font(13, true));
    const int width = button_width(button);
    button->setFixedWidth(width);
    ui_style::hold_height(button, height);
    button->setFocusPolicy(Qt::NoFocus);
    layout_->insertWidget(layout_->count() - 1, button);
    register_scale_(button, height, width, 13, true);
  };
  auto* all = new QPushButton(ui::caption(_("all")), this);
  all->setAutoDefault(false);
  connect(all, &QPushButton::clicked, this,
          guarded([this] { emit category_chosen(std::nullopt); }));
  place(all, 60);
  buttons_.emplace_back(std::nullopt, all);
  with_picture_.insert(all, false);
  // Called between "all" and the categories so that the button lands right after "all". It is not
  // added to buttons_, so paint_lit leaves its colours alone and button_of does not find it.
  sync_flexy_button();

  for (const SaleCategory& cat : categories) {
    // The handlers capture this copy by value; cat refers into a local vector that is gone when a
    // button is pressed.
    const qint64 id = cat.id;
    QPixmap picture;
    if (!cat.image_path.isEmpty() && QFileInfo::exists(cat.image_path)) {
      // pictures_ is kept across reloads, so a path that loaded once is not read from disk again.
      // A failed load is not stored, so the next reload tries it again.
      picture = pictures_.value(cat.image_path);
      if (picture.isNull()) {
        QString error;
        const QImage image = fitted_picture(cat.image_path, 40, &error);
        if (image.isNull()) {
          std::fprintf(stderr, "%s\n",
                       (QStringLiteral("خطأ في تحميل صورة الفئة ") + cat.display_name +
                        QStringLiteral(": ") + error)
                           .toUtf8()
                           .constData());
        } else {
          // The picture fits inside 35 by 35 with its proportions kept: 40 by 24 becomes 35 by 21.
          picture = QPixmap::fromImage(
              image.scaled(35, 35, Qt::KeepAspectRatio, Qt::SmoothTransformation));
          pictures_.insert(cat.image_path, picture);
        }
      }
    }
    // The picture is null when the category has no path, the file does not exist or it failed to
    // load; each case ends in the plain text button, so the category can still be chosen.
    if (!picture.isNull()) {
      auto* button = new QToolButton(this);
      button->setText(ui::caption(cat.display_name));
      button->setIcon(QIcon(picture));
      button->setIconSize(QSize(35, 35));
      button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      connect(button, &QToolButton::clicked, this,
              guarded([this, id] { emit category_chosen(id); }));
      place(button, 70);
      buttons_.emplace_back(id, button);
      with_picture_.insert(button, true);
    } else {
      auto* button = new QPushButton(ui::caption(cat.display_name), this);
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this,
              guarded([this, id] { emit category_chosen(id); }));
      place(button, 60);
      buttons_.emplace_back(id, button);
      with_picture_.insert(button, false);
    }
  }
  // The buttons are new but lit_ was not touched, so the choice is painted onto them here. If its
  // category is gone, no button matches and none is lit.
  paint_lit();
}

void CategoryStrip::light(std::optional<qint64> category_id) {
  // The outer optional says whether a button is lit, the inner one which: light(7) lights category
  // 7, while light(std::nullopt) stores an empty inner value and lights "all".
  lit_ = category_id;
  paint_lit();
}

void CategoryStrip::light_none() {
  // Empties the outer optional, which differs from light(std::nullopt): here "all" goes dark too.
  lit_.reset();
  paint_lit();
}

QAbstractButton* CategoryStrip::button_of(std::optional<qint64> category_id) const {
  for (const auto& [id, button] : buttons_) {
    // Two empty optionals compare equal, so asking for none finds the "all" button.
    if (id == category_id) return button;
  }
  return nullptr;
}

void CategoryStrip::paint_lit() {
  for (const auto& [id, button] : buttons_) {
    if (!button) continue;
    if (lit_ && *lit_ == id) {
      style_button(button, ColorPair("#720eec"), ColorPair("#5f0dc7"));
    } else if (with_picture_.value(button)) {
      style_button(button, {"#f0f0f0", "#2b2b2b"}, ColorPair("#e0e0e0"), {"#2c3e50", "#ecf0f1"});
    } else {
      set_themed_style(button, QString(), {});
    }
  }
}

void CategoryStrip::sync_flexy_button() {
  const bool enabled = is_plugin_enabled(QStringLiteral("flexy"));
  // A button is built or removed only when the plugin's state and the strip disagree, so repeated
  // calls with the same state do nothing.
  const bool shown = !flexy_btn_.isNull();
  if (enabled && !shown) {
    auto* button = new QPushButton(ui::caption(_("flexy_sales_button")), this);
    button->setAutoDefault(false);
    button->setFont(cairo_font(13, true));
    const int width = button_width(button);
    button->setFixedWidth(width);
    button->setFocusPolicy(Qt::NoFocus);
    style_button(button, ColorPair("#16a085"), ColorPair("#128f76"));
    ui_style::hold_height(button, 60);
    connect(button, &QPushButton::clicked, this, guarded([this] { emit flexy_clicked(); }));
    layout_->insertWidget(layout_->count() - 1, button);
    register_scale_(button, 60, width, 13, true);
    flexy_btn_ = button;
  } else if (!enabled && shown) {
    layout_->removeWidget(flexy_btn_);
    flexy_btn_->hide();
    flexy_btn_->deleteLater();
    // deleteLater destroys the button only once control is back in the event loop, and until then
    // the QPointer would still hold it. Clearing it now lets a call made in between see the button
    // as gone.
    flexy_btn_ = nullptr;
  }
}

}  // namespace pos::sales
