#include "car_parts/thumbnail_loader.h"

#include <QImage>

#include "car_parts/part_card.h"
#include "net/http_session.h"
#include "platform/logic/image_codecs.h"
#include "products_editor/logic/shared_catalog.h"
#include "ui/latest_load.h"

namespace pos {

namespace {
constexpr int kThumbnailSide = 56;
}

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {}

void ThumbnailLoader::load(PartCard* card, std::shared_ptr<const net::HttpSession> session,
                           const QString& url) {
  waiting_.push_back({card, std::move(session), url});
  pump();
}

void ThumbnailLoader::clear() { waiting_.clear(); }

void ThumbnailLoader::pump() {
  while (running_ < kMaxRunning && !waiting_.empty()) {
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    if (!next.card) continue;
    ++running_;
    // Each picture is a load of its own: none supersedes another.
    LatestLoad load;
    load.start<QImage>(
        this, "",
        [session = next.session, url = next.url]() -> QImage {
          // A picture that cannot be had leaves the placeholder, without a word.
          try {
            const auto picture = products::download_catalog_picture(*session, url);
            if (!picture) return {};
            return platform::image_resize(picture->image, kThumbnailSide, kThumbnailSide);
          } catch (...) {
            return {};
          }
        },
        [this, card = next.card](QImage&& picture) {
          --running_;
          if (card && !picture.isNull()) card->set_picture(picture);
          pump();
        });
  }
}

}  // namespace pos
