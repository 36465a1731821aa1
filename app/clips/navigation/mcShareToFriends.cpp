/*
 * Registers the clip; its behaviour comes from the LabelClip base.
 */
#include "clips/navigation/mcShareToFriends.h"

#include "AppClasses.h"

TIRAVEL_REGISTER(mcShareToFriends);
