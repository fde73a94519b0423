// The switch of the byte-code optimiser, process-wide. It is on unless the
// environment variable TEMPRA_DISABLE_OPTIMISER is present (with any value,
// empty included); the environment is read once, on first use. Tests set the
// switch directly, and resetOptimiserSwitch makes the next use read the
// environment again.
#pragma once

bool optimiserEnabled();
void setOptimiserEnabled(bool enabled);
void resetOptimiserSwitch();
