#pragma once
// Read by the pulls and the pushes alike, below both.
struct Answer {};
