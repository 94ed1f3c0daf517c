// The program's version, shown by the About box from its version resource.
#pragma once

#define TV4_VERSION_NUMBERS 1, 0, 0, 17
#define TV4_PRODUCT_VERSION "1.0.0"
#define TV4_BUILD "17"
