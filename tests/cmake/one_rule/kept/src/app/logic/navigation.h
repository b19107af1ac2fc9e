  QString icon;  // file name in "assets/nav_icons" without ".png"
