#pragma once
// Every colour of the program is a (light, dark) pair resolved for the applied appearance mode.

#include <QColor>
#include <QString>
#include <QVariant>
#include <optional>

namespace pos {

struct ColorPair {
  QString light;
  QString dark;

  ColorPair() = default;
  // One colour for both modes.
  ColorPair(const char* both) : light(QString::fromUtf8(both)), dark(light) {}
  ColorPair(const QString& both) : light(both), dark(both) {}
  ColorPair(const QString& light_color, const QString& dark_color)
      : light(light_color), dark(dark_color) {}
  ColorPair(const char* light_color, const char* dark_color)
      : light(QString::fromUtf8(light_color)), dark(QString::fromUtf8(dark_color)) {}

  // A text gives one colour, a list of two texts a pair; anything else nullopt.
  static std::optional<ColorPair> from_variant(const QVariant& value);
  bool operator==(const ColorPair&) const = default;
};

// "light" until the start-up applies the saved mode.
QString appearance_mode();
bool is_dark_mode();
// "dark" selects the dark colours; any other text the light ones.
void set_appearance_mode(const QString& mode);
// Reads the saved "appearance_mode" setting and applies it.
void apply_saved_appearance_mode();

// The colour text of the current mode.
QString resolve_color(const ColorPair& color);
// Colour texts as the pages write them: "#rrggbb", names ("white"), "grayNN"/"greyNN" and
// "transparent". An unknown text gives an invalid QColor.
QColor to_qcolor(const QString& color);
QColor resolve_qcolor(const ColorPair& color);

// The accent colour of the program.
inline constexpr const char* kAccentColor = "#720eec";
// The accent as the colour of a text: a lighter shade in the dark mode, where the accent itself
// hardly stands out from the dark greys.
inline const ColorPair kAccentText{"#720eec", "#b18cff"};

}  // namespace pos
