/*
 * Registers a plain data row that mcBookMe creates, fills and wires.
 */
#include "clips/navigation/BarBgBookRow.h"

#include "AppClasses.h"

BarBgBookRow::BarBgBookRow(const rt::ClipInit& init) : MovieClip(init) {}

TIRAVEL_REGISTER(BarBgBookRow);
