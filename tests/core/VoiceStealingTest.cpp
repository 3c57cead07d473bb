/*
 * Checks that VellmarkSynthesiser's note-on leaves its voices playing the same notes a plain
 * juce::Synthesiser would, across scripted note sequences, and that this note-on allocates
 * nothing. Each case gives both synthesisers the same number of HeldVoice voices and one AnySound,
 * feeds both the same events, and compares every voice's playing note after each note-on. An
 * AudioThreadMonitor watches only the kick synthesiser's note-on calls.
 */
#include "core/AudioThreadMonitor.h"
#include "engine/VellmarkSynthesiser.h"
#include "params/ProcessorParameterStore.h"

#include <gtest/gtest.h>

namespace
{
// Accepts every note and channel, so the sound never limits which voice a note can take.
struct AnySound final : juce::SynthesiserSound
{
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

// A voice that sounds until it is cut: a note-off with tail-off leaves it playing, released.
struct HeldVoice final : juce::SynthesiserVoice
{
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool allowTailOff) override
    {
        // A hard stop frees the voice, and getCurrentlyPlayingNote then reports -1 for it; with
        // tail-off the note stays.
        if (! allowTailOff)
            clearCurrentNote();
    }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
};

// A template so the same setup serves both synthesiser types. Each synthesiser receives the
// objects created here with new.
template <typename Synth>
void addVoices (Synth& synth, int count)
{
    synth.addSound (new AnySound());
    for (int i = 0; i < count; ++i)
        synth.addVoice (new HeldVoice());
}

// Lists notes by voice index, so the two synthesisers match only if the same voice index holds the
// same note; a free voice shows -1.
std::vector<int> notesOf (const juce::Synthesiser& synth)
{
    std::vector<int> notes;
    for (int i = 0; i < synth.getNumVoices(); ++i)
        notes.push_back (synth.getVoice (i)->getCurrentlyPlayingNote());
    return notes;
}

// A note-on for a positive note; a negative note makes the loop send a note-off with tail-off for
// that note on the same channel.
struct Event
{
    int channel;
    int note; // negative: note-off of -note
};
} // namespace

// The allocation-free stealing picks the voice JUCE's own stealing picks, in every branch of
// its rules: same note, released, not held, unprotected, and the protected lowest and highest.
TEST (VoiceStealing, StealsTheVoiceJuceWouldStealWithoutAllocating)
{
    struct Case
    {
        const char* name;
        int voices;
        std::vector<Event> events;
    };
    // The voice counts are small (two or three), so the later note-ons must steal, and each case
    // steers which kind of voice JUCE's rules pick.
    const std::vector<Case> cases{
        { "oldest released kick", 2, { { 1, 36 }, { 1, 40 }, { 1, 45 }, { 1, 50 } } },
        { "same note again", 2, { { 1, 36 }, { 2, 40 }, { 3, 36 } } },
        { "two held, lowest and highest protected", 2, { { 1, 36 }, { 2, 40 }, { 3, 45 } } },
        { "middle note unprotected", 3, { { 1, 36 }, { 2, 50 }, { 3, 43 }, { 4, 60 } } },
        { "released before held", 3, { { 1, 36 }, { 2, 50 }, { 3, 43 }, { 3, -43 }, { 4, 60 } } },
        { "one shot off, note-offs release", 2, { { 1, 36 }, { 2, 40 }, { 2, -40 }, { 1, -36 }, { 3, 38 } } },
    };

    ProcessorParameterStore store;
    for (const auto& [name, voices, events] : cases)
    {
        // A fresh pair for each case, so no voice state carries over from one case into the next.
        VellmarkSynthesiser kick (store, true);
        juce::Synthesiser reference;
        addVoices (kick, voices);
        addVoices (reference, voices);
        kick.setOneShot (false);

        // A new monitor per case, so any allocation it counts belongs to this case alone.
        AudioThreadMonitor monitor;
        for (const auto& [channel, note] : events)
        {
            if (note < 0)
            {
                kick.noteOff (channel, -note, 0.0f, true);
                reference.noteOff (channel, -note, 0.0f, true);
                continue;
            }

            {
                // Only the kick's note-on sits inside the watch; note-offs and the reference's
                // calls are not counted.
                const AudioThreadMonitor::ScopedWatch watch (monitor);
                kick.noteOn (channel, note, 1.0f);
            }
            // The kick synthesiser first releases whatever sounds on the channel.
            reference.allNotesOff (channel, true);
            reference.noteOn (channel, note, 1.0f);
            EXPECT_EQ (notesOf (kick), notesOf (reference)) << name << ", note " << note;
        }
        // In builds where the monitor cannot run, the notes are still compared, but the allocation
        // count is not checked.
        if (AudioThreadMonitor::isAvailable())
            EXPECT_EQ (monitor.getAllocations(), 0) << name;
    }
}
