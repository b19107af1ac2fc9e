// Draws one fixed Arabic thank-you line, centred, in the caller's font.
void draw_footer(RollPage& page, const Font& font) {
  page.draw_line(QStringLiteral("شكراً لزيارتكم"), font, kCentered);
}
