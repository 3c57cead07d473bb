#include "render-manual-pictures/EditorPictures.h"

#include "browsers/PresetBrowser.h"
#include "browsers/PresetMenu.h"
#include "browsers/VmfDragFileTreeComp.h"
#include "browsers/XmlPresetMenu.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "params/EditorParameterStore.h"
#include "support/Folders.h"
#include "support/PluginProperties.h"
#include "xmlgui/Thumbnail.h"
#include "xmlgui/XmlButtonVM.h"
#include "xmlgui/XmlPanel.h"
#include "xmlgui/XmlThumbnail.h"

#include <functional>

// The framework's own step of its Linux message loop (the plug-in builds without modal loops,
// so there is no dispatch loop to run until a time).
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// Waiting is bounded so that a broken editor ends the build instead of hanging it; the
// pictures themselves never depend on how long anything took, only on the state reached.
constexpr int settleTimeoutMs = 20000;
constexpr int displayTickMs = Thumbnail::refreshIntervalMilliseconds;

void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

bool runMessageLoopUntil (const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) settleTimeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        runMessageLoopFor (5);
    }
    return true;
}

// The editor of a processor in the state every picture starts from.
class PictureSession
{
public:
    PictureSession()
    {
        // The editor opens without its welcome screen; then the settings take their defaults
        // (both on), as the INFO page shows them to a new user.
        setBothSettings (false);
        // The display's samples are read now rather than by the loader thread, so that its
        // first kick already has its attack.
        processor.getEngine().loadSamplesNow (1);
        editor.reset (dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
        if (editor == nullptr)
        {
            error = "the processor made no editor";
            return;
        }
        setBothSettings (true);
        editor->getPluginEditor().timerCallback();
        waitForTheDisplay();
    }

    ~PictureSession()
    {
        editor.reset();
        runMessageLoopFor (10);
    }

    PictureSession (const PictureSession&) = delete;
    PictureSession& operator= (const PictureSession&) = delete;

    // Why the session could not reach its state; empty while all is well.
    [[nodiscard]] const juce::String& getError() const noexcept { return error; }

    VellmarkKick7702AudioProcessorEditor& getEditor() { return *editor; }

    // Opens a floating window with its button, as a click does, and waits for its fade-in.
    // Returns the window's bounds in the editor.
    juce::Rectangle<int> openPanel (const juce::String& openerKey, const juce::String& panelKey)
    {
        auto* opener = get<XmlButtonVM> (openerKey);
        auto* panel = get<XmlPanel> (panelKey);
        if (opener == nullptr || panel == nullptr)
            return {};
        opener->getButton()->setToggleState (true, juce::sendNotificationSync);
        settle ("the window " + panelKey + " to open", [&] { return panel->isVisible() && isOpaque (*panel); });
        return panel->getBounds();
    }

    // Opens the main preset manager from the FILE menu's "Browse/Manage..." and selects a
    // factory preset inside a folder, so that the tree, the name and the highlight all show.
    juce::Rectangle<int> openPresetManager()
    {
        auto* wrapper = get<XmlPresetMenu> ("masterpresets");
        if (wrapper == nullptr)
            return {};
        auto& menu = *wrapper->getMenu();
        store().sendMessageFromEditor (PMsgFloat (PMsg::change, store().getKeyIndex ("master_file"), 1.0f));
        const auto treeSettled = [] (PresetBrowser& browser)
        { return ! browser.getTree().isStillLoading() && ! browser.isRefreshing(); };
        settle ("the preset trees to load",
                [&] { return treeSettled (menu.getFactoryBrowser()) && treeSettled (menu.getUserBrowser()); });

        auto& tree = menu.getFactoryBrowser().getTree();
        tree.setSelectedFile (getFactoryFolder().getChildFile ("Presets/main/House.preset/Deep House.preset"));
        settle ("the preset to be selected", [&] { return tree.getNumSelectedFiles() == 1 && isOpaque (menu); });
        return menu.getBounds();
    }

private:
    void setBothSettings (bool on)
    {
        for (const auto* key : { "RunWizardOnOpen", "TooltipsEnabled" })
            properties.get().getValue (key) = on;
    }

    static bool isOpaque (juce::Component& component)
    {
        return component.getAlpha() >= 1.0f && ! juce::Desktop::getInstance().getAnimator().isAnimating (&component);
    }

    EditorParameterStore& store() { return editor->getPluginEditor().getStore(); }

    template <typename Wrapper>
    Wrapper* get (const juce::String& key)
    {
        auto* wrapper = dynamic_cast<Wrapper*> (store().getWrapper (key));
        if (wrapper == nullptr && error.isEmpty())
            error = "the editor has no " + key;
        return wrapper;
    }

    void settle (const juce::String& what, const std::function<bool()>& condition)
    {
        if (error.isNotEmpty())
            return;
        if (! runMessageLoopUntil (condition))
            error = "timed out waiting for " + what;
        else
            waitForTheDisplay();
    }

    // The waveform display draws the kick once the samples it plays are loaded; it is done
    // when a few of its ticks go by without drawing anything new.
    void waitForTheDisplay()
    {
        auto* wrapper = get<XmlThumbnail> ("thumbnail");
        if (wrapper == nullptr)
            return;
        auto& thumbnail = *wrapper->getThumbnail();
        auto& engine = processor.getEngine();
        const auto loaded = [&]
        {
            return thumbnail.getRenderCount() > 0 && ! engine.getLiveSample (1, 0).hasPendingLoad()
                   && ! engine.getLiveSample (1, 1).hasPendingLoad();
        };
        if (! runMessageLoopUntil (loaded))
        {
            error = "timed out waiting for the waveform display";
            return;
        }

        for (int rounds = 0; rounds < settleTimeoutMs / (3 * displayTickMs); ++rounds)
        {
            const auto renders = thumbnail.getRenderCount();
            runMessageLoopFor (3 * displayTickMs);
            if (thumbnail.getRenderCount() == renders && loaded())
                return;
        }
        error = "the waveform display never settled";
    }

    VellmarkKick7702AudioProcessor processor;
    const PluginProperties::Share properties;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor;
    juce::String error;
};

// The part of the editor a window covers, with the shadow it casts, inside the editor.
juce::Rectangle<int> windowArea (juce::Rectangle<int> window, const juce::Component& editor)
{
    constexpr int shadow = 6;
    return window.expanded (shadow).getIntersection (editor.getLocalBounds());
}
} // namespace

namespace EditorPictures
{
const std::vector<View>& getViews()
{
    static const std::vector<View> views{
        { "editor", "The Thudmor editor" },         { "editor-edit", "The EDIT window" },
        { "editor-wave", "The WAVE window" },       { "editor-info", "The INFO page" },
        { "editor-presets", "The preset manager" },
    };
    return views;
}

juce::Image render (const View& view, float zoom, juce::String& error)
{
    PictureSession session;
    if (session.getError().isNotEmpty())
    {
        error = session.getError();
        return {};
    }
    auto& editor = session.getEditor();
    const juce::String name (view.name);

    auto area = editor.getLocalBounds();
    if (name == "editor-edit")
        area = windowArea (session.openPanel ("master_edit", "tweaks"), editor);
    else if (name == "editor-wave")
        area = windowArea (session.openPanel ("master_wave", "waveform"), editor);
    else if (name == "editor-info")
        area = windowArea (session.openPanel ("master_info", "options"), editor);
    else if (name == "editor-presets")
        area = windowArea (session.openPresetManager(), editor);

    error = session.getError();
    return error.isEmpty() ? editor.createComponentSnapshot (area, true, zoom) : juce::Image();
}

juce::String fileNameFor (const View& view, float zoom)
{
    return juce::String (view.name) + (zoom > 1.0f ? "@" + juce::String ((int) zoom) + "x" : juce::String()) + ".png";
}

juce::String writeAll (const juce::File& folder)
{
    if (! folder.createDirectory())
        return "cannot make the folder " + folder.getFullPathName();

    for (const auto& view : getViews())
        for (const auto zoom : { 1.0f, 2.0f })
        {
            juce::String error;
            const auto image = render (view, zoom, error);
            if (error.isNotEmpty())
                return juce::String (view.name) + ": " + error;

            // Written beside the final name and moved over it, so that a failed run never
            // leaves half a picture that a later build would take for a finished one.
            const auto file = folder.getChildFile (fileNameFor (view, zoom));
            const juce::TemporaryFile temporary (file);
            {
                juce::FileOutputStream stream (temporary.getFile());
                if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
                    return "cannot write " + file.getFullPathName();
            }
            if (! temporary.overwriteTargetFileWithTemporary())
                return "cannot write " + file.getFullPathName();
        }
    return {};
}
} // namespace EditorPictures
