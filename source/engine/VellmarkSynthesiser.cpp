/*
 * Wraps juce::Synthesiser for the kick engine. Each note-on first ends every note on its channel,
 * and note-offs are dropped in one-shot mode. Voices take their parameters from the store only in
 * blocks where one of them is sounding. When the synthesiser holds exactly two KickSynthVoice
 * voices, they render through one shared call. For up to maximumStealableVoices voices, stealing
 * prefers a voice already on the new note, then the oldest released or unheld voice, and shields
 * the lowest and highest held notes until nothing else is left.
 */
#include "engine/VellmarkSynthesiser.h"

#include "engine/KickSynthVoice.h"
#include "params/ProcessorParameterStore.h"

#include <algorithm>
#include <array>

VellmarkSynthesiser::VellmarkSynthesiser (ProcessorParameterStore& s, bool isLive)
    : store (s)
    , parameters (isLive)
{
}

void VellmarkSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);
    // Ending every note on the channel with tail-off, before the base noteOn, leaves older notes
    // on this channel only in their tail-off once the new note starts.
    allNotesOff (midiChannel, true);
    juce::Synthesiser::noteOn (midiChannel, midiNoteNumber, velocity);
    // Every note starts a voice (stealing is on): the waveform display shows the new kick.
    if (parameters.readsRamps())
        store.noteTriggered.store (true, std::memory_order_relaxed);
}

void VellmarkSynthesiser::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    // In one-shot mode a key release never cuts a kick short.
    if (isOneShot())
        return;
    juce::Synthesiser::noteOff (midiChannel, midiNoteNumber, velocity, allowTailOff);
}

void VellmarkSynthesiser::renderVoices (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    // The store has prepared this block's ramps already; while nothing sounds, nothing reads them.
    if (numSamples > 0
        && std::any_of (voices.begin(), voices.end(), [] (const auto* voice) { return voice->isVoiceActive(); }))
        parameters.readFrom (store);

    // The pair path returns early, so the base per-voice render runs only for other voice counts
    // or types.
    if (voices.size() == 2)
        if (auto* first = dynamic_cast<KickSynthVoice*> (voices.getUnchecked (0)))
            if (auto* second = dynamic_cast<KickSynthVoice*> (voices.getUnchecked (1)))
            {
                KickSynthVoice::renderTogether (*first, *second, buffer, startSample, numSamples);
                return;
            }
    juce::Synthesiser::renderVoices (buffer, startSample, numSamples);
}

juce::SynthesiserVoice* VellmarkSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                                               int midiNoteNumber) const
{
    if (voices.size() > maximumStealableVoices)
        return juce::Synthesiser::findVoiceToSteal (soundToPlay, midiChannel, midiNoteNumber);

    // Reuse the oldest kicks first; protect the lowest and highest notes still held, unless
    // nothing else is left.
    std::array<juce::SynthesiserVoice*, maximumStealableVoices> usable{};
    size_t count = 0;
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;

    for (auto* voice : voices)
    {
        if (! voice->canPlaySound (soundToPlay))
            continue;

        usable[count++] = voice;
        // Re-sorting after each insertion keeps usable ordered oldest first, so oldest() below
        // returns the earliest-started voice that passes its test.
        std::sort (usable.begin(), usable.begin() + (std::ptrdiff_t) count,
                   [] (const juce::SynthesiserVoice* a, const juce::SynthesiserVoice* b)
                   { return a->wasStartedBefore (*b); });

        if (! voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote();
            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;
            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    // With one held note, low and top are the same voice, so only low stays protected; with none
    // held, both are null.
    if (top == low)
        top = nullptr;

    const auto oldest = [&] (auto&& accepts) -> juce::SynthesiserVoice*
    {
        for (size_t i = 0; i < count; ++i)
            if (accepts (usable[i]))
                return usable[i];
        return nullptr;
    };
    const auto unprotected = [&] (const juce::SynthesiserVoice* v) { return v != low && v != top; };

    if (auto* v = oldest ([&] (auto* voice) { return voice->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return v;
    if (auto* v = oldest ([&] (auto* voice) { return unprotected (voice) && voice->isPlayingButReleased(); }))
        return v;
    // Example: with held notes 36, 40 and 43 and no released voices, 36 is low and 43 is top, so
    // the next test picks the voice on 40.
    if (auto* v = oldest ([&] (auto* voice) { return unprotected (voice) && ! voice->isKeyDown(); }))
        return v;
    if (auto* v = oldest (unprotected))
        return v;
    // Reached only when every usable voice is protected; top goes before low, and with no usable
    // voice both are null.
    return top != nullptr ? top : low;
}
