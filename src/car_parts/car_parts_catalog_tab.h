#pragma once
// The page of the shared car-parts catalogue: a header with the add button, a search row, and
// one card per part found. A card's button makes the part a new product of the shop through the
// product form. The page stores nothing itself; the host builds a fresh one at every visit.

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

#include "car_parts/camera_access.h"
#include "car_parts/logic/catalog_client.h"
#include "cloud/cloud_sync_manager.h"
#include "core/json.h"
#include "core/user.h"
#include "net/http_session.h"
#include "ui/latest_load.h"

class QLineEdit;
class QVBoxLayout;

namespace pos {

class ArabicLabel;
class PartCard;
class ThumbnailLoader;

class CarPartsCatalogTab : public QWidget {
  Q_OBJECT

 public:
  // Opens the spare-parts activity and starts an empty search. The caller places the page.
  CarPartsCatalogTab(QWidget* parent, std::optional<UserData> user_data = std::nullopt,
                     CloudSyncManager* cloud_manager = nullptr);
  ~CarPartsCatalogTab() override;

  // Empties the results, shows the loading line and searches off this thread; only the newest
  // search's answer is drawn.
  void search_parts(const QString& query);
  // Fetches the part's picture off this thread (its card's button shows busy meanwhile), then
  // opens the product form prefilled with its name and picture.
  void use_part(const car_parts::CatalogPart& part);
  // The add-part form.
  void open_add_part_dialog();
  // The search again with the entry's text (after a part was contributed).
  void search_again();

  // A window of the list's records as picture cards over `parent_win`; `on_pick` gets the
  // clicked record's name (trimmed), then the window closes.
  void open_image_grid_picker(QWidget* parent_win, const QString& title, const QString& fetch_path,
                              const QString& list_key, const QString& name_field,
                              const QString& image_field,
                              std::function<void(const QString&)> on_pick,
                              const net::Pairs& params) {
    _open_image_grid_picker(parent_win, title, fetch_path, list_key, name_field, image_field,
                            std::move(on_pick), params);
  }
  // The activity's manufacturers, then the clicked one's models; `on_pick_model` gets the
  // manufacturer's name and the model's record, then both windows close.
  void open_vehicle_picker(
      QWidget* parent_win,
      std::function<void(const QString& manufacturer_name, const json::Value& model)>
          on_pick_model) {
    _open_vehicle_picker(parent_win, std::move(on_pick_model));
  }
  // The camera window over `parent_win`; `on_scanned` gets the first code read, unless it is
  // empty, after the window closed. Without a camera a photo of the code can be read instead;
  // built without the camera library, a box says scanning is unavailable.
  void open_barcode_scanner(QWidget* parent_win, std::function<void(const QString&)> on_scanned) {
    _open_barcode_scanner(parent_win, std::move(on_scanned));
  }
  // Fetches a public list of the catalogue and hands it to `callback` on this thread while the
  // page exists; [] at once, before returning, without a manager or an address.
  void fetch_lookup(const QString& path, const QString& list_key,
                    std::function<void(const json::Array&)> callback,
                    const net::Pairs& params = {}) {
    _fetch_lookup(path, list_key, std::move(callback), params);
  }
  // True while a camera is listed.
  bool barcode_scan_available() const;
  // For tests: where the camera's frames and the photos come from.
  void set_camera_access(CameraAccess access) { camera_ = std::move(access); }
  // The pictures of picker cards.
  ThumbnailLoader& card_pictures() { return *card_pictures_; }

  const QString& activity_key() const { return activity_key_; }
  CloudSyncManager* cloud_manager() const { return cloud_manager_.data(); }
  const UserData& user_data() const { return user_data_; }
  const QVariantMap& colors() const { return colors_; }
  bool is_ltr() const { return is_ltr_; }
  // For tests: the pictures on their way to the cards.
  const ThumbnailLoader& thumbnails() const { return *thumbnails_; }
  // For tests: true while a search's answer is awaited.
  bool searching() const { return searching_; }

 private:
  void _open_image_grid_picker(QWidget* parent_win, const QString& title, const QString& fetch_path,
                               const QString& list_key, const QString& name_field,
                               const QString& image_field,
                               std::function<void(const QString&)> on_pick,
                               const net::Pairs& params);
  void _open_vehicle_picker(
      QWidget* parent_win,
      std::function<void(const QString& manufacturer_name, const json::Value& model)>
          on_pick_model);
  void _open_barcode_scanner(QWidget* parent_win, std::function<void(const QString&)> on_scanned);
  void _fetch_lookup(const QString& path, const QString& list_key,
                     std::function<void(const json::Array&)> callback, const net::Pairs& params);
  void open_activity(const QString& activity_key, const QString& activity_label);
  void _build_catalog_view();
  void clear_results();
  void add_results_line(const QString& text, const char* color);
  void _render_results(const car_parts::SearchOutcome& outcome);
  void _render_part_row(const car_parts::CatalogPart& part);
  void _load_thumbnail(PartCard* card, const QString& url);
  void use_card(PartCard* card);
  void open_product_form(const car_parts::CatalogPart& part, const QString& image_path);
  // Offers to read the code from a photo, and reads the one the user picks off this thread.
  void offer_photo(QWidget* parent_win, std::function<void(const QString&)> on_scanned);

  UserData user_data_;
  QPointer<CloudSyncManager> cloud_manager_;
  QVariantMap colors_;
  bool is_ltr_ = false;
  QString activity_key_;
  QString activity_label_;
  bool catalog_built_ = false;

  QWidget* catalog_container_ = nullptr;
  ArabicLabel* title_label_ = nullptr;
  QLineEdit* search_entry_ = nullptr;
  QWidget* results_frame_ = nullptr;
  QVBoxLayout* results_column_ = nullptr;
  ThumbnailLoader* thumbnails_ = nullptr;
  ThumbnailLoader* card_pictures_ = nullptr;

  LatestLoad searches_;
  bool searching_ = false;
  // The pictures of the search whose cards are shown.
  std::shared_ptr<const net::HttpSession> pictures_;
  LatestLoad part_pictures_;
  QPointer<PartCard> busy_card_;
  CameraAccess camera_;
  LatestLoad photo_reads_;
};

}  // namespace pos
