// libvelquist.so is the whole component library (velquist_core) linked as one shared object;
// its C entry points are declared in component/c_api.h. This file only gives the link a unit.
#include "component/c_api.h"
