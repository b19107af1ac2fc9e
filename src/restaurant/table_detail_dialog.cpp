/*
 * Builds the modal where one table's number and seats are edited, the table is deleted, and its QR
 * section sits beneath a thin rule. The constructor copies the row and lays out the form; its two
 * buttons then lead to a save or a delete, each run through run_guarded and addressed by the row's
 * id. Input that has to be corrected leaves the dialog open with a warning, while success closes
 * it and then announces the change. A row found gone is announced too, so that the listener can
 * reload.
 */
#include "restaurant/table_detail_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "restaurant/floor_guard.h"
#include "restaurant/logic/floor_tables.h"
#include "restaurant/restaurant_colors.h"
#include "restaurant/table_qr_section.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/form_rows.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::restaurant {

TableDetailDialog::TableDetailDialog(QWidget* page, const RestaurantTable& row,
                                     CloudSyncManager* cloud_manager)
    : row_(row) {
  dialog_ = new ModalWindow(page, _("restaurant_tables_detail_title"), 420, 760);
  // Makes the modal this object's QObject parent, so the object and its button connections end
  // together with the modal and the caller has nothing to delete.
  setParent(dialog_);
  dialog_->setObjectName(QStringLiteral("table_detail_dialog"));
  const bool ltr = is_ltr();

  auto* form = new QWidget(dialog_);
  form->setAttribute(Qt::WA_TranslucentBackground);
  auto* form_layout = new QVBoxLayout(form);
  form_layout->setContentsMargins(20, 5, 20, 10);
  form_layout->setSpacing(0);
  const LabelledEntry number =
      make_labelled_entry(form, _("restaurant_tables_number_label"), QString(), ltr);
  number.entry->setObjectName(QStringLiteral("table_number_entry"));
  number.entry->setText(row_.table_number);
  const LabelledEntry seats =
      make_labelled_entry(form, _("restaurant_tables_capacity_label"), QString(), ltr);
  seats.entry->setObjectName(QStringLiteral("table_seats_entry"));
  // A table with no stored capacity leaves the entry empty instead of showing a 0.
  if (row_.capacity) seats.entry->setText(QString::number(*row_.capacity));
  align_label_widths({number, seats});
  number_entry_ = number.entry;
  seats_entry_ = seats.entry;
  form_layout->addWidget(number.row);
  form_layout->addWidget(seats.row);

  auto* save = new QPushButton(ui::caption(ic(_("restaurant_tables_save_btn"))), form);
  save->setObjectName(QStringLiteral("table_save_btn"));
  save->setFont(cairo_font(13, true));
  ui_style::style_button(save, palette::success, ColorPair("#27ae60"));
  ui_style::hold_height(save, 38);
  form_layout->addSpacing(4);
  form_layout->addWidget(save);
  form_layout->addSpacing(4);

  auto* remove = new QPushButton(ui::caption(ic(_("restaurant_tables_delete_btn"))), form);
  remove->setObjectName(QStringLiteral("table_delete_btn"));
  remove->setFont(cairo_font(12));
  remove->setCursor(Qt::PointingHandCursor);
  // An auto-default button in a QDialog can be pressed by Enter from another field; turned off so
  // that Enter in an entry cannot start the delete.
  remove->setAutoDefault(false);
  // The two colour pairs fill %1 (the border) and %2 (the hover background) in that order. The
  // text colour is fixed in the sheet, so it does not change with the theme.
  set_themed_style(remove,
                   QStringLiteral("QPushButton { background: transparent; color: #e74c3c; "
                                  "border: 1px solid %1; border-radius: 10px; } "
                                  "QPushButton:hover { background: %2; }"),
                   {palette::danger, ColorPair("#fdecea", "#3a1f1f")});
  ui_style::hold_height(remove, 34);
  form_layout->addWidget(remove);
  form_layout->addSpacing(10);
  dialog_->content_layout()->addWidget(form);

  auto* separator = new QFrame(dialog_);
  separator->setFixedHeight(1);
  set_themed_style(separator, QStringLiteral("background: %1;"), {ColorPair("#d9d9d9", "#4d4d4d")});
  auto* separator_row = new QHBoxLayout();
  separator_row->setContentsMargins(20, 5, 20, 5);
  separator_row->addWidget(separator);
  dialog_->content_layout()->addLayout(separator_row);

  // The section gets the number as it was loaded; text typed above but not yet saved does not
  // change which table the code is fetched for.
  auto* qr = new TableQrSection(dialog_, dialog_, row_.table_number, cloud_manager);
  auto* qr_row = new QHBoxLayout();
  qr_row->setContentsMargins(20, 5, 20, 15);
  qr_row->addWidget(qr);
  dialog_->content_layout()->addLayout(qr_row, 1);

  connect(save, &QPushButton::clicked, this, &TableDetailDialog::save_changes);
  connect(remove, &QPushButton::clicked, this, &TableDetailDialog::delete_table);
}

void TableDetailDialog::save_changes() {
  QWidget* owner = dialog_->dialog_win();
  // Starts as a success, but is read only after run_guarded has returned true; a failed save
  // leaves the method before the switch.
  TableSave result = TableSave::saved;
  if (!run_guarded(owner, "فشل حفظ الطاولة: ", [&] {
        result = save_table(row_.id, number_entry_->text(), seats_entry_->text());
      }))
    return;
  switch (result) {
    // This and the next three outcomes return with the dialog open and the typed texts untouched,
    // so the user can correct them and press save again.
    case TableSave::number_required:
      show_warning(owner, _("warning"), _("restaurant_tables_number_required"));
      return;
    case TableSave::number_too_long:
      show_warning(owner, _("warning"), _("restaurant_tables_number_too_long", {kMaxTableNumber}));
      return;
    case TableSave::seats_invalid:
      show_warning(owner, _("warning"), _("restaurant_tables_seats_invalid"));
      return;
    case TableSave::number_taken:
      show_warning(owner, _("warning"), _("restaurant_tables_number_exists"));
      return;
    case TableSave::table_gone:
      report_gone(owner, "restaurant_tables_table_gone");
      // Sent although nothing was saved: the listener may still be showing a card for the missing
      // row.
      emit table_changed();
      return;
    case TableSave::saved:
      break;
  }
  // This object is a child of the dialog and still emits after the close, so close_modal has to
  // leave the dialog alive until this method returns.
  dialog_->close_modal();
  emit table_changed();
}

void TableDetailDialog::delete_table() {
  QWidget* owner = dialog_->dialog_win();
  if (!ask_yes_no(owner, _("restaurant_tables_delete_btn"), _("restaurant_tables_delete_confirm")))
    return;
  bool deleted = false;
  // The namespace is spelled out because a plain delete_table would find this class's own method,
  // which takes no argument. A false result without an exception means there was no row to delete.
  if (!run_guarded(owner,
                   "فشل حذف الطاولة: ", [&] { deleted = restaurant::delete_table(row_.id); }))
    return;
  if (!deleted) {
    report_gone(owner, "restaurant_tables_table_gone");
    emit table_changed();
    return;
  }
  dialog_->close_modal();
  emit table_changed();
}

}  // namespace pos::restaurant
