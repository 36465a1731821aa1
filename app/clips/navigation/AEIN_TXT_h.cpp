/*
 * Adds no behaviour of its own: it only registers the label clip.
 */
#include "clips/navigation/AEIN_TXT_h.h"

#include "AppClasses.h"

TIRAVEL_REGISTER(AEIN_TXT_h);
