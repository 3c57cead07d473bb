// The framework's own X connection and X functions, which it loads at run time.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/HostKeyForwarder.h"

#include <utility>

HostKeyForwarder::HostKeyForwarder (juce::Component& editorToServe)
    : editor (editorToServe)
{
    editor.addComponentListener (this);
    listenAtTop();
}

HostKeyForwarder::~HostKeyForwarder()
{
    editor.removeComponentListener (this);
    if (top != nullptr)
        top->removeKeyListener (this);
}

void HostKeyForwarder::componentParentHierarchyChanged (juce::Component&) { listenAtTop(); }

void HostKeyForwarder::listenAtTop()
{
    auto* newTop = editor.getTopLevelComponent();
    if (newTop == top.getComponent())
        return;
    if (top != nullptr)
        top->removeKeyListener (this);
    top = newTop;
    if (top != nullptr)
        top->addKeyListener (this);
}

bool HostKeyForwarder::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    auto* peer = editor.getPeer();
    return peer != nullptr && sendToHost (*peer, key);
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
constexpr int keyPressEvent = 2; // the X event types (X11's macros clash with the framework's names)
constexpr int keyReleaseEvent = 3;

// The X key symbol of a framework key: the framework keeps the low byte of the symbols of the
// keys outside Latin-1 (arrows, function keys, Tab, Escape...) and marks most of them.
KeySym keySymbolOf (const juce::KeyPress& key)
{
    constexpr int extendedKey = 0x10000000;
    const auto code = key.getKeyCode();
    if ((code & extendedKey) != 0)
        return (KeySym) (0xff00 | (code & 0xff));
    if (code == juce::KeyPress::tabKey || code == juce::KeyPress::returnKey || code == juce::KeyPress::escapeKey
        || code == juce::KeyPress::backspaceKey)
        return (KeySym) (0xff00 | code);
    if (code < 0x100)
        return (KeySym) code;
    return (KeySym) (0x01000000 | code);
}

unsigned int modifierStateOf (juce::ModifierKeys modifiers)
{
    unsigned int state = 0;
    if (modifiers.isShiftDown())
        state |= ShiftMask;
    if (modifiers.isCtrlDown())
        state |= ControlMask;
    if (modifiers.isAltDown())
        state |= Mod1Mask;
    return state;
}

// The host's top-level window above the plug-in's own: the highest one that some client takes
// keys on. Toolkits hear keys at their top-level window and hand them to their own focus from
// there, whereas an embedding window between may drop them.
::Window hostWindowAbove (::Display* display, ::Window own, ::Window& root)
{
    auto& x = *juce::X11Symbols::getInstance();
    ::Window found = 0;
    for (auto window = own;;)
    {
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (x.xQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return found;
        if (children != nullptr)
            x.xFree (children);
        if (parent == 0 || parent == root)
            return found;

        XWindowAttributes attributes{};
        if (x.xGetWindowAttributes (display, parent, &attributes) != 0
            && (attributes.all_event_masks & KeyPressMask) != 0)
            found = parent;
        window = parent;
    }
}
} // namespace

bool HostKeyForwarder::sendToHost (juce::ComponentPeer& peer, const juce::KeyPress& key)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return false;

    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0;
    const auto host = hostWindowAbove (display, (::Window) (juce::pointer_sized_uint) peer.getNativeHandle(), root);
    const auto keyCode = x.xKeysymToKeycode (display, keySymbolOf (key));
    if (host == 0 || keyCode == 0)
        return false;

    XEvent event{};
    auto& keyEvent = event.xkey;
    keyEvent.display = display;
    keyEvent.window = host;
    keyEvent.root = root;
    keyEvent.time = CurrentTime;
    keyEvent.same_screen = True;
    keyEvent.state = modifierStateOf (key.getModifiers());
    keyEvent.keycode = keyCode;
    for (const auto& [type, mask] :
         { std::pair (keyPressEvent, KeyPressMask), std::pair (keyReleaseEvent, KeyReleaseMask) })
    {
        keyEvent.type = type;
        x.xSendEvent (display, host, False, mask, &event);
    }
    x.xFlush (display);
    return true;
}
#else
bool HostKeyForwarder::sendToHost (juce::ComponentPeer&, const juce::KeyPress&) { return false; }
#endif
