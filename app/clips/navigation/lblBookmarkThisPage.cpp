/*
 * Adds no behaviour of its own: it only registers the label clip.
 */
#include "clips/navigation/lblBookmarkThisPage.h"

#include "AppClasses.h"

TIRAVEL_REGISTER(lblBookmarkThisPage);
