// Points at assets/nav_icons below the program's base directory.
const QDir folder(QDir(get_app_base_dir()).filePath(QStringLiteral("assets/nav_icons")));
