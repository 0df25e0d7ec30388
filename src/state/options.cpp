/*
 * Defines the shared option values; FontFlag is zero until written.
 */
#include "state/options.hpp"

BoundedString<12> SearchMask;
uint16_t FontFlag;
