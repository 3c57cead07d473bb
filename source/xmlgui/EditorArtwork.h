#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <future>

// The editor's background, once per process: the 444 x 1500 picture and a copy at half size,
// the size it is drawn at when the editor is not zoomed. The half-size copy ships as raw
// pixels that the artwork tool drew from the picture, so an unzoomed editor shows its
// background without decoding anything; the full picture is decoded only for a zoomed view,
// on a worker thread as soon as the editor knows it is zoomed.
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

        // Makes the artwork on first use; valid while this Share lives.
        [[nodiscard]] EditorArtwork& get() const;
    };

    static constexpr int backgroundWidth = 444, backgroundHeight = 1500;

    // Draws the background over `area` (its logical size, half the picture's), at the
    // context's scale: the half-size copy where that is one pixel for one, the full picture
    // otherwise. False, drawing nothing, when the embedded data is no picture.
    bool drawBackground (juce::Graphics& g, juce::Rectangle<int> area);

    // Starts decoding the full picture on a worker thread, unless that has begun: for a view
    // about to be drawn zoomed.
    void prepareFullPicture();

    // The full picture (invalid when the embedded data is no picture); decodes it, or waits
    // for the decoding, if need be.
    [[nodiscard]] const juce::Image& getBackground();

    [[nodiscard]] bool hasHalfSizeCopy() const noexcept { return half.isValid(); }
    [[nodiscard]] bool isFullPictureDecoded() const noexcept { return fullDecoded; }

private:
    EditorArtwork();
    ~EditorArtwork();

    juce::Image half;
    std::future<juce::Image> decoding;
    juce::Image full;
    bool fullDecoded = false;
};
