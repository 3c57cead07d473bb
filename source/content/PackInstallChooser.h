#pragma once

#include <juce_core/juce_core.h>

// Asks for one ".thd" file, starting in the user's home folder, and installs it with the
// editor's questions and notices (the options panel's INSTALL ADD-ON PACKS).
void chooseAndInstallPack();
