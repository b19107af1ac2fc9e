      .filePath(QStringLiteral("assets/nav_icons/") + name + QStringLiteral(".png"));
