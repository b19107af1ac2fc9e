#include "support/layout_audit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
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
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "core/translator.h"
#include "support/widget_test_util.h"
#include "ui/colors.h"
#include "ui/custom_tree_table.h"
#include "ui/elided_label.h"
#include "ui/modal_window.h"
#include "ui/search_list.h"
#include "ui/themed_style.h"
#include "ui/tree_table_parts.h"

namespace pos::test {

namespace {

// Text drawn inside a widget may come one or two pixels short of the measured advance.
constexpr int kSlack = 2;

bool elides(const QWidget* w) { return w->property("pos_elides").toBool(); }

bool is_viewport(const QWidget* w) {
  auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
  return area && area->viewport() == w;
}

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

// False for a text of spaces and marks that set the reading direction only: nothing is drawn,
// so nothing can stand out (an empty note that holds a right-to-left mark).
bool draws_ink(const QString& text) {
  for (const QChar c : text) {
    if (!c.isSpace() && c.category() != QChar::Other_Format) return true;
  }
  return false;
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

void check_elided(const QWidget* w, const QString& shown, QStringList& out);

void check_label(const QLabel* label, QStringList& out) {
  if (label->text().isEmpty() || !label->pixmap().isNull()) return;
  if (elides(label)) check_elided(label, label->text(), out);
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
  if (elides(b)) check_elided(b, b->text(), out);
  const QFontMetrics fm(b->font());
  int need = widest_line(fm, text);
  if (!b->icon().isNull()) need += b->iconSize().width() + 4;
  if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    need += b->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, b) +
            b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, b);
  }
  // A push button draws its text inside its padding and border (a chip's style sheet).
  int room = b->width();
  if (auto* push = qobject_cast<const QPushButton*>(b)) {
    QStyleOptionButton opt;
    opt.initFrom(push);
    opt.text = push->text();
    opt.icon = push->icon();
    opt.iconSize = push->iconSize();
    if (push->isFlat()) opt.features |= QStyleOptionButton::Flat;
    room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push).width();
  }
  if (!elides(b) && need > room + kSlack)
    out << describe_widget(b) + QStringLiteral(": text %1 px wide in %2 px").arg(need).arg(room);
  if (text_lines_height(fm, text) > b->height() + kSlack)
    out << describe_widget(b) + QStringLiteral(": text cut at top or bottom (%1 px in %2 px)")
                                    .arg(text_lines_height(fm, text))
                                    .arg(b->height());
}

}  // namespace

// Where an entry draws its text: inside its frame, its style sheet's padding and its margins.
int entry_text_room(const QLineEdit* e) {
  QStyleOptionFrame opt;
  opt.initFrom(e);
  opt.rect = e->rect();
  opt.lineWidth =
      e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
  const QMargins m = e->textMargins();
  // The entry keeps two pixels clear at each side of its text.
  return r.width() - m.left() - m.right() - 4;
}

namespace {

void check_line_edit(const QLineEdit* e, QStringList& out) {
  const QFontMetrics fm(e->font());
  if (fm.height() > e->height() + kSlack)
    out << describe_widget(e) + QStringLiteral(": text cut at top or bottom (%1 px in %2 px)")
                                    .arg(fm.height())
                                    .arg(e->height());
  if (elides(e)) return;
  const int room = entry_text_room(e);
  const QString ph = e->placeholderText();
  if (!ph.isEmpty() && e->text().isEmpty() && fm.horizontalAdvance(ph) > room + kSlack)
    out << describe_widget(e) + QStringLiteral(": placeholder %1 px wide in %2 px")
                                    .arg(fm.horizontalAdvance(ph))
                                    .arg(room);
  // What the page put in the entry shows whole as it opens; only what is typed may scroll.
  if (!e->text().isEmpty() && !e->hasFocus() && e->echoMode() == QLineEdit::Normal &&
      fm.horizontalAdvance(e->text()) > room + kSlack)
    out << describe_widget(e) + QStringLiteral(": text \"%1\" %2 px wide in %3 px")
                                    .arg(e->text().left(40))
                                    .arg(fm.horizontalAdvance(e->text()))
                                    .arg(room);
}

// A text cut on purpose still shows what matters: never an interface text of its own language
// (a caption has its room), never a figure cut short ("…2,35" reads as another amount). The
// whole text is its tool tip.
void check_elided(const QWidget* w, const QString& shown, QStringList& out) {
  const QChar dots(0x2026);
  const QString full = w->toolTip();
  if (!shown.contains(dots) || full.isEmpty() || full.contains(dots)) return;
  // A table's heading gives way to its column, the whole of it in the tool tip.
  const bool heading = qobject_cast<const TreeTableHeader*>(w->parentWidget());
  if (!heading && get_key(full))
    out << describe_widget(w) + QStringLiteral(": interface text elided (\"%1\")").arg(full);
  const auto digit = [](QChar c) { return c.isDigit(); };
  for (qsizetype at = shown.indexOf(dots); at >= 0; at = shown.indexOf(dots, at + 1)) {
    if ((at > 0 && digit(shown[at - 1])) || (at + 1 < shown.size() && digit(shown[at + 1]))) {
      out << describe_widget(w) +
                 QStringLiteral(": figure cut by the ellipsis (\"%1\" of \"%2\")").arg(shown, full);
      break;
    }
  }
}

// The text as read, without the marks that only steer its direction (they draw nothing).
QString without_direction_marks(QString text) {
  text.removeIf([](QChar c) {
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
  });
  return text;
}

// A suggestion list shows each suggestion whole: a name cut to a letter or an amount cut to its
// last figures cannot be chosen by. A list kept to its field's width may cut a long name at its
// end, where the row still shows the name's first words and its figures whole.
void check_search_list(const SearchList* list, QStringList& out) {
  const QStringList full = list->row_texts();
  const QList<QPushButton*> rows = list->row_buttons();
  for (int i = 0; i < rows.size() && i < full.size(); ++i) {
    const QString shown = without_direction_marks(rows[i]->text());
    const QString whole = without_direction_marks(full[i]);
    const QString end = without_direction_marks(list->kept_ends().value(i));
    // The ellipsis, or three dots in a font without it.
    const bool one_mark = shown.contains(QChar(0x2026));
    const qsizetype cut =
        one_mark ? shown.indexOf(QChar(0x2026)) : shown.indexOf(QLatin1String("..."));
    constexpr qsizetype kNameStart = 16;
    // An Arabic letter cut from the rest keeps its joined form by a joiner before the ellipsis.
    QString kept = shown.left(cut);
    if (kept.endsWith(QChar(0x200D))) kept.chop(1);
    if (list->keeps_to_field() && kept.size() >= std::min(kNameStart, whole.size() - end.size()) &&
        whole.startsWith(kept) && shown.mid(cut + (one_mark ? 1 : 3)) == end)
      continue;
    if (shown != whole)
      out << describe_widget(list) + QStringLiteral(": suggestion %1 elided to \"%2\" (of \"%3\")")
                                         .arg(i)
                                         .arg(rows[i]->text(), full[i]);
  }
}

// The rows of a list or table in view: a cell whose text is taller than its row runs over the
// next one or is cut at top and bottom.
void check_item_rows(const QAbstractItemView* view, QStringList& out) {
  const QAbstractItemModel* model = view->model();
  if (!model) return;
  const QModelIndex root = view->rootIndex();
  const int rows = model->rowCount(root);
  const int columns = model->columnCount(root);
  const QModelIndex top = view->indexAt(QPoint(1, 1));
  const int height = view->viewport()->height();
  for (int row = top.isValid() ? top.row() : 0, seen = 0; row < rows && seen < 200; ++row) {
    bool in_view = false;
    for (int col = 0; col < columns; ++col) {
      const QModelIndex index = model->index(row, col, root);
      const QRect cell = view->visualRect(index);
      if (cell.isEmpty() || cell.bottom() < 0 || cell.top() >= height) continue;
      in_view = true;
      const QString text = index.data(Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      // A table's own cells are drawn in the font its delegate picks for them.
      const auto* table_cells = qobject_cast<const TreeTableDelegate*>(view->itemDelegate());
      const QVariant font = index.data(Qt::FontRole);
      const QFontMetrics fm(table_cells      ? table_cells->drawn_font(index, cell)
                            : font.isValid() ? font.value<QFont>()
                                             : view->font());
      const int need = text_lines_height(fm, text);
      if (need > cell.height() + kSlack)
        out << describe_widget(view) +
                   QStringLiteral(": row %1 column %2: text \"%3\" %4 px high in a %5 px row")
                       .arg(row)
                       .arg(col)
                       .arg(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(40))
                       .arg(need)
                       .arg(cell.height());
    }
    if (!in_view && seen > 0) break;
    if (in_view) ++seen;
  }
}

void check_combo(const QComboBox* c, QStringList& out) {
  // Its list opens as a window of its own: a "transparent" style sheet from around the
  // drop-down leaves it a black box, its dark text unreadable in the light mode. No ground of
  // this program's is pure black.
  QAbstractItemView* list = c->view();
  list->ensurePolished();
  const QColor ground = list->palette().base().color();
  const QColor ink = list->palette().text().color();
  if (ground.alpha() < 255 || ground.rgb() == qRgb(0, 0, 0) || contrast_ratio(ground, ink) < 4.5)
    out << describe_widget(c) +
               QStringLiteral(": its open list is drawn %1 on %2").arg(ink.name(), ground.name());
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

// An entry, drop-down or button squeezed below the height it asks for: its frame loses its lower
// edge, its text sits on the border, though the text itself may still fit. The editor inside a
// drop-down or a spin box is measured as its owner.
void check_squeezed_control(const QWidget* w, QStringList& out) {
  const bool control = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                       qobject_cast<const QAbstractButton*>(w);
  if (!control || qobject_cast<const QComboBox*>(w->parentWidget()) ||
      qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
    return;
  const int need = w->sizeHint().height();
  if (w->height() < need)
    out << describe_widget(w) + QStringLiteral(": %1 px high, shorter than the %2 px it needs")
                                    .arg(w->height())
                                    .arg(need);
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
             QStringLiteral(
                 ": at (%1,%2 %3x%4) past the side of its scroll area (%5x%6) that "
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

// What of `w` shows, in window pixels: inside its window and every parent around it.
QRect visible_part(const QWidget* w, const QWidget* window) {
  QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
  return r & window->rect();
}

// Where a label draws its text, in window pixels.
QRect label_text_rect(const QLabel* label, const QWidget* window) {
  const QRect cr = label->contentsRect();
  QSize size;
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
  if (rich || label->wordWrap()) {
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    if (rich)
      doc.setHtml(label->text());
    else
      doc.setPlainText(label->text());
    doc.setTextWidth(cr.width());
    size = QSize(std::ceil(doc.idealWidth()), std::ceil(doc.size().height()));
  } else {
    size = text_size(QFontMetrics(label->font()), plain(label->text()));
  }
  size = size.boundedTo(cr.size());
  const QRect at = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, cr);
  return QRect(label->mapTo(window, at.topLeft()), at.size()) & visible_part(label, window);
}

bool is_control(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w))
    return !l->text().isEmpty() || !l->pixmap().isNull();
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w);
}

// What a widget is laid on: the card on a window's cover, or the window itself. A card covers
// the page beneath on purpose, and so does a suggestion list drawn over the page.
const QWidget* layer_of(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
    if (qobject_cast<const SearchList*>(p)) return p;
    if (qobject_cast<const DimOverlay*>(p->parentWidget())) return p;
  }
  return window;
}

// A label's text with another control over it or under it: a title under a dialog's close mark.
void check_overlaps(const QList<QWidget*>& widgets, const QWidget* window, QStringList& out) {
  struct Control {
    const QWidget* w;
    QRect at;
    const QWidget* layer;
  };
  QList<Control> controls;
  for (const QWidget* w : widgets) {
    if (is_control(w)) controls.append({w, visible_part(w, window), layer_of(w, window)});
  }
  for (const QWidget* w : widgets) {
    auto* label = qobject_cast<const QLabel*>(w);
    if (!label || label->text().isEmpty() || !label->pixmap().isNull()) continue;
    // The editor of an editable drop-down and the like draw inside their owner.
    if (qobject_cast<const QComboBox*>(label->parentWidget())) continue;
    const QRect text = label_text_rect(label, window);
    if (text.isEmpty()) continue;
    const QWidget* layer = layer_of(label, window);
    for (const auto& [other, at, other_layer] : controls) {
      if (other_layer != layer) continue;
      if (other == label || other->isAncestorOf(label) || label->isAncestorOf(other)) continue;
      const QRect both = text & at;
      if (both.width() < 3 || both.height() < 3) continue;
      out << describe_widget(label) + QStringLiteral(": text overlapped by %1 (%2x%3 px)")
                                          .arg(describe_widget(other))
                                          .arg(both.width())
                                          .arg(both.height());
    }
  }
}

bool layout_holds(const QLayout* layout, const QWidget* w) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == w) return true;
    if (item->layout() && layout_holds(item->layout(), w)) return true;
  }
  return false;
}

// A widget put on a page beside its parent's layout rather than in it (a card placed by hand):
// it stands where it was put, over whatever the layout lays out there. A dialog's cover and a
// suggestion list lie over the page on purpose, and a drawing that lets the clicks through (a
// dialog's rounded edge) is no card.
bool floats(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  if (!parent || w->isWindow() || !parent->layout() || qobject_cast<const QMainWindow*>(parent) ||
      w->testAttribute(Qt::WA_TransparentForMouseEvents))
    return false;
  if (qobject_cast<const DimOverlay*>(w) || qobject_cast<const SearchList*>(w)) return false;
  return !layout_holds(parent->layout(), w);
}

// Where a text, figure or control shows what a cashier reads or uses, in window pixels.
QRect content_rect(const QWidget* w, const QWidget* window) {
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    if (!label->pixmap().isNull()) return visible_part(w, window);
    return label->text().isEmpty() ? QRect() : label_text_rect(label, window);
  }
  if (auto* view = qobject_cast<const QAbstractItemView*>(w)) return visible_part(view, window);
  if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
      qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
      qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
      qobject_cast<const QTabBar*>(w))
    return visible_part(w, window);
  return QRect();
}

// A text, figure or control with a floating widget over it (or under it, which hides the
// floating one's own): the reminder card laid over a purchase's total.
void check_covered(const QList<QWidget*>& widgets, const QWidget* window, QStringList& out) {
  QList<const QWidget*> floating;
  for (const QWidget* w : widgets)
    if (floats(w)) floating << w;
  if (floating.isEmpty()) return;
  for (const QWidget* w : widgets) {
    const QRect shows = content_rect(w, window);
    if (shows.isEmpty()) continue;
    const QWidget* layer = layer_of(w, window);
    for (const QWidget* f : floating) {
      if (f == w || f->isAncestorOf(w) || w->isAncestorOf(f) || layer_of(f, window) != layer)
        continue;
      const QRect both = shows & visible_part(f, window);
      if (both.width() < 3 || both.height() < 3) continue;
      out << describe_widget(w) + QStringLiteral(": covered by the floating %1 (%2x%3 px)")
                                      .arg(describe_widget(f))
                                      .arg(both.width())
                                      .arg(both.height());
    }
  }
}

// The card a widget is drawn on (a dialog's, over the page it dims), or the window.
const QWidget* card_of(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w; p && p != window; p = p->parentWidget())
    if (qobject_cast<const ModalWindow*>(p) || qobject_cast<const DimOverlay*>(p->parentWidget()))
      return p;
  return window;
}

// An entry or drop-down a suggestion list lies over: a click aimed at it picks the row drawn
// there (the till's product entry under the customer suggestions, a purchase's quantity under
// the product suggestions).
void check_under_suggestions(const QList<QWidget*>& widgets, const QWidget* window,
                             QStringList& out) {
  for (const QWidget* w : widgets) {
    const auto* list = qobject_cast<const SearchList*>(w);
    if (!list) continue;
    const QRect over = visible_part(list, window);
    // The page under a dialog takes no click anyway.
    const QWidget* card = card_of(list, window);
    for (const QWidget* c : widgets) {
      if (card_of(c, window) != card) continue;
      const bool entry = qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c) ||
                         qobject_cast<const QAbstractSpinBox*>(c);
      if (!entry || c == list->field() || qobject_cast<const QComboBox*>(c->parentWidget()) ||
          qobject_cast<const QAbstractSpinBox*>(c->parentWidget()))
        continue;
      const QRect both = visible_part(c, window) & over;
      if (both.width() < 3 || both.height() < 3) continue;
      out << describe_widget(c) + QStringLiteral(": under the suggestion list %1 (%2x%3 px)")
                                      .arg(describe_widget(list))
                                      .arg(both.width())
                                      .arg(both.height());
    }
  }
}

// An amount, a quantity, a date or a time, with a currency around it at most: what a cashier
// must read whole.
bool is_figure(const QString& text) {
  QString t;
  for (const QChar c : text)
    if (c.category() != QChar::Other_Format) t += c;
  for (const char* word : {"DZD", "DA"}) t.remove(QString::fromLatin1(word));
  t.remove(QString::fromUtf8("دج"));
  int digits = 0;
  for (const QChar c : t) {
    if (c.isDigit())
      ++digits;
    else if (!c.isSpace() && !QStringLiteral(",.:-/%+").contains(c) && c != QChar(0x2212))
      return false;
  }
  return digits > 0;
}

// The cells of a table that hold a figure and are drawn cut short.
void check_table_figures(CustomTreeTable* table, QStringList& out) {
  const QStringList shown = table->displaycolumns();
  const auto* delegate = static_cast<const TreeTableDelegate*>(table->body()->itemDelegate());
  for (const QString& id : table->get_children()) {
    const TableRow* row = table->model()->find(id);
    if (!row) continue;
    for (int c = 0; c < shown.size(); ++c) {
      const QModelIndex index = table->model()->index(row->pos, c);
      const QRect cell = table->body()->visualRect(index);
      if (cell.isEmpty() || !delegate->is_cut(index, cell)) continue;
      const QString text = table->model()->cell_text(*row, c);
      if (!is_figure(text)) continue;
      out << describe_widget(table) +
                 QStringLiteral(": column %1: figure \"%2\" cut").arg(shown[c], text);
    }
  }
}

// The buttons a table draws in its cells (a customer's Edit and Details): each shows its text
// whole, never "étai" for "Détails". One line per column.
void check_cell_buttons(CustomTreeTable* table, QStringList& out) {
  const QStringList shown = table->displaycolumns();
  const auto* delegate = static_cast<const TreeTableDelegate*>(table->body()->itemDelegate());
  const QRect view = table->body()->viewport()->rect();
  QSet<int> reported;
  for (const QString& id : table->get_children()) {
    const TableRow* row = table->model()->find(id);
    if (!row) continue;
    for (int c = 0; c < shown.size(); ++c) {
      if (reported.contains(c)) continue;
      const QModelIndex index = table->model()->index(row->pos, c);
      const QRect cell = table->body()->visualRect(index);
      if (cell.isEmpty() || !cell.intersects(view)) continue;
      for (const auto& b : delegate->cell_buttons(index, cell)) {
        const int need = QFontMetrics(b.font).horizontalAdvance(plain(b.text));
        if (need <= b.rect.width() - kSlack) continue;
        out << describe_widget(table) +
                   QStringLiteral(": column %1: button \"%2\" %3 px wide in %4 px")
                       .arg(shown[c], b.text)
                       .arg(need)
                       .arg(b.rect.width());
        reported << c;
        break;
      }
    }
  }
}

// A scrolling box squeezed to a line or two: what it lists cannot be read without scrolling
// line by line (a consumption preview under a card that took the page's height).
void check_squeezed_scroll(const QAbstractScrollArea* area, QStringList& out) {
  if (!area->verticalScrollBar()->isVisible()) return;
  // An entry of several lines grows its own scroll bar on purpose as text is typed.
  if (qobject_cast<const QTextEdit*>(area) || qobject_cast<const QPlainTextEdit*>(area)) return;
  const QWidget* shown_part = area->viewport();
  int line = QFontMetrics(area->font()).lineSpacing();
  if (auto* view = qobject_cast<const QAbstractItemView*>(area); view && view->model()) {
    const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
    if (first.isValid()) line = std::max(line, view->visualRect(first).height());
  } else if (auto* scroll = qobject_cast<const QScrollArea*>(area); scroll && scroll->widget()) {
    // The rows it holds, in their own font.
    for (const QWidget* w : scroll->widget()->findChildren<QWidget*>()) {
      if (w->isVisibleTo(scroll->widget()))
        line = std::max(line, QFontMetrics(w->font()).lineSpacing());
    }
  }
  if (shown_part->height() >= 3 * line) return;
  out << describe_widget(area) + QStringLiteral(": scrolls in %1 px, under three lines of %2 px")
                                     .arg(shown_part->height())
                                     .arg(line);
}

// Inside a dialog: the form laid on a window's cover, or a dialog window of its own.
bool in_dialog(const QWidget* w, const QWidget* window) {
  if (qobject_cast<const QDialog*>(window) || qobject_cast<const ModalWindow*>(window)) return true;
  for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
    if (qobject_cast<const ModalWindow*>(p) || qobject_cast<const DimOverlay*>(p->parentWidget()))
      return true;
  }
  return false;
}

// The reading direction of a row: a label of words (a title, a name) stands at the start side
// of the buttons beside it in its row, as the language reads (a list's name at the right of
// its buttons in English read backwards).
void check_row_direction(const QWidget* window, const QList<QWidget*>& widgets, QStringList& out) {
  const bool ltr = is_ltr();
  QSet<const QLayout*> seen;
  for (const QWidget* w : widgets) {
    const QWidget* parent = w->parentWidget();
    // A dialog's own rows: what a page lays out is audited by its own tests' sides.
    if (!in_dialog(w, window)) continue;
    if (!parent || !parent->layout()) continue;
    QList<const QLayout*> rows;
    std::function<void(const QLayout*)> collect = [&](const QLayout* l) {
      if (auto* box = qobject_cast<const QBoxLayout*>(l);
          box && (box->direction() == QBoxLayout::LeftToRight ||
                  box->direction() == QBoxLayout::RightToLeft))
        rows << l;
      for (int i = 0; i < l->count(); ++i)
        if (l->itemAt(i)->layout()) collect(l->itemAt(i)->layout());
    };
    if (seen.contains(parent->layout())) continue;
    seen << parent->layout();
    collect(parent->layout());
    for (const QLayout* row : rows) {
      QList<const QLabel*> words;
      QList<const QPushButton*> buttons;
      for (int i = 0; i < row->count(); ++i) {
        QWidget* item = row->itemAt(i)->widget();
        if (!item || !item->isVisibleTo(window)) continue;
        if (auto* label = qobject_cast<const QLabel*>(item)) {
          const QString text = label->pixmap().isNull() ? label->text() : QString();
          if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }) &&
              !is_figure(text))
            words << label;
        } else if (auto* b = qobject_cast<const QPushButton*>(item)) {
          buttons << b;
        }
      }
      for (const QLabel* label : words) {
        const QRect l(label->mapTo(window, QPoint()), label->size());
        for (const QPushButton* b : buttons) {
          const QRect r(b->mapTo(window, QPoint()), b->size());
          if (ltr ? l.left() < r.left() : l.right() > r.right()) continue;
          out << describe_widget(label) +
                     QStringLiteral(": stands at the %1 of %2, against the reading direction")
                         .arg(ltr ? QStringLiteral("right") : QStringLiteral("left"),
                              describe_widget(b));
          break;
        }
      }
    }
  }
}

}  // namespace

std::string AuditCase::name() const {
  return QStringLiteral("%1 %2 %3x%4")
      .arg(language, dark ? QStringLiteral("dark") : QStringLiteral("light"))
      .arg(size.width())
      .arg(size.height())
      .toStdString();
}

QStringList audit_languages() {
  QStringList out;
  for (const char* lang : kAuditLanguages) out << QString::fromLatin1(lang);
  return out;
}

std::vector<AuditCase> audit_cases() {
  std::vector<AuditCase> out;
  for (const QString& lang : audit_languages()) {
    for (const bool dark : {false, true}) {
      for (const QSize& size : kAuditSizes) out.push_back({lang, dark, size});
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

ControlPlaces control_places(const QWidget* area, const QWidget* above) {
  flush_events();
  const auto on_screen = [](const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
  };
  const int top = above ? on_screen(above).top() : std::numeric_limits<int>::max();
  ControlPlaces out;
  for (const QWidget* w : area->findChildren<QWidget*>()) {
    const bool control = qobject_cast<const QAbstractButton*>(w) ||
                         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w);
    // The editor inside a drop-down moves with it.
    if (!control || !w->isVisible() || qobject_cast<const QComboBox*>(w->parentWidget())) continue;
    const QRect at = on_screen(w);
    if (at.top() < top) out.places.push_back({w, describe_widget(w), at});
  }
  return out;
}

QStringList moved_controls(const ControlPlaces& before) {
  flush_events();
  const auto text = [](const QRect& r) {
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  };
  QStringList out;
  for (const ControlPlaces::Place& p : before.places) {
    if (!p.widget || !p.widget->isVisible()) {
      out << p.what + QStringLiteral(": no longer shows (it stood at %1)").arg(text(p.at));
      continue;
    }
    const QRect now(p.widget->mapToGlobal(QPoint(0, 0)), p.widget->size());
    if (now != p.at)
      out << p.what + QStringLiteral(": moved from %1 to %2").arg(text(p.at), text(now));
  }
  return out;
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
  QList<QWidget*> audited;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!shown(w, window)) continue;
    // Widgets of another top-level window (a child window) are audited with that window.
    if (w->window() != window) continue;
    audited << w;
    const QRect in_window(w->mapTo(window, QPoint(0, 0)), w->size());
    const bool scrolls = inside_scroll_viewport(w, window);
    if (scrolls) {
      check_scroll_reach(w, window, out);
      // Inside what scrolls, a box cuts what it holds just the same: only the view scrolls.
      if (QWidget* p = w->parentWidget();
          p && !is_viewport(p) && !p->rect().contains(w->geometry()))
        out << describe_widget(w) +
                   QStringLiteral(": cut off by its parent %1").arg(describe_widget(p));
    }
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
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) check_item_rows(view, out);
    if (auto* list = qobject_cast<SearchList*>(w)) check_search_list(list, out);
    check_squeezed_control(w, out);
    if (auto* l = qobject_cast<QLabel*>(w))
      check_label(l, out);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
      check_button(b, out);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // The editor inside an editable drop-down is checked as the drop-down.
      if (!qobject_cast<QComboBox*>(e->parentWidget())) check_line_edit(e, out);
    } else if (auto* c = qobject_cast<QComboBox*>(w))
      check_combo(c, out);
    if (auto* table = qobject_cast<CustomTreeTable*>(w)) {
      table->model()->flush();
      check_table_figures(table, out);
      check_cell_buttons(table, out);
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) check_squeezed_scroll(area, out);
  }
  check_row_direction(window, audited, out);
  check_overlaps(audited, window, out);
  check_covered(audited, window, out);
  check_under_suggestions(audited, window, out);
  return out;
}

namespace {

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

double contrast(QRgb a, QRgb b) { return contrast_ratio(QColor(a), QColor(b)); }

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
    if (!draws_ink(plain(text))) continue;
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
    QRgb ground = 0;
    const double best = ink_contrast(picture.copy(r), &ground);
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

double contrast_ratio(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double x) {
      return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double ink_contrast(const QImage& picture, QRgb* ground_out) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) ++counts[line[x]];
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
  if (ground_out) *ground_out = ground;
  return best;
}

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

void expect_clear_of_list(SearchList* list, QWidget* next, QWidget* window) {
  SCOPED_TRACE(describe_widget(next).toStdString());
  ASSERT_TRUE(list->is_open());
  const auto at = [window](const QWidget* w) {
    return QRect(w->mapTo(window, QPoint()), w->size());
  };
  EXPECT_FALSE(at(list).intersects(at(next)))
      << "the list at " << at(list).x() << "," << at(list).y() << " " << at(list).width() << "x"
      << at(list).height() << " lies over it";
  const QPoint aim = next->mapTo(window, next->rect().center());
  QWidget* under_hand = window->childAt(aim);
  ASSERT_NE(under_hand, nullptr);
  ASSERT_TRUE(under_hand == next || next->isAncestorOf(under_hand))
      << "a click reaches " << describe_widget(under_hand).toStdString();
  if (!qobject_cast<QLineEdit*>(next)) return;
  int chosen = 0;
  const QMetaObject::Connection counting =
      QObject::connect(list, &SearchList::chosen, [&chosen] { ++chosen; });
  QTest::mouseClick(under_hand, Qt::LeftButton, {}, under_hand->mapFrom(window, aim));
  flush_events();
  QObject::disconnect(counting);
  EXPECT_EQ(QApplication::focusWidget(), next);
  EXPECT_EQ(chosen, 0);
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

QStringList tab_side_faults(QTabWidget* tabs, bool right) {
  QStringList out;
  flush_events();
  const QTabBar* bar = tabs->tabBar();
  const auto box = [&](int i) {
    return QRect(bar->mapTo(tabs, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
  };
  for (int i = 1; i < tabs->count(); ++i) {
    const QRect before = box(i - 1), after = box(i);
    if (right ? after.right() >= before.left() : after.left() <= before.right())
      out << QStringLiteral("tab %1 \"%2\" not after tab %3")
                 .arg(i)
                 .arg(tabs->tabText(i))
                 .arg(i - 1);
  }
  if (tabs->count() > 0) {
    const QRect first = box(0);
    // The pane's frame may keep the bar a few pixels from the edge.
    const int gap = right ? tabs->width() - 1 - first.right() : first.left();
    if (gap > 10)
      out << QStringLiteral("first tab %1 px from the %2 edge")
                 .arg(gap)
                 .arg(right ? QStringLiteral("right") : QStringLiteral("left"));
  }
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

QStringList cut_cells(CustomTreeTable* table, const QStringList& may_cut) {
  QStringList out;
  table->model()->flush();
  const auto* delegate = static_cast<const TreeTableDelegate*>(table->body()->itemDelegate());
  const QStringList shown = table->displaycolumns();
  for (const QString& id : table->get_children()) {
    const TableRow* row = table->model()->find(id);
    if (!row) continue;
    for (int c = 0; c < shown.size(); ++c) {
      if (may_cut.contains(shown[c])) continue;
      const QModelIndex index = table->model()->index(row->pos, c);
      if (!delegate->is_cut(index, table->body()->visualRect(index))) continue;
      // A table that draws its cells from records of its own keeps no text in the model.
      const QString text = table->model()->cell_text(*row, c);
      out << shown[c] + QStringLiteral(": ") +
                 (text.isEmpty() ? QStringLiteral("row ") + id : text);
    }
  }
  return out;
}

QStringList cut_headings(CustomTreeTable* table) {
  QStringList out;
  flush_events();
  const QStringList shown = table->displaycolumns();
  const QList<QLabel*> labels = table->header_labels();
  for (qsizetype c = 0; c < labels.size() && c < shown.size(); ++c) {
    const auto* label = qobject_cast<const ElidedLabel*>(labels[c]);
    const QString full = label ? label->full_text() : labels[c]->text();
    // A heading may be broken onto its lines; cut is a word given up or broken inside.
    if (QString(labels[c]->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')) !=
        full.simplified())
      out << shown[c] + QStringLiteral(": ") + full;
  }
  return out;
}

}  // namespace pos::test
