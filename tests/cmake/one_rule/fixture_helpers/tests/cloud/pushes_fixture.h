  void exec(const QString& sql, const db::Params& params = {}) {
