#include "xmlgui/Knob.h"

#include "xmlgui/KnobLaf.h"

Knob::Knob()
    : laf (std::make_unique<KnobLaf>())
{
    setLookAndFeel (laf.get());
}

Knob::~Knob()
{
    // The slider must let go of its look and feel before the look and feel goes.
    setLookAndFeel (nullptr);
    laf.reset();
}
