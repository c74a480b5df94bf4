#include "world/Pods.h"

// The pods' flight and bolts arrive with the wing pods; until then a pod fires nothing.
void TPod::Fire() {}
