// Caps a picture at 10 MiB, which is 10,485,760 bytes.
constexpr qint64 kPictureCap = 10 * 1024 * 1024;
