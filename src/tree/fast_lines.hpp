// The Line of every node in one backward pass over the list, equal to what
// the walks of line_builder.cpp give (they stay as the reference).
//
// The walks look forward from each node: IsLastChild for the first later
// node at its level, AncestorIsLast for the last node at an ancestor's
// level before the list climbs above it. Going from the tail to the head,
// both answers are kept for every level at once, so a node costs one step
// per column instead of a walk over the rest of the list.
#pragma once

// Numbers the nodes, fills every Line and sets MaxLineLen and NodeCount,
// exactly as BuildLinesByWalks does.
void BuildLinesFast();
