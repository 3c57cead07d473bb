// Compiled against one layer's library with the header of another layer: whether it builds
// says whether that layer may include it.
#include PROBE_HEADER
