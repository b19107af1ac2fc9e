// Defines a default Qt provider of file and folder icons.
QFileIconProvider icons;
