/*
 * Decodes the built-in site constants as UTF-8, in Addresses' field order.
 */
#include "window/addresses.h"

#include "builtinaddresses.h"

Addresses Addresses::builtIn()
{
    return {QString::fromUtf8(builtin::homeSite), QString::fromUtf8(builtin::guestbookSite),
            QString::fromUtf8(builtin::externalSite)};
}
