// refinePath: the backward refinement of a chain of Path steps (path.h).
// From the last step back to the first, the federation of each step's
// predecessor is cut down to the valuations from which, after the time its
// state lets pass, the transition into the step leads into the step's
// federation, itself already cut (System::stepBack). Afterwards every
// valuation of every step leads along the chain into the last step's
// federation, which stays as it was. The states are changed in place;
// errors of stepBack pass and leave the steps not reached yet as they were.
// The model's code runs against the process-wide tables: a chain with a
// state of a System other than the current configuration's (path.h) is
// refused, untouched, with Bug "Cannot refine a path of another
// configuration of the model".
#pragma once

class Path;

void refinePath(Path* last);
