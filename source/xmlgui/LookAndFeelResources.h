#pragma once

#include "support/PluginProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// What every look and feel, panel and editor of the process draws with, decoded once: the two
// embedded typefaces, the panel texture, the maker's logo and the named images of the image
// cache, plus the one tooltip window, which follows the "TooltipsEnabled" property.
//
// Holders (every LookAndFeelVM, every XmlPanel, the processor) keep a Share. A Share only
// counts: the resources are made by the first use and deleted when the last Share goes, so a
// processor without an editor never decodes fonts. Message thread, except that a Share may be
// made and dropped on any thread.
class LookAndFeelResources final : private juce::Value::Listener
{
public:
    class Share
    {
    public:
        Share();
        ~Share();

        Share (const Share&) = delete;
        Share& operator= (const Share&) = delete;

        // Makes the resources on first use; valid while this Share lives.
        [[nodiscard]] LookAndFeelResources& get() const;
    };

    // The image cache key of a named image: the hash of the full path of a file named
    // "-vellmarkcache-" + name in the user's home folder. Image elements look images up by it.
    [[nodiscard]] static juce::int64 imageCacheKey (const juce::String& name);

    // Decodes the PNG and makes it the image cache's entry for the name (replacing an earlier
    // one). The resources keep the image alive, so the cache never drops it. Returns false,
    // registering nothing, when the data is no picture.
    bool registerImage (const juce::String& name, const void* pngData, size_t size);
    bool registerImage (const juce::String& name, const juce::Image& image);

    [[nodiscard]] juce::Typeface::Ptr getPrimaryTypeface() const noexcept { return primaryTypeface; }
    [[nodiscard]] juce::Typeface::Ptr getSecondaryTypeface() const noexcept { return secondaryTypeface; }
    [[nodiscard]] juce::Font getPrimaryFont (float height) const;
    [[nodiscard]] juce::Font getSecondaryFont (float height) const;
    [[nodiscard]] const juce::Font& getDefaultFont() const noexcept { return defaultFont; }

    // Decoded when a panel first draws it: the first view of an editor shows none.
    [[nodiscard]] const juce::Image& getTexture();
    [[nodiscard]] const juce::Image& getLogo() const noexcept { return logo; }

    [[nodiscard]] juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }

    static constexpr int tooltipDelayMs = 700;

private:
    LookAndFeelResources();
    ~LookAndFeelResources() override;

    static LookAndFeelResources& getOrCreate();
    void followTooltipSetting();
    void valueChanged (juce::Value& value) override;

    struct NamedImage
    {
        juce::String name;
        juce::Image image;
    };

    juce::Typeface::Ptr primaryTypeface;
    juce::Typeface::Ptr secondaryTypeface;
    juce::Font defaultFont;
    juce::Image logo;
    juce::Image texture;
    std::vector<NamedImage> namedImages;

    PluginProperties::Share properties;
    juce::Value tooltipsEnabled;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
};
