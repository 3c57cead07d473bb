/*
 * Builds a kick voice and prepares each note and each render call: startNote resets the per-note
 * state and sets initPending, setUpNote later fixes the note's settings from the parameters and
 * clears that flag, and prepareCall reads everything a render call needs once into CallSettings.
 * Filter designs come from the Memo caches in designs and are loaded into the voice's biquad banks
 * and sample players. note and state are members shared by these steps and by the chunked render
 * stages.
 */
#include "engine/KickSynthVoice.h"
#include "engine/KickSynthVoiceChunk.h"

#include "engine/LiveSample.h"
#include "engine/dsp/BiquadDesign.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double twoPi = 2.0 * std::numbers::pi;
// The body mode number that selects the BodyPitch::Tough sweep.
constexpr int toughMode = 1;

// Body mode and drive mode numbers come from floats that may hold anything.
int integerPart (float value) noexcept { return (int) std::clamp (std::trunc (value), -1000.0f, 1000.0f); }
} // namespace

KickSynthVoice::KickSynthVoice (const VoiceParameters& parameters, LiveSample& layer1, LiveSample& layer2, int number)
    : params (parameters)
    , layers{ &layer1, &layer2 }
    , voiceNumber (number)
    , live (parameters.readsRamps())
    , tables (getWaveformTables())
    , steppedSine (makeSteppedSineTable())
    , chunk (std::make_unique<Chunk>())
{
    // Starts idle with silent filters and distortion, so the first note hears no leftover state.
    state.shelves.clear();
    state.mids.clear();
    state.legacyDistortion.reset();
    state.fadeStep = 0;
    state.timeMs = 0.0;
    (void) KickFade::gains(); // built here, never on the audio thread
    // No note yet, so there is nothing to set up.
    initPending = false;
}

KickSynthVoice::~KickSynthVoice() = default;

double KickSynthVoice::getEffectiveSampleRate() const noexcept
{
    // A host that has not told its rate (or told nonsense) gets the default.
    const double rate = getSampleRate();
    return std::isfinite (rate) && rate > 0.0 ? rate : 44100.0;
}

void KickSynthVoice::startNote (int midiNoteNumber, float noteVelocity, juce::SynthesiserSound*, int)
{
    state.timeMs = 0.0;
    state.phase = 0.0;

    // Equal-tempered MIDI pitch: note 69 gives 440 Hz, note 57 gives 220 Hz.
    noteFrequency = (float) (440.0 * std::pow (2.0, (midiNoteNumber - 69) / 12.0));
    noteNumber = midiNoteNumber;
    velocity = noteVelocity;

    state.tailOff = false;
    // The note's settings are set up at the first render call, where setUpNote receives the sample
    // rate.
    initPending = true;
    state.fadeStep = 0;

    // A retriggered voice must not carry the previous kick's sample playback, equaliser or
    // distortion tails into the new one.
    for (auto& p : state.players)
        p.clear();
    state.shelves.clear();
    state.mids.clear();
    state.legacyDistortion.reset();
}

void KickSynthVoice::stopNote (float, bool allowTailOff)
{
    // Tail-off only raises a flag for the render stages to act on; otherwise the voice is freed at
    // once.
    if (allowTailOff)
        state.tailOff = true;
    else
        clearCurrentNote();
}

double KickSynthVoice::getEndFrequency() const noexcept
{
    // Auto-play notes use note 0, so they always take the knob's end frequency.
    if (params.plainIsOn (Param::tweaksMidiKeys) && live && noteNumber != 0)
        return noteFrequency * 0.25;
    return params.plain (Param::bodyEnd);
}

void KickSynthVoice::setUpNote (double sampleRate, double endFrequency)
{
    state.currentFrequency = params.plain (Param::bodyStart);
    note.bodyMode = integerPart (params.plain (Param::bodyMode));
    if (note.bodyMode == toughMode)
        state.tough.start (sampleRate, params.plain (Param::bodyStart), endFrequency,
                           params.plain (Param::bodyPitchDecay), params.plain (Param::bodyCurve),
                           params.plain (Param::tweaksToughChirp));
    // A 5 ms boost: 240 samples at 48 kHz.
    note.boostLength = (int) std::trunc (0.005 * sampleRate);
    state.boostCounter = note.boostLength;

    const int compatibilityMode = params.getCompatibilityMode();
    note.driveMode = DriveMode::forNote (params.plain (Param::waveformDrive), params.plain (Param::waveformDriveMode),
                                         compatibilityMode);
    // Compatibility mode 1 selects the legacy behaviour.
    note.legacy = compatibilityMode == 1;

    // Semitones to frequency ratios: +12 gives 2.0, -12 gives 0.5.
    note.pitchRatios = { std::pow (2.0, params.plain (Param::tweaksAttackPitch) / 12.0),
                         std::pow (2.0, params.plain (Param::tweaksAttack2Pitch) / 12.0) };
    note.highPassLimit = params.plain (Param::tweaksHpf);
    note.twoPiOverSampleRate = twoPi / sampleRate;
    // The phase parameter is a fraction of a cycle: 0.25 gives π/2.
    note.phaseOffset = params.plain (Param::waveformPhase) * twoPi;
    state.punch.start (params.plain (Param::tweaksPunch), sampleRate);
    state.exponentialEnvelope.start();
    state.linearEnvelope.start();
    state.sampleCounter = 0;
    initPending = false;
}

void KickSynthVoice::prepareCall (CallSettings& call, juce::AudioBuffer<float>& buffer, int first, int last,
                                  double sampleRate)
{
    // At 48 kHz: 0.0208 ms per sample and 48 samples per ms.
    call.msPerSample = 1000.0 / sampleRate;
    call.samplesPerMs = sampleRate * 0.001;

    // Each ramp covers this call's samples first to last.
    call.attack.prepare (params, Param::bodyAttack, first, last);
    call.hold.prepare (params, Param::bodyHold, first, last);
    call.decay.prepare (params, Param::bodyDecay, first, last);
    call.deep.prepare (params, Param::bodyDeep, first, last);
    call.cut.prepare (params, Param::tweaksCut, first, last);
    call.position.prepare (params, Param::tweaksTime, first, last);
    call.width.prepare (params, Param::tweaksWidth, first, last);
    call.bodyGain.prepare (params, Param::tweaksBodyGain, first, last);
    call.drive.prepare (params, Param::waveformDrive, first, last);
    call.layerDecay[0].prepare (params, Param::attackDecay, first, last);
    call.layerDecay[1].prepare (params, Param::attack2Decay, first, last);
    call.layerGain[0].prepare (params, Param::attackGain, first, last);
    call.layerGain[1].prepare (params, Param::attack2Gain, first, last);

    const int channels = buffer.getNumChannels();
    for (int c = 0; c < std::min (channels, call.channels()); ++c)
        call.out[(size_t) c] = buffer.getWritePointer (c); // also marks the buffer as not clear

    call.startFrequency = params.plain (Param::bodyStart);
    call.sweepMs = params.plain (Param::bodyPitchDecay);
    call.curve = params.plain (Param::bodyCurve);
    call.driveOver6 = params.plain (Param::waveformDrive) / 6.0f;
    call.plainDrive = params.plain (Param::waveformDrive);
    call.toughShaper = params.plain (Param::bodyMode) == 1.0f;
    call.layerSolo = { params.plainIsOn (Param::attackSolo), params.plainIsOn (Param::attack2Solo) };
    // A soloed layer plays even when its enable switch is off, and any solo mutes the body.
    call.layerPlays = { call.layerSolo[0] || params.plainIsOn (Param::attackEnable1),
                        call.layerSolo[1] || params.plainIsOn (Param::attackEnable2) };
    call.bodyMuted = call.layerSolo[0] || call.layerSolo[1] || ! params.plainIsOn (Param::bodyBody);

    for (size_t layer = 0; layer < 2; ++layer)
    {
        const auto cutoff = params.plain (layer == 0 ? Param::attackHighpass : Param::attack2Highpass);
        const auto& filter = designs.layers[layer].get (SamplePlayer::filterFor, cutoff, sampleRate);
        state.players[layer].prepare (filter, *layers[layer]);
        // One layer's filter goes to both of its lanes: lanes 0 and 1 are layer 1, lanes 2 and 3
        // are layer 2.
        call.layerFilters.set ((int) layer * 2, filter);
        call.layerFilters.set ((int) layer * 2 + 1, filter);
    }

    const auto& shelf =
        designs.shelf.get (BiquadDesign::hiShelf, (double) params.plain (Param::tweaksHiShelf), sampleRate);
    const auto& mid = designs.mid.get (BiquadDesign::peaking, (double) params.plain (Param::tweaksEqGain),
                                       (double) params.plain (Param::tweaksEqFreq), sampleRate);
    // Split output also equalises the attack pair on lanes 2 and 3; otherwise only left and right
    // are set.
    for (int lane = 0; lane < (call.split ? 4 : 2); ++lane)
    {
        state.shelves.setCoefficients (lane, shelf);
        state.mids.setCoefficients (lane, mid);
    }

    // The legacy distortion's filter is designed only when the note uses that drive mode.
    if (note.driveMode == DriveMode::legacyDist)
        state.legacyDistortion.prepare (designs.legacy.get (LegacyDistortion::filterFor, sampleRate));

    const double sensitivity = params.plain (Param::tweaksVelSens);
    // Sensitivity is a percentage and the factor is cubed: velocity 0.5 at sensitivity 100 gives
    // 0.5, then a gain of 0.125; sensitivity 0 always gives 1.
    const double velocityFactor = (velocity - 1.0) * sensitivity * 0.01 + 1.0;
    call.velocityGain = (float) (velocityFactor * velocityFactor * velocityFactor);
}
