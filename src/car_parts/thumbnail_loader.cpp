#include "car_parts/thumbnail_loader.h"

#include <QImage>
#include <QPixmap>

#include "net/http_session.h"
#include "platform/logic/image_codecs.h"
#include "products_editor/logic/shared_catalog.h"
#include "ui/latest_load.h"

namespace pos {

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {}

void ThumbnailLoader::load(QLabel* label, std::shared_ptr<const net::HttpSession> session,
                           const QString& url, QSize box, bool keep_aspect) {
  waiting_.push_back({label, std::move(session), url, box, keep_aspect});
  pump();
}

void ThumbnailLoader::clear() { waiting_.clear(); }

void ThumbnailLoader::pump() {
  while (running_ < kMaxRunning && !waiting_.empty()) {
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    if (!next.label) continue;
    ++running_;
    // Each picture is a load of its own: none supersedes another.
    LatestLoad load;
    load.start<QImage>(
        this, "",
        [session = next.session, url = next.url, box = next.box,
         keep_aspect = next.keep_aspect]() -> QImage {
          // A picture that cannot be had leaves the placeholder, without a word.
          try {
            const auto picture = products::download_catalog_picture(*session, url);
            if (!picture) return {};
            QSize size = box;
            if (keep_aspect) {
              size = picture->image.size();
              if (size.width() > box.width() || size.height() > box.height())
                size.scale(box, Qt::KeepAspectRatio);
              if (size == picture->image.size()) return picture->image;
            }
            return platform::image_resize(picture->image, std::max(1, size.width()),
                                          std::max(1, size.height()));
          } catch (...) {
            return {};
          }
        },
        [this, label = next.label](QImage&& picture) {
          --running_;
          if (label && !picture.isNull()) {
            label->setText(QString());
            label->setPixmap(QPixmap::fromImage(picture));
          }
          pump();
        });
  }
}

}  // namespace pos
