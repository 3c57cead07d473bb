#include "browsers/PluginTour.h"

PluginTour::PluginTour()
{
    setName ("tour");
    setInterceptsMouseClicks (false, false);
}
