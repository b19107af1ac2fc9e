  // Pairs the line's name with its unit price as text, name first.
  const QString cells[] = {line.name, number_text(line.unit_price)};
