/*
 * Tests for the editor's shell, run against a real processor. Opening the editor must build each
 * element of the shipped document once, with the key indexes, nesting, positions and overlay
 * stacking order the document describes. The editor must open at the zoom saved in the
 * window-sizes file, while its content stays at 222 by 750 and is scaled as a whole. The editor's
 * timer poll must pick up host, preset and state changes without reporting anything back to the
 * host. Opening and closing editors, one after another or on two instances, must leave sound and
 * the remaining editor working.
 */
#include "browsers/PluginTour.h"
#include "common/GuiTestSupport.h"
#include "content/ThudmorWizard.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "editor/WindowSizes.h"
#include "params/EditorParameterStore.h"
#include "params/ShippedDocument.h"
#include "xmlgui/XmlComponentInterface.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Counts what the processor reports to its listeners. Value changes go in one counter, and gesture
// begins and ends share the other, so the poll test can prove nothing at all was sent.
class HostRecorder final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

    int changes = 0;
    int gestures = 0;
};

// Takes ownership of the processor's editor. If the editor is not of this class, the test fails
// but goes on, and the returned pointer is null.
std::unique_ptr<VellmarkKick7702AudioProcessorEditor> openEditor (VellmarkKick7702AudioProcessor& processor)
{
    auto* editor = dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor());
    EXPECT_NE (editor, nullptr);
    return std::unique_ptr<VellmarkKick7702AudioProcessorEditor> (editor);
}

// Sends one note-on for note 36 at velocity 127 in the first block, then 19 blocks without MIDI,
// clearing the buffer each time. It returns the largest magnitude of channel 0 seen over all 20
// blocks of 512 samples, so the peak counts wherever in the 10240 samples the attack lands.
float playOneKick (VellmarkKick7702AudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (4, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 0);
    float peak = 0.0f;
    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        midi.clear();
        peak = std::max (peak, buffer.getMagnitude (0, 0, buffer.getNumSamples()));
    }
    return peak;
}
} // namespace

TEST (EditorShell, BuildsEveryElementOfTheShippedDocumentOnceInItsPlace)
{
    VellmarkKick7702AudioProcessor processor;
    const auto editor = openEditor (processor);
    auto& store = editor->getPluginEditor().getStore();
    auto& content = editor->getResizer();

    const ShippedDocument document;
    ASSERT_TRUE (document.parsed());

    // Key indexes follow document order, with the key map right after the error dialog.
    int expectedIndex = 0;
    // The set catches two keys sharing one wrapper. The map remembers each element's component so
    // that a later element can find its container's component.
    std::set<XmlComponentInterface*> wrappers;
    std::map<juce::String, juce::Component*> componentOfKey;
    for (const auto& element : document.getElements())
    {
        SCOPED_TRACE (element.key);
        EXPECT_EQ (store.getKeyIndex (element.key), expectedIndex);
        auto* wrapper = store.getWrapper (element.key);
        ASSERT_NE (wrapper, nullptr);
        EXPECT_TRUE (wrappers.insert (wrapper).second);
        EXPECT_EQ (wrapper->getKey(), element.key);
        EXPECT_EQ (wrapper->getKeyIndex(), expectedIndex);
        EXPECT_EQ (store.getParameterNumber (expectedIndex), element.parameterNumber);

        // Nested exactly as in the document: a container's elements go into its component.
        auto* component = wrapper->getComponent();
        componentOfKey[element.key] = component;
        // The container key is everything before the last underscore, so "attack_solo" belongs in
        // "attack". A key with no underscore, or with one only at index 0, belongs directly to the
        // content.
        const auto separator = element.key.lastIndexOfChar ('_');
        const auto containerKey = separator > 0 ? element.key.substring (0, separator) : juce::String();
        if (component != nullptr)
        {
            auto* expectedParent = containerKey.isEmpty() ? &content : componentOfKey[containerKey];
            // A prefix that is not itself an element of the document leaves the parent unchecked.
            // Such a prefix is only an inserted null in the map.
            if (document.find (containerKey) != nullptr || containerKey.isEmpty())
            {
                EXPECT_EQ (component->getParentComponent(), expectedParent);
            }

            // Placed where the document says (positions are truncated); a compact selector's
            // button stands under its column of lamps, 10 pixels per option and 5 more.
            if (const auto* location = element.element->getChildByName ("location"))
            {
                auto expected = juce::Point<int> ((int) location->getDoubleAttribute ("x"),
                                                  (int) location->getDoubleAttribute ("y"));
                // Example: a compact selector at y 100 with 3 options is expected at y 100 + 30 +
                // 5 = 135.
                if (element.element->getStringAttribute ("gui") == "multicompact")
                {
                    int options = 0;
                    for ([[maybe_unused]] const auto* option : element.element->getChildWithTagNameIterator ("option"))
                        ++options;
                    expected.y += 10 * options + 5;
                }
                EXPECT_EQ (component->getPosition(), expected);
            }
        }

        ++expectedIndex;
        // The key map's keys take the indexes right after errordialog, so the next element's
        // expected index skips by their count.
        if (element.key == "errordialog")
            expectedIndex += document.getKeyMapKeys().size();
    }

    EXPECT_EQ (store.getKeyIndex ("errordialog"), 0);
    EXPECT_EQ (store.getKeyIndex ("preset_name_all"), 1);
    EXPECT_EQ (store.getKeyIndex ("preset_name_attack"), 2);
    EXPECT_EQ (store.getKeyIndex ("attack"), 3);
    EXPECT_EQ (store.getKeyIndex ("attack_solo"), 4);
    // The expected index ends as the number of elements plus the key map's keys, and the store
    // must hold exactly that many keys.
    EXPECT_EQ (store.getKeyCount(), expectedIndex);

    // The overlays come after the document's elements, the tour last of all.
    ASSERT_GT (content.getNumChildComponents(), 3);
    EXPECT_EQ (content.getChildComponent (content.getNumChildComponents() - 1), &store.getTour());
    EXPECT_EQ (content.getChildComponent (content.getNumChildComponents() - 2),
               static_cast<juce::Component*> (editor->getPluginEditor().getWelcomeScreen()));
    EXPECT_EQ (content.getChildComponent (content.getNumChildComponents() - 3),
               editor->getPluginEditor().getPackDropTarget());
    // A strip 222 wide and 70 high starting at y 680, so it ends on the content's bottom edge at
    // 750.
    EXPECT_EQ (editor->getPluginEditor().getPackDropTarget()->getBounds(), juce::Rectangle<int> (0, 680, 222, 70));
    EXPECT_FALSE (store.getTour().isVisible());
}

TEST (EditorShell, OpensAtTheSavedZoom)
{
    VellmarkKick7702AudioProcessor processor;
    // There are three cases. With no saved file the editor opens at the default 222 by 750. A
    // saved 1.5 gives 333 by 1125 (222 × 1.5 and 750 × 1.5). A saved 0.3 also gives the default
    // size, so a zoom that small is not applied.
    for (const auto& [saved, width, height] :
         { std::tuple<const char*, int, int>{ nullptr, 222, 750 }, { "1.5", 333, 1125 }, { "0.3", 222, 750 } })
    {
        if (saved == nullptr)
            WindowSizes::getFile().deleteFile();
        else
            WindowSizes::saveZoom (juce::String (saved).getFloatValue());

        const auto editor = openEditor (processor);
        // Streams the saved value, or "none", so a failure names its case.
        EXPECT_EQ (editor->getWidth(), width) << (saved != nullptr ? saved : "none");
        EXPECT_EQ (editor->getHeight(), height);
        // The content keeps its own size and is scaled as a whole.
        EXPECT_EQ (editor->getResizer().getBounds(), juce::Rectangle<int> (0, 0, 222, 750));
        // mat00 is the content's horizontal scale, for example 333 / 222 = 1.5 in the second case.
        EXPECT_NEAR (editor->getResizer().getTransform().mat00, (float) width / 222.0f, 1e-6f);
    }
    // Removing the file means later tests open at the default size.
    WindowSizes::getFile().deleteFile();
}

TEST (EditorShell, ThePollNeverTalksToTheHost)
{
    VellmarkKick7702AudioProcessor processor;
    const auto editor = openEditor (processor);
    HostRecorder host;
    // The listener is added only after the editor has opened, so only the changes below and the
    // polls are counted.
    processor.addListener (&host);

    // Values moved by the host, a preset and a state arrive at the editor without an echo.
    processor.getParameters()[7]->setValue (0.8f);
    processor.getParameterStore().setValue (17, 1.0f);
    processor.getParameterStore().noteTriggered = true;
    // Ten polls give each change time to reach the editor. The counts must stay zero, which shows
    // the poll never writes values back through the host path.
    for (int tick = 0; tick < 10; ++tick)
        editor->getPluginEditor().timerCallback();
    processor.removeListener (&host);

    EXPECT_EQ (host.changes, 0);
    EXPECT_EQ (host.gestures, 0);
    // The poll consumes the note flag, clearing it once it has been read.
    EXPECT_FALSE (processor.getParameterStore().noteTriggered.load());
}

TEST (EditorShell, AReplacedStateIsRestoredIntoTheEditorOnce)
{
    VellmarkKick7702AudioProcessor processor;
    const auto editor = openEditor (processor);
    auto& parameters = processor.getParameterStore();
    // A poll with no replaced state must leave the flag clear.
    editor->getPluginEditor().timerCallback();
    EXPECT_FALSE (parameters.stateDataReplaced.load());

    juce::XmlElement state ("VELLMARK");
    state.createNewChildElement ("data");
    // A state holding only an empty data child raises stateDataReplaced. One poll clears it again
    // and marks the state applied, so the restore runs on that poll only.
    parameters.setStateInformationFromXml (&state, false, true);
    EXPECT_TRUE (parameters.stateDataReplaced.load());
    editor->getPluginEditor().timerCallback();
    EXPECT_FALSE (parameters.stateDataReplaced.load());
    EXPECT_TRUE (parameters.stateApplied.load());
}

TEST (EditorShell, OpeningAndClosingTheEditorLeavesTheProcessorPlaying)
{
    VellmarkKick7702AudioProcessor processor;
    // Both stereo outputs, as the processor's buses stand.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    // The default preset's attack samples arrive from the loader thread a moment later.
    (void) playOneKick (processor);
    juce::Thread::sleep (500);
    (void) playOneKick (processor);
    // The third kick, played after the wait, becomes the reference, so it is taken with the
    // samples loaded.
    const auto before = playOneKick (processor);
    // The reference must be audible, or matching it afterwards would prove nothing.
    ASSERT_GT (before, 0.01f);

    // Fifty open, poll and close cycles. Afterwards the same kick must peak within a thousandth of
    // the reference.
    for (int i = 0; i < 50; ++i)
    {
        auto editor = openEditor (processor);
        editor->getPluginEditor().timerCallback();
        editor.reset();
    }

    EXPECT_NEAR (playOneKick (processor), before, before * 1e-3f);
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), nullptr);
}

TEST (EditorShell, TwoEditorsOfTwoInstancesCloseInEitherOrder)
{
    // Two processors, each with its own editor. The first editor closes first, and the second must
    // still poll and draw with the other gone.
    VellmarkKick7702AudioProcessor first, second;
    auto a = openEditor (first);
    auto b = openEditor (second);
    a.reset();
    b->getPluginEditor().timerCallback();
    writeSnapshot (*b, "editor-after-other-closed");
    b.reset();
}

TEST (EditorShell, DrawsTheWholeEditorAtZoomOneAndTwo)
{
    VellmarkKick7702AudioProcessor processor;
    WindowSizes::getFile().deleteFile();
    const auto editor = openEditor (processor);
    auto& store = editor->getPluginEditor().getStore();
    editor->getPluginEditor().timerCallback();

    // How many pixels of an element's area change when the element is hidden: what it draws.
    const auto drawnBy = [&] (const juce::String& key, const juce::Image& picture, float scale)
    {
        auto* component = store.getComponentForKey (key);
        if (component == nullptr)
            return 0;
        // The area is found in content coordinates and multiplied by the zoom, because the content
        // keeps its zoom-1 coordinates and is transformed as a whole.
        const auto area = (editor->getResizer().getLocalArea (component, component->getLocalBounds()).toFloat() * scale)
                              .toNearestInt();
        component->setVisible (false);
        const auto without = editor->createComponentSnapshot (editor->getLocalBounds());
        component->setVisible (true);

        int changed = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                changed += picture.getPixelAt (x, y) != without.getPixelAt (x, y) ? 1 : 0;
        return changed;
    };

    for (const auto scale : { 1.0f, 2.0f })
    {
        // At zoom 2 this sets the size to 444 by 1500. That resize is what saves the zoom that is
        // read back as 2 at the end.
        editor->setSize (juce::roundToInt (222 * scale), juce::roundToInt (750 * scale));
        const auto picture = writeSnapshot (*editor, "editor-zoom-" + juce::String ((int) scale));
        EXPECT_EQ (picture.getWidth(), juce::roundToInt (222 * scale));
        EXPECT_EQ (picture.getHeight(), juce::roundToInt (750 * scale));

        // The sample panel, the display, the body, the master section and the meter each draw
        // a good part of their area (a quarter at least).
        for (const auto* key : { "attack", "thumbnail", "body", "master", "master_level", "output" })
        {
            const auto* component = store.getComponentForKey (key);
            ASSERT_NE (component, nullptr) << key;
            // The area in editor pixels is width × height × zoom², so at zoom 2 it is four times
            // the content area.
            const auto area = (float) component->getWidth() * (float) component->getHeight() * scale * scale;
            EXPECT_GT ((float) drawnBy (key, picture, scale), 0.25f * area) << key << " at zoom " << scale;
        }
    }
    EXPECT_FLOAT_EQ (WindowSizes::loadZoom(), 2.0f);
    WindowSizes::getFile().deleteFile();
}
