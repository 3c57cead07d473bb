#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <future>

// The editor's background, decoded once per process: the 444 x 1500 picture and a copy at
// half size, the size it is drawn at when the editor is not zoomed. Decoding the large picture
// is the longest step of opening an editor, so the first Share starts it on a worker thread
// and the editor builds its widgets meanwhile; drawing waits for it if it is not done yet.
//
// Holders (every editor and the processor) keep a Share; the artwork goes with the last one.
// Message thread.
class EditorArtwork final
{
public:
    class Share
    {
    public:
        Share();
        ~Share();

        Share (const Share&) = delete;
        Share& operator= (const Share&) = delete;

        // Makes the artwork (and starts decoding it) on first use; valid while this Share lives.
        [[nodiscard]] EditorArtwork& get() const;
    };

    static constexpr int backgroundWidth = 444, backgroundHeight = 1500;

    // Draws the background over `area` (its logical size, half the picture's), at the
    // context's scale: the half-size copy where that is one pixel for one, the full picture
    // otherwise. False, drawing nothing, when the embedded data is no picture.
    bool drawBackground (juce::Graphics& g, juce::Rectangle<int> area);

    // The full picture (invalid when the embedded data is no picture); waits for the decoding.
    [[nodiscard]] const juce::Image& getBackground();

private:
    EditorArtwork();
    ~EditorArtwork();

    struct Pictures
    {
        juce::Image full, half;
    };

    const Pictures& pictures();

    std::future<Pictures> decoding;
    Pictures decoded;
    bool ready = false;
};
