#include "content/PresetPackDragTarget.h"

PresetPackDragTarget::PresetPackDragTarget()
{
    setName ("pack drop zone");
    // It lies over the bottom of the interface; clicks go through to what is below.
    setInterceptsMouseClicks (false, false);
}
