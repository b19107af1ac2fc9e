/*
 * Leaves folder choosing to ask_folder instead of opening a Qt dialog directly.
 */
#include "ui/save_dialog.h"
void browse() { ask_folder(nullptr, "Folder"); }
