/*
 * Registers the clip; its behaviour comes from the LabelClip base.
 */
#include "clips/navigation/mcSendFeedback.h"

#include "AppClasses.h"

TIRAVEL_REGISTER(mcSendFeedback);
