#include "xmlgui/LookAndFeelResources.h"

#include "ThudmorBinaryData.h"

#include <algorithm>
#include <utility>

namespace
{
juce::SpinLock holderLock;
int holderCount = 0;
LookAndFeelResources* instance = nullptr;

juce::Image decodePng (const void* data, size_t size) { return juce::ImageFileFormat::loadFrom (data, size); }
} // namespace

//==============================================================================================
LookAndFeelResources::Share::Share()
{
    const juce::SpinLock::ScopedLockType lock (holderLock);
    ++holderCount;
}

LookAndFeelResources::Share::~Share()
{
    LookAndFeelResources* toDelete = nullptr;
    {
        const juce::SpinLock::ScopedLockType lock (holderLock);
        if (--holderCount == 0)
            toDelete = std::exchange (instance, nullptr);
    }
    delete toDelete;
}

LookAndFeelResources& LookAndFeelResources::Share::get() const { return getOrCreate(); }

LookAndFeelResources& LookAndFeelResources::getOrCreate()
{
    {
        const juce::SpinLock::ScopedLockType lock (holderLock);
        if (instance != nullptr)
            return *instance;
    }

    // Made outside the lock: the tooltip window below draws with the default look and feel,
    // which may come back here, and would spin on a lock held by its own thread.
    auto* created = new LookAndFeelResources();
    {
        const juce::SpinLock::ScopedLockType lock (holderLock);
        jassert (instance == nullptr); // only the message thread makes the resources
        instance = created;
    }
    created->followTooltipSetting();
    return *created;
}

//==============================================================================================
LookAndFeelResources::LookAndFeelResources()
{
    primaryTypeface = juce::Typeface::createSystemTypefaceFor (ThudmorBinary::RobotoMedium_ttf,
                                                               (size_t) ThudmorBinary::RobotoMedium_ttfSize);
    secondaryTypeface = juce::Typeface::createSystemTypefaceFor (ThudmorBinary::OpenSansRegular_ttf,
                                                                 (size_t) ThudmorBinary::OpenSansRegular_ttfSize);
    defaultFont = getPrimaryFont (11.0f);

    // A picture of its own, so that registering the name again can drop the cache's copy.
    logo = decodePng (ThudmorBinary::logo_vellmark_png, (size_t) ThudmorBinary::logo_vellmark_pngSize);
    registerImage ("WhiteVellmark", logo.createCopy());
}

const juce::Image& LookAndFeelResources::getTexture()
{
    if (! texture.isValid())
        texture = decodePng (ThudmorBinary::panel_texture_png, (size_t) ThudmorBinary::panel_texture_pngSize);
    return texture;
}

LookAndFeelResources::~LookAndFeelResources() { tooltipsEnabled.removeListener (this); }

void LookAndFeelResources::followTooltipSetting()
{
    tooltipsEnabled.referTo (properties.get().getValue ("TooltipsEnabled"));
    valueChanged (tooltipsEnabled);
    tooltipsEnabled.addListener (this);
}

void LookAndFeelResources::valueChanged (juce::Value& value)
{
    if ((bool) value.getValue())
    {
        if (tooltipWindow == nullptr)
            tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, tooltipDelayMs);
    }
    else
    {
        tooltipWindow.reset();
    }
}

//==============================================================================================
juce::Font LookAndFeelResources::getPrimaryFont (float height) const
{
    return juce::Font (primaryTypeface).withHeight (height);
}

juce::Font LookAndFeelResources::getSecondaryFont (float height) const
{
    return juce::Font (secondaryTypeface).withHeight (height);
}

juce::int64 LookAndFeelResources::imageCacheKey (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile ("-vellmarkcache-" + name)
        .getFullPathName()
        .hashCode64();
}

bool LookAndFeelResources::registerImage (const juce::String& name, const void* pngData, size_t size)
{
    return registerImage (name, decodePng (pngData, size));
}

bool LookAndFeelResources::registerImage (const juce::String& name, const juce::Image& image)
{
    if (! image.isValid())
        return false;

    // The cache answers with its oldest entry for a key and cannot remove one, so an earlier
    // picture under the name (this instance's, or a stale one of resources made before) is let
    // go and dropped from the cache as unused before the new one goes in.
    const auto key = imageCacheKey (name);
    const auto earlier = std::find_if (namedImages.begin(), namedImages.end(),
                                       [&name] (const NamedImage& entry) { return entry.name == name; });
    if (earlier != namedImages.end())
        earlier->image = {};
    if (juce::ImageCache::getFromHashCode (key).isValid())
        juce::ImageCache::releaseUnusedImages();

    juce::ImageCache::addImageToCache (image, key);
    if (earlier != namedImages.end())
        earlier->image = image;
    else
        namedImages.push_back ({ name, image });
    return true;
}
