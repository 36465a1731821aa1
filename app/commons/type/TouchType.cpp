/*
 * DEFAULT holds the same text as MOUSE, so comparing strings cannot tell them apart.
 */
#include "commons/type/TouchType.h"

const std::string TouchType::TUIO = "tuio";
const std::string TouchType::PQLABS = "pqlabs";
const std::string TouchType::MOUSE = "mouse";
const std::string TouchType::MSMULTITOUCH = "msmultitouch";
const std::string TouchType::DEFAULT = "mouse";
