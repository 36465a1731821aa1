/*
 * Registers the clip; its behaviour comes from the LabelClip base.
 */
#include "clips/navigation/mcNext.h"

#include "AppClasses.h"

TIRAVEL_REGISTER(mcNext);
