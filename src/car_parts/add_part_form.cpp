/*
 * Lets the user enter a car part and sends it to the shared catalogue, with side panels for
 * contributing a missing manufacturer, country or model. The constructor lays out the fields from
 * top to bottom; pickers, scanner and looked-up lists then fill them through callbacks. Saving
 * reads and checks the inputs first, sends them from a background task, and queues the result back
 * to the form. The page and the form can each end while such work is pending, so callbacks hold
 * guarded pointers and test them before use.
 */
#include "car_parts/add_part_form.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "car_parts/car_parts_catalog_tab.h"
#include "car_parts/contribution_panel.h"
#include "car_parts/logic/catalog_client.h"
#include "car_parts/logic/country_guess.h"
#include "cloud/cloud_sync_manager.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/focus_return.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/page_frame.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

const char* const kDanger = "#e74c3c";
const char* const kMuted = "#95a5a6";

// Runs `on_release` after every key release in the watched widget.
class KeyReleaseWatch : public QObject {
 public:
  // The parent owns the watcher, so the code installing it need not delete it.
  KeyReleaseWatch(QObject* parent, std::function<void()> on_release)
      : QObject(parent), on_release_(std::move(on_release)) {}
  // Only listens: the event is passed on, so the watched widget behaves as before. On release the
  // text already holds what the key press typed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) on_release_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> on_release_;
};

QLabel* field_label(QWidget* parent, const char* key, bool is_ltr) {
  auto* label = new ArabicLabel(parent, _(QString::fromLatin1(key)));
  label->setFont(cairo_font(13, true));
  label->setAlignment((is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  label->setContentsMargins(0, 8, 0, 2);
  return label;
}

}  // namespace

AddPartForm::AddPartForm(CarPartsCatalogTab* page)
    : ModalWindow(page, _(QStringLiteral("car_parts_catalog_add_title")), 520, 640),
      page_(page),
      chooser_(&choose_picture_file),
      select_label_(_(QStringLiteral("car_parts_catalog_pick_label"))) {
  setObjectName(QStringLiteral("add_part_form"));
  const bool ltr = page->is_ltr();
  // The fields are children of the scrolled inner widget, while the margins below lie outside the
  // scroll area and stay in place as the form scrolls.
  const ScrollFrame scroll =
      transparent_scroll(this, QStringLiteral("form_area"), QStringLiteral("form"));
  form_ = scroll.inner;
  form_column_ = new QVBoxLayout(form_);
  form_column_->setContentsMargins(0, 0, 0, 0);
  form_column_->setSpacing(0);
  auto* around = new QHBoxLayout;
  around->setContentsMargins(20, 15, 20, 15);
  around->addWidget(scroll.area);
  content_layout()->addLayout(around, 1);

  name_ent_ = field("name_ent", "car_parts_catalog_field_name");
  name_en_ent_ = field("name_en_ent", "car_parts_catalog_field_name_en");
  name_fr_ent_ = field("name_fr_ent", "car_parts_catalog_field_name_fr");
  reference_ent_ = field("reference_ent", "car_parts_catalog_field_reference");

  const auto row_entry = [this](const char* name) {
    auto* entry = new QLineEdit(form_);
    entry->setObjectName(QString::fromLatin1(name));
    entry->setFont(cairo_font(13));
    ui_style::hold_height(entry, 36);
    entry->setProperty("pos_elides", true);
    apply_text_direction(entry);
    return entry;
  };
  // An editable list whose first entry is the "pick" text. That text means "nothing chosen"
  // elsewhere in the form, so it must be the same string everywhere. With NoInsert a typed name
  // stays in the edit field and is not added to the list.
  const auto combo = [this](const char* name) {
    auto* box = new QComboBox(form_);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setFont(cairo_font(13));
    ui_style::hold_height(box, 36);
    box->addItem(select_label_);
    box->setCurrentText(select_label_);
    apply_text_direction(box);
    return box;
  };

  barcode_ent_ = row_entry("barcode_ent");
  QPushButton* scan = small_button("scan_btn", QStringLiteral("📷"));
  connect(scan, &QPushButton::clicked, this, [this] {
    if (!page_) return;
    // The scanner answers later, when the form may be gone or closing; the guarded pointer is
    // tested in the callback instead of relying on `this`.
    QPointer<AddPartForm> form(this);
    page_->open_barcode_scanner(this, [form](const QString& code) {
      if (!form || form->is_closing()) return;
      form->on_barcode_scanned(code);
      ui::return_focus(form->barcode_ent_);
    });
  });
  form_column_->addWidget(button_row("car_parts_catalog_field_barcode", barcode_ent_, {scan}));
  category_ent_ = row_entry("category_ent");
  QPushButton* pick_category = small_button("category_pick_btn", QStringLiteral("🏷"));
  connect(pick_category, &QPushButton::clicked, this, [this] {
    open_picker("car_parts_catalog_pick_category_title", "/parts-catalog/categories", "categories",
                "name_ar", "image_url",
                [this](const QString& name) { category_ent_->setText(name); });
  });
  form_column_->addWidget(
      button_row("car_parts_catalog_field_category", category_ent_, {pick_category}));

  // The combo comes before the refresh that fills it, and the panel before the "+" button, which
  // captures the panel's pointer when it is built. The panel stays hidden and out of the layout
  // until that button is pressed.
  manufacturer_combo_ = combo("manufacturer_combo");
  manufacturer_panel_ =
      new ContributionPanel(form_, ContributionPanel::Kind::Manufacturer, ltr, &chooser_);
  manufacturer_panel_->hide();
  refresh_manufacturers();
  QPushButton* pick_manufacturer = small_button("manufacturer_pick_btn", QStringLiteral("🏢"));
  connect(pick_manufacturer, &QPushButton::clicked, this, [this] {
    open_picker("car_parts_catalog_pick_company_title", "/parts-catalog/manufacturers",
                "manufacturers", "name", "logo_url",
                [this](const QString& name) { manufacturer_combo_->setCurrentText(name); });
  });
  form_column_->addWidget(
      button_row("car_parts_catalog_field_manufacturer", manufacturer_combo_,
                 {pick_manufacturer, small_button("manufacturer_plus_btn", QStringLiteral("+"))}));

  // The same order as for the manufacturer: combo, panel, refresh, then the "+" button.
  country_combo_ = combo("country_combo");
  country_panel_ = new ContributionPanel(form_, ContributionPanel::Kind::Country, ltr, &chooser_);
  country_panel_->hide();
  refresh_countries();
  QPushButton* pick_country = small_button("country_pick_btn", QStringLiteral("🌍"));
  connect(pick_country, &QPushButton::clicked, this, [this] {
    open_picker("car_parts_catalog_pick_country_title", "/parts-catalog/countries", "countries",
                "name", "flag_url",
                [this](const QString& name) { country_combo_->setCurrentText(name); });
  });
  form_column_->addWidget(
      button_row("car_parts_catalog_field_country", country_combo_,
                 {pick_country, small_button("country_plus_btn", QStringLiteral("+"))}));
  // Installed only here because the handler reads the country combo, which did not exist when the
  // barcode field was built.
  barcode_ent_->installEventFilter(new KeyReleaseWatch(this, [this] { on_barcode_typed(); }));

  models_ent_ = row_entry("models_ent");
  QPushButton* pick_vehicle = small_button("vehicle_pick_btn", QStringLiteral("🚗"));
  connect(pick_vehicle, &QPushButton::clicked, this, [this] {
    if (!page_) return;
    QPointer<AddPartForm> form(this);
    // A picked vehicle is added to the models already listed instead of replacing them.
    page_->open_vehicle_picker(this, [form](const QString&, const json::Value& model) {
      if (!form) return;
      form->models_ent_->setText(car_parts::add_model_to_list(
          form->models_ent_->text(),
          car_parts::caption_text(model.find(QStringLiteral("model_name")))));
    });
  });
  form_column_->addWidget(
      button_row("car_parts_catalog_field_models", models_ent_,
                 {pick_vehicle, small_button("model_plus_btn", QStringLiteral("+"))}));
  // Built after its "+" button, which therefore looks this panel up when clicked.
  model_panel_ = new ContributionPanel(form_, ContributionPanel::Kind::Model, ltr, &chooser_);
  model_panel_->hide();

  form_column_->addWidget(field_label(form_, "car_parts_catalog_field_image", ltr));
  image_row_ = new PicturePathRow(form_, ltr, 12, 100, 36, &chooser_);
  image_row_->setObjectName(QStringLiteral("image_row"));
  form_column_->addWidget(image_row_);

  status_label_ = new ArabicLabel(form_);
  status_label_->setObjectName(QStringLiteral("status_label"));
  status_label_->setFont(cairo_font(12));
  status_label_->setWordWrap(true);
  status_label_->setContentsMargins(0, 10, 0, 0);
  form_column_->addWidget(status_label_);
  save_btn_ = new QPushButton(ui::caption(_(QStringLiteral("car_parts_catalog_save_btn"))), form_);
  save_btn_->setObjectName(QStringLiteral("save_btn"));
  save_btn_->setFont(cairo_font(13, true));
  ui_style::style_button(save_btn_, ColorPair("#720eec"), ColorPair("#5a0bb9"));
  ui_style::hold_height(save_btn_, 40);
  apply_text_direction(save_btn_);
  connect(save_btn_, &QPushButton::clicked, this, &AddPartForm::submit);
  form_column_->addSpacing(15);
  form_column_->addWidget(save_btn_);
  // This stretch has to remain the last item of the column: toggle_panel inserts panels just
  // before it.
  form_column_->addStretch(1);

  // The three panels share one handler, which tells them apart by their kind.
  for (ContributionPanel* panel : {manufacturer_panel_, country_panel_, model_panel_})
    connect(panel, &ContributionPanel::save_requested, this, [this, panel] { save_panel(panel); });
  name_ent_->setFocus();
}

// Appends the label and then the entry to the end of the column, so the order of the calls is the
// order on screen.
QLineEdit* AddPartForm::field(const char* name, const char* label_key) {
  form_column_->addWidget(field_label(form_, label_key, page_->is_ltr()));
  auto* entry = new QLineEdit(form_);
  entry->setObjectName(QString::fromLatin1(name));
  entry->setFont(cairo_font(13));
  ui_style::hold_height(entry, 36);
  entry->setProperty("pos_elides", true);
  apply_text_direction(entry);
  form_column_->addWidget(entry);
  return entry;
}

// Makes a square button. Only a "+" is wired here, to open or close a panel; for other texts the
// caller connects the click.
QPushButton* AddPartForm::small_button(const char* name, const QString& text) {
  auto* button = new QPushButton(ui::caption(text), form_);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedWidth(36);
  ui_style::hold_height(button, 36);
  if (text == QLatin1String("+")) {
    // The manufacturer and country panels must exist before their buttons are made: a null pointer
    // captured here selects the model panel at click time. For the model button this is intended,
    // as its panel is created later.
    ContributionPanel* panel =
        QLatin1String(name) == QLatin1String("manufacturer_plus_btn") ? manufacturer_panel_
        : QLatin1String(name) == QLatin1String("country_plus_btn")    ? country_panel_
                                                                      : nullptr;
    connect(button, &QPushButton::clicked, this,
            [this, panel] { toggle_panel(panel ? panel : model_panel_); });
  }
  return button;
}

// Adds the label to the column itself but only returns the row, so the caller must add the row at
// once to keep it under its label.
QWidget* AddPartForm::button_row(const char* label_key, QWidget* field, QList<QWidget*> buttons) {
  const bool ltr = page_->is_ltr();
  form_column_->addWidget(field_label(form_, label_key, ltr));
  auto* row = new QWidget(form_);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  // The field keeps its gap on the right in every language; its buttons follow
  // it.
  if (ltr) {
    line->addWidget(field, 1);
    line->addSpacing(6);
    for (QWidget* b : buttons) line->addWidget(b);
  } else {
    // For a right-to-left form the buttons go in last to first: {pick, plus} gives plus, pick,
    // field, so pick stays next to the field as it does in the other order.
    for (int i = buttons.size() - 1; i >= 0; --i) line->addWidget(buttons[i]);
    line->addWidget(field, 1);
    line->addSpacing(6);
  }
  return row;
}

// Opens the page's picture grid for one catalogue list, limited by the page's activity. `on_pick`
// may use the form's members freely, because it is called only after the guard shows that the form
// still exists.
void AddPartForm::open_picker(const char* title_key, const char* path, const char* list_key,
                              const char* name_field, const char* image_field,
                              std::function<void(const QString&)> on_pick) {
  if (!page_) return;
  QPointer<AddPartForm> form(this);
  page_->open_image_grid_picker(this, _(QString::fromLatin1(title_key)), QString::fromLatin1(path),
                                QString::fromLatin1(list_key), QString::fromLatin1(name_field),
                                QString::fromLatin1(image_field),
                                [form, on_pick](const QString& name) {
                                  if (form) on_pick(name);
                                },
                                {{QStringLiteral("activity"), page_->activity_key()}});
}

// Puts a panel into the column or takes it out. A hidden panel remains a child of the form and
// keeps what was typed, so closing and reopening it loses nothing.
void AddPartForm::toggle_panel(ContributionPanel* panel) {
  const bool shown = panel->isVisible();
  // A shown panel is followed by its 8 px gap; both leave the layout together.
  if (const int at = form_column_->indexOf(panel); at >= 0) {
    // The gap goes first, while its index is still the panel's plus one. takeAt hands over
    // ownership of the item, hence the delete.
    delete form_column_->takeAt(at + 1);
    form_column_->removeWidget(panel);
  }
  if (shown) {
    panel->hide();
    return;
  }
  // At the very end of the form, below the save button and any panel shown
  // before.
  form_column_->insertWidget(form_column_->count() - 1, panel);
  form_column_->insertSpacing(form_column_->count() - 1, 8);
  panel->show();
}

// Replaces the list while keeping the user's text. `select_name` is chosen only if the new list
// contains it; an empty or absent name leaves the text as it was.
void AddPartForm::fill_combo(QComboBox* combo, const QStringList& names,
                             const QString& select_name) {
  // Read before clear(), which empties the edit field too. Because the combo is editable, the text
  // can be put back even when the new list lacks it.
  const QString shown = combo->currentText();
  combo->clear();
  combo->addItem(select_label_);
  combo->addItems(names);
  if (!select_name.isEmpty() && names.contains(select_name)) {
    combo->setCurrentText(select_name);
  } else {
    // A list that comes late never takes away what the user picked, typed or
    // had guessed.
    combo->setCurrentText(shown);
  }
}

// Fetches the list again and, when it arrives, fills the combo. A just-saved name is passed in so
// that it becomes the choice; without one the current text stays.
void AddPartForm::refresh_manufacturers(const QString& select_name) {
  if (!page_) return;
  QPointer<AddPartForm> form(this);
  page_->fetch_lookup(
      QStringLiteral("/parts-catalog/manufacturers"), QStringLiteral("manufacturers"),
      [form, select_name](const json::Array& records) {
        if (!form || form->is_closing()) return;
        // The records are kept along with the names shown, because saving a model later needs the
        // id behind the chosen manufacturer name.
        form->manufacturers_ = car_parts::manufacturers_from_records(records);
        form->fill_combo(form->manufacturer_combo_, form->manufacturers_.names(), select_name);
      },
      {{QStringLiteral("activity"), page_->activity_key()}});
}

// Works like the manufacturer refresh, but keeps only the names, as no id of a country is used
// here.
void AddPartForm::refresh_countries(const QString& select_name) {
  if (!page_) return;
  QPointer<AddPartForm> form(this);
  page_->fetch_lookup(QStringLiteral("/parts-catalog/countries"), QStringLiteral("countries"),
                      [form, select_name](const json::Array& records) {
                        if (!form || form->is_closing()) return;
                        form->fill_combo(form->country_combo_,
                                         car_parts::countries_from_records(records), select_name);
                      },
                      {{QStringLiteral("activity"), page_->activity_key()}});
}

// Fills in a country only while the combo still shows the "pick" text. The first guess therefore
// stays while more digits are typed, and a country the user chose, or a field the user emptied, is
// left alone.
void AddPartForm::on_barcode_typed() {
  if (country_combo_->currentText() != select_label_) return;
  const QString country = car_parts::guess_country_from_barcode(barcode_ent_->text());
  if (!country.isEmpty()) country_combo_->setCurrentText(country);
}

// Setting the text from code causes no key release, so the country guess has to be started by
// hand.
void AddPartForm::on_barcode_scanned(const QString& code) {
  barcode_ent_->clear();
  barcode_ent_->insert(code);
  on_barcode_typed();
}

// Gives the message for a picture that cannot be sent; None gives an empty text, and both callers
// ask only after ruling it out.
QString AddPartForm::picture_problem_text(car_parts::PictureProblem problem) {
  switch (problem) {
    case car_parts::PictureProblem::None:
      break;
    case car_parts::PictureProblem::NotAPicture:
      return _(QStringLiteral("car_parts_catalog_image_not_picture"));
    case car_parts::PictureProblem::NotALink:
      return _(QStringLiteral("car_parts_catalog_image_not_link"));
    case car_parts::PictureProblem::Unreadable:
      return _(QStringLiteral("car_parts_catalog_save_error"));
  }
  return QString();
}

void AddPartForm::set_status(const QString& text, const char* color) {
  status_label_->setText(text);
  ui_style::set_text_color(status_label_, ColorPair(color));
}

// Checks the inputs, sends the part in the background and, once it is stored, closes the form and
// repeats the page's search. Every refusal returns before the button is disabled, so the user can
// correct the input and try again.
void AddPartForm::submit() {
  // A disabled button means that a save is under way, so a second call is turned away.
  if (!save_btn_->isEnabled() || !page_) return;
  if (name_ent_->text().trimmed().isEmpty()) {
    show_warning(dialog_win(), _(QStringLiteral("warning")),
                 _(QStringLiteral("car_parts_catalog_name_required")));
    return;
  }
  CloudSyncManager* manager = page_->cloud_manager();
  // Stays empty when there is no manager. The check below must refuse an empty context, since both
  // the manager and the context are dereferenced after it.
  std::optional<cloud::RequestContext> context;
  if (manager) context = manager->request_context();
  if (!car_parts::store_may_be_registered(context)) {
    show_warning(dialog_win(), _(QStringLiteral("warning")),
                 _(QStringLiteral("car_parts_catalog_needs_setup")));
    return;
  }
  const car_parts::PicturePayload picture =
      image_row_->payload(QStringLiteral("image_b64"), QStringLiteral("image_url"));
  if (picture.problem != car_parts::PictureProblem::None) {
    set_status(picture_problem_text(picture.problem), kDanger);
    return;
  }
  save_btn_->setEnabled(false);
  // The widgets are read here, before the background task starts; the task itself works on copies
  // only.
  const car_parts::PartFields fields{
      .name = name_ent_->text(),
      .name_en = name_en_ent_->text(),
      .name_fr = name_fr_ent_->text(),
      .reference_number = reference_ent_->text(),
      .barcode = barcode_ent_->text(),
      .manufacturer = manufacturer_combo_->currentText(),
      .country_of_origin = country_combo_->currentText(),
      .category_key = category_ent_->text(),
      .compatible_models = models_ent_->text(),
  };
  // The "pick" text goes along because an untouched combo still has it as its current text.
  const json::Value body =
      car_parts::part_body(page_->activity_key(), fields, select_label_, picture);
  set_status(_(QStringLiteral("car_parts_catalog_saving")), kMuted);
  QPointer<AddPartForm> form(this);
  manager->run_in_background([context = *context, body, form] {
    const bool stored = car_parts::send_contribution(context, car_parts::Contribution::Part, body);
    // The result is handed back as a queued call, since the form's widgets must not be touched
    // from the background task.
    _safe_after(QPointer<QObject>(form.data()), 0, [form, stored] {
      if (!form || form->is_closing()) return;
      if (stored) {
        // Copied before the form closes, so that no member of the form is read afterwards.
        QPointer<CarPartsCatalogTab> page = form->page_;
        form->close_modal();
        if (page) page->search_again();
        return;
      }
      // After a failure the inputs stay as they were and the button works again for another try.
      form->save_btn_->setEnabled(true);
      form->set_status(_(QStringLiteral("car_parts_catalog_save_error")), kDanger);
    });
  });
}

// Sends what one panel holds: name first, then the manufacturer for a model, the store's
// registration and the picture, stopping at the first problem. Messages go to the panel's own
// status line, and the part form stays open with its fields intact.
void AddPartForm::save_panel(ContributionPanel* panel) {
  if (!page_) return;
  const QString name = panel->name().trimmed();
  if (name.isEmpty()) {
    panel->set_status(_(QStringLiteral("car_parts_catalog_name_required")), kDanger);
    return;
  }
  std::optional<QString> manufacturer_id;
  if (panel->kind() == ContributionPanel::Kind::Model) {
    // A model belongs to a manufacturer, so the name in the combo must have an id in the fetched
    // list. The "pick" text or a typed name without one is refused here.
    manufacturer_id = manufacturers_.id_of(manufacturer_combo_->currentText());
    if (!manufacturer_id) {
      panel->set_status(_(QStringLiteral("car_parts_catalog_pick_manufacturer_first")), kDanger);
      return;
    }
  }
  // Nothing goes anonymously into the catalogue every shop reads.
  CloudSyncManager* manager = page_->cloud_manager();
  std::optional<cloud::RequestContext> context;
  if (manager) context = manager->request_context();
  if (!car_parts::store_may_be_registered(context)) {
    panel->set_status(_(QStringLiteral("car_parts_catalog_needs_setup")), kDanger);
    return;
  }
  const car_parts::PicturePayload picture = panel->picture();
  if (picture.problem != car_parts::PictureProblem::None) {
    panel->set_status(picture_problem_text(picture.problem), kDanger);
    return;
  }
  // Model is the starting value, so its case below sets only the body.
  car_parts::Contribution kind = car_parts::Contribution::Model;
  json::Value body;
  switch (panel->kind()) {
    case ContributionPanel::Kind::Manufacturer:
      kind = car_parts::Contribution::Manufacturer;
      body = car_parts::manufacturer_body(page_->activity_key(), name, panel->models(), picture);
      break;
    case ContributionPanel::Kind::Country:
      kind = car_parts::Contribution::Country;
      body = car_parts::country_body(page_->activity_key(), name, picture);
      break;
    case ContributionPanel::Kind::Model:
      body = car_parts::model_body(name, picture);
      break;
  }
  panel->set_status(_(QStringLiteral("car_parts_catalog_saving")), kMuted);
  QPointer<AddPartForm> form(this);
  QPointer<ContributionPanel> target(panel);
  // The id is empty except for a model. Form and panel are guarded separately, and the callback
  // needs both.
  manager->run_in_background([context = *context, kind, body,
                              id = manufacturer_id.value_or(QString()), form, target, name] {
    const bool stored = car_parts::send_contribution(context, kind, body, id);
    _safe_after(QPointer<QObject>(form.data()), 0, [form, target, stored, name] {
      if (!form || form->is_closing() || !target) return;
      // Success clears the "saving" text; the colour matters only for the error.
      target->set_status(stored ? QString() : _(QStringLiteral("car_parts_catalog_save_error")),
                         kDanger);
      if (!stored) return;
      // Closes the panel only if it is still open: the user may have closed it during the sending,
      // and toggling would then open it again.
      if (target->isVisible()) form->toggle_panel(target);
      target->clear_inputs();
      // A new manufacturer or country is selected once its list has been fetched again. A model
      // has no list in this form, so its name is added straight to the models field.
      switch (target->kind()) {
        case ContributionPanel::Kind::Manufacturer:
          form->refresh_manufacturers(name);
          break;
        case ContributionPanel::Kind::Country:
          form->refresh_countries(name);
          break;
        case ContributionPanel::Kind::Model:
          form->models_ent_->setText(car_parts::add_model_to_list(form->models_ent_->text(), name));
          break;
      }
    });
  });
}

}  // namespace pos
