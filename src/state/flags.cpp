/*
 * Defines the three shared flags, which are false at program start.
 */
#include "state/flags.hpp"

bool TreeTooLong;
bool DriveRequest;
bool DriveChosen;
