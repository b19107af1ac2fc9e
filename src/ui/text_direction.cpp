#include "ui/text_direction.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionMenuItem>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextEdit>

#include "core/translator.h"

namespace pos {
namespace {

bool carries_text(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QMessageBox*>(w);
}

Qt::Alignment physical(Qt::Alignment a, bool rtl) {
  if (a & Qt::AlignAbsolute) return a;
  const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
  if (h & (Qt::AlignHCenter | Qt::AlignJustify)) return a;
  const Qt::Alignment side = (h & Qt::AlignRight) ? Qt::AlignRight
                             : rtl                ? Qt::AlignRight
                                                  : Qt::AlignLeft;
  return (a & ~Qt::AlignHorizontal_Mask) | side | Qt::AlignAbsolute;
}

void make_alignment_physical(QWidget* w) {
  const bool rtl = w->layoutDirection() == Qt::RightToLeft;
  if (auto* label = qobject_cast<QLabel*>(w)) {
    const Qt::Alignment a = physical(label->alignment(), rtl);
    if (a != label->alignment()) label->setAlignment(a);
  } else if (auto* entry = qobject_cast<QLineEdit*>(w)) {
    const Qt::Alignment a = physical(entry->alignment(), rtl);
    if (a != entry->alignment()) entry->setAlignment(a);
  }
}

QLayoutItem* item_of(QLayout* layout, const QWidget* w) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == w) return item;
    if (QLayout* inner = item->layout()) {
      if (QLayoutItem* found = item_of(inner, w)) return found;
    }
  }
  return nullptr;
}

// A layout places an item by the alignment it was given, read in the widget's own direction:
// the side the page chose for the widget must not move when the widget turns right to left.
void keep_place_in_layout(QWidget* w) {
  QWidget* parent = w->parentWidget();
  if (!parent || !parent->layout()) return;
  QLayoutItem* item = item_of(parent->layout(), w);
  if (!item) return;
  const Qt::Alignment a = item->alignment();
  if ((a & Qt::AlignAbsolute) || !(a & (Qt::AlignLeft | Qt::AlignRight))) return;
  item->setAlignment(a | Qt::AlignAbsolute);
  parent->layout()->invalidate();
}

void set_document_direction(QTextDocument* doc, Qt::LayoutDirection dir) {
  QTextOption option = doc->defaultTextOption();
  if (option.textDirection() == dir) return;
  option.setTextDirection(dir);
  doc->setDefaultTextOption(option);
}

// A direction set by page code on the widget or around it is the page's choice.
bool direction_chosen_by_page(const QWidget* w) {
  for (const QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
    if (p->testAttribute(Qt::WA_SetLayoutDirection)) return true;
  }
  return false;
}

// The rows of a drop-down's open list, drawn as the style draws them but in the list's own
// direction: Qt's own rows take the application's direction, which stays left to right, so an
// Arabic list would read from the left with its check mark there.
class ComboListDelegate : public QStyledItemDelegate {
 public:
  explicit ComboListDelegate(QComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QStyleOptionMenuItem row = menu_row(option, index);
    painter->save();
    // The style aligns the row's text by the painter's direction, which is the application's
    // when the list is painted into a picture.
    painter->setLayoutDirection(row.direction);
    painter->fillRect(option.rect, row.palette.window());
    combo_->style()->drawControl(QStyle::CE_MenuItem, &row, painter, combo_);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QStyleOptionMenuItem row = menu_row(option, index);
    return combo_->style()->sizeFromContents(QStyle::CT_MenuItem, &row, option.rect.size(), combo_);
  }

 private:
  QStyleOptionMenuItem menu_row(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionMenuItem row;
    row.initFrom(combo_);
    row.direction = combo_->view() ? combo_->view()->layoutDirection() : combo_->layoutDirection();
    row.palette = option.palette.resolve(QApplication::palette("QMenu"));
    const QVariant fg = index.data(Qt::ForegroundRole);
    if (fg.canConvert<QBrush>()) {
      const QBrush brush = qvariant_cast<QBrush>(fg);
      for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        row.palette.setBrush(role, brush);
    }
    row.state = QStyle::State_None;
    if (combo_->window()->isActiveWindow()) row.state |= QStyle::State_Active;
    if ((option.state & QStyle::State_Enabled) && (index.flags() & Qt::ItemIsEnabled)) {
      row.state |= QStyle::State_Enabled;
    } else {
      row.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    if (option.state & QStyle::State_Selected) row.state |= QStyle::State_Selected;
    row.checkType = QStyleOptionMenuItem::NonExclusive;
    row.checked = combo_->currentIndex() == index.row();
    row.menuItemType =
        index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
            ? QStyleOptionMenuItem::Separator
            : QStyleOptionMenuItem::Normal;
    row.icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    row.text =
        index.data(Qt::DisplayRole).toString().replace(QLatin1Char('&'), QLatin1String("&&"));
    row.reservedShortcutWidth = 0;
    row.maxIconWidth = option.decorationSize.width() + 4;
    row.menuRect = option.rect;
    row.rect = option.rect;
    const QVariant font = index.data(Qt::FontRole);
    row.font = font.isValid() ? qvariant_cast<QFont>(font) : combo_->font();
    row.fontMetrics = QFontMetrics(row.font);
    return row;
  }

  QComboBox* combo_;
};

// Qt's own rows give way to the above; rows a page drew itself stay.
void keep_list_direction(QComboBox* combo) {
  QAbstractItemDelegate* current = combo->itemDelegate();
  if (current && qstrcmp(current->metaObject()->className(), "QComboMenuDelegate") == 0)
    combo->setItemDelegate(new ComboListDelegate(combo));
}

class TextDirectionHook : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!carries_text(w)) return false;
    if (auto* combo = qobject_cast<QComboBox*>(w)) keep_list_direction(combo);
    if (direction_chosen_by_page(w)) {
      make_alignment_physical(w);
    } else {
      apply_text_direction(w);
    }
    return false;
  }
};

}  // namespace

Qt::LayoutDirection text_direction() { return is_ltr() ? Qt::LeftToRight : Qt::RightToLeft; }

void apply_text_direction(QWidget* widget) {
  if (!widget) return;
  const Qt::LayoutDirection dir = text_direction();
  if (widget->layoutDirection() != dir) keep_place_in_layout(widget);
  if (widget->layoutDirection() != dir || !widget->testAttribute(Qt::WA_SetLayoutDirection))
    widget->setLayoutDirection(dir);
  if (auto* edit = qobject_cast<QTextEdit*>(widget)) set_document_direction(edit->document(), dir);
  if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
    set_document_direction(edit->document(), dir);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    keep_list_direction(combo);
    if (combo->lineEdit()) make_alignment_physical(combo->lineEdit());
  }
  make_alignment_physical(widget);
}

void install_text_direction_hook() {
  static TextDirectionHook* hook = nullptr;
  if (hook || !qApp) return;
  hook = new TextDirectionHook(qApp);
  qApp->installEventFilter(hook);
}

}  // namespace pos
