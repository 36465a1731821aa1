/*
 * Registers the clip; its behaviour comes from the LabelClip base.
 */
#include "clips/navigation/tiravelheading2.h"

#include "AppClasses.h"

TIRAVEL_REGISTER(tiravelheading2);
