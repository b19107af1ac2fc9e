/*
 * Defines the base type alone; the keychain header includes this one, so the reverse would loop.
 */
#pragma once
struct Store {};
