/*
 * Supplies the serialization support for damage records and their owning array.
 */
#include "model/equipment/damage_array.h"

QOR_IMPLEMENT_SERIAL(CDamage, CObject, 1)
QOR_IMPLEMENT_SERIAL(CDamageArray, CObject, 1)
