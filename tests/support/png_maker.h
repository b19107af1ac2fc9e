#pragma once
// PNG files made in a test byte by byte: of any claimed size without holding their pixels, and
// of colour types Qt does not write.

#include <QByteArray>

namespace pos::test {

// An 8-bit PNG of `colour_type` (0 grey, 2 RGB, 4 grey + alpha, 6 RGBA) from its rows as the
// file keeps them (each led by its filter byte); fewer rows than `height` make a cut file.
QByteArray png_from_rows(int width, int height, int colour_type, const QByteArray& rows);

// Grey, every pixel black. With `whole`, every row is there (a picture any reader decodes; its
// rows are compressed from width x height bytes, so keep it to tens of megapixels); without,
// only the header and the first rows, enough for a reader to take its size and start decoding.
QByteArray png_of_size(int width, int height, bool whole);

}  // namespace pos::test
