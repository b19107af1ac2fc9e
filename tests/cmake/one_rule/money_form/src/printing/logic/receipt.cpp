  // Draws the total in bold, with the formatted amount isolated from the label's text direction.
  page.draw_line(_("total") + ": " + isolated(format_currency(t.total)), page.font_bold, flags);
