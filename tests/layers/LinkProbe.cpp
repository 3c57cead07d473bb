// Linked against one layer's library: a JUCE component links only where the GUI modules do.
#include <juce_gui_basics/juce_gui_basics.h>

int main()
{
    juce::Component component;
    component.setSize (2, 3);
    return component.getWidth() == 2 ? 0 : 1;
}
