/*
 * Builds the category manager window and keeps its rows in step with the database. The constructor
 * lays out the fixed part, fills the list through refresh_list, then starts the optional cloud
 * pull, whose success runs refresh_list again. The add, edit and delete buttons only call the
 * host's callbacks and hand them a refresh to run once their change is done. rows_ and
 * empty_label_ mirror what the list layout holds, so each rebuild must change the widgets and
 * these members together.
 */
#include "products/category_manager_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "core/db.h"
#include "core/translator.h"
#include "platform/logic/picture_file.h"
#include "products_editor/logic/product_form_logic.h"
#include "ui/background_job.h"
#include "ui/caption.h"
#include "ui/elided_label.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/modal_window.h"
#include "ui/widget_style.h"

namespace pos::products {

namespace {

// In pixels; the row's picture label is 45 wide, so the square fits inside it.
constexpr int kThumb = 40;

// With auto default off, Enter in a dialog does not press a row's button, which matters most for
// the delete one.
QPushButton* icon_button(QWidget* parent, const QString& text, const char* fill,
                         const char* hover) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setFixedWidth(35);
  b->setFont(cairo_font(12));
  b->setAutoDefault(false);
  b->setCursor(Qt::PointingHandCursor);
  ui_style::style_button(b, ColorPair(fill), ColorPair(hover), "white", 8);
  ui_style::hold_height(b, 35);
  return b;
}

// The picture fitted within 40 x 40 and shown on that square; null when it cannot be read.
QPixmap thumbnail(const QString& path) {
  // A null pixmap is the normal answer for a category without a picture; add_row then shows the
  // tag instead.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
  QImage image;
  try {
    // A picture that fails to load costs only its own thumbnail: the exception stops here and the
    // remaining rows are still built.
    image = platform::load_picture(path, platform::kPictureBudget);
  } catch (const std::exception&) {
    return {};
  }
  // A 200 x 100 picture becomes 40 x 20 here and 40 x 40 in the last step. A 20 x 10 one skips
  // this step and goes straight to 40 x 40.
  QImage fitted = image;
  if (image.width() > kThumb || image.height() > kThumb)
    fitted = image.scaled(kThumb, kThumb, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return QPixmap::fromImage(
      fitted.scaled(kThumb, kThumb, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

// The base is initialised before args_, so args.parent is read before the move empties args.
CategoryManagerWindow::CategoryManagerWindow(CategoryManagerArgs args)
    : ModalWindow(args.parent, _(QStringLiteral("inv_manage_categories_title")), 550, 650),
      args_(std::move(args)) {
  // If the base is already closing, nothing is built and the widget pointers stay null.
  if (is_closing()) return;
  build_fixed_part();
  try {
    refresh_list();
  } catch (const std::exception& e) {
    // The window stays open with what it could show; no pull is started.
    std::fprintf(stderr, "Error loading categories: %s\n", e.what());
    return;
  }
  start_pull();
}

// Defined here because the header only forward declares LatestJob, and destroying the unique_ptr
// needs the complete type.
CategoryManagerWindow::~CategoryManagerWindow() = default;

void CategoryManagerWindow::build_fixed_part() {
  auto* main = new QWidget(this);
  main->setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(main);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(0);

  // The title where the language starts reading, the add button at the other end.
  const bool ltr = is_ltr();
  // AlignAbsolute stops Qt from mirroring left and right under a right-to-left layout; the side is
  // already chosen from the language.
  const Qt::Alignment start = Qt::AlignAbsolute | (ltr ? Qt::AlignLeft : Qt::AlignRight);
  auto* header = new QHBoxLayout();
  header->setDirection(ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  header->setContentsMargins(0, 0, 0, 0);
  const QString add_text = _(QStringLiteral("inv_add_new_category_btn"));
  add_btn_ = new QPushButton(ui::caption(add_text), main);
  add_btn_->setObjectName(QStringLiteral("add_category_btn"));
  add_btn_->setFont(cairo_font(12, true));
  // The width follows the translated text: one that measures 100 pixels gives a minimum of 124.
  add_btn_->setMinimumWidth(add_btn_->fontMetrics().horizontalAdvance(add_text) + 24);
  ui_style::hold_height(add_btn_, 34);
  add_btn_->setAutoDefault(false);
  add_btn_->setCursor(Qt::PointingHandCursor);
  ui_style::style_button(add_btn_, ColorPair("#2ecc71"), ColorPair("#27ae60"), "white", 8);
  auto* title = new QLabel(_(QStringLiteral("inv_categories_list_title")), main);
  title->setObjectName(QStringLiteral("categories_title"));
  title->setFont(cairo_font(20, true));
  title->setAlignment(start | Qt::AlignVCenter);
  header->addWidget(title);
  header->addStretch(1);
  header->addWidget(add_btn_);
  column->addLayout(header);
  column->addSpacing(10 + 10);

  auto* panel = new QFrame(main);
  panel->setObjectName(QStringLiteral("list_panel"));
  ui_style::style_panel(panel, ColorPair("white", "#242424"), 15);
  auto* panel_layout = new QVBoxLayout(panel);
  panel_layout->setContentsMargins(10, 10, 10, 10);
  scroll_ = new QScrollArea(panel);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll_->viewport()->setAutoFillBackground(false);
  categories_container_ = new QWidget(scroll_);
  categories_container_->setObjectName(QStringLiteral("categories_container"));
  categories_container_->setAttribute(Qt::WA_TranslucentBackground);
  list_layout_ = new QVBoxLayout(categories_container_);
  list_layout_->setContentsMargins(0, 0, 0, 0);
  list_layout_->setSpacing(10);
  // The stretch stays last and takes the spare height, so the rows keep to the top. Rows and the
  // empty label are inserted before it.
  list_layout_->addStretch(1);
  set_transparent_scroll_body(scroll_, categories_container_);
  panel_layout->addWidget(scroll_);
  column->addWidget(panel, 1);
  column->addSpacing(10);
  content_layout()->addWidget(main, 1);

  // The host may keep the refresh callback longer than this window lives; the guarded pointer then
  // turns the call into nothing.
  const QPointer<CategoryManagerWindow> self(this);
  connect(add_btn_, &QPushButton::clicked, this, [this, self] {
    if (args_.add)
      args_.add([self] {
        if (self) self->refresh_list();
      });
  });
}

void CategoryManagerWindow::refresh_list() {
  // Runs before any row is touched, so an exception from it leaves the old list in place.
  if (args_.before_refresh) args_.before_refresh();
  // Deleted later: the click that led here may come from a button of one of these rows.
  for (const Row& row : rows_) {
    list_layout_->removeWidget(row.frame);
    row.frame->hide();
    row.frame->deleteLater();
  }
  // Cleared before the query below can throw; after a failure the accessors see no rows instead of
  // frames waiting for deletion.
  rows_.clear();
  if (empty_label_) {
    list_layout_->removeWidget(empty_label_);
    empty_label_->hide();
    empty_label_->deleteLater();
    empty_label_ = nullptr;
  }
  const std::vector<ManagedCategory> categories =
      list_managed_categories([] { return connect_db(); }, args_.catalogue_only);
  if (categories.empty()) {
    empty_label_ = new QLabel(_(QStringLiteral("inv_no_categories")), categories_container_);
    empty_label_->setObjectName(QStringLiteral("no_categories_label"));
    empty_label_->setFont(cairo_font(14));
    empty_label_->setAlignment(Qt::AlignCenter);
    empty_label_->setContentsMargins(0, 20, 0, 20);
    list_layout_->insertWidget(0, empty_label_);
    return;
  }
  for (const ManagedCategory& category : categories) add_row(category);
}

void CategoryManagerWindow::add_row(const ManagedCategory& category) {
  Row row;
  auto* frame = new QFrame(categories_container_);
  frame->setObjectName(QStringLiteral("category_row"));
  frame->setFixedHeight(60);
  ui_style::style_panel(frame, ColorPair("#f8f9fa", "#1a1a1a"), 10);
  row.frame = frame;
  auto* line = new QHBoxLayout(frame);
  // In reading order: name, count, picture, edit, delete.
  const bool ltr = is_ltr();
  // The widgets are added from delete to name, the reverse of reading order, so the direction is
  // reversed too: in a left-to-right language the delete button lands at the right end and the
  // name at the left.
  line->setDirection(ltr ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight);
  line->setContentsMargins(10, 0, 10, 0);
  line->setSpacing(4);

  row.remove = icon_button(frame, ic(QStringLiteral("🗑️")), "#e74c3c", "#c0392b");
  row.remove->setObjectName(QStringLiteral("delete_category_btn"));
  row.edit = icon_button(frame, QStringLiteral("✏️"), "#3498db", "#2980b9");
  row.edit->setObjectName(QStringLiteral("edit_category_btn"));
  line->addWidget(row.remove);
  line->addWidget(row.edit);
  line->addSpacing(10);

  row.picture = new QLabel(frame);
  row.picture->setFixedWidth(45);
  row.picture->setAlignment(Qt::AlignCenter);
  const QPixmap picture = thumbnail(category.image_path);
  row.has_picture = !picture.isNull();
  if (row.has_picture) {
    row.picture->setPixmap(picture);
  } else {
    row.picture->setText(ic(QStringLiteral("🏷️")));
    row.picture->setFont(cairo_font(20));
  }
  line->addWidget(row.picture);

  QString shown = category.name;
  if (args_.catalogue_only) {
    row.badge = new QLabel(QString::number(category.products), frame);
    row.badge->setObjectName(QStringLiteral("count_badge"));
    row.badge->setFixedSize(40, 40);
    row.badge->setAlignment(Qt::AlignCenter);
    // Counts up to 999 use size 16; from 1000 on, four digits or more, size 10 is used to fit the
    // 40 pixel circle.
    row.badge->setFont(cairo_font(row.badge->text().size() > 3 ? 10 : 16, true));
    row.badge->setStyleSheet(
        QStringLiteral("QLabel { background: #720eec; color: white; border-radius: 20px; }"));
    line->addWidget(row.badge);
    shown = category_display_name({category.id, category.name, category.name_en, category.name_fr},
                                  args_.lang);
  }
  auto* name = new ElidedLabel(shown, 1, frame);
  name->setObjectName(QStringLiteral("category_name_lbl"));
  name->setFont(cairo_font(14, true));
  name->setAlignment(Qt::AlignAbsolute | (ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  name->setMinimumWidth(60);
  row.name = name;
  line->addSpacing(6);
  line->addWidget(name, 1);

  // The row's values as built: the dialogs get them, not a fresh read.
  const QPointer<CategoryManagerWindow> self(this);
  const SuccessCallback refresh = [self] {
    if (self) self->refresh_list();
  };
  // The category is captured by value, since the vector it comes from ends with refresh_list while
  // the button lives on.
  connect(row.edit, &QPushButton::clicked, this, [this, category, refresh] {
    if (args_.edit) args_.edit(category, refresh);
  });
  connect(row.remove, &QPushButton::clicked, this, [this, category, refresh] {
    if (args_.remove) args_.remove(category, refresh);
  });
  // The index is the row count before this row is added: with two rows present the third goes in
  // at 2, just ahead of the stretch. The push_back must therefore come after it.
  list_layout_->insertWidget(static_cast<int>(rows_.size()), frame);
  rows_.push_back(row);
}

void CategoryManagerWindow::start_pull() {
  if (!args_.pull) return;
  pull_job_ = std::make_unique<LatestJob>(this, QStringLiteral("Error pulling categories: "));
  // The worker gets its own copy of the callback and so never reaches into the window's members.
  const std::function<bool()> pull = args_.pull;
  pull_job_->start<bool>(
      [pull](JobControl&) {
        // Every failure of the pull is silent: the list simply stays as built.
        try {
          return pull();
        } catch (...) {
          return false;
        }
      },
      [this](bool updated) {
        // Nothing is rebuilt when the pull brought no change or failed, or when the window no
        // longer exists.
        if (!updated || !winfo_exists()) return;
        try {
          // No caller is left to take an exception at this point, so it is logged here.
          refresh_list();
        } catch (const std::exception& e) {
          std::fprintf(stderr, "Error loading categories: %s\n", e.what());
        }
      });
}

// The job exists only if a pull was given and the first fill succeeded; otherwise this is false.
bool CategoryManagerWindow::pull_running() const { return pull_job_ && pull_job_->running(); }

QStringList CategoryManagerWindow::shown_names() const {
  QStringList out;
  // The cast relies on add_row storing an ElidedLabel in every row's name.
  for (const Row& row : rows_) out << static_cast<ElidedLabel*>(row.name)->full_text();
  return out;
}

QStringList CategoryManagerWindow::badges() const {
  QStringList out;
  // A row without a badge still adds an empty text, so positions match the row numbers.
  for (const Row& row : rows_) out << (row.badge ? row.badge->text() : QString());
  return out;
}

bool CategoryManagerWindow::row_has_picture(int row) const {
  return row >= 0 && row < row_count() && rows_[row].has_picture;
}

// An index out of range gives null. The pointer is good only until the next refresh, which
// replaces all rows.
QPushButton* CategoryManagerWindow::edit_button(int row) const {
  return row >= 0 && row < row_count() ? rows_[row].edit : nullptr;
}

QPushButton* CategoryManagerWindow::delete_button(int row) const {
  return row >= 0 && row < row_count() ? rows_[row].remove : nullptr;
}

}  // namespace pos::products
