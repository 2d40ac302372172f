// Defines one global integer that starts at zero, without logic.
int canyonGameAnchor = 0;
