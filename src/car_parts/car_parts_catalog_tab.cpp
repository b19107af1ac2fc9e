/*
 * Runs the shared catalogue page: a search box over a column of part cards, and the windows opened
 * from it. A search runs as a background job whose outcome replaces the column's content; using a
 * card fetches its picture first and then opens the product form with the name and picture filled
 * in. The page also serves other windows with lookup lists, picture grids, a two-step vehicle
 * choice and barcode scanning, and these answer through callbacks. open_activity() builds the
 * widgets, so it has to run before any search. Work that finishes later is tied to the page or to
 * guarded pointers.
 */
#include "car_parts/car_parts_catalog_tab.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "car_parts/add_part_form.h"
#include "car_parts/barcode_scanner_window.h"
#include "car_parts/catalog_grid_window.h"
#include "car_parts/logic/barcode_reader.h"
#include "car_parts/part_card.h"
#include "car_parts/thumbnail_loader.h"
#include "cloud/cloud_sync_manager.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "products/logic/table_prefs.h"
#include "products_editor/product_editor.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/page_frame.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

const char* const kPrimary = "#720eec";
const char* const kDanger = "#e74c3c";
const char* const kMuted = "#95a5a6";

// A record counts as absent only when all five fields are empty: one with id 0 but a username is
// still kept as the user.
bool is_empty_record(const UserData& user) {
  return user.id == 0 && user.username.isEmpty() && user.role.isEmpty() &&
         user.full_name.isEmpty() && user.permissions.isEmpty();
}

bool is_web_address(const QString& url) {
  const QString scheme = QUrl(url).scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

CarPartsCatalogTab::CarPartsCatalogTab(QWidget* parent, std::optional<UserData> user_data,
                                       CloudSyncManager* cloud_manager)
    : QWidget(parent), cloud_manager_(cloud_manager), camera_(system_camera()) {
  setObjectName(QStringLiteral("car_parts_catalog_tab"));
  set_page_background(this, "car_parts_catalog_tab");
  if (user_data && !is_empty_record(*user_data)) {
    user_data_ = *user_data;
  } else {
    user_data_.full_name = QStringLiteral("موظف");
  }
  colors_ = {{QStringLiteral("primary"), QString::fromLatin1(kPrimary)},
             {QStringLiteral("danger"), QString::fromLatin1(kDanger)},
             {QStringLiteral("muted"), QString::fromLatin1(kMuted)}};
  const QString lang = translator().current_language();
  // Any language other than English and French gets the right-to-left layout.
  is_ltr_ = lang == QLatin1String("en") || lang == QLatin1String("fr");
  // Two loaders, because clear_results() clears only this one. Pictures handed to card_pictures_
  // are not dropped when a new search empties the column.
  thumbnails_ = new ThumbnailLoader(this);
  card_pictures_ = new ThumbnailLoader(this);

  catalog_container_ = new QWidget(this);
  catalog_container_->setObjectName(QStringLiteral("catalog_container"));
  catalog_container_->hide();
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(catalog_container_);

  const car_parts::CatalogActivity& activity = car_parts::spare_parts_activity();
  // Starts the first search, so the loaders and the container above must exist by now.
  open_activity(QString::fromLatin1(activity.key), car_parts::activity_label(activity, lang));
}

CarPartsCatalogTab::~CarPartsCatalogTab() = default;

void CarPartsCatalogTab::open_activity(const QString& activity_key, const QString& activity_label) {
  // Both fields are set before the view is built, since the title is composed from the label and
  // the search reads the key.
  activity_key_ = activity_key;
  activity_label_ = activity_label;
  // The widgets are built on the first call only. A second build would put a second layout on the
  // same container, which Qt refuses.
  if (!catalog_built_) {
    _build_catalog_view();
    catalog_built_ = true;
  }
  catalog_container_->show();
  search_parts(QString());
}

// Builds header, search row and results area from top to bottom. Each row is filled in mirrored
// order for right-to-left languages by adding its widgets in the opposite sequence, so a widget
// added to one branch needs its place in the other too.
void CarPartsCatalogTab::_build_catalog_view() {
  auto* column = new QVBoxLayout(catalog_container_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(20, 20, 20, 10);
  title_label_ = new ArabicLabel(catalog_container_, _(QStringLiteral("car_parts_catalog_title")) +
                                                         QStringLiteral(" — ") + activity_label_);
  title_label_->setObjectName(QStringLiteral("title_label"));
  title_label_->setFont(cairo_font(24, true));
  // Beside the sidebar a long French title takes more than the page's width: it wraps.
  title_label_->setWordWrap(true);
  title_label_->setAlignment((is_ltr_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  auto* add = new QPushButton(ui::caption(_(QStringLiteral("car_parts_catalog_add_btn"))),
                              catalog_container_);
  add->setObjectName(QStringLiteral("add_part_btn"));
  add->setFont(cairo_font(13, true));
  ui_style::style_button(add, ColorPair(kPrimary), ColorPair("#5a0bb9"));
  ui_style::hold_height(add, 38);
  apply_text_direction(add);
  connect(add, &QPushButton::clicked, this, &CarPartsCatalogTab::open_add_part_dialog);
  if (is_ltr_) {
    header->addWidget(title_label_, 1);
    header->addWidget(add);
  } else {
    header->addWidget(add);
    header->addWidget(title_label_, 1);
  }
  column->addLayout(header);

  auto* search_row = new QHBoxLayout;
  search_row->setContentsMargins(20, 0, 20, 10);
  search_row->setSpacing(0);
  search_entry_ = new QLineEdit(catalog_container_);
  search_entry_->setObjectName(QStringLiteral("search_entry"));
  search_entry_->setFont(cairo_font(13));
  ui_style::hold_height(search_entry_, 40);
  search_entry_->setPlaceholderText(_(QStringLiteral("car_parts_catalog_search_placeholder")));
  search_entry_->setProperty("pos_elides", true);
  apply_text_direction(search_entry_);
  connect(search_entry_, &QLineEdit::returnPressed, this,
          [this] { search_parts(search_entry_->text()); });
  auto* search = new QPushButton(ui::caption(_(QStringLiteral("search"))), catalog_container_);
  search->setObjectName(QStringLiteral("search_btn"));
  ui_style::hold_height(search, 40);
  search->setMinimumWidth(90);
  apply_text_direction(search);
  connect(search, &QPushButton::clicked, this, [this] { search_parts(search_entry_->text()); });
  // The entry keeps its gap on the right in both directions.
  if (is_ltr_) {
    search_row->addWidget(search_entry_, 1);
    search_row->addSpacing(8);
    search_row->addWidget(search);
  } else {
    search_row->addWidget(search);
    search_row->addWidget(search_entry_, 1);
    search_row->addSpacing(8);
  }
  column->addLayout(search_row);

  const ScrollFrame results = transparent_scroll(catalog_container_, QStringLiteral("results_area"),
                                                 QStringLiteral("results_frame"));
  results_frame_ = results.inner;
  results_column_ = new QVBoxLayout(results_frame_);
  results_column_->setContentsMargins(0, 0, 0, 0);
  results_column_->setSpacing(0);
  // This stretch keeps the results at the top and must remain the column's last item: rows are
  // inserted at count() - 1, just before it, and clear_results() stops when it alone is left.
  results_column_->addStretch(1);
  auto* results_row = new QHBoxLayout;
  results_row->setContentsMargins(20, 0, 20, 20);
  results_row->addWidget(results.area);
  column->addLayout(results_row, 1);
  search_entry_->setFocus();
}

void CarPartsCatalogTab::clear_results() {
  // The loader is cleared before the cards go, because it was given labels that belong to them.
  thumbnails_->clear();
  // Everything but the closing stretch.
  while (results_column_->count() > 1) {
    QLayoutItem* item = results_column_->takeAt(0);
    // takeAt() hands the item over to the caller, so both the widget and its layout item are
    // deleted here. For a spacing item widget() is null, and deleting null does nothing.
    delete item->widget();
    delete item;
  }
}

void CarPartsCatalogTab::add_results_line(const QString& text, const char* color) {
  auto* line = new ArabicLabel(results_frame_, text);
  line->setObjectName(QStringLiteral("results_message"));
  line->setFont(cairo_font(13));
  line->setAlignment(Qt::AlignCenter);
  line->setWordWrap(true);
  line->setContentsMargins(0, 20, 0, 20);
  ui_style::set_text_color(line, ColorPair(color));
  results_column_->insertWidget(results_column_->count() - 1, line);
}

// Puts up the loading line, then queries in a background job. The job works on copies of the
// context, activity and query, so it touches no member of the page; the outcome is applied in the
// second callback. An empty query is passed on as it is, and open_activity() uses one for its
// opening list.
void CarPartsCatalogTab::search_parts(const QString& query) {
  clear_results();
  add_results_line(_(QStringLiteral("car_parts_catalog_loading")), kMuted);
  // Stays empty without a cloud manager. The search still runs and gets the missing context, so
  // that case too comes back as an outcome to render.
  std::optional<cloud::RequestContext> context;
  if (cloud_manager_) context = cloud_manager_->request_context();
  searching_ = true;
  searches_.start<car_parts::SearchOutcome>(
      this, "[car_parts_catalog_module] فشل جلب الكتالوج: ",
      [context, activity = activity_key_, query] {
        return car_parts::search_catalog_parts(context, activity, query);
      },
      [this, pictures =
                 context ? context->picture_session : nullptr](car_parts::SearchOutcome&& outcome) {
        searching_ = false;
        // The picture session comes from the same context as the search, so the thumbnails of
        // these results are loaded with the session that belonged to it. It is null without a
        // context, and then no thumbnail is requested.
        pictures_ = pictures;
        _render_results(outcome);
      });
}

void CarPartsCatalogTab::_render_results(const car_parts::SearchOutcome& outcome) {
  // Removes the loading line as well as anything older. What follows adds either one message or
  // the part rows, never both.
  clear_results();
  switch (outcome.error) {
    case car_parts::SearchError::NeedsSetup:
      add_results_line(_(QStringLiteral("car_parts_catalog_needs_setup")), kDanger);
      return;
    case car_parts::SearchError::LoadError:
      add_results_line(_(QStringLiteral("car_parts_catalog_load_error")), kDanger);
      return;
    case car_parts::SearchError::None:
      break;
  }
  if (outcome.parts.empty()) {
    add_results_line(_(QStringLiteral("car_parts_catalog_no_results")), kMuted);
    return;
  }
  for (const car_parts::CatalogPart& part : outcome.parts) _render_part_row(part);
}

void CarPartsCatalogTab::_render_part_row(const car_parts::CatalogPart& part) {
  auto* card = new PartCard(results_frame_, part, is_ltr_);
  // Each insertion lands just before the stretch, whose index moves up by one every time. In an
  // empty column the count is 1, so the gap goes to 0, the card to 1 and the second gap to 2, with
  // the stretch now at 3. Two neighbouring cards end up 10 pixels apart, 5 from each.
  results_column_->insertSpacing(results_column_->count() - 1, 5);
  results_column_->insertWidget(results_column_->count() - 1, card);
  results_column_->insertSpacing(results_column_->count() - 1, 5);
  connect(card, &PartCard::use_requested, this, [this, card] { use_card(card); });
  // Called once the card is in the column; the picture goes into the card's own label when it
  // arrives.
  if (!part.image_url.isEmpty()) _load_thumbnail(card, part.image_url);
}

void CarPartsCatalogTab::_load_thumbnail(PartCard* card, const QString& url) {
  // Only web addresses are fetched; anything else keeps the placeholder.
  if (!pictures_ || !is_web_address(url)) return;
  thumbnails_->load(card->picture_label(), pictures_, url, QSize(56, 56), false);
}

// Moves the busy mark to the chosen card, so that at most one card carries it, and passes the
// card's part on. The mark is taken off again in use_part(), either at once or when the picture
// job delivers.
void CarPartsCatalogTab::use_card(PartCard* card) {
  if (busy_card_) busy_card_->set_busy(false);
  busy_card_ = card;
  card->set_busy(true);
  use_part(card->part());
}

// Opens the product form for a part by one of two routes. With no picture address or no session
// the form opens immediately with an empty picture path; otherwise the picture is downloaded in
// the background and the form opens when its path arrives.
void CarPartsCatalogTab::use_part(const car_parts::CatalogPart& part) {
  // A later choice supersedes one whose picture is still on its way.
  part_pictures_.cancel();
  std::shared_ptr<const net::HttpSession> pictures;
  // The session is taken here and shared with the job, so the download does not reach back into
  // the cloud manager.
  if (cloud_manager_) pictures = cloud_manager_->request_context().picture_session;
  if (part.image_url.isEmpty() || !pictures) {
    if (busy_card_) busy_card_->set_busy(false);
    open_product_form(part, QString());
    return;
  }
  part_pictures_.start<QString>(
      this, "[car_parts_catalog_module] فشل تنزيل صورة القطعة: ",
      [pictures, part] { return car_parts::fetch_part_picture(*pictures, part); },
      [this, part](QString&& image_path) {
        if (busy_card_) busy_card_->set_busy(false);
        busy_card_ = nullptr;
        open_product_form(part, image_path);
      });
}

// Opens the add-product form with the part's name and the picture's local path. Of the part's own
// data only the name is passed on, and an empty path means no picture.
void CarPartsCatalogTab::open_product_form(const car_parts::CatalogPart& part,
                                           const QString& image_path) {
  // Held by shared pointer because the form is given the addresses of both maps and outlives this
  // function.
  std::shared_ptr<products::CategoryMaps> maps;
  try {
    maps = std::make_shared<products::CategoryMaps>(
        products::category_maps(translator().current_language()));
  } catch (const std::exception& e) {
    // Without the categories the form cannot be filled, so the failure is logged and no form
    // opens.
    car_parts::print_catalog_line(QStringLiteral("فشل قراءة الفئات: ") +
                                  QString::fromUtf8(e.what()));
    return;
  }
  PageColors colors;
  colors.primary = colors_.value(QStringLiteral("primary")).toString();
  colors.danger = colors_.value(QStringLiteral("danger")).toString();
  const ProductPrefill prefill{part.name, image_path};
  ProductEditorDialog* form = open_add_product_dialog(
      this, colors, is_ltr_, is_ltr_ ? QStringLiteral("left") : QStringLiteral("right"),
      is_ltr_ ? QStringLiteral("w") : QStringLiteral("e"), user_data_, &maps->display_to_id,
      &maps->id_to_display, {}, {}, prefill, cloud_manager_.data());
  // The form reads and extends the maps for as long as it is open.
  if (form) connect(form, &QObject::destroyed, [maps] {});
}

void CarPartsCatalogTab::open_add_part_dialog() { new AddPartForm(this); }

void CarPartsCatalogTab::search_again() { search_parts(search_entry_->text()); }

// Fetches one named list for a window and passes it to `callback`. With no cloud manager or no
// server address the callback runs at once with an empty array, before this function returns;
// otherwise it runs later, after the fetch. Callers must be ready for both, so whatever the
// callback uses has to be set up before the call.
void CarPartsCatalogTab::_fetch_lookup(const QString& path, const QString& list_key,
                                       std::function<void(const json::Array&)> callback,
                                       const net::Pairs& params) {
  if (!cloud_manager_ || cloud_manager_->request_context().server_url.isEmpty()) {
    callback({});
    return;
  }
  // Copied by value, as are the other arguments, so the background step depends on neither the
  // page nor the caller's variables.
  const cloud::RequestContext context = cloud_manager_->request_context();
  QPointer<QObject> page(this);
  cloud_manager_->run_in_background([context, page, path, list_key, params, callback] {
    auto list = std::make_shared<json::Array>(
        car_parts::fetch_lookup_list(context, path, list_key, params));
    // Queued against the guarded page, so the callback does not run in the background step that
    // did the fetching.
    _safe_after(page, 0, [path, list, callback] {
      // The callback is the caller's code working on data from the server. If it throws, the error
      // is logged with the path instead of leaving the queued step.
      try {
        callback(*list);
      } catch (const std::exception& e) {
        car_parts::print_catalog_line(QStringLiteral("فشل تطبيق نتيجة ") + path +
                                      QStringLiteral(": ") + QString::fromUtf8(e.what()));
      }
    });
  });
}

void CarPartsCatalogTab::_open_image_grid_picker(QWidget* parent_win, const QString& title,
                                                 const QString& fetch_path, const QString& list_key,
                                                 const QString& name_field,
                                                 const QString& image_field,
                                                 std::function<void(const QString&)> on_pick,
                                                 const net::Pairs& params) {
  CatalogGridWindow::Look look;
  look.placeholder = QStringLiteral("🏷");
  look.name_field = name_field;
  look.image_field = image_field;
  // The pick callback has to close the very window it is passed to, which does not exist yet when
  // the lambda is made. The shared box is created first, captured, and filled once the constructor
  // has returned.
  auto window = std::make_shared<QPointer<CatalogGridWindow>>();
  *window = new CatalogGridWindow(parent_win, this, title, look, fetch_path, list_key, params,
                                  [window, on_pick](const QString& name, const json::Value&) {
                                    // The choice is delivered before the window is closed. The
                                    // pointer is tested afterwards because on_pick may already
                                    // have caused the window to go.
                                    on_pick(name);
                                    if (*window) (*window)->destroy();
                                  });
}

// Chooses a vehicle in two steps: a grid of manufacturers, then on top of it a grid of the chosen
// one's models. Cancelling the second grid leaves the first in place, so another manufacturer can
// be picked; only choosing a model reports a result and closes both.
void CarPartsCatalogTab::_open_vehicle_picker(
    QWidget* parent_win,
    std::function<void(const QString& manufacturer_name, const json::Value& model)> on_pick_model) {
  CatalogGridWindow::Look makers;
  makers.placeholder = QStringLiteral("🚗");
  makers.name_field = QStringLiteral("name");
  makers.image_field = QStringLiteral("logo_url");
  // Filled after construction, as in the single grid picker, since the callbacks below need the
  // window they are passed to.
  auto grid_win = std::make_shared<QPointer<CatalogGridWindow>>();
  *grid_win = new CatalogGridWindow(
      parent_win, this, _(QStringLiteral("car_parts_catalog_pick_company_title")), makers,
      QStringLiteral("/parts-catalog/manufacturers"), QStringLiteral("manufacturers"),
      {{QStringLiteral("activity"), activity_key_}},
      [this, grid_win, on_pick_model](const QString& manufacturer_name,
                                      const json::Value& manufacturer) {
        CatalogGridWindow::Look models;
        models.columns = 3;
        models.placeholder = QStringLiteral("🚗");
        models.picture_side = 64;
        models.name_font = 12;
        models.name_bold = true;
        models.name_wrap = 110;
        models.name_field = QStringLiteral("model_name");
        models.image_field = QStringLiteral("image_url");
        models.years = true;
        net::Pairs params;
        const json::Value* id = manufacturer.find(QStringLiteral("id"));
        // A manufacturer record without an id, or with a null one, sends no filter at all, rather
        // than an empty value.
        if (id && !id->is_null())
          params.emplace_back(QStringLiteral("manufacturer_id"), car_parts::record_value_text(id));
        auto models_win = std::make_shared<QPointer<CatalogGridWindow>>();
        *models_win = new CatalogGridWindow(
            *grid_win, this, manufacturer_name, models, QStringLiteral("/parts-catalog/models"),
            QStringLiteral("models"), params,
            [grid_win, models_win, on_pick_model, manufacturer_name](const QString&,
                                                                     const json::Value& model) {
              on_pick_model(manufacturer_name, model);
              // The models grid has the manufacturers grid as its parent window, so the inner one
              // goes first. Both pointers are guarded, as on_pick_model has just run and may have
              // closed either.
              if (*models_win) (*models_win)->destroy();
              if (*grid_win) (*grid_win)->destroy();
            });
      });
}

// True only when a camera is listed. A build without the camera library and a machine without a
// camera both give false, although in the latter case _open_barcode_scanner() can still offer a
// photo.
bool CarPartsCatalogTab::barcode_scan_available() const {
  return camera_.support && camera_.support() == CameraSupport::Ready;
}

// Gets a barcode by whatever means there is. Without the camera library it shows an error and
// stops; with no camera listed, or one that does not start, it offers to read a photo; otherwise
// it scans live. `on_scanned` is called only with a non-empty code, so a cancelled scan leaves the
// caller's field alone.
void CarPartsCatalogTab::_open_barcode_scanner(QWidget* parent_win,
                                               std::function<void(const QString&)> on_scanned) {
  const QString title = _(QStringLiteral("car_parts_catalog_scan_title"));
  const CameraSupport support = camera_.support ? camera_.support() : CameraSupport::NoModules;
  if (support == CameraSupport::NoModules) {
    show_error(parent_win->window(), title,
               _(QStringLiteral("car_parts_catalog_scan_unavailable")));
    return;
  }
  if (support == CameraSupport::NoCamera) {
    offer_photo(parent_win, std::move(on_scanned));
    return;
  }
  // The window is made before the camera is opened because it becomes the owner of the camera's
  // objects. If the opening fails it is closed again before the photo is offered.
  auto* scanner = new BarcodeScannerWindow(parent_win);
  std::shared_ptr<car_parts::FrameSource> source = camera_.open ? camera_.open(scanner) : nullptr;
  if (!source) {
    scanner->close_modal();
    offer_photo(parent_win, std::move(on_scanned));
    return;
  }
  // The scan ends long after this function has returned, so page and parent are held by guarded
  // pointers. The photo is offered only if both are still there.
  QPointer<CarPartsCatalogTab> page(this);
  QPointer<QWidget> parent(parent_win);
  scanner->start(std::move(source), camera_.clock,
                 [page, parent, on_scanned](const car_parts::ScanResult& result) {
                   // Only two endings lead to anything: a code found is passed on if it is not
                   // empty, and a lost camera falls back to the photo. Any other ending is
                   // ignored.
                   if (result.end == car_parts::ScanEnd::Found) {
                     if (!result.code.isEmpty()) on_scanned(result.code);
                   } else if (result.end == car_parts::ScanEnd::NoCamera && page && parent) {
                     page->offer_photo(parent, on_scanned);
                   }
                 });
}

// Asks whether to use a photo, lets the user choose one and reads its code in the background.
// Declining the question or cancelling the file dialog ends it quietly, with no callback.
void CarPartsCatalogTab::offer_photo(QWidget* parent_win,
                                     std::function<void(const QString&)> on_scanned) {
  QWidget* owner = parent_win->window();
  const QString title = _(QStringLiteral("car_parts_catalog_scan_title"));
  if (!ask_yes_no(owner, title, _(QStringLiteral("car_parts_catalog_scan_no_camera")))) return;
  const QString path = camera_.choose_photo ? camera_.choose_photo() : QString();
  if (path.isEmpty()) return;
  // Guarded because the window may be closed while the photo is being read.
  QPointer<QWidget> box_owner(owner);
  photo_reads_.start<std::optional<QString>>(
      this, "[car_parts_catalog_module] فشل قراءة صورة الباركود: ",
      [path]() -> std::optional<QString> {
        QImageReader reader(path);
        // Applies the orientation stored in the photo, so a picture taken with the phone held
        // sideways is read the way it was meant to be seen.
        reader.setAutoTransform(true);
        return car_parts::read_barcode(reader.read());
      },
      [box_owner, title, on_scanned](std::optional<QString>&& code) {
        // Two kinds of failure are kept apart: no value means that no code was found and brings up
        // the warning, while a present but empty text is dropped without a message.
        if (!code) {
          show_warning(box_owner, title, _(QStringLiteral("car_parts_catalog_scan_photo_no_code")));
          return;
        }
        if (!code->isEmpty()) on_scanned(*code);
      });
}

}  // namespace pos
