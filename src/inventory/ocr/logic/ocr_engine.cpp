/*
 * Binds the module's plain C calls to a C++ object and turns what they report into exceptions and
 * word columns. The constructor loads the module, opens an engine and checks its languages;
 * read_words then lends it the pixels and a stop callback, and gives the text it returns to
 * parse_tsv_words. The calls report failure by a null handle or false with an error text, which
 * becomes an OcrError on this side.
 */
#include "inventory/ocr/logic/ocr_engine.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "core/translator.h"
#include "inventory/ocr/logic/ocr_engine_abi.h"
#include "inventory/ocr/logic/ocr_error.h"
#include "platform/logic/loadable_module.h"

namespace pos::inventory::ocr {

namespace {

struct OcrModule {
  PosOcrOpen open = nullptr;
  PosOcrClose close = nullptr;
  PosOcrRead read = nullptr;
  QString failure;
};

// The engine and its libraries (leptonica, LAPACK, BLAS, the Fortran runtime) are loaded only
// by the first reading.
const OcrModule& ocr_module() {
  // The static is set once, failure included, so a module that did not load is not tried again
  // while the program runs. The throw stands outside the lambda for that reason: an exception
  // during the initialisation would leave the static unset and the next call would load again.
  static const OcrModule loaded = [] {
    OcrModule m;
    const platform::LoadedModule module =
        platform::load_module(QStringLiteral("pos_ocr_engine"), kOcrInterfaceVersion,
                              {"pos_ocr_open", "pos_ocr_close", "pos_ocr_read"});
    if (!module.loaded()) {
      m.failure = module.failure;
      return m;
    }
    // The indexes follow the order of the names given to load_module; change both together.
    m.open = reinterpret_cast<PosOcrOpen>(module.symbols[0]);
    m.close = reinterpret_cast<PosOcrClose>(module.symbols[1]);
    m.read = reinterpret_cast<PosOcrRead>(module.symbols[2]);
    return m;
  }();
  if (!loaded.failure.isEmpty()) {
    throw OcrError(_(QStringLiteral("inv_ocr_module_missing"), {loaded.failure}));
  }
  return loaded;
}

// Plain function the module can call; `stop` is the caller's std::function passed as an untyped
// pointer. An empty function means the run is not stopped.
bool ask_stop(void* stop) {
  const auto* fn = static_cast<const std::function<bool()>*>(stop);
  return *fn && (*fn)();
}

}  // namespace

// unique_ptr calls this only for a non-null engine, which exists only after a successful load, so
// ocr_module() does not throw here.
void OcrEngine::Close::operator()(void* engine) const { ocr_module().close(engine); }

OcrEngine::OcrEngine(const QString& data_dir, const QString& languages) {
  const OcrModule& module = ocr_module();
  const QByteArray dir = QFile::encodeName(data_dir);
  const QByteArray langs = languages.toUtf8();
  std::vector<std::string> loaded;
  std::string error;
  engine_.reset(module.open(data_dir.isEmpty() ? nullptr : dir.constData(), langs.constData(),
                            &loaded, &error));
  if (!engine_) {
    throw OcrError(_(QStringLiteral("inv_ocr_engine_failed"), {QString::fromStdString(error)}));
  }
  // A missing language beside others is only reported on the console: check each one.
  for (const QString& lang : languages.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
    // With "ara+fra+eng" asked and only ara and eng loaded, this throws for fra. The engine is
    // already held by engine_, which closes it as the constructor unwinds.
    if (std::find(loaded.begin(), loaded.end(), lang.toStdString()) == loaded.end()) {
      throw OcrError(_(QStringLiteral("inv_ocr_language_missing"),
                       {lang, QStringLiteral("tesseract-ocr-") + lang}));
    }
  }
}

OcrEngine::~OcrEngine() = default;

WordTable OcrEngine::read_words(const QImage& grey, const std::function<bool()>& stop) {
  // The engine gets a bare pointer and reads one byte per pixel, so another format would be
  // misread.
  if (grey.isNull() || grey.format() != QImage::Format_Grayscale8) {
    throw OcrError(_(QStringLiteral("inv_ocr_engine_failed"), {QStringLiteral("image")}));
  }
  // The picture carries no resolution of its own; invoices are read as printed at 300 dpi.
  std::string tsv;
  std::string error;
  // Rows may be padded: 101 grey pixels can take 104 bytes, hence bytesPerLine beside the width.
  // The const_cast only fits the untyped parameter; ask_stop restores the const.
  const bool read = ocr_module().read(engine_.get(), grey.constBits(), grey.width(), grey.height(),
                                      static_cast<int>(grey.bytesPerLine()), &ask_stop,
                                      const_cast<std::function<bool()>*>(&stop), &tsv, &error);
  // Asked before `read` is looked at, because a stopped run also returns false and would otherwise
  // be shown as an engine failure.
  if (stop && stop()) throw OcrCancelled();
  if (!read) {
    throw OcrError(_(QStringLiteral("inv_ocr_engine_failed"), {QString::fromStdString(error)}));
  }
  if (tsv.empty()) return {};
  return parse_tsv_words(QString::fromStdString(tsv));
}

WordTable parse_tsv_words(const QString& tsv) {
  WordTable t;
  for (const QString& line : tsv.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList f = line.split(QLatin1Char('\t'));
    // Eleven fields reach the confidence; a row without the twelfth, the text, is kept with an
    // empty text so the columns stay equally long.
    if (f.size() < 11) continue;
    bool ok = true;
    int box[4];
    for (int i = 0; i < 4 && ok; ++i) box[i] = f[6 + i].toInt(&ok);
    if (!ok) continue;  // the header line, when there is one
    t.left.push_back(box[0]);
    t.top.push_back(box[1]);
    t.width.push_back(box[2]);
    t.height.push_back(box[3]);
    t.conf.push_back(f[10]);
    // Tabs inside the recognised text were split too, so the remaining fields are joined again.
    t.text.push_back(f.size() > 11 ? f.mid(11).join(QLatin1Char('\t')) : QString());
  }
  return t;
}

}  // namespace pos::inventory::ocr
