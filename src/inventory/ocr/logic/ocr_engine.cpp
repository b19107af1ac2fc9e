#include "inventory/ocr/logic/ocr_engine.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "core/translator.h"
#include "inventory/ocr/logic/ocr_error.h"

namespace pos::inventory::ocr {

namespace {

bool ask_stop(void* stop, int /*words*/) {
  const auto* fn = static_cast<const std::function<bool()>*>(stop);
  return *fn && (*fn)();
}

}  // namespace

OcrEngine::OcrEngine(const QString& data_dir, const QString& languages)
    : api_(std::make_unique<tesseract::TessBaseAPI>()) {
  const QByteArray dir = QFile::encodeName(data_dir);
  const QByteArray langs = languages.toUtf8();
  const int rc = api_->Init(data_dir.isEmpty() ? nullptr : dir.constData(), langs.constData(),
                            tesseract::OEM_DEFAULT);
  std::vector<std::string> loaded;
  if (rc == 0) api_->GetLoadedLanguagesAsVector(&loaded);
  // A missing language beside others is only reported on the console: check each one.
  for (const QString& lang : languages.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
    if (std::find(loaded.begin(), loaded.end(), lang.toStdString()) == loaded.end()) {
      throw OcrError(_(QStringLiteral("inv_ocr_language_missing"),
                       {lang, QStringLiteral("tesseract-ocr-") + lang}));
    }
  }
  api_->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
}

OcrEngine::~OcrEngine() {
  if (api_) api_->End();
}

WordTable OcrEngine::read_words(const cv::Mat& grey, const std::function<bool()>& stop) {
  if (grey.empty() || grey.type() != CV_8UC1) {
    throw OcrError(_(QStringLiteral("inv_ocr_engine_failed"), {QStringLiteral("image")}));
  }
  api_->SetImage(grey.data, grey.cols, grey.rows, 1, static_cast<int>(grey.step));
  // The picture carries no resolution of its own; invoices are read as printed at 300 dpi.
  api_->SetSourceResolution(300);
  tesseract::ETEXT_DESC monitor;
  monitor.cancel = &ask_stop;
  monitor.cancel_this = const_cast<std::function<bool()>*>(&stop);
  const int rc = api_->Recognize(&monitor);
  if (stop && stop()) throw OcrCancelled();
  if (rc != 0) {
    throw OcrError(_(QStringLiteral("inv_ocr_engine_failed"), {QStringLiteral("Recognize")}));
  }
  std::unique_ptr<char[]> tsv(api_->GetTSVText(0));
  api_->Clear();
  if (!tsv) return {};
  return parse_tsv_words(QString::fromUtf8(tsv.get()));
}

WordTable parse_tsv_words(const QString& tsv) {
  WordTable t;
  for (const QString& line : tsv.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList f = line.split(QLatin1Char('\t'));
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
    t.text.push_back(f.size() > 11 ? f.mid(11).join(QLatin1Char('\t')) : QString());
  }
  return t;
}

}  // namespace pos::inventory::ocr
