/*
 * Only declares the type, so includers can hold pointers or references but not objects.
 */
#pragma once
struct Background;
