/*
 * Adds no behaviour of its own: it only registers the label clip.
 */
#include "clips/navigation/excercise.h"

#include "AppClasses.h"

TIRAVEL_REGISTER(excercise);
