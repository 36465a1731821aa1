// Runtime components that the content places by class name.
#include "AppClasses.h"
#include "core/RadioButtonGroup.h"

using rt::RadioButton;
TIRAVEL_REGISTER(RadioButton);
