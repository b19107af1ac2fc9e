#include "ui/modal_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "support/language_guard.h"
#include "ui/focus_return.h"
#include "ui/page_keys.h"
#include "ui_test_util.h"

namespace pos {
namespace {

// A top-level window painted in one known colour.
std::unique_ptr<QWidget> make_window(int w, int h, QColor fill = QColor(200, 100, 50)) {
  set_appearance_mode("light");
  auto win = std::make_unique<QWidget>();
  win->setAutoFillBackground(true);
  QPalette pal = win->palette();
  pal.setColor(QPalette::Window, fill);
  win->setPalette(pal);
  win->resize(w, h);
  return win;
}

void flush_deletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

QStringList stack_titles(QWidget* root) {
  QStringList titles;
  if (ModalStack* stack = modal_stack(root)) {
    for (ModalEntry* e : stack->entries()) {
      if (auto* m = dynamic_cast<ModalWindow*>(e)) titles << m->lbl_title()->text();
    }
  }
  return titles;
}

TEST(ModalWindowGeometry, ClampsToTheWindowAndCentres) {
  struct Case {
    int win_w, win_h, req_w, req_h;
    QRect want;
  };
  const Case cases[] = {
      {1366, 768, 500, 400, QRect(433, 184, 500, 400)},
      {300, 250, 500, 400, QRect(20, 20, 260, 210)},
      {180, 150, 500, 400, QRect(-10, -25, 200, 200)},
      {1366, 768, 150, 100, QRect(608, 334, 150, 100)},
  };
  for (const Case& c : cases) {
    auto win = make_window(c.win_w, c.win_h);
    auto* dlg = new ModalWindow(win.get(), "T", c.req_w, c.req_h);
    EXPECT_EQ(dlg->geometry(), c.want) << c.win_w << "x" << c.win_h;
    EXPECT_EQ(dlg->overlay()->geometry(), QRect(0, 0, c.win_w, c.win_h));
    EXPECT_EQ(dlg->parentWidget(), dlg->overlay());
  }
}

TEST(ModalWindowGeometry, DefaultsHeaderAndOwner) {
  auto win = make_window(1366, 768);
  auto* child = new QWidget(win.get());
  win->show();
  auto* dlg = new ModalWindow(child);
  QCoreApplication::processEvents();
  EXPECT_EQ(dlg->lbl_title()->text(), "Modal");
  EXPECT_EQ(dlg->size(), QSize(500, 400));
  EXPECT_EQ(dlg->dialog_win(), win.get());
  EXPECT_EQ(dlg->btn_close()->text(), "✕");
  // 28 px wide, and as tall as its mark's line asks, 28 px at least.
  EXPECT_EQ(dlg->btn_close()->width(), 28);
  EXPECT_EQ(dlg->btn_close()->height(), std::max(28, dlg->btn_close()->sizeHint().height()));
  EXPECT_EQ(dlg->lbl_title()->font().pointSize(), 14);
  EXPECT_TRUE(dlg->winfo_exists());
  // In Arabic the title stands at the right and the close button at the left.
  EXPECT_LT(dlg->btn_close()->mapTo(dlg, QPoint()).x(), dlg->lbl_title()->mapTo(dlg, QPoint()).x());
  // Pixels just inside the rounded corner show what lies behind it.
  const QImage face = dlg->grab().toImage();
  EXPECT_EQ(face.pixelColor(1, 1), QColor(dlg->corner_colors()[0]));
  EXPECT_EQ(face.pixelColor(250, 200), QColor("#ffffff"));
}

// The header reads from the language's start: in English and French the title at the left and
// the close button at the right, in Arabic the other way round.
TEST(ModalWindowGeometry, TheHeaderStartsWhereTheLanguageReads) {
  for (const auto& [lang, title_first] :
       {std::pair{"ar", false}, std::pair{"en", true}, std::pair{"fr", true}}) {
    const test::LanguageGuard guard(QString::fromLatin1(lang));
    auto win = make_window(1366, 768);
    win->show();
    auto* dlg = new ModalWindow(win.get(), "Title", 500, 400);
    QCoreApplication::processEvents();
    const int title = dlg->lbl_title()->mapTo(dlg, QPoint()).x();
    const int close = dlg->btn_close()->mapTo(dlg, QPoint()).x();
    EXPECT_EQ(title < close, title_first) << lang;
    // Each keeps to its own half.
    EXPECT_EQ(title < dlg->width() / 2, title_first) << lang;
    EXPECT_EQ(close > dlg->width() / 2, title_first) << lang;
  }
}

// A form in a scroll area shows the dialog's own fill between its rows, also once scrolled,
// never the page beneath the dialog.
TEST(ModalWindowGeometry, AScrolledFormShowsTheDialogsFill) {
  auto win = make_window(800, 600);
  win->show();
  auto* dlg = new ModalWindow(win.get(), "T", 400, 400);
  auto* scroll = new QScrollArea(dlg);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget(scroll);
  auto* rows = new QVBoxLayout(body);
  rows->setContentsMargins(30, 10, 30, 10);
  for (int i = 0; i < 20; ++i) rows->addWidget(new QLineEdit(QString::number(i), body));
  set_transparent_scroll_body(scroll, body);
  dlg->content_layout()->addWidget(scroll);
  for (int offset : {0, 100}) {
    scroll->verticalScrollBar()->setValue(offset);
    QCoreApplication::processEvents();
    // The margin at the body's left edge, beside the rows.
    const QPoint margin = body->mapTo(win.get(), QPoint(10, 10 + offset));
    EXPECT_EQ(win->grab().toImage().pixelColor(margin), QColor("#ffffff")) << offset;
  }
}

// Content that reaches the dialog's bottom edge leaves its border drawn.
TEST(ModalWindowGeometry, ContentToTheBottomEdgeKeepsTheBorder) {
  auto win = make_window(800, 600);
  win->show();
  auto* dlg = new ModalWindow(win.get(), "T", 400, 300);
  auto* filler = new QWidget(dlg);
  filler->setAutoFillBackground(true);
  QPalette pal = filler->palette();
  pal.setColor(QPalette::Window, QColor("#00ff00"));
  filler->setPalette(pal);
  filler->setMinimumHeight(400);  // more than the dialog holds: it runs past the bottom
  dlg->content_layout()->addWidget(filler);
  QCoreApplication::processEvents();
  const QImage face = dlg->grab().toImage();
  EXPECT_EQ(face.pixelColor(200, dlg->height() - 2), QColor(kAccentColor));
  EXPECT_EQ(face.pixelColor(1, dlg->height() - 2), QColor(dlg->corner_colors()[3]));
}

TEST(ModalWindowGeometry, FollowsTheWindowWhenItIsResized) {
  auto win = make_window(800, 600);
  auto* dlg = new ModalWindow(win.get(), "T", 400, 300);
  win->resize(1000, 700);
  win->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(dlg->overlay()->size(), QSize(1000, 700));
  EXPECT_EQ(dlg->pos(), QPoint(300, 200));
}

TEST(DimmedOverlay, KeepsAHalfSizeDimmedPicture) {
  struct Case {
    int w, h;
    QSize picture;
  };
  for (const Case& c :
       {Case{1366, 768, {683, 384}}, Case{1367, 769, {683, 384}}, Case{1, 1, {1, 1}}}) {
    auto win = make_window(c.w, c.h);
    const DimmedOverlay cover = create_dimmed_overlay(win.get());
    ASSERT_TRUE(cover.dimmed.has_value());
    EXPECT_EQ(cover.dimmed->size(), c.picture);
    EXPECT_EQ(cover.width, c.w);
    EXPECT_EQ(cover.height, c.h);
  }
  struct Dark {
    double darkness;
    QColor want;
  };
  for (const Dark& d : {Dark{0.45, QColor(90, 45, 22)}, Dark{1.0, QColor(200, 100, 50)},
                        Dark{0.0, QColor(0, 0, 0)}}) {
    auto win = make_window(100, 80);
    const DimmedOverlay cover = create_dimmed_overlay(win.get(), d.darkness);
    EXPECT_EQ(cover.dimmed->pixelColor(10, 10), d.want) << d.darkness;
  }
}

TEST(DimmedOverlay, SwallowsClicksMeantForTheWindow) {
  auto win = make_window(400, 300);
  auto* button = new QPushButton("under", win.get());
  button->setGeometry(10, 10, 100, 40);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  win->show();
  QCoreApplication::processEvents();
  const DimmedOverlay cover = create_dimmed_overlay(win.get());
  QWidget* hit = win->childAt(QPoint(50, 30));
  EXPECT_EQ(hit, cover.overlay);
  QTest::mouseClick(hit, Qt::LeftButton, {}, QPoint(50, 30));
  EXPECT_EQ(clicks, 0);
  delete cover.overlay;
  EXPECT_EQ(win->childAt(QPoint(50, 30)), button);
}

TEST(DimmedOverlay, FailedSnapshotGivesThePlainDarkCover) {
  auto win = make_window(600, 400);
  SnapshotGrabber previous =
      set_snapshot_grabber([](QWidget*) -> QImage { throw std::runtime_error("no screen"); });
  testing::internal::CaptureStderr();
  auto* dlg = new ModalWindow(win.get(), "T", 300, 200);
  const std::string err = testing::internal::GetCapturedStderr();
  set_snapshot_grabber(previous);

  EXPECT_EQ(err, "Error capturing background snapshot: no screen\n");
  EXPECT_TRUE(dlg->winfo_exists());
  EXPECT_FALSE(dlg->overlay()->has_picture());
  for (const QString& c : dlg->corner_colors()) EXPECT_EQ(c, "#2b2b2b");
  EXPECT_EQ(dlg->overlay()->grab().toImage().pixelColor(5, 5), QColor("#1a1a1a"));

  // A grabber that gives no picture counts as a failure too.
  previous = set_snapshot_grabber([](QWidget*) { return QImage(); });
  testing::internal::CaptureStderr();
  const DimmedOverlay cover = create_dimmed_overlay(win.get());
  testing::internal::GetCapturedStderr();
  set_snapshot_grabber(previous);
  EXPECT_FALSE(cover.dimmed.has_value());
}

TEST(CornerColors, SamplesJustInsideTheFourCornersOfTheScaledPicture) {
  // Each pixel tells its own position: red = x, green = y.
  QImage img(400, 300, QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgba(x % 256, y % 256, 0, 7));
  }
  auto hex = [](int r, int g) {
    return QStringLiteral("#%1%2%3").arg(r, 2, 16, QChar('0')).arg(g, 2, 16, QChar('0')).arg("00");
  };
  const auto c = sample_corner_colors(img, 100, 50, 500, 400, "#2b2b2b", 0.5);
  EXPECT_EQ(c[0], hex(50, 25));
  EXPECT_EQ(c[1], hex(299 % 256, 25));
  EXPECT_EQ(c[2], hex(299 % 256, 224));
  EXPECT_EQ(c[3], hex(50, 224));
  // Points outside the picture read its edge.
  const auto edge = sample_corner_colors(img, -10, -25, 2000, 2000, "#2b2b2b", 0.5);
  EXPECT_EQ(edge[0], hex(0, 0));
  EXPECT_EQ(edge[2], hex(399 % 256, 299 % 256));

  QImage one(1, 1, QImage::Format_RGB32);
  one.setPixel(0, 0, qRgb(255, 0, 16));
  EXPECT_EQ(sample_corner_colors(one, 0, 0, 1, 1)[0], "#ff0010");
  const auto none = sample_corner_colors(std::nullopt, 0, 0, 10, 10);
  for (const QString& s : none) EXPECT_EQ(s, "#2b2b2b");
}

TEST(ModalWindowClosing, ClosesExactlyOnceFromAnySource) {
  auto win = make_window(800, 600);
  auto* dlg = new ModalWindow(win.get(), "A");
  QPointer<ModalWindow> guard(dlg);
  QPointer<DimOverlay> overlay(dlg->overlay());
  ASSERT_EQ(modal_stack(win.get())->entries().size(), 1);

  QTest::mouseClick(dlg->btn_close(), Qt::LeftButton);
  EXPECT_FALSE(dlg->winfo_exists());
  EXPECT_TRUE(modal_stack(win.get())->empty());
  EXPECT_FALSE(overlay->isVisible());
  // Second requests of every kind do nothing.
  dlg->close_modal();
  QTest::mouseClick(dlg->btn_close(), Qt::LeftButton);
  QTest::keyClick(win.get(), Qt::Key_Escape);
  dlg->destroy();
  flush_deletes();
  EXPECT_TRUE(overlay.isNull());
  EXPECT_TRUE(guard.isNull());
}

TEST(ModalWindowClosing, DestroyOnAnOpenDialogClosesIt) {
  auto win = make_window(800, 600);
  auto* dlg = new ModalWindow(win.get(), "A");
  QPointer<DimOverlay> overlay(dlg->overlay());
  dlg->destroy();
  EXPECT_TRUE(modal_stack(win.get())->empty());
  flush_deletes();
  EXPECT_TRUE(overlay.isNull());
}

TEST(ModalWindowClosing, AFailedConstructionLeavesAClosedDialog) {
  testing::internal::CaptureStderr();
  ModalWindow orphan(nullptr, "X");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("Critical Modal Error: ", 0), 0u) << err;
  EXPECT_FALSE(orphan.winfo_exists());
  orphan.close_modal();
}

TEST(ModalWindowStack, EscapeClosesTheNewestOnly) {
  auto win = make_window(800, 600);
  win->show();
  QCoreApplication::processEvents();
  auto* a = new ModalWindow(win.get(), "A");
  auto* b = new ModalWindow(a, "B");
  EXPECT_EQ(b->root(), win.get());
  EXPECT_EQ(stack_titles(win.get()), (QStringList{"A", "B"}));

  QTest::keyClick(win.get(), Qt::Key_Escape);
  EXPECT_FALSE(b->winfo_exists());
  EXPECT_TRUE(a->winfo_exists());
  flush_deletes();
  EXPECT_EQ(stack_titles(win.get()), QStringList{"A"});
  QTest::keyClick(win.get(), Qt::Key_Escape);
  EXPECT_FALSE(a->winfo_exists());
  flush_deletes();
  QTest::keyClick(win.get(), Qt::Key_Escape);
  EXPECT_TRUE(modal_stack(win.get())->empty());
}

TEST(ModalWindowStack, ClosingAnOlderDialogLeavesTheNewerOneOnTop) {
  auto win = make_window(800, 600);
  auto* a = new ModalWindow(win.get(), "A");
  auto* b = new ModalWindow(win.get(), "B");
  a->close_modal();
  flush_deletes();
  EXPECT_EQ(stack_titles(win.get()), QStringList{"B"});
  EXPECT_TRUE(b->isVisible() || !win->isVisible());
  QTest::keyClick(win.get(), Qt::Key_Escape);
  EXPECT_FALSE(b->winfo_exists());
}

TEST(ModalWindowStack, EscapeStillReachesTheFocusedWidgetAndOwnEntries) {
  struct Counter : QObject {
    int escapes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        ++escapes;
      }
      return false;
    }
  };
  struct OwnEntry : ModalEntry {
    int closes = 0;
    void close_modal() override { ++closes; }
  };
  auto win = make_window(800, 600);
  auto* dlg = new ModalWindow(win.get(), "A");
  OwnEntry own;
  ensure_modal_stack(win.get())->append(&own);
  auto* entry = new QLineEdit(dlg);
  dlg->content_layout()->addWidget(entry);
  Counter counter;
  entry->installEventFilter(&counter);
  entry->setFocus();

  QTest::keyClick(entry, Qt::Key_Escape);
  EXPECT_EQ(own.closes, 1);  // the newest entry, built by hand
  EXPECT_TRUE(dlg->winfo_exists());
  EXPECT_EQ(counter.escapes, 1);
  modal_stack(win.get())->remove(&own);
  QTest::keyClick(entry, Qt::Key_Escape);
  EXPECT_FALSE(dlg->winfo_exists());
  EXPECT_EQ(counter.escapes, 2);
}

// A key pressed in a dialog acts in the dialog: the window's shortcuts wait until the last
// dialog is gone, the key still reaches the dialog's field, and a key meant for a widget
// beneath the dialog reaches nothing.
TEST(ModalWindowStack, WindowShortcutsWaitWhileADialogIsOpen) {
  struct Presses : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) ++count;
      return false;
    }
  };
  auto win = make_window(800, 600);
  auto* beneath = new QLineEdit(win.get());
  int saves = 0;
  int window_escapes = 0;
  auto* save = new QShortcut(QKeySequence(Qt::Key_F5), win.get());
  QObject::connect(save, &QShortcut::activated, [&] { ++saves; });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), win.get());
  QObject::connect(esc, &QShortcut::activated, [&] { ++window_escapes; });
  int page_saves = 0;
  ui::bind_page_key(beneath, QKeySequence(Qt::Key_F6), [&] { ++page_saves; });
  win->show();
  QApplication::setActiveWindow(win.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));

  auto* first = new ModalWindow(win.get(), "A");
  auto* dlg = new ModalWindow(win.get(), "B");
  auto* entry = new QLineEdit(dlg);
  dlg->content_layout()->addWidget(entry);
  QApplication::processEvents();  // the field is shown
  entry->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), entry);
  Presses in_dialog;
  entry->installEventFilter(&in_dialog);
  for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6}) QTest::keyClick(entry, key);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(page_saves, 0);
  EXPECT_EQ(in_dialog.count, 2);
  QTest::keyClick(entry, Qt::Key_7);
  EXPECT_EQ(entry->text(), "7");
  // Sent to the window's own field, the keys type nothing there.
  QTest::keyClicks(beneath, "12");
  EXPECT_EQ(beneath->text(), "");
  EXPECT_TRUE(dlg->winfo_exists());

  // Escape belongs to the newest dialog, then to the one under it.
  QTest::keyClick(entry, Qt::Key_Escape);
  EXPECT_FALSE(dlg->winfo_exists());
  EXPECT_TRUE(first->winfo_exists());
  // Wherever the focus went, no window key fires under the older dialog either.
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  EXPECT_EQ(saves, 0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(first->winfo_exists());
  EXPECT_EQ(window_escapes, 0);
  flush_deletes();

  QTest::keyClick(win.get(), Qt::Key_Escape);
  EXPECT_EQ(window_escapes, 1);
  QTest::keyClick(win.get(), Qt::Key_F5);
  EXPECT_EQ(saves, 1);
  QTest::keyClick(win.get(), Qt::Key_F6);
  EXPECT_EQ(page_saves, 1);
  QTest::keyClicks(beneath, "12");
  EXPECT_EQ(beneath->text(), "12");
}

// Digits the window system hands over together, before the event loop runs again: a scanner's
// suffix, or a quick typist.
void post_digits(QWidget* window, const QString& digits) {
  for (const QChar digit : digits) {
    const auto key = static_cast<Qt::Key>(Qt::Key_0 + digit.digitValue());
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
      QCoreApplication::postEvent(window->windowHandle(),
                                  new QKeyEvent(type, key, Qt::NoModifier, QString(digit)));
  }
}

// A dialog has the keyboard from the moment it opens: keys typed before it is on screen land in
// the field it opens on, however it asked for it, or in its first field when it asked for none,
// never in the page's field beneath, and no late focus request takes them back.
TEST(ModalWindowFocus, KeysTypedAsADialogOpensLandInIt) {
  struct Case {
    const char* name;
    std::function<void(QLineEdit* second)> ask;
    int landing;
  };
  const Case cases[] = {
      {"asks for its second field", [](QLineEdit* second) { second->setFocus(); }, 1},
      {"returns the focus to its second field", [](QLineEdit* second) { ui::return_focus(second); },
       1},
      {"asks for none", [](QLineEdit*) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto win = make_window(800, 600);
    auto* page = new QLineEdit(win.get());
    win->show();
    QApplication::setActiveWindow(win.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    page->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), page);
    // Typed while the key that opens the dialog is being handled.
    post_digits(win.get(), QStringLiteral("42"));
    auto* dlg = new ModalWindow(win.get(), "A");
    // A button ahead of the fields takes no typing.
    dlg->content_layout()->addWidget(new QPushButton(QStringLiteral("ok")));
    QLineEdit* fields[] = {new QLineEdit, new QLineEdit};
    for (QLineEdit* f : fields) dlg->content_layout()->addWidget(f);
    c.ask(fields[1]);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), fields[c.landing]);
    EXPECT_EQ(fields[c.landing]->text(), "42");
    EXPECT_EQ(page->text(), "");
    post_digits(win.get(), QStringLiteral("7"));
    QTest::qWait(150);
    EXPECT_EQ(fields[c.landing]->text(), "427");
    dlg->close_modal();
    flush_deletes();
  }
}

TEST(ModalWindowStack, ADialogIsOpenOverWhatLiesOutsideTheNewest) {
  auto win = make_window(800, 600);
  auto* page = new QLineEdit(win.get());
  EXPECT_FALSE(ui::dialog_open_over(page));
  auto* older = new ModalWindow(win.get(), "A");
  auto* older_field = new QLineEdit(older);
  auto* newest = new ModalWindow(win.get(), "B");
  auto* newest_field = new QLineEdit(newest);
  struct Case {
    const char* name;
    QWidget* widget;
    bool open_over;
  };
  const Case cases[] = {
      {"the page", page, true},
      {"the window", win.get(), true},
      {"a field of an older dialog", older_field, true},
      {"the newest dialog", newest, false},
      {"a field of the newest dialog", newest_field, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::dialog_open_over(c.widget), c.open_over) << c.name;
  newest->close_modal();
  EXPECT_FALSE(ui::dialog_open_over(older_field));
  older->close_modal();
  EXPECT_FALSE(ui::dialog_open_over(page));
}

}  // namespace
}  // namespace pos
