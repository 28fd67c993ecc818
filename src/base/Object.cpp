/*
 * Defines the counter that NObject's constructor increments before taking its serial.
 */
#include "base/Object.h"

uint32_t g_objectSerial = 0;
