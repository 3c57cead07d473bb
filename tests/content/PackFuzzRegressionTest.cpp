#include "common/FailingAssertions.h"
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

    // JUCE's zip reader asserts on an entry name that is not UTF-8 while it reads the
    // directory, before the installer's own checks see the name.
    const ExpectedJuceAssertion namesThatAreNotUtf8 ("juce_String.cpp:2134");

    for (const auto& input : inputs)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (input.loadFileAsData (bytes)) << input.getFullPathName();
        packfuzz::installArchive (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(),
                                  [&] (const char* finding)
                                  { ADD_FAILURE() << input.getFileName() << ": " << finding; });
    }
}
