/*
 * Hands out one function-local static, constructed at the first call.
 */
#include "engine/OWindowSetup.h"

OWindowSetup& windowSetup() {
    static OWindowSetup setup;
    return setup;
}
