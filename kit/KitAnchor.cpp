// Defines one global int with external linkage, zero at start.
int canyonKitAnchor = 0;
