#include "xmlgui/XmlComponentInterface.h"

#include "params/EditorParameterStore.h"
#include "support/PluginLogs.h"
#include "xmlgui/ComponentDesigner.h"

namespace
{
// A number attribute of a layout child; a missing one counts 0, as does text that is no
// number, which is logged so that a broken document is found.
double readNumber (const juce::XmlElement& child, const char* attribute, const juce::XmlElement& element)
{
    const auto text = child.getStringAttribute (attribute).trim();
    const auto isNumber = text.isEmpty()
                          || (text.containsOnly ("0123456789.-+eE") && text.containsAnyOf ("0123456789"));
    if (! isNumber)
        logError ("configureCommon", "\"" + element.getStringAttribute ("name") + "\": " + child.getTagName() + " "
                                         + attribute + " \"" + text + "\" is not a number; 0 is used");
    return isNumber ? text.getDoubleValue() : 0.0;
}
} // namespace

XmlComponentInterface::XmlComponentInterface() = default;
XmlComponentInterface::~XmlComponentInterface() = default;

void XmlComponentInterface::configureCommon (juce::Component* c, const juce::XmlElement& element)
{
    if (c == nullptr)
        return;

    for (const auto* child : element.getChildIterator())
    {
        const auto& tag = child->getTagName();
        if (tag.equalsIgnoreCase ("location"))
        {
            // Decimal positions are truncated; a missing attribute counts 0. The size stays.
            const auto x = (int) readNumber (*child, "x", element);
            const auto y = (int) readNumber (*child, "y", element);
            c->setBounds (x, y, c->getWidth(), c->getHeight());
        }
        else if (tag.equalsIgnoreCase ("size"))
        {
            // A missing attribute counts 0: widgets that need another height set it later.
            const auto width = (int) readNumber (*child, "width", element);
            const auto height = (int) readNumber (*child, "height", element);
            c->setBounds (c->getX(), c->getY(), width, height);
        }
        else if (tag.equalsIgnoreCase ("tooltip"))
        {
            if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (c))
                client->setTooltip (child->getAllSubText().replace ("/", "\n"));
        }
    }

    c->setName (element.getStringAttribute ("name"));

    designer = std::make_unique<ComponentDesigner> (*c, *this);
    if (store != nullptr)
        designer->getModeValue().referTo (store->getDesignerMode());

    component = c;
}
