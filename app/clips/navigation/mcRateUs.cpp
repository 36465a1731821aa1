/*
 * Registers the clip; its behaviour comes from the LabelClip base.
 */
#include "clips/navigation/mcRateUs.h"

#include "AppClasses.h"

TIRAVEL_REGISTER(mcRateUs);
