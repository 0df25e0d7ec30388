// The driver's flags. The driver writes them; the notices read
// TreeTooLong.
#pragma once

// Which notice follows a tree: true for the too-long notice.
extern bool TreeTooLong;
// The browser was left with F10: the user wants another drive.
extern bool DriveRequest;
// The last drive prompt chose a drive and made it current.
extern bool DriveChosen;
