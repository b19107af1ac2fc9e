/*
 * Builds the customer card, reads its widgets back into a form, and adds, updates or deletes the
 * customer. Whether a stored record was passed in decides the title, the height, the extra rows
 * and the buttons. Each text row is registered under a column name while the card is built, and
 * gathered() looks the rows up by those same names. Every outcome then goes through refused(),
 * which explains a refusal and leaves the card open, and only an accepted one reaches
 * after_commit(), which closes the card and tells the page.
 */
#include "customers/customer_form_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "cloud/cloud_sync_manager.h"
#include "core/customer_names.h"
#include "core/db.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "customers/crm_style.h"
#include "customers/internal_combo_box.h"
#include "customers/logic/customer_labels.h"
#include "ui/caption.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/form_rows.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

using customers::CustomerRefusal;

// Rows shown only when their visibility setting is "1".
bool optional_row_shown(const char* setting) {
  // The match is exact: "0", "true" or an empty value all hide the row.
  return get_setting(QString::fromLatin1(setting), QStringLiteral("1")) == QLatin1String("1");
}

// A built-in customer keeps the stored name the sales screen sells to: her card shows it in the
// interface language, as every screen does, and it cannot be edited.
bool keeps_stored_name(const std::optional<customers::CustomerRecord>& existing) {
  // The optional is tested first, so the add form, which has no record, answers false without
  // reading a name.
  return existing && is_reserved_customer_name(existing->name);
}

}  // namespace

// Returns null when building the card throws; the error has then already been shown, so a caller
// has nothing more to report.
CustomerFormCard* CustomerFormCard::open(QWidget* page, const UserData& user,
                                         std::optional<customers::CustomerRecord> existing,
                                         std::function<void()> on_saved) {
  // The cover is laid over the whole top-level window, not just the page that asked for the form.
  QWidget* root = page->window();
  const DimmedOverlay dim = create_dimmed_overlay(root);
  try {
    return new CustomerFormCard(dim.overlay, user, std::move(existing), std::move(on_saved),
                                pos::is_ltr());
  } catch (const std::exception& e) {
    std::printf("Error in add customer: %s\n", e.what());
    // The cover exists before the card does, so a constructor that throws would otherwise leave
    // the window dimmed with no card to close.
    dim.overlay->deleteLater();
    show_error(nullptr, _("error"), _("crm_save_failed", {QString::fromUtf8(e.what())}));
    return nullptr;
  }
}

// The base class is initialised first, so the size and title read `existing` before it is moved
// into existing_; the body below must use only the member.
CustomerFormCard::CustomerFormCard(QWidget* cover, const UserData& user,
                                   std::optional<customers::CustomerRecord> existing,
                                   std::function<void()> on_saved, bool is_ltr)
    : OverlayCard(cover, QSize(550, existing ? 780 : 750),
                  _(existing ? "crm_edit_customer_title" : "crm_add_customer_title"), is_ltr),
      user_(user),
      existing_(std::move(existing)),
      on_saved_(std::move(on_saved)),
      is_ltr_(is_ltr),
      page_window_(cover->parentWidget()) {
  setObjectName(QStringLiteral("customer_form_card"));
  connect(this, &OverlayCard::close_clicked, this, &OverlayCard::remove);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("form_rows"));
  content->setAttribute(Qt::WA_TranslucentBackground);
  scroll->viewport()->setAutoFillBackground(false);
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(30, 10, 30, 10);
  rows->setSpacing(0);
  // Fills lines_ and entries_, which the label alignment and the focus lookup below depend on.
  build_rows(rows);
  // A longer label (a translation) widens its own row only: the entries line up again.
  align_label_widths(lines_);
  // Takes up spare height, so the rows stay packed at the top when some of them are hidden.
  rows->addStretch(1);
  set_transparent_scroll_body(scroll, content);
  // Only the scroll area stretches; the button bar added next keeps its own height beneath it.
  body()->addWidget(scroll, 1);
  build_buttons();
  if (QLineEdit* name = entry(QStringLiteral("name"))) name->setFocus(Qt::OtherFocusReason);
}

// The column name becomes both the object name and the key that entry() searches for. It must
// match the name gathered() asks for, or the field is silently sent as empty text.
QLineEdit* CustomerFormCard::create_row_field(QVBoxLayout* rows, const QString& column,
                                              const char* label_key, const QString& value,
                                              const QString& placeholder) {
  LabelledEntryLook look;
  look.label_width = 130;
  look.entry_height = 45;
  LabelledEntry line =
      make_labelled_entry(rows->parentWidget(), _(label_key), placeholder, is_ltr_, look);
  line.entry->setText(value);
  line.entry->setObjectName(column);
  rows->addWidget(line.row);
  entries_.append({column, line.entry});
  lines_.push_back(line);
  return line.entry;
}

// Hands the new combo back through `combo`, so the caller's member is set only if its row is
// built. A member left null is how gathered() knows that the form has no such picker.
QWidget* CustomerFormCard::picker_row(QVBoxLayout* rows, const char* label_key,
                                      InternalComboBox** combo, const std::vector<Choice>& choices,
                                      const QString& key) {
  auto* row = new QWidget(rows->parentWidget());
  auto* line = crm_style::start_row(row, is_ltr_);
  line->setContentsMargins(0, 8, 0, 8);
  auto* caption = new QLabel(_(label_key), row);
  caption->setFont(cairo_font(kDefaultFontPointSize));
  line->addWidget(caption);
  line->addStretch(1);
  *combo = new InternalComboBox(row, {}, 300, 45, QString(), cover(),
                                is_ltr_ ? QStringLiteral("w") : QStringLiteral("e"));
  (*combo)->set_choices(choices, key);
  line->addWidget(*combo);
  rows->addWidget(row);
  return row;
}

// The order of the calls is the order of the rows on the card. With no record, a
// default-constructed one stands in, so both modes read their starting values from `c`.
void CustomerFormCard::build_rows(QVBoxLayout* rows) {
  const customers::CustomerRecord blank;
  const customers::CustomerRecord& c = existing_ ? *existing_ : blank;
  const bool fixed = keeps_stored_name(existing_);
  QLineEdit* name = create_row_field(rows, "name", "crm_name_label",
                                     fixed ? translate_customer_name(c.name) : c.name);
  // Locked rather than left out, so the name can still be read; what this entry shows may be a
  // translation.
  name->setReadOnly(fixed);
  create_row_field(rows, "phone", "crm_phone_label", c.phone);
  create_row_field(rows, "email", "crm_email_label", c.email);
  create_row_field(rows, "notes", "crm_notes_label", c.notes, _("crm_notes_placeholder"));
  // Ties each column to the setting that shows or hides it. A row added here also needs its own
  // line in gathered(), or its text is never sent.
  const struct {
    const char* column;
    const char* label;
    const char* setting;
    QString value;
  } optional_rows[] = {
      {"commercial_register_no", "crm_rc_label", "field_visibility_commercial_register",
       c.commercial_register_no},
      {"tax_id_no", "crm_nif_label", "field_visibility_tax_id", c.tax_id_no},
      {"statistical_id_no", "crm_nis_label", "field_visibility_statistical_id",
       c.statistical_id_no},
  };
  for (const auto& r : optional_rows) {
    QLineEdit* e = create_row_field(rows, r.column, r.label, r.value);
    // A hidden row keeps its value and is saved with the others.
    if (!optional_row_shown(r.setting)) e->parentWidget()->hide();
  }
  create_row_field(rows, "address", "crm_address_label", c.address);
  // The opening debt is asked for only when adding. An edit form has no such entry, so gathered()
  // sends an empty opening_debt_text for it.
  if (!existing_) {
    create_row_field(rows, "opening_debt", "crm_initial_debt_label", QStringLiteral("0"));
    if (CloudSyncManager::store_is_linked()) {
      auto* note = new QLabel(_("crm_cloud_debt_note"), rows->parentWidget());
      note->setObjectName(QStringLiteral("cloud_debt_note"));
      note->setWordWrap(true);
      note->setFont(cairo_font(11));
      ui_style::set_text_color(note, ColorPair("#7f8c8d"));
      rows->addWidget(note);
    }
  }

  auto* allow_row = new QWidget(rows->parentWidget());
  auto* allow_line = crm_style::start_row(allow_row, is_ltr_);
  allow_line->setContentsMargins(0, 8, 0, 8);
  auto* allow_caption = new QLabel(_("crm_allow_credit_label"), allow_row);
  allow_caption->setFont(cairo_font(kDefaultFontPointSize));
  allow_line->addWidget(allow_caption);
  allow_line->addStretch(1);
  allow_box_ = new QCheckBox(allow_row);
  allow_box_->setObjectName(QStringLiteral("allow_credit"));
  allow_box_->setChecked(c.allow_credit);
  allow_line->addWidget(allow_box_);
  allow_line->addSpacing(15);
  rows->addWidget(allow_row);

  // The limit is text in both directions: formatted here, and sent back by gathered() exactly as
  // it stands in the entry. A new customer starts from 1000, even while the row is hidden.
  QLineEdit* limit =
      create_row_field(rows, "credit_limit", "crm_credit_limit_label",
                       existing_ ? format_amount_plain(c.credit_limit) : QStringLiteral("1000"));
  limit_row_ = limit->parentWidget();
  connect(allow_box_, &QCheckBox::toggled, this,
          &CustomerFormCard::_toggle_credit_limit_visibility);
  // toggled fires only on a change, so the starting state has to be applied by hand. Without this
  // call a customer whose credit is off would open with the limit row in view.
  _toggle_credit_limit_visibility();

  if (existing_) {
    picker_row(rows, "crm_debt_status_label", &status_combo_, customers::debt_status_choices(),
               customers::debt_status_key(c.debt_status));
  }
  // The stored price type goes in, and both the list and the key to preselect come out, so the two
  // belong together.
  const customers::PriceTypeChoices prices = customers::price_type_choices(c.price_type);
  picker_row(rows, "crm_price_type_label", &price_combo_, prices.choices, prices.chosen);
}

// The add form gets a single button and leaves delete_btn_ null; the edit form gets two. save_btn_
// is set in both branches, which the naming after them relies on.
void CustomerFormCard::build_buttons() {
  auto* bar = new QWidget(this);
  auto* line = crm_style::start_row(bar, !is_ltr_);  // placed from the end side
  line->setContentsMargins(30, 20, 30, 25);
  line->setSpacing(12);
  auto make = [&](const char* key, const char* fill, const char* hover) {
    auto* b = new QPushButton(ui::caption(_(key)), bar);
    b->setFont(cairo_font(15, true));
    // Inside a dialog Qt lets Enter press an auto-default button; with this off, Enter in an entry
    // does not save or delete that way.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    ui_style::style_button(b, ColorPair(fill), ColorPair(hover), "white", 12);
    ui_style::hold_height(b, 50);
    // Equal stretch makes two buttons share the width evenly, while a lone save button fills the
    // bar.
    line->addWidget(b, 1);
    return b;
  };
  if (existing_) {
    save_btn_ = make("crm_save_customer", "#2ecc71", "#27ae60");
    delete_btn_ = make("crm_delete_customer", "#e74c3c", "#c0392b");
    connect(save_btn_, &QPushButton::clicked, this, &CustomerFormCard::save_edit);
    connect(delete_btn_, &QPushButton::clicked, this, &CustomerFormCard::handle_delete);
  } else {
    save_btn_ = make("crm_save_new_customer", "#2ecc71", "#27ae60");
    connect(save_btn_, &QPushButton::clicked, this, &CustomerFormCard::save);
  }
  save_btn_->setObjectName(QStringLiteral("save_button"));
  body()->addWidget(bar);
}

// Hides the row without clearing it: the limit typed earlier comes back when the box is ticked
// again, and gathered() sends it even while it is hidden.
void CustomerFormCard::_toggle_credit_limit_visibility() {
  limit_row_->setVisible(allow_box_->isChecked());
}

// Null when the form has no row of that name, such as "opening_debt" while editing, so callers
// must test the result.
QLineEdit* CustomerFormCard::entry(const QString& column) const {
  for (const auto& [name, e] : entries_) {
    if (name == column) return e;
  }
  return nullptr;
}

// Amounts are passed on as typed. They are judged by the record functions, and refused() can then
// quote the user's own text back.
customers::CustomerForm CustomerFormCard::gathered() const {
  const auto text = [this](const char* column) {
    QLineEdit* e = entry(QString::fromLatin1(column));
    return e ? e->text() : QString();
  };
  customers::CustomerForm f;
  // The shown name of a built-in customer is no name to store.
  f.name = keeps_stored_name(existing_) ? existing_->name : text("name");
  f.phone = text("phone");
  f.email = text("email");
  f.notes = text("notes");
  f.commercial_register_no = text("commercial_register_no");
  f.tax_id_no = text("tax_id_no");
  f.statistical_id_no = text("statistical_id_no");
  f.address = text("address");
  f.opening_debt_text = text("opening_debt");
  f.credit_limit_text = text("credit_limit");
  f.allow_credit = allow_box_->isChecked();
  f.price_type = price_combo_->key();
  // The add form has no status picker, so debt_status keeps the default of CustomerForm.
  if (status_combo_) f.debt_status = status_combo_->key();
  return f;
}

// `form` serves only to quote a rejected amount in the message. Nothing here closes the card, so
// the user can correct the entry and press again.
bool CustomerFormCard::refused(const customers::CustomerOutcome& out,
                               const customers::CustomerForm& form) {
  if (!out.refusal) return false;
  switch (*out.refusal) {
    case CustomerRefusal::NameRequired:
      show_warning(nullptr, _("warning"), _("crm_name_required"));
      break;
    case CustomerRefusal::InvalidOpeningDebt:
      show_warning(nullptr, _("warning"), _("crm_invalid_opening_debt", {form.opening_debt_text}));
      break;
    case CustomerRefusal::InvalidCreditLimit:
      show_warning(nullptr, _("warning"), _("crm_invalid_credit_limit", {form.credit_limit_text}));
      break;
    case CustomerRefusal::SeededRename:
      show_warning(nullptr, _("warning"), _("crm_seeded_customer_rename"));
      break;
    case CustomerRefusal::SeededDelete:
      show_warning(nullptr, _("warning"), _("crm_seeded_customer_delete"));
      break;
    case CustomerRefusal::ReservedName:
      show_warning(nullptr, _("warning"), _("crm_reserved_customer_name"));
      break;
    // A refusal with no case of its own ends here and is reported as the customer being gone.
    default:
      show_error(nullptr, _("error"), _("crm_customer_gone"));
      break;
  }
  return true;
}

void CustomerFormCard::after_commit(const QString& message) {
  // Closed first: the change is stored, so a second press must find nothing to press.
  QPointer<QWidget> window = page_window_;
  // Copied out before the card closes, so the steps after close_modal() use locals and not members
  // of a card that may be going away.
  const auto on_saved = on_saved_;
  close_modal();
  // A QPointer turns null when its widget is destroyed, so a window lost during the close is
  // skipped.
  if (window) nudge_direct_sync(window);
  // The page is told before the message box appears. The test matters because calling an empty
  // std::function throws.
  if (on_saved) on_saved();
  show_info(nullptr, _("success"), message);
}

void CustomerFormCard::save() { write(false); }

void CustomerFormCard::save_edit() { write(true); }

// existing_ is dereferenced when `edit` is true, so save_edit() may be called only on a form
// opened with a record; build_buttons() connects it only there.
void CustomerFormCard::write(bool edit) {
  const customers::CustomerForm form = gathered();
  customers::CustomerOutcome out;
  try {
    auto conn = connect_db();
    out = edit ? customers::update_customer(conn, existing_->id, form, user_.full_name)
               : customers::add_customer(conn, form, user_.full_name);
  } catch (const std::exception& e) {
    show_error(nullptr, _("error"), _("crm_save_failed", {QString::fromUtf8(e.what())}));
    return;
  }
  // After a refusal the card stays open with everything that was typed.
  if (refused(out, form)) return;
  after_commit(_(edit ? "crm_customer_updated" : "crm_customer_added"));
}

// Deletes in up to two attempts. The first call carries no consent to lose a debt: if the customer
// owes 500, it refuses with out.debt at 500, the user is asked again with that amount, and only a
// yes repeats the call with the flag set. Like save_edit(), this needs a stored record.
void CustomerFormCard::handle_delete() {
  if (!ask_yes_no(nullptr, _("confirm"), _("crm_delete_confirm"))) return;
  customers::CustomerOutcome out;
  try {
    auto conn = connect_db();
    out = customers::delete_customer(conn, existing_->id, user_.full_name);
    if (out.refusal == CustomerRefusal::DebtNeedsConfirmation) {
      if (!ask_yes_no(nullptr, _("confirm"),
                      _("crm_delete_debt_confirm", {format_currency(out.debt)}))) {
        return;
      }
      // Replaces the first outcome, so the check below judges the final attempt and not the
      // request for confirmation.
      out = customers::delete_customer(conn, existing_->id, user_.full_name, true);
    }
  } catch (const std::exception& e) {
    show_error(nullptr, _("error"), _("crm_delete_failed", {QString::fromUtf8(e.what())}));
    return;
  }
  if (refused(out, gathered())) return;
  after_commit(_("crm_customer_deleted"));
}

}  // namespace pos
