/*
 * Provides two modal windows: a list of the active recipes and an editor for a new or existing
 * one. The list opens the editor with an optional recipe id and a callback; a successful save
 * closes the editor, hands the pending recipes to the sync host and then runs the callback, which
 * refreshes the list and informs the page. In the editor each material row is a Line that keeps
 * the picked barcode beside its widgets, and save reads from these lines, not from the search
 * fields. Checks and storage are left to the logic layer, whose refusals are shown as messages
 * here.
 */
#include "manufacturing/recipe_dialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/format.h"
#include "core/translator.h"
#include "manufacturing/product_search_picker.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/direct_sync_host.h"
#include "ui/elided_label.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/select_on_focus.h"
#include "ui/widget_style.h"

namespace pos::manufacturing {

namespace {

// Given as a function to delete_recipe and save_recipe, so they connect when they need to and a
// failed connection ends in the caller's catch block.
db::Connection open_connection() { return connect_db(); }

// AlignAbsolute stops Qt from mirroring the side again in a right-to-left widget, since is_ltr has
// already chosen it.
Qt::Alignment start_align(bool is_ltr) {
  return (is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
}

// `width` is a lower limit, not a fixed size: with 60 asked for, a translation measuring 70 px
// gets max(60, 70 + 16) = 86 px.
QPushButton* small_button(QWidget* parent, const QString& text, const ColorPair& fill,
                          const ColorPair& hover, int width, int height) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setFont(cairo_font(11));
  // The font has to be set before this line, because fontMetrics() measures with the font the
  // button has at that moment.
  b->setMinimumWidth(std::max(width, b->fontMetrics().horizontalAdvance(text) + 16));
  ui_style::style_button(b, fill, hover, ColorPair("white"), 6);
  ui_style::hold_height(b, height);
  return b;
}

// Returns the scroll area and hands back its body and the body's layout through the two pointers.
// The layout ends in a stretch that keeps the rows at the top, so callers must insert at count() -
// 1; rows simply appended would land below it.
QScrollArea* scroll_of(QWidget* parent, QWidget** body, QVBoxLayout** layout) {
  auto* scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  *body = new QWidget(scroll);
  (*body)->setAttribute(Qt::WA_TranslucentBackground);
  scroll->viewport()->setAutoFillBackground(false);
  *layout = new QVBoxLayout(*body);
  (*layout)->setContentsMargins(0, 0, 0, 0);
  (*layout)->setSpacing(0);
  (*layout)->addStretch(1);
  set_transparent_scroll_body(scroll, *body);
  return scroll;
}

// The pending recipes are pushed in both cases; `direct_sync` adds an immediate sync after them.
// Saving asks for it, deleting does not.
void push_recipes(QWidget* owner, bool direct_sync) {
  with_direct_sync_host(owner, [direct_sync](DirectSyncHost& h) {
    h.push_pending_recipes();
    if (direct_sync) h.trigger_direct_sync();
  });
}

}  // namespace

RecipeManagerDialog::RecipeManagerDialog(QWidget* parent, bool is_ltr, const QString& user_name,
                                         std::function<void()> recipes_changed)
    : ModalWindow(parent, _(QStringLiteral("mfg_recipes_list_title")), 500, 550),
      is_ltr_(is_ltr),
      user_name_(user_name),
      recipes_changed_(std::move(recipes_changed)) {
  // The base window can already be closing when its constructor returns. Nothing is built then, so
  // the list and its layout do not exist and must not be used.
  if (is_closing()) return;
  QScrollArea* scroll = scroll_of(this, &list_, &rows_);
  auto* list_box = new QHBoxLayout;
  list_box->setContentsMargins(15, 0, 15, 10);
  list_box->addWidget(scroll);
  content_layout()->addLayout(list_box, 1);
  add_btn_ = new QPushButton(ui::caption(_(QStringLiteral("mfg_add_recipe_btn"))), this);
  add_btn_->setFont(cairo_font(0, true));
  ui_style::style_button(add_btn_, ColorPair("#2ecc71"), ColorPair("#27ae60"));
  ui_style::hold_height(add_btn_, 42);
  auto* add_row = new QHBoxLayout;
  add_row->setContentsMargins(15, 0, 15, 15);
  add_row->addWidget(add_btn_);
  content_layout()->addLayout(add_row);
  connect(add_btn_, &QPushButton::clicked, this, [this] { open_recipe_editor(std::nullopt); });
  refresh_list();
}

RecipeEditorDialog* RecipeManagerDialog::editor() const { return editor_; }

// Reads the stored property and not the label's text, because that text was reordered for display
// and may be shortened.
QStringList RecipeManagerDialog::captions() const {
  QStringList out;
  for (QLabel* l : list_->findChildren<QLabel*>(QStringLiteral("recipe_caption")))
    out << l->property("caption").toString();
  return out;
}

// The rows are created in list order and findChildren keeps that order, so the index matches the
// row on screen. value() gives a null pointer for a row that does not exist.
QPushButton* RecipeManagerDialog::edit_button(int row) const {
  return list_->findChildren<QPushButton*>(QStringLiteral("edit_recipe_btn")).value(row);
}

QPushButton* RecipeManagerDialog::delete_button(int row) const {
  return list_->findChildren<QPushButton*>(QStringLiteral("delete_recipe_btn")).value(row);
}

// Builds the list anew from the database after each change instead of patching single rows. If the
// read fails, the old rows are already gone and the list stays empty behind the message.
void RecipeManagerDialog::refresh_list() {
  // Only direct children are collected, since deleting a row deletes the labels and buttons inside
  // it; a recursive search would leave pointers to widgets that are already destroyed.
  for (QWidget* w : list_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    rows_->removeWidget(w);
    delete w;
  }
  std::vector<RecipeListRow> recipes;
  try {
    auto conn = connect_db();
    recipes = list_active_recipes(conn);
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    return;
  }
  if (recipes.empty()) {
    auto* empty = new ArabicLabel(list_, _(QStringLiteral("mfg_no_recipes_yet")));
    empty->setFont(cairo_font(12));
    empty->setAlignment(Qt::AlignCenter);
    ui_style::set_text_color(empty, ColorPair("#7f8c8d"));
    rows_->insertWidget(rows_->count() - 1, empty);
    return;
  }
  for (const RecipeListRow& r : recipes) {
    auto* row = new QFrame(list_);
    row->setObjectName(QStringLiteral("recipe_row"));
    ui_style::style_panel(row, ColorPair("#f8f9fa", "#1a1a1a"), 8);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 8, 10, 8);
    // A long name takes a second line and then ends in an ellipsis, whole in the tooltip: as
    // one line it widened the row past the list and pushed its buttons out of sight.
    auto* caption = new ElidedLabel(fix_arabic_bidi(in_reading_order(r.caption)), 2, row);
    caption->setObjectName(QStringLiteral("recipe_caption"));
    // The caption as loaded is kept for captions(), apart from the form prepared for display.
    caption->setProperty("caption", r.caption);
    caption->setFont(cairo_font(13, true));
    caption->setAlignment(start_align(is_ltr_));
    // With the Ignored policy the text's own width no longer counts in the row's size, so the
    // caption just fills what the two buttons leave free.
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* del = small_button(row, _(QStringLiteral("delete")), ColorPair("#e74c3c"),
                             ColorPair("#c0392b"), 60, 28);
    del->setObjectName(QStringLiteral("delete_recipe_btn"));
    auto* edit = small_button(row, _(QStringLiteral("edit")), ColorPair("#8e44ad"),
                              ColorPair("#7d3c98"), 60, 28);
    edit->setObjectName(QStringLiteral("edit_recipe_btn"));
    // The caption on the start side, the delete button at the outer end.
    if (is_ltr_) {
      line->addWidget(caption, 1);
      line->addWidget(edit);
      line->addWidget(del);
    } else {
      line->addWidget(del);
      line->addWidget(edit);
      line->addWidget(caption, 1);
    }
    // Copied for the two lambdas: `r` refers into a local vector that is gone by the time a button
    // is clicked.
    const qint64 id = r.id;
    connect(del, &QPushButton::clicked, this, [this, id] { delete_recipe(id); });
    connect(edit, &QPushButton::clicked, this, [this, id] { open_recipe_editor(id); });
    // Both inserts go just before the closing stretch. On a new layout count() is 1, so the first
    // row goes to 0, its spacing to 1 and the next row to 2.
    rows_->insertWidget(rows_->count() - 1, row);
    rows_->insertSpacing(rows_->count() - 1, 8);
  }
}

// Nothing changes unless the user confirms and the deletion succeeds. Only then is the change
// pushed, the list read again and the page informed, so that none of them works from the former
// state.
void RecipeManagerDialog::delete_recipe(qint64 recipe_id) {
  if (!ask_yes_no(dialog_win(), _(QStringLiteral("confirm")),
                  _(QStringLiteral("mfg_delete_recipe_confirm"))))
    return;
  try {
    // Needs the namespace in front, as the member function of the same name hides the free one
    // here.
    manufacturing::delete_recipe(open_connection, recipe_id, user_name_);
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("mfg_recipe_save_error"), {QString::fromUtf8(e.what())}));
    return;
  }
  push_recipes(this, false);
  refresh_list();
  if (recipes_changed_) recipes_changed_();
}

void RecipeManagerDialog::open_recipe_editor(std::optional<qint64> recipe_id) {
  // The callback may run after this window is gone, so it checks a guarded pointer before
  // refreshing. The page's own callback is copied, so it is still called when the list no longer
  // exists.
  const QPointer<RecipeManagerDialog> self(this);
  const std::function<void()> changed = recipes_changed_;
  editor_ = new RecipeEditorDialog(this, is_ltr_, user_name_, recipe_id, [self, changed] {
    if (self) self->refresh_list();
    if (changed) changed();
  });
}

// One material row. The widgets belong to `row` through Qt's parent relation, while the barcode
// and name are filled by a pick or a preset. Lines are held by unique_ptr, so their addresses stay
// the same as lines_ grows and the lambdas that captured them go on working.
struct RecipeEditorDialog::Line {
  QFrame* row = nullptr;
  std::unique_ptr<ProductSearchPicker> picker;
  QLineEdit* qty = nullptr;
  QPushButton* remove = nullptr;
  QString barcode;
  QString name;
};

RecipeEditorDialog::RecipeEditorDialog(QWidget* parent, bool is_ltr, const QString& user_name,
                                       std::optional<qint64> recipe_id,
                                       std::function<void()> on_saved)
    : ModalWindow(parent,
                  _(recipe_id ? QStringLiteral("mfg_edit_recipe_title")
                              : QStringLiteral("mfg_add_recipe_title")),
                  520, 620),
      is_ltr_(is_ltr),
      user_name_(user_name),
      recipe_id_(recipe_id),
      on_saved_(std::move(on_saved)) {
  if (is_closing()) return;
  const auto labelled_row = [&](const QString& label_text, QWidget* field, int top) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(15, top, 15, 5);
    auto* label = new QLabel(label_text, this);
    label->setFont(cairo_font(12));
    label->setAlignment(start_align(is_ltr_));
    // At least 130 px, so that the fields of the two rows line up, and more when a translation
    // needs it: a text of 150 px gets 156.
    label->setMinimumWidth(std::max(130, label->fontMetrics().horizontalAdvance(label_text) + 6));
    if (is_ltr_) {
      row->addWidget(label);
      row->addSpacing(10);
      row->addWidget(field, 1);
    } else {
      row->addWidget(field, 1);
      row->addSpacing(10);
      row->addWidget(label);
    }
    content_layout()->addLayout(row);
  };
  // No callback is given here: the pick stays in the picker and save asks for it through
  // get_selected(). The last argument leaves the search open to products that are not raw
  // materials.
  finished_picker_ = std::make_unique<ProductSearchPicker>(
      this, _(QStringLiteral("mfg_finished_product_search_placeholder")), 260, nullptr, false);
  labelled_row(_(QStringLiteral("mfg_finished_product_label")), finished_picker_->entry(), 10);
  name_entry_ = new QLineEdit(this);
  name_entry_->setPlaceholderText(_(QStringLiteral("mfg_recipe_name_placeholder")));
  name_entry_->setFont(cairo_font(12));
  apply_text_direction(name_entry_);
  labelled_row(_(QStringLiteral("mfg_recipe_name_label")), name_entry_, 5);

  auto* section = new QLabel(_(QStringLiteral("mfg_raw_materials_label")), this);
  section->setFont(cairo_font(13, true));
  section->setAlignment(start_align(is_ltr_));
  section->setContentsMargins(15, 15, 15, 5);
  content_layout()->addWidget(section);

  QScrollArea* scroll = scroll_of(this, &lines_box_, &lines_layout_);
  scroll->setObjectName(QStringLiteral("lines_frame"));
  scroll->setMinimumHeight(120);
  auto* lines_row = new QHBoxLayout;
  lines_row->setContentsMargins(15, 5, 15, 5);
  lines_row->addWidget(scroll);
  content_layout()->addLayout(lines_row, 1);

  add_material_btn_ = new QPushButton(ui::caption(_(QStringLiteral("mfg_add_material_btn"))), this);
  add_material_btn_->setFont(cairo_font(12, true));
  ui_style::style_button(add_material_btn_, ColorPair("#3498db"), ColorPair("#2980b9"));
  ui_style::hold_height(add_material_btn_, 36);
  connect(add_material_btn_, &QPushButton::clicked, this, [this] { add_line(); });
  save_btn_ = new QPushButton(ui::caption(_(QStringLiteral("mfg_save_recipe_btn"))), this);
  save_btn_->setFont(cairo_font(0, true));
  ui_style::style_button(save_btn_, ColorPair("#2ecc71"), ColorPair("#27ae60"));
  ui_style::hold_height(save_btn_, 42);
  connect(save_btn_, &QPushButton::clicked, this, &RecipeEditorDialog::save);
  auto* add_row = new QHBoxLayout;
  add_row->setContentsMargins(15, 0, 15, 10);
  add_row->addWidget(add_material_btn_);
  content_layout()->addLayout(add_row);
  auto* save_row = new QHBoxLayout;
  save_row->setContentsMargins(15, 5, 15, 15);
  save_row->addWidget(save_btn_);
  content_layout()->addLayout(save_row);

  if (recipe_id_ && !load(*recipe_id_)) {
    // Nothing half-built stays open: the reason is shown and the editor goes.
    const QPointer<RecipeEditorDialog> self(this);
    // Closing waits for the event loop, because the constructor is still running and the caller
    // does not yet have its pointer to the editor.
    QTimer::singleShot(0, this, [self] {
      if (self) self->close_modal();
    });
  }
}

// Defined here, where Line and ProductSearchPicker are complete types; the unique_ptr members
// could not delete them from the header, which does not know Line's content.
RecipeEditorDialog::~RecipeEditorDialog() = default;

// Returns false only when reading threw, after showing the reason; the constructor then closes the
// editor.
bool RecipeEditorDialog::load(qint64 recipe_id) {
  std::optional<LoadedRecipe> recipe;
  try {
    auto conn = connect_db();
    recipe = load_recipe_for_edit(conn, recipe_id);
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("mfg_recipe_load_error"), {QString::fromUtf8(e.what())}));
    return false;
  }
  if (!recipe) return true;
  name_entry_->setText(recipe->name);
  if (recipe->finished)
    finished_picker_->set_selected(
        *recipe->finished,
        localized_product_name(*recipe->finished, translator().current_language()));
  // Kept apart from the picker, because the product itself may not have been found. save falls
  // back on this barcode, so a recipe can be edited without picking its product again.
  loaded_finished_barcode_ = recipe->finished_barcode;
  for (const LoadedRecipeLine& l : recipe->lines)
    add_line(LinePreset{l.barcode, l.name, l.qty_per_unit});
  return true;
}

// Without a preset the row starts blank and gets its barcode from a pick; with one it is filled
// from a stored line. Text merely typed in the search field is not what save reads.
void RecipeEditorDialog::add_line(const std::optional<LinePreset>& preset) {
  auto line = std::make_unique<Line>();
  // Taken before the unique_ptr is moved into lines_; the pick and remove lambdas need an address
  // that outlives this function's own variable.
  Line* raw = line.get();
  line->row = new QFrame(lines_box_);
  line->row->setObjectName(QStringLiteral("line_row"));
  auto* h = new QHBoxLayout(line->row);
  h->setContentsMargins(0, 3, 0, 3);
  line->picker = std::make_unique<ProductSearchPicker>(
      line->row, _(QStringLiteral("mfg_material_search_placeholder")), 180,
      [raw](const ProductSearchRow& row) {
        raw->barcode = row.barcode;
        raw->name = row.name;
      },
      true);
  line->qty = new QLineEdit(line->row);
  line->qty->setPlaceholderText(_(QStringLiteral("mfg_qty_per_unit_placeholder")));
  line->qty->setMinimumWidth(90);
  line->qty->setFont(cairo_font(12));
  line->qty->setProperty("pos_elides", true);
  ui::select_all_on_focus(line->qty);
  apply_text_direction(line->qty);
  line->remove = small_button(line->row, _(QStringLiteral("delete")), ColorPair("#e74c3c"),
                              ColorPair("#c0392b"), 60, 32);
  connect(line->remove, &QPushButton::clicked, this, [this, raw] { remove_line(raw); });
  // Picker, quantity, remove button from the start side.
  QList<QWidget*> parts = {line->picker->entry(), line->qty, line->remove};
  if (!is_ltr_) std::reverse(parts.begin(), parts.end());
  // The stretch is chosen by comparing pointers, not by position, so it stays right when the order
  // is reversed: spare width is shared 2 to 1 between picker and quantity, and the button gets
  // none.
  for (QWidget* w : parts)
    h->addWidget(w, w == line->picker->entry() ? 2 : (w == line->qty ? 1 : 0));
  if (preset) {
    // show_name only puts text in the field, so the barcode and name that a pick would have set
    // are filled in by hand.
    line->picker->show_name(preset->name);
    line->barcode = preset->barcode;
    line->name = preset->name;
    line->qty->setText(format_amount_plain(preset->qty_per_unit));
  }
  lines_layout_->insertWidget(lines_layout_->count() - 1, line->row);
  // Qt leaves a child hidden when it is created after its parent is already on screen, which is
  // the case for rows added with the button.
  line->row->show();
  lines_.push_back(std::move(line));
}

// Called from the clicked signal of a button inside the row being removed. Deleting the row at
// once would destroy the sender during its own signal, so it is hidden now and deleted later.
void RecipeEditorDialog::remove_line(Line* line) {
  for (auto it = lines_.begin(); it != lines_.end(); ++it) {
    if (it->get() != line) continue;
    QFrame* row = (*it)->row;
    lines_layout_->removeWidget(row);
    row->hide();
    // The picker is deferred in the same way: release() takes it out of the unique_ptr, so that
    // erasing the line does not delete it on the spot.
    row->deleteLater();
    // The picker's field lives in the row; the picker itself goes with the line.
    (*it)->picker.release()->deleteLater();
    lines_.erase(it);
    // Erasing has made the iterator invalid and destroyed `line`, so the loop must not go on.
    return;
  }
}

// Gives a null pointer past the last row. Only the upper end is checked, so `i` must be 0 or more;
// the same holds for the three accessors below.
ProductSearchPicker* RecipeEditorDialog::line_picker(int i) const {
  return i < line_count() ? lines_[i]->picker.get() : nullptr;
}
QLineEdit* RecipeEditorDialog::line_quantity(int i) const {
  return i < line_count() ? lines_[i]->qty : nullptr;
}
QPushButton* RecipeEditorDialog::line_remove_button(int i) const {
  return i < line_count() ? lines_[i]->remove : nullptr;
}
QString RecipeEditorDialog::line_barcode(int i) const {
  return i < line_count() ? lines_[i]->barcode : QString();
}

// Collects the fields, lets save_recipe check and store them, and closes only on success. After an
// exception or a refusal the editor stays open with everything the user entered.
void RecipeEditorDialog::save() {
  RecipeInput input;
  input.recipe_id = recipe_id_;
  const auto& picked = finished_picker_->get_selected();
  // A new pick wins over the loaded product: a recipe loaded with barcode 111 is saved with 222
  // after that product is picked, and with 111 if none was.
  input.finished_barcode = picked ? picked->barcode : loaded_finished_barcode_;
  input.name = name_entry_->text();
  // The quantity goes over as typed; reading it is left to save_recipe, which answers with
  // InvalidQuantity when it will not accept it.
  for (const auto& line : lines_) input.lines.push_back({line->barcode, line->qty->text()});
  input.user_name = user_name_;
  SaveRecipeResult result;
  try {
    result = save_recipe(open_connection, input);
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("mfg_recipe_save_error"), {QString::fromUtf8(e.what())}));
    return;
  }
  if (result.refusal) {
    // A new RecipeRefusal value needs its entry here, since value() returns a null pointer for a
    // missing one and the message would have no text key.
    static const QHash<RecipeRefusal, const char*> keys = {
        {RecipeRefusal::FinishedRequired, "mfg_finished_product_required"},
        {RecipeRefusal::InvalidQuantity, "mfg_invalid_qty"},
        {RecipeRefusal::NoMaterial, "mfg_at_least_one_material_required"},
        {RecipeRefusal::FinishedIsMaterial, "mfg_finished_cannot_be_raw"}};
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QString::fromLatin1(keys.value(*result.refusal))));
    return;
  }
  // Stored: the editor goes first, then the upload and the lists behind it.
  QWidget* owner = parentWidget();
  // Parent and callback are taken into local variables first, so that nothing after close_modal()
  // has to read a member of a window that is going away.
  const std::function<void()> saved = on_saved_;
  close_modal();
  push_recipes(owner, true);
  // Comes last, so the list and the page read the recipes again after the save has been stored and
  // handed to the sync host.
  if (saved) saved();
}

}  // namespace pos::manufacturing
