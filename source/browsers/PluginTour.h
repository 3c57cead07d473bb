#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The guided tour over the editor: a hidden layer above everything else that walks through
// the steps the GUI description document lists.
class PluginTour final : public juce::Component
{
public:
    enum StepKind
    {
        show = 0,
        reveal = 1,
        hide = 2,
        info = 3
    };

    struct Step
    {
        int kind = info;
        juce::String title;
        juce::String text;
        juce::Component* target = nullptr; // the element shown by the step; none for info steps
    };

    PluginTour();

    void addStep (Step step) { steps.push_back (std::move (step)); }
    [[nodiscard]] const std::vector<Step>& getSteps() const noexcept { return steps; }

private:
    std::vector<Step> steps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginTour)
};
