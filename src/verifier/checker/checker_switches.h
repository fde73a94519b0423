// The model checker's two process-wide switches (base/environment_switch.h):
//
//   TEMPRA_DISABLE_SYMMETRY    no symmetry reduction, even for models with
//                              scalarsets
//   TEMPRA_DISABLE_SWEEPLINE   no sweep-line list, even for models with
//                              progress measures
#pragma once

#include "base/environment_switch.h"

base::EnvironmentSwitch& symmetryDisabled();
base::EnvironmentSwitch& sweepLineDisabled();
