// Takes the upload cap from the platform's picture cap, so the two change together.
constexpr qint64 kUploadCap = platform::kPictureCap;
