// The floor of the start-up benchmark: a bare Qt program that shows one window with one label
// and ends at that window's first paint.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class ExitAtPaint : public QObject {
 public:
  explicit ExitAtPaint(QWidget* window) : window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched == window_) {
      std::fflush(stdout);
      std::_Exit(0);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("Login"), &window));
  ExitAtPaint probe(&window);
  app.installEventFilter(&probe);
  window.show();
  app.exec();
  return 1;  // the window was never painted
}
