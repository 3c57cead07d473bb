/*
 * Builds an editor parameter store from a small layout document in which every element is made as
 * a RecordingWrapper, then checks what the store derives and routes. That covers key numbers,
 * nesting and position, bindings and their delivery, the host gestures around edits, non-parameter
 * XML data, notices, preset groups and tour steps. A fixture builds the shared document before
 * each test and listens to the processor as a host would. Separate tests build their own store for
 * unknown elements, unreadable text and layout numbers, and one test checks the message types'
 * payload readers on their own.
 */
#include "params/EditorParameterStore.h"
#include "browsers/PluginTour.h"
#include "common/LogCapture.h"
#include "common/RecordingWrapper.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "xmlgui/EditorResources.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Mirrors the start of the shipped layout: the first parameter is a hidden switch
// (parameter 0 of the processor) and the second an automatable knob (parameter 1).
const char* const document = R"(
<root>
  <object name="errordialog" gui="rec"/>
  <key_map>
    <key name="preset_name_all"/>
    <key name="Preset Name Attack" presetgroup="attack"/>
  </key_map>
  <container name="SAMPLE" tag="attack" gui="rec" presetgroup="attack">
    <location x="10.9" y="3"/>
    <parameter name="SOLO" gui="rec">
      <bind name="inactive" src="attack_file"/>
    </parameter>
    <parameter name="High Pass" gui="rec">
      <bind name="inactive" src="attack_solo"/>
      <bind name="inactive" src="attack_solo"/>
      <bind name="nothing" src="no_such_key"/>
    </parameter>
    <object name="FILEBROWSER" tag="file" gui="rec"/>
    <object name="own" gui="rec" presetgroup=""/>
    <object name="both" gui="rec" presetgroup="attack,all"/>
  </container>
  <object name="meter" gui="rec">
    <bind name="x" src="*levelindicator"/>
    <bind name="file" src="attack_file"/>
  </object>
  <object name="meter" gui="rec"/>
  <tour>
    <info>Title::Body</info>
    <show tag="attack_file">File::Pick one</show>
    <reveal tag="attack"/>
    <hide tag="nowhere"/>
  </tour>
</root>)";

// One call that the processor made to its listeners; begin and end calls carry a value of zero.
struct HostCall
{
    juce::String what;
    int slot;
    float value;
};

// What the host hears from the processor.
class HostListener final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        calls.push_back ({ "value", index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        calls.push_back ({ "begin", index, 0.0f });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        calls.push_back ({ "end", index, 0.0f });
    }

    // Kept in arrival order, so tests can check the exact begin, value and end sequence.
    std::vector<HostCall> calls;
};

class EditorStoreTest : public testing::Test
{
protected:
    EditorStoreTest()
    {
        // Each element of the fixture's document names gui="rec", so this one factory makes all of
        // them.
        store.registerComponent ("rec", [] { return std::make_unique<RecordingWrapper>(); });
        // Pushed before build so that top-level elements become children of content, as the
        // nesting test expects.
        store.pushParent (&content);
        EXPECT_TRUE (store.build (document));
        // Added after build, so calls holds only what each test itself causes.
        processor.addListener (&host);
    }

    ~EditorStoreTest() override { processor.removeListener (&host); }

    RecordingWrapper& wrapper (const juce::String& key)
    {
        auto* w = dynamic_cast<RecordingWrapper*> (store.getWrapper (key));
        EXPECT_NE (w, nullptr) << key;
        return *w;
    }

    LogCapture log;
    VellmarkKick7702AudioProcessor processor;
    juce::Component content;
    EditorResources resources;
    PluginTour tour;
    // Declared after the processor, resources and tour it takes, so those are built first and
    // outlive the store.
    EditorParameterStore store{ processor.getParameterStore(), &processor, &processor.getTranslator(), resources,
                                tour };
    HostListener host;
};
} // namespace

TEST_F (EditorStoreTest, NumbersKeysInDocumentOrderWithTheKeyMapWhereItStands)
{
    struct Row
    {
        const char* key;
        int index;
    };
    // Indices follow document order: the error dialog is 0, the two key-map entries are 1 and 2,
    // the container is 3 and its children are 4 to 8, and the two meters are 9 and 10. Pseudo keys
    // count down from -1 and are left out of the key count of 11. Inside the container, a key is
    // the container's tag, an underscore, and the element's tag or its name in lower case without
    // spaces, so "High Pass" becomes attack_highpass.
    const Row rows[]{ { "errordialog", 0 }, { "preset_name_all", 1 }, { "Preset Name Attack", 2 },
                      { "attack", 3 },      { "attack_solo", 4 },     { "attack_highpass", 5 },
                      { "attack_file", 6 }, { "attack_own", 7 },      { "attack_both", 8 },
                      { "meter", 10 },      { "*miditrigger", -1 },   { "*levelindicator", -2 },
                      { "*tempo", -3 } };
    for (const auto& row : rows)
    {
        EXPECT_EQ (store.getKeyIndex (row.key), row.index) << row.key;
        EXPECT_EQ (store.getKey (row.index), row.key) << row.key;
    }
    EXPECT_EQ (store.getKeyCount(), 11);
    // Lookup is case-sensitive, so a key-map entry answers only to its own spelling.
    EXPECT_EQ (store.getKeyIndex ("preset name attack"), EditorParameterStore::unbound);

    // Key-map entries and pseudo keys have no element; parameters know their numbers.
    EXPECT_EQ (store.getWrapper (1), nullptr);
    EXPECT_EQ (store.getWrapper (-2), nullptr);
    // Only parameter elements have a parameter number: the file browser has -1, and parameter 1
    // maps back to key 5.
    EXPECT_EQ (store.getParameterNumber (4), 0);
    EXPECT_EQ (store.getParameterNumber (5), 1);
    EXPECT_EQ (store.getParameterNumber (6), -1);
    EXPECT_EQ (store.getKeyIndexOfParameter (1), 5);
}

TEST_F (EditorStoreTest, ADuplicateKeyIsLoggedAndTheLaterElementOwnsIt)
{
    // The second meter takes the key's index 10, while the first keeps its element at 9 under the
    // same key.
    EXPECT_EQ (store.getKeyIndex ("meter"), 10);
    ASSERT_NE (store.getWrapper (9), nullptr);
    EXPECT_EQ (store.getWrapper (9)->getKey(), "meter");
    EXPECT_TRUE (log.contains ("checkDupeTag", "ERROR", "Duplicate key found meter"));

    // The earlier element keeps its own bindings.
    ASSERT_EQ (dynamic_cast<RecordingWrapper*> (store.getWrapper (9))->bindings.size(), 2u);
    EXPECT_TRUE (dynamic_cast<RecordingWrapper*> (store.getWrapper (10))->bindings.empty());
}

TEST_F (EditorStoreTest, NestsContainersAndReadsTheCommonSettings)
{
    auto& panel = wrapper ("attack");
    EXPECT_EQ (panel.getParentComponent(), &content);
    EXPECT_EQ (panel.getPosition(), juce::Point<int> (10, 3)); // 10.9 is truncated
    EXPECT_EQ (wrapper ("attack_solo").getParentComponent(), &panel);
    EXPECT_EQ (wrapper ("attack_both").getParentComponent(), &panel);
    EXPECT_EQ (wrapper ("meter").getParentComponent(), &content); // back out after the container
    EXPECT_EQ (panel.getName(), "SAMPLE");
}

TEST_F (EditorStoreTest, RecordsBindingsAndDeliversToListenersInBindingOrder)
{
    const auto solo = store.getKeyIndex ("attack_solo");
    const auto file = store.getKeyIndex ("attack_file");
    auto& highPass = wrapper ("attack_highpass");

    // Two binds on one source give two roles and two deliveries; an unknown source none.
    ASSERT_EQ (highPass.bindings.size(), 2u);
    EXPECT_EQ (highPass.bindings[0].role, "inactive");
    EXPECT_EQ (highPass.bindings[0].source, solo);
    // Listeners of attack_file come in binding order: the SOLO element first, then the first meter
    // at 9.
    EXPECT_EQ (store.getListeners (file), (std::vector<int>{ store.getKeyIndex ("attack_solo"), 9 }));

    // A refresh of attack_solo reaches the high-pass element once for each of its two bindings.
    store.dispatch (PMsgFloat (PMsg::refresh, solo, 1.0f));
    EXPECT_EQ (highPass.received.size(), 2u);
    EXPECT_TRUE (wrapper ("attack_solo").received.empty()); // dispatch skips the key's own element

    // Pseudo keys are known sources.
    store.sendMessageFromEditor (PMsgFloat (PMsg::refresh, EditorParameterStore::levelIndicatorKeyIndex, 0.25f));
    // The first meter, at 9, is the one that binds *levelindicator, so a message on that pseudo
    // key reaches it; the host hears nothing of it.
    auto& meter = *dynamic_cast<RecordingWrapper*> (store.getWrapper (9));
    ASSERT_EQ (meter.received.size(), 1u);
    EXPECT_FLOAT_EQ (meter.received[0].value, 0.25f);
    EXPECT_TRUE (host.calls.empty());
}

TEST_F (EditorStoreTest, ALoneChangeOfAnAutomatableParameterIsOneHostGesture)
{
    const auto highPass = store.getKeyIndex ("attack_highpass");
    // Parameter 1, the high-pass knob, sits in host slot 1, which every host call below must name.
    const auto slot = processor.getParameterStore().getSlotOfParameter (1);
    ASSERT_EQ (slot, 1);

    // No gesture is open, so the store wraps this single change in its own begin and end.
    store.sendMessageFromEditor (PMsgFloat (PMsg::change, highPass, 500.0f));

    ASSERT_EQ (host.calls.size(), 3u);
    EXPECT_EQ (host.calls[0].what, "begin");
    EXPECT_EQ (host.calls[1].what, "value");
    EXPECT_EQ (host.calls[2].what, "end");
    for (const auto& call : host.calls)
        EXPECT_EQ (call.slot, slot);
    EXPECT_NEAR (processor.getParameterStore().getValue (1), 500.0f, 0.01f);
    // The host receives the normalised value, while the store keeps the plain 500.
    EXPECT_NEAR (host.calls[1].value, processor.getParameterStore().toNormalised (1, 500.0f), 1e-6f);
}

TEST_F (EditorStoreTest, ADragIsOneGestureAroundItsValues)
{
    const auto highPass = store.getKeyIndex ("attack_highpass");
    // With a gesture open, each change becomes a bare value call; the store adds no begin or end
    // of its own.
    store.beginGesture (highPass);
    for (const auto value : { 200.0f, 300.0f, 400.0f })
        store.sendMessageFromEditor (PMsgFloat (PMsg::change, highPass, value));
    store.endGesture (highPass);

    std::vector<juce::String> sequence;
    for (const auto& call : host.calls)
        sequence.push_back (call.what);
    EXPECT_EQ (sequence, (std::vector<juce::String>{ "begin", "value", "value", "value", "end" }));
    // Checked by parameter number: 1 is the high-pass knob's.
    EXPECT_FALSE (store.isGestureActive (1));

    // Gestures on keys that are no parameters are ignored.
    store.beginGesture (store.getKeyIndex ("attack_file"));
    // attack_file maps to no parameter, so nothing reaches the host.
    EXPECT_EQ (host.calls.size(), 5u);
}

TEST_F (EditorStoreTest, AHiddenParameterChangesWithoutTheHost)
{
    // attack_solo is parameter 0, the hidden switch: its value changes, but the host is never
    // told.
    store.sendMessageFromEditor (PMsgFloat (PMsg::change, store.getKeyIndex ("attack_solo"), 1.0f));
    EXPECT_EQ (processor.getParameterStore().getValue (0), 1.0f);
    EXPECT_TRUE (host.calls.empty());
}

TEST_F (EditorStoreTest, AnXmlMessageReplacesTheEntryAndFlagsEveryConsumer)
{
    auto& parameters = processor.getParameterStore();
    // Clears each consumer's changed flag first, so the checks below prove that sendXml set them
    // again.
    for (int consumer = 0; consumer < ProcessorParameterStore::consumerCount; ++consumer)
        (void) parameters.takeDataChanged ("attack_file", consumer);

    juce::XmlElement entry ("attack_file");
    entry.setAttribute ("file", "/somewhere/kick.wav");
    // The entry is stored under its tag, every consumer is flagged, and the elements bound to
    // attack_file are told.
    store.sendXml (entry);

    const auto stored = parameters.getNonParameterDataCopy ("attack_file");
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getStringAttribute ("file"), "/somewhere/kick.wav");
    for (int consumer = 0; consumer < ProcessorParameterStore::consumerCount; ++consumer)
        EXPECT_TRUE (parameters.takeDataChanged ("attack_file", consumer)) << consumer;

    EXPECT_TRUE (wrapper ("attack_file").received.empty()); // the sender hears nothing back
    ASSERT_EQ (wrapper ("attack_solo").received.size(), 1u);
    EXPECT_EQ (wrapper ("attack_solo").received[0].xmlTag, "attack_file");

    // A tag that is no key goes nowhere and says so.
    store.sendXml (juce::XmlElement ("nothing_here"));
    EXPECT_TRUE (
        log.contains ("sendMessage", "ERROR", "ERROR: Unexpected key in message. Check key_map? (nothing_here)"));
    // An unknown tag leaves nothing in the data store.
    EXPECT_EQ (parameters.getNonParameterDataCopy ("nothing_here"), nullptr);
}

TEST_F (EditorStoreTest, NoticesGoToTheErrorHandlerOrTheLog)
{
    // No handler is set yet, so the notice is written to the log under sendMessageFromEditor.
    store.sendNotice ("first");
    EXPECT_TRUE (log.contains ("sendMessageFromEditor", "ERROR",
                               "ERRORS: (a) No error handler AND (b) This shit just happened: first"));

    auto& dialog = wrapper ("errordialog");
    // From here on, notices go to the handler as notice messages, in this case with key index 0.
    store.setErrorHandler (&dialog);
    store.sendNotice ("second");
    ASSERT_EQ (dialog.received.size(), 1u);
    EXPECT_EQ (dialog.received[0].kind, PMsg::notice);
    EXPECT_EQ (dialog.received[0].keyIndex, 0);
    EXPECT_EQ (dialog.received[0].text, "second");
}

TEST_F (EditorStoreTest, RestoringXmlStatesReachesTheOwnerAndItsListeners)
{
    juce::XmlElement state ("VELLMARK");
    auto* data = state.createNewChildElement ("data");
    data->createNewChildElement ("attack_file")->setAttribute ("file", "/a/b.wav");
    data->createNewChildElement ("stranger");
    processor.getParameterStore().setStateInformationFromXml (&state, false, false);

    log.mark();
    // Each stored data entry is sent as a refresh to the element that owns its key and to that
    // key's listeners; an entry with no matching key is only logged.
    store.restoreXmlStates();

    for (const auto* key : { "attack_file", "attack_solo" })
    {
        ASSERT_EQ (wrapper (key).received.size(), 1u) << key;
        EXPECT_EQ (wrapper (key).received[0].kind, PMsg::refresh);
        EXPECT_EQ (wrapper (key).received[0].xmlTag, "attack_file");
    }
    EXPECT_TRUE (log.contains ("restoreXmlStates", "DEBUG", "EditorParameterStore::restoreXmlStates()"));
    EXPECT_TRUE (log.contains ("restoreXmlStates", "DEBUG", "Unhandled key found in NPD store stranger"));
}

TEST_F (EditorStoreTest, SettlesPresetGroupsAsTheElementsArrive)
{
    // Group members come in document order: the key-map entry named for the group, the container,
    // and the children that inherit or name the group; attack_own is left out.
    EXPECT_EQ (store.getKeysOfGroup ("attack"),
               juce::StringArray (
                   { "Preset Name Attack", "attack", "attack_solo", "attack_highpass", "attack_file", "attack_both" }));
    // "attack,all" lists the key in "all" twice; an own empty text leaves the container's group.
    const auto all = store.getKeysOfGroup ("all");
    // The key's two places in "all" are the fourth-last and the third-last.
    EXPECT_EQ (all.indexOf ("attack_both"), all.size() - 4);
    EXPECT_EQ (all[all.size() - 3], "attack_both");
    EXPECT_TRUE (all.contains ("attack_own"));
    EXPECT_FALSE (store.getKeysOfGroup ("attack").contains ("attack_own"));
    EXPECT_TRUE (store.getKeysOfGroup ("nothing").isEmpty());
}

TEST_F (EditorStoreTest, ReadsTheTourSteps)
{
    const auto& steps = store.getTour().getSteps();
    // There is one step per tour child, and a step is kept even when its target is missing.
    ASSERT_EQ (steps.size(), 4u);
    EXPECT_EQ (steps[0].kind, PluginTour::info);
    // An info step gets the title Tour and keeps its text whole, separator included.
    EXPECT_EQ (steps[0].title, "Tour");
    EXPECT_EQ (steps[0].text, "Title::Body");
    EXPECT_EQ (steps[0].target, nullptr);
    EXPECT_EQ (steps[1].kind, PluginTour::show);
    EXPECT_EQ (steps[1].target, &wrapper ("attack_file"));
    EXPECT_EQ (steps[2].kind, PluginTour::reveal);
    EXPECT_EQ (steps[2].target, &wrapper ("attack"));
    // The hide step names an unknown tag, so its target is null and the miss is logged.
    EXPECT_EQ (steps[3].kind, PluginTour::hide);
    EXPECT_EQ (steps[3].target, nullptr);
    EXPECT_TRUE (log.contains ("handleTour", "ERROR", "Tour step names no element: nowhere"));
}

TEST (EditorStore, LeavesOutAnUnknownElementWithItsChildrenAndSaysSo)
{
    LogCapture log;
    VellmarkKick7702AudioProcessor processor;
    juce::Component content;
    EditorResources resources;
    PluginTour tour;
    EditorParameterStore store (processor.getParameterStore(), &processor, &processor.getTranslator(), resources, tour);
    store.registerComponent ("rec", [] { return std::make_unique<RecordingWrapper>(); });
    store.pushParent (&content);

    RecordingWrapper errors;
    store.setErrorHandler (&errors);
    // The container with an unknown gui type is dropped together with everything inside it, nested
    // containers included, and each miss is reported to the handler.
    ASSERT_TRUE (store.build (R"(<root>
        <container name="odd" gui="sparkly"><object name="inside" gui="rec"/><container name="deeper" gui="rec"/></container>
        <container name="fine" gui="rec"><object name="child" gui="rec"/></container>
        <object name="nogui"/>
      </root>)"));

    EXPECT_EQ (store.getWrapper ("odd"), nullptr);
    EXPECT_EQ (store.getWrapper ("odd_inside"), nullptr);
    EXPECT_EQ (store.getWrapper ("odd_deeper"), nullptr);
    // Skipped elements take no index, so fine becomes key 0.
    EXPECT_EQ (store.getKeyIndex ("fine"), 0);
    ASSERT_NE (store.getComponentForKey ("fine_child"), nullptr);
    EXPECT_EQ (store.getComponentForKey ("fine_child")->getParentComponent(), store.getComponentForKey ("fine"));
    EXPECT_EQ (store.getComponentForKey ("fine")->getParentComponent(), &content);

    // Two reports arrive: the unknown type first, then the object that has no gui at all.
    ASSERT_EQ (errors.received.size(), 2u);
    EXPECT_TRUE (errors.received[0].text.contains ("\"sparkly\""));
    EXPECT_TRUE (errors.received[1].text.contains ("nogui"));
    EXPECT_TRUE (log.containsStart ("EditorParameterStore", "ERROR", "Unknown interface element type \"sparkly\""));
}

TEST (EditorStore, AnUnreadableDocumentBuildsNothingAndSaysSo)
{
    VellmarkKick7702AudioProcessor processor;
    EditorResources resources;
    PluginTour tour;
    EditorParameterStore store (processor.getParameterStore(), &processor, &processor.getTranslator(), resources, tour);
    RecordingWrapper errors;
    store.setErrorHandler (&errors);
    // The text is cut off mid-tag and fails to parse: build returns false, no keys exist, and the
    // handler gets exactly one report.
    EXPECT_FALSE (store.build ("<root><object name=\"a\""));
    EXPECT_EQ (store.getKeyCount(), 0);
    ASSERT_EQ (errors.received.size(), 1u);
}

TEST (ParameterMessages, ReadTheirPayloadThroughEverySlot)
{
    struct BoolCase
    {
        float value;
        bool on;
    };
    // getBool is true only above 0.5: 0.5 and negative values read as false, while 0.51 reads as
    // true.
    for (const auto c : { BoolCase{ 0.0f, false }, BoolCase{ 0.5f, false }, BoolCase{ 0.51f, true },
                          BoolCase{ 1.0f, true }, BoolCase{ -1.0f, false } })
        EXPECT_EQ (PMsgFloat (PMsg::change, 3, c.value).getBool(), c.on) << c.value;

    // A string message reads as zero and false through the float and bool readers.
    const PMsgString text (PMsg::notice, 0, "hello");
    EXPECT_TRUE (text.isString());
    EXPECT_FALSE (text.isFloat());
    EXPECT_EQ (text.getFloat(), 0.0f);
    EXPECT_FALSE (text.getBool());

    juce::String file ("untouched"), backup ("untouched");
    // Float and string messages carry no file, and the output strings stay as they were.
    EXPECT_FALSE (PMsgFloat (PMsg::change, 1, 1.0f).getFileAndBackup (file, backup));
    EXPECT_FALSE (text.getFileAndBackup (file, backup));
    EXPECT_EQ (file, "untouched");

    // Both forms of a sample entry.
    juce::XmlElement attributes ("attack_file");
    // Attribute form: file and backup_file are attributes on the entry itself.
    attributes.setAttribute ("file", "/k/a.wav");
    attributes.setAttribute ("backup_file", "a.wav");
    EXPECT_TRUE (PMsgXmlElement (PMsg::refresh, 5, &attributes).getFileAndBackup (file, backup));
    EXPECT_EQ (file, "/k/a.wav");
    EXPECT_EQ (backup, "a.wav");

    juce::XmlElement child ("attack_file");
    child.createNewChildElement ("other")->setAttribute ("name", "/wrong.wav");
    // Child form: the file is the name of a FILE child, and other children are passed over even
    // when they have a name. With no backup attribute the backup is empty, and getText returns the
    // FILE child's text.
    auto* fileChild = child.createNewChildElement ("FILE");
    fileChild->setAttribute ("name", "/k/b.wav");
    fileChild->addTextElement ("inner");
    EXPECT_TRUE (PMsgXmlElement (PMsg::refresh, 5, &child).getFileAndBackup (file, backup));
    EXPECT_EQ (file, "/k/b.wav");
    EXPECT_EQ (backup, "");
    EXPECT_EQ (PMsgXmlElement (PMsg::refresh, 5, &child).getText(), "inner");

    juce::XmlElement empty ("attack_file");
    file = backup = "untouched";
    // An entry with neither form still succeeds and empties the file; only a null element fails.
    EXPECT_TRUE (PMsgXmlElement (PMsg::refresh, 5, &empty).getFileAndBackup (file, backup));
    EXPECT_EQ (file, "");
    EXPECT_FALSE (PMsgXmlElement (PMsg::refresh, 5, nullptr).getFileAndBackup (file, backup));
}

TEST (EditorStore, ReadsLayoutNumbersAndNamesTheOnesThatAreNot)
{
    LogCapture log;
    VellmarkKick7702AudioProcessor processor;
    juce::Component content;
    EditorResources resources;
    PluginTour tour;
    EditorParameterStore store (processor.getParameterStore(), &processor, &processor.getTranslator(), resources, tour);
    store.registerComponent ("rec", [] { return std::make_unique<RecordingWrapper>(); });
    store.pushParent (&content);
    ASSERT_TRUE (store.build (R"(<root>
        <object name="sized" gui="rec"><size width="30" height="20"/><location x="10.9" y="3"/></object>
        <object name="lamp" gui="rec"><location x="4" y="5"/><size width="19"/></object>
        <object name="broken" gui="rec"><location x="left" y="7"/><size width="wide" height="12"/></object>
        <object name="tip" gui="rec"><tooltip>First line./Second line.</tooltip></object>
      </root>)"));

    struct Row
    {
        const char* key;
        juce::Rectangle<int> bounds;
    };
    // sized: 10.9 is truncated to 10. lamp: the missing height becomes 0 with no error logged.
    // broken: each non-number becomes 0 and is logged, while the valid numbers stay.
    for (const auto& row :
         { Row{ "sized", { 10, 3, 30, 20 } }, Row{ "lamp", { 4, 5, 19, 0 } }, Row{ "broken", { 0, 7, 0, 12 } } })
        EXPECT_EQ (store.getComponentForKey (row.key)->getBounds(), row.bounds) << row.key;

    EXPECT_TRUE (
        log.contains ("configureCommon", "ERROR", "\"broken\": location x \"left\" is not a number; 0 is used"));
    EXPECT_TRUE (
        log.contains ("configureCommon", "ERROR", "\"broken\": size width \"wide\" is not a number; 0 is used"));
    EXPECT_FALSE (log.containsStart ("configureCommon", "ERROR", "\"lamp\""));

    auto* tip = dynamic_cast<juce::SettableTooltipClient*> (store.getComponentForKey ("tip"));
    ASSERT_NE (tip, nullptr);
    // A slash in the tooltip text becomes a line break.
    EXPECT_EQ (tip->getTooltip(), "First line.\nSecond line.");
}
