/*
 * Defines the three directory texts shared through the header's extern declarations.
 */
#include "state/directories.hpp"

Text255 StartDir;
Text255 TargetDir;
Text255 CallerDir;
