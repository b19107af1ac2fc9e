#pragma once
// The pictures of the result cards: downloaded on the shared pool, a few at a time, each handed
// to its card on the user-interface thread while the card still exists.

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <memory>

namespace pos {

namespace net {
class HttpSession;
}
class PartCard;

class ThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  // Downloads at once; the rest wait for one of them to end.
  static constexpr int kMaxRunning = 6;

  explicit ThumbnailLoader(QObject* parent);

  // Queues the picture at `url` for `card`.
  void load(PartCard* card, std::shared_ptr<const net::HttpSession> session, const QString& url);
  // Forgets the waiting pictures (their cards are going); running ones end unseen.
  void clear();
  int running() const { return running_; }
  int waiting() const { return static_cast<int>(waiting_.size()); }

 private:
  struct Waiting {
    QPointer<PartCard> card;
    std::shared_ptr<const net::HttpSession> session;
    QString url;
  };
  void pump();

  std::deque<Waiting> waiting_;
  int running_ = 0;
};

}  // namespace pos
