#include "xmlgui/DisplayRenderWatch.h"

#include "core/KickEngine.h"
#include "params/ProcessorParameterStore.h"

#include <bit>

DisplayRenderWatch::DisplayRenderWatch (const ProcessorParameterStore* parametersToWatch,
                                        KickEngine* engineToWatch) noexcept
    : parameters (parametersToWatch)
    , engine (engineToWatch)
{
}

DisplayRenderWatch::Inputs DisplayRenderWatch::read() const
{
    Inputs inputs;
    if (parameters != nullptr)
    {
        // Bit patterns, so that a value that is not a number still compares equal to itself.
        const auto count = std::min<int> (parameters->getNumBuiltParameters(), Param::count);
        for (int n = 0; n < count; ++n)
            inputs.valueBits[(size_t) n] = std::bit_cast<std::uint32_t> (parameters->getValue (n));
        inputs.compatibilityMode = parameters->getCompatibilityMode();
    }

    if (engine != nullptr)
    {
        for (int layer = 0; layer < 2; ++layer)
        {
            const auto& sample = engine->getLiveSample (KickEngine::displayRender, layer);
            inputs.samples[(size_t) layer] = sample.getLeft();
            inputs.sampleLengths[(size_t) layer] = sample.getLength();
        }
    }
    return inputs;
}

bool DisplayRenderWatch::hasChanged()
{
    // The display's samples are polled only by its renders; between them nobody else would
    // take over what the loader finished or queue the loading of a changed sample. While
    // nothing is pending the loader is left asleep.
    if (engine != nullptr)
        for (int layer = 0; layer < 2; ++layer)
            if (auto& sample = engine->getLiveSample (KickEngine::displayRender, layer); sample.hasPendingLoad())
                sample.poll();

    return ! lastRendered.has_value() || read() != *lastRendered;
}

void DisplayRenderWatch::rendered() { lastRendered = read(); }
