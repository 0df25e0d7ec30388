// The drive prompt that F10 leads to, and the drive probe.
#pragma once

// Whether DOS answers for the drive: a letter A to Z whose free-space query
// does not fail. Anything else is no usable drive.
bool DriveReady(char letter);

// Asks for a drive letter until a usable drive is typed (it becomes
// current: true) or Esc (nothing changes: false).
bool SelectDrive();
