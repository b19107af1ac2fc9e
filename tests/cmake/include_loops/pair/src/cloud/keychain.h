/*
 * Derives Keychain from Store, which needs the full definition and hence the include.
 */
#pragma once
#include "cloud/key_store.h"

struct Keychain : Store {};
