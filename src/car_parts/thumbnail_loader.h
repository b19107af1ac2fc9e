#pragma once
// Catalogue pictures for labels (result cards, picker cards): downloaded on the shared pool, a
// few at a time, each handed to its label on the user-interface thread while the label exists.

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <deque>
#include <memory>

namespace pos {

namespace net {
class HttpSession;
}

class ThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  // Downloads at once; the rest wait for one of them to end.
  static constexpr int kMaxRunning = 6;

  explicit ThumbnailLoader(QObject* parent);

  // Queues the picture at `url` for `label`: scaled to exactly `box`, or with `keep_aspect`
  // shrunk to fit inside it (a smaller picture keeps its size).
  void load(QLabel* label, std::shared_ptr<const net::HttpSession> session, const QString& url,
            QSize box, bool keep_aspect);
  // Forgets the waiting pictures (their labels are going); running ones end unseen.
  void clear();
  int running() const { return running_; }
  int waiting() const { return static_cast<int>(waiting_.size()); }

 private:
  struct Waiting {
    QPointer<QLabel> label;
    std::shared_ptr<const net::HttpSession> session;
    QString url;
    QSize box;
    bool keep_aspect;
  };
  void pump();

  std::deque<Waiting> waiting_;
  int running_ = 0;
};

}  // namespace pos
