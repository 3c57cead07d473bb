// Writes the factory attack samples: one folder per bank below the folder given, one WAV
// file per recipe. The output depends only on the recipes, so the checked-in samples can be
// regenerated and compared byte for byte. With --additional it writes the additional
// content instead: its configuration and the archive of the extra banks.

#include "AdditionalContent.h"
#include "FactoryBanks.h"
#include "TransientSynth.h"
#include "common/WavFileWriting.h"

#include <iostream>

int main (int argc, char** argv)
{
    const auto additional = argc == 3 && juce::String (argv[1]) == "--additional";
    if ((argc != 2 && ! additional) || juce::String (argv[argc - 1]).startsWith ("-"))
    {
        std::cerr << "usage: make-factory-samples OUTPUT_FOLDER                (e.g. factory/Samples)\n"
                     "       make-factory-samples --additional OUTPUT_FOLDER   (e.g. factory/additional)\n";
        return 2;
    }

    if (additional)
    {
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
        if (const auto error = writeAdditionalContent (folder); error.isNotEmpty())
        {
            std::cerr << "make-factory-samples: " << error << "\n";
            return 1;
        }
        std::cout << "wrote the additional content into " << folder.getFullPathName() << "\n";
        return 0;
    }

    const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    int written = 0;
    juce::int64 bytes = 0;
    for (const auto& bank : getFactoryBanks())
    {
        const auto folder = root.getChildFile (bank.name);
        if (const auto result = folder.createDirectory(); result.failed())
        {
            std::cerr << "make-factory-samples: cannot create " << folder.getFullPathName() << ": "
                      << result.getErrorMessage() << "\n";
            return 1;
        }

        for (const auto& recipe : bank.samples)
        {
            const auto file = folder.getChildFile (juce::String (recipe.name) + ".wav");
            const auto audio = renderTransient (recipe, bank.sampleRate, bank.channels);
            if (const auto error = writeWavFile (file, audio, bank.sampleRate, bank.bitsPerSample); error.isNotEmpty())
            {
                std::cerr << "make-factory-samples: " << error << "\n";
                return 1;
            }
            ++written;
            bytes += file.getSize();
        }
    }

    std::cout << "wrote " << written << " samples (" << (bytes + 1023) / 1024 << " KiB) into " << root.getFullPathName()
              << "\n";
    return 0;
}
