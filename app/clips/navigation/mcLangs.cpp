/*
 * Registers the class; its constructor adds no script or listener.
 */
#include "clips/navigation/mcLangs.h"

#include "AppClasses.h"

TIRAVEL_REGISTER(mcLangs);
