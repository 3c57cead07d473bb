/*
 * Supplies the build facts for the about text; the date and time are fixed when this file is
 * compiled, not when the program runs.
 */
#include "xmlgui/BuildInfo.h"

#include "core/StateDocument.h"

#ifndef THUDMOR_SOURCE_REVISION
// A build that defines no revision reports this word instead.
#define THUDMOR_SOURCE_REVISION "unknown"
#endif

namespace BuildInfo
{
juce::String date() { return __DATE__; }
juce::String time() { return __TIME__; }
juce::String revision() { return THUDMOR_SOURCE_REVISION; }

juce::String aboutFooter()
{
    return juce::String ("\nVersion: ") + pluginVersionText + "\n\n\n" + "Build information\n" + date() + "\n" + time()
           + "\n" + "Revision: " + revision() + "\n";
}
} // namespace BuildInfo
