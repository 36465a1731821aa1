/*
 * Both values are defined here, so changing one recompiles only this source.
 */
#include "commons/models/Config.h"

const std::string Config::SYSTEM_TOUCH_MODE = "";
const bool Config::SYSTEM_SHOW_BLOBS = false;
