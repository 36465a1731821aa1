/*
 * Registers the clip; its behaviour comes from the LabelClip base.
 */
#include "clips/navigation/mcOurWork.h"

#include "AppClasses.h"

TIRAVEL_REGISTER(mcOurWork);
