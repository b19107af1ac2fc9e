/*
 * Builds the dialog that adds or edits a category for two screens, and stores what was entered.
 * The constructor picks texts, sizes and colours into a Look, and the build methods lay out the
 * name tabs, the picture area and the buttons from it, so the screens differ in data more than in
 * code. The picture buttons change only the remembered path and the preview. Saving hands the
 * names and that path to the add or update call; a refusal keeps the dialog open, while success
 * closes it before the sync nudge, the message and the host's follow-up.
 */
#include "products/category_form.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "core/db.h"
#include "core/translator.h"
#include "platform/logic/picture_file.h"
#include "ui/caption.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/save_dialog.h"
#include "ui/tab_sides.h"
#include "ui/widget_style.h"

namespace pos::products {

namespace {

const char* const kGreen = "#2ecc71";
const char* const kRed = "#e74c3c";
const char* const kGrey = "#95a5a6";

QString t(const char* key, const QVariantList& args = {}) {
  return _(QString::fromLatin1(key), args);
}

QLabel* text_label(QWidget* parent, const QString& text, const QFont& font, Qt::Alignment align) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setAlignment(align | Qt::AlignVCenter);
  label->setWordWrap(true);
  return label;
}

// A fixed-height button that still widens to its text in every language.
QPushButton* dialog_button(QWidget* parent, const QString& text, int width, int height,
                           const QFont& font, const ColorPair& fill) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setFont(font);
  // Measured with the font set above, so the order matters. A text 90 px wide in a button of width
  // 100 gives a minimum of 114, while one of 60 px keeps 100.
  b->setMinimumWidth(std::max(width, b->fontMetrics().horizontalAdvance(text) + 24));
  // Off, so that Qt does not pick this button as the one Enter presses in a dialog.
  b->setAutoDefault(false);
  b->setCursor(Qt::PointingHandCursor);
  // A fill without a light colour leaves the button's style alone, just as a height of 0 below
  // leaves its height to the layout.
  if (!fill.light.isEmpty()) {
    ui_style::style_button(b, fill, fill, "white", 8);
  }
  if (height > 0) ui_style::hold_height(b, height);
  return b;
}

}  // namespace

// Everything that differs between the two screens' dialogs.
struct CategoryForm::Look {
  // The defaults are the figures of the Purchases screen. Its branch in the constructor sets
  // little more than texts, fonts and the confirm width, so changing a default here changes that
  // screen, while the other branch overrides most sizes, colours and flags.
  QString title, heading;
  int width = 500, height = 650;
  int heading_font = 22;
  QMargins margins{30, 20, 30, 20};
  int tab_height = 150;
  QFont caption_font, entry_font;
  QSize entry{400, 35};
  bool entry_centred = false;
  QString caption[3];
  // The first caption belongs to the Arabic name and sits on the right, the English and French
  // ones on the left.
  Qt::Alignment caption_align[3] = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft};
  QString placeholder[3];
  QString image_caption;  // empty: none
  int box = 120, box_radius = 10;
  ColorPair box_fill{"#f8f9fa", "#1a1a1a"};
  int tag_font = 50, preview = 100;
  QString choose_text;
  int choose_width = 120, choose_height = 0;
  bool choose_bold = true;
  bool remove = true;
  QString note;
  QString confirm_text;
  int confirm_width = 120;
  int cancel_width = 100;
  QString cancel_text;
  ColorPair cancel_fill = kRed;
  bool delete_button = false;
  int delete_width = 100;
  int button_height = 40, button_gap = 10;
  int footer_height = 0;    // 0: a plain row, not a footer
  bool from_start = false;  // false: packed from the right edge in every language
};

// A category in args means editing, none means adding. The base class reads args before it is
// moved into args_, and host_ is taken from args_ afterwards, so args_ has to be declared ahead of
// host_ in the class.
CategoryForm::CategoryForm(CategoryFormArgs args)
    : ModalWindow(args.parent,
                  args.screen == CategoryScreen::Purchases
                      ? t(args.category ? "inv_edit_category_title" : "inv_add_category_title")
                      : t(args.category ? "edit_category" : "add_new_category"),
                  args.screen == CategoryScreen::Purchases ? 500 : 450,
                  args.screen == CategoryScreen::Purchases ? 650 : (args.category ? 620 : 580)),
      args_(std::move(args)),
      host_(args_.parent) {
  // The window can already be closing once its base is constructed. Nothing is built then and the
  // fields do not exist, which is why save_category makes the same check.
  if (is_closing()) return;
  const bool edit = editing();
  Look look;
  if (args_.screen == CategoryScreen::Purchases) {
    look.title = t(edit ? "inv_edit_category_title" : "inv_add_category_title");
    look.heading = t(edit ? "inv_edit_category_heading" : "inv_add_category_title");
    look.caption_font = cairo_font(13, true);
    look.entry_font = cairo_font(13);
    look.caption[0] = t("inv_category_name_ar_label");
    look.caption[1] = t("inv_category_name_en_label");
    look.caption[2] = t("inv_category_name_fr_label");
    // Placeholders and the picture note belong to adding only; an edited category fills its fields
    // with the stored names.
    if (!edit) {
      look.placeholder[0] = t("inv_category_name_ar_placeholder");
      look.placeholder[1] = t("inv_category_name_en_placeholder");
      look.placeholder[2] = t("inv_category_name_fr_placeholder");
      look.note = t("inv_category_image_note");
    }
    look.image_caption = t("inv_category_image_label");
    look.choose_text = t("choose_image");
    look.confirm_text = t(edit ? "inv_save_changes_btn" : "add_btn_confirm");
    look.confirm_width = edit ? 150 : 120;
    look.cancel_text = t("inv_cancel_btn");
  } else {
    look.title = t(edit ? "edit_category" : "add_new_category");
    look.heading = t(edit ? "edit_category_details" : "add_new_category");
    look.width = 450;
    look.height = edit ? 620 : 580;
    look.heading_font = 20;
    look.margins = QMargins(20, 20, 20, 20);
    look.tab_height = 140;
    look.caption_font = cairo_font(13);
    look.entry_font = cairo_font(14);
    look.entry = QSize(320, 38);
    look.entry_centred = true;
    look.caption[0] = t("category_name");
    look.caption[1] = QStringLiteral("Category Name (EN):");
    look.caption[2] = QStringLiteral("Nom de la catégorie (FR):");
    for (Qt::Alignment& a : look.caption_align) a = Qt::AlignHCenter;
    if (!edit) {
      // The caption's colon becomes dots, so "Name:" turns into "Name..."; a caption without a
      // colon is used as it is.
      look.placeholder[0] = t("category_name").replace(QLatin1Char(':'), QStringLiteral("..."));
      look.placeholder[1] = QStringLiteral("English name...");
      look.placeholder[2] = QStringLiteral("Nom en français...");
    }
    look.box = 100;
    look.box_radius = 12;
    look.box_fill = ColorPair("#f0f0f0", "#2b2b2b");
    look.tag_font = 45;
    look.preview = 90;
    look.choose_text = t(edit ? "change_image" : "choose_image");
    look.choose_height = 32;
    look.choose_bold = false;
    look.remove = false;
    look.confirm_text = t(edit ? "save" : "add_btn_confirm");
    look.confirm_width = edit ? 100 : 120;
    look.cancel_text = t("cancel");
    look.cancel_width = edit ? 80 : 100;
    look.cancel_fill = kGrey;
    // Offered only while editing, and only when the host supplied something to run for it.
    look.delete_button = edit && args_.on_delete;
    look.button_height = 38;
    look.button_gap = edit ? 5 : 10;
    look.footer_height = edit ? 80 : 70;
    look.from_start = true;
  }
  // Both sizes must be set before build(), because the tag and the preview are drawn during it.
  preview_size_ = look.preview;
  tag_font_ = look.tag_font;
  build(look);
}

// The order counts: the name fields, the preview label and the buttons are created first, and only
// then are the stored values of an edited category written into them.
void CategoryForm::build(const Look& look) {
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("category_form_area"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setObjectName(QStringLiteral("category_form_viewport"));
  // Only these two: the dialog's own rounded fill and border show around the form.
  scroll_->setStyleSheet(
      QStringLiteral("QScrollArea#category_form_area, QWidget#category_form_viewport "
                     "{ background: transparent; }"));
  auto* main_frame = new QWidget(scroll_);
  main_frame->setObjectName(QStringLiteral("main_frame"));
  main_frame->setAttribute(Qt::WA_TranslucentBackground);
  scroll_->viewport()->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(main_frame);
  column->setContentsMargins(look.margins);
  column->setSpacing(0);

  QLabel* heading =
      text_label(main_frame, look.heading, cairo_font(look.heading_font, true), Qt::AlignHCenter);
  heading->setObjectName(QStringLiteral("heading"));
  column->addWidget(heading);
  column->addSpacing(10);
  column->addSpacing(10);
  column->addWidget(build_name_tabs(main_frame, look));
  column->addSpacing(10);
  column->addWidget(build_picture(main_frame, look));
  column->addStretch(1);
  set_transparent_scroll_body(scroll_, main_frame);
  // Clear of the dialog's rounded border.
  auto* inset = new QHBoxLayout();
  inset->setContentsMargins(3, 0, 3, 0);
  inset->addWidget(scroll_);
  content_layout()->addLayout(inset, 1);
  // Added to the window's own layout and not to the scroll area, so the buttons stay in view while
  // the form scrolls.
  build_buttons(look);

  if (editing()) {
    const ManagedCategory& c = *args_.category;
    name_entry_->setText(c.name);
    name_en_entry_->setText(c.name_en);
    name_fr_entry_->setText(c.name_fr);
    // Kept even if the file is no longer there, so saving without touching the picture hands the
    // same path back. The preview then stays on the tag that build_picture drew.
    image_path_var_ = c.image_path;
    if (!c.image_path.isEmpty() && QFileInfo(c.image_path).isFile()) show_preview(c.image_path);
    // The raw materials keep their name: their screen finds them by it.
    if (c.name == QString::fromUtf8(kRawMaterialsName)) name_entry_->setReadOnly(true);
  }
}

// One loop makes the three tabs in the fixed order Arabic, English, French. The caption and
// placeholder arrays, the reading direction and the starting tab all rely on these indexes, so a
// reordering has to change them together.
QWidget* CategoryForm::build_name_tabs(QWidget* parent, const Look& look) {
  tab_view_ = new QTabWidget(parent);
  tab_view_->setObjectName(QStringLiteral("tab_view"));
  tab_view_->setFixedHeight(look.tab_height);
  tab_view_->tabBar()->setFont(cairo_font(12, true));
  const QString names[3] = {QStringLiteral("العربية"), QStringLiteral("English"),
                            QStringLiteral("Français")};
  // Addresses of the members, so that the loop can store each new field in its own one.
  QLineEdit** entries[3] = {&name_entry_, &name_en_entry_, &name_fr_entry_};
  for (int i = 0; i < 3; ++i) {
    auto* tab = new QWidget(tab_view_);
    auto* box = new QVBoxLayout(tab);
    box->setContentsMargins(10, 5, 10, 5);
    box->setSpacing(5);
    box->addWidget(text_label(tab, look.caption[i], look.caption_font, look.caption_align[i]));
    auto* entry = new QLineEdit(tab);
    entry->setObjectName(QStringLiteral("name_entry_%1").arg(i));
    entry->setFont(look.entry_font);
    ui_style::hold_height(entry, look.entry.height());
    entry->setMaximumWidth(look.entry.width());
    entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    entry->setPlaceholderText(look.placeholder[i]);
    // A long name scrolls in its field, which is as wide as the form allows.
    entry->setProperty("pos_elides", true);
    // Each field holds its own language, whatever the interface reads.
    entry->setLayoutDirection(i == 0 ? Qt::RightToLeft : Qt::LeftToRight);
    // Alignment is overridden on one screen only; otherwise the text keeps the side that the
    // field's direction gives it.
    if (look.entry_centred) entry->setAlignment(Qt::AlignCenter);
    // Its full width where the dialog has room, narrower inside a scrolling form.
    auto* centred = new QHBoxLayout();
    centred->addStretch(0);
    centred->addWidget(entry, 1);
    centred->addStretch(0);
    box->addLayout(centred);
    box->addStretch(1);
    *entries[i] = entry;
    tab_view_->addTab(tab, ui::caption(names[i]));
  }
  // The name in the interface language first; any other language opens on the stored name.
  const QString lang = translator().current_language();
  tab_view_->setCurrentIndex(lang == QLatin1String("en") ? 1 : lang == QLatin1String("fr") ? 2 : 0);
  ui::start_tabs_on_reading_side(tab_view_);
  return tab_view_;
}

// Stacks the optional caption, a fixed square holding the preview label, the picture buttons and
// the optional note. The square keeps its size whatever the label shows, so changing the picture
// does not move the rest of the form.
QWidget* CategoryForm::build_picture(QWidget* parent, const Look& look) {
  auto* area = new QWidget(parent);
  area->setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (!look.image_caption.isEmpty()) {
    column->addWidget(text_label(area, look.image_caption, cairo_font(14, true), Qt::AlignRight));
  }
  column->addSpacing(10);
  auto* frame = new QFrame(area);
  frame->setObjectName(QStringLiteral("image_frame"));
  frame->setFixedSize(look.box, look.box);
  ui_style::style_panel(frame, look.box_fill, look.box_radius);
  auto* inside = new QVBoxLayout(frame);
  inside->setContentsMargins(0, 0, 0, 0);
  preview_label_ = new QLabel(frame);
  preview_label_->setObjectName(QStringLiteral("preview_label"));
  preview_label_->setAlignment(Qt::AlignCenter);
  inside->addWidget(preview_label_);
  // Needs the label to be inside the frame and the frame to have its size, because the tag's font
  // is fitted to the height of the label's parent.
  show_tag();
  column->addWidget(frame, 0, Qt::AlignHCenter);
  column->addSpacing(10);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(10);
  choose_btn_ = dialog_button(area, look.choose_text, look.choose_width, look.choose_height,
                              cairo_font(12, look.choose_bold), ColorPair());
  choose_btn_->setObjectName(QStringLiteral("choose_image_btn"));
  connect(choose_btn_, &QPushButton::clicked, this, &CategoryForm::pick_image);
  // The remove button exists on one screen only; where it is not wanted, remove_btn_ is not
  // assigned here and the choose button stands alone in the middle.
  if (look.remove) {
    // Packed from the right: Choose outermost, Remove to its left.
    remove_btn_ = dialog_button(area, t("inv_remove_image_btn"), 100, 0, cairo_font(12, true),
                                ColorPair(kRed));
    remove_btn_->setObjectName(QStringLiteral("remove_image_btn"));
    connect(remove_btn_, &QPushButton::clicked, this, &CategoryForm::clear_image);
    buttons->addStretch(1);
    buttons->addWidget(remove_btn_);
    buttons->addWidget(choose_btn_);
  } else {
    buttons->addStretch(1);
    buttons->addWidget(choose_btn_);
    buttons->addStretch(1);
  }
  column->addLayout(buttons);
  if (!look.note.isEmpty()) {
    column->addSpacing(5);
    QLabel* note = text_label(area, look.note, cairo_font(10), Qt::AlignHCenter);
    note->setObjectName(QStringLiteral("image_note"));
    ui_style::set_text_color(note, ColorPair("gray"));
    column->addWidget(note);
  }
  return area;
}

// With a footer height the buttons go into a coloured panel of that height, without one into a
// plain row. The holder is chosen first because the buttons are created as its children.
void CategoryForm::build_buttons(const Look& look) {
  const QFont font = cairo_font(kDefaultFontPointSize, true);
  QWidget* holder = this;
  QFrame* footer = nullptr;
  if (look.footer_height > 0) {
    footer = new QFrame(this);
    footer->setObjectName(QStringLiteral("footer"));
    footer->setFixedHeight(look.footer_height);
    ui_style::style_panel(footer, ColorPair("#ebebeb", "#1e1e1e"), 25);
    holder = footer;
  }
  confirm_btn_ = dialog_button(holder, look.confirm_text, look.confirm_width, look.button_height,
                               font, ColorPair(kGreen));
  confirm_btn_->setObjectName(QStringLiteral("confirm_btn"));
  connect(confirm_btn_, &QPushButton::clicked, this, &CategoryForm::save_category);
  if (look.delete_button) {
    delete_btn_ = dialog_button(holder, t("delete"), look.delete_width, look.button_height, font,
                                ColorPair(kRed));
    delete_btn_->setObjectName(QStringLiteral("delete_btn"));
    connect(delete_btn_, &QPushButton::clicked, this, [this] {
      // Copied to a local before closing, since closing may destroy the form and args_ with it.
      // The dialog is therefore gone when the host starts its own delete questions.
      const std::function<void()> on_delete = args_.on_delete;
      close_modal();
      if (on_delete) on_delete();
    });
  }
  cancel_btn_ = dialog_button(holder, look.cancel_text, look.cancel_width, look.button_height, font,
                              look.cancel_fill);
  cancel_btn_->setObjectName(QStringLiteral("cancel_btn"));
  connect(cancel_btn_, &QPushButton::clicked, this, &CategoryForm::close_modal);

  // In order from the start: confirm, delete, cancel.
  QList<QPushButton*> order{confirm_btn_};
  // The row has two or three buttons: the delete button was created only if the look asked for it.
  if (delete_btn_) order << delete_btn_;
  order << cancel_btn_;
  // In reading order the row gets confirm, delete, cancel. Otherwise it is filled backwards with
  // cancel, delete, confirm, which puts confirm at the outer end.
  const bool left_first = look.from_start && is_ltr();
  auto* row = new QHBoxLayout();
  row->setSpacing(2 * look.button_gap);
  row->addStretch(1);
  if (left_first) {
    for (QPushButton* b : order) row->addWidget(b);
  } else {
    for (auto it = order.crbegin(); it != order.crend(); ++it) row->addWidget(*it);
  }
  // A second stretch centres the buttons in the footer. The plain row has only the leading one,
  // which pushes them to its end.
  if (footer) {
    row->addStretch(1);
    row->setContentsMargins(10, 0, 10, 0);
    footer->setLayout(row);
    content_layout()->addWidget(footer);
  } else {
    row->setContentsMargins(look.margins.left(), 20, look.margins.right(), 20);
    content_layout()->addLayout(row);
  }
}

// Any code other than "en" or "fr" returns the field of the stored name, the same fallback as the
// starting tab uses.
QLineEdit* CategoryForm::name_entry(const QString& lang) const {
  if (lang == QLatin1String("en")) return name_en_entry_;
  if (lang == QLatin1String("fr")) return name_fr_entry_;
  return name_entry_;
}

// Tells a real picture from the placeholder symbols, which are shown as text and leave the pixmap
// null.
bool CategoryForm::preview_has_picture() const {
  return preview_label_ && !preview_label_->pixmap().isNull();
}

void CategoryForm::show_tag() {
  preview_label_->setPixmap(QPixmap());
  preview_label_->setText(ic(QStringLiteral("🏷️")));
  // Fitted after the text is set, as the fitting works on the label's current text.
  preview_label_->setFont(font_fitting_height(cairo_font(tag_font_), preview_label_->text(),
                                              preview_label_->parentWidget()->height()));
  ui_style::set_text_color(preview_label_, kAccentText);
}

// Returns false when the file cannot be loaded and leaves the label as it was, so the caller
// decides what to show instead.
bool CategoryForm::show_preview(const QString& path) {
  QImage image;
  try {
    image = platform::load_picture(path, platform::kPictureBudget);
  } catch (const std::exception&) {
    return false;
  }
  // Fitted within the box keeping its shape, then shown on the square.
  const QImage fitted =
      image.scaled(preview_size_, preview_size_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // The text has to be cleared before the pixmap is set: a QLabel holds one or the other, and
  // setText() afterwards would drop the picture.
  preview_label_->setText(QString());
  // With a preview size of 100, a 400 x 200 picture is first fitted to 100 x 50 and then drawn at
  // 100 x 100.
  preview_label_->setPixmap(QPixmap::fromImage(fitted.scaled(
      preview_size_, preview_size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  return true;
}

void CategoryForm::pick_image() {
  const QString filter = args_.screen == CategoryScreen::Purchases
                             ? image_files_filter(QStringLiteral("*.png *.jpg *.jpeg *.gif *.bmp"))
                             : image_files_filter(QStringLiteral("*.png *.jpg *.jpeg"));
  const QString path = ask_open_path(dialog_win(), QString(), filter);
  // An empty path means the chooser was cancelled; the present picture and path stay.
  if (!path.isEmpty()) choose_image(path);
}

void CategoryForm::choose_image(const QString& path) {
  if (path.isEmpty()) return;
  // The path is remembered before the preview is tried, so the choice stands even if the picture
  // cannot be shown. In that case the Purchases screen puts a camera symbol in the box, and the
  // other screen leaves the box as it was.
  image_path_var_ = path;
  if (show_preview(path)) return;
  if (args_.screen == CategoryScreen::Purchases) {
    preview_label_->setPixmap(QPixmap());
    preview_label_->setText(ic(QStringLiteral("📷")));
    preview_label_->setFont(cairo_font(40));
  }
}

// Only the form's own path is emptied; the stored category changes when the form is saved.
void CategoryForm::clear_image() {
  image_path_var_.clear();
  show_tag();
}

// Wording shared by this form and the category delete. An empty string means the outcome has no
// shared text, and callers then fall back to a general error with the result's message, so a new
// outcome without a case here is still reported.
QString common_refusal_text(const CategoryWriteResult& result) {
  switch (result.outcome) {
    case CategoryOutcome::Busy:
      return t("category_database_busy");
    case CategoryOutcome::Vanished:
      return t("category_vanished");
    case CategoryOutcome::RawMaterials:
      return t("category_raw_materials_locked");
    case CategoryOutcome::TargetGone:
      return t("category_target_gone");
    case CategoryOutcome::ProductsRemain:
      // The key is chosen by the number of products, so that the sentence agrees with the count.
      return _(count_key(QStringLiteral("category_products_arrived"), result.products),
               {result.name, result.products});
    default:
      return QString();
  }
}

// Outcomes whose wording or box differs come first, with the text picked by screen and by adding
// or editing. Whatever is left goes through the shared texts and is shown as an error.
void CategoryForm::report_refusal(const CategoryWriteResult& result) {
  QWidget* owner = dialog_win();
  const bool purchases = args_.screen == CategoryScreen::Purchases;
  switch (result.outcome) {
    case CategoryOutcome::NameMissing:
      show_warning(owner, t("warning"),
                   t(purchases ? "inv_enter_category_name_ar" : "please_enter_category_name"));
      return;
    case CategoryOutcome::Duplicate:
      show_error(owner, t("error"),
                 t(purchases && editing() ? "inv_name_exists" : "category_exists"));
      return;
    case CategoryOutcome::RawMaterials:
      show_warning(owner, t("warning"), common_refusal_text(result));
      return;
    default:
      break;
  }
  const QString text = common_refusal_text(result);
  show_error(owner, t("error"), text.isEmpty() ? t("inv_generic_error", {result.message}) : text);
}

void CategoryForm::save_category() {
  if (is_closing()) return;
  // The texts go on exactly as typed. This method does not check for an empty name; that comes
  // back as the NameMissing outcome of the write.
  const CategoryInput input{name_entry_->text(), name_en_entry_->text(), name_fr_entry_->text(),
                            image_path_var_};
  const ConnectionFactory connect = [] { return connect_db(); };
  const CategoryWriteResult result =
      editing() ? update_category(connect, args_.category->id, input, args_.category->image_path,
                                  args_.employee)
                : add_category(connect, input, args_.employee);
  // A refused write leaves the dialog open with everything typed, so the entry can be corrected
  // and saved again.
  if (!result.ok()) {
    report_refusal(result);
    return;
  }

  // Stored: the dialog goes at once, so a second press cannot store it again; every later step
  // reports its own failure.
  const QPointer<QWidget> owner = dialog_win();
  // Whatever is needed later is copied out of the members before close_modal(), because the form
  // may not outlive it. The QPointers turn null if their widgets are destroyed while a message box
  // is open.
  const QPointer<QWidget> host = host_;
  const std::function<void()> after_saved = args_.after_saved;
  const bool purchases = args_.screen == CategoryScreen::Purchases;
  const bool edit = editing();
  close_modal();
  // The host is preferred; the dialog's window stands in when the host is gone.
  nudge_direct_sync(host ? host.data() : owner.data());
  const QString text =
      purchases ? t(edit ? "inv_category_updated_named" : "inv_category_added_named", {result.name})
                : t(edit ? "category_updated_success" : "category_added_success");
  show_info(owner, t("success"), text);
  if (!after_saved) return;
  // The category is stored whatever happens here, so an exception from the host's follow-up is
  // shown in a box and not passed on to the button's click.
  try {
    after_saved();
  } catch (const std::exception& e) {
    show_error(owner, t("error"), t("inv_generic_error", {QString::fromUtf8(e.what())}));
  } catch (...) {
    show_error(owner, t("error"), t("inv_generic_error", {QStringLiteral("unknown error")}));
  }
}

// The constructor does all the building, so the form returned already has its fields filled,
// unless its window was closing from the start.
CategoryForm* open_category_form(CategoryFormArgs args) {
  return new CategoryForm(std::move(args));
}

}  // namespace pos::products
