/*
 * Keeps the installed platform in one pointer: platform() installs a function-local QtPlatform on
 * first use when none is set, and setPlatform swaps the pointer.
 */
#include "platform/Platform.h"

#include "platform/QtPlatform.h"

namespace {
Platform* installed = nullptr;
}

Platform& platform()
{
    if (!installed) {
        static QtPlatform qtPlatform;
        installed = &qtPlatform;
    }
    return *installed;
}

Platform* setPlatform(Platform* p)
{
    Platform* previous = installed;
    installed = p;
    return previous;
}
