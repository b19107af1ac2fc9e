/*
 * Allocates a new Keychain on each call and hands it out as a Store.
 */
#include "cloud/key_store.h"

#include "cloud/keychain.h"

Store* system_store() { return new Keychain; }
