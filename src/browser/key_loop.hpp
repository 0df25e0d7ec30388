// The tree browser as the driver sees it: opens the view, then reads keys
// until Enter (TargetDir set), Esc, or F10 (DriveRequest set).
#pragma once

void BrowseTree();
