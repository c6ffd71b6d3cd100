// The street-lamp light models of Chicago and New York, used by mkdata and by
// the tests.
#pragma once

#include "mkdata/ModelContainer.h"

namespace nsMkdata {

// Group nodes named as the course's lamp groups, lamps as their children;
// only the root for a course without lamps.
stModelDesc StreetLightModel(int course);

}  // namespace nsMkdata
