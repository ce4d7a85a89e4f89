// The extended-precision real used for every position, half size and timer of
// the level objects.
#pragma once

using Real80 = long double;
