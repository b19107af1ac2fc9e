#include "support/layout_audit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QThread>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/translator.h"
#include "support/widget_test_util.h"
#include "ui/colors.h"
#include "ui/modal_window.h"
#include "ui/themed_style.h"

namespace pos::test {

namespace {

// Text drawn inside a widget may come one or two pixels short of the measured advance.
constexpr int kSlack = 2;

bool elides(const QWidget* w) { return w->property("pos_elides").toBool(); }

// Inside a scroll area's viewport a widget may be partly out of view: the user scrolls to it.
bool inside_scroll_viewport(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget())) {
      if (area->viewport() == p) return true;
    }
  }
  return false;
}

QString plain(const QString& text) {
  QString t = text;
  t.remove(QLatin1Char('&'));  // mnemonics are not drawn
  return t;
}

// What the text itself needs, as Qt measures it for drawing: scripts drawn from a fallback font
// (Arabic) have their own heights, taller or shorter than the primary font's line.
QSize text_size(const QFontMetrics& fm, const QString& text) {
  return fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text).size();
}

int text_lines_height(const QFontMetrics& fm, const QString& text) {
  return text_size(fm, text).height();
}

int widest_line(const QFontMetrics& fm, const QString& text) { return text_size(fm, text).width(); }

void check_label(const QLabel* label, QStringList& out) {
  if (label->text().isEmpty() || !label->pixmap().isNull()) return;
  const QRect r = label->contentsRect();
  const QFontMetrics fm(label->font());
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
  if (rich || label->wordWrap()) {
    const int need = label->heightForWidth(label->width());
    if (need > label->height() + kSlack)
      out << describe_widget(label) + QStringLiteral(": text needs %1 px of height, has %2")
                                          .arg(need)
                                          .arg(label->height());
    return;
  }
  const QString text = plain(label->text());
  if (text_lines_height(fm, text) > r.height() + kSlack)
    out << describe_widget(label) +
               QStringLiteral(": text cut at top or bottom (%1 px high, %2 px shown)")
                   .arg(text_lines_height(fm, text))
                   .arg(r.height());
  if (!elides(label) && widest_line(fm, text) > r.width() + kSlack)
    out << describe_widget(label) + QStringLiteral(": text %1 px wide in %2 px")
                                        .arg(widest_line(fm, text))
                                        .arg(r.width());
}

void check_button(const QAbstractButton* b, QStringList& out) {
  const QString text = plain(b->text());
  if (text.isEmpty()) return;
  const QFontMetrics fm(b->font());
  int need = widest_line(fm, text);
  if (!b->icon().isNull()) need += b->iconSize().width() + 4;
  if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    need += b->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, b) +
            b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, b);
  }
  if (!elides(b) && need > b->width() + kSlack)
    out << describe_widget(b) +
               QStringLiteral(": text %1 px wide in %2 px").arg(need).arg(b->width());
  if (text_lines_height(fm, text) > b->height() + kSlack)
    out << describe_widget(b) + QStringLiteral(": text cut at top or bottom (%1 px in %2 px)")
                                    .arg(text_lines_height(fm, text))
                                    .arg(b->height());
}

void check_line_edit(const QLineEdit* e, QStringList& out) {
  const QFontMetrics fm(e->font());
  // Typed text scrolls inside the entry; only the height and the placeholder must fit.
  if (fm.height() > e->height() + kSlack)
    out << describe_widget(e) + QStringLiteral(": text cut at top or bottom (%1 px in %2 px)")
                                    .arg(fm.height())
                                    .arg(e->height());
  const QString ph = e->placeholderText();
  if (!ph.isEmpty() && e->text().isEmpty() && !elides(e)) {
    const int room = e->width() - 8;
    if (fm.horizontalAdvance(ph) > room + kSlack)
      out << describe_widget(e) + QStringLiteral(": placeholder %1 px wide in %2 px")
                                      .arg(fm.horizontalAdvance(ph))
                                      .arg(room);
  }
}

void check_combo(const QComboBox* c, QStringList& out) {
  const QFontMetrics fm(c->font());
  if (fm.height() > c->height() + kSlack)
    out << describe_widget(c) + QStringLiteral(": text cut at top or bottom (%1 px in %2 px)")
                                    .arg(fm.height())
                                    .arg(c->height());
  const QString text = c->isEditable() ? QString() : c->currentText();
  if (text.isEmpty() || elides(c)) return;
  // The arrow and frame take about a line's height on the side.
  const int room = c->width() - fm.height() - 8;
  if (fm.horizontalAdvance(text) > room + kSlack)
    out << describe_widget(c) + QStringLiteral(": text %1 px wide in %2 px")
                                    .arg(fm.horizontalAdvance(text))
                                    .arg(room);
}

// A form laid on a window's cover (a dialog, a card) paints its whole body: whatever it leaves
// unpainted shows the page beneath through it, and smears when its rows scroll. Drawn alone on a
// clear picture, without the background Qt would lay under a window of its own; the rounded
// corners are left to what lies beneath.
void check_opaque_form(QWidget* form, QStringList& out) {
  QImage picture(form->size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  form->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  const int inset = std::min({28, form->width() / 4, form->height() / 4});
  const QRect body = picture.rect().adjusted(inset, inset, -inset, -inset);
  int seen = 0;
  int clear = 0;
  for (int y = body.top(); y <= body.bottom(); y += 2) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = body.left(); x <= body.right(); x += 2) {
      ++seen;
      if (qAlpha(line[x]) < 250) ++clear;
    }
  }
  if (seen > 0 && clear * 100 > seen)
    out << describe_widget(form) +
               QStringLiteral(": see-through body (%1% unpainted)").arg(clear * 100 / seen);
}

// Texts drawn as items of a graphics view (a floor plan's hint) lie whole inside its viewport.
void check_scene_texts(const QGraphicsView* view, QStringList& out) {
  if (!view->scene()) return;
  const QRect shown_area = view->viewport()->rect();
  for (const QGraphicsItem* item : view->scene()->items()) {
    QString text;
    if (auto* simple = qgraphicsitem_cast<const QGraphicsSimpleTextItem*>(item))
      text = simple->text();
    else if (auto* rich = qgraphicsitem_cast<const QGraphicsTextItem*>(item))
      text = rich->toPlainText();
    if (text.isEmpty() || !item->isVisible()) continue;
    const QRect at = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
    if (!shown_area.contains(at))
      out << describe_widget(view) +
                 QStringLiteral(": text \"%1\" at (%2,%3 %4x%5) cut by the view (%6x%7)")
                     .arg(text.left(40))
                     .arg(at.x())
                     .arg(at.y())
                     .arg(at.width())
                     .arg(at.height())
                     .arg(shown_area.width())
                     .arg(shown_area.height());
  }
}

// Its nearest scroll area's viewport and its rectangle there, or nullptr outside one.
const QWidget* scroll_viewport(const QWidget* w, const QWidget* window, QRect* in_viewport) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget())) {
      if (area->viewport() != p) continue;
      *in_viewport = QRect(w->mapTo(p, QPoint(0, 0)), w->size());
      return p;
    }
  }
  return nullptr;
}

// Past a scroll area's side that it cannot scroll to (its scroll bar that way hidden): that part
// lies under the other scroll bar or beyond the area, and the user never reaches it.
bool out_of_reach(const QWidget* w, const QWidget* window) {
  QRect r;
  const QWidget* viewport = scroll_viewport(w, window, &r);
  if (!viewport) return false;
  auto* area = static_cast<const QAbstractScrollArea*>(viewport->parentWidget());
  const bool across = r.left() < 0 || r.right() >= viewport->width();
  const bool down = r.top() < 0 || r.bottom() >= viewport->height();
  return (across && !area->horizontalScrollBar()->isVisible()) ||
         (down && !area->verticalScrollBar()->isVisible());
}

void check_scroll_reach(const QWidget* w, const QWidget* window, QStringList& out) {
  // Only the outermost: what it holds goes with it.
  if (!out_of_reach(w, window) || out_of_reach(w->parentWidget(), window)) return;
  QRect r;
  const QWidget* viewport = scroll_viewport(w, window, &r);
  out << describe_widget(w) +
             QStringLiteral(": at (%1,%2 %3x%4) past the side of its scroll area (%5x%6) that "
                            "does not scroll, under its scroll bar or cut")
                 .arg(r.x())
                 .arg(r.y())
                 .arg(r.width())
                 .arg(r.height())
                 .arg(viewport->width())
                 .arg(viewport->height());
}

bool shown(const QWidget* w, const QWidget* window) {
  return w->isVisibleTo(window) && !w->isWindow() && w->width() > 0 && w->height() > 0;
}

}  // namespace

std::string AuditCase::name() const {
  return QStringLiteral("%1 %2 %3x%4")
      .arg(language, dark ? QStringLiteral("dark") : QStringLiteral("light"))
      .arg(size.width())
      .arg(size.height())
      .toStdString();
}

std::vector<AuditCase> audit_cases() {
  std::vector<AuditCase> out;
  for (const char* lang : {"ar", "en"}) {
    for (const bool dark : {false, true}) {
      for (const QSize& size : kAuditSizes) out.push_back({QString::fromLatin1(lang), dark, size});
    }
  }
  return out;
}

AuditCaseScope::AuditCaseScope(const AuditCase& c) {
  translator().set_language(c.language);
  apply_mode_palette(c.dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

AuditCaseScope::~AuditCaseScope() {
  apply_mode_palette(QStringLiteral("light"));
  translator().set_language(QStringLiteral("ar"));
}

void configure_offscreen_screens() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform != "offscreen") return;
  // Top-level windows get a frame around their inside, as under a window manager, when asked.
  const bool framed = qEnvironmentVariableIsSet("POS_TEST_WINDOW_FRAMES");
  QJsonArray screens;
  const auto screen = [](const QString& name, int x, int w, int h) {
    return QJsonObject{{"name", name},         {"x", x},      {"y", 0},
                       {"width", w},           {"height", h}, {"logicalDpi", 96},
                       {"logicalBaseDpi", 96}, {"dpr", 1.0}};
  };
  // The primary screen stays Qt's default, so tests that measure it keep their figures.
  screens.append(screen(QStringLiteral("primary"), 0, 800, 800));
  int x = 800;
  for (const QSize& s : kAuditSizes) {
    screens.append(
        screen(QStringLiteral("%1x%2").arg(s.width()).arg(s.height()), x, s.width(), s.height()));
    x += s.width();
  }
  const QJsonObject config{{"synchronousWindowSystemEvents", false},
                           {"windowFrameMargins", framed},
                           {"screens", screens}};
  const QString path =
      QDir::temp().filePath(QStringLiteral("pos_offscreen_screens_%1.json").arg(getpid()));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  f.write(QJsonDocument(config).toJson(QJsonDocument::Compact));
  f.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

QScreen* audit_screen(QSize size) {
  for (QScreen* s : QGuiApplication::screens()) {
    if (s->geometry().size() == size) return s;
  }
  return nullptr;
}

bool show_on_screen(QWidget* window, QSize size, bool maximise) {
  QScreen* screen = audit_screen(size);
  if (!screen) return false;
  const QRect area = screen->availableGeometry();
  window->setScreen(screen);
  if (maximise) {
    window->setGeometry(area);
    window->showMaximized();
    window->setGeometry(area);
  } else {
    QRect g(QPoint(), window->size());
    g.moveCenter(area.center());
    window->move(g.topLeft());
    window->show();
  }
  flush_events();
  return true;
}

bool fully_in_view(const QWidget* w) {
  if (!w->isVisible()) return false;
  const QWidget* window = w->window();
  const QRect in_window(w->mapTo(window, QPoint(0, 0)), w->size());
  if (!window->rect().contains(in_window)) return false;
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
    const QRect shown(p->mapTo(window, QPoint(0, 0)), p->size());
    if (!shown.contains(in_window)) return false;
  }
  return true;
}

QString describe_widget(const QWidget* w) {
  QString d = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) d += QStringLiteral(" '%1'").arg(w->objectName());
  QString text;
  if (auto* l = qobject_cast<const QLabel*>(w))
    text = l->text();
  else if (auto* b = qobject_cast<const QAbstractButton*>(w))
    text = b->text();
  else if (auto* e = qobject_cast<const QLineEdit*>(w))
    text = e->placeholderText();
  else if (auto* c = qobject_cast<const QComboBox*>(w))
    text = c->currentText();
  if (!text.isEmpty()) d += QStringLiteral(" \"%1\"").arg(text.left(40));
  return d;
}

QStringList audit_layout(QWidget* window) {
  QStringList out;
  flush_events();
  const QRect frame = window->frameGeometry();
  const QScreen* screen = window->screen();
  if (screen && !screen->geometry().contains(frame))
    out << describe_widget(window) +
               QStringLiteral(": window (%1,%2 %3x%4) outside its screen (%5,%6 %7x%8)")
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(frame.width())
                   .arg(frame.height())
                   .arg(screen->geometry().x())
                   .arg(screen->geometry().y())
                   .arg(screen->geometry().width())
                   .arg(screen->geometry().height());
  const QRect window_rect = window->rect();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!shown(w, window)) continue;
    // Widgets of another top-level window (a child window) are audited with that window.
    if (w->window() != window) continue;
    const QRect in_window(w->mapTo(window, QPoint(0, 0)), w->size());
    const bool scrolls = inside_scroll_viewport(w, window);
    if (scrolls) check_scroll_reach(w, window, out);
    if (!scrolls) {
      if (!window_rect.contains(in_window))
        out << describe_widget(w) + QStringLiteral(": outside the window (%1,%2 %3x%4 in %5x%6)")
                                        .arg(in_window.x())
                                        .arg(in_window.y())
                                        .arg(in_window.width())
                                        .arg(in_window.height())
                                        .arg(window_rect.width())
                                        .arg(window_rect.height());
      else if (QWidget* p = w->parentWidget(); p && !p->rect().contains(w->geometry()))
        out << describe_widget(w) +
                   QStringLiteral(": cut off by its parent %1").arg(describe_widget(p));
    }
    // It tells the window not to paint beneath it, then paints nothing: whatever was there shows.
    if (w->autoFillBackground() && w->testAttribute(Qt::WA_TranslucentBackground))
      out << describe_widget(w) + QStringLiteral(": claims a background it never paints");
    if (qobject_cast<DimOverlay*>(w->parentWidget())) check_opaque_form(w, out);
    if (auto* view = qobject_cast<QGraphicsView*>(w)) check_scene_texts(view, out);
    if (auto* l = qobject_cast<QLabel*>(w))
      check_label(l, out);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
      check_button(b, out);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // The editor inside an editable drop-down is checked as the drop-down.
      if (!qobject_cast<QComboBox*>(e->parentWidget())) check_line_edit(e, out);
    } else if (auto* c = qobject_cast<QComboBox*>(w))
      check_combo(c, out);
  }
  return out;
}

namespace {

// What of `w` shows, in window pixels: inside its window and every parent around it.
QRect visible_part(const QWidget* w, const QWidget* window) {
  QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
  return r & window->rect();
}

// One line per widget (the outermost one) whose own area in the window's picture is mostly of
// the colours `wrong` picks; pictures and what is marked `allowed_property` are not judged.
QStringList audit_backgrounds(QWidget* window, const std::function<bool(QRgb)>& wrong,
                              const char* allowed_property, const QString& problem) {
  QStringList out;
  flush_events();
  const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect window_rect = window->rect();
  const auto mostly_wrong = [&](const QRect& r) {
    int seen = 0;
    int bad = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2) {
      const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      for (int x = r.left(); x <= r.right(); x += 2) {
        ++seen;
        if (wrong(line[x])) ++bad;
      }
    }
    return seen > 0 && bad * 10 >= seen * 6;
  };
  if (mostly_wrong(window_rect)) out << describe_widget(window) + QStringLiteral(": ") + problem;
  QList<const QWidget*> reported;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!shown(w, window) || w->window() != window) continue;
    bool skip = false;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
      if (p->property(allowed_property).toBool() || reported.contains(p)) skip = true;
    }
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->pixmap().isNull()) skip = true;
    if (skip) continue;
    const QRect r = visible_part(w, window);
    if (r.width() < 24 || r.height() < 16) continue;
    if (!mostly_wrong(r)) {
      // The rows of a list are no widgets of their own: a row whose tag keeps the other mode's
      // fill stands out just the same.
      if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
        const QPoint at = view->viewport()->mapTo(window, QPoint(0, 0));
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
          const QRect cell = view->visualRect(view->model()->index(row, 0, view->rootIndex()));
          const QRect band =
              QRect(at.x(), at.y() + cell.y(), view->viewport()->width(), cell.height()) & r;
          if (band.width() < 24 || band.height() < 8 || !mostly_wrong(band)) continue;
          out << describe_widget(w) + QStringLiteral(": row %1: %2").arg(row).arg(problem);
        }
      }
      continue;
    }
    reported << w;
    out << describe_widget(w) + QStringLiteral(": %1 (%2,%3 %4x%5)")
                                    .arg(problem)
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height());
  }
  return out;
}

double luminance(QRgb c) {
  const auto channel = [](int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One line per label or button whose text hardly stands out from what it is drawn on, read from
// the window's picture: the commonest colour of its area is the ground, the colour farthest from
// it the ink. A text that passes in the light mode can vanish in the dark one (a dark purple on
// dark grey, dark text on black).
QStringList audit_text_contrast(QWidget* window, const char* allowed_property) {
  QStringList out;
  const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!shown(w, window) || w->window() != window || !w->isEnabled()) continue;
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull())
      text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
      text = b->text();
    if (plain(text).trimmed().isEmpty()) continue;
    bool skip = false;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
      if (p->property(allowed_property).toBool()) skip = true;
    }
    if (skip) continue;
    const QRect r = visible_part(w, window);
    // Only a text in full view: a label scrolled half out may show none of its letters.
    if (r.size() != w->size()) continue;
    // Under a dialog's cover the text shows dimmed on purpose.
    const QWidget* on_top = window->childAt(r.center());
    if (!on_top || (on_top != w && !w->isAncestorOf(on_top))) continue;
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      for (int x = r.left(); x <= r.right(); ++x) ++counts[line[x]];
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
      if (it.value() > most) {
        most = it.value();
        ground = it.key();
      }
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      best = std::max(best, contrast(it.key(), ground));
    // Below what large type needs to be read at all.
    if (best < 3.0)
      out << describe_widget(w) +
                 QStringLiteral(": text hard to read in the dark mode (contrast %1 on %2)")
                     .arg(best, 0, 'f', 1)
                     .arg(QColor(ground).name());
  }
  return out;
}

}  // namespace

QStringList audit_dark_backgrounds(QWidget* window) {
  if (!is_dark_mode()) return {};
  // Light: every channel this bright, as white, near-white and the light greys are.
  return audit_backgrounds(
             window, [](QRgb c) { return qRed(c) >= 215 && qGreen(c) >= 215 && qBlue(c) >= 215; },
             "pos_light_in_dark", QStringLiteral("light background in the dark mode")) +
         audit_text_contrast(window, "pos_light_in_dark");
}

QStringList audit_dark_leftovers(QWidget* window) {
  if (is_dark_mode()) return {};
  // The dark mode's fills are near-black neutral greys; the light mode's dark parts (the
  // sidebar, the sync bar) are tinted.
  return audit_backgrounds(
      window,
      [](QRgb c) {
        const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
        const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
        return hi <= 60 && hi - lo <= 12;
      },
      "pos_dark_in_light", QStringLiteral("dark background in the light mode"));
}

bool wait_layout_settled(QWidget* window, int timeout_ms, int quiet_ms) {
  QElapsedTimer total;
  QElapsedTimer quiet;
  total.start();
  quiet.start();
  while (total.elapsed() < timeout_ms) {
    if (!audit_layout(window).isEmpty()) {
      quiet.restart();
    } else if (quiet.elapsed() >= quiet_ms) {
      return true;
    }
    QThread::msleep(5);
  }
  return false;
}

void expect_layout_clean(QWidget* window, const std::string& what) {
  const QStringList problems = audit_layout(window) + audit_dark_backgrounds(window);
  const QSize screen = window->screen() ? window->screen()->size() : QSize();
  EXPECT_TRUE(problems.isEmpty()) << what << (what.empty() ? "" : " ")
                                  << translator().current_language().toStdString() << " "
                                  << screen.width() << "x" << screen.height() << "\n"
                                  << problems.join('\n').toStdString();
}

namespace {

// The horizontal middle of the dark pixels of `image` inside `r`; -1 when there are none.
int ink_centre(const QImage& image, const QRect& r) {
  int min_x = image.width();
  int max_x = -1;
  const QRect in = r & image.rect();
  for (int y = in.top(); y <= in.bottom(); ++y) {
    for (int x = in.left(); x <= in.right(); ++x) {
      if (image.pixelColor(x, y).lightness() < 90) {
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
      }
    }
  }
  return max_x < 0 ? -1 : (min_x + max_x) / 2;
}

}  // namespace

QStringList drop_down_side_faults(QComboBox* combo, bool right) {
  QStringList out;
  const auto judge = [&](const QString& what, int centre, int width) {
    if (centre < 0) {
      out << what + QStringLiteral(": no text drawn");
    } else if ((centre > width / 2) != right) {
      out << what + QStringLiteral(": text at x %1 of %2").arg(centre).arg(width);
    }
  };
  flush_events();
  // The frame and the arrow's square keep clear of the box's edges.
  const QImage box = combo->grab().toImage();
  judge(QStringLiteral("closed box \"%1\"").arg(combo->currentText()),
        ink_centre(box, combo->rect().adjusted(6, 6, -6, -6)), combo->width());
  combo->showPopup();
  flush_events();
  QAbstractItemView* list = combo->view();
  const QImage shown = list->viewport()->grab().toImage();
  for (int row = 0; row < combo->count(); ++row) {
    if (row == list->currentIndex().row()) continue;  // light text on the highlight
    const QRect r = list->visualRect(combo->model()->index(row, 0)).adjusted(2, 2, -2, -2);
    if (!r.intersects(shown.rect())) continue;  // scrolled out of view
    judge(QStringLiteral("row %1 \"%2\"").arg(row).arg(combo->itemText(row)), ink_centre(shown, r),
          shown.width());
  }
  combo->hidePopup();
  flush_events();
  return out;
}

void place_beside_sidebar(QWidget* window, QWidget* page, int sidebar_width) {
  auto* row = new QHBoxLayout(window);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* sidebar = new QWidget(window);
  sidebar->setFixedWidth(sidebar_width);
  row->addWidget(sidebar);
  row->addWidget(page, 1);
}

}  // namespace pos::test
