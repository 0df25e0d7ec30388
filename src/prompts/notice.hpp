// The boxed notices shown instead of the browser.
#pragma once

// Shows the notice for the tree just read (too long when TreeTooLong, else
// no memory when OutOfNodes, else no subdirectories) and returns once a key
// is waiting, leaving it unread for the command shell.
void ShowNotice();
