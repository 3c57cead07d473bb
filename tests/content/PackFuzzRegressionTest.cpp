#include "content/PackFuzzInput.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// The pack fuzz target's checks over its seeds and every input it once found a fault with.
TEST (PackFuzzRegression, KeptInputsPassTheInstallationChecks)
{
    juce::Array<juce::File> inputs;
    for (const auto& folder : { juce::File (THUDMOR_TEST_DATA_DIR).getChildFile ("fuzz-regressions/pack"),
                                juce::File (THUDMOR_SOURCE_DIR).getChildFile ("fuzz/corpus/pack") })
        inputs.addArray (folder.findChildFiles (juce::File::findFiles, false));
    EXPECT_FALSE (inputs.isEmpty());

    for (const auto& input : inputs)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (input.loadFileAsData (bytes)) << input.getFullPathName();
        packfuzz::installArchive (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(),
                                  [&] (const char* finding)
                                  { ADD_FAILURE() << input.getFileName() << ": " << finding; });
    }
}
