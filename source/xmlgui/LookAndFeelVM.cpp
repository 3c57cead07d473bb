#include "xmlgui/LookAndFeelVM.h"

LookAndFeelVM::LookAndFeelVM() = default;
LookAndFeelVM::~LookAndFeelVM() = default;

juce::Font LookAndFeelVM::getOffsetFont (float offset) { return juce::Font (14.0f + offset); }
