/*
 * Builds the style sheets of the sales page's frames, buttons and cards from light and dark colour
 * pairs, and holds common steps for fitting pictures, emptying containers and running handlers.
 * The styling functions turn their colours into style-sheet text with css() and hand pattern and
 * colours to set_themed_style. Standard exceptions from picture work and handlers end here, as a
 * null image or a line on stderr.
 */
#include "sales/sales_tab_style.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdio>
#include <exception>

#include "platform/logic/picture_file.h"
#include "platform/logic/print_image.h"
#include "ui/fonts.h"
#include "ui/text_direction.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::sales {

namespace {

QString css(const QString& color) {
  const QColor c = to_qcolor(color);
  // An invalid or fully transparent colour becomes the keyword; name() gives #rrggbb, which
  // carries no alpha.
  if (!c.isValid() || c.alpha() == 0) return QStringLiteral("transparent");
  return c.name();
}

// Both colours as style sheets write them; the pair stays with the widget for a live switch of
// the appearance mode.
ColorPair css(const ColorPair& color) { return ColorPair(css(color.light), css(color.dark)); }

}  // namespace

void style_frame(QWidget* frame, const QString& object_name, const ColorPair& fill, int radius,
                 const QString& extra) {
  frame->setObjectName(object_name);
  // The "#" selector ties the rule to this object name, and %1 stays in the text for the colour
  // handed over beside it.
  QString pattern = QStringLiteral("#") + object_name +
                    QStringLiteral(" { background-color: %1; border-radius: ") +
                    QString::number(radius) + QStringLiteral("px; ") + extra + QStringLiteral(" }");
  set_themed_style(frame, pattern, {css(fill)});
}

void style_button(QAbstractButton* button, const ColorPair& fill, const ColorPair& hover,
                  const ColorPair& text, int radius, const QString& extra) {
  // The placeholders follow the order of the colour list: %1 is the fill, %2 the text, %3 the
  // hover fill. `extra` comes last, so at equal specificity its rules win.
  set_themed_style(
      button,
      QStringLiteral("QAbstractButton { background-color: %1; color: %2; border: none; "
                     "border-radius: ") +
          QString::number(radius) +
          QStringLiteral("px; padding: 2px 6px; }"
                         "QAbstractButton:hover { background-color: %3; }"
                         "QAbstractButton:disabled { background-color: %1; "
                         "color: #dddddd; }") +
          extra,
      {css(fill), css(text), css(hover)});
}

QImage fitted_picture(const QString& path, int box, QString* error) {
  QImage image;
  try {
    image = platform::load_picture(path, platform::kPictureBudget, {.apply_orientation = false});
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return {};
  }
  try {
    return platform::shrink_to_fit(image, box, box);
  } catch (const std::exception& e) {
    // One picture that cannot be shrunk costs only that picture, never the whole load.
    if (error) *error = QString::fromUtf8(e.what());
    return {};
  }
}

void set_card_border(QWidget* card, const ColorPair& color, int width) {
  set_themed_style(card,
                   QStringLiteral("#product_card { background-color: %1; border-radius: 10px; "
                                  "border: ") +
                       QString::number(width) + QStringLiteral("px solid %2; }"),
                   {css(ColorPair("white", "#242424")), css(color)});
  // The light colour and the width are also kept as properties, so the card's current border can
  // be read without parsing its style sheet.
  card->setProperty("border_color", color.light);
  card->setProperty("border_width", width);
}

void clear_children(QWidget* container) {
  if (!container) return;
  // Direct children are enough, because each one takes its own children along when it is deleted.
  // The list is a separate copy, so detaching a child does not disturb the loop.
  const auto children = container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) {
    if (container->layout()) container->layout()->removeWidget(child);
    child->hide();
    // Once detached, the child no longer counts among the container's children, so the container
    // can be refilled before the deferred deletion runs.
    child->setParent(nullptr);
    child->deleteLater();
  }
}

void run_guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error in sales screen handler: %s\n", e.what());
  } catch (...) {
    // Reached by a thrown value that is not a std::exception, so no throw from the handler gets
    // past this function.
    std::fprintf(stderr, "Error in sales screen handler: unknown error\n");
  }
}

QLineEdit* make_entry(QWidget* parent, const QString& placeholder, bool ltr) {
  auto* entry = new QLineEdit(parent);
  entry->setPlaceholderText(placeholder);
  entry->setFont(cairo_font(13));
  ui_style::hold_height(entry, 40);
  apply_text_direction(entry);
  entry->setAlignment(ltr ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
  return entry;
}

}  // namespace pos::sales
